#pragma once
// The digitizer's canvas: the hoop area in design units (0.1 mm, (0, 0) at the hoop's
// centre), the realistic stitch picture and every visible object's outline over it.
// The smallest honest canvas: the canvas and tool issues replace its drawing and keep
// the calls the document makes.
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ZoomView.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::VodApp::Drawing {
class IDrawingFactory;
}

namespace QorSoftware::Create {

class DezudizovDocument;

// The document flags the canvas redraws on: visibility, selection, groups.
inline constexpr uint32_t kCanvasRedrawFlags = 0x25;

class DezudizovView : public QORZoomView {
    QOR_OBJECT(DezudizovView, QORZoomView)
public:
    using QORZoomView::QORZoomView;
    ~DezudizovView() override;

    bool IsFlipped() const override { return true; }
    bool AcceptsFirstResponder() const override { return true; }
    void DrawRect(const Rect& dirty, GraphicsContext& context) override;

    // The document's calls.
    void setDocument(const std::shared_ptr<DezudizovDocument>& document);
    std::shared_ptr<DezudizovDocument> document() const { return m_document.lock(); }
    // Hoop plus the margin, in 0.1 mm; the zoom stays the document's percentage.
    void setDocumentSize(Size size);
    void setNeedsDisplay(bool on) { SetNeedsDisplay(on); }
    void setImageInterpolationForDrawMode(int32_t drawMode) { m_interpolationDrawMode = drawMode; }
    void setForceFastImageInterpolation(bool on) { m_forceFastInterpolation = on; }
    float currentZoom() const { return CurrentZoom(); }
    // View points to design units with (0, 0) at the hoop centre, and back.
    Point adjustPointToZoomAnd00(Point viewPoint) const;
    Point adjustPointFromZoomAnd00(Point designPoint) const;
    // No context menu until the canvas issue.
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event&) override { return nullptr; }
    void bumpOverviewWindow() {}

    // Redraws asked for by document changes (tests).
    std::size_t BumpRedraws() const { return m_bumpRedraws; }

    int32_t imageInterpolationDrawMode() const { return m_interpolationDrawMode; }

    // Tests: the flat stitch pictures the 2D mode drew, kept while asked.
    struct FlatPictureRecord {
        unsigned width = 0, height = 0;
        std::vector<uint32_t> pixels;
        QorSoftware::CommonTypes::RectF rect{};
    };
    void KeepFlatPictures(bool on) { m_keepFlatPictures = on; }
    const std::vector<FlatPictureRecord>& FlatPictures() const { return m_flatPictures; }

private:
    void DrawBackgroundPicture(const DezudizovDocument& doc, GraphicsContext& context) const;
    // Lines every gridMillimetres across the document area, through the hoop centre.
    void DrawGrid(GraphicsContext& context, float s, float gridMillimetres, QorPlatform::Graphics::Color colour) const;
    // The catalogue's outline of the hoop; its rectangle without a catalogue.
    void DrawHoop(const QORHoopIdentifier& hoop, GraphicsContext& context, float zoom, float s) const;
    void DocBumped(const QorPlatform::Foundation::Notification& note);
    // The stitches flat over the dirty rectangle (design units), brought up to date first.
    void DrawFlatStitches(const DezudizovDocument& doc, const Rect& dirty, float zoom);
    void ApplyDocumentZoom();

    std::weak_ptr<DezudizovDocument> m_document;
    QorPlatform::Foundation::NotificationCenter::Token m_bumpObserver;
    int32_t m_interpolationDrawMode = 1;
    bool m_forceFastInterpolation = false;
    std::size_t m_bumpRedraws = 0;
    std::shared_ptr<VodApp::Drawing::IDrawingFactory> m_factory;
    bool m_keepFlatPictures = false;
    std::vector<FlatPictureRecord> m_flatPictures;
};

} // namespace QorSoftware::Create
