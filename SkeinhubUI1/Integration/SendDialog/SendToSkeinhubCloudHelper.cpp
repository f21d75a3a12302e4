#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"

#include "Skeinhub/SessionStore.h"

#include <algorithm>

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

} // namespace QorSoftware::SendToMachine
