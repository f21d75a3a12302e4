/*
 * Defines the value that carries one input event and the numbering that lets event types be picked
 * by mask. An EventType is a bit position, EventMask turns it into a single bit, and a set of
 * types is those bits or-ed together. One struct serves all types, so the type field tells a
 * reader which other fields apply.
 */
#pragma once
// Input events of the user interface, as backends feed them into the application's one
// queue. Key codes and modifier flags are the platform's.
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {

using Foundation::Point;
using Foundation::Rect;
using Foundation::Size;
using Foundation::Value;

class Window;
class TrackingArea;

// Values are bit positions in a 64-bit mask, so they must stay below 64. IsMouse compares by
// order, so the mouse types have to remain in front.
enum class EventType : unsigned {
    LeftMouseDown, LeftMouseUp, LeftMouseDragged, RightMouseDown, RightMouseUp, RightMouseDragged,
    OtherMouseDown, OtherMouseUp, OtherMouseDragged, MouseMoved, MouseEntered, MouseExited, CursorUpdate,
    KeyDown, KeyUp, FlagsChanged, ScrollWheel, Magnify, Rotate, BeginGesture, EndGesture, ApplicationDefined
};
// The 1 is widened before the shift so that the full 64-bit range can be used. KeyDown is 13,
// which gives 0x2000.
constexpr uint64_t EventMask(EventType t) { return uint64_t(1) << unsigned(t); }
constexpr uint64_t kAnyEventMask = ~uint64_t(0);

enum ModifierFlags : uint64_t {
    kCapsLockKeyMask = 1u << 16, kShiftKeyMask = 1u << 17, kControlKeyMask = 1u << 18, kAlternateKeyMask = 1u << 19,
    kCommandKeyMask = 1u << 20, kNumericPadKeyMask = 1u << 21, kFunctionKeyMask = 1u << 23,
    // Bits 16 to 31, which hold all the flags above; and-ing with it drops the low 16 bits.
    kDeviceIndependentModifierFlagsMask = 0xFFFF0000u
};

namespace KeyCode {
constexpr uint16_t kReturn = 36, kTab = 48, kSpace = 49, kDelete = 51, kEscape = 53, kKeypadEnter = 76, kHome = 115,
                   kPageUp = 116, kForwardDelete = 117, kEnd = 119, kPageDown = 121, kLeftArrow = 123,
                   kRightArrow = 124, kDownArrow = 125, kUpArrow = 126;
} // namespace KeyCode

enum class EventPhase { None, Began, Stationary, Changed, Ended, Cancelled, MayBegin };

struct Event {
    EventType type = EventType::ApplicationDefined;
    Point locationInWindow;
    uint64_t modifierFlags = 0;
    int64_t clickCount = 0;
    int buttonNumber = 0;
    uint16_t keyCode = 0;
    std::string characters, charactersIgnoringModifiers; // UTF-8
    bool isARepeat = false;
    double timestamp = 0; // Clock::Current() seconds
    double deltaX = 0, deltaY = 0, deltaZ = 0;
    bool hasPreciseScrollingDeltas = false;
    EventPhase phase = EventPhase::None, momentumPhase = EventPhase::None;
    double magnification = 0, rotation = 0;
    // Weak, so a waiting event does not keep its window alive; lock it and check for null.
    std::weak_ptr<Window> window;
    std::shared_ptr<TrackingArea> trackingArea; // entered, exited, cursor update
    Value userData;

    bool IsMouse() const { return type <= EventType::MouseExited && type != EventType::MouseEntered; }
    bool IsKey() const { return type == EventType::KeyDown || type == EventType::KeyUp || type == EventType::FlagsChanged; }
};

} // namespace QorPlatform::AppKit
