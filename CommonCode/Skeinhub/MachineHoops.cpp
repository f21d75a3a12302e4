#include "Skeinhub/MachineHoops.h"

#include <cmath>

namespace QorSoftware::Skeinhub {

namespace {

// The family rows carry the maker's family word.
constexpr char kFamily[] = "_Zovudezar";

struct Row {
    const char* name;
    bool family;
    std::int32_t width, height, rank;
    std::vector<std::string> ids;
    std::vector<std::int32_t> kinds;
};

constexpr std::int32_t kMachineHoopBc = kHoopKindBrennmarkCorvel;
constexpr std::int32_t kMachineHoopMolne = kHoopKindMolne;

// The hoops of the built-in catalogue map to the rows of their size; the other rows
// carry ids of ours for catalogues that add those hoops.
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        {"circular_40", false, 40, 40, -1, {"SKH_CIRCULAR_40"}, {kMachineHoopBc}},
        {"80x80", false, 80, 80, 1, {"SKH_80X80", "SKH_80X80_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"circular_100", false, 100, 100, -1, {"SKH_CIRCULAR_100"}, {kMachineHoopBc}},
        {"100x100", false, 100, 100, -1, {"SKH_100X100"}, {kMachineHoopBc}},
        {"100x100M", false, 100, 100, 2, {"UNIVERSAL_SQUARE_100", "SKH_100X100M"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"100x150F", true, 150, 100, -1, {"SKH_F_100X150"}, {kMachineHoopBc}},
        {"120x120", false, 120, 120, 3, {"SKH_120X120", "SKH_120X120_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"120x120", true, 120, 120, -1, {"SKH_F_120X120"}, {kMachineHoopBc}},
        {"150x150", false, 140, 150, -1, {"SKH_140X150"}, {kMachineHoopBc}},
        {"150x150T", false, 150, 150, -1, {"SKH_150X150T", "SKH_150X150T_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"150x150", false, 150, 150, 4, {"SKH_150X150", "SKH_150X150_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"170x100E", false, 100, 170, -1, {"SKH_170X100E"}, {kMachineHoopBc}},
        {"170x100", false, 100, 170, -1, {"UNIVERSAL_100X170"}, {kMachineHoopBc}},
        {"180x100E", false, 100, 180, 6, {"SKH_180X100E", "SKH_180X100E_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"180x130", false, 130, 180, -1, {"SKH_180X130"}, {kMachineHoopBc}},
        {"180x130M", false, 130, 180, 7, {"SKH_180X130M", "SKH_180X130M_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"200x200", false, 200, 200, 8, {"SKH_200X200", "SKH_200X200_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"200x200M", false, 200, 200, -1, {"SKH_200X200M", "SKH_200X200M_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"240x150", false, 150, 240, 9, {"UNIVERSAL_150X240", "SKH_240X150"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"240x150M", false, 150, 240, -1, {"SKH_240X150M", "SKH_240X150M_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"240x150", true, 150, 240, -1, {"SKH_F_240X150"}, {kMachineHoopBc}},
        {"240x150R", true, 150, 240, -1, {"SKH_F_240X150R"}, {kMachineHoopBc}},
        {"260x150E", false, 150, 260, 10, {"SKH_260X150E", "SKH_260X150E_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"260x200", false, 200, 260, 11, {"UNIVERSAL_200X260", "SKH_260X200"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"260x260", false, 260, 260, 12, {"SKH_260X260", "SKH_260X260_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"360x200", false, 200, 360, 13, {"SKH_360X200", "SKH_360X200_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"360x260", false, 260, 360, 14, {"SKH_360X260", "SKH_360X260_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"360x350", false, 350, 360, 15, {"SKH_360X350", "SKH_360X350_B"}, {kMachineHoopBc, kMachineHoopMolne}},
        {"360x200", true, 200, 360, -1, {"SKH_F_360X200"}, {kMachineHoopBc}},
        {"450x450", true, 450, 450, -1, {"SKH_F_450X450"}, {kMachineHoopBc}},
        {"465x260", true, 260, 465, -1, {"SKH_F_465X260"}, {kMachineHoopBc}},
    };
    return rows;
}

} // namespace

std::vector<Hoop_Skeinhub> MakeHoops_Skeinhub()
{
    std::vector<Hoop_Skeinhub> hoops;
    for (const Row& r : Rows()) {
        Hoop_Skeinhub h;
        h.name = std::string(r.name) + (r.family ? kFamily : "");
        h.width = r.width;
        h.height = r.height;
        h.hoopIds = r.ids;
        h.hoopIdKinds = r.kinds;
        for (std::size_t i = 0; i < r.ids.size(); ++i)
            h.idPositions.push_back(static_cast<std::int32_t>(i));
        h.sizeRank = r.rank;
        hoops.push_back(std::move(h));
    }
    return hoops;
}

const std::string& Vp3Version1HoopId() { return Rows()[21].ids[0]; }

const std::string& DefaultSendHoopId() { return Rows()[26].ids[0]; }

const Hoop_Skeinhub& NearestHoop(const std::vector<Hoop_Skeinhub>& hoops, float width, float height,
                                 const std::string& hoopId)
{
    for (const auto& h : hoops)
        for (const auto& id : h.hoopIds)
            if (id == hoopId)
                return h;
    for (const auto& h : hoops) {
        const float dw = width - static_cast<float>(h.width);
        const float dh = height - static_cast<float>(h.height);
        if (h.sizeRank >= 0 && std::fabs(double(dw)) < 0.01 && std::fabs(double(dh)) < 0.01)
            return h;
    }
    constexpr float kSlack = -0.00001f;
    const auto holds = [&](const Hoop_Skeinhub& h) {
        return static_cast<float>(h.width) > width + kSlack && static_cast<float>(h.height) > height + kSlack;
    };
    const Hoop_Skeinhub* best = &hoops.front();
    for (const auto& h : hoops) {
        const bool hHolds = holds(h), bestHolds = holds(*best);
        if (hHolds && !bestHolds) {
            best = &h;
        } else if (hHolds == bestHolds) {
            if (h.sizeRank >= 0 && best->sizeRank < 0)
                best = &h;
            else if ((h.sizeRank >= 0) == (best->sizeRank >= 0) && h.sizeRank < best->sizeRank)
                best = &h;
        }
    }
    if (holds(*best) && best->sizeRank >= 0)
        return *best;
    const Hoop_Skeinhub* greatest = &hoops.front();
    for (const auto& h : hoops)
        if (h.sizeRank > greatest->sizeRank)
            greatest = &h;
    return *greatest;
}

} // namespace QorSoftware::Skeinhub
