#include "Platform/AppKit/Accessibility.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

namespace QorPlatform::AppKit {

namespace {
std::string Number(double v)
{
    if (!std::isfinite(v))
        return {};
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string Hex(const Foundation::Colour& c)
{
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(c.red), byte(c.green), byte(c.blue));
    return buffer;
}

bool IsStaticLabel(const View& v)
{
    auto* t = dynamic_cast<const TextField*>(&v);
    return t && !t->IsEditable() && !t->IsHiddenOrHasHiddenAncestor() && !t->StringValue().empty();
}

// The static label ending just before the view on its row, in the same superview.
std::string LabelBefore(const View& view)
{
    auto parent = view.Superview();
    if (!parent)
        return {};
    const Rect f = view.Frame();
    const View* best = nullptr;
    for (const auto& s : parent->Subviews()) {
        if (s.get() == &view || !IsStaticLabel(*s))
            continue;
        const Rect l = s->Frame();
        const bool sameRow = l.origin.y < f.MaxY() && f.origin.y < l.MaxY();
        if (sameRow && l.MaxX() <= f.origin.x + 1 && (!best || l.MaxX() > best->Frame().MaxX()))
            best = s.get();
    }
    if (!best)
        return {};
    std::string name = static_cast<const TextField*>(best)->StringValue();
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    return name;
}
} // namespace

std::string AccessibilityRoleName(AccessibilityRole role)
{
    switch (role) {
    case AccessibilityRole::None: return "none";
    case AccessibilityRole::Button: return "button";
    case AccessibilityRole::CheckBox: return "check box";
    case AccessibilityRole::RadioButton: return "radio button";
    case AccessibilityRole::PopUpButton: return "pop-up button";
    case AccessibilityRole::TextField: return "text field";
    case AccessibilityRole::StaticText: return "static text";
    case AccessibilityRole::Slider: return "slider";
    case AccessibilityRole::Stepper: return "stepper";
    case AccessibilityRole::SegmentedControl: return "segmented control";
    case AccessibilityRole::ColorWell: return "colour well";
    case AccessibilityRole::ProgressIndicator: return "progress indicator";
    case AccessibilityRole::Group: return "group";
    case AccessibilityRole::Image: return "image";
    }
    return "none";
}

AccessibilityElement DescribeForAccessibility(const View& view)
{
    AccessibilityElement e;
    e.view = std::const_pointer_cast<View>(std::static_pointer_cast<const View>(view.shared_from_this()));
    e.frameInWindow = view.ConvertRectToView(view.Bounds(), nullptr);
    e.name = view.ToolTip();
    if (auto* c = dynamic_cast<const Control*>(&view)) {
        e.enabled = c->IsEnabled();
        e.focusable = c->AcceptsFirstResponder();
        e.focused = c->HasKeyFocus();
        if (!c->Title().empty())
            e.name = c->Title();
    }
    if (auto* b = dynamic_cast<const Button*>(&view)) {
        const ButtonType t = b->GetButtonType();
        e.role = t == ButtonType::Switch ? AccessibilityRole::CheckBox : t == ButtonType::Radio ? AccessibilityRole::RadioButton : AccessibilityRole::Button;
        e.checkable = t != ButtonType::MomentaryPushIn;
        e.checked = e.checkable && b->State() == kOnState;
        if (e.checkable)
            e.value = b->State() == kOnState ? "1" : b->State() == kMixedState ? "mixed" : "0";
    } else if (auto* p = dynamic_cast<const PopUpButton*>(&view)) {
        e.role = AccessibilityRole::PopUpButton;
        if (auto item = p->SelectedItem())
            e.value = item->Title();
    } else if (auto* t = dynamic_cast<const TextField*>(&view)) {
        e.role = t->IsEditable() ? AccessibilityRole::TextField : AccessibilityRole::StaticText;
        e.value = t->DisplayedText();
        if (!t->IsEditable() && e.name.empty())
            e.name = e.value;
    } else if (auto* s = dynamic_cast<const Slider*>(&view)) {
        e.role = AccessibilityRole::Slider;
        e.value = Number(s->DoubleValue());
    } else if (auto* st = dynamic_cast<const Stepper*>(&view)) {
        e.role = AccessibilityRole::Stepper;
        e.value = Number(st->DoubleValue());
    } else if (auto* seg = dynamic_cast<const SegmentedControl*>(&view)) {
        e.role = AccessibilityRole::SegmentedControl;
        if (seg->SelectedSegment() >= 0)
            e.value = seg->Label(std::size_t(seg->SelectedSegment()));
    } else if (auto* w = dynamic_cast<const ColorWell*>(&view)) {
        e.role = AccessibilityRole::ColorWell;
        e.value = Hex(w->Color());
    } else if (auto* pi = dynamic_cast<const ProgressIndicator*>(&view)) {
        e.role = AccessibilityRole::ProgressIndicator;
        e.value = Number(pi->DoubleValue());
    } else if (auto* tv = dynamic_cast<const TextView*>(&view)) {
        e.role = tv->IsEditable() ? AccessibilityRole::TextField : AccessibilityRole::StaticText;
        e.focusable = tv->AcceptsFirstResponder();
        // The bridge reads the start of a long text.
        e.value = tv->String().substr(0, TextEditing::ToBoundary(tv->String(), kMaxAccessibleTextBytes));
    } else if (auto* m = dynamic_cast<const Matrix*>(&view)) {
        e.role = AccessibilityRole::Group;
        e.value = m->SelectedValue().AsString();
    } else if (auto* box = dynamic_cast<const Box*>(&view); box && box->GetBoxType() != BoxType::Separator && !box->Title().empty()) {
        e.role = AccessibilityRole::Group;
        e.name = box->Title();
    } else if (dynamic_cast<const ImageView*>(&view)) {
        e.role = AccessibilityRole::Image;
    }
    if (e.name.empty() && e.role != AccessibilityRole::None)
        e.name = LabelBefore(view);
    return e;
}

std::vector<AccessibilityElement> AccessibilityElements(Window& window)
{
    std::vector<AccessibilityElement> out;
    // Depth first in subview order: the order of the key-view loop.
    std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
        if (!v || v->IsHidden())
            return;
        if (AccessibilityElement e = DescribeForAccessibility(*v); e.role != AccessibilityRole::None)
            out.push_back(std::move(e));
        for (const auto& s : v->Subviews())
            walk(s);
    };
    // The toolbar's own views (search fields, pop-ups) come first, as they show above.
    if (auto toolbar = window.GetToolbar(); toolbar && toolbar->IsVisible())
        walk(toolbar->GetView());
    walk(window.ContentView());
    return out;
}

} // namespace QorPlatform::AppKit
