#pragma once
// The controller of the document window's design view: tools, zoom and display asked
// of the window go through it to the embroidery view.
#include "Apps/Embroidery/Windows/EmbroideryView.h"
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <memory>
#include <vector>

namespace QorSoftware::Studio {

class EmbroideryDocument;
class EmbroideryWindowsController;

// The background picture's opacity in a new design view.
inline constexpr float kDefaultImageOpacity = 0.5f;
// The zoom keys' factors.
inline constexpr double kEmbroideryZoomClickIn = 1.2, kEmbroideryZoomClickOut = 1 / 1.2;

class EmbroideryViewController final : public ViewProtocol,
                                       public EmbroideryEditing::ISelectionGestureTarget,
                                       public std::enable_shared_from_this<EmbroideryViewController> {
public:
    EmbroideryViewController(std::weak_ptr<EmbroideryWindowsController> mainController,
                             std::shared_ptr<EmbroideryView> view);

    const std::shared_ptr<EmbroideryView>& embView() const { return m_view; }

    void deleteAction() override;
    void setSelectionTool(int32_t tool) override;
    void addSelectionTool(int32_t tool) override;
    void endSelectionTool() override {}
    void modifyFlagsChanged(const QorPlatform::AppKit::Event& e) override;
    int32_t currentSelectionTool() override;
    float currentZoom() override;
    void zoomFit() override;
    void zoomInWithDocumentCentering() override;
    void zoomOutWithDocumentCentering() override;
    void zoomSetWithDocumentCentering(float zoom) override;
    void setDocumentSize(QorPlatform::Foundation::Size size) override;
    void setNeedsDisplay(bool on) override;
    // 0.08 / d to 32 / d, d the window's real-size divider.
    void setZoomRange() override;
    // The zoom view's state: zoom mode, zoom, document size and the middle of what shows.
    QorPlatform::Foundation::ValueDictionary getViewSyncObj() override;
    void applyViewSyncObj(const QorPlatform::Foundation::ValueDictionary& state) override;
    void setupViewWithSize(QorPlatform::Foundation::Size size) override;
    std::shared_ptr<EmbroideryEditing::IBaseElement> getCurrentSelection() override;
    std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> getCommonView() override;
    float imageOpacity() const override { return m_imageOpacity; }
    // Kept within 0 ... 1; not a number changes nothing.
    void setImageOpacity(float opacity) override;

    // The window's document, held weakly. Its engine document's embroidery settings go
    // to the design view; a document without them keeps the view's own.
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document);
    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }

    // The window's background picture centre.
    QorPlatform::Foundation::Point getBackgroundImageCenter() const;
    // The designs inside the rectangle (design units, each side truncated) become the
    // selection; the flags are not read.
    void selectDesignsWithRectangle(QorPlatform::Foundation::Rect rectangle, uint64_t flags);
    // The selection's tracker code at the design point (truncated) at the current zoom,
    // handles included; 0 without a selection. The selection goes to `design` when the
    // code names a part of it. Code 1 is the inside, away from the handles.
    int32_t getSelectedDesignTracker(QorPlatform::Foundation::Point point,
                                     std::shared_ptr<EmbroideryEditing::IBaseElement>& design);

    // The design view's pinch and rotate over the selection's inside (code 1 of
    // getSelectedDesignTracker); the scaled element is held until endScaleSelectedDesign
    // or the next magnify event. Each redraws when it changed the design.
    bool scaleSelectedDesign(float magnification, QorPlatform::Foundation::Point point);
    bool rotateSelectedDesign(float degrees, QorPlatform::Foundation::Point point);
    void endScaleSelectedDesign();
    bool ScaleSelectedDesign(double magnification, CommonTypes::PointI point) override;
    bool RotateSelectedDesign(double degrees, CommonTypes::PointI point) override;
    bool EndScaleSelectedDesign() override;

    // The thread tables' colour notices concern this view only for its own document.
    bool notificationTargetsThisView(const QorPlatform::Foundation::Notification& note) const;
    void handleColourHighLight(const QorPlatform::Foundation::Notification& note);
    void handleColourNormal(const QorPlatform::Foundation::Notification& note);

private:
    // The document's selection as a colour highlight, while the design view (not the
    // Direve view) draws and the notice is this window's; else null.
    std::shared_ptr<EmbroideryEditing::IDesignColourHighlight>
    HighlightTarget(const QorPlatform::Foundation::Notification& note) const;

    // Holds m_gestureElement, the element the running pinch scales.
    EmbroideryEditing::SelectionGestures m_gestures;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_colourTokens;
    std::weak_ptr<EmbroideryDocument> m_document;
    std::weak_ptr<EmbroideryWindowsController> m_mainController;
    std::shared_ptr<EmbroideryView> m_view;
    float m_imageOpacity = kDefaultImageOpacity;
};

} // namespace QorSoftware::Studio
