// Any text as a style declaration list and as colours: the record takes only known
// properties, each colour is a value, and a width is a number or a reading error.
#include "Brushwise/Draw/IO/SVGReaderException.h"
#include "Brushwise/Draw/IO/Style.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace QorSoftware::Brushwise;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Style style;
    style.ProcessStyleInfo(text, size % 2 == 0);
    for (const std::wstring* entry : {&style.stroke, &style.fill, &style.strokeWidth})
        if (entry->size() > size)
            __builtin_trap();
    Style::ReadColour(style.fill);
    Style::ReadColour(style.stroke);
    std::wstring wide;
    for (uint8_t c : text)
        wide += wchar_t(c);
    const Color whole = Style::ReadColour(wide);
    if ((whole >> 24) != 0xFF && whole != kSvgColourNone)
        __builtin_trap();
    try {
        if (!std::isfinite(Style::ReadLength(style.strokeWidth)))
            __builtin_trap();
    } catch (const SVGReaderException&) {
    }
    return 0;
}
