#pragma once
// One document's part in an edit session with the embroidery editor: the session editor
// and the state its callbacks share with the document.
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace Modify {

class IEditSession {
public:
    virtual ~IEditSession() = default;
};

struct EditSessionState {
    std::unique_ptr<QorSoftware::IPC::CEditEmbInZudizoRuzodeSessionEditor> editor;
    // Shared with the callbacks, which may outlive the state.
    std::shared_ptr<std::atomic<bool>> loaded = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::atomic<int32_t> updateCounter{0};
    // The counter's value when the last update went out: a close sends a pending one.
    std::atomic<int32_t> sentCounter{0};
};

class EditSession : public IEditSession {
public:
    EditSessionState state;
};

// What a session talks through: this process's many-to-many channel, its process id and
// the broadcast. Tests put a fake channel in its place (an empty function: the real one).
struct EditSessionTransport {
    QorSoftware::IPC::IMessageTarget* target = nullptr;
    QorSoftware::optional<std::uint32_t> processId;
    std::function<void(QorSoftware::IPC::IMessageTarget*, QorSoftware::IPC::EMessageTarget,
                       const QorSoftware::IPC::MessageBytes&)>
        send;
};
void SetEditSessionTransportForTesting(std::function<EditSessionTransport()> make);

// The delay between the last change and the update it sends.
inline constexpr double kEditSessionUpdateDelay = 0.5;

} // namespace Modify
