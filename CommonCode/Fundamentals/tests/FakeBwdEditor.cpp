// Stands in for the editing programs in the edit-session tests: answers the
// instigator as the editor side of a session does.
//   --kind=bwd    the paint-and-draw program (default): acknowledge, send the picture
//                 back reversed, finish the session
//   --kind=qh4    the stitch editor (over the stitch editor's own session side),
//   --kind=vod    the digitizer: acknowledge, wait --delay-ms, send the file back
//                 reversed, then with one byte more, finish
//   --send=FILE   (repeatable) send each file's bytes back in turn instead of the
//                 reversed picture, then finish
//   --mode=exit   end at once without a word (a crashed editor)
//   --mode=silent never answer
#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"
#include "Fundamentals/IPC/EmbDigEditingEmbroidery.h"
#include "Fundamentals/IPC/GenericIPCMessage.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/Dispatch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

using namespace QorSoftware::IPC;
using QorSoftware::optional;

namespace {

struct Names {
    const char* record;
    const char* request;
    const char* ack;
    const char* start;
    const char* update;
    const char* finish;
    const char* instigatorFinish;
};
const Names kBwd{"BwdEditName", "InstigatorRequestEditorAck", "EditorAck", "InstgStartSession",
                 "EditorSendFileBytesUpdate", "EditorFinishSession", "InstgFinishSession"};
const Names kDig{"EmbDigEdit", "EmbRequestDigAck", "DigAckSessionStart", "EmbStartSession",
                 "DigSendVodUpdate", "DigFinishSession", "EmbFinishSession"};

struct Record {
    std::string name, subName;
    std::uint32_t hash = 0, instigatorPid = 0, editorPid = 0;
    std::array<std::uint8_t, 16> sessionId{};
    MessageBytes payload;
};

void Reply(const Record& request, const char* subName, const MessageBytes& payload)
{
    const auto me = static_cast<std::uint32_t>(::getpid());
    const auto hash = IPCMessageBase::CalculateHash(request.name, subName, request.instigatorPid, me,
                                                    request.sessionId, payload);
    SendMessageToTarget(EMessageTarget::ManyToMany,
                        FormInstigatorEditorMessage(request.name, subName, hash, request.instigatorPid, me,
                                                    request.sessionId, payload));
}
// The stitch editor as it answers: the real editor side of the session.
int RunStitchEditorSide(int delayMs, const std::vector<MessageBytes>& packages)
{
    bool done = false;
    optional<MessageBytes> started;
    auto replyAt = std::chrono::steady_clock::now();
    IMessageTarget* target = GetMessageTargetMac(EMessageTarget::ManyToMany);
    CEditEmbInZudizoRuzodeSessionEditor::Delegate d;
    d.messageTarget = target;
    d.ownProcessId = static_cast<std::uint32_t>(::getpid());
    d.send = [](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) {
        SendMessageToTarget(channel, bytes);
    };
    d.onStart = [&](const MessageBytes& payload) {
        started = payload;
        replyAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    };
    d.onFinish = [&] { done = true; };
    {
        CEditEmbInZudizoRuzodeSessionEditor editor(std::move(d));
        editor.StartEditingSession();
        QorPlatform::Foundation::RunMainLoopUntil(
            [&] {
                if (started && std::chrono::steady_clock::now() >= replyAt) {
                    MessageBytes reversed(started->rbegin(), started->rend());
                    started.reset();
                    for (const auto& package : packages)
                        editor.SendUpdatedFileBytes(package, true);
                    if (packages.empty()) {
                        editor.SendUpdatedFileBytes(reversed, true);
                        reversed.push_back('+');
                        editor.SendUpdatedFileBytes(reversed, false); // posted, as the document does
                    }
                    editor.FinishEditingSession();
                }
                return done;
            },
            std::chrono::seconds(120));
    }
    CleanupAllMessageTargetMacSingletonInstances();
    return done ? 0 : 1;
}
} // namespace

static int RunFakeEditor(int argc, char** argv)
{
    std::string mode = "answer";
    std::string kind = "bwd";
    int delayMs = 0;
    bool editing = false;
    std::vector<MessageBytes> packages;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == kEditBwdInBrushwiseLaunchOption || arg == kEditQh4InStitchEditorLaunchOption ||
            arg == kEditExistingVodLaunchOption || arg == kCreateNewVodLaunchOption)
            editing = true;
        else if (arg.rfind("--mode=", 0) == 0)
            mode = arg.substr(7);
        else if (arg.rfind("--kind=", 0) == 0)
            kind = arg.substr(7);
        else if (arg.rfind("--delay-ms=", 0) == 0)
            delayMs = std::stoi(arg.substr(11));
        else if (arg.rfind("--send=", 0) == 0) {
            std::ifstream in(arg.substr(7), std::ios::binary);
            packages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (!editing)
        return 2;
    if (mode == "exit")
        return 3;
    const Names& names = kind == "vod" ? kDig : kBwd;
    if (kind == "qh4" && mode == "answer")
        return RunStitchEditorSide(delayMs, packages);

    bool done = false;
    bool replyPending = false;
    Record started;
    auto replyAt = std::chrono::steady_clock::now();
    const auto me = static_cast<std::uint32_t>(::getpid());
    IMessageTarget* target = GetMessageTargetMac(EMessageTarget::ManyToMany);
    target->AddObserver([&](const MessageBytes& bytes, const MessageSender&) {
        Record r;
        EIPCParseResult why;
        if (!ParseInstigatorEditorFields(bytes, names.record, r.name, r.subName, r.hash, r.instigatorPid, r.editorPid,
                                         r.sessionId, r.payload, why) ||
            r.editorPid != me)
            return;
        if (r.subName == names.request && mode == "answer") {
            Reply(r, names.ack, {});
        } else if (r.subName == names.start) {
            started = r;
            replyPending = true;
            replyAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        } else if (r.subName == names.instigatorFinish) {
            done = true;
        }
    });
    QorPlatform::Foundation::RunMainLoopUntil(
        [&] {
            if (replyPending && std::chrono::steady_clock::now() >= replyAt) {
                replyPending = false;
                MessageBytes reversed(started.payload.rbegin(), started.payload.rend());
                for (const auto& package : packages)
                    Reply(started, names.update, package);
                if (packages.empty())
                    Reply(started, names.update, reversed);
                if (kind != "bwd" && packages.empty()) {
                    reversed.push_back('+');
                    Reply(started, names.update, reversed);
                }
                Reply(started, names.finish, {});
            }
            return done;
        },
        // Generous: the whole session runs inside this wait, and a loaded machine (the
        // sanitizer runs) can take tens of seconds to start processes and bus peers.
        std::chrono::seconds(120));
    CleanupAllMessageTargetMacSingletonInstances();
    return done ? 0 : 1;
}

// Ends without exit handlers, as the house's helper processes do: on a loaded machine an
// editor stayed alive past its own wait after the session had ended (in whole suite
// runs), and what is under test is the session, not this helper's exit.
int main(int argc, char** argv)
{
    const int code = RunFakeEditor(argc, argv);
    std::fflush(nullptr);
    std::_Exit(code);
}
