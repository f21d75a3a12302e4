#include "EmbroideryEditing/Window/StitchEditWindow.h"

#include "Platform/AppKit/Application.h"

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::AppKit::Window;

CEmbroideryStEditViewOSX::CEmbroideryStEditViewOSX(const std::shared_ptr<CEmbroideryDocument>& document,
                                                   const std::shared_ptr<Window>& window)
    : m_document(document), m_window(window),
      m_steps(QorPlatform::Foundation::Make<DocumentUndoBridge>(document.get()))
{
    m_steps->SetWindow(window);
}

CEmbroideryStEditViewOSX::~CEmbroideryStEditViewOSX()
{
    m_steps->Detach();
    ClearWindowSteps();
}

void CEmbroideryStEditViewOSX::ClearWindowSteps()
{
    if (auto manager = m_steps->GetUndoManager())
        manager->RemoveAllActionsWithTarget(m_steps);
}

template <class Answer, class Insert>
void CEmbroideryStEditViewOSX::AskThenInsert(std::shared_ptr<Window> (IStitchCommandDelegate::*makeSheet)(),
                                             Answer answer, Insert insert)
{
    auto window = m_window.lock();
    auto sheet = m_delegate && window ? ((*m_delegate).*makeSheet)() : nullptr;
    if (!sheet)
        return;
    std::weak_ptr<CEmbroideryStEditViewOSX> self = weak_from_this();
    std::weak_ptr<IStitchCommandDelegate> delegate = m_delegate;
    window->BeginSheet(sheet, [self, delegate, sheet, answer, insert](long code) {
        auto view = self.lock();
        auto d = delegate.lock();
        if (!view || !d || code != QorPlatform::AppKit::kModalResponseOK)
            return;
        if (const auto value = answer(*d, *sheet))
            insert(*view, *value);
    });
}

void CEmbroideryStEditViewOSX::UI_AddColourCommand(CommonTypes::PointI point)
{
    AskThenInsert(
        &IStitchCommandDelegate::MakeThreadSheet,
        [](IStitchCommandDelegate& d, Window& sheet) { return d.ChosenThread(sheet); },
        [point](CEmbroideryStEditViewOSX& v, const Qh4::CEmbThread& thread) { v.InsertColourCommand(point, thread); });
}

void CEmbroideryStEditViewOSX::UI_AddStopCommand(CommonTypes::PointI point)
{
    AskThenInsert(
        &IStitchCommandDelegate::MakeStopSheet,
        [](IStitchCommandDelegate& d, Window& sheet) { return d.ChosenText(sheet); },
        [point](CEmbroideryStEditViewOSX& v, const std::wstring& text) { v.InsertStopCommand(point, text); });
}

bool CEmbroideryStEditViewOSX::Initialize()
{
    ClearWindowSteps();
    return CEmbroideryStitchEditView::Initialize();
}

bool CEmbroideryStEditViewOSX::Finalize()
{
    const bool written = CEmbroideryStitchEditView::Finalize();
    // The history they stepped through is gone.
    ClearWindowSteps();
    return written;
}

int CEmbroideryStEditViewOSX::AddUndo(const std::wstring& text)
{
    const int level = CEmbroideryStitchEditView::AddUndo(text);
    m_steps->StepRecorded(level, text, false);
    return level;
}

bool EnterStitchEditMode(CEditingWindowDocument& document, const std::shared_ptr<CEmbroideryStEditViewOSX>& view)
{
    document.SetStitchEditView(view);
    if (document.InitializeEditMode())
        return true;
    document.SetStitchEditView(nullptr);
    return false;
}

bool LeaveStitchEditMode(CEditingWindowDocument& document)
{
    if (!document.IsStitchEditMode())
        return false;
    auto view = std::dynamic_pointer_cast<CEmbroideryStitchEditView>(document.GetCurrentView());
    // The edits stay in the mode when they cannot be written back.
    if (!view->ReplaceEditedDesign())
        return false;
    document.FinalizeEditMode();
    document.SetStitchEditView(nullptr);
    document.AddUndo(kStitchEditStepName, false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
