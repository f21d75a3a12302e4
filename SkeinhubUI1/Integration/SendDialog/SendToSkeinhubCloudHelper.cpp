#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Skeinhub/SessionStore.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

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
                                                                      const MachineDataSource& source, bool* hadData)
{
    if (hadData)
        *hadData = false;
    const Skeinhub::Machine* machine = ChosenMachine(info, row, name);
    if (!machine || !source)
        return std::nullopt;
    auto data = source();
    if (!data)
        return std::nullopt;
    if (hadData)
        *hadData = true;
    auto& [type, bytes, hoop] = *data;
    // The comparisons of this path are exact.
    if (type == "qh4") {
        auto vp3 = convertData(bytes, type, "vp3");
        type = vp3 ? "vp3" : "";
        if (vp3)
            bytes = std::move(*vp3);
    }
    if (type != "vp3")
        return std::nullopt;
    return PerformSendToSkeinhubMachine(machine->name, machine->clientId, bytes,
                                        EQorPerformSendToSkeinhubDataType::Vp3FileBytes, MachineHoopFor(hoop));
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
    return QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(design.subDesigns);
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

void SendToSkeinhubCloudHelper::performOneSendWithUI()
{
    using namespace QorSoftware::SendToMachine;
    auto parent = document ? document->WindowForSheet() : nullptr;
    sheet = SendToDialogWindowController::presentInWindow(parent);
    SetSendToDialogWindowController(sheet);
    std::string path = document && document->HasFile() ? document->FileUrl().path : std::string();
    if (path.empty() && document)
        path = document->DisplayName();
    sheet->setFileName(std::filesystem::path(path).stem().string());
    const auto info = setupMachinesInfo();
    sheet->setStatus("");
    auto self = std::static_pointer_cast<SendToSkeinhubCloudHelper>(shared_from_this());
    std::weak_ptr<SendToDialogWindowController> weakDialog = sheet;
    sheet->sendPressedBlock = [self, weakDialog, info](const std::string& fileName,
                                                       const std::optional<std::string>& machine,
                                                       std::optional<std::size_t> row, std::function<void()> completion) {
        if (fileName.empty() && !machine) {
            completion();
            return;
        }
        self->filename = std::filesystem::path(fileName).stem().string();
        // A source that was never set sends nothing but gives the buttons back.
        if (!(machine ? bool(self->getDataForSendToSkeinhubMachine) : bool(self->getDataForSendToSkeinhubCloudCallback))) {
            completion();
            return;
        }
        if (!machine) {
            self->sendToCloudWithStatusUpdater(
                [weakDialog](const UploadStatusText& text) {
                    if (auto d = weakDialog.lock())
                        d->setStatusAttributed(text);
                },
                [weakDialog, completion](bool ok) {
                    if (ok)
                        QorPlatform::Foundation::DispatchAsyncMain([weakDialog] {
                            if (auto d = weakDialog.lock())
                                d->closeDialogIfAllowed();
                        });
                    completion();
                });
            return;
        }
        if (machine->empty())
            return;
        bool hadData = false;
        const auto sent = SendDesignToChosenMachine(*info, row, *machine, self->getDataForSendToSkeinhubMachine, &hadData);
        if (!hadData)
            return;
        if (sent)
            if (auto d = weakDialog.lock()) {
                d->setStatusAttributed({sent->second, {}});
                if (sent->first)
                    d->closeDialogIfAllowed();
            }
        completion();
    };
    sheet->setDeviceList(info->names);
}

void SendToSkeinhubCloudHelper::sendToCloudWithStatusUpdater(std::function<void(const UploadStatusText&)> status,
                                                             std::function<void(bool)> isDone)
{
    if (!getDataForSendToSkeinhubCloudCallback)
        return;
    auto data = getDataForSendToSkeinhubCloudCallback();
    if (!data)
        return;
    uploadSheet = QorPlatform::Foundation::Make<QorSkeinhubUploadSheet>();
    std::string type = data->first;
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto vp3 = QorSoftware::SendToMachine::FileAreaVp3Bytes(type, data->second);
    if (!vp3)
        return;
    uploadSheet->vp3FileBytes = std::move(*vp3);
    QorSkeinhubUploadSheet::actionSendStandalone(uploadSheet, filename + ".vp3", std::move(status), std::move(isDone));
}
