#pragma once
// What the desktop's accessibility bridge learns of the model's views: one element per
// control (and per progress indicator or titled box) with its role, name, value and
// state, in key-view order. A control's name is its title, else its tool tip, else the
// static label just before it on its row (as "Length:" names the field after it).
#include "Platform/AppKit/View.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class Window;

enum class AccessibilityRole {
    None, Button, CheckBox, RadioButton, PopUpButton, TextField, StaticText, Slider, Stepper, SegmentedControl, ColorWell,
    ProgressIndicator, Group, Image
};

// A text view's value as the bridge reads it stops after this many bytes.
constexpr std::size_t kMaxAccessibleTextBytes = 65536;

struct AccessibilityElement {
    std::weak_ptr<View> view;
    AccessibilityRole role = AccessibilityRole::None;
    std::string name, value;
    bool enabled = true, focused = false, focusable = false, checked = false, checkable = false;
    Rect frameInWindow;
};

// The element of one view; role None for a view the bridge does not show.
AccessibilityElement DescribeForAccessibility(const View& view);
// The elements of the window's visible views, in the order of the view tree.
std::vector<AccessibilityElement> AccessibilityElements(Window& window);
std::string AccessibilityRoleName(AccessibilityRole role);

} // namespace QorPlatform::AppKit
