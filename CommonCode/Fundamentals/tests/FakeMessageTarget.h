#pragma once
// A message target without a bus for the session tests: the test hands it the
// messages that "arrive", with the sender the bus would name.
#include "Fundamentals/IPC/MessageTarget.h"
#include "Platform/Foundation/Dispatch.h"

#include <cstdint>
#include <unistd.h>

namespace QorTest {

// A process that outlives the test stands for the editor.
inline const auto kEditorPid = static_cast<std::uint32_t>(::getppid());
inline const auto kInstigatorPid = static_cast<std::uint32_t>(::getpid());
// The senders the bus would name: the editor's process, and another process of the user.
inline const QorSoftware::IPC::MessageSender kFromEditor{":1.7", kEditorPid};
inline const QorSoftware::IPC::MessageSender kFromStranger{":1.9", kEditorPid + 1000};

class FakeMessageTarget : public QorSoftware::IPC::IMessageTarget {
public:
    void CallAsyncOnMainThread(std::function<void()> work) override
    {
        if (QorPlatform::Foundation::IsMainThread())
            work();
        else
            QorPlatform::Foundation::DispatchAsyncMain(std::move(work));
    }
    QorSoftware::IPC::EMessageTarget GetTargetType() const override
    {
        return QorSoftware::IPC::EMessageTarget::ManyToMany;
    }
    std::uint32_t AddObserver(Observer observer) override
    {
        ++added;
        return observers.AddObserver(std::move(observer));
    }
    void RemoveObserver(std::uint32_t id) override
    {
        ++removed;
        observers.RemoveObserver(id);
    }
    void Deliver(const QorSoftware::IPC::MessageBytes& bytes, const QorSoftware::IPC::MessageSender& sender = {})
    {
        observers.FireObservers(bytes, sender);
    }

    QorSoftware::IPC::MessageTargetObservers observers;
    int added = 0;
    int removed = 0;
};

} // namespace QorTest
