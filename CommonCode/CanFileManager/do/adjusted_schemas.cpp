/*
 * Answers which schema number a class is written with, from one constant table holding the current
 * number and those for write versions 1 and 2. Both lookups share the same linear search. An empty
 * answer to the versioned lookup covers two cases, a type without a row and a version with no
 * number of its own, so only the current-schema lookup tells them apart.
 */
#include "CanFileManager/do/adjusted_schemas.h"

namespace ShapeListObjects {

namespace {

// Must stay negative: 0 is a real schema, as for MotifLine in version 2.
constexpr int kSame = -1;

// The version columns are signed so that they can hold kSame beside real schema numbers.
struct Row {
    ObjectTypes type;
    unsigned current;
    int version1;
    int version2;
};

// Current schema, then the schema written for versions 1 and 2.
constexpr Row kRows[] = {
    {ObjectTypes::NormalStitch, 2, kSame, kSame},
    {ObjectTypes::JumpStitch, 0, kSame, kSame},
    {ObjectTypes::RunningStitch, 3, kSame, 2},
    {ObjectTypes::DoubleStitch, 2, kSame, 1},
    {ObjectTypes::TripleStitch, 2, kSame, 1},
    {ObjectTypes::MotifLine, 2, kSame, 0},
    {ObjectTypes::LegacyCircleStitch, 1, kSame, kSame},
    {ObjectTypes::StopStitch, 2, 1, kSame},
    {ObjectTypes::ColourStitch, 3, 2, kSame},
    {ObjectTypes::TieStitch, 0, kSame, kSame},
    {ObjectTypes::LegacyColumnStitch, 0, kSame, kSame},
    {ObjectTypes::LegacyCurvedColumn, 0, kSame, kSame},
    {ObjectTypes::SatinArea, 3, 1, 2},
    {ObjectTypes::LegacyCurvedFeather, 0, kSame, kSame},
    {ObjectTypes::LegacyCircleColumn, 0, kSame, kSame},
    {ObjectTypes::SatinLine, 2, kSame, 0},
    {ObjectTypes::LegacyCurvedFeatherOneSide, 0, kSame, kSame},
    {ObjectTypes::FillStitch, 6, 4, 5},
    {ObjectTypes::MotifFill, 3, kSame, 2},
    {ObjectTypes::SpecialityFill, 4, 2, 3},
    {ObjectTypes::SpecialityFill0, 4, 2, 3},
    {ObjectTypes::SpecialityFill1, 4, 2, 3},
    {ObjectTypes::SpecialityFill2, 4, 2, 3},
    {ObjectTypes::SpecialityFill3, 4, 2, 3},
    {ObjectTypes::SpecialityFill4, 4, 2, 3},
    {ObjectTypes::ContinuousSatin, 3, 0, 2},
    {ObjectTypes::Area, 4, 0, 3},
    {ObjectTypes::TaperedMotifs, 1, kSame, 0},
    {ObjectTypes::RichelieuBars, 1, kSame, 0},
    {ObjectTypes::CrosshatchFill, 1, kSame, 0},
    {ObjectTypes::FeatheredSatin, 1, kSame, 0},
    {ObjectTypes::OneObjComposite, 0, kSame, kSame},
    {ObjectTypes::ContinuousSatinLike, 1, kSame, 0},
    {ObjectTypes::Alignment, 1, 0, kSame},
    {ObjectTypes::DoubleStitchZZR, 1, kSame, 0},
    {ObjectTypes::VadadAderFill, 1, kSame, 0},
    {ObjectTypes::EchoFill, 1, kSame, 0},
    {ObjectTypes::CurvedCrosshatchFill, 1, kSame, 0},
    {ObjectTypes::AppliqueDrawing, 3, kSame, 2},
    {ObjectTypes::Group, 0, kSame, kSame},
};

// Points into the static table, so the result stays valid; null means no row. The first match
// wins, so a second row for a type would have no effect.
const Row* Find(ObjectTypes type)
{
    for (const Row& r : kRows)
        if (r.type == type)
            return &r;
    return nullptr;
}

} // namespace

QorSoftware::optional<unsigned> AdjustedWriteSchemaFor(ObjectTypes type, SchemaWriteVersion version)
{
    const Row* row = Find(type);
    if (!row)
        return {};
    // SatinArea gives 1 for Version1 and 2 for Version2. Any other version, the current one
    // included, becomes kSame and so an empty result.
    const int v = version == SchemaWriteVersion::Version1   ? row->version1
                  : version == SchemaWriteVersion::Version2 ? row->version2
                                                            : kSame;
    if (v == kSame)
        return {};
    return unsigned(v);
}

QorSoftware::optional<unsigned> CurrentSchemaOf(ObjectTypes type)
{
    const Row* row = Find(type);
    if (!row)
        return {};
    return row->current;
}

} // namespace ShapeListObjects
