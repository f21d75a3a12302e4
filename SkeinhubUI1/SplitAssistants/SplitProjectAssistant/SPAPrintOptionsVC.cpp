/*
 * Turns the last split held by the model into something printable. Each of the three buttons makes
 * its view from the model's sections and layout, then hands it to one shared print path that runs
 * the print panel as a sheet on the page's window. The worksheet differs: for a turnable hoop it
 * prints shifted clones of the sections, and its panel gets an extra accessory. Options are read
 * into the print dictionary before the panel opens and stored again once a print has succeeded, so
 * the page must outlive the sheet for them to be kept.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAPrintOptionsVC.h"

#include "Localization/ProgramStrings.h"
#include "Maths/AffineTransform.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/PrintViews/SPAPrintViews.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/PrintViews/SPAPrintWorksheetView.h"

#include <cmath>

using namespace QorPlatform;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Localization::ProgramLocalizedString;
using QorSoftware::SplitAssistants::MultiPositionSet;

namespace {

constexpr double kPrintPageWidth = 560, kPrintPageHeight = 300;

// Rows are laid from the top down: the buttons land at y 240, 180 and 120 in a 300 high view. Each
// action name also serves as the button's identifier and has to match a name registered in
// Describe.
void BuildPrintPage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPrintPageWidth, kPrintPageHeight));
    double y = kPrintPageHeight - 60;
    for (const auto& [title, action, text] :
         std::vector<std::tuple<const char*, const char*, const char*>>{
             {"Print Overview…", "onPrintOverviewPressed:", "The whole design with its cut lines and the split information."},
             {"Print Template…", "onPrintTemplatePressed:", "The design at real size over as many sheets as it needs."},
             {"Print Worksheet…", "onPrintWorksheetPressed:", "A worksheet for each hooping."}}) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, y, 170, 28));
        b->SetTitle(ProgramLocalizedString(title));
        b->SetIdentifier(action);
        view->AddSubview(b);
        ctx.SetAction(b, action, owner);
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(196, y + 4, 350, 20)));
        y -= 60;
    }
    ctx.Connect("view", view);
}

} // namespace

// Half the hoop less half the overlap, truncated toward zero: a 1001 x 1800 hoop with overlap 200
// gives dx 400 (from 400.5) and dy 800. Index 0 takes the negative sign, later ones the positive.
PointI MultiPositionShift(MultiPositionSet set, bool natural, SizeI hoop, int overlap, size_t index)
{
    const int dx = int(std::trunc(hoop.width / 2.0 - overlap / 2.0));
    const int dy = int(std::trunc(hoop.height / 2.0 - overlap / 2.0));
    const int sign = index == 0 ? -1 : 1;
    // Stacked positions lie one above the other in the upright hoop; the others side by side.
    const bool vertical = (set == MultiPositionSet::Stacked) == natural;
    // A turned hoop swaps the axis: a stacked set moves along y when natural and along x when not,
    // any other set the reverse.
    return vertical ? PointI{0, sign * dy} : PointI{sign * dx, 0};
}

void RegisterSPAPrintOptionsVCLayout()
{
    // The flag lets every constructor call this without adding the layout twice.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{SPAPrintOptionsVC::kKey, BuildPrintPage}}); });
}

void SPAPrintOptionsVC::Describe(Foundation::ClassBuilder<SPAPrintOptionsVC>& c)
{
    c.Action("onPrintOverviewPressed:", &SPAPrintOptionsVC::onPrintOverviewPressed)
        .Action("onPrintTemplatePressed:", &SPAPrintOptionsVC::onPrintTemplatePressed)
        .Action("onPrintWorksheetPressed:", &SPAPrintOptionsVC::onPrintWorksheetPressed);
}

SPAPrintOptionsVC::SPAPrintOptionsVC() : SPAPrintOptionsVC(nullptr) {}

// The layout is registered here, before the page's view can be asked for. A null model is
// accepted: the Make functions then return null and RunPrint stops without printing.
SPAPrintOptionsVC::SPAPrintOptionsVC(std::shared_ptr<SPAModel> model) : m_model(std::move(model))
{
    RegisterSPAPrintOptionsVCLayout();
}

std::string SPAPrintOptionsVC::title() const { return ProgramLocalizedString("Print Options"); }

std::shared_ptr<AppKit::View> SPAPrintOptionsVC::MakeOverviewView() const
{
    if (!m_model)
        return nullptr;
    auto view = Foundation::Make<SPAPrintOverviewView>();
    view->initWithDesigns(m_model->splittedDesigns(), m_model->hoopSizeI(), m_model->multiHoopRect(),
                          int(m_model->hoopCountX()), int(m_model->hoopCountY()), int(m_model->overlap()),
                          m_model->alignment(), m_model->isMetric(), m_model->filename(), m_model->hoopIsInNatural());
    return view;
}

std::shared_ptr<AppKit::View> SPAPrintOptionsVC::MakeTemplateView() const
{
    if (!m_model)
        return nullptr;
    auto view = Foundation::Make<SPAPrintTemplateView>();
    view->initWithDesigns(m_model->splittedDesigns(), m_model->hoopSizeI(), m_model->multiHoopRect(),
                          int(m_model->hoopCountX()), int(m_model->hoopCountY()), int(m_model->overlap()),
                          m_model->hoopIsInNatural());
    return view;
}

std::shared_ptr<AppKit::View> SPAPrintOptionsVC::MakeWorksheetView()
{
    if (!m_model)
        return nullptr;
    const auto multiHoops = m_model->multiHoops();
    // Cleared first, so that after a worksheet for a hoop that is not turnable no moved copies of
    // an earlier one remain.
    m_multiHoopDesign.clear();
    SPAModel::Sections sections = m_model->splittedDesigns();
    if (m_model->isTurnableHoop() && !sections.empty()) {
        const auto hoop = m_model->hoopId();
        const MultiPositionSet set = QorSoftware::SplitAssistants::MultiPositionSetOf(hoop.get());
        for (size_t i = 0; i < sections.size(); ++i) {
            // The shift goes onto a clone: the model's sections also feed the overview, the
            // template and the save page, and moving them would add up with each print.
            std::shared_ptr<QorSoftware::StitchAlgorithms::SplitWizard::CDesignData> moved = sections[i]->Clone();
            const PointI shift = MultiPositionShift(set, m_model->hoopIsInNatural(), m_model->hoopSizeI(),
                                                    int(m_model->overlap()), i);
            // Identity with a translation, so stitches are moved and not scaled or turned. All
            // four parts of a section get the same shift to stay in register; empty ones are
            // skipped.
            const QorSoftware::Maths::AffineTransform t{1, 0, 0, 1, float(shift.x), float(shift.y)};
            for (auto* d : {&moved->beforeDesign, &moved->design, &moved->afterDesign, &moved->secondDesign})
                if (*d)
                    QorSoftware::Qh4::StitchAlgorithms::Transform(**d, t);
            m_multiHoopDesign.push_back(std::move(moved));
        }
        sections = m_multiHoopDesign;
    }
    auto view = Foundation::Make<SPAPrintWorksheetView>();
    const auto hoop = m_model->hoopId();
    view->initWithDesigns(sections, L"", multiHoops, hoop.get(), m_model->multiHoopSize());
    return view;
}

void SPAPrintOptionsVC::RunPrint(const std::shared_ptr<AppKit::View>& view, bool worksheet)
{
    // Without a window there is nothing to attach the sheet to, and a null view means there was no
    // model.
    auto window = GetView() ? GetView()->GetWindow() : nullptr;
    if (!view || !window)
        return;
    auto info = AppKit::PrintInfo::Shared();
    auto& dictionary = info->Dictionary();
    // The stored options go in before the worksheet's overrides; in the other order a stored flip
    // could replace the false set here.
    PrintSettings::sharedPrintSettings().readSettingsForObject(shared_from_this(), dictionary);
    if (worksheet) {
        dictionary[kQorPrintingDesignFlipped] = Foundation::Value(false);
        dictionary[kQorPrintingExportOptions] = Foundation::Value(false);
    }
    auto operation = AppKit::PrintOperation::PrintOperationWithView(view, info);
    auto panel = operation->GetPrintPanel();
    // Or-ed with the existing options so the panel keeps those it already shows.
    panel->SetOptions(panel->Options() | AppKit::kPrintPanelShowsPaperSize | AppKit::kPrintPanelShowsOrientation);
    if (worksheet) {
        RegisterPrintAccessoryLayouts();
        auto accessory = PrintAccessoryVC::initWithOverview();
        accessory->setDisableExportOptions(false);
        accessory->SetTitle(ProgramLocalizedString("Skeinhub\xE2\x84\xA2 Split Project Assistant"));
        panel->AddAccessoryController(accessory);
    }
    // Weak references: the page may be gone when the sheet closes, and the operation should not be
    // held by its own callback.
    std::weak_ptr<SPAPrintOptionsVC> weak = std::static_pointer_cast<SPAPrintOptionsVC>(shared_from_this());
    std::weak_ptr<AppKit::PrintOperation> weakOperation = operation;
    operation->RunOperationModalForWindow(window, [weak, weakOperation](bool success) {
        if (auto self = weak.lock())
            self->printOperationDidRun(weakOperation.lock(), success);
    });
}

void SPAPrintOptionsVC::onPrintOverviewPressed(const ObjectPtr&) { RunPrint(MakeOverviewView(), false); }
void SPAPrintOptionsVC::onPrintTemplatePressed(const ObjectPtr&) { RunPrint(MakeTemplateView(), false); }
void SPAPrintOptionsVC::onPrintWorksheetPressed(const ObjectPtr&) { RunPrint(MakeWorksheetView(), true); }

void SPAPrintOptionsVC::printOperationDidRun(const std::shared_ptr<AppKit::PrintOperation>& operation, bool success)
{
    // A cancelled print keeps the options it began with.
    if (!success || !operation)
        return;
    // Stored under this page, where the next RunPrint reads it back.
    m_printInfo = operation->GetPrintInfo();
    PrintSettings::sharedPrintSettings().storeSettingsForObject(shared_from_this(), m_printInfo->Dictionary());
}
