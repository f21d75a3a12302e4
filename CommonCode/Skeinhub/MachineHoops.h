#pragma once
// The machine-side hoops of a send to a machine and the choice of one for a catalogue
// hoop or a size.
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Skeinhub {

// Which machines a catalogue id of a row stands for.
enum EHoopBrandKind : std::int32_t {
    kHoopKindBrennmarkCorvel = 0, // and the hoops both brands share
    kHoopKindMolne = 1,
};

struct Hoop_Skeinhub {
    std::string name; // the machine's hoop id
    std::int32_t width = 0;
    std::int32_t height = 0; // millimetres, in the machine's orientation
    std::vector<std::string> hoopIds;
    std::vector<std::int32_t> idPositions;
    std::vector<std::int32_t> hoopIdKinds; // EHoopBrandKind of each id, paired by position
    std::int32_t sizeRank = -1; // preference among rows that hold a size; -1 never by size
};

// The 31 rows, a new table on every call.
std::vector<Hoop_Skeinhub> MakeHoops_Skeinhub();

// By catalogue id, else exact size, else the smallest preferred row that holds the size,
// else the row of greatest rank.
const Hoop_Skeinhub& NearestHoop(const std::vector<Hoop_Skeinhub>& hoops, float width, float height,
                                 const std::string& hoopId);

// The catalogue id of row 22, which makes a send write VP3 version 1.
const std::string& Vp3Version1HoopId();
// The first catalogue id of the "360x260" row: the hoop of a send without one.
const std::string& DefaultSendHoopId();

} // namespace QorSoftware::Skeinhub
