#pragma once
// What a document's send command needs besides the dialog: the snapshot of the machines
// it may send to (never this computer), the hoop a machine is told, and the send to the
// machine of the row the user chose.
#include "Databases/HoopCatalogue.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
class Qh4DesignData;
}

namespace QorSoftware::SendToMachine {

// The watcher's machines without this computer, in the watcher's order, and their names
// (duplicates kept); the dialog's rows are these.
struct MachinesInfo {
    std::vector<Skeinhub::Machine> machines;
    std::vector<std::string> names;
};

std::shared_ptr<const MachinesInfo> setupMachinesInfo();
// Whole millimetres from 0.1 mm; a turned catalogue hoop swaps them.
MachineHoop MachineHoopFor(const Hoops::HoopRef& hoop);

using MachineDataSource =
    std::function<std::optional<std::tuple<std::string, std::vector<std::uint8_t>, Hoops::HoopRef>>()>;

// The machine of the chosen row when its name matches (two machines may share a name),
// else the first of that name; nothing for an empty or unknown name.
const Skeinhub::Machine* ChosenMachine(const MachinesInfo& info, std::optional<std::size_t> row, const std::string& name);

// The machine path of the send: VP3 bytes only (other kinds are not sent; nothing is
// shown). Nothing when there is no machine or no data.
std::optional<std::pair<bool, std::string>> SendDesignToChosenMachine(const MachinesInfo& info,
                                                                      std::optional<std::size_t> row,
                                                                      const std::string& name,
                                                                      const MachineDataSource& source);

// VP3 bytes of the sub-designs through the suite's VP3 writer; nothing when it fails.
std::optional<std::vector<std::uint8_t>> vp3FileBytesFromDesigns(
    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);
// The bytes read as a design of the type (a file extension, "." added when missing).
bool getQh4DesignData(const std::vector<std::uint8_t>& bytes, const std::string& type, Qh4::Qh4DesignData& out);
// VP3 bytes of a design of another type; nothing for empty input or an unreadable design.
std::optional<std::vector<std::uint8_t>> convertData(const std::vector<std::uint8_t>& bytes, const std::string& from,
                                                     const std::string& to);
// The file-area path: the type lower-cased, VP3 sent as it is, anything else converted.
// Nothing when the conversion fails.
std::optional<std::vector<std::uint8_t>> FileAreaVp3Bytes(const std::string& type, const std::vector<std::uint8_t>& bytes);

} // namespace QorSoftware::SendToMachine
