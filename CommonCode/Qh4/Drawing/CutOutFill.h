#pragma once
// Colour and fabric texture that fill the cut-out areas of appliqué pieces.
#include <cstdint>

namespace QorSoftware::Qh4::Drawing {

// Selects reading the user's choice from the preferences.
struct CutOutFillOSX {};

struct CutOutFill {
    CutOutFill() = default;
    CutOutFill(uint32_t fillColour, int32_t fillTexture) : colour(fillColour), texture(fillTexture) {}
    // Reads "QorCutoutTextureColor" and "QorCutoutTexture" of the preferences program.
    explicit CutOutFill(CutOutFillOSX);

    uint32_t colour = 0x0000FF00; // 0x00BBGGRR
    int32_t texture = -1;         // fabric texture 0..7, -1 for none
};

} // namespace QorSoftware::Qh4::Drawing
