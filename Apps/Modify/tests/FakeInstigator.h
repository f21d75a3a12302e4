#pragma once
// The embroidery editor's side of an edit session without a bus: a fake channel the
// document's session listens on, records delivered as the embroidery editor's process
// would post them, and the records the session sends back, read.
#include "Apps/Modify/Doc/EditSession.h"
#include "Fundamentals/IPC/GenericIPCMessage.h"
#include "Fundamentals/Uuid.h"
#include "Fundamentals/tests/FakeMessageTarget.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Modify::Testing {

class FakeInstigator {
public:
    struct Sent {
        std::string subName;
        QorSoftware::IPC::MessageBytes payload;
    };

    // Documents that begin a session from now on talk to this instigator.
    FakeInstigator() : m_sessionId(QorSoftware::MakeUuidRandom())
    {
        SetEditSessionTransportForTesting([this] {
            EditSessionTransport t;
            t.target = &target;
            t.processId = QorTest::kEditorPid;
            t.send = [this](QorSoftware::IPC::IMessageTarget*, QorSoftware::IPC::EMessageTarget,
                            const QorSoftware::IPC::MessageBytes& bytes) {
                std::string name;
                std::uint32_t hash = 0, instigator = 0, editor = 0;
                std::array<std::uint8_t, 16> id{};
                Sent s;
                QorSoftware::IPC::EIPCParseResult why;
                if (QorSoftware::IPC::ParseInstigatorEditorFields(bytes, "BwdEditName", name, s.subName, hash, instigator,
                                                                  editor, id, s.payload, why))
                    sent.push_back(std::move(s));
            };
            return t;
        });
    }
    ~FakeInstigator() { SetEditSessionTransportForTesting({}); }
    FakeInstigator(const FakeInstigator&) = delete;
    FakeInstigator& operator=(const FakeInstigator&) = delete;

    void Deliver(const std::string& subName, QorSoftware::IPC::MessageBytes payload = {})
    {
        using namespace QorSoftware::IPC;
        const auto pid = QorTest::kInstigatorPid;
        const auto hash = IPCMessageBase::CalculateHash("BwdEditName", subName, pid, QorTest::kEditorPid, m_sessionId, payload);
        target.Deliver(FormInstigatorEditorMessage("BwdEditName", subName, hash, pid, QorTest::kEditorPid, m_sessionId, payload),
                       MessageSender{":1.3", pid});
    }
    size_t Count(const std::string& subName) const
    {
        return size_t(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.subName == subName; }));
    }

    QorTest::FakeMessageTarget target;
    std::vector<Sent> sent;

private:
    QorSoftware::UUID m_sessionId{};
};

} // namespace Modify::Testing
