/*
 * Builds and runs the page on which the block's style is picked. A radio matrix is bound to the
 * model's style, and a change in it also fires an action that looks up the picture for the style
 * now in the model and puts it in the image view. The same action runs when the page is
 * initialised, so a picture is there before the first click. The constructor that takes a model
 * also registers the layout.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBStyleVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 340;
// Entry s - 1 belongs to style s, so the order must follow the style numbers, with a title for
// each row up to kLastStyle.
constexpr const char* kStyleTitles[] = {
    "Fill around an embroidery", "Filled inner shape", "Fill around an inner shape", "Fill without inner element",
    "Outline only"};

void BuildStylePage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 176, 240, 160), AppKit::MatrixMode::Radio);
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    matrix->RenewRows(QBModel::kLastStyle, 1);
    matrix->SetCellSize({240, 30});
    // The tag is what the binding passes to the model, so it holds the style itself: row 0 carries
    // tag 1.
    for (int s = QBModel::kFirstStyle; s <= QBModel::kLastStyle; ++s) {
        auto& cell = matrix->Cells()[size_t(s - 1)];
        cell->SetTag(s);
        cell->SetTitle(ProgramLocalizedString(kStyleTitles[s - 1]));
    }
    matrix->SetIdentifier("ctrlStyles");
    view->AddSubview(matrix);
    ctx.Bind(matrix, "selectedTag", owner, "m_model.style");
    ctx.SetAction(matrix, "onStyleChanged:", owner);
    ctx.Connect("ctrlStyles", matrix);
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(272, 16, kWidth - 288, kHeight - 32));
    image->SetIdentifier("ctrlStyleImage");
    image->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    view->AddSubview(image);
    ctx.Connect("ctrlStyleImage", image);
    ctx.Connect("view", view);
}

} // namespace

void QBStyleVC::Describe(Foundation::ClassBuilder<QBStyleVC>& c)
{
    c.Property("m_model", [](const QBStyleVC& p) { return p.model(); })
        .Property("styleImage", [](const QBStyleVC& p) {
            return p.styleImage() ? Foundation::Value(std::make_shared<AppKit::ImageValue>(p.styleImage()))
                                  : Foundation::Value();
        })
        .Outlet("ctrlStyles", &QBStyleVC::ctrlStyles)
        .Outlet("ctrlStyleImage", &QBStyleVC::ctrlStyleImage)
        .Action("onStyleChanged:", &QBStyleVC::onStyleChanged);
}

QBStyleVC::QBStyleVC(std::shared_ptr<QBModel> model) : m_model(std::move(model)) { RegisterQBStyleVCLayout(); }

std::string QBStyleVC::StylePictureName(int style)
{
    // Same order as the titles: style 3 takes entry 2, QuiltBlockStyle_F_I, while 0 or 6 gives an
    // empty name.
    static const char* const names[] = {"QuiltBlockStyle_F_IE", "QuiltBlockStyle_O_FI", "QuiltBlockStyle_F_I",
                                        "QuiltBlockStyle_F_NOI", "QuiltBlockStyle_O_NOI"};
    return style >= QBModel::kFirstStyle && style <= QBModel::kLastStyle ? names[style - 1] : std::string();
}

std::string QBStyleVC::title() const { return ProgramLocalizedString("Select Quilt Block Style"); }

void QBStyleVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    onStyleChanged(shared_from_this());
}

void QBStyleVC::setStyleImage(std::shared_ptr<Graphics::Image> image)
{
    Foundation::SetObserved(*this, "styleImage", m_styleImage, std::move(image));
    // The outlet is weak and may not be connected yet; m_styleImage keeps the picture either way.
    if (auto view = ctrlStyleImage.lock())
        view->SetImage(m_styleImage);
}

void QBStyleVC::onStyleChanged(const std::shared_ptr<Foundation::Object>&)
{
    // The style comes from the model and not from the sender, which is why initializePage can pass
    // the page itself. Without a model the name is empty, and that clears the picture.
    const std::string name = m_model ? StylePictureName(m_model->style()) : std::string();
    setStyleImage(name.empty() ? nullptr : SkeinhubUI1Locator::ImageForResource(name, "png"));
}

void RegisterQBStyleVCLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"QBStyleVC", BuildStylePage}}); });
}
