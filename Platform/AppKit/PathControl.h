#pragma once
// Path controls: a file path shown as clickable components, each with an icon and a
// separator; a click sets the clicked item and sends the action. A control that allows
// it lets the user choose a folder through the open panel.
#include "Platform/AppKit/Control.h"

#include <optional>
#include <vector>

namespace QorPlatform::AppKit {

class OpenPanel;
class PathControl;

class PathControlDelegate {
public:
    virtual ~PathControlDelegate() = default;
    // Before the open panel for a folder shows: the delegate may adjust it.
    virtual void WillDisplayOpenPanel(PathControl&, OpenPanel&) {}
};

struct PathControlItem {
    std::string title; // the component's name ("/" for the root)
    std::string path;  // the absolute path up to it
};

class PathControl : public Control {
    QOR_OBJECT(PathControl, Control)
public:
    static void Describe(ClassBuilder<PathControl>& c);
    explicit PathControl(Rect frame = {});

    // An absolute path; empty shows nothing.
    const std::string& Path() const { return m_path; }
    void SetPath(std::string path);
    const std::vector<PathControlItem>& PathItems() const { return m_items; }
    // Component rectangles in the bounds; when they do not fit, the first ones are cut.
    std::vector<Rect> ItemRects() const;
    // The item of the last click, or none.
    const std::optional<PathControlItem>& ClickedPathItem() const { return m_clicked; }
    bool AllowsChoosing() const { return m_choosing; }
    void SetAllowsChoosing(bool on) { m_choosing = on; }
    // The open panel for a folder; a chosen folder becomes the path and sends the action.
    bool ChooseFolder();
    std::shared_ptr<PathControlDelegate> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<PathControlDelegate>& d) { m_delegate = d; }

    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    void TrackEnded(Point local, bool inside) override;

private:
    std::string m_path;
    std::vector<PathControlItem> m_items;
    std::optional<PathControlItem> m_clicked;
    bool m_choosing = false;
    std::weak_ptr<PathControlDelegate> m_delegate;
};

} // namespace QorPlatform::AppKit
