/*
 * Shows the split sections one at a time and writes them to embroidery files. Activating the page
 * asks the model to split; a new split goes back to the first section and counts as unsaved, a
 * kept one leaves both as they were. Saving is a chain of asynchronous steps: the options sheet,
 * then a file name panel unless the format needs none, then the export. The steps share one state
 * object owned by the page, made when the button is pressed and cleared at the end or on cancel,
 * so the callbacks must check that page and state are still there.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASaveEmbroideryVC.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Maths/AffineTransform.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StringFormat.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAPagePreview.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <cmath>
#include <filesystem>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Qh4 = QorSoftware::Qh4;
namespace EE2 = QorSoftware::ExportEmbroideryOSX;

namespace {

constexpr double kSavePageWidth = 560, kSavePageHeight = 420;

// Value fields run down from y 380 in steps of 26, and the four navigation buttons sit at x 16,
// 72, 128 and 184. The value fields' identifiers double as outlet names and must match those in
// Describe for the outlets to be filled.
void BuildSavePage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kSavePageWidth, kSavePageHeight));
    AddSplitPagePreview(ctx, *view, Foundation::MakeRect(16, 90, 330, kSavePageHeight - 106));

    double y = kSavePageHeight - 40;
    const double x = 362;
    for (const auto& [text, id] : std::vector<std::pair<const char*, const char*>>{{"Stitches:", "stitchCountTF"},
                                                                                   {"Colors:", "colorCountTF"},
                                                                                   {"Width:", "widthTF"},
                                                                                   {"Height:", "heightTF"},
                                                                                   {"Zoom:", "zoomPercentageTF"}}) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(x, y, 70, 20)));
        auto value = AppKit::TextField::Label("", Foundation::MakeRect(x + 74, y, 110, 20));
        value->SetIdentifier(id);
        view->AddSubview(value);
        ctx.Connect(id, value);
        y -= 26;
    }
    auto nav = AppKit::TextField::Label("", Foundation::MakeRect(16, 56, 330, 20));
    nav->SetIdentifier("navigationInfoTF");
    view->AddSubview(nav);
    ctx.Connect("navigationInfoTF", nav);
    double bx = 16;
    for (const auto& [title, action, enabledKey] :
         std::vector<std::tuple<const char*, const char*, const char*>>{{"|<", "onNavFirstPressed:", "isFirstDesign"},
                                                                        {"<", "onNavPreviousPressed:", "isFirstDesign"},
                                                                        {">", "onNavNextPressed:", "isLastDesign"},
                                                                        {">|", "onNavLastPressed:", "isLastDesign"}}) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(bx, 16, 50, 28));
        b->SetTitle(title);
        b->SetIdentifier(action);
        view->AddSubview(b);
        ctx.SetAction(b, action, owner);
        // Enabled is the negation of the flag: both back buttons go grey on the first section,
        // both forward buttons on the last.
        AppKit::BindingOptions negate;
        negate.transformerName = Foundation::kNegateBooleanTransformerName;
        ctx.Bind(b, "enabled", owner, enabledKey, negate);
        bx += 56;
    }
    auto save = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, 16, 180, 28));
    save->SetTitle(ProgramLocalizedString("Save Embroidery…"));
    save->SetIdentifier("exportBtn");
    view->AddSubview(save);
    ctx.SetAction(save, "onExportPressed:", owner);
    ctx.Connect("view", view);
}

// One bead sub-design with recreation params anywhere is enough; beads without them do not count,
// and null entries are skipped.
bool SaveGroupsCarryBeads(const std::vector<QorSoftware::SplitAssistants::SPAModel::SubDesigns>& groups)
{
    for (const auto& group : groups)
        for (const auto& d : group)
            if (d && d->GetType() == Qh4::EmbSubDesignType::Beads && d->GetRecreationParams())
                return true;
    return false;
}

} // namespace

void RegisterSPASaveEmbroideryVCLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{SPASaveEmbroideryVC::kKey, BuildSavePage}}); });
}

void SPASaveEmbroideryVC::Describe(Foundation::ClassBuilder<SPASaveEmbroideryVC>& c)
{
    // The two flags are read-only, for the button bindings; the zoom is settable. These names must
    // equal those given to SetObserved and Bind, or the buttons would not follow the section
    // shown.
    c.Property("isFirstDesign", [](const SPASaveEmbroideryVC& p) { return p.isFirstDesign(); })
        .Property("isLastDesign", [](const SPASaveEmbroideryVC& p) { return p.isLastDesign(); })
        .Property("zoomPercentage", &SPASaveEmbroideryVC::zoomPercentage, &SPASaveEmbroideryVC::setZoomPercentage)
        .Outlet("previewV", &SPASaveEmbroideryVC::previewV)
        .Outlet("stitchCountTF", &SPASaveEmbroideryVC::stitchCountTF)
        .Outlet("colorCountTF", &SPASaveEmbroideryVC::colorCountTF)
        .Outlet("widthTF", &SPASaveEmbroideryVC::widthTF)
        .Outlet("heightTF", &SPASaveEmbroideryVC::heightTF)
        .Outlet("zoomPercentageTF", &SPASaveEmbroideryVC::zoomPercentageTF)
        .Outlet("navigationInfoTF", &SPASaveEmbroideryVC::navigationInfoTF)
        .Action("onNavFirstPressed:", &SPASaveEmbroideryVC::onNavFirstPressed)
        .Action("onNavPreviousPressed:", &SPASaveEmbroideryVC::onNavPreviousPressed)
        .Action("onNavNextPressed:", &SPASaveEmbroideryVC::onNavNextPressed)
        .Action("onNavLastPressed:", &SPASaveEmbroideryVC::onNavLastPressed)
        .Action("onExportPressed:", &SPASaveEmbroideryVC::onExportPressed);
}

SPASaveEmbroideryVC::SPASaveEmbroideryVC() : SPASaveEmbroideryVC(nullptr) {}

SPASaveEmbroideryVC::SPASaveEmbroideryVC(std::shared_ptr<SPAModel> model) : m_model(std::move(model))
{
    RegisterSPASaveEmbroideryVCLayout();
}

std::string SPASaveEmbroideryVC::title() const { return ProgramLocalizedString("Save Embroidery"); }

void SPASaveEmbroideryVC::initializePage(const ObjectPtr& assistant)
{
    // Asked for first so the view is built and its outlets connected; otherwise previewV could
    // still be empty below.
    GetView();
    QorAssistantPage::initializePage(assistant);
    m_designIndex = 0;
    SetUpSplitPagePreview(previewV.lock(), shared_from_this());
}

void SPASaveEmbroideryVC::activatePage()
{
    if (!m_model)
        return;
    // The model decides whether a split is needed. After SplitKept the section index and the saved
    // mark stay valid, so coming back to the page neither jumps to the first section nor asks
    // again about unsaved files.
    const unsigned result = m_model->splitDesign();
    if (result == SPAModel::SplitFailed) {
        // An assistant without the split page stays here and shows no section.
        if (auto assistant = parentAssistant())
            assistant->activatePageByKey("SPASplitEmbroideryVC");
        return;
    }
    if (result == SPAModel::SplitDone) {
        // New sections: the old index may lie past the end, and files written earlier hold another
        // split.
        m_designIndex = 0;
        m_hasBeenExported = false;
    }
    reloadSplittedDesign();
}

// Refreshes what depends on m_designIndex: the picture, the totals, the position text and the two
// flags the buttons are bound to. It takes the index as it is; the navigation actions do the range
// checks before MoveTo.
void SPASaveEmbroideryVC::reloadSplittedDesign()
{
    using Foundation::LocalizedStringWithFormat;
    using Foundation::Value;
    const uint64_t count = m_model ? m_model->splittedDesignCount() : 0;
    m_currentInfo = m_model ? m_model->splittedDesignInfo(m_designIndex) : nullptr;
    if (m_currentInfo) {
        const auto designs = m_currentInfo->AsVShDesigns();
        namespace Drawing = Qh4::Drawing;
        const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1.0f, Drawing::NoFlags, {});
        const Qh4::COneOrManyDesigns many(designs);
        auto bitmap = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
            Make3DBitmapScaleAndMaxDim{1.0f, Make3DBitmapScaleAndMaxDim::defaultMax()}, &many, &params, nullptr);
        if (auto v = previewV.lock()) {
            v->setPhotoInput(bitmap);
            v->ZoomFitOrRealScale();
            v->SetNeedsDisplay(true);
        }
        int64_t stitches = 0, colours = 0;
        for (const auto& d : designs) {
            // Colours are added up per sub-design, so two sub-designs of three colours each show
            // six even if they share threads.
            stitches += int64_t(d->GetStitchCount());
            colours += int64_t(d->GetColourCount());
        }
        if (auto tf = stitchCountTF.lock())
            tf->SetStringValue(LocalizedStringWithFormat("%ld", {Value(stitches)}));
        if (auto tf = colorCountTF.lock())
            tf->SetStringValue(LocalizedStringWithFormat("%ld", {Value(colours)}));
        const auto bounds = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
        // Inverted bounds mean there is nothing to measure and give 0. Otherwise the size is
        // divided by ten: left -250 and right 250 make 50.
        const bool some = bounds.left <= bounds.right && bounds.top <= bounds.bottom;
        const bool inch = !m_model->isMetric();
        if (auto tf = widthTF.lock())
            setValueNToopTipFor(tf, some ? float(bounds.right - bounds.left) / 10 : 0, inch);
        if (auto tf = heightTF.lock())
            setValueNToopTipFor(tf, some ? float(bounds.bottom - bounds.top) / 10 : 0, inch);
    }
    if (auto tf = navigationInfoTF.lock())
        tf->SetStringValue(LocalizedStringWithFormat(ProgramLocalizedString("Section %ld of %ld"),
                                                     {Value(int64_t(m_designIndex + 1)), Value(int64_t(count))}));
    Foundation::SetObserved(*this, "isFirstDesign", m_isFirstDesign, m_designIndex == 0);
    // Adding to the index, not subtracting from the unsigned count, keeps a count of 0 from
    // wrapping: at index 0 both flags are then true and all four buttons are off. With 3 sections,
    // index 2 gives 3 <= 3, the last.
    Foundation::SetObserved(*this, "isLastDesign", m_isLastDesign, count <= m_designIndex + 1);
}

void SPASaveEmbroideryVC::MoveTo(uint64_t index)
{
    m_designIndex = index;
    reloadSplittedDesign();
}

void SPASaveEmbroideryVC::onNavFirstPressed(const ObjectPtr&)
{
    if (m_designIndex != 0)
        MoveTo(0);
}

void SPASaveEmbroideryVC::onNavPreviousPressed(const ObjectPtr&)
{
    if (m_designIndex > 0)
        MoveTo(m_designIndex - 1);
}

void SPASaveEmbroideryVC::onNavNextPressed(const ObjectPtr&)
{
    if (m_model && m_designIndex + 1 < m_model->splittedDesignCount())
        MoveTo(m_designIndex + 1);
}

void SPASaveEmbroideryVC::onNavLastPressed(const ObjectPtr&)
{
    // True only with a section after the current one, so the count is at least 2 and count - 1 is
    // in range.
    if (m_model && m_designIndex + 1 < m_model->splittedDesignCount())
        MoveTo(m_model->splittedDesignCount() - 1);
}

// Yes is added first, so the first button's return code lets the assistant go on; No keeps the
// page. Nothing is asked once an export has succeeded since the last new split.
bool SPASaveEmbroideryVC::nextPagePressed()
{
    if (m_hasBeenExported)
        return true;
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText(ProgramLocalizedString("You have not saved your embroidery files, are you sure you wish to proceed?"));
    alert->AddButton(QorUIFramework_BnTextYes());
    alert->AddButton(QorUIFramework_BnTextNo());
    return alert->RunModal() == AppKit::kAlertFirstButtonReturn;
}

std::shared_ptr<AppKit::Window> SPASaveEmbroideryVC::PageWindow() const
{
    auto view = const_cast<SPASaveEmbroideryVC*>(this)->GetView();
    return view ? view->GetWindow() : nullptr;
}

// Each group is exported as a unit. A turnable hoop gives a single group of all sections; any
// other hoop gives a group per non-null section, with the hoop's centre moved to the origin. An
// empty result means there is nothing to export.
std::vector<SPASaveEmbroideryVC::SPAModel::SubDesigns> SPASaveEmbroideryVC::ExportGroups() const
{
    std::vector<SPAModel::SubDesigns> groups;
    if (!m_model)
        return groups;
    if (m_model->isTurnableHoop()) {
        auto all = m_model->mergeTurnableDesigns();
        if (!all.empty())
            groups.push_back(std::move(all));
        return groups;
    }
    for (const auto& section : m_model->splittedDesigns()) {
        if (!section)
            continue;
        // AsVShDesigns hands out copies: the sections stay where they were split.
        auto group = section->AsVShDesigns();
        // With hoopCentre at (1500, 900) a stitch at (1600, 850) ends up at (100, -50): each group
        // is placed relative to its own hoop, not to the whole layout.
        const QorSoftware::Maths::AffineTransform toHoop{1, 0, 0, 1, float(-section->hoopCentre.x), float(-section->hoopCentre.y)};
        for (auto& d : group)
            Qh4::StitchAlgorithms::Transform(*d, toHoop);
        groups.push_back(std::move(group));
    }
    return groups;
}

void SPASaveEmbroideryVC::onExportPressed(const ObjectPtr&)
{
    clearExportPressedState();
    auto window = PageWindow();
    if (!m_model || !window)
        return;
    auto state = std::make_unique<ExportPressedState>();
    state->groups = ExportGroups();
    if (state->groups.empty())
        return;
    state->ee2 = Foundation::Make<ExportEmbroidery2>();
    if (SaveGroupsCarryBeads(state->groups))
        state->ee2->ee2stgs()->exportDecoInUI = 1;
    EE2::ExportInputSource source;
    // The dialog is set up from the first group only; RunExport later writes all groups with the
    // options chosen here.
    source.designs = state->groups.front();
    EE2::SetupEE2(state->ee2, source, m_model->filename(), m_model->isMetric() ? 1 : 0, m_model->hoopId());
    if (m_model->isTurnableHoop()) {
        auto& s = *state->ee2->ee2stgs();
        s.combineAvailability = s.removeOverlapAvailability = s.splittingOptionsAvailability = 1;
        s.optimizeCombine_vpx = false;
        s.optimizeRemoveOverlap = false;
    }
    // The page owns the state and the state owns these callbacks, so a strong pointer to the page
    // would be a cycle that keeps it alive.
    std::weak_ptr<SPASaveEmbroideryVC> weak = std::static_pointer_cast<SPASaveEmbroideryVC>(shared_from_this());
    state->sheetEnded = [weak](long code) {
        if (auto self = weak.lock())
            self->SheetEnded(code);
    };
    state->askForFileName = [weak](const std::string& extension) {
        if (auto self = weak.lock())
            self->AskForFileName(extension);
    };
    state->runExport = [weak](const std::optional<std::string>& path, bool noFile) {
        if (auto self = weak.lock())
            self->RunExport(path, noFile);
    };
    // The dialog is copied out because state is empty after the move, and the move comes before
    // the sheet opens so that its callback finds the state in the page.
    auto dialog = state->ee2;
    m_exportPressedState = std::move(state);
    auto sheet = dialog->BeginSheetOn(window, [weak](long code) {
        auto self = weak.lock();
        if (self && self->m_exportPressedState && self->m_exportPressedState->sheetEnded)
            self->m_exportPressedState->sheetEnded(code);
    });
    if (sheet)
        sheet->SetFrameAutosaveName(kExportWindowFrameName);
}

// Second step, after the options sheet. Only code 1 goes on; any other ends the export and frees
// the state. The eShv format goes straight to the export without a file panel, its path coming
// from the dialog's options; other formats ask for a name with the extension of the chosen
// settings.
void SPASaveEmbroideryVC::SheetEnded(long code)
{
    auto* state = m_exportPressedState.get();
    if (code != 1 || !state || !state->ee2) {
        clearExportPressedState();
        return;
    }
    if (EE2::SelectedEE2Format(state->ee2) == EE2::eShv) {
        state->runExport(std::nullopt, true);
        return;
    }
    state->askForFileName(ExportLogic::exportSettings(*state->ee2).second);
}

void SPASaveEmbroideryVC::AskForFileName(const std::string& extension)
{
    auto window = PageWindow();
    if (!window || !m_model) {
        clearExportPressedState();
        return;
    }
    auto panel = Foundation::Make<AppKit::SavePanel>();
    panel->SetAllowedFileTypes({extension});
    panel->SetAllowsOtherFileTypes(false);
    std::string suffix = QorSoftware::ObjC::ReadSharedExportPreferences().filenameToAppend;
    if (suffix.empty())
        suffix = "Exported";
    panel->SetNameFieldStringValue(m_model->filename() + " " + suffix);
    std::weak_ptr<SPASaveEmbroideryVC> weak = std::static_pointer_cast<SPASaveEmbroideryVC>(shared_from_this());
    panel->BeginSheetModal(window, [weak, panel](long code) {
        auto self = weak.lock();
        if (!self || !self->m_exportPressedState)
            return;
        if (code != 1) {
            self->clearExportPressedState();
            return;
        }
        self->m_exportPressedState->runExport(ExportLogic::ChosenPath(panel->URL()), false);
    });
}

// Answers the group export for the next file; false stops the run. The first existing file asks,
// and the answer holds for the rest: if file 1 is new and files 2 and 3 exist, only file 2 brings
// up the question. Needs the export state to be set.
bool SPASaveEmbroideryVC::MayWrite(const std::wstring& path)
{
    auto& state = *m_exportPressedState;
    // Noted before any return, so an error message can name the file that was being written.
    state.lastPath = QorSoftware::Utf16ToUtf8(path);
    if (state.replaceAnswer)
        return *state.replaceAnswer;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::u8path(state.lastPath), ec))
        return true;
    // Asked once a run, for the first file that is there.
    const std::string name = std::filesystem::u8path(state.lastPath).filename().string();
    const std::string message = Foundation::LocalizedStringWithFormat(
        ProgramLocalizedString("\xE2\x80\x9C%@\xE2\x80\x9D already exists. Do you want to replace it?"),
        {Foundation::Value(name)});
    state.replaceAnswer = RunAlertPanelOKCancel(message, {}, RunAlertPanelExtras{AppKit::AlertStyle::Warning}) == 0;
    return *state.replaceAnswer;
}

// Last step. Without noFile a path is required, and a missing one ends the export quietly. A
// turnable hoop's sections go into one list for a single call; other hoops are written group by
// group, with MayWrite deciding on the files. Success is noted for nextPagePressed, any other
// result is shown as an error.
void SPASaveEmbroideryVC::RunExport(const std::optional<std::string>& path, bool noFile)
{
    auto* state = m_exportPressedState.get();
    if (!state || !state->ee2 || (!noFile && !path)) {
        clearExportPressedState();
        return;
    }
    // A reference into the state, so the state may be cleared only after the last use of the
    // options below.
    const auto& options = *state->ee2->ee2stgs();
    QorSoftware::Export::Settings settings =
        noFile ? ExportLogic::exportSettings(*state->ee2).first
               : EE2::MakeExportSettings(options, *path, ExportLogic::exportSettings(*state->ee2).second);
    if (noFile) {
        // A failure to work out the path leaves it empty instead of throwing out of a sheet
        // callback.
        try {
            settings.filePath = QorSoftware::Utf8ToUtf16(EE2::GetShvPath(options, true).c_str());
        } catch (const std::exception&) {
            settings.filePath.clear();
        }
    }
    int result = 0;
    if (m_model && m_model->isTurnableHoop()) {
        QorSoftware::StitchFormats::SubDesignList all;
        for (const auto& group : state->groups)
            all.insert(all.end(), group.begin(), group.end());
        // MayWrite does not run on this branch, so the path for an error message is set here.
        state->lastPath = QorSoftware::Utf16ToUtf8(settings.filePath);
        result = QorSoftware::StitchFormats::ExportDesignsToFiles(all, settings, false);
    } else {
        std::vector<QorSoftware::StitchFormats::SubDesignList> groups(state->groups.begin(), state->groups.end());
        result = QorSoftware::StitchFormats::ExportGroupsOfSubDesignsAsSeparateFiles(
            groups, settings, [this](const std::wstring& next) {
                return MayWrite(next) ? QorSoftware::StitchFormats::ExportGroupsContinue
                                      : QorSoftware::StitchFormats::ExportGroupsStop;
            });
    }
    if (result == 0)
        m_hasBeenExported = true;
    else
        QorSoftware::Export::DisplayExportError(state->lastPath.empty() ? std::optional<std::string>() : state->lastPath,
                                                result, options.shvOutputType == EE2::usbStickDevice);
    clearExportPressedState();
}

// A percent that is not finite or not above 0 leaves the property as it was. Without a preview the
// value is still stored.
void SPASaveEmbroideryVC::setZoomPercentage(double percent)
{
    if (ZoomSplitPagePreview(previewV.lock(), percent))
        Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, percent);
}

// The scale passed in is not used: the preview is asked for its percent instead. The tolerance
// check ends the round trip, since a zoom set by setZoomPercentage comes back as no change.
void SPASaveEmbroideryVC::setZoomPercentageFromViewScale(float)
{
    if (const auto current = ChangedSplitPageZoom(previewV.lock(), m_zoomPercentage))
        Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, *current);
}
