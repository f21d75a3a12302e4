// The document's tools: its dispatcher and tool properties, and the connection point
// every tool talks to the canvas through.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/ActionToolTable.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/DezudizovCursors.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Window.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

void DezudizovDocument::initTools()
{
    // The properties come first: they observe the dispatcher from its start.
    m_toolProperties = Foundation::Make<ToolProperties>();
    m_allTools = Foundation::Make<AllTools>();
    auto& doc = *this;
    // Rows without a factory are skipped, so their tags get no tool here. The default tool is
    // chosen after the loop, once the tools are registered.
    for (const auto& row : ActionToolRows())
        if (row.make)
            m_allTools->registerActionToolWithObj(row.make(doc), row.tag, row.type);
    setCurrentToolByTag(int32_t(kDefaultActionToolTag));
    initDrawTools();
    m_toolProperties->setAllTools(m_allTools);
    // shared_from_this() needs a shared_ptr that already owns the document, so this cannot run
    // from the constructor; Init() calls it after the document has been made.
    m_toolProperties->setDoc(std::static_pointer_cast<DezudizovDocument>(shared_from_this()));
}

void DezudizovDocument::initDrawTools()
{
    m_allTools->addDrawTool(createTool<DrawHoopGrid>());
    m_allTools->addDrawTool(createTool<DrawStitchesTool>());
    m_allTools->addDrawTool(createTool<DrawCanOutlinesTool>());
    m_allTools->addDrawTool(createTool<DrawBackgroundWithTextureTool>());
}

void DezudizovDocument::setCurrentToolByTag(int32_t tag)
{
    // Choosing the current tag again does nothing, and neither does a call before initTools() has
    // made the dispatcher.
    if (m_allTools && tag != m_allTools->actionToolTag())
        m_allTools->setActionToolTag(tag);
}

int32_t DezudizovDocument::currentToolTag() const { return m_allTools ? m_allTools->actionToolTag() : 0; }

std::shared_ptr<AppKit::Cursor> DezudizovDocument::namedCursor(const std::string& name) const
{
    // The default name skips the table, and a name the table does not know ends at the same arrow.
    if (name != "defaultCursor")
        if (const auto* row = DezudizovCursors::rowNamed(name))
            return row->cursor();
    return AppKit::Cursor::Arrow();
}

bool DezudizovDocument::isMetric() const { return SharedData::configureSettings()->IsMetricAsBool(); }

std::shared_ptr<AppKit::View> DezudizovDocument::cpView() const { return dezudizovView(); }

float DezudizovDocument::cpViewScale() const
{
    auto view = dezudizovView();
    // The scale is 0 without a view, so a caller that divides by it has to test first.
    return view ? view->currentZoom() : 0.0f;
}

void DezudizovDocument::cpPopCurrentActionTool()
{
    if (m_allTools)
        m_allTools->setDefaultActionTool();
    // Sent after the default tool is set, so that observers look at the new tool.
    BumpForDocumentChange(DCF_Tool, shared_from_this(), this);
}

std::shared_ptr<AppKit::Window> DezudizovDocument::cpWindow() const { return WindowForSheet(); }

ToolPoint DezudizovDocument::locationInWindowToCoordinate(ToolPoint point) const
{
    auto view = dezudizovView();
    if (!view)
        return point;
    // Two steps: from window to view coordinates, where the null view stands for the window, then
    // from the zoomed view to document coordinates. Without a view the point comes back unchanged.
    return view->adjustPointToZoomAnd00(view->ConvertPointFromView(point, nullptr));
}

ToolPoint DezudizovDocument::eventPointToCoordinate(const ToolEvent& event) const
{
    return locationInWindowToCoordinate(event.locationInWindow);
}

namespace {
ToolRect RectFromCorners(ToolPoint first, ToolPoint second)
{
    // The order of the corners matters, since the size is second minus first: (10, 20) and (4, 50)
    // give a width of -6 and a height of 30.
    return ToolRect{first, {second.x - first.x, second.y - first.y}};
}
} // namespace

ToolRect DezudizovDocument::rectFromDocToViewCoordinates(ToolRect r) const
{
    auto view = dezudizovView();
    if (!view)
        return r;
    // Both corners are converted and the size is their difference, so an offset common to both
    // cancels out and the scale remains.
    return RectFromCorners(view->adjustPointFromZoomAnd00(r.origin),
                           view->adjustPointFromZoomAnd00({r.origin.x + r.size.width, r.origin.y + r.size.height}));
}

ToolRect DezudizovDocument::rectFromDocToDeviceCoordinates(ToolRect r) const
{
    auto view = dezudizovView();
    if (!view)
        return r;
    auto toWindow = [&](ToolPoint p) { return view->ConvertPointToView(view->adjustPointFromZoomAnd00(p), nullptr); };
    // The corners are taken with the y edges exchanged. Where the window's y axis runs against the
    // view's, this keeps the height positive: with y turned into 100 - y, edges at 10 and 30
    // become 90 and 70, and starting from the second gives origin 70 and height 20.
    return RectFromCorners(toWindow({r.origin.x, r.origin.y + r.size.height}),
                           toWindow({r.origin.x + r.size.width, r.origin.y}));
}

ToolRect DezudizovDocument::rectFromDeviceToViewCoordinates(ToolRect r) const
{
    auto view = dezudizovView();
    if (!view)
        return r;
    // The same exchange in the other direction: origin 70 with height 20 starts from 90, which
    // turns back into 10. No zoom is taken out, because the result is in view coordinates, not the
    // document's.
    return RectFromCorners(view->ConvertPointFromView({r.origin.x, r.origin.y + r.size.height}, nullptr),
                           view->ConvertPointFromView({r.origin.x + r.size.width, r.origin.y}, nullptr));
}

} // namespace QorSoftware::Create
