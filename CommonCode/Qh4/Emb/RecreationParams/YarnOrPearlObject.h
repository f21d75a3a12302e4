#pragma once
// One couched yarn line or one pearl string: colour, size in 0.1 mm and the control
// points of its corner-flag curve, in sewing order.
#include <cstdint>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

struct YarnOrPearlPoint {
    float x = 0, y = 0;
    uint8_t corner = 0; // 1 = corner point
    friend bool operator==(const YarnOrPearlPoint&, const YarnOrPearlPoint&) = default;
};

struct YarnOrPearlObject {
    uint8_t red = 41;
    uint8_t green = 203;
    uint8_t blue = 7;
    uint16_t size = 100; // yarn thickness or pearl diameter; pearls use 20 and 40
    std::vector<YarnOrPearlPoint> points;
    bool selected = false; // editor state only, never stored
    friend bool operator==(const YarnOrPearlObject&, const YarnOrPearlObject&) = default;
};

} // namespace QorSoftware::Qh4::RecreationParams
