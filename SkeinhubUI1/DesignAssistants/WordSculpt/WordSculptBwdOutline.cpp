/*
 * Feeds drawing bytes to the word sculpt controller as its outline, either from a chosen file or
 * from an edit session in the drawing program. A file is handled in one pass and its error is told
 * at once. An edit makes a Receiver, which the session's callbacks share; each package overwrites
 * the error there, and the end of the session starts a timer that reads it, resets the editing
 * state and shows the message. The Receiver's lock guards that error between the listener thread
 * and the main thread.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptBwdOutline.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

void AssignBwdFileBytesAndHandleError(const std::vector<uint8_t>& bytes,
                                      QorSoftware::WordSculpt::IWordSculptController& controller,
                                      std::optional<WordSculptBwdError>& error)
{
    if (bytes.empty())
        return;
    // Packages of an edit session reach this point without the size limit that the file read
    // applies. Exactly the limit still passes.
    if (bytes.size() > kWordSculptMaxBwdBytes) {
        error = WordSculptBwdError::Unreadable;
        return;
    }
    const auto answer = controller.SetShapeFromBwdFileBytes(bytes);
    // No answer means success and clears an older error: a package refused with NoPath followed by
    // an accepted one leaves nothing to report.
    error = answer ? std::optional<WordSculptBwdError>(*answer) : std::nullopt;
}

std::string MessageForBwdError(std::optional<WordSculptBwdError> error)
{
    if (!error)
        return {};
    switch (*error) {
    case WordSculptBwdError::NoClosedPath:
    case WordSculptBwdError::NoPath:
        return "No shape found. Please draw a closed line for use in Word Sculpt.";
    case WordSculptBwdError::Unreadable:
        return "Error. Couldn't read the bwd file.";
    }
    return {};
}

void RaiseErrorForReceivingBwd(const std::string& message, const std::shared_ptr<AppKit::Window>& window)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText(ProgramLocalizedString(message));
    // The completion callback does nothing but hold the alert, so the alert can outlive this
    // function while the sheet is open.
    if (window)
        alert->BeginSheetModal(window, [alert](long) {});
    else
        alert->RunModal();
}

// The packages of one edit, from the session's listener thread: each goes to the
// controller at once, and its answer replaces the one before.
struct WordSculptBwdOutline::Receiver {
    std::weak_ptr<WordSculptParams> params;
    mutable std::mutex lock;
    std::optional<WordSculptBwdError> error;

    void Take(const Bytes& bytes)
    {
        auto model = params.lock();
        if (!model)
            return;
        // Held through the controller call, so packages are taken one at a time and Error() waits
        // for the answer. The mutex is not recursive: nothing the controller calls on this thread
        // may ask for Error().
        std::lock_guard guard(lock);
        AssignBwdFileBytesAndHandleError(bytes, *model->getWordSculptController(), error);
    }
    std::optional<WordSculptBwdError> Error() const
    {
        std::lock_guard guard(lock);
        return error;
    }
};

void WordSculptBwdOutline::Describe(Foundation::ClassBuilder<WordSculptBwdOutline>& c)
{
    c.Property("canEditShapes", &WordSculptBwdOutline::canEditShapes)
        .Property("isEditingBwd", &WordSculptBwdOutline::isEditingBwd)
        .Action("openShapeAction:", &WordSculptBwdOutline::openShapeAction)
        .Action("newShapeAction:", &WordSculptBwdOutline::newShapeAction)
        .Action("editShapeAction:", &WordSculptBwdOutline::editShapeAction);
}

WordSculptBwdOutline::WordSculptBwdOutline(std::weak_ptr<WordSculptParams> params, std::shared_ptr<IDrawingPictures> drawings)
    : m_params(std::move(params)), m_drawings(std::move(drawings))
{
}

WordSculptBwdOutline::~WordSculptBwdOutline() = default;

std::shared_ptr<AppKit::Window> WordSculptBwdOutline::hostWindow() const
{
    auto params = m_params.lock();
    auto host = params ? params->wordSculpt() : nullptr;
    return host ? host->hostWindow() : nullptr;
}

std::optional<WordSculptBwdError> WordSculptBwdOutline::lastBwdError() const
{
    return m_receiver ? m_receiver->Error() : std::nullopt;
}

void WordSculptBwdOutline::openShapeAction(const Sender&)
{
    auto params = m_params.lock();
    if (!params)
        return;
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetCanChooseFiles(true);
    panel->SetCanChooseDirectories(true);
    panel->SetAllowsMultipleSelection(false);
    panel->SetAllowedFileTypes({"bwd"});
    if (panel->RunModal() != AppKit::kModalResponseOK || panel->URLs().empty())
        return;
    // A file that cannot be read is told as after an edit, not passed over in silence.
    const auto bytes = QorReadFileBytes(panel->URLs().front(), kWordSculptMaxBwdBytes);
    // A local error, so opening a file leaves the one kept for a running edit alone.
    std::optional<WordSculptBwdError> error;
    if (!bytes || bytes->empty())
        error = WordSculptBwdError::Unreadable;
    else
        AssignBwdFileBytesAndHandleError(*bytes, *params->getWordSculptController(), error);
    if (const auto message = MessageForBwdError(error); !message.empty())
        RaiseErrorForReceivingBwd(message, hostWindow());
}

void WordSculptBwdOutline::newShapeAction(const Sender&)
{
    auto params = m_params.lock();
    if (!params || !canEditShapes())
        return;
    // Without a hoop the canvas is 1000 x 1000 units of 0.1 mm, that is 100 x 100 mm.
    const SizeI canvas = params->hoopSize().value_or(SizeI{kNewDrawingSide, kNewDrawingSide});
    editBwdInBrushwise(m_drawings->EmptyBwd(canvas));
}

void WordSculptBwdOutline::editShapeAction(const Sender&)
{
    auto params = m_params.lock();
    if (!params || !canEditShapes())
        return;
    editBwdInBrushwise(params->getWordSculptController()->GetEditableBwdFileBytes());
}

void WordSculptBwdOutline::editBwdInBrushwise(const Bytes& bytes)
{
    if (!canEditShapes())
        return;
    auto receiver = std::make_shared<Receiver>();
    receiver->params = m_params;
    m_receiver = receiver;
    // Weak, so a session does not keep this helper alive. shared_from_this needs the helper to be
    // owned by a shared_ptr already.
    std::weak_ptr<WordSculptBwdOutline> weak = std::static_pointer_cast<WordSculptBwdOutline>(shared_from_this());
    // Captures the receiver alone, since packages come on another thread and must not touch the
    // helper's own members.
    const auto onChange = [receiver](Bytes package, uint32_t) { receiver->Take(package); };
    const auto onEnd = [weak, receiver] {
        if (auto self = weak.lock())
            self->editEnded(receiver);
    };
    // Raised before the session starts, so that a failed start can lower it again below.
    Foundation::SetObserved(*this, "isEditingBwd", m_editing, true);
    // When the program cannot be started the sheet is gone at once and nothing is told.
    if (!m_drawings->StartEditSession(bytes, hostWindow(), kHelpIdentifier, onChange, onEnd))
        resetEditBwdState();
}

void WordSculptBwdOutline::editEnded(const std::shared_ptr<Receiver>& receiver)
{
    std::weak_ptr<WordSculptBwdOutline> weak = std::static_pointer_cast<WordSculptBwdOutline>(shared_from_this());
    // Read once the last package of the finished session has had its time to come.
    Foundation::Timer::Scheduled(kReportDelay, false, [weak, receiver](Foundation::Timer&) {
        auto self = weak.lock();
        if (!self)
            return;
        // Taken before the error is cleared, or the message would be empty.
        const auto message = MessageForBwdError(receiver->Error());
        {
            // The scope frees the lock before the alert, which can block when there is no window.
            std::lock_guard guard(receiver->lock);
            receiver->error.reset();
        }
        // If a second edit began during the delay, m_receiver is already its receiver; the first
        // edit's report then leaves the second's state and flag as they are.
        if (self->m_receiver == receiver)
            self->resetEditBwdState();
        if (!message.empty())
            RaiseErrorForReceivingBwd(message, self->hostWindow());
    });
}

void WordSculptBwdOutline::resetEditBwdState()
{
    m_receiver.reset();
    Foundation::SetObserved(*this, "isEditingBwd", m_editing, false);
}
