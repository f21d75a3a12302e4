// The embroidery editor's side of an edit session as its own process, for the stitch
// editor's tests: fake_embroidery_editor EDITOR_PID DESIGN OUT_FOLDER hands the design
// file to the editor process, writes each edited version back as OUT_FOLDER/update<N>.qh4
// and the session's events, one a line, to OUT_FOLDER/log.txt; ends with 0 once the
// editor finished, 3 when the session did not start, 4 when nothing ended it in time.
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/Dispatch.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::IPC;
using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const auto editor = static_cast<std::uint32_t>(std::stoul(argv[1]));
    std::ifstream in(argv[2], std::ios::binary);
    MessageBytes design{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string out = argv[3];
    std::ofstream log(out + "/log.txt");
    int updates = 0;
    bool finished = false;

    CEditEmbInZudizoRuzodeSession::Delegate d;
    d.messageTarget = GetMessageTargetMac(EMessageTarget::ManyToMany);
    d.instigatorProcessId = static_cast<std::uint32_t>(::getpid());
    d.sessionId = MakeUuidRandom();
    d.launchEditor = [editor]() -> optional<std::uint32_t> { return editor; };
    d.sendMessage = [](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) { SendMessageToTarget(channel, bytes); };
    d.designBytes = std::move(design);
    d.onFileBytesReceived = [&](const MessageBytes& bytes) {
        std::ofstream file(out + "/update" + std::to_string(++updates) + ".qh4", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        file.close();
        log << "update " << updates << std::endl;
    };
    d.onFinished = [&] {
        log << "finish" << std::endl;
        finished = true;
    };
    d.onDialogState = [&](CEditEmbInZudizoRuzodeSession::EDialogState s) { log << "state " << int(s) << std::endl; };
    int status = 4;
    {
        CEditEmbInZudizoRuzodeSession session(std::move(d));
        if (!session.StartEditingSession())
            status = 3;
        else if (QorPlatform::Foundation::RunMainLoopUntil([&] { return finished; }, 60s))
            status = 0;
    }
    CleanupAllMessageTargetMacSingletonInstances();
    return status;
}
