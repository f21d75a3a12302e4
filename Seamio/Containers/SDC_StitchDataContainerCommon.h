#pragma once
// The common encoding: 2-byte stitches and commands, 6- and 8-byte extended
// stitches whose closing pair repeats the escape so they can be found from behind.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

class SDC_StitchDataContainerCommon : public SDC_StitchDataContainer {
public:
    SDC_StitchDataContainerCommon() { setRecordDecoder(decodeRecord); }
    explicit SDC_StitchDataContainerCommon(SD_STITCH_DATA data) : SDC_StitchDataContainer(data) { setRecordDecoder(decodeRecord); }
    explicit SDC_StitchDataContainerCommon(const SDC_StitchDataContainerCommon* source) : SDC_StitchDataContainer(source)
    {
        setRecordDecoder(decodeRecord);
    }

    SDC_StitchDataContainer* Clone() const override { return new SDC_StitchDataContainerCommon(this); }
    int getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const override;
    int getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const override;

private:
    // The record at p, which may hold available bytes; its length, or 0 when it is cut short.
    static unsigned int decodeRecord(const unsigned char* p, std::size_t available, int& isStitch, short& dx,
        short& dy, short& dz, SD_COMMAND& command);
    static const unsigned char* findRecordStart(const unsigned char* pair, std::size_t before);
};
