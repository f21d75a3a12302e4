#pragma once
// A document's tools: the draw tools, drawn in their order at every redraw, and the
// action tools under their tags, exactly one of them current. Members of the tool
// protocol are sent only to tools whose class registers them.
#include "Apps/Modify/Tools/BaseToolWithCP.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Modify {

// Tool tags.
inline constexpr int32_t kToolZoomDrag = 8550;
inline constexpr int32_t kToolSelectionRect = 8501;
inline constexpr int32_t kToolSelectionColour = 8505;
inline constexpr int32_t kToolAppliqueSelect = 8544;
inline constexpr int32_t kToolObjectEditingDefault = 8570;
inline constexpr int32_t kFirstToolTag = 8500;
inline constexpr int32_t kLastToolTag = 8576;
// Layers of the design view, drawn in this order.
inline constexpr int32_t kLayerBackground = 0;
inline constexpr int32_t kLayerHoop = 18;
inline constexpr int32_t kLayerStitches = 20;
inline constexpr int32_t kLayerGrid = 22;
inline constexpr int32_t kLayerUnused = 30;
inline constexpr int32_t kLayerToolFeedback = 40;
const std::vector<int32_t>& WellKnownLayers();

class AllTools : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::AllTools, QorPlatform::Foundation::Object)
public:
    using ToolPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using Event = QorPlatform::AppKit::Event;

    const std::vector<ToolPtr>& drawTools() const { return m_drawTools; }
    void addDrawTool(ToolPtr tool) { m_drawTools.push_back(std::move(tool)); }
    void registerActionToolWithObj(ToolPtr tool, int32_t tag) { m_actionTools[tag] = std::move(tool); }
    bool hasActionToolWithTag(int32_t tag) const { return m_actionTools.count(tag) != 0; }
    ToolPtr drawToolOfClass(const QorPlatform::Foundation::ClassInfo& c) const;
    ToolPtr actionToolOfClass(const QorPlatform::Foundation::ClassInfo& c) const;
    ToolPtr currentActionTool() const;
    int32_t actionToolTag() const { return m_actionToolTag; }
    // Resigns the old tool, then assigns the new one; a tag without a tool stays set
    // and, when asked, says that the tool is not there.
    void setActionToolTag(int32_t tag, bool sayWhenMissing = true);
    std::string currentActionToolName() const;
    int32_t selectionMode() const { return m_selectionMode; }
    void setSelectionMode(int32_t mode) { m_selectionMode = mode; }

    // True when the current tool has the member and was sent it.
    bool forwardEvent(const Event& e, const char* selector);
    void mouseDown(const Event& e) { ForwardWithCursor(e, "mouseDown:"); }
    void mouseUp(const Event& e) { ForwardWithCursor(e, "mouseUp:"); }
    void mouseMoved(const Event& e) { ForwardWithCursor(e, "mouseMoved:"); }
    void endGesture(const Event& e) { ForwardWithCursor(e, "endGestureWithEvent:"); }
    void mouseDragged(const Event& e) { forwardEvent(e, "mouseDragged:"); }
    void beginGesture(const Event& e) { forwardEvent(e, "beginGestureWithEvent:"); }
    void rotate(const Event& e) { forwardEvent(e, "rotateWithEvent:"); }
    bool rightMouseDown(const Event& e) { return ForwardConsumed(e, "rightMouseDown:"); }
    bool keyDown(const Event& e) { return ForwardConsumed(e, "keyDown:"); }
    bool keyUp(const Event& e) { return ForwardConsumed(e, "keyUp:"); }
    bool magnify(const Event& e) { return ForwardConsumed(e, "magnifyWithEvent:"); }
    void flagsChanged(const Event& e);
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context);
    // Sent to every draw tool, then every action tool, that has it.
    void setFrame(QorPlatform::Foundation::Rect r) { SendToAll("setFrame:", r); }
    void setBounds(QorPlatform::Foundation::Rect r) { SendToAll("setBounds:", r); }

    // Shows "This tool is not implemented yet!"; replaced by tests.
    void SetMissingToolAlert(std::function<void()> alert) { m_missingToolAlert = std::move(alert); }

private:
    void ForwardWithCursor(const Event& e, const char* selector);
    bool ForwardConsumed(const Event& e, const char* selector);
    void SendToAll(const char* selector, QorPlatform::Foundation::Rect r);

    std::vector<ToolPtr> m_drawTools;
    std::map<int32_t, ToolPtr> m_actionTools;
    int32_t m_actionToolTag = 0;
    int32_t m_selectionMode = 0;
    std::function<void()> m_missingToolAlert;
};

// Sends the member to the object when its class has it.
bool SendToolMember(const std::shared_ptr<QorPlatform::Foundation::Object>& tool, const char* selector,
                    const QorPlatform::Foundation::Value& argument = {});

} // namespace Modify
