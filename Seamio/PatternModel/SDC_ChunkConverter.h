#pragma once
// Rewrites a stitch-data chunk between the common encoding and the SDC001
// encoding, record by record, keeping every stitch, side step and command both
// can express; and two edits of design-encoded chunks.
#include <memory>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Services/Coordinate.h"

class SDC_ChunkConverter {
public:
    virtual ~SDC_ChunkConverter() = default;
    // True with a new buffer in out (the caller's, array delete); the input stays as it was.
    bool copyCommonToSDC001(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const;
    bool copySDC001ToCommon(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const;
    // A trim command before every run of long stitches of a design chunk.
    bool autoTrim(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const;
    // Takes the first stitch's move (micrometres) out of a design chunk, which
    // keeps its length; false when the chunk is not one.
    bool extract1stVector(SD_STITCH_DATA& data, Coordinate_T<int>& vector) const;

    // The chunk as pattern files store it: an SDC001 chunk itself, a common one
    // converted into a copy that owned holds; null for any other encoding.
    const SD_STITCH_DATA* asSDC001(SD_STITCH_DATA const& in, SD_STITCH_DATA& converted,
                                   std::unique_ptr<unsigned char[]>& owned) const;

    // One record each: bytes consumed from in and produced at out.
    static bool convertCommonToSDC001_ShortStitch(const unsigned char* in, unsigned char* out, unsigned& used,
                                                  unsigned& made);
    static bool convertCommonToSDC001_ExtendedStitch(const unsigned char* in, unsigned left, unsigned char* out,
                                                     unsigned& used, unsigned& made);
    static bool convertCommonToSDC001_Command(const unsigned char* in, unsigned char* out, unsigned& used,
                                              unsigned& made);
    static bool convertSDC001ToCommon_ShortStitch(const unsigned char* in, unsigned char* out, unsigned& used,
                                                  unsigned& made);
    static bool convertSDC001ToCommon_ExtendedStitch(const unsigned char* in, unsigned left, unsigned char* out,
                                                     unsigned& used, unsigned& made);
    static bool convertSDC001ToCommon_Command(const unsigned char* in, unsigned char* out, unsigned& used,
                                              unsigned& made);
};
