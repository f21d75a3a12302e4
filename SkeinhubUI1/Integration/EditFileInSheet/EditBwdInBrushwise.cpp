/*
 * Lets an outside editor work on a BWD document while a waiting sheet covers the parent window.
 * EditBwdInSheet opens the sheet, then builds the session with its callbacks and starts it; the
 * session launches the editor, passes on changed bytes and reports its state to the sheet.
 * Everything ends through the sheet's completion, which finishes the session and then lets the
 * caller know. Callbacks can come from other threads, so the process id and the update counter are
 * atomics shared between them.
 */
#include "SkeinhubUI1/Integration/EditFileInSheet/EditBwdInBrushwise.h"

#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Uuid.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Task.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Integration/EditFileInSheet/EditFileInSheet.h"

#include <atomic>
#include <unistd.h>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace IPC = QorSoftware::IPC;

namespace QorMac {

namespace {

// The edit state a window resets once its sheet has gone.
constexpr double kEditEndHopSeconds = 0.01;

// Looked up once, on first use, and kept for the life of the program, so the reference stays
// valid.
const std::string& FailedToStartBrushwiseText()
{
    static const std::string text = ProgramLocalizedString(kFailedToStartBrushwise);
    return text;
}

// On the main thread the work is done before this returns; from any other thread it is queued and
// the caller goes on.
void OnMainThread(std::function<void()> work)
{
    if (Foundation::IsMainThread())
        work();
    else
        Foundation::DispatchAsyncMain(std::move(work));
}

} // namespace

Foundation::Error BrushwiseNotFoundError() { return {kEmbroideryErrorDomain, int(kFailedToStartBrushwiseCode), {}}; }

// The description is the main text, and the error adds only its recovery suggestion, if it has
// one. The alert is returned without being shown.
std::shared_ptr<AppKit::Alert> AlertForError(const Foundation::Error& error, const std::string& description)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Warning);
    alert->SetMessageText(description);
    if (error.recoverySuggestion)
        alert->SetInformativeText(*error.recoverySuggestion);
    alert->AddButton(ProgramLocalizedString("OK"));
    return alert;
}

// Translates the options into the session's delegate. The callbacks capture copies and shared
// pointers, so they stay valid after the options have gone.
std::shared_ptr<IPC::CEditBwdInBrushwiseSession> MakeEditBwdInBrushwiseSession(EditBwdInBrushwiseOptions options)
{
    IPC::CEditBwdInBrushwiseSession::Delegate d;
    d.messageTarget = IPC::GetMessageTargetMac(IPC::EMessageTarget::ManyToMany);
    d.instigatorPid = static_cast<uint32_t>(::getpid());
    d.sessionId = QorSoftware::MakeUuidRandom();
    d.fileBytes = options.bwdBytes;
    // Written by the start before the session can report that the editor is editing.
    auto editorPid = std::make_shared<std::atomic<uint32_t>>(0);
    d.launchEditor = [editorPid, url = options.editorApplicationURL,
                      present = options.presentAlert]() -> QorSoftware::optional<uint32_t> {
        // An application given by the caller wins over the search for the installed program.
        const auto location = url ? url : QorSoftware::FindBinary::FindSuiteProgram(kBrushwiseProgram, kBrushwiseDesktopId);
        std::optional<pid_t> pid;
        std::string description = FailedToStartBrushwiseText();
        // This error stands when no program was found. A program that was found but did not launch
        // replaces it below with a text naming its path.
        Foundation::Error error = BrushwiseNotFoundError();
        if (location) {
            // Always a new process of its own, never a running copy.
            pid = Foundation::LaunchDetachedProcess(*location, {IPC::kEditBwdInBrushwiseLaunchOption});
            if (!pid) {
                error = {"posix", 0, std::string("The program \"") + *location + "\" could not be started."};
            }
        }
        if (!pid) {
            if (present)
                present(AlertForError(error, description));
            // No process id tells the session that the launch failed. The alert is handed out
            // before this, since the result carries no reason.
            return QorSoftware::nullopt;
        }
        editorPid->store(static_cast<uint32_t>(*pid));
        return static_cast<uint32_t>(*pid);
    };
    d.sendMessage = [](IPC::IMessageTarget*, IPC::EMessageTarget channel, const IPC::MessageBytes& bytes) {
        IPC::SendMessageToTarget(channel, bytes);
    };
    // Shared because the callback may be copied: all copies go on with the same numbering.
    auto counter = std::make_shared<std::atomic<uint32_t>>(0);
    d.onFileBytesUpdated = [counter, received = options.onBytesReceived](const IPC::MessageBytes& bytes) {
        if (bytes.empty() || !received)
            return;
        // The first bytes passed on get number 0, the next 1. Empty updates return earlier and use
        // up no number. There is no move to the main thread here, so the receiver runs on the
        // calling thread.
        received(std::vector<uint8_t>(bytes.begin(), bytes.end()), counter->fetch_add(1));
    };
    // Holds the sheet weakly, so an editor that finishes after the sheet has gone only brings this
    // program to the front.
    d.onEditorFinished = [weak = options.sheet] {
        OnMainThread([weak] {
            if (auto sheet = weak.lock())
                sheet->finishAsEndingInEditor();
            ActivateProgramWithPid(::getpid());
        });
    };
    // This callback holds the sheet strongly, so the session keeps the sheet alive until the
    // session itself is let go.
    d.onDialogState = [sheet = options.sheet.lock(), editorPid](IPC::CEditBwdInBrushwiseSession::EDialogState state) {
        if (!sheet)
            return;
        if (state == IPC::CEditBwdInBrushwiseSession::EDialogState::Opening) {
            sheet->updateStatusTextOnMainThread(ProgramLocalizedString(kOpeningBrushwise));
        } else if (state == IPC::CEditBwdInBrushwiseSession::EDialogState::Editing) {
            sheet->updateStatusTextOnMainThread(ProgramLocalizedString(kEditingInBrushwise));
            sheet->setPidOfEditingApplication(editorPid->load());
        }
    };
    return std::make_shared<IPC::CEditBwdInBrushwiseSession>(std::move(d));
}

bool EditBwdInSheet(const std::vector<uint8_t>& bwd, const std::shared_ptr<AppKit::Window>& window,
                    const std::string& helpIdentifier, std::function<void(std::vector<uint8_t>, uint32_t)> onChange,
                    std::function<void()> onEnd)
{
    if (!window)
        return false;
    // The sheet is opened before the session exists, so that it can show the session's first
    // status text.
    auto sheet = Foundation::Make<EditFileInSheet>();
    sheet->setHelpId(helpIdentifier);
    // The session lives until the sheet has ended; the completion lets go of both.
    auto session = std::make_shared<std::shared_ptr<IPC::CEditBwdInBrushwiseSession>>();
    // Shared with the completion, which has to tell an edit that ran from one that never started.
    auto started = std::make_shared<bool>(false);
    window->BeginSheet(sheet->GetWindow(), [sheet, session, started, onEnd](long) mutable {
        // Finishing comes before letting go, while the session is still there to be told. The
        // reset also breaks the ring in which the completion holds the session and the session's
        // callback holds the sheet.
        if (*session)
            (*session)->FinishEditingSession();
        session->reset();
        sheet.reset();
        // After a failed start the caller already has false as its answer, so onEnd is left out.
        if (!*started)
            return;
        // The short timer lets this completion return first, so onEnd meets a window that is done
        // with the sheet and can open another.
        Foundation::Timer::Scheduled(kEditEndHopSeconds, false, [onEnd](Foundation::Timer&) {
            if (onEnd)
                onEnd();
        });
    });
    EditBwdInBrushwiseOptions options;
    options.bwdBytes = bwd;
    options.sheet = sheet;
    options.onBytesReceived = std::move(onChange);
    std::weak_ptr<AppKit::Window> parent = window;
    // The parent is held weakly: if it closes before the queued block runs, the alert is dropped.
    options.presentAlert = [parent](const std::shared_ptr<AppKit::Alert>& alert) {
        // Once the waiting sheet has gone from the window.
        Foundation::DispatchAsyncMain([parent, alert] {
            if (auto w = parent.lock())
                alert->BeginSheetModal(w, [](long) {});
        });
    };
    *session = MakeEditBwdInBrushwiseSession(std::move(options));
    *started = (*session)->StartEditingSession();
    if (!*started) {
        // Closes the waiting sheet, which would otherwise stay on the window with no editor to end
        // it.
        sheet->finishAsEndingInEditor();
        return false;
    }
    return true;
}

} // namespace QorMac
