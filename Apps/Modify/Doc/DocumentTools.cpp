// The document's tools: creating them, switching the current one by tag, the return to
// the selection tool, the tool items' validation and the connection point.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/Cursors.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Apps/Modify/Tools/InsertDelete/CommandTools.h"
#include "Apps/Modify/Tools/InsertDelete/InsertStitchesTool.h"
#include "Apps/Modify/Tools/OtherTools/OtherTools.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Menu.h"
#include "SkeinhubUI1/Core/DocumentBump.h"

#include <cmath>
#include <utility>

namespace Modify {

using namespace QorPlatform;
using Foundation::Point;
using Foundation::Rect;

std::shared_ptr<Foundation::Object> Document::createTool(const Foundation::ClassInfo& c)
{
    auto tool = c.MakeInstance();
    // Only tools built on BaseToolWithCP get this document as their connection point; other
    // classes come back as made. The call to shared_from_this needs a document already held by a
    // shared_ptr, so tools cannot be created from the constructor.
    if (auto withCP = std::dynamic_pointer_cast<BaseToolWithCP>(tool))
        withCP->setDivivirionPoint(std::static_pointer_cast<Document>(shared_from_this()));
    return tool;
}

void Document::initTools()
{
    // Until this runs m_allTools is null, and both setCurrentTool methods return at once without
    // switching anything.
    m_allTools = Foundation::Make<AllTools>();
    // The action tools join with their classes; each issue that brings one registers it here.
    // The click tools.
    const std::pair<const Foundation::ClassInfo*, int32_t> clickTools[] = {
        {&InsertColourTool::StaticClass(), kToolInsertColour},   {&InsertStopTool::StaticClass(), kToolInsertStop},
        {&EditStopTool::StaticClass(), kToolEditStop},           {&InsertTrimTool::StaticClass(), kToolInsertTrim},
        {&DeleteCommandTool::StaticClass(), kToolDeleteCommand}, {&InsertStitchesTool::StaticClass(), kToolInsertStitches},
        {&InsertTieOnTool::StaticClass(), kToolInsertTieOn},     {&InsertTieOffTool::StaticClass(), kToolInsertTieOff},
        {&ZoomDragTool::StaticClass(), kToolZoomDrag},           {&LengthOfAreaTool::StaticClass(), kToolLengthOfArea},
    };
    // The tag registered here is the key the switching methods later select by, so a new click
    // tool needs its own row with a tag of its own.
    for (const auto& [toolClass, tag] : clickTools)
        m_allTools->registerActionToolWithObj(createTool(*toolClass), tag);
    enterStitchMode();
    initDrawTools();
}

void Document::initDrawTools()
{
    m_allTools->addDrawTool(createTool(DrawGridTool::StaticClass()));
    // The stitch-drawing tool is kept in a member as well as in the tool list, and both refer to
    // the same object, so a change made through the member shows in what the list draws.
    m_drawStitchesTool = std::dynamic_pointer_cast<DrawStitchesTool>(createTool(DrawStitchesTool::StaticClass()));
    m_allTools->addDrawTool(m_drawStitchesTool);
    m_allTools->addDrawTool(createTool(DrawHoopTool::StaticClass()));
    m_allTools->addDrawTool(createTool(DrawBackgroundWithTextureTool::StaticClass()));
}

void Document::setCurrentToolByTag(int32_t tag, bool resetSelectionMode)
{
    if (!m_allTools)
        return;
    // A mode change that lands on a tag without a tool sets it silently.
    if (tag != m_allTools->actionToolTag())
        m_allTools->setActionToolTag(tag, false);
    // Runs even when the tag was already current, so a caller can reset the selection mode without
    // changing the tool.
    if (resetSelectionMode)
        m_allTools->setSelectionMode(0);
}

void Document::setCurrentToolFromMenuWithTag(int32_t tag, bool resetSelectionMode)
{
    if (!m_allTools)
        return;
    // Passing true is what sets this apart from setCurrentToolByTag, which passes false to switch
    // silently.
    if (tag != m_allTools->actionToolTag())
        m_allTools->setActionToolTag(tag, true);
    if (resetSelectionMode)
        m_allTools->setSelectionMode(0);
    // Sent even if the tag did not change, so listeners refresh after each menu choice once the
    // tools exist.
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, shared_from_this(), this);
}

void Document::engageSelectionTool()
{
    // Edit modes 1 and 2 each have one default tool and always reset the selection mode; any other
    // mode falls to the rectangle selection.
    if (m_editMode == 1)
        setCurrentToolByTag(kToolAppliqueSelect, true);
    else if (m_editMode == 2)
        setCurrentToolByTag(kToolObjectEditingDefault, true);
    else {
        // Leaving one selection tool for the rectangle keeps the selection mode, while coming from
        // any other tool resets it to 0. With kToolSelectionColour current, inSelection is true
        // and the reset flag false. The test relies on the selection tags forming one unbroken
        // range from kToolSelectionRect to kToolSelectionColour.
        const int32_t tag = currentToolTag();
        const bool inSelection = tag >= kToolSelectionRect && tag <= kToolSelectionColour;
        setCurrentToolByTag(kToolSelectionRect, !inSelection);
    }
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, shared_from_this(), this);
}

void Document::cpPopCurrentActionTool()
{
    engageSelectionTool();
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, shared_from_this(), this);
}

void Document::cpZoomToDocumentRect(Rect rect, float dragAreaThreshold)
{
    auto view = mainView();
    // A NaN or infinite value would carry through the zoom arithmetic, so such a request is
    // dropped whole. An empty rectangle still reaches the view, together with the threshold.
    if (!view || !std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
        !std::isfinite(rect.size.height) || !std::isfinite(dragAreaThreshold))
        return;
    view->ZoomToDocumentRect(rect, dragAreaThreshold);
}

int32_t Document::validateUserInterfaceItem_Tool(const std::shared_ptr<Foundation::Object>& item)
{
    auto menuItem = std::dynamic_pointer_cast<AppKit::MenuItem>(item);
    if (!menuItem)
        return -1;
    const int64_t tag = menuItem->Tag();
    if (tag >= kFirstToolTag && tag <= kLastToolTag) {
        // This validator only keeps the check mark in step with the current tool. It returns -1
        // for tool items too, so whether they are enabled is left to the validators and rules
        // asked after it.
        const int state = tag == currentToolTag() ? AppKit::kOnState : AppKit::kOffState;
        if (menuItem->State() != state)
            menuItem->SetState(state);
    }
    // The border items join with the border commands.
    return -1;
}

// ---- the connection point

std::shared_ptr<AppKit::View> Document::cpView() const { return mainView(); }

float Document::cpViewScale() const
{
    auto view = mainView();
    return view ? view->CurrentZoom() : 1.0f;
}

bool Document::isMetric() const { return SharedData::configureSettings().IsMetricAsBool(); }

Point Document::locationInWindowToCoordinate(Point inWindow) const
{
    auto view = mainView();
    if (!view)
        return inWindow;
    // The null source view means window coordinates, as in AppKit. The point is first brought into
    // the view's own space and only then adjusted for zoom and origin; swapping the two would
    // apply the zoom to window coordinates.
    return view->adjustPointToZoomAnd00(view->ConvertPointFromView(inWindow, nullptr));
}

Point Document::eventPointToCoordinate(const AppKit::Event& e) const { return locationInWindowToCoordinate(e.locationInWindow); }

Rect Document::rectToDeviceCoordinates(Rect design) const
{
    auto view = mainView();
    if (!view)
        return design;
    // Both corners are converted and the size is taken from their difference, so the zoom reaches
    // the size as well as the origin. Corners landing at (10, 20) and (110, 70) give a size of 100
    // by 50.
    const Point a = view->adjustPointFromZoomAnd00(design.origin);
    const Point b = view->adjustPointFromZoomAnd00({design.origin.x + design.size.width, design.origin.y + design.size.height});
    return Rect{a, {b.x - a.x, b.y - a.y}};
}

std::shared_ptr<AppKit::Cursor> Document::namedCursor(const std::string& name) const
{
    if (name == "defaultCursor")
        return AppKit::Cursor::Arrow();
    // A name that Cursors does not know falls back to the arrow, so a tool asking for a missing
    // cursor still gets a usable one.
    auto cursor = Cursors::Named(name);
    return cursor ? cursor : AppKit::Cursor::Arrow();
}

} // namespace Modify
