#pragma once
// The set-up of a design and the window a design is aligned by, copied by value.
#include <cstdint>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/Coordinate.h"

struct SD_DESIGN_SETTING {
    Coordinate_T<int> Position;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float ResizeScale = 1.0f;
    std::int32_t Angle = 0;
    std::int32_t LengthMirrored = 0;
    std::int32_t WidthMirrored = 0;
    std::int32_t Reserved = 0;
};

// Sides of a shape at 0, 90, 180 and 270 degrees; sides add modulo 4.
enum SD_ALIGNMENT_SIDE : int {
    SD_ALIGNMENT_SIDE_0 = 0,
    SD_ALIGNMENT_SIDE_90 = 1,
    SD_ALIGNMENT_SIDE_180 = 2,
    SD_ALIGNMENT_SIDE_270 = 3
};

// Where a layer move takes the chosen children along the child list.
enum SDE_LAYER_DIRECTION : int {
    // each changes place with the child after it: stitched later
    SDE_LAYER_TOWARD_END = 0,
    // each changes place with the child before it: stitched earlier
    SDE_LAYER_TOWARD_BEGINNING = 1
};

template <class T>
class Window_T {
public:
    Window_T() = default;
    Window_T(const Window_T&) = default;
    Window_T& operator=(const Window_T&) = default;
    virtual ~Window_T() = default;

    // Curve alignment: windows of the same size within a tenth of a unit are
    // identical, wherever they lie.
    bool operator==(Window_T const& other) const
    {
        if (this == &other) return true;
        return near(Height, other.Height) && near(Width, other.Width);
    }
    bool operator!=(Window_T const& other) const { return !(*this == other); }

    std::int16_t Angle = 0;
    T CentreX = T();
    T CentreY = T();
    // Set by the curve alignment of shapes, read by the normal-design factory.
    std::uint8_t Flags = 0;
    T Height = T();
    T Width = T();

private:
    static bool near(T a, T b)
    {
        const T d = a - b;
        return (d < T() ? -d : d) <= static_cast<T>(0.1);
    }
};
