/*
 * Declares how the begin and the end of a pattern taper, each with its own shape and angle. The
 * getters also report a value that the setters do not take.
 */
#pragma once
// The tapering rules of a pattern.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDTaperingPattern {
public:
    virtual ~ifcSDTaperingPattern() = default;
    virtual void GetTaperingBeginSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& value) = 0;
    virtual void GetTaperingEndSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& value) = 0;
    virtual int SetTaperingBegin(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle) = 0;
    virtual int SetTaperingEnd(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle) = 0;
};
