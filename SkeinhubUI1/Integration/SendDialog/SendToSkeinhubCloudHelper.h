#pragma once
// What a document's send command needs besides the dialog: the snapshot of the machines
// it may send to (never this computer), the hoop a machine is told, and the send to the
// machine of the row the user chose.
#include "Databases/HoopCatalogue.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToDialogWindowController.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class Document;
}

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

// The machine path of the send: Qh4 bytes are made VP3 first, other kinds are not sent
// (nothing is shown). Nothing when there is no machine or no data; `hadData` tells
// whether the source gave any (the dialog's buttons come back only then).
std::optional<std::pair<bool, std::string>> SendDesignToChosenMachine(const MachinesInfo& info,
                                                                      std::optional<std::size_t> row,
                                                                      const std::string& name,
                                                                      const MachineDataSource& source,
                                                                      bool* hadData = nullptr);

// The bytes read as a design of the type (a file extension, "." added when missing).
bool getQh4DesignData(const std::vector<std::uint8_t>& bytes, const std::string& type, Qh4::Qh4DesignData& out);
// VP3 bytes of a design of another type; nothing for empty input or an unreadable design.
std::optional<std::vector<std::uint8_t>> convertData(const std::vector<std::uint8_t>& bytes, const std::string& from,
                                                     const std::string& to);
// The file-area path: the type lower-cased, VP3 sent as it is, anything else converted.
// Nothing when the conversion fails.
std::optional<std::vector<std::uint8_t>> FileAreaVp3Bytes(const std::string& type, const std::vector<std::uint8_t>& bytes);

} // namespace QorSoftware::SendToMachine

// What a document's send command makes: the send dialog on the document's window, with
// the file area under a checked name or one of the online machines as the target.
class SendToSkeinhubCloudHelper : public QorPlatform::Foundation::Object {
    QOR_OBJECT(SendToSkeinhubCloudHelper, QorPlatform::Foundation::Object)
public:
    using CloudDataSource = std::function<std::optional<std::pair<std::string, std::vector<std::uint8_t>>>()>;

    std::shared_ptr<QorPlatform::AppKit::Document> document;
    CloudDataSource getDataForSendToSkeinhubCloudCallback;
    QorSoftware::SendToMachine::MachineDataSource getDataForSendToSkeinhubMachine;
    std::shared_ptr<QorSkeinhubUploadSheet> uploadSheet;
    std::shared_ptr<SendToDialogWindowController> sheet;
    std::string filename;

    // Presents and arms the dialog; main thread, after the document and both sources.
    void performOneSendWithUI();
    // The file-area send: status texts and the done call arrive on the main queue. Nothing
    // is called when there is no data or it cannot be made VP3.
    void sendToCloudWithStatusUpdater(std::function<void(const UploadStatusText&)> status,
                                      std::function<void(bool)> isDone);
};
