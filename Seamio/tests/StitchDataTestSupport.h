/*
 * Builds stitch containers from byte lists and walks them for the tests. MakeStitchData copies the
 * bytes to the heap, MakeContainer hands that buffer to the container class of the encoding, and
 * WalkRecords decodes until something other than success comes back.
 */
#pragma once
// Chunks for the container tests: made from byte lists, owned by the container.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"
#include "Seamio/Containers/SDC_StitchDataContainerDesign.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"

inline SD_STITCH_DATA MakeStitchData(unsigned int type, const std::vector<unsigned char>& bytes, int resX = 100,
    int resY = 100, int resZ = 0)
{
    SD_STITCH_DATA d;
    d.containerType = type;
    d.resolutionX = resX;
    d.resolutionY = resY;
    d.resolutionZ = resZ;
    d.size = static_cast<unsigned int>(bytes.size());
    // Allocated with new[], so whoever ends up with the buffer must release it with delete[]. An
    // empty list gives null, not a zero-length block.
    d.data = bytes.empty() ? nullptr : new unsigned char[bytes.size()];
    if (!bytes.empty()) std::memcpy(d.data, bytes.data(), bytes.size());
    return d;
}

// A container of the type's encoding, properties computed.
inline RCPtr<SDC_StitchDataContainer> MakeContainer(unsigned int type, const std::vector<unsigned char>& bytes,
    int resX = 100, int resY = 100, int resZ = 0)
{
    SD_STITCH_DATA d = MakeStitchData(type, bytes, resX, resY, resZ);
    SDC_StitchDataContainer* c = nullptr;
    // Any type other than common and design falls through to SDC001, so a wrong type number is not
    // noticed here.
    if (type == SD_STITCH_DATA_COMMON) c = new SDC_StitchDataContainerCommon(d);
    else if (type == SD_STITCH_DATA_DESIGN) c = new SDC_StitchDataContainerDesign(d);
    else c = new SDC_StitchDataContainerSDC001(d);
    RCPtr<SDC_StitchDataContainer> result(c);
    // This has to follow construction, as the tests read the properties straight from the returned
    // container.
    result->PostInitialize();
    return result;
}

struct DecodedRecord {
    int isStitch;
    short dx, dy, dz;
    SD_COMMAND command;
    bool operator==(const DecodedRecord&) const = default;
};

// Every record of a walk in one direction, and the result that ended it.
inline std::vector<DecodedRecord> WalkRecords(const SDC_StitchDataContainer& c, SD_DIRECTION direction, int& end)
{
    std::vector<DecodedRecord> records;
    // A backward walk starts one past the last byte, since each call decodes the record that ends
    // at the pointer.
    unsigned char* p = direction == SD_DIRECTION_FORWARD ? const_cast<unsigned char*>(c.getData())
                                                         : const_cast<unsigned char*>(c.getData()) + c.getSize();
    if (!c.getData()) p = nullptr;
    for (;;) {
        // Cleared for each round, so no value can carry over from the record before.
        DecodedRecord r {};
        end = c.getStitchCoord(p, direction, r.isStitch, r.dx, r.dy, r.dz, r.command);
        // The record that failed is not stored. The caller tells a normal end from a malformed
        // chunk by the value left in end.
        if (end != SDC_StitchDataContainer::kDecodeOk) break;
        records.push_back(r);
    }
    return records;
}
