/*
 * Shows an absolute path as a row of clickable components and lets the user pick another folder.
 * SetPath splits the path into items, ItemRects lays those out, and both drawing and hit testing
 * use these rectangles by the same index. A click on a component records it and sends the action;
 * a click elsewhere opens the folder panel if choosing is allowed.
 */
#include "Platform/AppKit/PathControl.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"

#include <algorithm>

namespace QorPlatform::AppKit {

namespace {
constexpr double kIconSide = 16;
constexpr double kItemGap = Theme::kTextInset;
} // namespace

void PathControl::Describe(ClassBuilder<PathControl>& c)
{
    c.Property("path", &PathControl::Path, &PathControl::SetPath).Binding("path");
}

PathControl::PathControl(Rect frame) : Control(frame) {}

// Repeated and trailing slashes add no items: "/usr//lib/" gives "/", "/usr" and "/usr/lib". A
// path that does not start with '/' is stored but has no items.
void PathControl::SetPath(std::string path)
{
    m_items.clear();
    if (!path.empty() && path.front() == '/') {
        m_items.push_back({"/", "/"});
        std::string so_far;
        std::size_t at = 1;
        while (at < path.size()) {
            const std::size_t slash = std::min(path.find('/', at), path.size());
            if (slash > at) {
                so_far += "/" + path.substr(at, slash - at);
                m_items.push_back({path.substr(at, slash - at), so_far});
            }
            at = slash + 1;
        }
    }
    // The path is moved away only here, after the loop has read it, and the items already match it
    // when the change is announced.
    Foundation::SetObserved(*this, "path", m_path, std::move(path));
    SetObjectValue(Value(m_path));
    SetNeedsDisplay();
}

std::vector<Rect> PathControl::ItemRects() const
{
    std::vector<double> widths;
    double total = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const bool last = i + 1 == m_items.size();
        const double w = kIconSide + kItemGap + std::ceil(Theme::MeasureText(m_items[i].title).width) +
                         (last ? 0 : Theme::kArrowSize + kItemGap) + (last ? 0 : kItemGap);
        widths.push_back(w);
        total += w;
    }
    // The last components matter most: earlier ones shrink to their icons first.
    const Rect b = Bounds();
    double excess = total - b.size.width;
    // Cuts run from the left and spare the last item. With an excess of 30 and a first item that
    // can give 20, the second gives up to 10.
    for (std::size_t i = 0; i + 1 < widths.size() && excess > 0; ++i) {
        const double cut = std::min(excess, widths[i] - kIconSide - Theme::kArrowSize - kItemGap);
        widths[i] -= std::max(0.0, cut);
        excess -= std::max(0.0, cut);
    }
    std::vector<Rect> rects;
    double x = b.origin.x;
    for (double w : widths) {
        rects.push_back(Foundation::MakeRect(x, b.origin.y, w, b.size.height));
        x += w;
    }
    return rects;
}

void PathControl::TrackEnded(Point local, bool inside)
{
    if (!inside)
        return;
    const auto rects = ItemRects();
    m_clicked.reset();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (Foundation::Contains(rects[i], local))
            m_clicked = m_items[i];
    if (m_clicked)
        SendAction();
    else if (m_choosing)
        ChooseFolder();
}

bool PathControl::ChooseFolder()
{
    auto panel = Make<OpenPanel>();
    panel->SetCanChooseFiles(false);
    panel->SetCanChooseDirectories(true);
    if (!m_path.empty())
        panel->SetDirectoryURL(m_path);
    // Asked after the defaults are set, so the delegate's adjustments win.
    if (auto d = Delegate())
        d->WillDisplayOpenPanel(*this, *panel);
    if (panel->RunModal() != 1 || panel->URL().empty())
        return false;
    SetPath(panel->URL());
    PushBindingValue(*this, "path", Value(m_path));
    // The earlier click belonged to the old path, so the action must not find it.
    m_clicked.reset();
    SendAction();
    return true;
}

void PathControl::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const auto rects = ItemRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        Theme::DrawPathComponent(ctx, rects[i], m_items[i].title, i + 1 == rects.size(), DrawState());
}

} // namespace QorPlatform::AppKit
