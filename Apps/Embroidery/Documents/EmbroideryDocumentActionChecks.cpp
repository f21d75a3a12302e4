// The checks before a project is printed, exported or otherwise sewn: the fixed alerts,
// the hoop-area check, the turnable-hoop test and the prepared designs of one type.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListSewing.h"
#include "Localization/ProgramStrings.h"
#include "SkeinhubUI1/Core/AlertPanels.h"

namespace QorSoftware::Studio {

using Localization::ProgramLocalizedString;

namespace {

void RunCriticalAlertOf(const char* text) { RunAlertPanel_Critical(ProgramLocalizedString(text)); }

} // namespace

// Looks the hoop up by its id and calls it turnable when the catalogue gives exactly one match and
// that match lists multiparts. No match, or several, answers false. Null arguments are accepted
// and also answer false, so callers can pass get() of a possibly empty pointer straight in.
bool HoopIsTurnableInCatalogue(const QORHoopIdentifier* hoop, const Hoops::IDatabase* database)
{
    if (!hoop || !database)
        return false;
    const auto hoops = database->GetHoops({hoop->hoopId()});
    return hoops.size() == 1 && !hoops.front().multiparts.empty();
}

void EmbroideryDocument::alertEmbellishmentDesignCannotBeSplit() { RunCriticalAlertOf("Embellishment design cannot be split."); }
void EmbroideryDocument::alertRibbonOutsideAttachmentArea()
{
    RunCriticalAlertOf("Ribbon embroidery is not inside the Embroidery Attachment area.");
}
void EmbroideryDocument::alertYarnOutsideAttachmentArea()
{
    RunCriticalAlertOf("Yarn embroidery is not inside the Embroidery Attachment area.");
}
void EmbroideryDocument::alertPearlsOutsideAttachmentArea()
{
    RunCriticalAlertOf("String of Beads embroidery is not inside the Embroidery Attachment area.");
}
void EmbroideryDocument::alertEmbellishmentOutsideAttachmentArea()
{
    RunCriticalAlertOf("Embellishment is not inside the Embroidery Attachment area.");
}
void EmbroideryDocument::alertDesignIsTooLarge() { RunCriticalAlertOf("Embroidery is too large or not in the hoop."); }
void EmbroideryDocument::alertCloseOrCrossingPearlLines()
{
    RunCriticalAlertOf("String of Bead lines are overlapping, too close or have sharp angles. Please adjust the lines.");
}

// A kind outside 0 to 5 shows nothing, whereas alertForPrepareError has an alert for every code.
void EmbroideryDocument::alertForHoopAreaWarning(int32_t kind)
{
    switch (kind) {
    case 0: alertEmbellishmentDesignCannotBeSplit(); break;
    case 1: alertRibbonOutsideAttachmentArea(); break;
    case 2: alertYarnOutsideAttachmentArea(); break;
    case 3: alertPearlsOutsideAttachmentArea(); break;
    case 4: alertEmbellishmentOutsideAttachmentArea(); break;
    case 5: alertDesignIsTooLarge(); break;
    default: break;
    }
}

// Codes 1 and 3 have their own alert; any other value, 0 included, ends in the too-large alert.
// Call it once a failure is known, since it has no quiet path.
void EmbroideryDocument::alertForPrepareError(int32_t code)
{
    if (code == 1)
        alertCloseOrCrossingPearlLines();
    else if (code == 3)
        alertEmbellishmentOutsideAttachmentArea();
    else
        alertDesignIsTooLarge();
}

bool EmbroideryDocument::projectHasEmbellishmentSubDesigns() const
{
    auto list = getDesignsList();
    return m_commonDoc && list && list->HasEmbellishment();
}

bool EmbroideryDocument::projectHasEmbellishmentSubDesignsAndHoopIsTurnable() const
{
    // Asked first so that the hoop catalogue is not consulted for a project without
    // embellishments.
    if (!projectHasEmbellishmentSubDesigns())
        return false;
    auto database = SharedData::Shared().hoopDatabase();
    return HoopIsTurnableInCatalogue(hoopId().get(), database.get());
}

// The first value says whether there is a problem, the second which one. Test the first before
// reading the second: a clean result is {false, 0}, and 0 is also a valid kind in
// alertForHoopAreaWarning.
std::pair<bool, int32_t> EmbroideryDocument::checkInHoop() const
{
    auto list = getDesignsList();
    // A project without a core document or design list counts as a problem, so a caller that stops
    // on true does not go on with nothing to sew.
    if (!m_commonDoc || !list)
        return {true, int32_t(EmbroideryEditing::HoopAreaWarning::DesignIsTooLarge)};
    auto database = SharedData::Shared().hoopDatabase();
    const bool turnable = HoopIsTurnableInCatalogue(hoopId().get(), database.get());
    if (const auto warning = list->CheckInHoop(turnable))
        return {true, int32_t(*warning)};
    return {false, 0};
}

std::optional<EmbroideryDocument::SubDesigns> EmbroideryDocument::getDesignsForExportFunctionsWithDocument(
    const std::shared_ptr<EmbroideryEditing::CEmbroideryDocument>& document, Qh4::EmbSubDesignType requestedDesignType,
    bool withAlert)
{
    if (!document)
        return std::nullopt;
    auto prepared = document->PrepareDesignsForSewing(true, EmbroideryEditing::HoopHandling::UseHoop, false, true);
    // A preparation error and a result with all three lists empty are treated alike, and this is
    // the one exit that can show the alert.
    if (prepared.error || (prepared.designs.empty() && prepared.decorations.empty() && prepared.ribbons.empty())) {
        if (withAlert)
            alertDesignIsTooLarge();
        return std::nullopt;
    }
    SubDesigns kept;
    // Collects in the order designs, ribbons, decorations and clones each match, so the answer
    // does not share its designs with the prepared lists. Null entries are skipped.
    for (const auto* part : {&prepared.designs, &prepared.ribbons, &prepared.decorations})
        for (const auto& design : *part)
            if (design && design->GetType() == requestedDesignType)
                kept.push_back(SubDesign(design->Clone()));
    // Designs were prepared, but none of the requested type. With two designs of another type and
    // no ribbons or decorations, the caller gets nullopt and no alert, even when withAlert is
    // true. A returned list is therefore never empty.
    if (kept.empty())
        return std::nullopt;
    return kept;
}

} // namespace QorSoftware::Studio
