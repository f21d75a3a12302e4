#pragma once
// The records that carry a container's stitches: the sub-designs list, one record
// per sub-design with its notation, optional recreation record and colour blocks.
#include "Qh4/IO/RecreationParameters.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "Qh4/IO/chunks/ThreadRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

struct ColourBlock {
    Qh4Point start;
    Thread thread;
    std::vector<uint8_t> stitchData; // stitch byte code
    friend bool operator==(const ColourBlock&, const ColourBlock&) = default;
};

struct SubDesign {
    SubDesign() = default;
    SubDesign(const SubDesign& other);
    SubDesign(SubDesign&&) noexcept = default;
    SubDesign& operator=(const SubDesign& other);
    SubDesign& operator=(SubDesign&&) noexcept = default;

    uint8_t Type = 0;
    uint8_t HoopSide = 0;
    std::string GroupID; // 32 hexadecimal digits, or empty
    Notation notation;
    std::vector<ColourBlock> colourBlocks;
    std::unique_ptr<RecreationParameters> recreationParams;
};

struct SubDesigns {
    std::vector<SubDesign> designs; // at most 65,535
};

} // namespace QorSoftware::libQh4
