// The document's viewers (the design player and the 3-D view of the designs in the hoop),
// the split project assistant for a project too large for one hooping, and the two
// sibling programs started from the editor.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Task.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/LifeView/LifeViewWC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include <filesystem>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::IBaseElement;
using EmbroideryEditing::IDesignElement;
using Localization::ProgramLocalizedString;

namespace {

constexpr const char* kTapestrixProgram = "qor-tapestrix";
constexpr const char* kTapestrixDesktopId = "com.skeinhub.dirozarida1.tapestrix";
constexpr const char* kKinweaveProgram = "qor-kinweave";

// Reduces a group of designs to one. An empty group gives null, as does a merge without a result;
// if the merge returns several designs, only the first is used.
EmbroideryDocument::SubDesign ViewerFirstMerged(const EmbroideryDocument::SubDesigns& designs)
{
    if (designs.empty())
        return nullptr;
    auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(designs, true, true,
                                                              Qh4::StitchAlgorithms::AlignmentBehaviour::DropAlignment);
    return merged.empty() ? nullptr : merged.front();
}

} // namespace

// Segment 0 opens the 3-D view and 1 the player; any other number does nothing.
void EmbroideryDocument::previewControl(int64_t segment)
{
    if (segment == 0)
        lifeView();
    else if (segment == 1)
        designPlayer();
}

bool EmbroideryDocument::canDoDesignPlayer() const
{
    auto list = getDesignsList();
    if (!list || list->NbOfDesigns(false) == 0)
        return false;
    bool inHoop = false;
    // Returning false ends the walk, so it stops at the first element found in the hoop. For
    // elements lying outside, inside, outside, the second one ends it and the answer is true.
    // Going on would let the third overwrite the flag with false.
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> element) {
        inHoop = element && element->IsInHoop() == IBaseElement::InHoop;
        return !inHoop;
    });
    return inHoop;
}

EmbroideryDocument::SubDesigns EmbroideryDocument::viewerDesigns() const
{
    SubDesigns designs;
    auto list = getDesignsList();
    if (!list)
        return designs;
    // A finished copy: the document's own list is never touched.
    std::shared_ptr<EmbroideryEditing::CDesignElementList> clone = list->CloneDesigns(true, false);
    // The clone is finished before it is walked, so the source designs collected below are taken
    // after that step.
    clone->CreateFinishedDesigns(false);
    clone->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> element) {
        auto design = std::dynamic_pointer_cast<IDesignElement>(element);
        // Elements outside the hoop, and those without a source design, are left out, so the
        // result can be shorter than the document's list or empty.
        if (design && element->IsInHoop() == IBaseElement::InHoop)
            if (auto source = design->GetSourceDesign())
                designs.push_back(source);
        return true;
    });
    return designs;
}

void EmbroideryDocument::designPlayer()
{
    if (projectHasEmbellishmentSubDesignsAndHoopIsTurnable()) {
        alertEmbellishmentDesignCannotBeSplit();
        return;
    }
    if (m_commonDoc) {
        // Prepared only to look for crossing pearl lines. Other errors do not stop the player, and
        // the prepared designs are not shown: the player gets those of viewerDesigns.
        const auto prepared = m_commonDoc->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::UseHoop, true, true);
        if (prepared.error && *prepared.error == EmbroideryEditing::PrepareDesignsError::CrossingPearlLines) {
            alertForPrepareError(1);
            return;
        }
    }
    // Tested without finishing a copy of the designs, so the costly clone is made only when there
    // is something to play.
    if (!canDoDesignPlayer())
        return;
    LaunchDesignPlayerDocModal(WindowForSheet(), viewerDesigns(), hoopId(), DisplayName(), [](long) {});
}

// Makes the same two checks as the player, but in the other order: a project that fails both gets
// the pearl line alert here and the embellishment alert there.
void EmbroideryDocument::lifeView()
{
    if (m_commonDoc) {
        const auto prepared = m_commonDoc->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::UseHoop, true, true);
        if (prepared.error && *prepared.error == EmbroideryEditing::PrepareDesignsError::CrossingPearlLines) {
            alertForPrepareError(1);
            return;
        }
    }
    if (projectHasEmbellishmentSubDesignsAndHoopIsTurnable()) {
        alertEmbellishmentDesignCannotBeSplit();
        return;
    }
    if (!canDoLifeView())
        return;
    const SubDesigns designs = viewerDesigns();
    auto controller = QorLifeViewWC::initWithDesigns(&designs, hoopId(), DisplayName());
    auto parent = WindowForSheet();
    // A controller that could not be made is treated like one without a window: the command ends
    // quietly.
    auto window = controller ? controller->GetWindow() : nullptr;
    if (!parent || !window)
        return;
    // The window's background picture is not handed to the 3-D view yet: the window
    // controller has none to give.
    parent->BeginSheet(window, [controller, window](long) mutable {
        // The callback belongs to the sheet being closed, so the controller is not released inside
        // it. Ownership moves into a timer with no delay, which drops the controller on a later
        // turn of the run loop. The lambda is mutable because a captured pointer is moved out.
        window->OrderOut();
        Foundation::Timer::Scheduled(0, false, [held = std::move(controller)](Foundation::Timer&) mutable { held.reset(); });
    });
}

void EmbroideryDocument::splitProjectAssistant()
{
    auto list = getDesignsList();
    if (!m_commonDoc || !list || list->NbOfDesigns(false) == 0)
        return;
    // Stricter than the check in the viewers: embellishments refuse the split whatever the hoop
    // is.
    if (projectHasEmbellishmentSubDesigns()) {
        alertEmbellishmentDesignCannotBeSplit();
        return;
    }
    // The hoop is ignored here, since the assistant exists for projects that do not fit it; with
    // the hoop applied, preparation could fail for the very projects it serves.
    auto prepared = m_commonDoc->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::IgnoreHoop, false, true);
    // Whatever the prepare error is, the user sees the same alert about the size.
    if (prepared.error) {
        alertDesignIsTooLarge();
        return;
    }
    // The assistant takes one design for each of the two groups, so each is merged first. A group
    // with no designs arrives as null.
    auto assistant = SplitProjectAssistant::initWithDesign(ViewerFirstMerged(prepared.designs),
                                                           ViewerFirstMerged(prepared.decorations), DisplayName());
    auto parent = WindowForSheet();
    auto window = assistant ? assistant->GetWindow() : nullptr;
    if (!parent || !window)
        return;
    // As with the 3-D view, the assistant is released on a later turn of the run loop and not
    // inside its own sheet's callback.
    parent->BeginSheet(window, [assistant, window](long) mutable {
        window->OrderOut();
        Foundation::Timer::Scheduled(0, false, [held = std::move(assistant)](Foundation::Timer&) mutable { held.reset(); });
    });
}

void EmbroideryDocument::insertStitcher()
{
    // A failed start is reported here, unlike that of the other program below.
    if (!FindBinary::LaunchSuiteProgram(kTapestrixProgram, kTapestrixDesktopId))
        RunAlertPanel_Warning(ProgramLocalizedString("Cannot launch Skeinhub Tapestrix."));
}

void EmbroideryDocument::kinweaveAssistant()
{
    // The family tree assistant is installed beside the editor; a failed start is not reported.
    const std::string folder = FindBinary::SuiteProgramFolder();
    // An empty folder means there is nothing to start from, and joining it with the program name
    // would give a bare relative path.
    if (!folder.empty())
        Foundation::LaunchDetachedProcess((std::filesystem::path(folder) / kKinweaveProgram).string(), {});
}

} // namespace QorSoftware::Studio
