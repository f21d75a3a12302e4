#include "Seamio/PatternModel/SDLibraryLimits.h"

int SD_NEEDLE_POS_MIN = -4500;
int SD_NEEDLE_POS_MAX = 4500;
int SD_FEEDER_MIN = -4500;
int SD_FEEDER_MAX = 6000;
int SD_SIDE_FEEDER_MAX = 1000;
