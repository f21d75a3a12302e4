#include "Seamio/PatternModel/SDS_TaperingHelper.h"

#include <cmath>

#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
SD_TAPERING_SHAPE_TYPE shapeOf(int v) { return static_cast<SD_TAPERING_SHAPE_TYPE>(v); }
} // namespace

bool SDS_TaperingHelper::IsTaperingAllowed(SD_GEOMETRIC_PROPERTIES const& g)
{
    return g.hasSideMotion == 0 && g.hasCommand11 == 0 && g.endY > 0;
}

bool SDS_TaperingHelper::HasNoFiniteLength(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle)
{
    if (shape == SDS_TAPERING_SHAPE_MIDDLE) return angle / 2 == 0;
    if (shape == SDS_TAPERING_SHAPE_MIN_EDGE || shape == SDS_TAPERING_SHAPE_MAX_EDGE) return angle == 0;
    return false;
}

int SDS_TaperingHelper::GetTaperingLength(float const& width, SD_TAPERING_SHAPE_TYPE const& shape, unsigned short angle)
{
    double q;
    if (shape == SDS_TAPERING_SHAPE_MIN_EDGE || shape == SDS_TAPERING_SHAPE_MAX_EDGE) {
        float r = static_cast<float>(angle) * kRadiansPerDegree;
        q = static_cast<double>(width) / std::tan(static_cast<double>(r));
    } else if (shape == SDS_TAPERING_SHAPE_MIDDLE) {
        float r = static_cast<float>(angle / 2) * kRadiansPerDegree;
        q = static_cast<double>(width / 2.0f) / std::tan(static_cast<double>(r));
    } else {
        return 0;
    }
    // A tangent of 0 has no length to give: no taper.
    if (!std::isfinite(q)) return 0;
    return FloatingPointUtility::ToInt32(static_cast<float>(q));
}

void SDS_TaperingHelper::GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& g, SD_TAPERING_SHAPE_TYPE& beginShape,
    SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle, unsigned int& beginLength,
    unsigned int& endLength) const
{
    ifcSDPatternCreate* create = itsSDS_IfcPattern ? itsSDS_IfcPattern->GetPatternCreateIfc() : nullptr;
    if (!create || !IsTaperingAllowed(g)) {
        beginShape = endShape = shapeOf(0);
        beginAngle = endAngle = 0;
        beginLength = endLength = 0;
        return;
    }
    SD_SETTING s = create->GetUserSettings();
    beginShape = s.taperingBeginShape;
    endShape = s.taperingEndShape;
    beginAngle = s.taperingBeginAngle;
    endAngle = s.taperingEndAngle;
    if (beginShape == 0 && endShape == 0) {
        beginLength = endLength = 0;
        return;
    }
    float width = static_cast<float>(SeamioDetail::sub32(g.maxX, g.minX));
    beginLength = static_cast<unsigned int>(GetTaperingLength(width, beginShape, beginAngle));
    endLength = static_cast<unsigned int>(GetTaperingLength(width, endShape, endAngle));
}

void SDS_TaperingHelper::triple(bool begin, SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle,
    unsigned int& length) const
{
    ifcSDPatternCreate* create = itsSDS_IfcPattern ? itsSDS_IfcPattern->GetPatternCreateIfc() : nullptr;
    if (!create) {
        shape = shapeOf(0);
        angle = 0;
        length = 0;
        return;
    }
    SD_TAPERING_SHAPE_TYPE bs, es;
    unsigned short ba, ea;
    unsigned int bl, el;
    GetTaperingSettings(create->GetGeometricProperties(), bs, es, ba, ea, bl, el);
    shape = begin ? bs : es;
    angle = begin ? ba : ea;
    length = begin ? bl : el;
}

void SDS_TaperingHelper::GetTaperingBeginSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle,
    unsigned int& length)
{
    triple(true, shape, angle, length);
}

void SDS_TaperingHelper::GetTaperingEndSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle,
    unsigned int& length)
{
    triple(false, shape, angle, length);
}

int SDS_TaperingHelper::store(bool begin, SD_TAPERING_SHAPE_TYPE shape, unsigned short angle)
{
    ifcSDPatternCreate* create = itsSDS_IfcPattern ? itsSDS_IfcPattern->GetPatternCreateIfc() : nullptr;
    if (!create) return 0;
    SD_SETTING s = create->GetUserSettings();
    if (begin) {
        s.taperingBeginShape = shape;
        s.taperingBeginAngle = static_cast<unsigned char>(angle & 0xFF);
    } else {
        s.taperingEndShape = shape;
        s.taperingEndAngle = static_cast<unsigned char>(angle & 0xFF);
    }
    create->SetUserSettings(s);
    itsSDS_IfcPattern->notifyPropertyStatusChanged(begin ? SDS_STATUS_TAPERING_BEGIN : SDS_STATUS_TAPERING_END);
    return 1;
}

int SDS_TaperingHelper::SetTaperingBegin(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle)
{
    return store(true, shape, angle);
}

int SDS_TaperingHelper::SetTaperingEnd(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle)
{
    return store(false, shape, angle);
}

void SDS_TaperingHelper::CalculateTaperingZoneValues(int minX, int maxX, SDS_TaperingZone& zone)
{
    float width = static_cast<float>(SeamioDetail::sub32(maxX, minX));
    zone.SetLength(GetTaperingLength(width, zone.GetShape(), zone.GetAngle()));
    switch (zone.GetShape()) {
    case SDS_TAPERING_SHAPE_MIDDLE:
        zone.SetScaleCentre(FloatingPointUtility::ToInt32(static_cast<float>(SeamioDetail::add32(minX, maxX)) / 2.0f));
        break;
    case SDS_TAPERING_SHAPE_MIN_EDGE: zone.SetScaleCentre(minX); break;
    case SDS_TAPERING_SHAPE_MAX_EDGE: zone.SetScaleCentre(maxX); break;
    default:
        zone.SetLength(0);
        zone.SetScaleCentre(0);
        zone.Deactivate();
        break;
    }
}

void SDS_TaperingHelper::AdjustShapeToAngleInCaseOfMismatch(SDS_TaperingZone& zone)
{
    SD_TAPERING_SHAPE_TYPE shape = zone.GetShape();
    if (shape == SDS_TAPERING_SHAPE_NONE || shape == SDS_TAPERING_SHAPE_NO_ANGLE) return;
    // Angle 0, and any angle that gives no finite zone, makes no taper.
    if (zone.GetAngle() != 0 && !HasNoFiniteLength(shape, zone.GetAngle())) return;
    LogError("SDS_TaperingHelper", __LINE__, "Setting shape to NONE as angle is 0 degrees! Pattern should be corrected!");
    zone.SetShape(shapeOf(SDS_TAPERING_SHAPE_NONE));
}
