/*
 * Keeps a stack of interactive tools for a view and passes drawing, mouse, keyboard and menu
 * events to the one on top. Setting a tool replaces the top entry, adding one covers it, and a
 * reset uncovers the entry below or falls back to the default tool. The first event starts the
 * default tool if none has been set. Tools register with their view on construction and leave on
 * destruction, so a tool may outlive the view or the other way round.
 */
#include "EmbroideryEditing/EmbroideryView.h"

#include <algorithm>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

// Tool

Tool::Tool(CEmbroideryViewBase* view) : m_view(view)
{
    if (m_view)
        m_view->Attach(this);
}

Tool::~Tool()
{
    if (m_view)
        m_view->Forget(this);
}

std::shared_ptr<CDesignElementList> Tool::GetDesignList()
{
    // Null for a tool without a view and for a view that is not a CEmbroideryView, so callers must
    // check the result.
    if (auto* design = dynamic_cast<CEmbroideryView*>(m_view))
        return design->GetDesignList();
    return nullptr;
}

// CEmbroideryViewBase

CEmbroideryViewBase::CEmbroideryViewBase() { m_settings = std::make_shared<CEmbroiderySettings>(); }

CEmbroideryViewBase::~CEmbroideryViewBase()
{
    // A tool held past the view (by a menu handler, a caller of GetCurrentTool) must not
    // reach back into freed memory.
    for (Tool* tool : m_attached)
        tool->Detach();
    m_attached.clear();
    // Popping from the back destroys the newest tool first. Detaching had to come earlier, because
    // a tool destroyed while still attached would call Forget on a view that is being torn down.
    while (!m_tools.empty())
        m_tools.pop_back();
}

void CEmbroideryViewBase::Forget(Tool* tool)
{
    m_attached.erase(std::remove(m_attached.begin(), m_attached.end(), tool), m_attached.end());
}

// The base view knows no tool ids. While this returns null, the overloads that take only an id
// leave the stack as it is.
std::shared_ptr<Tool> CEmbroideryViewBase::GetToolByToolId(int) { return nullptr; }

void CEmbroideryViewBase::Install(int id, std::shared_ptr<Tool> tool, bool push)
{
    // Holding the old tool here keeps it alive after the pop, so the new one can still receive it
    // in OnSetActive. With 1, 7 on the stack, installing 9 gives 1, 9 as a replacement and 1, 7, 9
    // as a push.
    std::shared_ptr<Tool> previous;
    if (!m_tools.empty()) {
        previous = m_tools.back().second;
        if (previous)
            previous->OnKillActive();
        if (!push)
            m_tools.pop_back();
    }
    m_currentToolId = id;
    // The entry and its id are in place before OnSetActive runs, so a tool that asks the view
    // during activation finds itself on top. A null tool still gets an entry under its id.
    m_tools.emplace_back(id, tool);
    if (tool)
        tool->OnSetActive(previous.get());
    OnCurrentToolChanged();
}

void CEmbroideryViewBase::SetCurrentTool(int id, std::shared_ptr<Tool> tool) { Install(id, std::move(tool), false); }

// The view takes ownership of the raw pointer, so it must come from new and must not already
// belong to another shared_ptr.
void CEmbroideryViewBase::SetCurrentTool(int id, Tool* tool) { SetCurrentTool(id, std::shared_ptr<Tool>(tool)); }

void CEmbroideryViewBase::SetCurrentTool(int id)
{
    if (auto tool = GetToolByToolId(id))
        SetCurrentTool(id, std::move(tool));
}

void CEmbroideryViewBase::AddCurrentTool(int id, std::shared_ptr<Tool> tool) { Install(id, std::move(tool), true); }

void CEmbroideryViewBase::AddCurrentTool(int id, Tool* tool) { AddCurrentTool(id, std::shared_ptr<Tool>(tool)); }

void CEmbroideryViewBase::AddCurrentTool(int id)
{
    if (auto tool = GetToolByToolId(id))
        AddCurrentTool(id, std::move(tool));
}

void CEmbroideryViewBase::EnsureTool()
{
    // If no default tool can be made, the id stays at kNoTool and the next event tries again.
    if (m_currentToolId == kNoTool)
        ResetToolToPreviousOrSelection(false);
}

std::shared_ptr<Tool> CEmbroideryViewBase::GetCurrentTool()
{
    EnsureTool();
    return TopTool();
}

// Unlike GetCurrentTool this starts nothing, so it can return kNoTool before the first event.
int CEmbroideryViewBase::GetCurrentToolID() const { return m_tools.empty() ? kNoTool : m_tools.back().first; }

std::vector<int> CEmbroideryViewBase::ToolStackIds() const
{
    // Bottom of the stack first, the current tool last.
    std::vector<int> ids;
    ids.reserve(m_tools.size());
    for (const auto& entry : m_tools)
        ids.push_back(entry.first);
    return ids;
}

void CEmbroideryViewBase::ResetToolToPreviousOrSelection(bool toDefault)
{
    // With fewer than two entries there is nothing to uncover, so the default tool replaces the
    // top one or becomes the first.
    if (m_tools.size() < 2 || toDefault) {
        if (auto tool = GetToolByToolId(m_defaultToolId))
            SetCurrentTool(m_defaultToolId, std::move(tool));
        return;
    }
    // The popped tool is held so that the uncovered one can receive it as its predecessor.
    std::shared_ptr<Tool> popped = m_tools.back().second;
    if (popped)
        popped->OnKillActive();
    m_tools.pop_back();
    m_currentToolId = m_tools.back().first;
    std::shared_ptr<Tool> uncovered = m_tools.back().second;
    // A tool may refuse to become active again by returning false; the default tool then takes its
    // place. A null entry is accepted as it is.
    if (!uncovered || uncovered->OnSetActive(popped.get())) {
        OnCurrentToolChanged();
        return;
    }
    if (auto tool = GetToolByToolId(m_defaultToolId))
        SetCurrentTool(m_defaultToolId, std::move(tool));
}

// Forwarding. The tool is held for the whole call, so that one that replaces or pops
// itself stays alive until its handler returns.

void CEmbroideryViewBase::OnDraw(IDrawContext& context)
{
    EnsureTool();
    if (auto tool = TopTool())
        tool->Draw(context);
}

bool CEmbroideryViewBase::OnDeletePressed()
{
    EnsureTool();
    auto tool = TopTool();
    // A tool returning true has finished with the key press, and the view then ends it.
    if (!tool || !tool->OnDeletePressed())
        return false;
    ResetToolToPreviousOrSelection(false);
    return true;
}

bool CEmbroideryViewBase::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnLButtonDown(flags, point);
}

bool CEmbroideryViewBase::OnLButtonDblClick(ModifiersFlag flags, PointI point)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnLButtonDblClick(flags, point);
}

bool CEmbroideryViewBase::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnLButtonUp(flags, point);
}

bool CEmbroideryViewBase::OnRButtonUp(ModifiersFlag flags, PointI point)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnRButtonUp(flags, point);
}

bool CEmbroideryViewBase::OnMouseMove(ModifiersFlag flags, PointI point)
{
    EnsureTool();
    // The cursor call may change the tool, so the top is read only afterwards. Its result does not
    // affect what is returned.
    OnSetCursor(flags, point);
    auto tool = TopTool();
    return tool && tool->OnMouseMove(flags, point);
}

bool CEmbroideryViewBase::OnSetCursor(ModifiersFlag flags, PointI point)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnSetCursor(flags, point);
}

bool CEmbroideryViewBase::OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnKeyDown(key, count, flags);
}

bool CEmbroideryViewBase::OnKeyUp(KeyFlag key, unsigned count, ModifiersFlag flags)
{
    EnsureTool();
    auto tool = TopTool();
    return tool && tool->OnKeyUp(key, count, flags);
}

bool CEmbroideryViewBase::BuildContextMenu(CContextMenuBuilder& builder)
{
    EnsureTool();
    auto tool = TopTool();
    auto* support = dynamic_cast<IContextMenuSupport*>(tool.get());
    if (!support)
        return false;
    // The result is taken before the separators go in, so it reports only what the tool added.
    const bool added = support->BuildContextMenu(builder, false);
    builder.AddSeparator(true);
    builder.AddSeparator(false);
    return added;
}

bool CEmbroideryViewBase::LaunchCommand(CContextMenuBuilder& builder, int itemId,
                                        optional<ContextMenuCommand>& command)
{
    // The builder is filled first, so that itemId is looked up among the items the current tool
    // offers now. When nothing was added, no command runs.
    if (!BuildContextMenu(builder))
        return false;
    return builder.LaunchCommand(this, itemId, command);
}

bool CEmbroideryViewBase::LaunchHandlesCommand(CContextMenuBuilder& builder, int itemId,
                                               optional<ContextMenuCommand>& command)
{
    if (!BuildHandlesContextMenu(builder))
        return false;
    return builder.LaunchCommand(this, itemId, command);
}

} // namespace QorSoftware::EmbroideryEditing
