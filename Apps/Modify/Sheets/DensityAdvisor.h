#pragma once
// The density advisor: a map of the visible stitches in 1 mm cells coloured by how many
// needle points fall in each (white, yellow, orange, red), the realistic design laid
// over it at a chosen opacity, the statistics, and a reduction of the chosen classes
// that shows its result at once.
#include "Apps/Modify/Sheets/ModifyWindowControllerBase.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/DevicePictureCache.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::StitchEditing {
class CZudizoRuzodeDesign;
class CStitchDensityControl;
} // namespace QorSoftware::StitchEditing

namespace Modify {

class Document;
class DensityAdvisor;

class DensityAdvisorView : public QORZoomView {
    QOR_OBJECT(Modify::DensityAdvisorView, QORZoomView)
public:
    using QORZoomView::QORZoomView;
    bool IsFlipped() const override { return true; }
    std::shared_ptr<DensityAdvisor> controller() const { return m_controller.lock(); }
    void setController(const std::shared_ptr<DensityAdvisor>& c) { m_controller = c; }
    // Drops the picture; sets the document size (when allowed) to 1.1 x the shown
    // rectangle and redraws, except for an empty rectangle.
    void clearImageAllowingDocumentSizeChange(bool allowed);
    // The realistic picture of the shown design at one pixel a design unit, made when
    // there is none; redraws only composite it.
    void makeImageIfNecessary();
    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    // Where the picture is drawn, in design units.
    QorPlatform::Foundation::Rect imageRectangle() const { return m_rImage; }
    int picturesMade() const { return m_picturesMade; }
    // The picture with the opacity applied, made again when the opacity changes, and
    // its resampling into the screen's pixels, made again when the zoom or scroll does.
    const QorPlatform::Graphics::DevicePictureCache& screenPicture() const { return m_screenPicture; }
    // The design rendered at every redraw instead of through the picture: the plain form
    // the picture is checked against.
    void setDrawsDesignDirectly(bool direct) { m_drawsDirectly = direct; }
    void ZoomDidChange() override;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;
    int documentSizeChanges() const { return m_sizeChanges; }

private:
    std::weak_ptr<DensityAdvisor> m_controller;
    const QorPlatform::Graphics::Image* FadedImage(float opacity);

    std::shared_ptr<QorPlatform::Graphics::Image> m_image, m_faded;
    float m_fadedOpacity = -1;
    QorPlatform::Graphics::DevicePictureCache m_screenPicture;
    QorPlatform::Foundation::Rect m_rImage;
    int m_sizeChanges = 0, m_picturesMade = 0;
    bool m_drawsDirectly = false;
};

class DensityAdvisor : public ModifyWindowControllerBase {
    QOR_OBJECT(Modify::DensityAdvisor, Modify::ModifyWindowControllerBase)
public:
    static constexpr const char* kLayoutName = "DensityAdvisor";
    static void Describe(QorPlatform::Foundation::ClassBuilder<DensityAdvisor>& c);
    DensityAdvisor();
    ~DensityAdvisor() override;

    // -1 below 1, 0 light (to 8), 1 dense (to 15), 2 very dense (to 20), 3 super dense.
    static int32_t ClassOfDensity(int32_t density);
    static QorPlatform::Graphics::Color ColourOfClass(int32_t densityClass);
    // Whether cells of the class are shown and reduced.
    bool classShown(int32_t densityClass) const;

    bool light() const { return m_classes[0]; }
    bool dense() const { return m_classes[1]; }
    bool veryDense() const { return m_classes[2]; }
    bool superDense() const { return m_classes[3]; }
    void setClass(int32_t densityClass, bool on);
    int32_t reduceTo() const { return m_reduceTo; }
    void setReduceTo(int32_t level);
    float embroideryOpacity() const { return m_embroideryOpacity; }
    void setEmbroideryOpacity(float opacity);
    float zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(float percent);
    void setZoomPercentageFromViewScale(float scale);
    int32_t averageDensity() const { return m_average; }
    int32_t minDensity() const { return m_min; }
    int32_t maxDensity() const { return m_max; }
    QorPlatform::Graphics::Color backgroundColour() const { return m_background; }
    void setBackgroundColour(QorPlatform::Graphics::Color c) { m_background = c; }
    std::shared_ptr<Modify::Document> mdfyDocument() const { return m_mdfyDocument.lock(); }
    void setMdfyDocument(const std::shared_ptr<Modify::Document>& doc) { m_mdfyDocument = doc; }
    std::shared_ptr<DensityAdvisorView> view() const { return m_view.lock(); }

    void setPreviewDesign(QorSoftware::StitchEditing::CZudizoRuzodeDesign& design);
    const QorSoftware::Qh4::IEmbSubDesign* design() const { return m_design.get(); }
    const std::vector<std::pair<QorSoftware::CommonTypes::PointI, int32_t>>& densityImage() const { return m_densityImage; }
    QorSoftware::CommonTypes::RectI visibleRectangle() const { return m_visibleRect; }
    void redrawDisplay(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void applyReduceDensity(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void AwakeFromLayout() override;

    std::weak_ptr<DensityAdvisorView> m_view;

private:
    std::unique_ptr<QorSoftware::StitchEditing::CStitchDensityControl> m_measure;
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> m_design;
    QorSoftware::CommonTypes::RectI m_visibleRect{0, 0, 0, 0};
    std::vector<std::pair<QorSoftware::CommonTypes::PointI, int32_t>> m_densityImage;
    bool m_classes[4] = {true, true, true, true};
    int32_t m_reduceTo = 0, m_average = 0, m_min = 0, m_max = 0;
    float m_embroideryOpacity = 0, m_zoomPercentage = 100;
    QorPlatform::Graphics::Color m_background{1, 1, 1, 1};
    std::weak_ptr<Modify::Document> m_mdfyDocument;
};

} // namespace Modify
