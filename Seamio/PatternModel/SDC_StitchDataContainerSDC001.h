#pragma once
// The SDC001 encoding: 2-byte stitches and commands and extended stitches of 6 to
// 10 bytes (an optional extension byte with the command, 8- or 16-bit steps, an
// optional side step) whose closing pair repeats the size bits, so a walk can
// find a record from its end.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

class SDC_StitchDataContainerSDC001 : public SDC_StitchDataContainer {
public:
    // Bits of an extended stitch's flag byte.
    static constexpr unsigned char kFlagAlways = 0x01;
    static constexpr unsigned char kFlagSideStep = 0x02;
    static constexpr unsigned char kFlagWideY = 0x04;
    static constexpr unsigned char kFlagWideX = 0x08;
    static constexpr unsigned char kFlagExtension = 0x10;
    static constexpr unsigned char kFlagHead = 0x20;
    static constexpr unsigned int kMaxRecord = 10;

    SDC_StitchDataContainerSDC001() { setRecordDecoder(decodeRecord); }
    explicit SDC_StitchDataContainerSDC001(SD_STITCH_DATA data) : SDC_StitchDataContainer(data) { setRecordDecoder(decodeRecord); }
    explicit SDC_StitchDataContainerSDC001(const SDC_StitchDataContainerSDC001* source) : SDC_StitchDataContainer(source)
    {
        setRecordDecoder(decodeRecord);
    }

    SDC_StitchDataContainer* Clone() const override { return new SDC_StitchDataContainerSDC001(this); }
    int getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const override;
    int getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const override;

    // The command of a command record's code and of an extension byte.
    static SD_COMMAND CommandOfCode(unsigned int code);
    static SD_COMMAND CommandOfExtension(unsigned char extension);
    // Bytes from the head of an extended stitch to its closing pair.
    static unsigned int ExtendedBodyLength(unsigned char flags);

private:
    static unsigned int decodeRecord(const unsigned char* p, std::size_t available, int& isStitch, short& dx,
        short& dy, short& dz, SD_COMMAND& command);
    static const unsigned char* findRecordStart(const unsigned char* pair, std::size_t before);
};
