#include "StitchFormats/BrotherHoops.h"

namespace QorSoftware::StitchFormats {

namespace {

// The maker's hoops: id, work area in mm and the machine type whose table holds it.
struct HoopArea {
    int id, width, height;
    BrotherMachineType type;
};

constexpr HoopArea kBrotherHoops[] = {
    {0, 100, 100, BrotherHomeMachine},
    {1, 130, 180, BrotherHomeMachine},
    {2, 160, 260, BrotherHomeMachine},
    {3, 160, 260, BrotherHomeMachine},
    {4, 180, 300, BrotherHomeMachine},
    {5, 200, 200, BrotherHomeMachine},
    {6, 200, 300, BrotherHomeMachine},
    {7, 300, 200, BrotherIndustrialMachine},
    {8, 130, 50, BrotherIndustrialMachine},
    {9, 130, 60, BrotherIndustrialMachine},
    {10, 90, 80, BrotherIndustrialMachine},
    {11, 100, 180, BrotherHomeMachine},
    {12, 100, 172, BrotherHomeMachine},
    {13, 130, 300, BrotherHomeMachine},
    {14, 60, 40, BrotherIndustrialMachine},
    {15, 100, 100, BrotherIndustrialMachine},
    {16, 180, 130, BrotherIndustrialMachine},
    {17, 200, 200, BrotherIndustrialMachine},
    {18, 360, 200, BrotherIndustrialMachine},
    {19, 350, 350, BrotherIndustrialMachine},
    {20, 360, 60, BrotherIndustrialMachine},
    {21, 300, 100, BrotherIndustrialMachine},
    {22, 100, 100, BrotherIndustrialMachine},
    {23, 130, 130, BrotherIndustrialMachine},
    {24, 160, 160, BrotherIndustrialMachine},
    {25, 100, 300, BrotherHomeMachine},
    {26, 150, 150, BrotherHomeMachine},
    {27, 45, 24, BrotherIndustrialMachine},
    {28, 240, 360, BrotherHomeMachine},
    {29, 44, 38, BrotherIndustrialMachine},
    {30, 50, 50, BrotherIndustrialMachine},
    {31, 70, 41, BrotherIndustrialMachine},
    {32, 33, 75, BrotherIndustrialMachine},
    {33, 180, 100, BrotherIndustrialMachine},
    {34, 240, 240, BrotherHomeMachine},
    {35, 70, 200, BrotherIndustrialMachine},
    {36, 272, 408, BrotherHomeMachine},
    {37, 272, 272, BrotherHomeMachine},
};

// Ids of the tables run below this.
constexpr int kBrotherHoopIdLimit = 48;

const HoopArea* FindHoop(BrotherMachineType type, int id)
{
    for (const HoopArea& h : kBrotherHoops)
        if (h.id == id && h.type == type)
            return &h;
    return nullptr;
}

} // namespace

BrotherHoopId findMatchingBrotherHoopId(int widthMm, int heightMm, BrotherMachineType type)
{
    const bool industrial = type == BrotherIndustrialMachine;
    for (int id = 0; id < kBrotherHoopIdLimit; ++id) {
        const HoopArea* h = FindHoop(industrial ? BrotherIndustrialMachine : BrotherHomeMachine, id);
        if (h != nullptr && h->width == widthMm && h->height == heightMm)
            return id;
    }
    return industrial ? kBrotherIndustrialCustomHoop : kBrotherHomeCustomHoop;
}

bool BrotherHoopWorkArea(BrotherHoopId id, BrotherMachineType type, int& widthMm, int& heightMm)
{
    const HoopArea* h = FindHoop(type == BrotherIndustrialMachine ? BrotherIndustrialMachine : BrotherHomeMachine, id);
    if (h == nullptr)
        return false;
    widthMm = h->width;
    heightMm = h->height;
    return true;
}

BrotherHoopId SmallestBrotherHoopHolding(int width, int height, BrotherMachineType type)
{
    const HoopArea* best = nullptr;
    for (const HoopArea& h : kBrotherHoops)
        if (h.type == type && 10 * h.width >= width && 10 * h.height >= height &&
            (best == nullptr || h.width * h.height < best->width * best->height))
            best = &h;
    if (best != nullptr)
        return best->id;
    return type == BrotherIndustrialMachine ? kBrotherIndustrialCustomHoop : kBrotherHomeCustomHoop;
}

} // namespace QorSoftware::StitchFormats
