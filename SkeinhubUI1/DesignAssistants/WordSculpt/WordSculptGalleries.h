#pragma once
// The word sculpt assistant's shape and colour-theme galleries, each in a popover beside
// the button that opens it: filled once when the assistant's view loads (the shapes in
// sections of consecutive shapes of one category, the themes in one section), opened
// with the current choice selected, and applied to the parameters whenever the popover
// closes. The assistant keeps one, connects its galleries and popovers (or lets it make
// them) and hands it its actions; it is the popovers' delegate. Main thread only.
#include "Platform/AppKit/Popover.h"
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"
#include "WordSculpt/ColorTheme.h"
#include "WordSculpt/Shape.h"

#include <memory>
#include <vector>

class WordSculptParams;

class __attribute__((visibility("default"))) WordSculptGalleries : public QorPlatform::Foundation::Object,
                                                                   public QorPlatform::AppKit::PopoverDelegate {
    QOR_OBJECT(WordSculptGalleries, QorPlatform::Foundation::Object)
public:
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    static constexpr int kShapeImageEdge = 40;
    static constexpr QorPlatform::AppKit::Size kShapesPopoverSize{420, 360};
    static constexpr QorPlatform::AppKit::Size kColorThemesPopoverSize{420, 260};

    static void Describe(QorPlatform::Foundation::ClassBuilder<WordSculptGalleries>& c);
    explicit WordSculptGalleries(std::weak_ptr<WordSculptParams> params = {}) : m_params(std::move(params)) {}

    std::shared_ptr<WordSculptParams> wordSculptParams() const { return m_params.lock(); }
    void setWordSculptParams(const std::weak_ptr<WordSculptParams>& params) { m_params = params; }

    std::shared_ptr<QorGalleryView> galleryViewShapes() const { return m_galleryViewShapes.lock(); }
    void setGalleryViewShapes(const std::shared_ptr<QorGalleryView>& g) { m_galleryViewShapes = g; }
    std::shared_ptr<QorGalleryView> galleryViewColorThemes() const { return m_galleryViewColorThemes.lock(); }
    void setGalleryViewColorThemes(const std::shared_ptr<QorGalleryView>& g) { m_galleryViewColorThemes = g; }
    const std::shared_ptr<QorPlatform::AppKit::Popover>& popoverShapes() const { return m_popoverShapes; }
    void setPopoverShapes(std::shared_ptr<QorPlatform::AppKit::Popover> p) { m_popoverShapes = std::move(p); }
    const std::shared_ptr<QorPlatform::AppKit::Popover>& popoverColorThemes() const { return m_popoverColorThemes; }
    void setPopoverColorThemes(std::shared_ptr<QorPlatform::AppKit::Popover> p) { m_popoverColorThemes = std::move(p); }

    // Makes each popover that is not connected, with a gallery in a scroll view whose
    // item action closes it.
    void makePopovers();

    // Each does nothing while its gallery is not connected.
    void viewDidLoad_galleryViewShapes();
    void viewDidLoad_colorThemes();

    // The sender is the button that opens the popover.
    void clickShape(const Sender& sender);
    void colorThemeClicked(const Sender& sender);
    void shapeWasClicked(const Sender& sender);
    void shapePopoverItemClicked(const Sender& sender);
    void colorThemeWasClicked(const Sender& sender);
    void popoverDidClose(QorPlatform::AppKit::Popover& popover);
    void DidClose(QorPlatform::AppKit::Popover& popover) override { popoverDidClose(popover); }

    // The galleries' contents, as they are filled.
    static QorGallerySections ShapeSections(const std::vector<QorSoftware::WordSculpt::Shape>& shapes);
    static QorGallerySections ColorThemeSections(const std::vector<QorSoftware::WordSculpt::ColorTheme>& themes);
    // The item views' sizes, measured on a prototype once in the process.
    static QorPlatform::AppKit::Size ShapeItemSize();
    static QorPlatform::AppKit::Size ColorThemeItemSize();

private:
    void openPopover(const std::shared_ptr<QorPlatform::AppKit::Popover>& popover, const std::shared_ptr<QorGalleryView>& gallery,
                     int index, const Sender& sender);

    std::weak_ptr<WordSculptParams> m_params;
    std::weak_ptr<QorGalleryView> m_galleryViewShapes, m_galleryViewColorThemes;
    std::shared_ptr<QorPlatform::AppKit::Popover> m_popoverShapes, m_popoverColorThemes;
    // The popovers hold their content weakly.
    std::vector<std::shared_ptr<QorPlatform::AppKit::ViewController>> m_popoverContents;
};
