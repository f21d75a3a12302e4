#pragma once
// What the document window asks of the controller of its work area, whichever view it
// shows (the design view or the stitch-edit view).
#include "EmbroideryEditing/EmbroideryView.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Studio {

class ViewProtocol {
public:
    virtual ~ViewProtocol() = default;
    virtual void deleteAction() = 0;
    virtual void setSelectionTool(int32_t tool) = 0;
    virtual void addSelectionTool(int32_t tool) = 0;
    virtual void endSelectionTool() = 0;
    virtual void modifyFlagsChanged(const QorPlatform::AppKit::Event& e) = 0;
    virtual int32_t currentSelectionTool() = 0;
    virtual float currentZoom() = 0;
    virtual void zoomFit() = 0;
    virtual void zoomInWithDocumentCentering() = 0;
    virtual void zoomOutWithDocumentCentering() = 0;
    virtual void zoomSetWithDocumentCentering(float zoom) = 0;
    virtual void setDocumentSize(QorPlatform::Foundation::Size size) = 0;
    virtual void setNeedsDisplay(bool on) = 0;
    virtual void setZoomRange() = 0;
    virtual QorPlatform::Foundation::ValueDictionary getViewSyncObj() = 0;
    virtual std::shared_ptr<EmbroideryEditing::IBaseElement> getCurrentSelection() = 0;
    virtual std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> getCommonView() = 0;
    virtual float imageOpacity() const = 0;
    virtual void setImageOpacity(float opacity) = 0;

    // Stitch editing's select all and deselect all; the design view has neither.
    virtual void selectAllVisible() {}
    virtual void deselectAllStitches() {}
    // Sent, where answered, to the outgoing controller before its view goes.
    virtual bool answersFinalizeMethod() const { return false; }
    virtual void finalizeMethod() {}
    // What a new controller is set up with.
    virtual void applyViewSyncObj(const QorPlatform::Foundation::ValueDictionary& state) = 0;
    virtual void setupViewWithSize(QorPlatform::Foundation::Size size) = 0;
};

} // namespace QorSoftware::Studio
