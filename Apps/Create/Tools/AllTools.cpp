/*
 * Routes canvas events, drawing and geometry changes to a document's tools. Action tools are
 * looked up by tag and Bezier mode, with AnyMode as the fallback, and the lookup is repeated for
 * every event instead of keeping a pointer to the current tool. Changing the tag or the mode can
 * hand over from one tool to another, with resignTool sent before assignTool. Each optional
 * operation is sent only after the tool's mask says it is implemented. Frame and bounds changes
 * differ: they go to the draw tools and to every registered action tool, current or not.
 */
#include "Apps/Create/Tools/AllTools.h"

#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/AlertPanels.h"

#include <algorithm>

namespace QorSoftware::Create {

using namespace QorPlatform;
using Foundation::Value;

inline constexpr const char* kToolNotImplemented = "This tool is not implemented yet!";

const ActionTool_t* ActionTools::find(uint32_t tag, EToolType type) const
{
    // The entries sit behind a pointer, so this const method can still reorder them. The sort runs
    // again on the first lookup after an add, which means entries() is in registration order
    // before it and in tag order after it.
    auto& impl = *m_impl;
    if (!impl.sorted) {
        // Stability matters for duplicates: two entries with the same tag and type keep their
        // registration order, so lower_bound lands on the one registered first and the later one
        // is never returned.
        std::stable_sort(impl.entries.begin(), impl.entries.end(), ActionToolsImpl::Predicate{});
        impl.sorted = true;
    }
    const ActionTool_t key{tag, type, nullptr};
    auto it = std::lower_bound(impl.entries.begin(), impl.entries.end(), key, ActionToolsImpl::Predicate{});
    // lower_bound gives the first entry not less than the key, which may belong to another tag or
    // type. With only (8070, AnyMode) registered, a search for (8060, PointMode) stops at that
    // entry and must be turned down here.
    if (it == impl.entries.end() || it->tag != tag || it->type != type)
        return nullptr;
    // The pointer goes into the vector, so a later add, or the sort that follows it, can leave it
    // dangling or on another entry. Use it at once and don't store it.
    return &*it;
}

void AllTools::Describe(Foundation::ClassBuilder<AllTools>& c)
{
    // Writes by key go through the ordinary setters, so they cause the same tool hand-over and
    // notifications as direct calls.
    c.Property("actionToolTag", &AllTools::actionToolTag,
               [](AllTools& t, int64_t tag) { t.setActionToolTag(int32_t(tag)); });
    c.Property("isBezierMode", &AllTools::isBezierMode, [](AllTools& t, bool on) { t.setIsBezierMode(on); });
    c.Property("isToolColorDropper", &AllTools::isToolColorDropper,
               [](AllTools& t, bool on) { t.setIsToolColorDropper(Value(on)); });
}

const std::map<std::string, uint32_t>& AllTools::derivedToolKeys()
{
    static const std::map<std::string, uint32_t> keys{{"isToolColorDropper", ToolPickColor}};
    return keys;
}

bool AllTools::registerActionToolWithObj(const std::shared_ptr<BaseTool>& tool, uint32_t tag, EToolType type)
{
    // Types 0 to 2 pass and 3 is refused. Keeping null tools out here is what lets setFrame and
    // setBounds use entry.tool without a test.
    if (!tool || uint32_t(type) > uint32_t(BezierMode)) {
        Foundation::Log("AllTools: refused the registration of tag %u with type %u%s", tag, unsigned(type),
                        tool ? "" : " and no tool");
        return false;
    }
    m_actionTools.add({tag, type, tool});
    return true;
}

void AllTools::addDrawTool(const std::shared_ptr<BaseTool>& tool)
{
    if (tool)
        m_drawTools.push_back(tool);
}

std::shared_ptr<BaseTool> AllTools::drawToolOfClass(const Foundation::ClassInfo& cls) const
{
    // Compares the addresses of the class records, so a tool of a derived class does not match its
    // base.
    for (const auto& tool : m_drawTools)
        if (&tool->Class() == &cls)
            return tool;
    return nullptr;
}

BaseTool* AllTools::toolFor(uint32_t tag, bool bezier) const
{
    // An entry for the exact mode wins over one for AnyMode. If a tag has entries for BezierMode
    // and AnyMode, Bezier mode gets the first and point mode falls through to the second.
    if (const auto* entry = m_actionTools.find(tag, bezier ? BezierMode : PointMode))
        return entry->tool.get();
    if (const auto* entry = m_actionTools.find(tag, AnyMode))
        return entry->tool.get();
    return nullptr;
}

BaseTool* AllTools::currentActionTool() const { return toolFor(uint32_t(m_actionToolTag), m_isBezierMode); }

std::string AllTools::currentActionToolName() const
{
    auto* tool = currentActionTool();
    return tool ? tool->toolName() : std::string();
}

void AllTools::setActionToolTag(int32_t tag)
{
    // Observers hear of the change after the new tool was assigned.
    Foundation::KeyValueChange change(*this, "actionToolTag");
    // Choosing the current tag again neither resigns nor reassigns the tool, and shows no alert.
    if (tag == m_actionToolTag)
        return;
    // The old tool must be looked up before the tag is stored, because currentActionTool derives
    // its answer from m_actionToolTag.
    BaseTool* old = currentActionTool();
    m_actionToolTag = tag;
    // Comes after the new tag is stored, so an observer that reads isToolColorDropper in response
    // gets the new answer. By the time resignTool runs below, currentActionTool already gives the
    // new tool.
    bumpIsTool();
    if (old && old->implements(kSelResignTool))
        old->resignTool();
    if (BaseTool* now = currentActionTool()) {
        if (now->implements(kSelAssignTool))
            now->assignTool();
    } else {
        // The new tag stays in place even though no tool answers it. Events are then dropped by
        // forwardEventTestWithSelector until another tag or mode brings up a tool.
        RunAlertPanel_Critical(kToolNotImplemented);
    }
}

int32_t AllTools::setDefaultActionTool()
{
    setActionToolTag(int32_t(kDefaultActionToolTag));
    return m_actionToolTag;
}

void AllTools::setIsBezierMode(bool mode)
{
    Foundation::KeyValueChange change(*this, "isBezierMode");
    // Must run before m_isBezierMode changes. A tag registered only under AnyMode finds nothing
    // here, so its tool stays current across the switch without being resigned and assigned again.
    const auto* oldEntry = m_actionTools.find(uint32_t(m_actionToolTag), m_isBezierMode ? BezierMode : PointMode);
    BaseTool* old = oldEntry ? oldEntry->tool.get() : nullptr;
    m_isBezierMode = mode;
    BaseTool* now = currentActionTool();
    // The same object registered for both modes also stays active undisturbed, and setting the
    // mode it already has ends here with old equal to now.
    if (old && now && old != now) {
        if (old->implements(kSelResignTool))
            old->resignTool();
        if (now->implements(kSelAssignTool))
            now->assignTool();
    }
}

void AllTools::setIsToolColorDropper(const Value& on)
{
    if (on.AsBool()) {
        if (uint32_t(m_actionToolTag) != ToolPickColor)
            setActionToolTag(int32_t(ToolPickColor));
    } else if (uint32_t(m_actionToolTag) == ToolPickColor) {
        // Switching the dropper off falls back to the default tool, tag 8070, but only when the
        // dropper is current. Clearing the flag while another tool is active leaves that tool
        // alone.
        setDefaultActionTool();
    }
}

void AllTools::bumpIsTool()
{
    // The derived keys have no storage of their own and follow the tag, so each tag change
    // announces all of them, whether or not their value changed.
    for (const auto& [key, tag] : derivedToolKeys()) {
        (void)tag;
        WillChangeValueForKey(key);
        DidChangeValueForKey(key);
    }
}

bool AllTools::forwardEventTestWithSelector(uint32_t selector) const
{
    const BaseTool* tool = currentActionTool();
    // A true result also proves that there is a current tool, which is why the forwarding methods
    // call through currentActionTool() without a null test.
    return tool && tool->implements(selector);
}

void AllTools::drawRect(const ToolRect& dirty, int layer)
{
    if (forwardEventTestWithSelector(kSelDrawRectForLayer))
        currentActionTool()->drawRect(dirty, layer);
}

// Defines the forwarders that return nothing. Those that report whether the event was handled are
// written out below, since they need a result when no tool implements the operation.
#define QOR_FORWARD_TOOL_EVENT(method, selector)                                                                   \
    void AllTools::method(const ToolEvent& e)                                                                     \
    {                                                                                                              \
        if (forwardEventTestWithSelector(selector))                                                                \
            currentActionTool()->method(e);                                                                        \
    }
QOR_FORWARD_TOOL_EVENT(beginGestureWithEvent, kSelBeginGesture)
QOR_FORWARD_TOOL_EVENT(rotateWithEvent, kSelRotate)
QOR_FORWARD_TOOL_EVENT(endGestureWithEvent, kSelEndGesture)
QOR_FORWARD_TOOL_EVENT(mouseDown, kSelMouseDown)
QOR_FORWARD_TOOL_EVENT(mouseDragged, kSelMouseDragged)
QOR_FORWARD_TOOL_EVENT(mouseUp, kSelMouseUp)
QOR_FORWARD_TOOL_EVENT(mouseMoved, kSelMouseMoved)
QOR_FORWARD_TOOL_EVENT(flagsChanged, kSelFlagsChanged)
#undef QOR_FORWARD_TOOL_EVENT

bool AllTools::magnifyWithEvent(const ToolEvent& e)
{
    return forwardEventTestWithSelector(kSelMagnify) && currentActionTool()->magnifyWithEvent(e);
}

bool AllTools::rightMouseDown(const ToolEvent& e)
{
    if (!forwardEventTestWithSelector(kSelRightMouseDown))
        return false;
    // The tool's own method returns nothing, so implementing the operation counts as having
    // handled the click.
    currentActionTool()->rightMouseDown(e);
    return true;
}

bool AllTools::keyDown(const ToolEvent& e)
{
    return forwardEventTestWithSelector(kSelKeyDown) && currentActionTool()->keyDown(e);
}

bool AllTools::keyUp(const ToolEvent& e)
{
    return forwardEventTestWithSelector(kSelKeyUp) && currentActionTool()->keyUp(e);
}

void AllTools::resetCursorRectsWithDrawTransform(const QorPlatform::Graphics::AffineMatrix& m)
{
    if (forwardEventTestWithSelector(kSelResetCursorRects))
        currentActionTool()->resetCursorRectsWithDrawTransform(m);
}

void AllTools::setFrame(const ToolRect& r)
{
    for (const auto& tool : m_drawTools)
        if (tool->implements(kSelSetFrame))
            tool->setFrame(r);
    // A tool registered under several tags or modes is told once for each entry, so its setFrame
    // has to tolerate repeats.
    for (const auto& entry : m_actionTools.entries())
        if (entry.tool->implements(kSelSetFrame))
            entry.tool->setFrame(r);
}

void AllTools::setBounds(const ToolRect& r)
{
    for (const auto& tool : m_drawTools)
        if (tool->implements(kSelSetBounds))
            tool->setBounds(r);
    for (const auto& entry : m_actionTools.entries())
        if (entry.tool->implements(kSelSetBounds))
            entry.tool->setBounds(r);
}

} // namespace QorSoftware::Create
