/*
 * Implements the mouse tools that insert, edit or delete a command at the clicked point. The
 * shared base does the work for clicks, cursor, repaints and large markers, while each concrete
 * tool supplies just a constant behaviour record that steers it. Describe binds the message names
 * to these methods and unpacks their arguments. The stop editing tool adds a hover tip and
 * remembers the stops it last found between mouse moves.
 */
#include "Apps/Modify/Tools/InsertDelete/CommandTools.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ToolTip.h"

#include <cmath>

namespace Modify {

using namespace QorPlatform;
using Foundation::Value;
using CommandCall = CommandToolBehaviour::Call;

void CommandTool::Describe(Foundation::ClassBuilder<CommandTool>& c)
{
    c.Method("toolName", [](CommandTool& t, const Value&) { return t.toolName(); })
        .Method("mouseDown:",
                [](CommandTool& t, const Value& v) {
                    // A value that carries no event is ignored.
                    if (auto e = EventOf(v))
                        t.mouseDown(e->event);
                })
        .Method("onSetCursor:",
                [](CommandTool& t, const Value& v) {
                    if (auto e = EventOf(v))
                        t.onSetCursor(e->event);
                    return false;
                })
        .Method("drawRect:forLayer:", [](CommandTool& t, const Value& v) {
            // An argument of another type casts to null, and a request without a context is
            // dropped as well, so drawRect can take the context by reference.
            auto request = std::dynamic_pointer_cast<ToolDrawRequest>(v.AsObject());
            if (request && request->context)
                t.drawRect(request->rect, request->layer, *request->context);
        });
}

void CommandTool::assignTool()
{
    // Tools that show no large markers, such as the tie-on and tie-off ones, cause no repaint.
    if (behaviour().drawsMarkers)
        setBigCommandsNeedDisplay();
}

void CommandTool::resignTool()
{
    if (behaviour().drawsMarkers)
        setBigCommandsNeedDisplay();
}

void CommandTool::onSetCursor(const AppKit::Event&)
{
    // A record with a null cursor leaves the current cursor as it is.
    if (behaviour().cursor)
        safeSetCursor(behaviour().cursor);
}

void CommandTool::drawRect(Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    const auto& s = behaviour();
    if (s.drawsMarkers)
        drawBigCommandsInRect(rect, layer, context, s.colours, s.trims, s.appliques);
}

void CommandTool::mouseDown(const AppKit::Event& e)
{
    auto cp = connectionPoint();
    auto doc = std::dynamic_pointer_cast<Document>(cp);
    // Without a document or a usable scale the click does nothing and makes no sound.
    const auto scale = usableViewScale();
    if (!doc || !scale)
        return;
    const Foundation::Point p = cp->eventPointToCoordinate(e);
    // The tolerance is a distance on screen, turned into design units here: a tolerance of 8 would
    // reach 4 units at scale 2 and 16 at scale 0.5, so the catch area looks the same at each zoom.
    const double tolerance = behaviour().tolerance / *scale;
    // A point that is no position reaches the document as a miss.
    bool hit = true;
    if (std::isfinite(p.x) && std::isfinite(p.y)) {
        // Only the colour and tie calls report whether they hit. The others leave hit at true, so
        // they can't lead to the miss beep here.
        switch (behaviour().call) {
        case CommandCall::Colour: hit = doc->insertColourAtPoint(p, tolerance); break;
        case CommandCall::Stop: doc->insertStopAtPoint(p, tolerance); break;
        case CommandCall::EditStop: doc->editStopAtPoint(p, tolerance); break;
        case CommandCall::Trim: doc->insertTrimAtPoint(p, tolerance); break;
        case CommandCall::DeleteCommand: doc->deleteCommandAtPoint(p, tolerance); break;
        case CommandCall::TieOn: hit = doc->insertTieOnAtPoint(p, tolerance); break;
        case CommandCall::TieOff: hit = doc->insertTieOffAtPoint(p, tolerance); break;
        }
    } else {
        hit = false;
    }
    // Both conditions are needed: a point that is not finite counts as a miss for every tool, but
    // only those whose record asks for it beep.
    if (!hit && behaviour().beepsOnMiss)
        AppKit::Application::Shared()->Beep();
}

const CommandToolBehaviour& InsertColourTool::behaviour() const
{
    // Built once on the first call and then shared, so the returned reference stays valid and
    // behaviour() is cheap to call repeatedly.
    static const CommandToolBehaviour s{"Insert Color Change", "insertColor", true, true, true, true, CommandCall::Colour,
                                   kInsertCommandTolerance, true};
    return s;
}

const CommandToolBehaviour& InsertStopTool::behaviour() const
{
    static const CommandToolBehaviour s{"Insert Stop Command", "insertStop", true, true, true, true, CommandCall::Stop,
                                   kInsertCommandTolerance, false};
    return s;
}

const CommandToolBehaviour& EditStopTool::behaviour() const
{
    // Marker drawing is on, but the colour, trim and appliqué switches passed along with it are
    // all off. There is no cursor of its own.
    static const CommandToolBehaviour s{"Edit Stop Command", nullptr, true, false, false, false, CommandCall::EditStop,
                                   kEditCommandTolerance, false};
    return s;
}

const CommandToolBehaviour& InsertTrimTool::behaviour() const
{
    static const CommandToolBehaviour s{"Insert Trim Command", "insertTrim", true, true, true, true, CommandCall::Trim,
                                   kInsertCommandTolerance, false};
    return s;
}

const CommandToolBehaviour& DeleteCommandTool::behaviour() const
{
    // Colour and trim markers are asked for, appliqué ones are not.
    static const CommandToolBehaviour s{"Delete Command", nullptr, true, true, true, false, CommandCall::DeleteCommand,
                                   kEditCommandTolerance, false};
    return s;
}

const CommandToolBehaviour& InsertTieOnTool::behaviour() const
{
    static const CommandToolBehaviour s{"Insert Tie-On Stitch", "insertTie", false, false, false, false, CommandCall::TieOn,
                                   kInsertCommandTolerance, true};
    return s;
}

const CommandToolBehaviour& InsertTieOffTool::behaviour() const
{
    static const CommandToolBehaviour s{"Insert Tie-Off Stitch", "insertTie", false, false, false, false, CommandCall::TieOff,
                                   kInsertCommandTolerance, true};
    return s;
}

// ---- the stop tool tips

void EditStopTool::Describe(Foundation::ClassBuilder<EditStopTool>& c)
{
    c.Method("mouseMoved:", [](EditStopTool& t, const Value& v) {
        if (auto e = EventOf(v))
            t.mouseMoved(e->event);
    });
}

void EditStopTool::assignTool()
{
    // Forgets the stops of an earlier use, so the first mouse move is not compared with a stale
    // list.
    _stops.clear();
    CommandTool::assignTool();
}

void EditStopTool::mouseMoved(const AppKit::Event& e)
{
    auto cp = connectionPoint();
    auto doc = std::dynamic_pointer_cast<Document>(cp);
    const auto scale = usableViewScale();
    auto view = cp ? cp->cpView() : nullptr;
    if (!doc || !scale || !view)
        return;
    // Unlike a click, a move to a point that is not finite is dropped silently and keeps the
    // current tip.
    const Foundation::Point p = cp->eventPointToCoordinate(e);
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // The remembered list goes in and is kept for the next move; on false the tip stays as it is,
    // which spares rebuilding it on that move.
    if (!doc->findStopsNearPoint(p, kEditCommandTolerance / *scale, _stops))
        return;
    // The old tip is cleared before the new text is known, so when no stop yields any text, no tip
    // is left behind.
    AppKit::RemoveAllToolTips(*view);
    view->SetToolTip({});
    std::string tip;
    for (const std::string& line : doc->getStopsAtStitchIndices(_stops)) {
        if (line.empty())
            continue;
        // The break goes in only between lines that have text, so an empty line in the middle
        // leaves no gap and the tip never starts or ends with a break of its own.
        if (!tip.empty())
            tip += '\n';
        tip += line;
    }
    if (!tip.empty())
        view->SetToolTip(tip);
}

} // namespace Modify
