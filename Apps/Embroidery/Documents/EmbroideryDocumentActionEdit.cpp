// The commands on the selected designs: the engine's design commands, the suite's
// embroidery clipboard (copy, cut, paste, paste into the hoop's centre), delete and the
// resize-or-rescale switch.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "Localization/ProgramStrings.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::CDesignElementList;
using EmbroideryEditing::IBaseElement;
using Localization::ProgramLocalizedString;

// ---- the engine's design commands

void EmbroideryDocument::RunEngineCommand(bool (EmbroideryEditing::CEmbroideryDocument::*command)(), bool recheckHoop)
{
    // The wrappers below all come through here, so none of them needs its own test for a missing
    // core document.
    if (!m_commonDoc)
        return;
    // The engine records its own named step.
    if (!((*m_commonDoc).*command)())
        return;
    // The name is null because the step is already recorded; pasteAction, by contrast, passes a
    // name here. A command that answers false never gets this far, so nothing is refreshed for it.
    updateDocumentWithOption(1, nullptr);
    // Colour sorting passes false and skips this check; the other wrappers pass true.
    if (recheckHoop)
        updateInHoop();
}

using CoreDocument = EmbroideryEditing::CEmbroideryDocument;
void EmbroideryDocument::duplicateSelected() { RunEngineCommand(&CoreDocument::DesignDuplicateSelected, true); }
void EmbroideryDocument::combineSelected() { RunEngineCommand(&CoreDocument::DesignCombineSelected, true); }
void EmbroideryDocument::combineAll() { RunEngineCommand(&CoreDocument::DesignCombineAll, true); }
void EmbroideryDocument::fixAsStitches() { RunEngineCommand(&CoreDocument::DesignFixAsStitches, true); }
void EmbroideryDocument::rotateDesignFortyFiveDegrees() { RunEngineCommand(&CoreDocument::DesignRotate45, true); }
void EmbroideryDocument::centerDesignInHoop() { RunEngineCommand(&CoreDocument::DesignCenterInHoop, true); }
void EmbroideryDocument::moveDesignInHoop() { RunEngineCommand(&CoreDocument::DesignMoveIntoHoop, true); }
void EmbroideryDocument::colorSortDesign() { RunEngineCommand(&CoreDocument::DesignColorSort, false); }

// ---- delete, cut and copy

void EmbroideryDocument::deleteAction()
{
    if (m_mainWindowController)
        m_mainWindowController->deleteAction();
}

// The copy must come first, because it reads the selection that the delete then removes.
void EmbroideryDocument::cutAction()
{
    copyAction();
    deleteAction();
}

// Gathers source designs in one of two ways and sends them to the pasteboard. In stitch editing
// the selected stitches become one new design; otherwise chosen elements are cloned, finished and
// asked for their source designs.
void EmbroideryDocument::copyAction()
{
    auto list = getDesignsList();
    if (!list)
        return;
    SubDesigns designs;
    if (editMode()) {
        auto view = m_commonDoc ? std::dynamic_pointer_cast<EmbroideryEditing::CEmbroideryStitchEditView>(m_commonDoc->GetCurrentView())
                                : nullptr;
        if (view)
            if (auto design = view->MakeDesignFromSelection())
                designs.push_back(SubDesign(std::move(design)));
    } else {
        // With nothing selected the whole project is copied. With one design of three selected,
        // copyAll is false and the selection test below picks that one.
        const bool copyAll = list->DesignsSelected() == 0;
        const bool descend = m_commonDoc && m_commonDoc->IsIndividualEditMode();
        CDesignElementList chosen;
        list->EnumerateElements(descend, [&](std::shared_ptr<IBaseElement>& element) {
            // Clones go into the temporary list because the finishing calls in the second pass
            // work on the elements themselves; the project's own elements stay as they are.
            if (element && (copyAll || element->IsSelected(EmbroideryEditing::AnySelected)))
                chosen.Add(std::shared_ptr<IBaseElement>(element->Clone(true)));
            return true;
        });
        // This pass always asks to descend, even when the first did not, so designs inside a
        // cloned group are reached too. Elements that are not designs are passed over.
        chosen.EnumerateElements(true, [&](std::shared_ptr<IBaseElement>& element) {
            auto design = std::dynamic_pointer_cast<EmbroideryEditing::IDesignElement>(element);
            if (!design)
                return true;
            // Both finishing calls come before GetSourceDesign, so the design sent out is taken
            // from the completed element.
            design->CreateFinishedElement();
            design->CompleteFinishedElementForSaving();
            if (auto source = design->GetSourceDesign())
                designs.push_back(source);
            return true;
        });
    }
    // Leaves the pasteboard with its former content when there is nothing to copy.
    if (designs.empty())
        return;
    const std::string title = ProgramLocalizedString("Untitled");
    std::shared_ptr<libQh4::Background> background;
    // In stitch editing the background stays null, and the stitches are sent without one.
    if (!editMode() && m_commonDoc)
        background = m_commonDoc->GetBackground();
    auto hoop = hoopId();
    QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns(designs, hoop.get(), background, shared_from_this(), title, {});
}

// ---- paste

void EmbroideryDocument::pasteAction(bool intoCenter)
{
    // The menu rule makes the same pasteboard test, but it is repeated here because the content
    // can change between validation and the command.
    if (!m_commonDoc || !QORPasteboard::isQorEmbroideryPasteAvailable())
        return;
    SubDesigns designs;
    // The four null arguments stand for details this command does not use; it takes just the
    // designs.
    if (!QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, nullptr, nullptr, nullptr))
        return;
    const bool inserted = intoCenter ? m_commonDoc->InsertDesignsInCenterOfHoop(designs) : m_commonDoc->InsertDesigns(designs);
    if (!inserted)
        return;
    // Reached after a successful insert, so a failed paste leaves no named step. The name follows
    // the variant that ran.
    updateDocumentWithOption(0, ProgramLocalizedString(intoCenter ? "Paste Into Center" : "Paste").c_str());
    updateInHoop();
}

// ---- resize or rescale

void EmbroideryDocument::toggleResizeRescale()
{
    if (!m_commonDoc)
        return;
    // The toggle must precede the UI update, which reads the state back from the selection.
    m_commonDoc->ToggleResizeRescaleForSelection();
    updateResizeRescaleUI();
    updateDocumentWithOption(0, nullptr);
    if (m_mainWindowController)
        m_mainWindowController->reloadFilmstripItems();
}

void EmbroideryDocument::updateResizeRescaleUI()
{
    if (!m_commonDoc || !m_mainWindowController)
        return;
    const auto answer = m_commonDoc->GetResizeRescaleFromSelection();
    // An empty answer is passed on as empty and not as false, so the window can tell "no answer"
    // from a definite setting.
    m_mainWindowController->setResizeNotRescale(answer ? std::optional<bool>(*answer) : std::nullopt);
}

} // namespace QorSoftware::Studio
