#pragma once
// A document's tool dispatcher: the action tools registered by tag and Bezier mode (one
// current at a time) and the draw tools in their order; the canvas's events and layers
// go through it to the current tool.
#include "Apps/Create/Tools/BaseTool.h"
#include "Apps/Create/Tools/ButtonDefs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Create {

struct ActionTool_t {
    uint32_t tag = 0;
    EToolType type = AnyMode;
    std::shared_ptr<BaseTool> tool;
};

struct ActionToolsImpl {
    struct Predicate {
        bool operator()(const ActionTool_t& a, const ActionTool_t& b) const
        {
            return a.tag < b.tag || (a.tag == b.tag && uint32_t(a.type) < uint32_t(b.type));
        }
    };
    std::vector<ActionTool_t> entries;
    bool sorted = false;
};

class ActionTools {
public:
    ActionTools() : m_impl(std::make_unique<ActionToolsImpl>()) {}
    void add(ActionTool_t entry) { m_impl->entries.push_back(std::move(entry)); m_impl->sorted = false; }
    // Sorts on first use; the entry only when tag and type both match.
    const ActionTool_t* find(uint32_t tag, EToolType type) const;
    const std::vector<ActionTool_t>& entries() const { return m_impl->entries; }

private:
    std::unique_ptr<ActionToolsImpl> m_impl;
};

class AllTools : public QorPlatform::Foundation::Object {
    QOR_OBJECT(AllTools, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<AllTools>& c);

    // A type past BezierMode or a null tool is refused with a log line.
    bool registerActionToolWithObj(const std::shared_ptr<BaseTool>& tool, uint32_t tag, EToolType type);
    void addDrawTool(const std::shared_ptr<BaseTool>& tool);
    const std::vector<std::shared_ptr<BaseTool>>& drawTools() const { return m_drawTools; }
    // The first draw tool of exactly that class.
    std::shared_ptr<BaseTool> drawToolOfClass(const QorPlatform::Foundation::ClassInfo& cls) const;
    const ActionTools& actionTools() const { return m_actionTools; }

    int32_t actionToolTag() const { return m_actionToolTag; }
    void setActionToolTag(int32_t tag);
    int32_t setDefaultActionTool();
    BaseTool* currentActionTool() const;
    // A tool answers the tag in the current Bezier mode.
    bool hasToolForTag(uint32_t tag) const { return toolFor(tag, m_isBezierMode) != nullptr; }
    std::string currentActionToolName() const;

    bool isBezierMode() const { return m_isBezierMode; }
    void setIsBezierMode(bool mode);

    bool isToolColorDropper() const { return uint32_t(m_actionToolTag) == ToolPickColor; }
    void setIsToolColorDropper(const QorPlatform::Foundation::Value& on);
    void bumpIsTool();
    // The derived keys and the tag each answers for.
    static const std::map<std::string, uint32_t>& derivedToolKeys();

    bool forwardEventTestWithSelector(uint32_t selector) const;

    void drawRect(const ToolRect& dirty, int layer);
    void beginGestureWithEvent(const ToolEvent& e);
    bool magnifyWithEvent(const ToolEvent& e);
    void rotateWithEvent(const ToolEvent& e);
    void endGestureWithEvent(const ToolEvent& e);
    bool rightMouseDown(const ToolEvent& e);
    void mouseDown(const ToolEvent& e);
    void mouseDragged(const ToolEvent& e);
    void mouseUp(const ToolEvent& e);
    void mouseMoved(const ToolEvent& e);
    void flagsChanged(const ToolEvent& e);
    bool keyDown(const ToolEvent& e);
    bool keyUp(const ToolEvent& e);
    void resetCursorRectsWithDrawTransform(const QorPlatform::Graphics::AffineMatrix& m);
    void setFrame(const ToolRect& r);
    void setBounds(const ToolRect& r);

private:
    BaseTool* toolFor(uint32_t tag, bool bezier) const;

    std::vector<std::shared_ptr<BaseTool>> m_drawTools;
    ActionTools m_actionTools;
    int32_t m_actionToolTag = 0;
    bool m_isBezierMode = false;
};

} // namespace QorSoftware::Create
