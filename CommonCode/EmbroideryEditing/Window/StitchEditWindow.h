#pragma once
// The window's side of stitch-edit mode: the stitch-edit view shown by the editing
// window's screen view, with its cursor, zoom and document and the picture of the
// design under edit, the colour-change and stop sheets shown over the window, and the
// mode's steps on the window's undo manager, cleared when the mode ends.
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

class CDrawContext;

// The stitch-edit view of an editing window's screen view: zoom, cursor pictures and
// redraws are the screen view's, and the sheets go over its window.
class CEmbroideryStEditViewOSX : public CEmbroideryStitchEditView,
                                 public std::enable_shared_from_this<CEmbroideryStEditViewOSX> {
public:
    // The screen view is in its window already.
    CEmbroideryStEditViewOSX(const std::shared_ptr<CEmbroideryDocument>& document,
                             const std::shared_ptr<IEditingViewHost>& screen);
    ~CEmbroideryStEditViewOSX() override;

    void SetDelegate(std::shared_ptr<IStitchCommandDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<IEditingViewHost> GetScreenView() const { return m_screen.lock(); }

    float GetCurrentZoom() override;
    std::shared_ptr<CEmbroideryDocument> GetDocument() override { return m_document.lock(); }
    void SetCursor(cursorType type) override { m_cursors.Show(type); }
    bool IsCursorSet(cursorType type) override { return m_cursors.IsShown(type); }
    void ZoomInToRectangle(CommonTypes::RectI rectangle) override;
    void OnSelectionChanged() override { Redraw(); }
    void OnCurrentToolChanged() override { Redraw(); }
    void UI_AddColourCommand(CommonTypes::PointI point) override;
    void UI_AddStopCommand(CommonTypes::PointI point) override;

    bool Initialize() override;
    bool Finalize() override;
    int AddUndo(const std::wstring& text) override;

    // The design under edit as the screen shows it: the stitches of the draw range in
    // visible colour blocks. The picture is made again only when they or the zoom changed.
    void DrawEditedDesign(CDrawContext& draw);
    // The document's other designs, dimmed behind the design under edit.
    void DrawGhostDesigns(CDrawContext& draw, QorPlatform::Graphics::GraphicsContext& context);
    // How many pictures of the design under edit were made (for tests).
    size_t PicturesMade() const { return m_picturesMade; }

private:
    void ClearWindowSteps();
    void Redraw();
    // Shows the delegate's sheet over the window; on OK inserts what the delegate answers.
    template <class Answer, class Insert>
    void AskThenInsert(std::shared_ptr<QorPlatform::AppKit::Window> (IStitchCommandDelegate::*makeSheet)(),
                       Answer answer, Insert insert);

    std::weak_ptr<CEmbroideryDocument> m_document;
    std::weak_ptr<IEditingViewHost> m_screen;
    std::shared_ptr<IStitchCommandDelegate> m_delegate;
    // A target of its own, so that the mode's steps leave with the mode.
    std::shared_ptr<DocumentUndoBridge> m_steps;
    EditingCursorCache m_cursors;
    std::unique_ptr<ICachedImage> m_picture;
    uint64_t m_pictureKey = 0;
    size_t m_picturesMade = 0;
};

// How strongly the other designs show through in the mode.
inline constexpr double kGhostDesignOpacity = 0.2;

// The undo name of the document step that leaving the mode records.
inline constexpr const wchar_t* kStitchEditStepName = L"Edit Stitches";

// Makes the view current in the document and on its screen view and starts the mode;
// when there is nothing to edit the design view stays current and the result is false.
bool EnterStitchEditMode(CEditingWindowDocument& document, const std::shared_ptr<CEmbroideryStEditViewOSX>& view);
// Writes the stitches back, makes the design view current again (on the screen view too)
// and records one document step; false, still in the mode, when the stitches could not
// be written.
bool LeaveStitchEditMode(CEditingWindowDocument& document);

} // namespace QorSoftware::EmbroideryEditing
