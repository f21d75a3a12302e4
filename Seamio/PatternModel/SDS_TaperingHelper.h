#pragma once
// The tapering rules of one pattern: whether it may be tapered, its begin and end
// settings, the zone length a shape and tip angle give across a width, and the
// zone values (length and the x the stitches are drawn to).
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Interfaces/ifcSDTaperingPattern.h"
#include "Seamio/PatternModel/SDS_TaperingZone.h"

class SDS_IfcPattern;

// Shapes: 0 none, 1 tip in the middle, 2 on the minimum-x edge, 3 on the maximum-x
// edge, 4 a shape without tip angle; only 1 to 3 make a zone.
constexpr int SDS_TAPERING_SHAPE_NONE = 0;
constexpr int SDS_TAPERING_SHAPE_MIDDLE = 1;
constexpr int SDS_TAPERING_SHAPE_MIN_EDGE = 2;
constexpr int SDS_TAPERING_SHAPE_MAX_EDGE = 3;
constexpr int SDS_TAPERING_SHAPE_NO_ANGLE = 4;
constexpr unsigned int SDS_STATUS_TAPERING_BEGIN = 0x40000000u;
constexpr unsigned int SDS_STATUS_TAPERING_END = 0x80000000u;

class SDS_TaperingHelper : public ifcSDTaperingPattern {
public:
    explicit SDS_TaperingHelper(SDS_IfcPattern* pattern) : itsSDS_IfcPattern(pattern) {}
    ~SDS_TaperingHelper() override { cleanUpRelations(); }
    SDS_TaperingHelper(const SDS_TaperingHelper&) = delete;
    SDS_TaperingHelper& operator=(const SDS_TaperingHelper&) = delete;

    // No side motion, no command 11 and a forward feed overall.
    static bool IsTaperingAllowed(SD_GEOMETRIC_PROPERTIES const& g);
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& g, SD_TAPERING_SHAPE_TYPE& beginShape,
        SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle,
        unsigned int& beginLength, unsigned int& endLength) const;
    void GetTaperingBeginSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& length) override;
    void GetTaperingEndSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& length) override;
    int SetTaperingBegin(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle) override;
    int SetTaperingEnd(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle) override;
    // 0 for a shape without zone and for an angle whose tangent gives no finite length.
    static int GetTaperingLength(float const& width, SD_TAPERING_SHAPE_TYPE const& shape, unsigned short angle);
    // The angle makes no finite zone for the shape (0 degrees; 1 degree in the middle).
    static bool HasNoFiniteLength(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle);
    static void CalculateTaperingZoneValues(int minX, int maxX, SDS_TaperingZone& zone);
    // A zone shape whose angle makes no zone becomes none, with a report.
    static void AdjustShapeToAngleInCaseOfMismatch(SDS_TaperingZone& zone);

    SDS_IfcPattern* getItsSDS_IfcPattern() const { return itsSDS_IfcPattern; }
    void setItsSDS_IfcPattern(SDS_IfcPattern* p) { itsSDS_IfcPattern = p; }
    void cleanUpRelations() { itsSDS_IfcPattern = nullptr; }

private:
    void triple(bool begin, SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& length) const;
    int store(bool begin, SD_TAPERING_SHAPE_TYPE shape, unsigned short angle);

    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
};
