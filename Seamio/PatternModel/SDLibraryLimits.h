#pragma once
// The machine's movement limits the pattern model works within (micrometres);
// the library configuration may set the needle range, every user reads it when it runs.
extern int SD_NEEDLE_POS_MIN;
extern int SD_NEEDLE_POS_MAX;
extern int SD_FEEDER_MIN;
extern int SD_FEEDER_MAX;
extern int SD_SIDE_FEEDER_MAX;
// Written by the stitch-data library's configuration at start-up.
extern float SD_EMB_SCALE_MIN;
extern float SD_EMB_SCALE_MAX;
extern float SD_FEED_MAX;
extern float SD_FEED_MIN;
extern float SD_NEEDLE_RANGE;
extern float SD_FEEDER_RESOLUTION;
extern float SD_NEEDLE_RESOLUTION;
extern float SD_MAX_SIZE;
// The produced-by text the pattern files carry; null writes an empty text.
extern const char* SD_PRODUCED_BY_STR;
