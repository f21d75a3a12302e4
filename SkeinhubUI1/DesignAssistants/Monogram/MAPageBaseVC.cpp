/*
 * Supplies what the monogram assistant's pages share: a frame with the preview and the design's
 * figures, the link from the model's picture to that preview, the zoom value and the sheet for
 * stitch properties. The figures reach their labels by bindings, while the picture is fetched on
 * activation and again whenever the model announces a new one, until the page is deactivated. The
 * zoom runs both ways between a property and the preview view. An edited object goes back to the
 * caller as a copy, and only when the sheet is confirmed.
 */
#include "SkeinhubUI1/DesignAssistants/Monogram/MAPageBaseVC.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Localization/ProgramStrings.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/ObjectTypes.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"

#include <cmath>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

// The model is exposed for reading because the label and field bindings reach it through paths
// that start with "self.model".
void MAPageBaseVC::Describe(Foundation::ClassBuilder<MAPageBaseVC>& c)
{
    c.Property("model", [](const MAPageBaseVC& p) { return Value(p.m_model); })
        .Property("zoomPercentage", &MAPageBaseVC::zoomPercentage, &MAPageBaseVC::setZoomPercentage)
        .Outlet("ctrlPreview", &MAPageBaseVC::m_ctrlPreview);
}

MAPageBaseVC::~MAPageBaseVC() { m_previewObservation.Cancel(); }

// Needs a page owned by a shared pointer, since the preview is given one to its controller. The
// preview is set up only if the layout has already connected it.
void MAPageBaseVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    if (auto preview = ctrlPreview()) {
        preview->hasStitch = true;
        preview->isPreview = true;
        preview->setController(shared_from_this());
    }
}

void MAPageBaseVC::activatePage()
{
    // The observation below reports later changes only, so a picture made while the page was
    // inactive has to be fetched here.
    refreshPreview();
    if (!m_model)
        return;
    std::weak_ptr<MAPageBaseVC> weak = std::static_pointer_cast<MAPageBaseVC>(shared_from_this());
    m_previewObservation = Foundation::Observe(m_model, "previewImage", Foundation::kObserveNew,
                                               [weak](const Foundation::ObservedChange&) {
                                                   if (auto page = weak.lock())
                                                       page->refreshPreview();
                                               });
}

// An inactive page stops following the picture; activatePage catches up when it is shown again.
void MAPageBaseVC::deactivatePage() { m_previewObservation.Cancel(); }

void MAPageBaseVC::refreshPreview()
{
    auto preview = ctrlPreview();
    if (!preview || !m_model)
        return;
    preview->setPhotoInput(m_model->previewImage());
    // Comes after the new picture is set, so the scale is chosen for that picture and not for the
    // previous one.
    preview->ZoomFitOrRealScale();
}

// Announces the value first and then scales the preview to it, so bound controls and the view show
// the same zoom.
void MAPageBaseVC::setZoomPercentage(Value percent)
{
    Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, percent);
    if (auto preview = ctrlPreview()) {
        preview->ZoomPercentOfRealSize(float(percent.AsDouble()), true);
        preview->SetNeedsDisplay(true);
    }
}

// Takes over a zoom made in the view itself. The scale passed in is ignored, and the percentage is
// read from the preview.
void MAPageBaseVC::setZoomPercentageFromViewScale(float)
{
    auto preview = ctrlPreview();
    if (!preview)
        return;
    const double current = preview->CurrentPercentOfRealSize();
    const double shown = m_zoomPercentage.IsNil() ? 0 : m_zoomPercentage.AsDouble();
    // The difference is relative: 150 shown against a current 100 gives 0.5. Small differences are
    // dropped so that rounding does not send the value back and forth. A current value of 0 skips
    // the division and is stored.
    if (current != 0 && std::fabs(shown - current) / current < kZoomTolerance)
        return;
    // Writes the field directly, because setZoomPercentage would scale the view once more.
    Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, Value(current));
}

// Fills the right side of the page and returns the root, to which a page adds its own controls
// within the first kControlsWidth on the left.
AppKit::View& MAPageBaseVC::BuildPageFrame(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto root = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    const double previewX = kControlsWidth + 16, previewWidth = kPageWidth - previewX - 16;
    // Starting at 60 with a height of kPageHeight - 76, the preview leaves a margin of 16 at the
    // top and room below for the two label rows at 32 and 8.
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(previewX, 60, previewWidth, kPageHeight - 76));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, previewWidth, kPageHeight - 76));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    root->AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);

    const struct {
        const char* title;
        const char* keyPath;
        const char* tooltipPath;
        double x, y;
    } texts[] = {{"Width:", "self.model.designWidthStr", "self.model.designWidthTooltip", previewX, 32},
                 {"Height:", "self.model.designHeightStr", "self.model.designHeightTooltip", previewX + 150, 32},
                 {"Stitches:", "self.model.stitchCount", nullptr, previewX, 8},
                 {"Colors:", "self.model.colorCount", nullptr, previewX + 150, 8}};
    for (const auto& t : texts) {
        root->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(t.title), Foundation::MakeRect(t.x, t.y, 60, 20)));
        auto value = AppKit::TextField::Label("", Foundation::MakeRect(t.x + 62, t.y, 80, 20));
        // Skips the 11 characters of "self.model.", so the identifier is the bare property name,
        // such as "designWidthStr". Each path in the table must therefore begin with that prefix.
        value->SetIdentifier(t.keyPath + 11);
        root->AddSubview(value);
        ctx.Bind(value, "value", owner, t.keyPath);
        if (t.tooltipPath)
            ctx.Bind(value, "toolTip", owner, t.tooltipPath);
    }
    ctx.Connect("view", root);
    return *root;
}

// Does nothing without a window, without a model or while an editor is still open, which a set
// m_coeController marks. The callback runs only for end code 1; any other code drops the edit.
void MAPageBaseVC::showStitchPropertiesSheet(const ShapeListObjects::MyObject& object, const CanObjViewsFlags& flags,
                                             ConfirmedObject confirmed)
{
    auto view = GetView();
    auto parent = view ? view->GetWindow() : nullptr;
    if (!parent || !m_model || m_coeController)
        return;
    // Appliqué drawings have a sheet of their own and need none of the controller set up below.
    if (ShapeListObjects::ObjectType(object, ShapeListObjects::EObjectType::TypeId) ==
        ShapeListObjects::ObjectTypes::AppliqueDrawing) {
        QorCanObjectEditController::ShowAppliqueDrawingSheetForObject(
            &object, parent, [confirmed](long code, const ShapeListObjects::SAppliqueDrawing& drawing) {
                // The drawing arrives as a reference for this call, so the caller gets a clone it
                // can keep.
                if (code == 1)
                    confirmed(std::shared_ptr<ShapeListObjects::MyObject>(drawing.Clone()));
            });
        return;
    }
    m_coeController = Foundation::Make<QorCanObjectEditController>();
    m_coeController->SetCovFlags(flags);
    m_coeController->SetDelegate(std::static_pointer_cast<MAPageBaseVC>(shared_from_this()));
    m_coeController->SetRealsize(int32_t(m_model->realSize()));
    m_coeController->SetIsMetric(m_model->isMetric());
    m_coeController->SetWindowForSheet(parent);
    // The page owns the controller and the controller is given this callback, so a shared pointer
    // to the page would close a ring of ownership.
    std::weak_ptr<MAPageBaseVC> weak = std::static_pointer_cast<MAPageBaseVC>(shared_from_this());
    m_coeController->ShowCanObjViewsWithDidEndFunction(
        [weak, confirmed](long code) {
            auto page = weak.lock();
            if (!page)
                return;
            // Moving the pointer out empties the member, which allows another sheet, even one
            // opened from the callback, and makes a second end call return below. The local keeps
            // the controller alive until its result has been read.
            const auto controller = std::move(page->m_coeController);
            if (!controller)
                return;
            if (auto window = controller->GetWindow())
                window->Close();
            // The result belongs to the controller, which this function may be the last to hold,
            // so a clone is handed out.
            if (code == 1 && controller->ResultObject())
                confirmed(std::shared_ptr<ShapeListObjects::MyObject>(controller->ResultObject()->Clone()));
        },
        &object);
}

// Reached because the page is the controller's delegate; it passes the help request on by the
// page's own route.
void MAPageBaseVC::QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController&, const std::string& identifier)
{
    sendShowHelpWithIdentifier(identifier);
}
