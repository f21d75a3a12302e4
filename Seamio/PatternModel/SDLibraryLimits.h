#pragma once
// The machine's movement limits the pattern model works within (micrometres);
// the library configuration may set the needle range, every user reads it when it runs.
extern int SD_NEEDLE_POS_MIN;
extern int SD_NEEDLE_POS_MAX;
extern int SD_FEEDER_MIN;
extern int SD_FEEDER_MAX;
extern int SD_SIDE_FEEDER_MAX;
