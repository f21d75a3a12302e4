/*
 * Lets the user set the width and height of a design beside a preview picture. The constructor
 * registers a layout whose builder makes the controls and connects them by name to the page's weak
 * outlets. Initializing the page binds each field and stepper to a model value through a key path,
 * and uninitializing it releases those bindings through the shared unbinder. The preview is
 * refreshed separately, on each activation.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr const char* kLayoutName = "QorPageDesignSize";

// The names given to Connect must match the outlet names in Describe, or the page's weak pointers
// stay empty.
void BuildDesignSize(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 560, 400));
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, 340, 368));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 340, 368));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    view->AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);
    const struct {
        const char* title;
        const char* field;
        const char* stepper;
        double y;
    } rows[] = {{"Width:", "ctrlWidthTF", "ctrlWidthST", 340}, {"Height:", "ctrlHeightTF", "ctrlHeightST", 306}};
    // Field and stepper sit 2 units below the label's y: the width row's 340 gives 338, the height
    // row's 306 gives 304.
    for (const auto& r : rows) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(r.title), Foundation::MakeRect(372, r.y, 60, 20)));
        auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(436, r.y - 2, 90, 22));
        field->SetIdentifier(r.field);
        view->AddSubview(field);
        ctx.Connect(r.field, field);
        auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(530, r.y - 2, 15, 22));
        stepper->SetIdentifier(r.stepper);
        view->AddSubview(stepper);
        ctx.Connect(r.stepper, stepper);
    }
    ctx.Connect("view", view);
}

void RegisterDesignSizeLayout()
{
    // Every page built runs this, derived ones included, but the layout is added once per process.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kLayoutName, BuildDesignSize}}); });
}

} // namespace

void QorPageDesignSize::Describe(Foundation::ClassBuilder<QorPageDesignSize>& c)
{
    using P = QorPageDesignSize;
    // The bindings reach the model's values by "m_model.<value>".
    c.Property("m_model", &P::model)
        .Outlet("ctrlWidthTF", &P::ctrlWidthTF)
        .Outlet("ctrlHeightTF", &P::ctrlHeightTF)
        .Outlet("ctrlWidthST", &P::ctrlWidthST)
        .Outlet("ctrlHeightST", &P::ctrlHeightST)
        .Outlet("ctrlPreview", &P::ctrlPreview);
}

// m_protocol is a non-owning view of the object m_model keeps alive, so m_model must stay declared
// before it. It is null when the model lacks the protocol.
QorPageDesignSize::QorPageDesignSize(std::shared_ptr<Foundation::Object> model)
    : m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()), m_model(std::move(model)),
      m_protocol(dynamic_cast<QorDesignSizeModelProtocol*>(m_model.get()))
{
    RegisterDesignSizeLayout();
}

QorPageDesignSize::~QorPageDesignSize() = default;

std::string QorPageDesignSize::title() const { return ProgramLocalizedString("Design Size"); }

void QorPageDesignSize::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    // The view must exist before the outlets are locked below.
    GetView();
    // Without a protocol the fields fall back to millimetres.
    const int32_t type = m_protocol && !m_protocol->isMetric() ? kInchType : kMillimetreType;
    const auto self = shared_from_this();
    const struct {
        std::shared_ptr<AppKit::TextField> field;
        std::shared_ptr<AppKit::Stepper> stepper;
        const char* keyPath;
    } rows[] = {{ctrlWidthTF.lock(), ctrlWidthST.lock(), "m_model.outputDesignWidth"},
                {ctrlHeightTF.lock(), ctrlHeightST.lock(), "m_model.outputDesignHeight"}};
    // The limits are 10 to 1000 mm even when inches are shown, about 0.394 to 39.37 inches.
    for (const auto& r : rows)
        if (r.field)
            QorMeasurementEditHelper::SetFormatterByType(type, self, r.field, r.stepper, r.keyPath, kMinSideMm,
                                                         kMaxSideMm, m_unbinder);
}

void QorPageDesignSize::uninitializePage()
{
    m_unbinder->UnbindAll();
    QorAssistantPage::uninitializePage();
}

void QorPageDesignSize::activatePage()
{
    QorAssistantPage::activatePage();
    // The picture is fetched anew each time, so changes made on other pages show up here.
    if (auto preview = ctrlPreview.lock(); preview && m_protocol) {
        preview->setPhotoInput(m_protocol->designSizePreviewImage());
        preview->ZoomFit();
    }
}
