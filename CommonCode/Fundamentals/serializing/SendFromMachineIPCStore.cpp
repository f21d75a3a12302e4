#include "Fundamentals/serializing/SendFromMachineIPCStore.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Log.h"

namespace QorSoftware::Skeinhub {

QorPlatform::Foundation::NotificationSignal SendFromMachineSignal()
{
    return {"/com/skeinhub/dirozarida1/notification", "com.skeinhub.dirozarida1.notification", "sendfrommachine"};
}

EReceivedRecord ReadSendFromMachineRecord(const KeyValueStore::Bytes& record, std::int64_t ownPid,
                                          ReceivedMachineDesign& design)
{
    KeyValueStore::Container container;
    try {
        KeyValueStore::Deserialize(record, container);
    } catch (const KeyValueStore::DeserializeException&) {
        return EReceivedRecord::Invalid;
    }
    SendFromMachineIPCStore store(container);
    const auto pid = store.GetTargetPid();
    if (!pid)
        return EReceivedRecord::NoTargetPid;
    if (*pid != ownPid)
        return EReceivedRecord::OtherProcess;
    ReceivedMachineDesign out;
    auto vp3 = store.TryToMoveVp3Data();
    auto qh4 = store.TryToMoveQh4Data();
    if (vp3) {
        out.fileBytes = std::move(*vp3);
        out.fileType = ".vp3";
    } else if (qh4) {
        out.fileBytes = std::move(*qh4);
        out.fileType = ".qh4";
    } else {
        return EReceivedRecord::NoDesign;
    }
    if (const auto* id = store.GetHoopId())
        out.hoopId = *id;
    if (const auto* id = store.GetSenderProductId())
        out.senderProductId = *id;
    out.hoopWidth = store.GetHoopWidth();
    out.hoopHeight = store.GetHoopHeight();
    design = std::move(out);
    return EReceivedRecord::Design;
}

std::string FormSendFromMachineNotification(const KeyValueStore::Container& container, const ICopyDataIPC& envelope)
{
    return QorPlatform::Foundation::Base64Encode(
        envelope.FormVerifiedData(KeyValueStore::Serialize(container, KeyValueStore::SerializeVersion::Version1)));
}

EReceivedRecord ReadSendFromMachineNotification(const std::string& text, const ICopyDataIPC& envelope,
                                                std::int64_t ownPid, ReceivedMachineDesign& design)
{
    namespace pf = QorPlatform::Foundation;
    if (text.size() > kMaxSendFromMachineText) {
        pf::Log("SendFromMachine - dropped a hand-over of %zu characters, more than a design needs\n", text.size());
        return EReceivedRecord::Invalid;
    }
    const auto bytes = pf::Base64Decode(text);
    if (!bytes) {
        pf::Log("SendFromMachine - dropped a hand-over of %zu characters that is not Base64\n", text.size());
        return EReceivedRecord::Invalid;
    }
    const auto record = envelope.ExtractVerifiedData(*bytes);
    if (!record) {
        pf::Log("SendFromMachine - dropped a hand-over of %zu bytes whose check value does not match\n", bytes->size());
        return EReceivedRecord::Invalid;
    }
    const EReceivedRecord result = ReadSendFromMachineRecord(*record, ownPid, design);
    if (result == EReceivedRecord::Invalid)
        pf::Log("SendFromMachine - dropped a verified hand-over that is no valid record\n");
    else if (result == EReceivedRecord::NoTargetPid)
        pf::Log("SendFromMachine - %s\n", kMissingTargetPidText);
    else if (result == EReceivedRecord::NoDesign)
        pf::Log("SendFromMachine - %s\n", kMissingDesignBytesText);
    return result;
}

} // namespace QorSoftware::Skeinhub
