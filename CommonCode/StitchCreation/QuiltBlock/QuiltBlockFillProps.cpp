// The default fill settings of each quilt-block fill type.
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSpecialty.h"

#include <array>
#include <cstdint>

namespace QorSoftware::QuiltBlock {

using namespace ShapeListObjects;

namespace {

// A second angle of -1 lays lines in one direction only.
constexpr int32_t kOneDirection = -1;
constexpr uint32_t kLineGap = 100;
constexpr uint32_t kLineStitchLength = 20;
constexpr uint32_t kQuiltStitchLength = 15;
constexpr uint32_t kQuiltSpacing = 50;
constexpr uint32_t kDefaultMotif = 575;
constexpr uint32_t kDefaultShape = 10;
constexpr uint32_t kShapeDensity = 20;
constexpr uint32_t kShapeMotifSize = 80;

// The two angles of fill types 2 to 8.
constexpr std::array<std::array<int32_t, 2>, 7> kCrosshatchAngles = {{
    {90, kOneDirection},
    {0, kOneDirection},
    {45, kOneDirection},
    {135, kOneDirection},
    {45, 135},
    {60, 120},
    {0, 90},
}};
// These bounds belong to the seven rows above: row = fill type - 2, so type 8 reads row 6, the
// last. Adding a row means moving the upper bound too, and the new number must not be one the
// switch below handles.
constexpr QuiltBlockFillType kFirstCrosshatch = 2;
constexpr QuiltBlockFillType kLastCrosshatch = 8;

// The sub-type set here is what MakeFillObject later reads to build a fill of the same kind.
std::shared_ptr<SSpecialityFill> Speciality(int32_t subType)
{
    auto f = std::make_shared<SSpecialityFill>();
    f->subType = subType;
    return f;
}

} // namespace

// Each call builds a new object, so a caller can adjust its settings without affecting later
// defaults. A null result passed on to Create makes that return false.
std::shared_ptr<MyObject> GetDefaultFillProp(QuiltBlockFillType fillType)
{
    if (fillType >= kFirstCrosshatch && fillType <= kLastCrosshatch) {
        auto f = std::make_shared<SCrosshatchFill>();
        // Type 4 reads row 2, lines at 45 degrees only; type 6 reads row 4, lines at 45 and 135.
        // The range check above keeps the index inside the table.
        const auto& angles = kCrosshatchAngles[std::size_t(fillType - kFirstCrosshatch)];
        f->angles[0] = angles[0];
        f->angles[1] = angles[1];
        f->gap = kLineGap;
        f->stitchLengthInner = kLineStitchLength;
        f->stitchType = 0;
        return f;
    }
    switch (fillType) {
    case 1: {
        auto f = Speciality(SSpecialityFill::Stipple);
        auto& s = *f;
        s.stitchLength = kQuiltStitchLength;
        s.spacing = kQuiltSpacing;
        s.curveLine = true;
        return f;
    }
    case 9: {
        // Only the first motif slot is set up, which goes with usingMotif2 being false.
        auto f = std::make_shared<SMotifFill>();
        f->motifs[0].motifId = kDefaultMotif;
        f->motifs[0].height = 5;
        f->motifs[0].width = 80;
        f->motifs[0].bReverse = false;
        f->motifs[0].bMirror = false;
        f->angle = 0;
        f->stitchLength = 30;
        f->gapHeight = f->gapWidth = 0;
        f->offsetHeight = f->offsetWidth = 0;
        f->usingMotif2 = false;
        return f;
    }
    case 10: {
        auto f = std::make_shared<SEchoFill>();
        f->gap = kQuiltSpacing;
        f->echoStyle = 0;
        f->echoDirection = 0;
        // MakeExtraOutline reads these two values as well, so with this default the outlines
        // around the holes are running stitches of length 15, like the echo lines.
        f->stitchType = 0;
        f->stitchLength = kQuiltStitchLength;
        return f;
    }
    case 11: {
        auto f = Speciality(SSpecialityFill::Contour);
        auto& s = *f;
        s.stitchLength = kQuiltStitchLength;
        // This is the speciality fill's own setting; the extra outlines take their stitch kind
        // only from an echo fill.
        s.stitchType = 1;
        return f;
    }
    case 12: {
        auto f = Speciality(SSpecialityFill::ShapeFill);
        auto& s = *f;
        s.shapeNumber = kDefaultShape;
        s.singleDensity = kShapeDensity;
        s.useMotif = false;
        return f;
    }
    // Uses the same shape and density as type 12, but with useMotif on, which is why the motif
    // number, size and gap are filled in here.
    case 13: {
        auto f = Speciality(SSpecialityFill::ShapeFill);
        auto& s = *f;
        s.stitchLength = 12;
        s.shapeNumber = kDefaultShape;
        s.singleDensity = kShapeDensity;
        s.useMotif = true;
        s.patternNumber = kDefaultMotif;
        s.width = kShapeMotifSize;
        s.height = kShapeMotifSize;
        s.minimumGap = 0;
        s.fitToLine = false;
        s.reverse = s.mirror = s.kerning = false;
        return f;
    }
    // Has a class of its own and so stays outside the angle table, though its angles are the same
    // pair as type 6. The four curve radii alternate in sign.
    case kLastFillType: {
        auto f = std::make_shared<SCurvedCrosshatchFill>();
        f->SetSpacing(kQuiltSpacing);
        f->SetCurveRadius1(-0.5f);
        f->SetCurveRadius2(0.5f);
        f->SetCurveRadius3(-0.5f);
        f->SetCurveRadius4(0.5f);
        f->SetAngle1(135);
        f->SetAngle2(45);
        f->SetStitchType(ECurvedCrosshatchFillType::Running);
        f->SetInnerStitchLength(kLineStitchLength);
        return f;
    }
    default:
        return nullptr;
    }
}

} // namespace QorSoftware::QuiltBlock
