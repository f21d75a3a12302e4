/*
 * Flattens the hoop catalogue into one vector in which a machine row stands just before its hoop
 * rows, and answers look-ups by scanning that vector from the front, so catalogue order decides
 * which row wins. Rows are told apart by hoopId alone, which machine rows lack. FindHoop and
 * DefaultHoop return pointers into the list itself, while Machines and Hoops return copies.
 * GetHoopPickerHelper keeps the built lists in slots of the options model, under that model's
 * lock.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPickerHelper.h"

#include "Databases/HoopCatalogue.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2Settings.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_verbose{false};

// The catalogue value 0xFFFF is turned into no value, so such a row reads the same as one without
// a code; 12 stays 12.
std::optional<uint16_t> Code(const QorSoftware::optional<uint16_t>& v)
{
    if (!v || *v == 0xFFFF)
        return std::nullopt;
    return uint16_t(*v);
}

std::string Text(const std::optional<uint16_t>& v) { return v ? std::to_string(*v) : std::string("(null)"); }

} // namespace

void ExportHoopPickerWCHelperObject::setVerboseDescription(bool on) { g_verbose = on; }
bool ExportHoopPickerWCHelperObject::verboseDescription() { return g_verbose; }

std::string ExportHoopPickerWCHelperObject::description() const
{
    if (isHoopRow()) {
        const std::string name = hoopName.value_or(std::string());
        // One detail is enough to add the suffix, and a missing one prints as (null): version 5
        // without an id gives "Name (v=5, h=(null))".
        if (g_verbose && (fileVersion_PesJef || hoopId_PesJef))
            return name + " (v=" + Text(fileVersion_PesJef) + ", h=" + Text(hoopId_PesJef) + ")";
        return name;
    }
    if (g_verbose && pesMachineType)
        return machineName + " (t=" + *pesMachineType + ")";
    return machineName;
}

ExportHoopPickerWCHelper::ExportHoopPickerWCHelper(bool isMetric, PesOrJef kind) : m_kind(kind)
{
    m_rows.reserve(200);
    const auto catalogue = QorSoftware::Hoops::UserInterfaceHoopCatalogue();
    if (!catalogue)
        return;
    std::vector<std::string> groups;
    if (kind == PesOrJef::Pes)
        groups = {"brother", "babylock"};
    else if (kind == PesOrJef::Jef)
        groups = {"janome", "daltro"};
    for (const auto& group : groups)
        for (const auto& machine : catalogue->GetMachines(group)) {
            Row m;
            m.manufacturerGroupID = group;
            m.machineId = machine.identifier;
            m.machineName = machine.displayName;
            if (machine.brotherMachineType)
                m.pesMachineType = std::string(*machine.brotherMachineType);
            const size_t machineRow = m_rows.size();
            m_rows.push_back(m);
            for (const auto& hoop : catalogue->GetHoops(catalogue->GetHoopListForMachine(machine.identifier))) {
                if (kind == PesOrJef::Jef && hoop.isExportJefSelectableHoop != 1)
                    continue;
                // Copying the machine row gives the hoop row its group, machine id, machine name
                // and PES type, which the look-ups by machine rely on.
                Row h = m;
                h.hoopId = hoop.id;
                h.hoopName = isMetric ? hoop.nameMm : hoop.nameInch;
                h.hoopId_PesJef = Code(hoop.hoopIdPesJef);
                h.fileVersion_PesJef = Code(hoop.fileVerPesJef);
                m_rows.push_back(std::move(h));
            }
            // Nothing was added after the machine row, so it is dropped: a machine left without
            // hoops is not offered.
            if (m_rows.size() == machineRow + 1)
                m_rows.pop_back();
        }
}

std::string ExportHoopPickerWCHelper::MachineNameFromID(const std::string& id, const std::string& fallback) const
{
    for (const auto& r : m_rows)
        if (r.machineId == id)
            return r.machineName;
    return fallback;
}

// A machine row cannot match, since an empty optional never equals a string. Where several
// machines list the id, the first row wins. The pointer is good only as long as the list lives.
const ExportHoopPickerWCHelper::Row* ExportHoopPickerWCHelper::FindHoop(const std::string& hoopId) const
{
    for (const auto& r : m_rows)
        if (r.hoopId == hoopId)
            return &r;
    return nullptr;
}

const ExportHoopPickerWCHelper::Row* ExportHoopPickerWCHelper::FindHoop(const std::string& hoopId, const std::string& machineId) const
{
    for (const auto& r : m_rows)
        if (r.hoopId == hoopId && r.machineId == machineId)
            return &r;
    return nullptr;
}

const ExportHoopPickerWCHelper::Row* ExportHoopPickerWCHelper::DefaultHoop(std::optional<uint32_t> maxVersion,
                                                                          std::optional<std::string> machineId) const
{
    // A hoop without a file version counts as version 0 and passes any limit: with a limit of 5,
    // versions 5 and none pass and 6 does not.
    const auto pass = [&](const std::optional<std::string>& machine) -> const Row* {
        for (const auto& r : m_rows)
            if (r.isHoopRow() && (!machine || r.machineId == *machine) &&
                (!maxVersion || uint32_t(r.fileVersion_PesJef.value_or(0)) <= *maxVersion))
                return &r;
        return nullptr;
    };
    if (machineId)
        if (const Row* r = pass(machineId))
            return r;
    // The second pass drops the machine but keeps the version limit, so the result can still be
    // null.
    return pass(std::nullopt);
}

std::vector<ExportHoopPickerWCHelper::Row> ExportHoopPickerWCHelper::Machines(const std::optional<std::string>& manufacturer) const
{
    std::optional<std::string> group;
    if (manufacturer)
        group = *manufacturer == "Baby Lock" ? "babylock" : "brother";
    std::vector<Row> out;
    for (const auto& r : m_rows)
        if (!r.isHoopRow() && (!group || r.manufacturerGroupID == *group))
            out.push_back(r);
    return out;
}

std::vector<ExportHoopPickerWCHelper::Row> ExportHoopPickerWCHelper::Hoops() const
{
    std::vector<Row> out;
    for (const auto& r : m_rows)
        if (r.isHoopRow())
            out.push_back(r);
    return out;
}

std::shared_ptr<const ExportHoopPickerWCHelper> GetHoopPickerHelper(ExportEmbroidery2Settings& options,
                                                                    std::optional<bool> isMetric, PesOrJef kind)
{
    const int k = kind == PesOrJef::Pes ? 0 : 1;
    const PesOrJef builtKind = k == 0 ? PesOrJef::Pes : PesOrJef::Jef;
    auto& slots = options.hoopPickerHelpers();
    // Held while a list is built too, so two callers cannot work on the slots at once.
    const std::lock_guard<std::mutex> guard(options.hoopPickerHelperLock());
    // Without named units an existing list of the kind will do, metric first: for JEF slot 3, then
    // slot 2. Only when both are empty is a non-metric list built.
    if (!isMetric) {
        if (slots[size_t(k * 2 + 1)])
            return slots[size_t(k * 2 + 1)];
        if (slots[size_t(k * 2)])
            return slots[size_t(k * 2)];
        isMetric = false;
    }
    auto list = std::make_shared<const ExportHoopPickerWCHelper>(*isMetric, builtKind);
    slots[size_t(k * 2 + (*isMetric ? 1 : 0))] = list;
    return list;
}
