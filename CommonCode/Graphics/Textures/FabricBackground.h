#pragma once
// Recolours a grey fabric level into a fabric colour: the colour's hue is kept, its
// lightness follows the level and its saturation drops as far as the lightness moved.
#include <cstdint>
#include <memory>

namespace QorSoftware::Graphics {

class CSystem8Recolour {
public:
    CSystem8Recolour();
    ~CSystem8Recolour();
    CSystem8Recolour(const CSystem8Recolour&) = delete;
    CSystem8Recolour& operator=(const CSystem8Recolour&) = delete;

    // Colours are 0x00BBGGRR; the top byte of the input is ignored, that of the result is 0.
    uint32_t operator()(int level, uint32_t colour);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorSoftware::Graphics
