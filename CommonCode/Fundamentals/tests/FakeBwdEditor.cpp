// Stands in for the paint-and-draw program in the edit-session tests: answers the
// instigator as the editor side of the BWD session does.
//   --mode=answer  acknowledge, send the picture back reversed, finish the session
//   --mode=exit    end at once without a word (a crashed editor)
//   --mode=silent  never answer
#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"
#include "Fundamentals/IPC/GenericIPCMessage.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Platform/Foundation/Dispatch.h"

#include <chrono>
#include <string>
#include <unistd.h>

using namespace QorSoftware::IPC;

namespace {
void Reply(const GenericIPCMessage<BwdEditName>& request, const char* subName, MessageBytes payload)
{
    GenericIPCMessage<BwdEditName> m = request;
    m.subName = subName;
    m.editorPid = static_cast<std::uint32_t>(::getpid());
    m.payload = std::move(payload);
    m.hash = m.CalculateHash();
    SendMessageToTarget(EMessageTarget::ManyToMany, FormInstigatorEditorMessage(m));
}
} // namespace

int main(int argc, char** argv)
{
    std::string mode = "answer";
    bool editing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == kEditBwdInBrushwiseLaunchOption)
            editing = true;
        else if (arg.rfind("--mode=", 0) == 0)
            mode = arg.substr(7);
    }
    if (!editing)
        return 2;
    if (mode == "exit")
        return 3;

    bool done = false;
    const auto me = static_cast<std::uint32_t>(::getpid());
    IMessageTarget* target = GetMessageTargetMac(EMessageTarget::ManyToMany);
    target->AddObserver([&](const MessageBytes& bytes) {
        const auto record = ParseInstigatorEditorMessage<BwdEditName>(bytes);
        if (!record || record->editorPid != me)
            return;
        if (record->subName == "InstigatorRequestEditorAck" && mode == "answer") {
            Reply(*record, "EditorAck", {});
        } else if (record->subName == "InstgStartSession") {
            Reply(*record, "EditorSendFileBytesUpdate", MessageBytes(record->payload.rbegin(), record->payload.rend()));
            Reply(*record, "EditorFinishSession", {});
        } else if (record->subName == "InstgFinishSession") {
            done = true;
        }
    });
    QorPlatform::Foundation::RunMainLoopUntil([&] { return done; }, std::chrono::seconds(30));
    CleanupAllMessageTargetMacSingletonInstances();
    return done ? 0 : 1;
}
