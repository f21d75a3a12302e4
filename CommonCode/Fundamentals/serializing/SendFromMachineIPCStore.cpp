#include "Fundamentals/serializing/SendFromMachineIPCStore.h"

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

} // namespace QorSoftware::Skeinhub
