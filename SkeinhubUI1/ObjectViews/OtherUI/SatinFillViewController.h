#pragma once
// The pattern gallery of the fill and satin views: every built-in category as twelve
// consecutive pattern numbers, optionally plain satin first, and the user's own fills
// last, each pattern a cell whose realistic picture is made in the background the first
// time the cell asks for it.
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
namespace QorPlatform::AppKit {
class ImageView;
}
namespace ShapeListObjects::FillPatternCatalogue {
struct FillsInformation;
}
class QorGalleryView;
class QorCVLeftFlowLayout;

// A picture made at most once, on the global queue, on its first request; the blank
// picture it starts with stands in until the made one is stored on the main queue,
// where observers of "image" see it arrive.
class SatinFillViewControllerImagePromise : public QorPlatform::Foundation::Object {
    QOR_OBJECT(SatinFillViewControllerImagePromise, QorPlatform::Foundation::Object)
public:
    enum : int { kNotMade = 0, kBeingMade = 1, kMade = 2 };
    using Maker = std::function<std::shared_ptr<QorPlatform::Graphics::Image>()>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinFillViewControllerImagePromise>& c);
    SatinFillViewControllerImagePromise();

    int state() const;
    void setState(int state);
    // The first call starts the maker; every call answers the picture held now.
    std::shared_ptr<QorPlatform::Graphics::Image> image();
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    Maker imageMaker() const;
    void setImageMaker(Maker maker);

private:
    mutable std::mutex m_lock;
    int m_state = kNotMade;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    Maker m_maker;
};

// One group of the gallery while it is built: kind 0 for plain satin and the user's
// fills, 1 for a built-in category; the numbers from first up to end (exclusive).
struct SatinFillCategory {
    int32_t kind = 1;
    std::string name;
    int64_t first = 0, end = 0;
};

class SatinFillViewController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(SatinFillViewController, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "SatinFillViewController";
    static constexpr int32_t kCategorySize = 12;
    static constexpr double kItemSide = 56;

    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinFillViewController>& c);
    SatinFillViewController();

    void LoadView() override;
    // Builds the gallery's sections and selects the chosen pattern.
    void ViewDidLoad() override;

    int32_t selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int32_t n) { m_selectedIndex = n; }
    // Also selects and scrolls to the pattern once the gallery exists.
    void setSelectedIndexWithUiUpdate(int32_t n);
    QorPlatform::Foundation::Selector action() const { return m_action; }
    void setAction(QorPlatform::Foundation::Selector action) { m_action = action; }
    std::shared_ptr<QorPlatform::Foundation::Object> target() const { return m_target.lock(); }
    void setTarget(const std::shared_ptr<QorPlatform::Foundation::Object>& target) { m_target = target; }
    bool hasPattern0() const { return m_hasPattern0; }
    void setHasPattern0(bool on) { m_hasPattern0 = on; }
    std::shared_ptr<QorGalleryView> galView() const { return m_galView.lock(); }

    // The gallery's action: the clicked pattern becomes the selection and the action
    // goes to the target.
    void clicked(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // The groups in the order shown, from the two pattern lists.
    static std::vector<SatinFillCategory>
    categories(const ShapeListObjects::FillPatternCatalogue::FillsInformation& system,
               const ShapeListObjects::FillPatternCatalogue::FillsInformation& user, bool hasPattern0);
    // Whether the number is one of the user's own fills.
    static bool isPatternAvailable(int32_t pattern);
    // The realistic picture of a pattern, plain satin (width 70) for 0.
    static std::shared_ptr<QorPlatform::Graphics::Image> pictureOfPattern(int32_t pattern);
    // Plain satin as a view shows it for pattern 0 (width 80).
    static std::shared_ptr<QorPlatform::Graphics::Image> createSatinPattern0();

private:
    int32_t m_selectedIndex = 0;
    QorPlatform::Foundation::Selector m_action;
    std::weak_ptr<QorPlatform::Foundation::Object> m_target;
    bool m_hasPattern0 = true;
    std::weak_ptr<QorGalleryView> m_galView;
};

// A gallery cell: the picture of its item's promise ("ip"), its number as tool tip, and
// the rounded box behind it while selected.
class SatinFillCVI : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(SatinFillCVI, QorPlatform::AppKit::CollectionViewItem)
public:
    static constexpr const char* kLayoutName = "SatinFillCVI";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinFillCVI>& c);
    // An empty name means "SatinFillCVI".
    explicit SatinFillCVI(std::string layoutName = {});

    void LoadView() override;
    void ViewDidLoad() override;
    std::shared_ptr<QorPlatform::AppKit::ImageView> imageView() const { return m_imageView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::View> highlightBox() const { return m_box.lock(); }

    // No spacing between cells, one point round each section.
    static void adjustFlowLayout(QorCVLeftFlowLayout& layout);

private:
    void ShowItem();
    void ShowPicture();
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    std::weak_ptr<QorPlatform::AppKit::View> m_box;
    QorGalleryItemObservations m_observations;
    QorPlatform::Foundation::ObservationToken m_picture;
};

class SatinFillViewControllerRoundedBox : public QorPlatform::AppKit::View {
    QOR_OBJECT(SatinFillViewControllerRoundedBox, QorPlatform::AppKit::View)
public:
    using View::View;
    void DrawRect(const QorPlatform::AppKit::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;
};

// Registers the gallery's and the cell's layouts once.
void RegisterSatinFillLayouts();
