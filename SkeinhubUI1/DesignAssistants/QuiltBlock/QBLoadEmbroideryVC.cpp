/*
 * Runs the assistant page on which an embroidery is chosen, from a file or from the pasteboard,
 * and stored in the shared QBModel. Both ways lead to setInnerDesigns, which updates the model and
 * then the picture, the summary and the Continue button. A second, smaller picture shows what
 * could be pasted and is refreshed while the page is active. The zoom value runs in both
 * directions: the field sets the view's zoom, and the view's own zoom is read back into the field.
 * Labels follow the page's properties, so changes have to be announced under the names listed in
 * Describe.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBLoadEmbroideryVC.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;
// A stored zoom closer than this to the view's own is the same zoom.
constexpr double kZoomTolerance = 0.0001;
constexpr int kDefaultThreadChart = 0;

void BuildLoadPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    // Makes a picture view inside a scroll view of the same size. The outlet name serves as
    // identifier and as connection, so it must be one that Describe knows.
    auto photo = [&](const char* outlet, Foundation::Rect frame) {
        auto scroll = ctx.Make<AppKit::ScrollView>(frame);
        auto v = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height));
        v->SetIdentifier(outlet);
        scroll->SetDocumentView(v);
        view->AddSubview(scroll);
        ctx.Connect(outlet, v);
    };
    photo("ctrlPreview", Foundation::MakeRect(16, 100, 320, kHeight - 116));
    photo("ctrlClipboard", Foundation::MakeRect(352, kHeight - 176, 192, 160));
    auto button = [&](const char* title, const char* id, const char* action, double y) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(352, y, 192, 28));
        b->SetTitle(ProgramLocalizedString(title));
        b->SetIdentifier(id);
        view->AddSubview(b);
        ctx.SetAction(b, action, owner);
    };
    button("Paste", "pasteBtn", "onPastePressed:", kHeight - 212);
    button("Open...", "openBtn", "onOpenPressed:", kHeight - 248);
    struct Row {
        const char* label;
        const char* value;
        const char* tooltip;
    };
    // Each entry names the properties to bind the value label to; a null tooltip means that the
    // row has none.
    const Row rows[] = {{"Stitches:", "stitchCount", nullptr},
                        {"Colors:", "colorCount", nullptr},
                        {"Width:", "designWidthStr", "designWidthTooltip"},
                        {"Height:", "designHeightStr", "designHeightTooltip"}};
    double y = 70;
    // Fills two columns from the entry's index, which is the distance of r from the start of the
    // array. This works only because r is a reference; a copy would have an unrelated address.
    // Stitches lands at (16, 70), Colors at (180, 70), Width at (16, 44) and Height at (180, 44).
    for (const auto& r : rows) {
        const double x = (&r - rows) % 2 ? 180 : 16;
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(r.label), Foundation::MakeRect(x, y, 70, 20)));
        auto value = AppKit::TextField::Label("", Foundation::MakeRect(x + 74, y, 80, 20));
        value->SetIdentifier(r.value);
        view->AddSubview(value);
        ctx.Bind(value, "value", owner, r.value);
        if (r.tooltip)
            ctx.Bind(value, "toolTip", owner, r.tooltip);
        // Only the right-hand entry finishes a line, so y drops after every second one.
        if ((&r - rows) % 2)
            y -= 26;
    }
    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Zoom:"), Foundation::MakeRect(352, 70, 50, 20)));
    auto zoom = ctx.Make<AppKit::TextField>(Foundation::MakeRect(404, 68, 70, 22));
    zoom->SetIdentifier("zoomPercentage");
    view->AddSubview(zoom);
    // Typing here reaches setZoomPercentage through the property, which drops values that are no
    // usable zoom.
    ctx.Bind(zoom, "value", owner, "zoomPercentage");
    ctx.Connect("view", view);
}

} // namespace

void RegisterQBLoadEmbroideryVCLayout()
{
    // Guards against adding the layout again when further pages are constructed.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"QBLoadEmbroideryVC", BuildLoadPage}}); });
}

void QBLoadEmbroideryVC::Describe(Foundation::ClassBuilder<QBLoadEmbroideryVC>& c)
{
    // Only zoomPercentage can be written from outside; its lambdas convert between the double of
    // the property and the float of the page. The summary values are read-only, and ShowSummary
    // announces their changes under these same names.
    c.Property("m_model", [](const QBLoadEmbroideryVC& p) { return p.model(); })
        .Property("zoomPercentage", [](const QBLoadEmbroideryVC& p) { return double(p.zoomPercentage()); },
                  [](QBLoadEmbroideryVC& p, double v) { p.setZoomPercentage(float(v)); })
        .Property("stitchCount", [](const QBLoadEmbroideryVC& p) { return int64_t(p.stitchCount()); })
        .Property("colorCount", [](const QBLoadEmbroideryVC& p) { return int64_t(p.colorCount()); })
        .Property("designWidthStr", &QBLoadEmbroideryVC::designWidthStr)
        .Property("designWidthTooltip", &QBLoadEmbroideryVC::designWidthTooltip)
        .Property("designHeightStr", &QBLoadEmbroideryVC::designHeightStr)
        .Property("designHeightTooltip", &QBLoadEmbroideryVC::designHeightTooltip)
        .Outlet("ctrlPreview", &QBLoadEmbroideryVC::ctrlPreview)
        .Outlet("ctrlClipboard", &QBLoadEmbroideryVC::ctrlClipboard)
        .Action("onOpenPressed:", &QBLoadEmbroideryVC::onOpenPressed)
        .Action("onPastePressed:", &QBLoadEmbroideryVC::onPastePressed);
}

// A page without a model can be shown, but it takes over no designs and keeps Continue disabled.
QBLoadEmbroideryVC::QBLoadEmbroideryVC() : QBLoadEmbroideryVC(nullptr) {}

QBLoadEmbroideryVC::QBLoadEmbroideryVC(std::shared_ptr<QBModel> model)
    : m_model(std::move(model)), m_pasteboard(QORPasteboard::pasteboardStateQorEmbroidery())
{
    // Starts with the summary of an empty design, so the labels have proper values before the page
    // is first activated. Without a model, metric units are assumed.
    m_summary = QBModel::Summarize({}, m_model ? m_model->isMetric() : true);
    RegisterQBLoadEmbroideryVCLayout();
}

// Endings in lower case and without the dot. The open panel and loadDesignFile both use this list,
// so a format added here is offered and accepted alike; the loader has to be able to read it.
const std::vector<std::string>& QBLoadEmbroideryVC::DesignFileTypes()
{
    static const std::vector<std::string> types = {"qh4", "vp3", "vip", "10o", "art", "dst", "exp", "hus",
                                                   "jef", "pcs", "pec", "pes", "sew", "xxx", "shv", "dxw"};
    return types;
}

std::string QBLoadEmbroideryVC::title() const { return ProgramLocalizedString("Load Embroidery"); }

// Prepares the two picture views once the outlets exist. Only the main preview gets the page as
// its controller, since the zoom field belongs to that view and not to the pasteboard picture.
void QBLoadEmbroideryVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    for (const auto& weak : {ctrlPreview, ctrlClipboard})
        if (auto v = weak.lock()) {
            v->hasStitch = true;
            v->isPreview = true;
        }
    if (auto v = ctrlPreview.lock())
        v->setController(shared_from_this());
}

// Brings the page up to date and starts following the pasteboard. The model's designs are shown
// again each time, as they may have been set before the page was opened.
void QBLoadEmbroideryVC::activatePage()
{
    // Called once directly, so that a design already on the pasteboard is shown without waiting
    // for a change.
    updatePasteboardPreview();
    m_pasteboard->startObserving();
    // The page holds the observation, so the callback must not hold the page in turn; it looks the
    // page up and does nothing once that is gone.
    std::weak_ptr<QBLoadEmbroideryVC> weak = std::static_pointer_cast<QBLoadEmbroideryVC>(shared_from_this());
    m_pasteboardObservation = Foundation::Observe(m_pasteboard, "isAvailable", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->updatePasteboardPreview();
    });
    updateInnerDesignInfo();
}

// Undoes activatePage: the callback is cancelled first, then the pasteboard watch is stopped. Each
// startObserving is meant to be matched by this stopObserving.
void QBLoadEmbroideryVC::deactivatePage()
{
    m_pasteboardObservation.Cancel();
    m_pasteboard->stopObserving();
}

// Shows the embroidery on the pasteboard without touching the model. If there is none, or it
// cannot be read or is empty, the method returns early and the picture shown before stays.
void QBLoadEmbroideryVC::updatePasteboardPreview()
{
    if (!QORPasteboard::isQorEmbroideryPasteAvailable())
        return;
    QBModel::SubDesigns designs;
    if (!QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, nullptr, nullptr, nullptr) ||
        designs.empty())
        return;
    if (auto v = ctrlClipboard.lock()) {
        v->setPhotoInput(QBModel::RealisticPictureOf(designs));
        v->ZoomFit();
    }
}

// Shows what the model holds at present. With no designs the picture is left as it is, but the
// summary and the Continue button are still updated, so the labels then describe an empty design.
void QBLoadEmbroideryVC::updateInnerDesignInfo()
{
    // Stands in for the model's list when there is no model, so the lines below need just one
    // path.
    const QBModel::SubDesigns none;
    const auto& designs = m_model ? m_model->innerDesigns() : none;
    if (!designs.empty())
        if (auto v = ctrlPreview.lock())
            v->setPhotoZoomFitOrRealSize(QBModel::RealisticPictureOf(designs));
    ShowSummary(QBModel::Summarize(designs, m_model ? m_model->isMetric() : true));
    UpdateContinueButton();
}

// The single entrance for new designs, used by both opening and pasting. An empty list never
// replaces the embroidery already in the model; then only the button is refreshed.
void QBLoadEmbroideryVC::setInnerDesigns(const QBModel::SubDesigns& designs)
{
    if (!designs.empty() && m_model) {
        m_model->setInnerDesigns(designs);
        updateInnerDesignInfo();
        return;
    }
    UpdateContinueButton();
}

// Reads a design file and hands its designs to the page. It returns false for an ending that is
// not on the list, a failed load or a file without designs, and in these cases the model and the
// page stay as they were.
bool QBLoadEmbroideryVC::loadDesignFile(const std::string& path)
{
    // Only the endings the panel offers: the loader would read others by their contents.
    const auto dot = path.find_last_of('.');
    // The text after the last dot, or nothing when there is no dot, which is then not found in the
    // list. For /designs/Rose.PES the ending becomes pes after the loop below.
    std::string ending = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (auto& ch : ending)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const auto& types = DesignFileTypes();
    if (path.find_last_of('/') > dot || std::find(types.begin(), types.end(), ending) == types.end())
        return false;
    // A fresh record: a load that fails part way never leaves its partial designs here.
    QorSoftware::Qh4::Qh4DesignData record;
    const auto status = QorSoftware::StitchFormats::Load(QorSoftware::makeWString(path), record, kDefaultThreadChart,
                                                         false, nullptr);
    // A load that succeeds but yields no designs counts as a failure too.
    if (!status.Succeeded() || record.subDesigns.empty())
        return false;
    setInnerDesigns(record.subDesigns);
    return true;
}

// Asks for a file, as a sheet when the page is in a window and otherwise as a separate modal
// panel. Both ways finish in the same callback.
void QBLoadEmbroideryVC::onOpenPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetCanChooseFiles(true);
    panel->SetCanChooseDirectories(false);
    panel->SetAllowedFileTypes(DesignFileTypes());
    std::weak_ptr<QBLoadEmbroideryVC> weak = std::static_pointer_cast<QBLoadEmbroideryVC>(shared_from_this());
    // With a sheet this runs after the method has returned. It therefore keeps the panel, whose
    // URL it still has to read, but holds the page only weakly, as the page may be gone by then.
    // Cancelling or an empty URL changes nothing.
    auto done = [weak, panel](long code) {
        auto self = weak.lock();
        if (!self || code != AppKit::kModalResponseOK || panel->URL().empty())
            return;
        self->loadDesignFile(panel->URL());
    };
    if (window)
        panel->BeginSheetModal(window, done);
    else
        done(panel->RunModal());
}

// Reads the pasteboard afresh instead of using the picture shown, so what is pasted is its content
// at this moment. An empty result is dealt with in setInnerDesigns.
void QBLoadEmbroideryVC::onPastePressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!QORPasteboard::isQorEmbroideryPasteAvailable())
        return;
    QBModel::SubDesigns designs;
    if (QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, nullptr, nullptr, nullptr))
        setInnerDesigns(designs);
}

// The way from the field to the view. NaN, infinite, zero and negative values are ignored, and the
// former zoom remains.
void QBLoadEmbroideryVC::setZoomPercentage(float percent)
{
    if (!std::isfinite(percent) || percent <= 0)
        return;
    // Stored before the view is zoomed, so that if the view reports its scale in return, the page
    // already holds the new value.
    Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, percent);
    if (auto v = ctrlPreview.lock()) {
        v->ZoomPercentOfRealSize(percent, true);
        v->SetNeedsDisplay(true);
    }
}

// The way from the view to the field. The argument is ignored; the percentage is asked of the view
// itself, so it is in the same unit that the field shows.
void QBLoadEmbroideryVC::setZoomPercentageFromViewScale(float)
{
    auto v = ctrlPreview.lock();
    if (!v)
        return;
    const float current = v->CurrentPercentOfRealSize();
    // Compares relative to the view's zoom, and the test for current > 0 protects the division. At
    // a current zoom of 100, a stored 100.005 differs by 0.00005 and is kept, while 100.02 differs
    // by 0.0002 and is replaced. The member is set directly, because setZoomPercentage would zoom
    // the view again.
    if (current > 0 && std::fabs(double(m_zoomPercentage) - current) / current >= kZoomTolerance)
        Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, current);
}

// Moves the new summary into the page one value at a time, each under its own property name so
// that the label bound to it follows. Replacing m_summary as a whole would leave the labels
// unaware of the change.
void QBLoadEmbroideryVC::ShowSummary(QBModel::DesignSummary summary)
{
    Foundation::SetObserved(*this, "stitchCount", m_summary.stitches, summary.stitches);
    Foundation::SetObserved(*this, "colorCount", m_summary.colours, summary.colours);
    Foundation::SetObserved(*this, "designWidthStr", m_summary.widthStr, summary.widthStr);
    Foundation::SetObserved(*this, "designWidthTooltip", m_summary.widthTooltip, summary.widthTooltip);
    Foundation::SetObserved(*this, "designHeightStr", m_summary.heightStr, summary.heightStr);
    Foundation::SetObserved(*this, "designHeightTooltip", m_summary.heightTooltip, summary.heightTooltip);
}

// Continue is enabled only when there is a model that holds at least one design. Outside an
// assistant nothing is done.
void QBLoadEmbroideryVC::UpdateContinueButton()
{
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton, m_model && !m_model->innerDesigns().empty());
}
