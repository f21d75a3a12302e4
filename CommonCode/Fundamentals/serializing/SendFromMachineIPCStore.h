#pragma once
// The typed view over the key/value record that the machine agent posts to the
// embroidery editor: setters for the agent, getters for the editor.
#include "Fundamentals/serializing/KeyValueStore.h"

#include "Fundamentals/IPC/CopyDataIPC.h"
#include "Platform/Foundation/DistributedNotifications.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace QorSoftware::Skeinhub {

// The distributed notification that carries the record inside the verified envelope.
inline constexpr const char* kSendFromMachineNotification = "com.skeinhub.dirozarida1.notification.sendfrommachine";
// That notification on the session bus.
QorPlatform::Foundation::NotificationSignal SendFromMachineSignal();
// A machine sends designs of a few hundred kilobytes; a longer text is dropped unread.
inline constexpr std::size_t kMaxSendFromMachineText = 32u << 20;
// The log lines of a verified record for this process that cannot be opened.
inline constexpr const char* kMissingTargetPidText = "Unexpectedly missing targetPid.";
inline constexpr const char* kMissingDesignBytesText = "Unexpectedly missing vp3-data and qh4-data.";

class SendFromMachineIPCStore {
public:
    static constexpr const char* kVp3Data = "vp3-data";
    static constexpr const char* kQh4Data = "qh4-data";
    static constexpr const char* kHoopId = "hoop-id";
    static constexpr const char* kSenderProductId = "sender-product-id";
    static constexpr const char* kHoopWidth = "hoop-width";
    static constexpr const char* kHoopHeight = "hoop-height";
    static constexpr const char* kTargetPid = "target-pid";

    explicit SendFromMachineIPCStore(KeyValueStore::Container& container) : m_container(container) {}

    // The agent's side; it writes the keys in the order above, "target-pid" last.
    void SetVp3Data(KeyValueStore::Bytes bytes) { m_container[kVp3Data] = std::move(bytes); }
    void SetQh4Data(KeyValueStore::Bytes bytes) { m_container[kQh4Data] = std::move(bytes); }
    void SetHoopId(std::string id) { m_container[kHoopId] = std::move(id); }
    void SetSenderProductId(std::string id) { m_container[kSenderProductId] = std::move(id); }
    void SetHoopWidth(float millimetres) { m_container[kHoopWidth] = static_cast<double>(millimetres); }
    void SetHoopHeight(float millimetres) { m_container[kHoopHeight] = static_cast<double>(millimetres); }
    void SetTargetPid(std::int64_t pid) { m_container[kTargetPid] = pid; }

    // The editor's side; a key of another kind counts as absent.
    const KeyValueStore::Bytes* GetVp3Data() const { return Slot(kVp3Data, &KeyValueStore::Value::bytes); }
    const KeyValueStore::Bytes* GetQh4Data() const { return Slot(kQh4Data, &KeyValueStore::Value::bytes); }
    const std::string* GetHoopId() const { return Slot(kHoopId, &KeyValueStore::Value::string); }
    const std::string* GetSenderProductId() const { return Slot(kSenderProductId, &KeyValueStore::Value::string); }
    optional<float> GetHoopWidth() const { return Narrow(Slot(kHoopWidth, &KeyValueStore::Value::real)); }
    optional<float> GetHoopHeight() const { return Narrow(Slot(kHoopHeight, &KeyValueStore::Value::real)); }
    optional<std::int64_t> GetTargetPid() const
    {
        const auto* pid = Slot(kTargetPid, &KeyValueStore::Value::integer);
        return pid ? optional<std::int64_t>(*pid) : nullopt;
    }
    // The design bytes taken out of the record, not copied.
    optional<KeyValueStore::Bytes> TryToMoveVp3Data() { return MoveBytes(kVp3Data); }
    optional<KeyValueStore::Bytes> TryToMoveQh4Data() { return MoveBytes(kQh4Data); }

private:
    template <class T>
    const T* Slot(const char* key, optional<T> KeyValueStore::Value::*slot) const
    {
        const KeyValueStore::Value* value = static_cast<const KeyValueStore::Container&>(m_container).try_lookup(key);
        if (value == nullptr || !(value->*slot))
            return nullptr;
        return &*(value->*slot);
    }
    optional<KeyValueStore::Bytes> MoveBytes(const char* key)
    {
        KeyValueStore::Value* value = m_container.try_lookup(key);
        if (value == nullptr || !value->bytes)
            return nullopt;
        optional<KeyValueStore::Bytes> out(std::move(*value->bytes));
        value->bytes.reset();
        return out;
    }
    static optional<float> Narrow(const double* v) { return v ? optional<float>(static_cast<float>(*v)) : nullopt; }

    KeyValueStore::Container& m_container;
};

// What the embroidery editor takes from one hand-over record.
struct ReceivedMachineDesign {
    KeyValueStore::Bytes fileBytes;
    std::string fileType; // ".vp3" or ".qh4"
    optional<std::string> hoopId;
    optional<std::string> senderProductId;
    optional<float> hoopWidth;
    optional<float> hoopHeight;
};

enum class EReceivedRecord {
    Design,
    // Too long, not Base64, a check value that does not match, or a record that fails
    // to parse.
    Invalid,
    // A verified record without "target-pid" of integer kind.
    NoTargetPid,
    // For another instance of the editor.
    OtherProcess,
    // For this instance, but without a design key.
    NoDesign,
};

// Reads a whole record into a fresh container (all or nothing) and checks it for
// the editor with the given process id.
EReceivedRecord ReadSendFromMachineRecord(const KeyValueStore::Bytes& record, std::int64_t ownPid,
                                          ReceivedMachineDesign& design);

// The agent's notification text: the record in the verified envelope, as Base64.
std::string FormSendFromMachineNotification(const KeyValueStore::Container& container, const ICopyDataIPC& envelope);
// The editor's reading of a notification text; anything but a design is logged.
EReceivedRecord ReadSendFromMachineNotification(const std::string& text, const ICopyDataIPC& envelope,
                                                std::int64_t ownPid, ReceivedMachineDesign& design);

} // namespace QorSoftware::Skeinhub
