#pragma once
// The value types that travel between the print manager, its modules and the drawing
// context. Page geometry is integer, in 0.1 mm, y growing upward.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>

namespace Win32 {

// A 128-bit class identifier; compared bytewise.
struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
    friend bool operator==(const GUID&, const GUID&) = default;
};

} // namespace Win32

namespace QorSoftware::PrintManager {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

// A printed font: face name and size in tenths of a point.
class CFontIdentifier {
public:
    CFontIdentifier(uint32_t reserved, const wchar_t* faceName, int32_t size)
        : m_reserved(reserved), m_faceName(faceName ? faceName : L""), m_size(size)
    {
    }
    // Replaces face and size by a style of the style sheet (0, 1, 2); false and no
    // change for any other id.
    bool SetFontFromStyleSheet(int styleId);

    uint32_t m_reserved = 0;
    std::wstring m_faceName;
    int32_t m_size = 0;
};

// The standard font every module starts from.
inline CFontIdentifier DefaultPrintFont() { return CFontIdentifier(0, L"Arial", 120); }

struct Pen {
    float width = 1.0f;
    uint32_t colour = 0; // 0x00BBGGRR
};

enum class PenStyle : int32_t { Solid = 0, Dash = 1, Dot = 2 };

// How PrintDesign renders a sub-design.
enum class EPrintDesign : int32_t { Realistic3D = 0, Flat2D = 1, Flat2DSwitched = 2 };

// Text options, valued as the Win32 DrawText format flags.
using DT_FLAGS = uint32_t;
constexpr DT_FLAGS DT_CENTER = 0x1;
constexpr DT_FLAGS DT_RIGHT = 0x2;
constexpr DT_FLAGS DT_VCENTER = 0x4;
constexpr DT_FLAGS DT_WORDBREAK = 0x10;
constexpr DT_FLAGS DT_SINGLELINE = 0x20;
constexpr DT_FLAGS DT_EXPANDTABS = 0x40;
constexpr DT_FLAGS DT_NOCLIP = 0x100;
constexpr DT_FLAGS DT_CALCRECT = 0x400;
constexpr DT_FLAGS DT_NOPREFIX = 0x800;
constexpr DT_FLAGS DT_EDITCONTROL = 0x2000;
constexpr DT_FLAGS DT_END_ELLIPSIS = 0x8000;
constexpr DT_FLAGS DT_NOFULLWIDTHCHARBREAK = 0x80000;

// Laid out like the Win32 record; only lengthDrawn is used.
struct DrawTextParams {
    uint32_t cbSize = sizeof(DrawTextParams);
    int32_t iTabLength = 0;
    int32_t iLeftMargin = 0;
    int32_t iRightMargin = 0;
    uint32_t lengthDrawn = 0;
};

// Font sizes in tenths of a point to page units (0.1 mm).
constexpr double kUnitsPerTenthPoint = 3.5277777777777777 / 10;

} // namespace QorSoftware::PrintManager
