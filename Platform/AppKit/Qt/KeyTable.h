#pragma once
// Key codes of the model from what the desktop's keyboard reports: evdev scan codes
// where the platform plugin gives them, else the toolkit's key values. No toolkit
// header: the tables are plain numbers.
#include <cstdint>

namespace QorPlatform::AppKit::QtBackend {

// A key neither table knows.
constexpr uint16_t kUnknownKeyCode = 0xFFFF;
// X11 and Wayland report evdev codes shifted by this.
constexpr uint32_t kEvdevScanCodeOffset = 8;

// The key code of a native scan code (evdev + 8); unknown for 0 and for codes beyond
// the table.
uint16_t KeyCodeForScanCode(uint32_t nativeScanCode);
// The key code of a toolkit key value (Qt::Key); keypad keys when `keypad`.
uint16_t KeyCodeForToolkitKey(int key, bool keypad);

} // namespace QorPlatform::AppKit::QtBackend
