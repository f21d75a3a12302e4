// Summaries of the speciality fills, the straight and curved crosshatch fills, the
// satin area, the multi-wave and echo fills, and the satin-like wrapper.
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/ObjectSummaryVisitor.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"

namespace QorSoftware::CanFileManager::SummaryText {

namespace {

constexpr int64_t kHalfTurn = 180;
constexpr int64_t kFullTurn = 360;
constexpr float kPercent = 100;

enum AngleType : int32_t { Square = 0, Diamond = 1, Parallel = 2, EnteredAngles = 3 };

// Remainders of truncating division keep the dividend's sign; 64-bit, so that no
// stored angle overflows.
int32_t HalfTurnRemainder(int32_t angle) { return int32_t((kHalfTurn - angle) % kHalfTurn); }
int32_t FullTurnRemainder(int32_t angle) { return int32_t((kFullTurn - angle) % kFullTurn); }

// The style item and the angle items of a crosshatch fill.
void AddCrosshatchAngles(CValuesScope& scope, int32_t type, int32_t a1, int32_t a2)
{
    scope.AddOpt(sid_IDS_SUMMARY_CROSSHATCHFILL_STYLE(), unsigned(type),
                 {sid_IDS_SUMMARY_CROSSHATCHFILL_STYLE_SQUARE(), sid_IDS_SUMMARY_CROSSHATCHFILL_STYLE_DIAMOND(),
                  sid_IDS_SUMMARY_CROSSHATCHFILL_STYLE_PARALLEL(), sid_IDS_SUMMARY_CROSSHATCHFILL_STYLE_ENTER_ANGLES()});
    switch (type) {
    case Diamond: scope.AddValue(sid_IDS_SUMMARY_CROSSHATCHFILL_ANGLE(), HalfTurnRemainder(a1)); break;
    case Parallel: scope.AddValue(sid_IDS_SUMMARY_CROSSHATCHFILL_ANGLE(), FullTurnRemainder(a1)); break;
    case EnteredAngles:
        scope.AddValue(sid_IDS_SUMMARY_CROSSHATCHFILL_ANGLE1(), HalfTurnRemainder(a1));
        scope.AddValue(sid_IDS_SUMMARY_CROSSHATCHFILL_ANGLE2(), HalfTurnRemainder(a2));
        break;
    default: break;
    }
}

int32_t CurvePercent(float radius) { return RoundHalfAwayFromZero(radius * kPercent); }

} // namespace

// The body of the visits whose title depends on the object's settings.
struct VisitImpl {
    ObjectSummaryVisitor& visitor;
    ISummaryText& summaryText;
    const bool& plainText;

    template <class T>
    void Do(const T& object);
};

template <>
void VisitImpl::Do(const SL::SSpecialityFill& o)
{
    using SL::SSpecialityFill;
    auto& formatter = *visitor.formatter;
    switch (o.subType) {
    case SSpecialityFill::Stipple: {
        Title(summaryText, formatter, sid_IDS_SUMMARY_STIPPLEFILL_TITLE(), plainText);
        CValuesScope scope(formatter, summaryText);
        scope.AddOpt(sid_IDS_SUMMARY_SPECIALITYFILL_STYLE(), o.curveLine ? 1u : 0u,
                     {sid_IDS_SUMMARY_SPECIALITYFILL_STYLE_STRAIGHT(), sid_IDS_SUMMARY_SPECIALITYFILL_STYLE_CURVED()});
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_SPACING_GAP(), int32_t(o.spacing));
        scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), o.singleRun ? 1u : 0u,
                     {sid_IDS_SUMMARY_GENERIC_TRIPLE(), sid_IDS_SUMMARY_GENERIC_RUNNING()});
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
        break;
    }
    case SSpecialityFill::Radial: {
        Title(summaryText, formatter, sid_IDS_SUMMARY_RADIALFILL_TITLE(), plainText);
        CValuesScope scope(formatter, summaryText);
        scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), int32_t(o.singleDensity));
        break;
    }
    case SSpecialityFill::Spiral: {
        Title(summaryText, formatter, sid_IDS_SUMMARY_SPIRALFILL_TITLE(), plainText);
        CValuesScope scope(formatter, summaryText);
        SL::Properties::FillDensityData2 density;
        o.GetSpiralDensityData(density);
        SummaryShowDensity(scope, density);
        break;
    }
    case SSpecialityFill::ShapeFill: {
        Title(summaryText, formatter, sid_IDS_SUMMARY_SHAPEFILL_TITLE(), plainText);
        CValuesScope scope(formatter, summaryText);
        scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), int32_t(o.singleDensity));
        scope.AddValue(sid_IDS_SUMMARY_SPECIALITYFILL_SHAPE(), int32_t(o.shapeNumber + 1));
        AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_MOTIF(), o.useMotif);
        if (!o.useMotif)
            break;
        AddMotifItems(summaryText, scope,
                      {o.patternNumber, int32_t(o.height), int32_t(o.width), o.reverse, o.mirror, o.minimumGap,
                       o.fitToLine, o.singleRun, false});
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
        AddYesNo(scope, sid_IDS_SUMMARY_MOTIFLINE_KERNING(), o.kerning);
        break;
    }
    case SSpecialityFill::Contour: {
        Title(summaryText, formatter, sid_IDS_SUMMARY_CONTOURFILL_TITLE(), plainText);
        CValuesScope scope(formatter, summaryText);
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_SPACING_GAP(), int32_t(o.singleDensity));
        scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), o.stitchType,
                     {sid_IDS_SUMMARY_GENERIC_RUNNING(), sid_IDS_SUMMARY_GENERIC_DOUBLE(),
                      sid_IDS_SUMMARY_GENERIC_TRIPLE()});
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
        break;
    }
    default: break; // an unknown sub-type has no summary
    }
}

template <>
void VisitImpl::Do(const SL::SCurvedCrosshatchFill& o)
{
    auto& formatter = *visitor.formatter;
    Title(summaryText, formatter, sid_IDS_SUMMARY_CURVED_CROSSHATCHFILL_TITLE(), plainText);
    CValuesScope scope(formatter, summaryText);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_SPACING_GAP(), int32_t(o.GetSpacing()));
    scope.AddValue(sid_IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEIN(), CurvePercent(o.GetCurveRadius2()));
    scope.AddValue(sid_IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEOUT(), CurvePercent(o.GetCurveRadius4()));
    scope.AddValue(sid_IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEIN(), CurvePercent(o.GetCurveRadius1()));
    scope.AddValue(sid_IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEOUT(), CurvePercent(o.GetCurveRadius3()));
    AddCrosshatchAngles(scope, o.DetermineAngleType(), o.GetAngle1(), o.GetAngle2());
    const auto stitchType = static_cast<uint32_t>(o.GetStitchType());
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), stitchType,
                 {sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_RUN(), sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE(),
                  sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE_ZZR(),
                  sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_TRIPLE(), sid_IDS_SUMMARY_GENERIC_MOTIF()});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.GetInnerStitchLength()));
    if (o.GetStitchType() != SL::ECurvedCrosshatchFillType::Motif)
        return;
    AddMotifItems(summaryText, scope,
                  {o.motifId, int32_t(o.motifHeight), int32_t(o.motifWidth), o.reverse, o.mirror,
                   int32_t(o.minimumGap), o.fitToLine, o.isSingleRun, false});
    AddYesNo(scope, sid_IDS_SUMMARY_MOTIFLINE_KERNING(), o.kerning);
}

void ObjectSummaryVisitor::Body(const SL::SSpecialityFill& o) { VisitImpl{*this, summaryText, plainText}.Do(o); }

void ObjectSummaryVisitor::Body(const SL::SCurvedCrosshatchFill& o)
{
    VisitImpl{*this, summaryText, plainText}.Do(o);
}

void ObjectSummaryVisitor::Body(const SL::SCrosshatchFill& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_CROSSHATCHFILL_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_SPACING_GAP(), int32_t(o.gap));
    AddCrosshatchAngles(scope, o.DetermineAngleType(), o.angles[0], o.angles[1]);
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), o.stitchType,
                 {sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_RUN(), sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE(),
                  sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE_ZZR(),
                  sid_IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_TRIPLE()});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLengthInner));
    if (o.stitchType == 2)
        scope.AddLenHi(sid_IDS_SUMMARY_CROSSHATCHFILL_ZIGZAG_WIDTH(), int32_t(o.zigzagWidth));
}

void ObjectSummaryVisitor::Body(const SL::SSatinArea& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_SATINAREA_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), int32_t(o.density));
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_COMPENSATION(), int32_t(o.compensation));
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_PATTERN(), int32_t(o.patternNumber));
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_ZIGZAG_UNDERLAY(), o.zigZagUnderlay);
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_EDGEWALK_UNDERLAY(), o.edgeWalkUnderlay);
}

void ObjectSummaryVisitor::Body(const SL::SVadadAderFill& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_GENERIC_VADADADERFILL_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), int32_t(o.density));
    const bool useMotif = (o.flags & SL::SVadadAderFill::UseMotif) != 0;
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_MOTIF(), useMotif);
    if (!useMotif)
        return;
    AddMotifItems(summaryText, scope,
                  {unsigned(o.motifPatternNumber), int32_t(o.motifHeight), int32_t(o.motifWidth), o.motifReverse,
                   o.motifMirror, o.motifMinimumGap, o.motifFitToLine, o.motifIsSingleRun, false});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
    AddYesNo(scope, sid_IDS_SUMMARY_MOTIFLINE_KERNING(), o.motifKerning);
}

void ObjectSummaryVisitor::Body(const SL::SEchoFill& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_ECHOFILL_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_SPACING_GAP(), int32_t(o.gap));
    if (o.echoDirection != 0)
        scope.AddValue(sid_IDS_SUMMARY_ECHOFILL_COUNT(), int32_t(o.echoCount));
    scope.AddOpt(sid_IDS_SUMMARY_ECHOFILL_STYLE(), o.echoStyle,
                 {sid_IDS_SUMMARY_ECHOFILL_STYLE_CIRCLE(), sid_IDS_SUMMARY_ECHOFILL_STYLE_SQUARE(),
                  sid_IDS_SUMMARY_ECHOFILL_STYLE_DIAMOND()});
    scope.AddOpt(sid_IDS_SUMMARY_ECHOFILL_DIRECTION(), o.echoDirection,
                 {sid_IDS_SUMMARY_ECHOFILL_INTERNAL_UNLIMITED(), sid_IDS_SUMMARY_ECHOFILL_DIRECTION_INTERNAL(),
                  sid_IDS_SUMMARY_ECHOFILL_DIRECTION_EXTERNAL(),
                  sid_IDS_SUMMARY_ECHOFILL_DIRECTION_EXTERNAL_AND_INTERNAL()});
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), o.stitchType,
                 {sid_IDS_SUMMARY_ECHOFILL_STITCHTYPE_RUN(), sid_IDS_SUMMARY_ECHOFILL_STITCHTYPE_DOUBLE(),
                  sid_IDS_SUMMARY_ECHOFILL_STITCHTYPE_TRIPLE()});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
}

void ObjectSummaryVisitor::Body(const SL::SContinuousSatinLike& o)
{
    // No title of its own: the wrapped object's summary stands for it.
    if (subObjects && o.GetOneObj())
        o.GetOneObj()->AcceptConst(*this);
}

} // namespace QorSoftware::CanFileManager::SummaryText
