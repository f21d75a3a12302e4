#pragma once
// The built-in colour themes a word sculpt's thread colours are picked from.
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::WordSculpt {

struct ColorTheme {
    std::string name;
    int32_t id = 0;
    // 0x00BBGGRR; none for "Original".
    std::vector<uint32_t> colors;
};

// The 21 built-in themes, each id its position.
std::vector<ColorTheme> MakeColorThemes();

} // namespace QorSoftware::WordSculpt
