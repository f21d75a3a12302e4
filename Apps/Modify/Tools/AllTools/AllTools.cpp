/*
 * Passes events, draw requests and geometry changes to a document's tools by selector, so a tool
 * takes part only in the members its class registers. Input and drawing go to the current action
 * tool alone, which is looked up from the tag on each call rather than kept as a pointer; frame
 * and bounds changes go to the draw tools and the action tools. Arguments are boxed in an object
 * first, and a handler can use that box to report that it consumed an event.
 */
#include "Apps/Modify/Tools/AllTools/AllTools.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"

namespace Modify {

using namespace QorPlatform;
using Foundation::Value;

const std::vector<int32_t>& WellKnownLayers()
{
    static const std::vector<int32_t> layers = {kLayerBackground, kLayerHoop,   kLayerStitches,
                                                kLayerGrid,       kLayerUnused, kLayerToolFeedback};
    return layers;
}

bool SendToolMember(const std::shared_ptr<Foundation::Object>& tool, const char* selector, const Value& argument)
{
    if (!tool || !tool->RespondsTo(Foundation::Sel(selector)))
        return false;
    tool->Perform(Foundation::Sel(selector), argument);
    return true;
}

AllTools::ToolPtr AllTools::drawToolOfClass(const Foundation::ClassInfo& c) const
{
    for (const auto& tool : m_drawTools)
        if (&tool->Class() == &c)
            return tool;
    return nullptr;
}

AllTools::ToolPtr AllTools::actionToolOfClass(const Foundation::ClassInfo& c) const
{
    // Walked in tag order, so of two tools of one class the lowest tag wins. The class must be the
    // same one; a tool of a derived class does not match.
    for (const auto& [tag, tool] : m_actionTools)
        if (&tool->Class() == &c)
            return tool;
    return nullptr;
}

AllTools::ToolPtr AllTools::currentActionTool() const
{
    const auto it = m_actionTools.find(m_actionToolTag);
    return it == m_actionTools.end() ? nullptr : it->second;
}

void AllTools::setActionToolTag(int32_t tag, bool sayWhenMissing)
{
    if (tag == m_actionToolTag)
        return;
    // The old tool has to be found before the tag changes, since the lookup goes by the tag.
    // During resignTool the tag is therefore already the new one.
    auto old = currentActionTool();
    m_actionToolTag = tag;
    SendToolMember(old, "resignTool");
    auto now = currentActionTool();
    if (now) {
        SendToolMember(now, "assignTool");
        return;
    }
    if (!sayWhenMissing)
        return;
    if (m_missingToolAlert) {
        m_missingToolAlert();
        return;
    }
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText("Tool");
    alert->SetInformativeText("This tool is not implemented yet!");
    alert->AddButton("OK");
    alert->RunModal();
}

std::string AllTools::currentActionToolName() const
{
    auto tool = currentActionTool();
    if (!tool || !tool->RespondsTo(Foundation::Sel("toolName")))
        return {};
    return tool->Perform(Foundation::Sel("toolName")).AsString();
}

bool AllTools::forwardEvent(const Event& e, const char* selector)
{
    return SendToolMember(currentActionTool(), selector, Value(Foundation::Make<ToolEvent>(e)));
}

void AllTools::ForwardWithCursor(const Event& e, const char* selector)
{
    forwardEvent(e, selector);
    // The current tool is looked up again here, so if the handler switched tools, the new tool
    // sets the cursor.
    forwardEvent(e, "onSetCursor:");
}

bool AllTools::ForwardConsumed(const Event& e, const char* selector)
{
    auto tool = currentActionTool();
    if (!tool || !tool->RespondsTo(Foundation::Sel(selector)))
        return false;
    auto box = Foundation::Make<ToolEvent>(e);
    const Value answer = tool->Perform(Foundation::Sel(selector), Value(box));
    // A handler may consume the event by setting the flag in the box or by returning a non-zero
    // number; an answer that is no number leaves it to the flag.
    return box->consumed || (answer.IsNumber() && answer.AsBool());
}

void AllTools::flagsChanged(const Event& e)
{
    auto tool = std::dynamic_pointer_cast<BaseToolWithCP>(currentActionTool());
    if (!tool || !tool->RespondsTo(Foundation::Sel("connectionPoint")))
        return;
    auto cp = tool->connectionPoint();
    if (!cp)
        return;
    // The tool gets the pointer's present position with the new modifiers, so it can update its
    // hover state without a mouse move. The cursor is left alone while the left button is held.
    const Event moved = BaseToolWithCP::makeFakeEventWithEvent(e, *cp, AppKit::EventType::MouseMoved);
    forwardEvent(moved, "flagsChanged:");
    if (!AppKit::Application::Shared()->LeftMouseButtonPressed())
        forwardEvent(moved, "onSetCursor:");
}

void AllTools::drawRect(Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    auto tool = currentActionTool();
    if (!tool || !tool->RespondsTo(Foundation::Sel("drawRect:forLayer:")))
        return;
    auto request = Foundation::Make<ToolDrawRequest>();
    request->rect = rect;
    request->layer = layer;
    // A bare pointer to the caller's context: a tool must not keep the request after the call.
    request->context = &context;
    tool->Perform(Foundation::Sel("drawRect:forLayer:"), Value(request));
}

void AllTools::SendToAll(const char* selector, Foundation::Rect r)
{
    // One box serves all the tools, so they must treat it as read-only.
    const Value box(Foundation::Make<ToolRect>(r));
    for (const auto& tool : m_drawTools)
        SendToolMember(tool, selector, box);
    for (const auto& [tag, tool] : m_actionTools)
        SendToolMember(tool, selector, box);
}

} // namespace Modify
