#pragma once
// The summary of a design that its loader reads without building the design.
#include <cstdint>

#include "Seamio/Services/Coordinate.h"

struct SD_DESIGN_BOUNDARY {
    Coordinate_T<int> corner[4];
};

struct SD_DESIGN_PROPERTIES {
    std::uint32_t flags = 0;
    std::uint32_t NumberOfStitches = 0;
    std::uint32_t NumberOfStitchesInBasting = 0;
    std::uint32_t NumberOfColourBlocks = 0;
    std::uint32_t NumberOfComposites = 0;
    std::uint32_t NumberOfNormals = 0;
    std::uint32_t NumberOfTexts = 0;
    std::uint32_t NumberOfPatterns = 0;
    std::uint32_t NumberOfPatternsButtonHole = 0;
    std::uint32_t NumberOfPatternsSequence = 0;
    std::uint32_t TheoreticalThreadLength = 0;
    std::uint8_t MaxTreeDepth = 0;
    SD_DESIGN_BOUNDARY boundary;
    Rect_T<int> BoundaryWindow;
    Rect_T<int> StaticWindow;
    Coordinate_T<int> extra[3];
};
