#pragma once
// Type ids of the stitch objects, as stored in 16 bits in object records, and the
// schema choices handed to a class's Serialize.
#include <cstdint>

namespace ShapeListObjects {

enum class ObjectTypes : uint32_t {
    NoObject = 0,
    NormalStitch = 1,
    JumpStitch = 2,
    RunningStitch = 3,
    DoubleStitch = 4,
    TripleStitch = 5,
    MotifLine = 6,
    LegacyCircleStitch = 7,
    StopStitch = 8,
    ColourStitch = 9,
    TieStitch = 10,
    LegacyColumnStitch = 11,
    LegacyCurvedColumn = 12,
    SatinArea = 13,
    LegacyCurvedFeather = 14,
    LegacyCircleColumn = 15,
    SatinLine = 16,
    LegacyCurvedFeatherOneSide = 17,
    FillStitch = 18,
    MotifFill = 19,
    SpecialityFill = 20,
    SpecialityFill0 = 21,
    SpecialityFill1 = 22,
    SpecialityFill2 = 23,
    SpecialityFill3 = 24,
    SpecialityFill4 = 25,
    ContinuousSatin = 29,
    Area = 30,
    TaperedMotifs = 31,
    RichelieuBars = 32,
    CrosshatchFill = 33,
    PortraitStitchFill = 34,
    FeatheredSatin = 35,
    OneObjComposite = 36,
    ContinuousSatinLike = 37,
    Alignment = 38,
    DoubleStitchZZR = 39,
    VadadAderFill = 40,
    EchoFill = 41,
    CurvedCrosshatchFill = 42,
    AppliqueDrawing = 43,
    Group = 44,
};

// The VOD write version: 0 current, 1 and 2 the two older file versions.
enum class SchemaWriteVersion : uint32_t {
    Current = 0,
    Version1 = 1,
    Version2 = 2,
};

// Reading: {record schema, 0, Current}; writing: {0, schema written, caller's version}.
struct SchemaTriple {
    unsigned readSchema = 0;
    unsigned writeSchema = 0;
    SchemaWriteVersion version = SchemaWriteVersion::Current;
};

// Passed for a setting to some constructors: use that setting's default.
inline constexpr uint32_t kUseDefaultValue = 0xbadcf00d;

} // namespace ShapeListObjects
