#pragma once
// The word sculpt outline from a drawing of the paint-and-draw program: opening a BWD
// file, drawing a new shape or editing the current one there. The engine's controller
// reads the bytes and takes the drawing's closed line as the outline; this side only
// moves bytes, keeps the error of the last package received while an edit runs, and
// tells the user once the edit has ended. The assistant keeps one and hands it its
// three buttons' actions. Main thread, except the packages of an edit (any thread).
#include "Platform/AppKit/Document.h"
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Assistants/Pages/IDrawingPictures.h"
#include "WordSculpt/WordSculptController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Window;
}
class WordSculptParams;

using WordSculptBwdError = QorSoftware::WordSculpt::IWordSculptController::EShapeFromBwdError;

// Drawings above the UI model's limit for documents are refused unread.
constexpr uint64_t kWordSculptMaxBwdBytes = QorPlatform::AppKit::kMaxDocumentFileBytes;

// Non-empty bytes go to the controller, and `error` becomes its answer (empty when the
// outline was taken); empty bytes change neither. Bytes over the limit are unreadable.
void AssignBwdFileBytesAndHandleError(const std::vector<uint8_t>& bytes,
                                      QorSoftware::WordSculpt::IWordSculptController& controller,
                                      std::optional<WordSculptBwdError>& error);
// The English message for an error; empty for none.
std::string MessageForBwdError(std::optional<WordSculptBwdError> error);
// The localized message as an informational alert: a sheet on the window, or modal
// without one.
void RaiseErrorForReceivingBwd(const std::string& message, const std::shared_ptr<QorPlatform::AppKit::Window>& window);

class __attribute__((visibility("default"))) WordSculptBwdOutline : public QorPlatform::Foundation::Object {
    QOR_OBJECT(WordSculptBwdOutline, QorPlatform::Foundation::Object)
public:
    using Bytes = std::vector<uint8_t>;
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    using SizeI = QorSoftware::CommonTypes::SizeI;
    static constexpr int32_t kNewDrawingSide = 1000; // 0.1 mm, without a hoop
    static constexpr double kReportDelay = 0.01;
    static constexpr const char* kHelpIdentifier = "WordSculpt_SelectOutline";

    static void Describe(QorPlatform::Foundation::ClassBuilder<WordSculptBwdOutline>& c);
    explicit WordSculptBwdOutline(std::weak_ptr<WordSculptParams> params = {},
                                  std::shared_ptr<IDrawingPictures> drawings = InstalledDrawingPictures());
    ~WordSculptBwdOutline() override;

    // New Shape and Edit Shape need the paint-and-draw program; Open BWD File does not.
    bool canEditShapes() const { return m_drawings && m_drawings->CanEdit(); }
    bool isEditingBwd() const { return m_editing; }

    void openShapeAction(const Sender& sender);
    void newShapeAction(const Sender& sender);
    void editShapeAction(const Sender& sender);
    void editBwdInBrushwise(const Bytes& bytes);
    void resetEditBwdState();

    // The error of the last package of the running edit; empty when it was taken.
    std::optional<WordSculptBwdError> lastBwdError() const;

private:
    struct Receiver;
    void editEnded(const std::shared_ptr<Receiver>& receiver);
    std::shared_ptr<QorPlatform::AppKit::Window> hostWindow() const;

    std::weak_ptr<WordSculptParams> m_params;
    std::shared_ptr<IDrawingPictures> m_drawings;
    // What the running edit's packages write; one per edit, so a late package of an
    // earlier one cannot count for the next.
    std::shared_ptr<Receiver> m_receiver;
    bool m_editing = false;
};
