#pragma once
// The settings the generated shapes are made from, passed by value.

// A spirograph: a wheel of rotorRadius rolling inside a ring of statorRadius,
// the pen rotorPenDistance from the wheel's centre, for rotations turns.
struct SDE_SPIRO_SETTINGS {
    unsigned int statorRadius = 0;
    unsigned int rotorRadius = 0;
    unsigned int rotorPenDistance = 0;
    unsigned int rotations = 0;
};

// A fill line over the rectangle from (0, 0) to (width, height), its pieces
// split down to segmentLength.
struct SDE_AREA_FILL_SETTINGS {
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int segmentLength = 0;
};
