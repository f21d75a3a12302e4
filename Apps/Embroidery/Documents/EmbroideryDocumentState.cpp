// The document's state: hoop and document area, the engine accessors, undo over the
// core's snapshots, the change step, the edited-font notice and validation by name.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/InterfaceTools/RibbonLimit.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UndoManager.h"
#include "SkeinhubUI1/Integration/CheckUpdate/CheckUpdate.h"

#include <cmath>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::IBaseElement;

// ---- the hoop

std::shared_ptr<QORHoopIdentifier> EmbroideryDocument::hoopId() const
{
    // The core document owns the hoop reference. It is resolved through the shared database on
    // each call and nothing is cached here, so callers must expect null when there is no core or
    // no hoop.
    if (!m_commonDoc)
        return nullptr;
    const auto ref = m_commonDoc->GetHoop();
    if (!ref)
        return nullptr;
    auto database = SharedData::Shared().hoopDatabase();
    return QORHoopIdentifier::hoopFromHoopRef(*ref, database.get());
}

// A null hoop is ignored, so this cannot clear the hoop. The reference goes into the core first
// because hoopHasBeenChanged reads it back from there.
void EmbroideryDocument::setHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop)
{
    if (!hoop || !m_commonDoc)
        return;
    m_commonDoc->SetHoop(hoop->getHoopRef());
    hoopHasBeenChanged();
}

void EmbroideryDocument::hoopHasBeenChanged()
{
    // This must stay paired with DidChangeValueForKey below; an early return between the two would
    // leave observers with an unfinished change.
    WillChangeValueForKey("hoopId");
    auto hoop = hoopId();
    const auto size = hoop ? hoop->hoopSize() : QorPlatform::Graphics::SizeF{};
    // The margin is added on both sides: a hoop 360 wide gives 360 plus two margins. A missing
    // hoop or a negative size counts as zero, which leaves just the margins.
    m_documentSize = Foundation::Size{std::max(0.0, double(size.width)) + 2 * kDocumentMargin,
                                      std::max(0.0, double(size.height)) + 2 * kDocumentMargin};
    // This reaches beyond the document: the hoop is also stored as the default in the shared
    // settings.
    if (hoop)
        SharedData::Shared().configureSettings().setDefaultHoop(hoop.get());
    DidChangeValueForKey("hoopId");
    if (m_mainWindowController)
        m_mainWindowController->updateDocumentSize();
}

void EmbroideryDocument::updateInHoop()
{
    // Recomputes the hoop fit for the whole list and then redraws, so callers need no separate
    // updateView. A non-null list also proves that m_commonDoc is set, which the next lines rely
    // on.
    auto list = getDesignsList();
    if (!list)
        return;
    EmbroideryEditing::GetRibbonDrawablesInput input;
    if (const auto ref = m_commonDoc->GetHoop())
        input.hoop = *ref;
    input.elements = list.get();
    // The callback holds the core weakly, so it does not extend the core's life. It returns a raw
    // pointer to a tool that it does not keep alive itself.
    std::weak_ptr<CEmbroideryDocumentOSX> core = m_commonDoc;
    input.currentTool = [core]() -> EmbroideryEditing::Tool* {
        auto doc = core.lock();
        auto view = doc ? doc->GetCurrentView() : nullptr;
        return view ? view->GetCurrentTool().get() : nullptr;
    };
    const auto ribbon = EmbroideryEditing::MaybeGetRibbonDrawables(input);
    // Sizes are rounded to the nearest whole unit, not cut off: 359.6 becomes 360.
    const CommonTypes::SizeI hoopSize{int32_t(std::lround(double(input.hoop.width))),
                                      int32_t(std::lround(double(input.hoop.height)))};
    list->SetInHoop(hoopSize, ribbon ? ribbon->limit : optional<CommonTypes::RectI>{});
    if (m_mainWindowController)
        m_mainWindowController->updateView();
}

// ---- the engine

std::shared_ptr<EmbroideryEditing::CDesignElementList> EmbroideryDocument::getDesignsList() const
{
    return m_commonDoc ? m_commonDoc->GetDesignList() : nullptr;
}

std::shared_ptr<IBaseElement> EmbroideryDocument::getCurrentSelection() const
{
    return m_commonDoc ? m_commonDoc->GetCurrentSelection() : nullptr;
}

int EmbroideryDocument::getDesignsSelectedCount() const
{
    auto list = getDesignsList();
    return list ? list->DesignsSelected() : 0;
}

int EmbroideryDocument::getNumberOfSelectedRibbonSubdesigns() const
{
    auto list = getDesignsList();
    if (!list)
        return 0;
    int count = 0;
    list->EnumerateElements(true, [&](std::shared_ptr<IBaseElement>& e) {
        if (std::dynamic_pointer_cast<EmbroideryEditing::CRibbonElement>(e) && e->IsSelected(EmbroideryEditing::AnySelected))
            ++count;
        return true;
    });
    return count;
}

void EmbroideryDocument::SetAllDesignsSelected(bool selected)
{
    if (auto list = getDesignsList())
        list->SetAllDesignsSelected(selected);
}

void EmbroideryDocument::UpdateAllDesigns()
{
    if (auto list = getDesignsList())
        list->UpdateAllElements();
}

bool EmbroideryDocument::editMode() const { return m_commonDoc && m_commonDoc->IsStitchEditMode(); }

bool EmbroideryDocument::HasDesigns() const
{
    auto list = getDesignsList();
    return list && list->NbOfDesigns(false) > 0;
}

bool EmbroideryDocument::IsDocumentEdited() const
{
    // The stitch editor's own steps, and edits made before stitch editing began.
    if (editMode() && m_commonDoc->IsUndoValid())
        return true;
    // Outside the stitch editor's check above, a document without designs counts as unedited
    // whatever the base class has recorded.
    if (!HasDesigns())
        return false;
    return Document::IsDocumentEdited();
}

CommonTypes::PointI EmbroideryDocument::getDesignScreenPosition() const
{
    auto list = getDesignsList();
    const int32_t n = list ? int32_t(list->NbOfDesigns(false)) : 0;
    if (n == 0)
        return {0, 0};
    // Places go round in rings, and each full ring moves one step further out. With eight places
    // to a ring, one design gives i = 0 and d = one step, so (0, step); eight give i = 7, so
    // (-step, step); nine wrap to i = 0 with d = two steps, so (0, 2 * step).
    const int32_t i = (n - 1) % kDesignsPerRing;
    const int32_t d = kDesignRingStep * ((n - 1) / kDesignsPerRing + 1);
    static constexpr int kRing[kDesignsPerRing][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    return {kRing[i][0] * d, kRing[i][1] * d};
}

bool EmbroideryDocument::pasteboardContainsImage() const
{
    // Asks only which types are on offer, without reading the image data. An empty answer means
    // neither PNG nor TIFF is there.
    auto& general = AppKit::Pasteboard::General();
    return !general.AvailableTypeFromArray({AppKit::kPasteboardTypePNG, AppKit::kPasteboardTypeTIFF}).empty();
}

// ---- undo

void EmbroideryDocument::StepTaken()
{
    // Both undo and redo end here. The selection is reported first, then either the stitch
    // editor's view is refreshed or the hoop fit is worked out again, since the step may have
    // moved designs.
    if (m_mainWindowController)
        m_mainWindowController->onSelectionChanged();
    if (editMode()) {
        if (m_mainWindowController)
            m_mainWindowController->updateEditView();
    } else {
        updateInHoop();
    }
}

void EmbroideryDocument::undoAction()
{
    if (!m_commonDoc)
        return;
    // This steps through the core's own snapshots; undoViaDocUndoManager goes through the
    // document's undo manager instead.
    m_commonDoc->UndoAction();
    StepTaken();
}

void EmbroideryDocument::redoAction()
{
    if (!m_commonDoc)
        return;
    m_commonDoc->RedoAction();
    StepTaken();
}

void EmbroideryDocument::undoViaDocUndoManager()
{
    if (auto manager = GetUndoManager())
        manager->Undo();
}

void EmbroideryDocument::undoCheckpoint(const std::string& actionName)
{
    if (m_commonDoc)
        m_commonDoc->AddUndo(ExpandUtf8(actionName), false);
}

bool EmbroideryDocument::validateUndoAction() const { return m_commonDoc && m_commonDoc->IsUndoValid(); }
bool EmbroideryDocument::validateRedoAction() const { return m_commonDoc && m_commonDoc->IsRedoValid(); }
std::string EmbroideryDocument::undoString() const { return m_commonDoc ? Utf16ToUtf8(m_commonDoc->UndoString()) : std::string(); }
std::string EmbroideryDocument::redoString() const { return m_commonDoc ? Utf16ToUtf8(m_commonDoc->RedoString()) : std::string(); }

// ---- the change step

void EmbroideryDocument::updateDocumentWithOption(int option, const char* actionName)
{
    if (!m_commonDoc)
        return;
    // The tool is reset before the option is checked, so this happens even for an option that is
    // then rejected.
    if (auto view = m_commonDoc->GetCurrentView())
        view->ResetToolToPreviousOrSelection(false);
    // Leaving here, before the checkpoint, keeps an unknown option from adding an undo step.
    if (option < 0 || option > 2)
        return;
    if (actionName)
        undoCheckpoint(actionName);
    // Option 0 redraws the view and the control panel, 1 refreshes the panel alone, and 2
    // recomputes the hoop fit, which redraws the view but leaves the panel as it is.
    switch (option) {
    case 0:
        if (m_mainWindowController) {
            m_mainWindowController->updateView();
            m_mainWindowController->updateControlPanel();
        }
        break;
    case 1:
        if (m_mainWindowController)
            m_mainWindowController->updateControlPanel();
        break;
    default:
        updateInHoop();
        break;
    }
}

// ---- the edited font

void EmbroideryDocument::handleIsUpdateWithUuid(const std::string& fontId)
{
    // The elements are drawn and edited on the main thread: they change only there.
    if (!Foundation::IsMainThread()) {
        // The queued call holds the document weakly and its own copy of the id, so a document
        // destroyed before the main thread gets to it is simply skipped.
        std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
        Foundation::DispatchAsyncMain([weak, fontId] {
            if (auto d = weak.lock())
                d->RegenerateLetteringUsing(fontId);
        });
        return;
    }
    RegenerateLetteringUsing(fontId);
}

void EmbroideryDocument::RegenerateLetteringUsing(const std::string& fontId)
{
    // An empty id is refused because it would otherwise match any lettering whose fontUUID is
    // empty.
    auto list = getDesignsList();
    if (!list || fontId.empty())
        return;
    const std::wstring id = ExpandUtf8(fontId);
    bool changed = false;
    list->EnumerateElements(true, [&](std::shared_ptr<IBaseElement>& e) {
        auto lettering = std::dynamic_pointer_cast<EmbroideryEditing::CLettering>(e);
        if (!lettering)
            return true;
        EmbroideryEditing::LetteringProperties properties;
        lettering->GetLetterProperties(properties);
        if (properties.fontUUID != id)
            return true;
        // The cached font data has to go before UpdateElement, or the lettering could be rebuilt
        // from the font as it was before the edit.
        lettering->InvalidateFontDatabase();
        lettering->UpdateElement();
        changed = true;
        return true;
    });
    // One redraw after the loop covers all the changed letterings, and none is made when no
    // lettering uses the font.
    if (changed && m_mainWindowController)
        m_mainWindowController->updateView();
}

void EmbroideryDocument::documentNowActive(bool active)
{
    // m_check doubles as the "already started" mark. It is not cleared on deactivation, so
    // switching back to the document does not start a second check.
    if (!active || m_check)
        return;
    m_check = Foundation::Make<CheckUpdate>();
    m_check->checkForUpdateUsingAutomatic(true, m_mainWindowController ? m_mainWindowController->GetWindow() : nullptr);
}

void EmbroideryDocument::Close()
{
    // The check was given the document's window, so it is cancelled before the base class closes.
    if (m_check)
        m_check->cancelCheck();
    // The helper holds the document; letting it go ends that cycle.
    m_sendHelper.reset();
    Document::Close();
}

// ---- validation

bool EmbroideryDocument::validateUserInterfaceItem(const Foundation::Value& item)
{
    // The action stays empty for an item that is not a menu item. Such an item matches no special
    // case and is enabled at the end.
    std::string action;
    if (auto menuItem = item.As<AppKit::MenuItem>())
        action = menuItem->Action().Name();
    // The resize-or-rescale switch shows the selection's answer, off when it has none.
    if (action == "toggleResizeRescale:") {
        // The answer has three states: yes, no, and none for a missing controller or a selection
        // without one. Only yes sets the tick; the item stays enabled in each case.
        const auto answer = m_mainWindowController ? m_mainWindowController->resizeNotRescale() : std::nullopt;
        if (auto menuItem = item.As<AppKit::MenuItem>())
            menuItem->SetState(answer && *answer ? 1 : 0);
        return true;
    }
    // The selector's colon and what follows are cut off, so "showGrid:" is logged as
    // "validate_showGrid". A name without a colon is kept whole, because substr accepts npos as
    // its length.
    const std::string name = action.substr(0, action.find(':'));
    Foundation::Log("Document Validate does not respond to %s", ("validate_" + name).c_str());
    // The model's own answer: a target exists.
    return true;
}

} // namespace QorSoftware::Studio
