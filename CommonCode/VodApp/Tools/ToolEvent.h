#pragma once
// The least of the digitizer's tool events the engine's tools read: the pointer's
// position in design units, clicks, buttons, modifier keys and key codes, and the
// anchors the owning tools snap to.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>

namespace QorSoftware::VodApp {

struct Key {
    uint32_t keyCode = 0; // virtual key code
};

namespace KeyConstants {
// The keys the tools know, each matching the codes of the main and the numeric keyboard.
enum E : uint32_t { Delete = 0, Enter = 1 };
} // namespace KeyConstants

inline bool operator==(Key key, KeyConstants::E known)
{
    switch (known) {
    case KeyConstants::Delete: return key.keyCode == 51 || key.keyCode == 117;
    case KeyConstants::Enter: return key.keyCode == 36 || key.keyCode == 76;
    }
    return false;
}

// A platform event as the platform-free tools read it; the adapter fills it.
struct Event {
    Key key;                 // key-down and key-up only
    uint32_t clickCount = 0; // mouse-button events only
    bool rightButton = false;
    bool leftButton = false;
    bool controlKey = false;
    bool shiftKey = false;
    CommonTypes::PointF location; // design units

    // Shift pulls out corner handles instead of smooth ones.
    bool IsBezierCreateCornerMode() const { return shiftKey; }
};

// Control asks for a Bezier corner handle.
inline bool IsHandleCornerEvent(const Event* event) { return event && event->controlKey; }

// Where a position snaps to, and the cursor the owning tool wants shown there.
struct ToolAnchor {
    CommonTypes::PointF position;
    bool hasCursor = false;
    std::string cursor;
};

// Device-independent pixels to view pixels: the identity on this platform.
inline float XtpDpiX(float pixels) { return pixels; }
inline float XtpDpiY(float pixels) { return pixels; }

} // namespace QorSoftware::VodApp
