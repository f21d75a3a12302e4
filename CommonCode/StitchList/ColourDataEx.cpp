#include "StitchList/ColourDataEx.h"

#include <cstring>

namespace QorSoftware {

namespace {

template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

} // namespace

ColourDataEx ColourDataEx::MakeSoldierBlue()
{
    ColourDataEx c;
    c.colours[0] = 0x00B14300; // 0x00BBGGRR of RGB 0, 67, 177
    CopyText(c.code, "2527");
    CopyText(c.name, "Soldier Blue");
    CopyText(c.manufacturer, "Robison-Anton Rayon 40");
    return c;
}

} // namespace QorSoftware
