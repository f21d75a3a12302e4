/*
 * Turns a constant table of named colour rows into the list of themes that callers receive.
 * MakeColorThemes puts the colourless "Original" entry first and then copies the rows in table
 * order, so a theme's place in the table decides its id.
 */
#include "WordSculpt/ColorTheme.h"

#include <iterator>

namespace QorSoftware::WordSculpt {

namespace {

constexpr int kThemeColours = 5;

struct ThemeRow {
    const char* name;
    // A row given fewer colours would be filled up with zeros, which read as black, so list all
    // five. The low byte is red: 0x0000E6 has red 230 and no green or blue.
    uint32_t colors[kThemeColours];
};

// Themes 1 to 20; theme 0 has no colours.
constexpr ThemeRow kThemes[] = {
    {"Rose", {0xC9AAF8, 0x8854E4, 0x5117D4, 0x3F089A, 0x2E0273}},
    {"Red", {0xACACFF, 0x7676F8, 0x0000E6, 0x0505AB, 0x00005F}},
    {"Orange", {0x90A7FF, 0x587DF0, 0x1D58F5, 0x1241CC, 0x0A259A}},
    {"Yellow", {0x8BE7FF, 0x42ECFB, 0x1ACDFF, 0x0BA7D2, 0x005B73}},
    {"Green", {0xA9FF74, 0x54E600, 0x3E9D00, 0x296B01, 0x1E4900}},
    {"Teal", {0xECFF6F, 0xBDD11D, 0x919C00, 0x75820A, 0x424B01}},
    {"Light Blue", {0xFBEFB0, 0xFBEEA2, 0xEFD15F, 0xCCB32B, 0xB69E1F}},
    {"Blue", {0xFFC48E, 0xF59F53, 0xF5781D, 0xA8540B, 0x663202}},
    {"Purple", {0xFB3DAB, 0xD7358D, 0xA20166, 0x780046, 0x500D32}},
    {"Pink", {0xFFB1F9, 0xF282E9, 0xEF5FE7, 0xE035D2, 0xCC19BE}},
    {"Gray", {0xE4E3E2, 0xB7B5B3, 0x797674, 0x504E4D, 0x1B1A1D}},
    {"Cold", {0xF59EB0, 0xFFA556, 0xCCB32B, 0xDBF867, 0xFFAF6C}},
    {"Warm", {0x43FFD7, 0x1E17EA, 0x2166F8, 0x1ACDFF, 0x86EFFF}},
    {"Grass", {0x36BD81, 0x305C00, 0x1DD9D1, 0x148A5F, 0x6EC48B}},
    {"Earth", {0x37A5FA, 0x2861A8, 0x0F3055, 0x608EBC, 0x455D93}},
    {"Lipstick", {0x8854E4, 0xD7358D, 0xACACFF, 0x5117D4, 0xFFB1F9}},
    {"Primary", {0x42ECFB, 0x0000E6, 0xF5781D, 0x00C416, 0x2166F8}},
    {"Complementary 1", {0x00EFFF, 0x35BEDF, 0x7090C1, 0xAF65A4, 0xF53C87}},
    {"Complementary 2", {0xE6A900, 0xB09835, 0x7D8771, 0x4E76B2, 0x2166F8}},
    {"Complementary 3", {0x04DD51, 0x30A766, 0x60737C, 0x954493, 0xCC17AA}},
};

} // namespace

std::vector<ColorTheme> MakeColorThemes()
{
    std::vector<ColorTheme> themes;
    themes.reserve(std::size(kThemes) + 1);
    // Must be pushed first, because the ids below are taken from the list's current size.
    themes.push_back({"Original", 0, {}});
    // The size is read before the row is added, so "Rose" gets 1 and "Complementary 3" gets 20. A
    // row inserted in the middle renumbers those after it.
    for (const ThemeRow& row : kThemes)
        themes.push_back({row.name, int32_t(themes.size()), {std::begin(row.colors), std::end(row.colors)}});
    return themes;
}

} // namespace QorSoftware::WordSculpt
