#pragma once
// The one table of the Brother hoops: the work areas of the home and the industrial
// machines by hoop id, as PES headers name them.

namespace QorSoftware::StitchFormats {

// Brother hoop ids; 254 = home machine and 255 = industrial machine without a table entry.
using BrotherHoopId = int;
constexpr BrotherHoopId kBrotherHomeCustomHoop = 254;
constexpr BrotherHoopId kBrotherIndustrialCustomHoop = 255;

enum BrotherMachineType : int { BrotherHomeMachine = 0, BrotherIndustrialMachine = 1 };

// First id (0 to 47) of the machine type's table with this work area, else 254 / 255.
BrotherHoopId findMatchingBrotherHoopId(int widthMm, int heightMm, BrotherMachineType type);
// The table work area of an id of the machine type; false when the id has none.
bool BrotherHoopWorkArea(BrotherHoopId id, BrotherMachineType type, int& widthMm, int& heightMm);
// The smallest hoop of the machine type's table whose work area holds the extent
// (0.1 mm, width across), the lower id of equal areas; else the type's custom id.
BrotherHoopId SmallestBrotherHoopHolding(int width, int height, BrotherMachineType type);

} // namespace QorSoftware::StitchFormats
