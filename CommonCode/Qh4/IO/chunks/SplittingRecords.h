#pragma once
// The layout of a design split over several hoopings: settings, the hooping grid and
// the cuts between hoopings.
#include "Qh4/IO/chunks/InfoRecords.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::libQh4 {

struct MultiHoop {
    Qh4Size HoopSize;
    uint16_t NumHoopsX = 0;
    uint16_t NumHoopsY = 0;
    uint16_t Overlap = 0;
    Hoop hoop;
    friend bool operator==(const MultiHoop&, const MultiHoop&) = default;
};

struct Cut {
    Qh4Rect RectOverlap;
    double vxTang = 0, vyTang = 0;
    double vxPerp = 0, vyPerp = 0;
    int32_t Captured = 0;
    uint8_t CutSize = 0;
    std::vector<Qh4PointL> polyPoints;
    std::vector<Qh4PointL> tempPoints;
    friend bool operator==(const Cut&, const Cut&) = default;
};

struct Splitting {
    uint16_t Alignment = 0;
    uint16_t Compensation = 0;
    uint16_t Divivirion = 0;
    MultiHoop multiHoop;
    std::vector<Cut> cuts; // at most 65,535
    friend bool operator==(const Splitting&, const Splitting&) = default;
};

} // namespace QorSoftware::libQh4
