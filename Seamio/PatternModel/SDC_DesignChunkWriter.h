#pragma once
// Encodes a list of stitch moves (micrometres) into a chunk of the SDC001
// encoding or of the S001 form, in steps of 0.1 mm with the rounding remainder
// carried into the next stitch. Each call builds its chunk in a stream of its own,
// so loads on several threads may encode at once.
#include <deque>
#include <list>

#include "Seamio/Containers/SDC_StitchDataContainer.h"

enum SD_DATA_FORMAT : int {
    SD_DATA_FORMAT_S001 = 1,
    SD_DATA_FORMAT_SDC001 = 2,
    SD_DATA_FORMAT_DEFAULT = 255,
};

class StreamedBlockMemory;

class SDC_DesignChunkWriter {
public:
    static constexpr unsigned int kBlockSize = 10000;
    static constexpr int kResolution = 100;
    static constexpr int kShortStepMax = 127;

    static SDC_DesignChunkWriter* Instance();

    SDC_DesignChunkWriter() = default;
    virtual ~SDC_DesignChunkWriter() = default;
    SDC_DesignChunkWriter(const SDC_DesignChunkWriter&) = delete;
    SDC_DesignChunkWriter& operator=(const SDC_DesignChunkWriter&) = delete;

    // An empty list gives one still stitch in the common encoding; an unknown
    // format leaves the record as it was.
    void GenerateFromStitches(std::deque<SD_STITCH_UM> const& stitches, SD_DATA_FORMAT format, SD_STITCH_DATA& out);
    void GenerateFromStitches(std::list<SD_STITCH_UM> const& stitches, SD_DATA_FORMAT format, SD_STITCH_DATA& out);
    // The same in steps of resolution micrometres (at least 1): with 1 whole
    // micrometres are kept exactly while every move fits 16 bits.
    void GenerateFromStitches(std::deque<SD_STITCH_UM> const& stitches, SD_DATA_FORMAT format, SD_STITCH_DATA& out,
        int resolution);
    // SDC001 in steps of its own resolution per axis (micrometres per unit, X and Y
    // at least 1), side motion kept as side steps when resolutionZ is above 0 and
    // folded into X otherwise; false, with out as it was, for an empty list or a
    // step its record cannot hold.
    bool GenerateSDC001(std::deque<SD_STITCH_UM> const& stitches, SD_STITCH_DATA& out, int resolutionX,
        int resolutionY, int resolutionZ);
    // Whether a record of the form keeps the command; the others become plain moves.
    static bool Holds(SD_DATA_FORMAT format, SD_COMMAND command);
    // The largest step a record of either form carries.
    static constexpr int kWideStepMax = 32767;
    static constexpr int kSideStepMin = -128;
    static constexpr int kSideStepMax = 127;

    // One record of each form into out (at most kMaxRecord bytes); its length.
    static unsigned int writeOneStitchSPxSDC001(short x, short y, SD_COMMAND command, unsigned char* out);
    static unsigned int writeOneStitchQOR3S001(short x, short y, SD_COMMAND command, unsigned char* out);
    // The SDC001 record with a side step z (a signed byte).
    static unsigned int writeOneStitchSPxSDC001(short x, short y, signed char z, SD_COMMAND command,
        unsigned char* out);
    static constexpr unsigned int kMaxRecord = 12;

private:
    template <class List>
    void generate(List const& stitches, SD_DATA_FORMAT format, SD_STITCH_DATA& out, int resolution);
};
