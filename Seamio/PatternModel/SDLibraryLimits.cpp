/*
 * Defines the movement, scale, feed and size limits as changeable globals, whose values here hold
 * until something assigns others at run time.
 */
#include "Seamio/PatternModel/SDLibraryLimits.h"

int SD_NEEDLE_POS_MIN = -4500;
int SD_NEEDLE_POS_MAX = 4500;
int SD_FEEDER_MIN = -4500;
int SD_FEEDER_MAX = 6000;
int SD_SIDE_FEEDER_MAX = 1000;
float SD_EMB_SCALE_MIN = 0.8f;
float SD_EMB_SCALE_MAX = 1.2f;
float SD_FEED_MAX = 6.0f;
float SD_FEED_MIN = -4.5f;
float SD_NEEDLE_RANGE = 9.0f;
float SD_FEEDER_RESOLUTION = 0.125f;
float SD_NEEDLE_RESOLUTION = 0.125f;
float SD_MAX_SIZE = 500.0f;
const char* SD_PRODUCED_BY_STR = nullptr;
