#pragma once
// The plain value records of a pattern: its adjustable settings, fixed parameters,
// length and width scale tables and sewing recommendations.
#include "Seamio/Interfaces/SDTypes.h"

enum SD_P_FOOT_TYPE : int;

// Settings not given a value.
constexpr unsigned int SD_SIZE_NOT_SET = 0xFFFFFFFFu;
constexpr unsigned char SD_DENSITY_NOT_SET = 0xFF;
constexpr unsigned short SD_SPEED_UNLIMITED = 0xFFFF;
// Ranges of a scale table: at most 12 steps between 13 limits.
constexpr int SD_SCALE_STEPS_MAX = 12;
constexpr int SD_SCALE_LIMITS = SD_SCALE_STEPS_MAX + 1;
// Scale kinds: sizes in millionths of the stitch data's extent, or in micrometres.
constexpr unsigned char SD_SCALE_KIND_RELATIVE = 1;
constexpr unsigned char SD_SCALE_KIND_MICROMETRES = 2;

struct SD_SETTING {
    int lengthMirrored = 0;
    int widthMirrored = 0;
    unsigned char density = SD_DENSITY_NOT_SET;
    unsigned char presserFootPressure = 0;
    unsigned char threadTension = 0;
    int feedTeethLowered = 0;
    int needleStartPos = 0;
    signed char lengthBalance = 0;
    signed char widthBalance = 0;
    unsigned int maxNumberOfRepetitions = 0;
    int startOffsetY = 0;
    SD_TAPERING_SHAPE_TYPE taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
    unsigned char taperingBeginAngle = 0;
    SD_TAPERING_SHAPE_TYPE taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
    unsigned char taperingEndAngle = 0;
    unsigned char scaleKind = SD_SCALE_KIND_MICROMETRES;
    unsigned int length = SD_SIZE_NOT_SET;
    unsigned int width = SD_SIZE_NOT_SET;
    int threadPortion = 0;
    bool operator==(const SD_SETTING&) const = default;
};

struct SD_PATTERN_STATIC_PARAMETERS {
    unsigned short sdType = SD_TYPE_PATTERN;
    unsigned short maxSpeed = SD_SPEED_UNLIMITED;
    int needlePositioningAllowed = 0;
    unsigned int lockMode = 0;
    unsigned int lockType = 0;
    unsigned int widthBaseline = 0;
    unsigned char densityMin = 0;
    unsigned char densityMax = 0;
    unsigned short trailing = 2;
    bool operator==(const SD_PATTERN_STATIC_PARAMETERS&) const = default;
};

struct SD_SCALE_SETTINGS {
    unsigned char scaleKind = SD_SCALE_KIND_MICROMETRES;
    unsigned char lengthStepCount = 0;
    unsigned int lengthRangeLimits[SD_SCALE_LIMITS] = {};
    unsigned int lengthSteps[SD_SCALE_STEPS_MAX] = {};
    unsigned int lengthMin = 0;
    unsigned int lengthDefault = 0;
    unsigned int lengthMax = 0;
    unsigned char widthStepCount = 0;
    unsigned int widthRangeLimits[SD_SCALE_LIMITS] = {};
    unsigned int widthSteps[SD_SCALE_STEPS_MAX] = {};
    unsigned int widthMin = 0;
    unsigned int widthDefault = 0;
    unsigned int widthMax = 0;
    bool operator==(const SD_SCALE_SETTINGS&) const = default;
};

// Recommendation bits.
constexpr unsigned short SD_RECOMMEND_STABILIZER = 0x1;
constexpr unsigned short SD_RECOMMEND_INLAY_THREAD = 0x2;
constexpr unsigned short SD_RECOMMEND_GLIDE_PLATE = 0x4;
constexpr unsigned short SD_RECOMMEND_NO_TOP_FEEDER = 0x10;

struct SD_SEW_RECOMMENDATIONS {
    unsigned short flags = 0;
    SD_P_FOOT_TYPE presserFoot = static_cast<SD_P_FOOT_TYPE>(0);
    unsigned int needleType = 0;
    bool operator==(const SD_SEW_RECOMMENDATIONS&) const = default;
};

// Millionths of the stitch data's extent to micrometres (kind 1 to kind 2).
unsigned int SDRelativeToMicrometres(unsigned int value, int extent);
// Every length value by the length extent, every width value by the width extent.
void SDConvertRelativeScale(SD_SCALE_SETTINGS& scale, int lengthExtent, int widthExtent);
