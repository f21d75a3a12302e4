#pragma once
// The items of the motif picker: one grid item per motif (its thumbnails drawn lazily
// through QorCachedImage), one entry per motif category, the colour of a thumbnail's
// text by selection, and the panel the sheet runs in.
#include "Fundamentals/CommonTypes.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Platform/Graphics/Color.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MotifItem : public QorPlatform::Foundation::Object, public QorCachedImageMake {
    QOR_OBJECT(MotifItem, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MotifItem>& c);
    static std::shared_ptr<MotifItem> motifItemWithIndex(int index, int motifID, QorPlatform::Foundation::Size imageSize);

    // The motif stroked to fill the picture less a margin of a point, flipped vertically
    // and centred; null for a motif that is not there or has no points.
    static std::shared_ptr<QorPlatform::Graphics::Image>
    imageFromMotif(int64_t motifID, QorPlatform::Foundation::Size imageSize, QorPlatform::Graphics::Color colour,
                   float logicalPixelScale, float devicePixelScale);
    // The motif's points (0.1 mm, at its own size) and a corner flag per point; true
    // when there is at least one point.
    static bool pointsForMotifID(int motifID, std::vector<QorSoftware::CommonTypes::PointI>& points,
                                 std::vector<int>& corners);

    int index() const { return m_index; }
    int motifID() const { return m_motifID; }
    QorPlatform::Foundation::Size imageSize() const;
    void setImageSize(QorPlatform::Foundation::Size size);
    const std::shared_ptr<QorCachedImage>& image() const { return m_image; }
    const std::shared_ptr<QorCachedImage>& imageSelected() const { return m_imageSelected; }
    float logicalPixelScale = 0;
    float devicePixelScale = 1;
    int64_t defaultRunLength = 0;

    QorPlatform::Foundation::Value tooltip() const { return {}; }
    std::string description() const;
    // Thumbnails not made by now never will be.
    void setIsDoneWith();

    std::shared_ptr<QorPlatform::Graphics::Image> make(QorCachedImage& cached) override;
    std::shared_ptr<QorPlatform::Graphics::Image> makeImage(bool selected) const;

private:
    int m_index = 0, m_motifID = 0;
    mutable std::mutex m_sizeLock;
    QorPlatform::Foundation::Size m_imageSize{45, 24};
    QorPlatform::Graphics::Color m_colour, m_selectedColour;
    std::shared_ptr<QorCachedImage> m_image, m_imageSelected;
};

class CategoryItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(CategoryItem, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<CategoryItem>& c);
    CategoryItem() = default;
    CategoryItem(std::string name, int64_t id) : categoryName(std::move(name)), categoryID(id) {}
    std::shared_ptr<CategoryItem> copy() const { return QorPlatform::Foundation::Make<CategoryItem>(categoryName, categoryID); }
    const std::string& description() const { return categoryName; }

    std::string categoryName;
    int64_t categoryID = 0;
};

// A number: the selected text colour when true, the control text colour when false;
// nil stays nil, anything else becomes its class name.
class TextColorForSelected : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(TextColorForSelected, QorPlatform::Foundation::ValueTransformer)
public:
    static constexpr const char* kName = "TextColorForSelected";
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
};

// A panel that takes the keyboard even without a title bar, as a sheet must.
class NSPanelWithKey : public QorPlatform::AppKit::Window {
    QOR_OBJECT(NSPanelWithKey, QorPlatform::AppKit::Window)
public:
    using Window::Window;
    bool CanBecomeKeyWindow() const override { return true; }
};

// The open curve through the points (one corner flag each) stroked into a W × H picture
// less a margin of a point, flipped vertically and centred: every outline thumbnail's
// drawing. Null for no points or a size outside 3 to 4096 points.
std::shared_ptr<QorPlatform::Graphics::Image>
StrokedOutlineImage(const std::vector<QorSoftware::CommonTypes::PointI>& points, const std::vector<int32_t>& corners,
                    double W, double H, QorPlatform::Graphics::Color colour, float logicalPixelScale,
                    float devicePixelScale);
// The width and height of that curve's bounds; zero for no points.
QorPlatform::Foundation::Size OutlineBoundsSize(const std::vector<QorSoftware::CommonTypes::PointI>& points,
                                                const std::vector<int32_t>& corners);

// The text colours a thumbnail is drawn in.
QorPlatform::Graphics::Color MotifControlTextColour();
QorPlatform::Graphics::Color MotifSelectedControlTextColour();
