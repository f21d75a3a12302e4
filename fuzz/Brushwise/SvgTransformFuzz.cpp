// Any text as a transform list: an answer, and a matrix that stays finite.
#include "Brushwise/Draw/IO/SVGReaderException.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace QorSoftware::Brushwise;

// Gives the same bytes to two readers, the transform list and the measurement. The matrix must
// hold finite entries whatever the text was, and the measurement must be finite or raise
// SVGReaderException.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CMatrix3x3 m;
    ParseTransform(m, text);
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                __builtin_trap();
    std::wstring wide;
    // Each byte becomes one character from 0 to 255, without UTF-8 decoding.
    for (uint8_t c : text)
        wide += wchar_t(c);
    try {
        const double d = SVG_GetMeasurementAsTenthMM(wide);
        if (!std::isfinite(d))
            __builtin_trap();
    } catch (const SVGReaderException&) {
    }
    return 0;
}
