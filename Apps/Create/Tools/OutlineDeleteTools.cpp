/*
 * Lets the pointer pick one named line of the selected object and asks the document to remove it.
 * Pointer moves and clicks both go through hitTestOutlineWithEvent, which takes the
 * design-to-window transform from getCTM and returns a line number or -1. A click passes that
 * number on with the same outline name. The tools hold no state between events, so the document,
 * view, zoom and selection are looked up afresh for each test.
 */
#include "Apps/Create/Tools/OutlineDeleteTools.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/Tools/SinglePointEditTool.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/VodList.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;

namespace {

// Zero, negative and NaN scales fail the comparison and infinity fails isfinite, so the hit test
// can divide by the scale.
bool OutlineUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }

} // namespace

std::shared_ptr<DezudizovDocument> OutlineDeleteToolBase::document() const
{
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

void OutlineDeleteToolBase::assignTool() { redrawConnectionView(); }

void OutlineDeleteToolBase::resignTool()
{
    SafeSetCursorCP(connectionPoint().get(), "defaultCursor");
    redrawConnectionView();
}

bool OutlineDeleteToolBase::keyDown(const ToolEvent& event)
{
    auto doc = document();
    return doc && SinglePointEditTool::keyDownToMoveSelection(event, *doc);
}

std::optional<PG::AffineMatrix> OutlineDeleteToolBase::getCTM() const
{
    auto doc = document();
    auto view = doc ? doc->dezudizovView() : nullptr;
    if (!view)
        return std::nullopt;
    // The view's drawing transform (zoom correction, then the hoop origin) followed into
    // the window, read off three points.
    auto toDevice = [&](Foundation::Point p) { return view->ConvertPointToView(view->adjustPointFromZoomAnd00(p), nullptr); };
    // The images of (0,0), (1,0) and (0,1) fix the matrix. If they land on (10,20), (12,20) and
    // (10,22), the result is {2, 0, 0, 2, 10, 20}.
    const auto o = toDevice({0, 0}), x = toDevice({1, 0}), y = toDevice({0, 1});
    const PG::AffineMatrix m{x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v))
            return std::nullopt;
    return m;
}

int32_t OutlineDeleteToolBase::hitTestOutlineWithEvent(const ToolEvent& event, const std::string& outlineName) const
{
    auto doc = document();
    if (!doc)
        return -1;
    const float scale = doc->cpViewScale();
    const auto ctm = getCTM();
    if (!OutlineUsableScale(scale) || !ctm)
        return -1;
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    if (!selected || !(*selected)->object)
        return -1;
    const Foundation::Point device = event.locationInWindow;
    if (!std::isfinite(device.x) || !std::isfinite(device.y))
        return -1;

    auto rep = PG::BitmapImageRep::Create(kHitSide, kHitSide, 8, 4, true, false, PG::ColorSpaceName::CalibratedRGB, 0,
                                          kHitSide * 4, 32);
    auto context = rep ? PG::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return -1;
    const PG::CurrentContextScope current(context);
    context->SaveState();
    // Moves the pointer's window position to the picture's middle. A pointer at (100, 50) gives a
    // shift of (-96, -46), which puts it at (4, 4).
    context->ConcatTransform(ctm->Then(PG::AffineMatrix::Translation(kHitSide / 2.0 - device.x, kHitSide / 2.0 - device.y)));
    // Reads only the alpha byte of each pixel, so a line counts as hit whatever its colour, even
    // where just its soft edge reaches the picture.
    auto touched = [&rep] {
        const uint8_t* pixels = rep->BitmapData();
        for (int32_t row = 0; row < kHitSide; ++row)
            for (int32_t column = 0; column < kHitSide; ++column)
                if (pixels[row * rep->BytesPerRow() + column * 4 + 3] != 0)
                    return true;
        return false;
    };
    const int32_t hit = FindFirstPaintedRunFromLast(*(*selected)->object, VodApp::Drawing::DrawStyle::SelectedBright,
                                                    1.0f / scale, outlineName, touched);
    context->RestoreState();
    return hit;
}

void DeleteHoleTool::doMouseDown(const ToolEvent& event)
{
    // The number counts within the runs of outlineName(), so the removal must be given that same
    // name or it would address another line.
    const int32_t line = hitTestWithEvent(event);
    if (line < 0)
        return;
    if (auto doc = document())
        doc->removeSelectedObjectLine(line, outlineName());
}

void DeleteHoleTool::mouseMoved(const ToolEvent& event)
{
    SafeSetCursorCP(connectionPoint().get(), hitTestWithEvent(event) >= 0 ? "remove" : "defaultCursor");
}

void DeleteHoleTool::drawRect(const ToolRect&, int layer)
{
    if (layer != kToolLayer)
        return;
    auto doc = document();
    if (!doc)
        return;
    // Walks the list backwards, so where highlights overlap those of earlier items are painted on
    // top.
    const auto& items = doc->getVodList().items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((it->flags & VodApp::SelectedBit) && it->object)
            DrawObjectOutlineRuns(doc, *it->object, VodApp::Drawing::DrawStyle::SelectedBright, outlineName(), {});
}

} // namespace QorSoftware::Create
