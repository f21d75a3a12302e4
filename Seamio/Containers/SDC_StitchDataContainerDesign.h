#pragma once
// The design encoding (the S001 form): 2-byte stitches and commands and the 8-byte
// long stitch 0x80 0x01 x y 0x80 0x02.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

class SDC_StitchDataContainerDesign : public SDC_StitchDataContainer {
public:
    SDC_StitchDataContainerDesign() { setRecordDecoder(decodeRecord); }
    explicit SDC_StitchDataContainerDesign(SD_STITCH_DATA data) : SDC_StitchDataContainer(data) { setRecordDecoder(decodeRecord); }
    explicit SDC_StitchDataContainerDesign(const SDC_StitchDataContainerDesign* source) : SDC_StitchDataContainer(source)
    {
        setRecordDecoder(decodeRecord);
    }

    SDC_StitchDataContainer* Clone() const override { return new SDC_StitchDataContainerDesign(this); }
    int getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const override;
    int getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const override;

    // The command a 0x80 record's second byte stands for.
    static SD_COMMAND CommandOfCode(unsigned char code);

private:
    static unsigned int decodeRecord(const unsigned char* p, std::size_t available, int& isStitch, short& dx,
        short& dy, short& dz, SD_COMMAND& command);
    static const unsigned char* findRecordStart(const unsigned char* pair, std::size_t before);
};
