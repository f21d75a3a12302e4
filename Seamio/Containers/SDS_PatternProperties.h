#pragma once
// What a piece of stitch data reports about its stitches: its extent, end and
// flags (geometric) and the largest steps a machine must make (dynamic). Pieces
// sewn one after another are described by merging their records in order.
#include "Seamio/Interfaces/ifcSDPatternProperty.h"

struct SD_GEOMETRIC_PROPERTIES {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int endX = 0;
    int endY = 0;
    int endZ = 0;
    int startPosition = 0;
    int stitchCount = 0;
    int hasCommand11 = 0;
    int hasSideMotion = 0;
    int minNeedleX = 0;
    int maxNeedleX = 0;
    int totalStitchLength = 0;
    bool operator==(const SD_GEOMETRIC_PROPERTIES&) const = default;
};

struct SD_DYNAMIC_PROPERTIES {
    int maxStepX = 0;
    int maxFeedChange = 0;
    int maxStepXRepeated = 0;
    int maxFeedChangeRepeated = 0;
    int maxForwardFeed = 0;
    int maxBackwardFeed = 0;
    int maxSideStep = 0;
    int minSideStep = 0;
    int firstFeed = 0;
    int lastFeed = 0;
    int hasCommand2 = 0;
    int hasCommand4 = 0;
    int hasCommand8 = 0;
    bool operator==(const SD_DYNAMIC_PROPERTIES&) const = default;
};

// The values a repeated piece needs at its join with the next repetition: with
// no x advance the piece closes on itself, otherwise a step without feed joins it.
void SDApplyRepeatRule(int endX, SD_DYNAMIC_PROPERTIES& dynamic);

class SDS_PatternProperties : public ifcSDPatternProperty {
public:
    SDS_PatternProperties() = default;
    SDS_PatternProperties(const SDS_PatternProperties&) = default;
    SDS_PatternProperties& operator=(const SDS_PatternProperties&) = default;
    ~SDS_PatternProperties() override = default;

    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override { return m_dynamicProperties; }
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override { return m_geometricProperties; }
    void SetDynamicProperties(SD_DYNAMIC_PROPERTIES properties) { m_dynamicProperties = properties; }
    void SetGeometricProperties(SD_GEOMETRIC_PROPERTIES properties) { m_geometricProperties = properties; }
    // Appends a piece sewn right after what the receiver describes.
    void MergeProperties(SD_GEOMETRIC_PROPERTIES geometric, SD_DYNAMIC_PROPERTIES dynamic);
    // The receiver set to a piece and then merged with the same piece count - 1
    // times, computed at once: a repetition count read from a file may be huge.
    void SetRepeated(SD_GEOMETRIC_PROPERTIES geometric, SD_DYNAMIC_PROPERTIES dynamic, unsigned int count);

private:
    SD_DYNAMIC_PROPERTIES m_dynamicProperties;
    SD_GEOMETRIC_PROPERTIES m_geometricProperties;
};
