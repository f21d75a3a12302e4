#pragma once
// The least of the digitizer's tool events the engine's tools read: the pointer's
// position in design units, clicks, buttons, modifier keys and key codes, and the
// anchors the owning tools snap to.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>

namespace QorSoftware::VodApp {

struct Key {
    uint16_t code = 0;
};

// The keys the tools know, each matching the codes of the main and the numeric keyboard.
enum class KeyConstants : int32_t { Delete = 0, Return = 1 };

inline bool operator==(Key key, KeyConstants known)
{
    switch (known) {
    case KeyConstants::Delete: return key.code == 51 || key.code == 117;
    case KeyConstants::Return: return key.code == 36 || key.code == 76;
    }
    return false;
}

struct Event {
    uint16_t keyCode = 0;
    int32_t clickCount = 1;
    bool right = false;
    bool left = true;
    bool control = false;
    bool shift = false;
    CommonTypes::PointF position; // design units

    Key GetKey() const { return Key{keyCode}; }
    // Shift pulls out corner handles instead of smooth ones.
    bool IsBezierCreateCornerMode() const { return shift; }
};

// Where a position snaps to, and the cursor the owning tool wants shown there.
struct ToolAnchor {
    CommonTypes::PointF position;
    bool hasCursor = false;
    std::string cursor;
};

// Device-independent pixels to view pixels: the identity on this platform.
inline int XtpDpiX(int pixels) { return pixels; }
inline int XtpDpiY(int pixels) { return pixels; }

} // namespace QorSoftware::VodApp
