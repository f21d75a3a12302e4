/*
 * Adds outline data and stitch data to the pattern builder; the argument type selects the
 * AddObjectdata overload.
 */
#pragma once
// Building side of an outline pattern.

#include "Seamio/Interfaces/ifcSDPatternCreate.h"

class ifcSDOutlinePatternCreate : public ifcSDPatternCreate {
public:
    virtual int AddObjectdata(SD_OUTLINE_STITCH_DATA data) = 0;
    virtual int AddObjectdata(SD_OUTLINE_OBJECT_DATA data) = 0;
    virtual int AddStitchdata(SD_STITCH_DATA data) = 0;
};
