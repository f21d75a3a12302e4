#pragma once
// The window's side of stitch-edit mode: the stitch-edit view with its cursor, zoom and
// document, the colour-change and stop sheets shown over the window, and the mode's
// steps on the window's undo manager, cleared when the mode ends.
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/Window/WindowUndo.h"
#include "Platform/AppKit/Window.h"

#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

// The editor windows' thread picker and stop-comment sheet. The answer is read only
// after the sheet ended with OK; any other end is a cancel and changes nothing.
class IStitchCommandDelegate {
public:
    virtual ~IStitchCommandDelegate() = default;
    virtual std::shared_ptr<QorPlatform::AppKit::Window> MakeThreadSheet() = 0;
    virtual optional<Qh4::CEmbThread> ChosenThread(QorPlatform::AppKit::Window& sheet) = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::Window> MakeStopSheet() = 0;
    virtual optional<std::wstring> ChosenText(QorPlatform::AppKit::Window& sheet) = 0;
};

class CEmbroideryStEditViewOSX : public CEmbroideryStitchEditView,
                                 public std::enable_shared_from_this<CEmbroideryStEditViewOSX> {
public:
    CEmbroideryStEditViewOSX(const std::shared_ptr<CEmbroideryDocument>& document,
                             const std::shared_ptr<QorPlatform::AppKit::Window>& window);
    ~CEmbroideryStEditViewOSX() override;

    void SetDelegate(std::shared_ptr<IStitchCommandDelegate> delegate) { m_delegate = std::move(delegate); }
    void SetZoom(float zoom) { m_zoom = zoom; }

    float GetCurrentZoom() override { return m_zoom; }
    std::shared_ptr<CEmbroideryDocument> GetDocument() override { return m_document.lock(); }
    void SetCursor(cursorType type) override { m_cursor = type; }
    bool IsCursorSet(cursorType type) override { return m_cursor == type; }
    void UI_AddColourCommand(CommonTypes::PointI point) override;
    void UI_AddStopCommand(CommonTypes::PointI point) override;

    bool Initialize() override;
    bool Finalize() override;
    int AddUndo(const std::wstring& text) override;

private:
    void ClearWindowSteps();
    // Shows the delegate's sheet over the window; on OK inserts what the delegate answers.
    template <class Answer, class Insert>
    void AskThenInsert(std::shared_ptr<QorPlatform::AppKit::Window> (IStitchCommandDelegate::*makeSheet)(),
                       Answer answer, Insert insert);

    std::weak_ptr<CEmbroideryDocument> m_document;
    std::weak_ptr<QorPlatform::AppKit::Window> m_window;
    std::shared_ptr<IStitchCommandDelegate> m_delegate;
    // A target of its own, so that the mode's steps leave with the mode.
    std::shared_ptr<DocumentUndoBridge> m_steps;
    float m_zoom = 1.0f;
    int m_cursor = -1;
};

// The undo name of the document step that leaving the mode records.
inline constexpr const wchar_t* kStitchEditStepName = L"Edit Stitches";

// Makes the view current and starts the mode; when there is nothing to edit the design
// view stays current and the result is false.
bool EnterStitchEditMode(CEditingWindowDocument& document, const std::shared_ptr<CEmbroideryStEditViewOSX>& view);
// Writes the stitches back, makes the design view current again and records one
// document step; false, still in the mode, when the stitches could not be written.
bool LeaveStitchEditMode(CEditingWindowDocument& document);

} // namespace QorSoftware::EmbroideryEditing
