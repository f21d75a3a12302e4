/*
 * Drives the PES and JEF pages of the embroidery export sheet and turns their choices into the
 * hoop settings of an export. Each page reads its last hoop from the persistent store, has a
 * Determine function settle a hoop for the design, copies the outcome into the shared export
 * settings, and refreshes its labels and preview. A hoop picked in the sheet goes down the same
 * path. When a page disappears, the remembered hoop goes back to the store. The preparers near the
 * end work from the shared settings alone, so whatever a page decides has to be written there.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/BrandPages.h"

#include "Localization/ProgramStrings.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPicker.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "StitchFormats/JanomeHoops.h"

#include <cmath>
#include <mutex>

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::ExportEmbroideryOSX;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr const char* kDaltroS10 = "daltroS10";
// The JEF hoop code used until a table entry is found, and again for the Daltro exception in
// SetupJEFHoopInformation.
constexpr uint16_t kJefNoHoopCode = 51;
constexpr int32_t kJmtOther = 10;

// Empty when the page has no dialog, which is different from false, the answer of a dialog in
// non-metric units.
std::optional<bool> DialogUnits(const ExportEmbViewsBase& page)
{
    if (auto d = page.ee2())
        return d->isMetric() != 0;
    return std::nullopt;
}

// Null when the page has no dialog or the dialog has no store; callers then neither load nor save
// their last hoop.
std::shared_ptr<const QorSoftware::ExportEmbroideryOSX::IPersistentSettings> StoreOf(const ExportEmbViewsBase& page)
{
    auto d = page.ee2();
    return d ? d->persistentSettings() : nullptr;
}

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where a bare floor(v +
// 0.5) would give -2. The result has to fit 32 bits.
int32_t RoundHalfAway(double v) { return int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

std::shared_ptr<QORHoopIdentifier> CatalogueHoop(const std::string& id, bool natural)
{
    const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
    return QORHoopIdentifier::hoopWithIdentifier(id.c_str(), natural, catalogue.get());
}

// Looks up one catalogue hoop and returns a copy, so the record stays usable after the catalogue
// pointer is released. An empty id or an absent catalogue gives none.
std::optional<Hoops::Hoop> OneRecord(const std::string& id)
{
    const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
    if (!catalogue || id.empty())
        return std::nullopt;
    auto records = catalogue->GetHoops({id});
    // Several records under one id count as no match, so an ambiguous id is never settled by
    // taking the first.
    if (records.size() != 1)
        return std::nullopt;
    return records.front();
}

// Null while the page has no view or the view sits in no window; changeHoop then does nothing,
// having nowhere to hang the sheet.
std::shared_ptr<AppKit::Window> WindowOf(ExportEmbViewsBase& page)
{
    auto view = page.GetView();
    return view ? view->GetWindow() : nullptr;
}

// Option held as the sheet opens: the rows show their PES/JEF details.
void VerboseWithOptionKey()
{
    // The flag is static, so both pages share it, and it is only ever switched on here: opening
    // the picker later without the key leaves it as it was.
    if (AppKit::Application::Shared()->CurrentModifierFlags() & AppKit::kAlternateKeyMask)
        ExportHoopPickerWCHelperObject::setVerboseDescription(true);
}

} // namespace

// Takes the picker's answer out as plain values, so the apply methods need no picker window behind
// them.
HoopPickerChoice ChoiceOf(const ExportHoopPickerWC& p)
{
    HoopPickerChoice c;
    c.enterHoopSize = p.enterHoopSize;
    c.automatic = p.automatic;
    c.hoopWidth = p.hoopWidth;
    c.hoopHeight = p.hoopHeight;
    c.chosenMachineId = p.chosenMachineId;
    c.chosenHoopId = p.chosenHoopId;
    return c;
}

// ---- PES ----

void QorExpEmb2_PES::Describe(Foundation::ClassBuilder<QorExpEmb2_PES>& c)
{
    // The two property names are the same strings setupBrotherHoopNameMachineCategory passes to
    // SetObserved; renaming one side alone would cut the labels off from their changes.
    c.Property("brotherHoopName", &QorExpEmb2_PES::brotherHoopName)
        .Property("brotherHoopMachineCategory", &QorExpEmb2_PES::brotherHoopMachineCategory)
        .Outlet("pesVersionPopup", &QorExpEmb2_PES::m_versionPopup)
        .Action("pesVersionDidChange:", &QorExpEmb2_PES::pesVersionDidChange)
        .Action("changeHoop:", &QorExpEmb2_PES::changeHoop);
}

// Asked for on each use rather than kept in the page, so the list is requested with the units the
// dialog has at that moment. Null without export settings.
std::shared_ptr<const ExportHoopPickerWCHelper> QorExpEmb2_PES::helper()
{
    return ee2stgs() ? GetHoopPickerHelper(*ee2stgs(), DialogUnits(*this), PesOrJef::Pes) : nullptr;
}

void QorExpEmb2_PES::ViewDidLoad()
{
    ExportEmbViewsBase::ViewDidLoad();
    setupLastValues();
    setupEE2Stgs();
    setupBrotherHoopNameMachineCategory();
}

// Writes all six keys together, because setupLastValues accepts the set only when it is complete.
void QorExpEmb2_PES::ViewDidDisappear()
{
    ExportEmbViewsBase::ViewDidDisappear();
    const auto store = StoreOf(*this);
    if (!store)
        return;
    store->SetI(kQorEE2PesLastGoodHoop_Version, m_last.version);
    store->SetS(kQorEE2PesLastGoodHoop_HoopID, m_last.hoopId);
    store->SetS(kQorEE2PesLastGoodHoop_MachineID, m_last.machineId);
    store->SetI(kQorEE2PesLastGoodHoop_UserHoopWidth, m_last.userHoopWidth);
    store->SetI(kQorEE2PesLastGoodHoop_UserHoopHeight, m_last.userHoopHeight);
    store->SetI(kQorEE2PesLastGoodHoop_IsUserHoop, m_last.isUserHoop ? 1 : 0);
}

void QorExpEmb2_PES::activateView()
{
    ExportEmbViewsBase::activateView();
    bumpRemoveOverlapAvailabilityWithoutCombine();
    setupImagePreview();
}

// Tests whether each key is present, not its value, so a stored 0 still counts. When a key is
// absent m_last is left untouched.
void QorExpEmb2_PES::setupLastValues()
{
    const auto store = StoreOf(*this);
    if (!store)
        return;
    const auto version = store->GetI(kQorEE2PesLastGoodHoop_Version);
    const auto hoop = store->GetS(kQorEE2PesLastGoodHoop_HoopID);
    const auto machine = store->GetS(kQorEE2PesLastGoodHoop_MachineID);
    const auto width = store->GetI(kQorEE2PesLastGoodHoop_UserHoopWidth);
    const auto height = store->GetI(kQorEE2PesLastGoodHoop_UserHoopHeight);
    const auto isUser = store->GetI(kQorEE2PesLastGoodHoop_IsUserHoop);
    // A partly stored hoop is no hoop.
    if (!version || !hoop || !machine || !width || !height || !isUser)
        return;
    m_last.version = int32_t(*version);
    m_last.hoopId = *hoop;
    m_last.machineId = *machine;
    m_last.userHoopWidth = int32_t(*width);
    m_last.userHoopHeight = int32_t(*height);
    m_last.isUserHoop = *isUser != 0;
}

// Settles the first hoop as the page loads. Three cases: a hoop of entered size, a catalogue hoop,
// or no hoop in the settings. The outcome goes into the settings but not into m_last, so merely
// opening the page does not change the remembered hoop.
void QorExpEmb2_PES::setupEE2Stgs()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    const int32_t lastVersion = m_last.version;
    const RectI rect = designRectOrUnit();
    const bool natural = s->inputDesignIsInNaturalOrientation() != 0;
    if (s->hoopId()) {
        const auto ref = s->hoopId()->getHoopRef();
        // An entered size carries no machine, so the last remembered one is used; a catalogue hoop
        // brings its own hint along.
        if (ref.IsEnterSizeHoop())
            m_result = DeterminePesHoopForUserHoop(rect, natural, int32_t(ref.width), int32_t(ref.height), m_last.machineId);
        else
            m_result = DeterminePesHoopForChangeHoop(rect, natural, ref.id, ref.uiHint, m_last);
    } else {
        m_result = DeterminePesHoopForNoHoop(rect, natural, m_last);
    }
    applyDeterminePesHoopResult();
    // The remembered version wins if the hoop allows it. With 10 remembered and a hoop needing 6,
    // the choice is 10; with 4 remembered and a hoop needing 9, the version set by
    // applyDeterminePesHoopResult stays.
    if (lastVersion >= m_result.pesVersion)
        s->pesVersionChosen = lastVersion;
    // The list was already filled in the apply step, but the line above may have changed the
    // version, so the selection has to be made again.
    refreshVersionPopup();
}

// Rebuilds the list from m_versions, with the version number as each item's tag.
// pesVersionDidChange reads that tag back, so title and order may change but the tag may not.
void QorExpEmb2_PES::refreshVersionPopup()
{
    auto popup = m_versionPopup.lock();
    const auto& s = ee2stgs();
    if (!popup || !s)
        return;
    popup->RemoveAllItems();
    for (int64_t v : m_versions)
        popup->AddItemWithTitle(ProgramLocalizedString("Version") + " " + std::to_string(v))->SetTag(v);
    popup->SelectItemWithTag(s->pesVersionChosen.value_or(0));
}

// Copies m_result into the export settings and brings the page in line with it. Callers set
// m_result first; it is the one source for the labels, the preview and the settings.
void QorExpEmb2_PES::applyDeterminePesHoopResult()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    int64_t version = s->pesVersionChosen.value_or(0);
    // The version is raised to what the hoop needs but never lowered: 11 stays 11 for a hoop
    // needing 6, and 4 becomes 6.
    if (version < m_result.pesVersion)
        version = m_result.pesVersion;
    std::vector<int64_t> versions;
    // Offers only versions able to hold the hoop, newest first: a hoop needing 6 leaves 11, 10, 9
    // and 6.
    for (int64_t v : {11, 10, 9, 6, 4, 2})
        if (v >= m_result.pesVersion)
            versions.push_back(v);
    Foundation::SetObserved(*this, "brotherPesVersions", m_versions, std::move(versions));
    s->pesVersionChosen = version;
    // An empty id stands for no PES hoop. SetupPESHoopInformation finds no record for it and falls
    // back to a free size, unless a size was entered.
    s->pesHoopId = m_result.pesHoopId.value_or(std::string());
    s->pesMachineIsIndustrialNotHome = m_result.machineIsIndustrialNotHome;
    // Without an entered size the old width and height stay in the settings; pesHoopEnterSize
    // alone tells whether they count.
    if (m_result.userHoopSize) {
        s->pesHoopWidth = m_result.userHoopSize->first;
        s->pesHoopHeight = m_result.userHoopSize->second;
        s->pesHoopEnterSize = true;
    } else {
        s->pesHoopEnterSize = false;
    }
    s->pesHoopIsRotated90 = m_result.hoopIsRotated90;
    s->pesDesignNeedsRotate90 = m_result.designNeedsRotate90;
    // Only case 0 depends on the hoop: splitting is then open for the one catalogue hoop named
    // here and closed for an entered size. Other values leave the control as it is.
    switch (s->splittingOptionsAvailability) {
    case 0: setSplittingOptionsIsEnabled(!m_result.userHoopSize && m_result.pesHoopId == std::string(kBrotherPR1000Hoop350)); break;
    case 1: setSplittingOptionsIsEnabled(false); break;
    case 2: setSplittingOptionsIsEnabled(true); break;
    default: break;
    }
    // These three read m_result, m_versions and pesVersionChosen, so they come after all of those
    // have been set.
    setupBrotherHoopNameMachineCategory();
    refreshVersionPopup();
    setupImagePreview();
}

// Remembers the present outcome for the next choice and for the store. The entered size and the
// catalogue id are kept side by side: choosing one leaves the other's last value in place, and
// isUserHoop tells which was used last.
void QorExpEmb2_PES::updateLastGoodHoop()
{
    const auto& s = ee2stgs();
    if (s)
        m_last.version = int32_t(s->pesVersionChosen.value_or(0));
    m_last.machineId = m_result.machineId;
    if (m_result.userHoopSize) {
        m_last.userHoopWidth = m_result.userHoopSize->first;
        m_last.userHoopHeight = m_result.userHoopSize->second;
        m_last.isUserHoop = true;
    } else {
        m_last.isUserHoop = false;
        if (m_result.pesHoopId)
            m_last.hoopId = *m_result.pesHoopId;
    }
}

void QorExpEmb2_PES::setupBrotherHoopNameMachineCategory()
{
    const auto list = helper();
    std::string machine = list ? list->MachineNameFromID(m_result.machineId, "???") : "???";
    std::string hoop;
    const auto& id = m_result.pesHoopId ? m_result.pesHoopId : m_result.catalogueHoopId;
    if (id) {
        const auto* row = list ? list->FindHoop(*id) : nullptr;
        hoop = row && row->hoopName ? *row->hoopName : "???";
    } else {
        hoop = ProgramLocalizedString("Enter Size");
    }
    Foundation::SetObserved(*this, "brotherHoopMachineCategory", m_machineName, std::move(machine));
    Foundation::SetObserved(*this, "brotherHoopName", m_hoopName, std::move(hoop));
}

// Follows the same order as the labels, so picture and name show the same hoop. The two id cases
// take their orientation from different flags: hoopIsRotated90 for the PES hoop, hoopShownRotated
// for the catalogue one. With no hoop at all the previous image stays.
void QorExpEmb2_PES::setupImagePreview()
{
    std::shared_ptr<QORHoopIdentifier> hoop;
    if (m_result.pesHoopId) {
        hoop = CatalogueHoop(*m_result.pesHoopId, !m_result.hoopIsRotated90);
    } else if (m_result.catalogueHoopId) {
        hoop = CatalogueHoop(*m_result.catalogueHoopId, !m_result.hoopShownRotated);
    } else if (m_result.userHoopSize) {
        const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
        hoop = QORHoopIdentifier::hoopWithIdentifier(Hoops::kEnterSizeHoopId, true, Foundation::Value(double(m_result.userHoopSize->second)),
                                                     Foundation::Value(double(m_result.userHoopSize->first)),
                                                     Foundation::Value(std::string()), catalogue.get());
    } else {
        return;
    }
    // The felting flip is read from the settings on every drawing and handed only to the image;
    // m_result does not change with it.
    const bool flip = ee2stgs() && ee2stgs()->hoopOrntFlipForFelting.value_or(false);
    setImageForPreview(imageForPreview(hoop.get(), !m_result.designFits, m_result.designNeedsRotate90, flip));
}

void QorExpEmb2_PES::flipDesignForFeltingDidChange(const std::shared_ptr<Foundation::Object>&) { setupImagePreview(); }
void QorExpEmb2_PES::pesVersionDidChange(const std::shared_ptr<Foundation::Object>& sender)
{
    // From the version list: its choice; from elsewhere the model already holds it.
    if (auto popup = m_versionPopup.lock(); popup && sender == popup && ee2stgs())
        ee2stgs()->pesVersionChosen = popup->SelectedTag();
    // Stores the new version in m_last as well, so a later hoop change and the saved values start
    // from it.
    updateLastGoodHoop();
}

// Opens the hoop picker over the page's window, preset from m_result. Nothing changes until the
// sheet ends with code 1; any other code drops the choice.
void QorExpEmb2_PES::changeHoop(const std::shared_ptr<Foundation::Object>&)
{
    VerboseWithOptionKey();
    const auto list = helper();
    auto window = WindowOf(*this);
    if (!list || !window)
        return;
    auto picker = std::make_shared<ExportHoopPickerWC>(*list);
    if (auto d = ee2())
        picker->isMetric = d->isMetric() != 0;
    if (m_result.pesHoopId)
        picker->chosenHoopId = *m_result.pesHoopId;
    else if (m_result.catalogueHoopId)
        picker->chosenHoopId = *m_result.catalogueHoopId;
    picker->chosenMachineId = m_result.machineId;
    // The size fields are preset only when no hoop id is known, so a named hoop is never presented
    // as an entered size.
    picker->enterHoopSize = m_result.userHoopSize && !m_result.pesHoopId && !m_result.catalogueHoopId;
    if (picker->enterHoopSize) {
        // Sizes are held as tenths of the picker's unit: 1000 here shows as 100.0, and
        // applyHoopPickerChoice multiplies by ten on the way back.
        picker->hoopWidth = float(m_result.userHoopSize->first * 0.1);
        picker->hoopHeight = float(m_result.userHoopSize->second * 0.1);
    }
    const RectI rect = designRectOrUnit();
    // The sheet holds the page weakly, so a page that is gone by the time it closes is skipped.
    // The picker is captured strongly, because its fields are read only after the sheet ends. The
    // design rectangle is the one from when the sheet opened.
    std::weak_ptr<QorExpEmb2_PES> self = std::static_pointer_cast<QorExpEmb2_PES>(shared_from_this());
    window->BeginSheet(picker->GetWindow(), [self, picker, rect](long code) {
        if (auto page = self.lock(); page && code == 1)
            page->applyHoopPickerChoice(ChoiceOf(*picker), rect);
    });
}

void QorExpEmb2_PES::applyHoopPickerChoice(const HoopPickerChoice& p, const RectI& rect)
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    const bool natural = s->inputDesignIsInNaturalOrientation() != 0;
    // A catalogue choice passes the picked machine on as it is; an entered size with no machine
    // falls back to the last one.
    if (!p.enterHoopSize) {
        m_result = DeterminePesHoopForChangeHoop(rect, natural, p.chosenHoopId, p.chosenMachineId, m_last);
    } else {
        const std::string machine = p.chosenMachineId.empty() ? m_last.machineId : p.chosenMachineId;
        // Rounds rather than truncates, since the float may lie just under the intended tenth:
        // 129.99999 times ten must give 1300, not 1299.
        m_result = DeterminePesHoopForUserHoop(rect, natural, RoundHalfAway(double(p.hoopWidth) * 10.0),
                                               RoundHalfAway(double(p.hoopHeight) * 10.0), machine);
    }
    // The apply step comes first because it may raise pesVersionChosen, which updateLastGoodHoop
    // then reads.
    applyDeterminePesHoopResult();
    updateLastGoodHoop();
}

// ---- JEF ----

void QorExpEmb2_JEF::Describe(Foundation::ClassBuilder<QorExpEmb2_JEF>& c)
{
    c.Property("janomeHoopName", &QorExpEmb2_JEF::janomeHoopName)
        .Property("janomeHoopMachineCategory", &QorExpEmb2_JEF::janomeHoopMachineCategory)
        .Action("changeHoop:", &QorExpEmb2_JEF::changeHoop);
}

std::shared_ptr<const ExportHoopPickerWCHelper> QorExpEmb2_JEF::helper()
{
    return ee2stgs() ? GetHoopPickerHelper(*ee2stgs(), DialogUnits(*this), PesOrJef::Jef) : nullptr;
}

// The last values feed setupEE2Stgs, so they load first. Unlike the PES page, the JEF apply step
// draws no preview, hence the separate call at the end.
void QorExpEmb2_JEF::ViewDidLoad()
{
    ExportEmbViewsBase::ViewDidLoad();
    setupLastValues();
    setupEE2Stgs();
    setupImagePreview();
}

// Saves the four values as one set; setupLastValues ignores them unless all four are found.
void QorExpEmb2_JEF::ViewDidDisappear()
{
    ExportEmbViewsBase::ViewDidDisappear();
    const auto store = StoreOf(*this);
    if (!store)
        return;
    store->SetS(kQorEE2JefLastHoopId, lastJefHoopId);
    store->SetS(kQorEE2JefLastMachineId, lastJefMachineId);
    store->SetI(kQorEE2JefLastHoopWasNatural, lastJefHoopWasNatural ? 1 : 0);
    store->SetI(kQorEE2JefLastHoopWasAutomatic, lastJefHoopWasAutomatic ? 1 : 0);
}

void QorExpEmb2_JEF::activateView()
{
    ExportEmbViewsBase::activateView();
    bumpRemoveOverlapAvailabilityWithoutCombine();
    setupImagePreview();
}

void QorExpEmb2_JEF::setupLastValues()
{
    const auto store = StoreOf(*this);
    if (!store)
        return;
    const auto hoop = store->GetS(kQorEE2JefLastHoopId);
    const auto machine = store->GetS(kQorEE2JefLastMachineId);
    const auto natural = store->GetI(kQorEE2JefLastHoopWasNatural);
    const auto automatic = store->GetI(kQorEE2JefLastHoopWasAutomatic);
    if (!hoop || !machine || !natural || !automatic)
        return;
    lastJefHoopId = *hoop;
    lastJefMachineId = *machine;
    lastJefHoopWasNatural = *natural != 0;
    lastJefHoopWasAutomatic = *automatic != 0;
}

// Gathers the hoop from the settings and the one remembered from last time, and lets
// DetermineJefHoopAtStartup choose between them. Without a hoop in the settings, id and machine
// stay empty and the orientation natural.
void QorExpEmb2_JEF::setupEE2Stgs()
{
    const auto& s = ee2stgs();
    std::optional<std::string> hoopId, machineId;
    auto orientation = EJanomeHoopOrientation::Natural;
    if (s && s->hoopId()) {
        const auto ref = s->hoopId()->getHoopRef();
        // An entered size has no JEF hoop id to pass on, so only its machine hint and orientation
        // are used.
        if (!ref.IsEnterSizeHoop())
            hoopId = ref.id;
        machineId = ref.uiHint;
        orientation = s->hoopId()->isNatural() ? EJanomeHoopOrientation::Natural : EJanomeHoopOrientation::Rotated;
    }
    const JefHoopInformation last(lastJefHoopWasAutomatic, lastJefHoopId, lastJefMachineId,
                                  lastJefHoopWasNatural ? EJanomeHoopOrientation::Natural : EJanomeHoopOrientation::Rotated,
                                  false, false);
    applyChangeHoopAtStartupWithHoop(DetermineJefHoopAtStartup(hoopId, machineId, orientation, last));
}

// The common end of both ways to choose a hoop. It writes the settings and remembers the choice,
// then decides how hoop and design lie to each other. The natural argument is only remembered for
// next time; the orientation in the settings comes from DetermineJefHoopOrientation.
void QorExpEmb2_JEF::apply(const JefHoopInformation& info, bool natural)
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    s->jefHoopId = info.hoopId;
    s->jefMachineId = info.machineId;
    s->jefHoopAutomatic = info.automatic;
    lastJefHoopId = info.hoopId;
    lastJefMachineId = info.machineId;
    lastJefHoopWasAutomatic = info.automatic;
    lastJefHoopWasNatural = natural;
    const auto decided = DetermineJefHoopOrientation(info, designRectOrUnit(), s->inputDesignIsInNaturalOrientation() != 0);
    s->jefHoopIsInNatural = decided.orientation == EJanomeHoopOrientation::Natural;
    s->jefDesignNeedsRotate90 = decided.designNeedsRotate90;
    // The label step may replace the hoop and machine ids in the settings, so the splitting
    // option, which depends on the hoop id, is worked out after it.
    setupJefHoopNameMachineCategory();
    bumpSplittingOptionsAvailability();
}

void QorExpEmb2_JEF::applyChangeHoopAtStartupWithHoop(const JefHoopInformation& info)
{
    apply(info, info.orientation == EJanomeHoopOrientation::Natural);
}

// The picker's choice carries no orientation, so natural is passed in and apply lets the design's
// rectangle decide.
void QorExpEmb2_JEF::applyChangeHoopWithHoopPicker(const HoopPickerChoice& p)
{
    apply(JefHoopInformation(p.automatic, p.chosenHoopId, p.chosenMachineId, EJanomeHoopOrientation::Natural, false, false), true);
    setupImagePreview();
}

void QorExpEmb2_JEF::changeHoop(const std::shared_ptr<Foundation::Object>&)
{
    VerboseWithOptionKey();
    const auto list = helper();
    auto window = WindowOf(*this);
    const auto& s = ee2stgs();
    if (!list || !window || !s)
        return;
    auto picker = std::make_shared<ExportHoopPickerWC>(*list);
    if (auto d = ee2())
        picker->isMetric = d->isMetric() != 0;
    if (s->jefHoopId)
        picker->chosenHoopId = *s->jefHoopId;
    if (s->jefMachineId)
        picker->chosenMachineId = *s->jefMachineId;
    picker->automatic = s->jefHoopAutomatic;
    // Held weakly for the same reason as on the PES page: the sheet may outlast the page.
    std::weak_ptr<QorExpEmb2_JEF> self = std::static_pointer_cast<QorExpEmb2_JEF>(shared_from_this());
    window->BeginSheet(picker->GetWindow(), [self, picker](long code) {
        if (auto page = self.lock(); page && code == 1)
            page->applyChangeHoopWithHoopPicker(ChoiceOf(*picker));
    });
}

// Fills the labels and also repairs the settings: the ids of the row found are written back, so
// the export uses the machine that is shown.
void QorExpEmb2_JEF::setupJefHoopNameMachineCategory()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    const auto list = helper();
    std::string machine, hoop = m_hoopName;
    if (list && s->jefHoopId) {
        const ExportHoopPickerWCHelper::Row* row = nullptr;
        // The exact pair of hoop and machine is tried first, then the hoop under whichever machine
        // lists it. The second try can therefore change jefMachineId.
        if (s->jefMachineId)
            row = list->FindHoop(*s->jefHoopId, *s->jefMachineId);
        if (!row)
            row = list->FindHoop(*s->jefHoopId);
        if (row) {
            machine = row->machineName;
            hoop = row->hoopName.value_or(std::string());
            s->jefMachineId = row->machineId;
        }
    }
    // An empty machine name means no usable row was found; the list's default hoop then takes over
    // in both the labels and the settings.
    if (machine.empty() && list)
        if (const auto* row = list->DefaultHoop(std::nullopt, std::nullopt)) {
            machine = row->machineName;
            hoop = row->hoopName.value_or(std::string());
            s->jefHoopId = row->hoopId;
            s->jefMachineId = row->machineId;
        }
    // Comes last so that it replaces the name of whichever row was found; the machine label stays.
    if (s->jefHoopAutomatic)
        hoop = ProgramLocalizedString("Automatic");
    Foundation::SetObserved(*this, "janomeHoopMachineCategory", m_machineName, std::move(machine));
    Foundation::SetObserved(*this, "janomeHoopName", m_hoopName, std::move(hoop));
}

void QorExpEmb2_JEF::bumpSplittingOptionsAvailability()
{
    const auto& s = ee2stgs();
    // The -1 for absent settings lands in the default branch, so case 0 can use s without a
    // further check. An automatic hoop never opens splitting in case 0, even if the id matches.
    switch (s ? s->splittingOptionsAvailability : -1) {
    case 0: setSplittingOptionsIsEnabled(!s->jefHoopAutomatic && s->jefHoopId == std::string(kJanomeHoopD_Giga)); break;
    case 1: setSplittingOptionsIsEnabled(false); break;
    case 2: setSplittingOptionsIsEnabled(true); break;
    default: break;
    }
}

void QorExpEmb2_JEF::setupImagePreview()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    const bool flip = s->hoopOrntFlipForFelting.value_or(false);
    // An automatic hoop has no outline to draw and nothing to fail to fit, so the design is shown
    // alone without the misfit mark.
    if (s->jefHoopAutomatic) {
        setImageForPreview(imageForPreview(nullptr, false, s->jefDesignNeedsRotate90, flip));
        return;
    }
    std::shared_ptr<QORHoopIdentifier> hoop = s->jefHoopId ? CatalogueHoop(*s->jefHoopId, s->jefHoopIsInNatural) : nullptr;
    bool fits = false;
    // A design without a bounding box counts as not fitting. If the hoop is not found, the box is
    // tested against a hoop of zero size.
    if (const auto box = getDesignBBox()) {
        Hoops::HoopRef ref;
        ref.width = ref.height = 0;
        if (hoop)
            ref = hoop->getHoopRef();
        fits = s->jefHoopIsInNatural ? EmbroideryFitsInNatural(*box, ref) : EmbroideryFitsInRotated(*box, ref);
    }
    setImageForPreview(imageForPreview(hoop.get(), !fits, s->jefDesignNeedsRotate90, flip));
}

void QorExpEmb2_JEF::flipDesignForFeltingDidChange(const std::shared_ptr<Foundation::Object>&) { setupImagePreview(); }

// ---- export settings ----

namespace QorSoftware::ExportEmbroideryOSX {

// Translates the page's hoop into PES terms by one of three ways: an entered size, a catalogue
// hoop with its own PES code, or a free size of 2000 by 2000 when the catalogue gives no code.
// Earlier contents are reset first, since the free-size ways do not set every field.
void SetupPESHoopInformation(const ExportEmbroidery2Settings& o, Export::Settings::Hoop& hoop)
{
    hoop.pesGridColumnCount = 0;
    hoop.pesUserWidth = hoop.pesUserHeight = 0;
    hoop.multipart = false;
    hoop.hoopIsRotated = false;
    hoop.hoopAreas.clear();
    hoop.brand = Export::Settings::Hoop::brandPes;
    hoop.pesJefMachineType = o.pesMachineIsIndustrialNotHome ? 1 : 0;
    // Free sizes have a code of their own for each kind of machine, used both for entered sizes
    // and for the fallback below.
    const uint16_t freeSizeCode = o.pesMachineIsIndustrialNotHome ? 255 : 254;
    // Free sizes need version 9 or later; a later chosen version is the one the page shows.
    const int64_t chosen = o.pesVersionChosen.value_or(kPesVersionOfFreeSizeHoops);
    // A version chosen between 9 and 11 is kept; anything else becomes 9. So 10 stays 10, while 6
    // or no choice gives 9.
    const int freeSizeVersion = int(chosen >= kPesVersionOfFreeSizeHoops && chosen <= 11 ? chosen : kPesVersionOfFreeSizeHoops);
    if (o.pesHoopEnterSize) {
        hoop.pesJefHoopID = freeSizeCode;
        hoop.pesUserWidth = o.pesHoopWidth;
        hoop.pesUserHeight = o.pesHoopHeight;
        hoop.width = uint16_t(o.pesHoopWidth);
        hoop.height = uint16_t(o.pesHoopHeight);
        hoop.pesVersion = freeSizeVersion;
        return;
    }
    hoop.hoopIsRotated = o.pesHoopIsRotated90;
    hoop.rotateDesign90 = o.pesDesignNeedsRotate90;
    const auto record = OneRecord(o.pesHoopId);
    // A stored code of 0xFFFF is treated like an absent one and leads to the free size.
    if (record && record->hoopIdPesJef && *record->hoopIdPesJef != 0xFFFF) {
        // The areas turn with the hoop written, not with the dialog's hoop.
        SetupMultipartHoopInfo(hoop, o.pesHoopId, !hoop.hoopIsRotated);
        uint16_t w = uint16_t(record->naturalWidth), h = uint16_t(record->naturalHeight);
        // The catalogue gives upright measures: a 1300 by 1800 hoop lying turned is written as
        // 1800 wide and 1300 high.
        if (hoop.hoopIsRotated)
            std::swap(w, h);
        hoop.width = w;
        hoop.height = h;
        hoop.pesJefHoopID = *record->hoopIdPesJef;
        hoop.pesVersion = int(o.pesVersionChosen.value_or(kPesVersionOfFreeSizeHoops));
    } else {
        hoop.pesJefHoopID = freeSizeCode;
        hoop.pesUserWidth = hoop.pesUserHeight = 2000;
        hoop.width = hoop.height = 2000;
        hoop.pesVersion = freeSizeVersion;
    }
}

void PrepareSettingsForFormat_PES(const ExportEmbroidery2Settings& o, Export::Settings& s)
{
    s.processing.combine = true;
    s.hoop.brand = Export::Settings::Hoop::brandPes;
    // Cleared before the hoop is set up, because the entered-size way returns without touching it
    // and an earlier value would remain.
    s.hoop.rotateDesign90 = false;
    SetupPESHoopInformation(o, s.hoop);
    if (s.hoop.multipart)
        s.hoop.pesGridColumnCount = 1;
    else if (s.hoop.pesGridColumnCount > 0)
        s.processing.combine = false;
}

// Exact, case-sensitive match; unknown text gives 10. Two names share the value 8, which is why
// SetupJEFHoopInformation also compares the machine id when it looks for the Daltro machine.
int32_t JanomeMachineTypeFromText(const std::string& text)
{
    static const std::pair<const char*, int32_t> kTypes[] = {
        {"jmtMB4", 9},      {"jmtMC10000v221", 4}, {"jmtMC10001etc", 3}, {"jmtMC11000", 2},
        {"jmtMC12000", 1},  {"jmtMC15000", 0},     {"jmtMC200E", 8},     {"jmtMC350E", 6},
        {"jmtMC9700etc", 5}, {"jmtMC9900", 7},     {"jmtOther", 10},     {"daltroS10", 8},
    };
    for (const auto& [name, value] : kTypes)
        if (text == name)
            return value;
    return kJmtOther;
}

// Starts from "no hoop" and "other machine" and replaces them only as far as the lookups succeed,
// so every early return leaves a valid pair of codes. The machine type is settled before the hoop,
// and so is written for an automatic hoop too.
void SetupJEFHoopInformation(const ExportEmbroidery2Settings& o, Export::Settings::Hoop& hoop)
{
    const std::string machine = o.jefMachineId.value_or(std::string());
    const std::string hoopId = o.jefHoopAutomatic ? std::string() : o.jefHoopId.value_or(std::string());
    hoop.pesJefHoopID = kJefNoHoopCode;
    hoop.pesJefMachineType = kJmtOther;
    hoop.multipart = false;
    hoop.hoopAreas.clear();
    if (!machine.empty())
        if (const auto catalogue = Hoops::UserInterfaceHoopCatalogue()) {
            // Of the Daltro machines only the S10 joins the Janome list; any other Daltro id keeps
            // the "other" type.
            auto machines = catalogue->GetMachines(std::string("janome"));
            for (const auto& m : catalogue->GetMachines(std::string("daltro")))
                if (m.identifier == kDaltroS10)
                    machines.push_back(m);
            for (const auto& m : machines)
                if (m.identifier == machine) {
                    if (m.janomeMachineType)
                        hoop.pesJefMachineType = uint32_t(JanomeMachineTypeFromText(*m.janomeMachineType));
                    break;
                }
        }
    if (hoopId.empty())
        return;
    const auto& table = StitchFormats::JanomeJefVersionHoopIdMap();
    const auto entry = std::find_if(table.begin(), table.end(), [&](const StitchFormats::JanomeJefData& e) { return e.hoopName == hoopId; });
    if (entry == table.end())
        return;
    hoop.pesJefHoopID = uint16_t(entry->janomeHoopId);
    // The S10 does not take codes 26 and 27 here: they are written as 51 with machine type 10,
    // while the areas and size below still come from the table's hoop.
    if (machine == kDaltroS10 && (entry->janomeHoopId == 26 || entry->janomeHoopId == 27) && hoop.pesJefMachineType == 8) {
        hoop.pesJefHoopID = kJefNoHoopCode;
        hoop.pesJefMachineType = kJmtOther;
    }
    // A code names the hoop upright: a hoop used turned is written upright with the design
    // turned into it, and so are its areas.
    SetupMultipartHoopInfo(hoop, entry->hoopName, true);
    if (const auto record = OneRecord(entry->hoopName)) {
        hoop.width = uint16_t(record->naturalWidth);
        hoop.height = uint16_t(record->naturalHeight);
    }
    hoop.hoopIsRotated = false;
}

void PrepareSettingsForFormat_JEF(const ExportEmbroidery2Settings& o, Export::Settings& s)
{
    s.hoop.brand = Export::Settings::Hoop::brandJef;
    // The design turns when the fit asks for it or when a fixed hoop lies turned, because the JEF
    // hoop itself is written upright. An automatic hoop has no fixed position, so only the first
    // reason applies to it.
    s.hoop.rotateDesign90 = o.jefDesignNeedsRotate90 || (!o.jefHoopAutomatic && !o.jefHoopIsInNatural);
    SetupJEFHoopInformation(o, s.hoop);
}

// Ties each format to its page and its preparer. Repeated calls, also from several threads,
// register once only.
void RegisterBrandFormatPages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The pages must be made as shared pointers: changeHoop calls shared_from_this, which
        // throws on an object no shared pointer owns.
        RegisterExportEmbPage(ePes, [] { return std::make_shared<QorExpEmb2_PES>(); });
        RegisterExportEmbPage(eJef, [] { return std::make_shared<QorExpEmb2_JEF>(); });
        RegisterHoopSettingsPreparer(ePes, PrepareSettingsForFormat_PES);
        RegisterHoopSettingsPreparer(eJef, PrepareSettingsForFormat_JEF);
    });
}

} // namespace QorSoftware::ExportEmbroideryOSX
