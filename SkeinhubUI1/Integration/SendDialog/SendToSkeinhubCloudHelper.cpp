#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"

#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Skeinhub/SessionStore.h"
#include "StitchFormats/Vp3/Vp3Records.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <algorithm>
#include <cctype>

namespace QorSoftware::SendToMachine {

std::shared_ptr<const MachinesInfo> setupMachinesInfo()
{
    auto info = std::make_shared<MachinesInfo>();
    info->machines = TheDiviviredMachines().GetMachines();
    // The service lists this computer among the online clients.
    if (const auto self = Skeinhub::RetrieveDeviceID())
        std::erase_if(info->machines, [&](const Skeinhub::Machine& m) { return m.clientId == *self; });
    for (const auto& m : info->machines)
        info->names.push_back(m.name);
    return info;
}

MachineHoop MachineHoopFor(const Hoops::HoopRef& hoop)
{
    MachineHoop h;
    h.id = hoop.id;
    h.width = static_cast<float>(hoop.width / 10);
    h.height = static_cast<float>(hoop.height / 10);
    if (hoop.id != Hoops::kEnterSizeHoopId && hoop.orientation != Hoops::HoopOrientation::Natural)
        std::swap(h.width, h.height);
    return h;
}

const Skeinhub::Machine* ChosenMachine(const MachinesInfo& info, std::optional<std::size_t> row, const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (row && *row < info.machines.size() && info.machines[*row].name == name)
        return &info.machines[*row];
    const auto it = std::find_if(info.machines.begin(), info.machines.end(),
                                 [&](const Skeinhub::Machine& m) { return m.name == name; });
    return it == info.machines.end() ? nullptr : &*it;
}

std::optional<std::pair<bool, std::string>> SendDesignToChosenMachine(const MachinesInfo& info,
                                                                      std::optional<std::size_t> row,
                                                                      const std::string& name,
                                                                      const MachineDataSource& source)
{
    const Skeinhub::Machine* machine = ChosenMachine(info, row, name);
    if (!machine || !source)
        return std::nullopt;
    auto data = source();
    if (!data)
        return std::nullopt;
    auto& [type, bytes, hoop] = *data;
    // Qh4 designs are converted before they reach this path; the comparison is exact.
    if (type != "vp3")
        return std::nullopt;
    return PerformSendToSkeinhubMachine(machine->name, machine->clientId, bytes,
                                        EQorPerformSendToSkeinhubDataType::Vp3FileBytes, MachineHoopFor(hoop));
}

std::optional<std::vector<std::uint8_t>> vp3FileBytesFromDesigns(
    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::vector<std::uint8_t> bytes;
    if (Vp3Lib::WriteVp3(designs, bytes, Vp3Lib::Vp3Version::V0) != Vp3Lib::Vp3Ok)
        return std::nullopt;
    return bytes;
}

bool getQh4DesignData(const std::vector<std::uint8_t>& bytes, const std::string& type, Qh4::Qh4DesignData& out)
{
    const std::string name = "design" + (type.rfind('.', 0) == 0 ? type : "." + type);
    return StitchFormats::Load(bytes, makeWString(name), out, 0, false, nullptr).Succeeded();
}

std::optional<std::vector<std::uint8_t>> convertData(const std::vector<std::uint8_t>& bytes, const std::string& from,
                                                     const std::string& to)
{
    if (bytes.empty() || from.empty() || to.empty())
        return std::nullopt;
    Qh4::Qh4DesignData design;
    if (!getQh4DesignData(bytes, from, design))
        return std::nullopt;
    return vp3FileBytesFromDesigns(design.subDesigns);
}

std::optional<std::vector<std::uint8_t>> FileAreaVp3Bytes(const std::string& type, const std::vector<std::uint8_t>& bytes)
{
    std::string lower = type;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "vp3")
        return bytes;
    return convertData(bytes, lower, "vp3");
}

} // namespace QorSoftware::SendToMachine
