#include "Fundamentals/serializing/SendFromMachineIPCStore.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Log.h"

namespace QorSoftware::Skeinhub {

EReceivedRecord ReadSendFromMachineRecord(const KeyValueStore::Bytes& record, std::int64_t ownPid,
                                          ReceivedMachineDesign& design)
{
    KeyValueStore::Container container;
    try {
        KeyValueStore::Deserialize(record, container);
    } catch (const KeyValueStore::DeserializeException&) {
        return EReceivedRecord::Invalid;
    }
    const SendFromMachineIPCStore store(container);
    const auto pid = store.GetTargetPid();
    if (!pid)
        return EReceivedRecord::Invalid;
    if (*pid != ownPid)
        return EReceivedRecord::OtherProcess;
    ReceivedMachineDesign out;
    if (const auto* vp3 = store.GetVp3Data()) {
        out.fileBytes = *vp3;
        out.fileType = ".vp3";
    } else if (const auto* qh4 = store.GetQh4Data()) {
        out.fileBytes = *qh4;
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
    else if (result == EReceivedRecord::NoDesign)
        pf::Log("SendFromMachine - a hand-over for this process without a design\n");
    return result;
}

} // namespace QorSoftware::Skeinhub
