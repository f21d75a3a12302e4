/*
 * Drives the choice between three design methods from one table that holds each method's title,
 * description, picture name and jump target. The radio matrix is bound to the model's type, and
 * its action makes onTypeChanged look up the table row for that type and publish the picture and
 * description. Activating the page runs the same method, so the page follows the model without a
 * click. nextPagePressed uses the same table to pick the page to jump to when the model is in its
 * given-picture mode.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCASelectMethodPage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantWindowSupport.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;

struct MethodInfo {
    const char* title;
    const char* description;
    const char* picture;
    const char* firstOwnPage; // where Continue leads for a handed-over drawing
};
// Rows stand in the order of the model's type values, which count up from 1: Method reads row type
// - 1, so type 2 gives the second row. A new type needs its row at the matching place, and the
// matrix below needs another cell. Titles and descriptions are lookup keys for
// ProgramLocalizedString, so changing a text here also changes its key.
constexpr MethodInfo kMethods[] = {
    {"Embroidery",
     "Create a standard embroidery from a picture, using satin and fill areas for color areas in the picture. "
     "Outlines will be created using running stitch or satin.",
     "ZadurUvoduzEmbroidery", "QCAChooseThreadColorsPage"},
    {"Trace",
     "Create an embroidery by tracing outlines in the picture. Select from light or heavy running stitch, or "
     "constant width satin.",
     "ZadurUvoduzTrace", "QCAOutlinePage"},
    {"Border", "Create running stitch, motif, satin line or appliqué around enclosed areas in the picture.",
     "ZadurUvoduzBorder", "QCAMonochromeTresholdPage"},
};

// The range is checked before 1 is subtracted, as type 0 would wrap round to a huge index. Callers
// get null for an unknown type and must test for it.
const MethodInfo* Method(uint64_t type)
{
    return type >= QCAModel::kEmbroidery && type <= QCAModel::kBorder ? &kMethods[type - 1] : nullptr;
}

void BuildSelectMethodPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 110, 200, 94), AppKit::MatrixMode::Radio);
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    // Three rows, one for each entry of kMethods; the loop below indexes the cells by type - 1 and
    // relies on them being there.
    matrix->RenewRows(3, 1);
    matrix->SetCellSize({200, 30});
    for (uint64_t t = QCAModel::kEmbroidery; t <= QCAModel::kBorder; ++t) {
        auto& cell = matrix->Cells()[size_t(t - 1)];
        // The tag is the type itself, not the row, so the selectedTag binding can carry it to and
        // from m_model.type unchanged.
        cell->SetTag(int64_t(t));
        cell->SetTitle(ProgramLocalizedString(kMethods[t - 1].title));
    }
    matrix->SetIdentifier("ctrlType");
    // Kept at the top while the description below it grows with the page.
    matrix->SetAutoresizingMask(AppKit::kViewMinYMargin);
    view->AddSubview(matrix);
    ctx.Bind(matrix, "selectedTag", owner, "m_model.type");
    ctx.SetAction(matrix, "onTypeChanged:", owner);
    ctx.Connect("ctrlType", matrix);

    auto description = AppKit::TextField::Label("", Foundation::MakeRect(16, 16, 200, kHeight - 140));
    description->SetIdentifier("ctrlTypeDescription");
    description->SetAutoresizingMask(AppKit::kViewHeightSizable);
    view->AddSubview(description);
    // The description has no outlet; its text arrives only through this binding, whereas
    // onTypeChanged sets the picture on its view directly.
    ctx.Bind(description, "value", owner, "typeDescription");

    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(232, 16, kWidth - 248, kHeight - 32));
    image->SetIdentifier("ctrlTypeImage");
    image->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    image->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(image);
    ctx.Connect("ctrlTypeImage", image);
    ctx.Connect("view", view);
}

} // namespace

void RegisterQCASelectMethodPageLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QCASelectMethodPage::kLayoutName, BuildSelectMethodPage}}); });
}

void QCASelectMethodPage::Describe(Foundation::ClassBuilder<QCASelectMethodPage>& c)
{
    using P = QCASelectMethodPage;
    // Exposed under the member's name because the layout binds to the path "m_model.type".
    c.Property("m_model", [](const P& p) { return p.model(); })
        .Property("typeImage", [](const P& p) {
            auto image = p.typeImage();
            return image ? Foundation::Value(std::make_shared<AppKit::ImageValue>(image)) : Foundation::Value();
        })
        .Property("typeDescription", &P::typeDescription)
        .Outlet("ctrlType", &P::ctrlType)
        .Outlet("ctrlTypeImage", &P::ctrlTypeImage)
        .Action("onTypeChanged:", &P::onTypeChanged);
}

QCASelectMethodPage::QCASelectMethodPage(std::shared_ptr<QCAModel> model) : m_model(std::move(model))
{
    RegisterQCASelectMethodPageLayout();
}

std::string QCASelectMethodPage::title() const { return ProgramLocalizedString("Choose Design Type"); }

const char* QCASelectMethodPage::DescriptionForType(uint64_t type)
{
    const auto* m = Method(type);
    return m ? m->description : "";
}

const char* QCASelectMethodPage::PictureNameForType(uint64_t type)
{
    const auto* m = Method(type);
    return m ? m->picture : "";
}

// Null, not an empty string as in the two lookups above, marks an unknown type; nextPagePressed
// tests for it.
const char* QCASelectMethodPage::FirstOwnPageForType(uint64_t type)
{
    const auto* m = Method(type);
    return m ? m->firstOwnPage : nullptr;
}

std::shared_ptr<Graphics::Image> QCASelectMethodPage::typeImage() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_typeImage;
}

std::string QCASelectMethodPage::typeDescription() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_typeDescription;
}

void QCASelectMethodPage::activatePage()
{
    QorAssistantPage::activatePage();
    onTypeChanged(shared_from_this());
}

// Reads the type from the model, not from the sender, which is why activatePage can pass the page
// itself. Without a model or with an unknown type, the previous picture and description stay.
void QCASelectMethodPage::onTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    const auto* m = m_model ? Method(m_model->type()) : nullptr;
    if (!m)
        return;
    auto image = SkeinhubUI1Locator::ImageForResource(m->picture, "png");
    {
        // Declared before the lock so that it is destroyed after it: m_lock is free again when the
        // change ends. An observer calling typeImage() at that point would otherwise block on the
        // same non-recursive mutex. Keep this order in both blocks.
        Foundation::KeyValueChange change(*this, "typeImage");
        std::lock_guard<std::mutex> hold(m_lock);
        m_typeImage = image;
    }
    {
        Foundation::KeyValueChange change(*this, "typeDescription");
        std::lock_guard<std::mutex> hold(m_lock);
        m_typeDescription = ProgramLocalizedString(m->description);
    }
    // Done outside the lock; the local reference can be moved away because m_typeImage holds its
    // own.
    if (auto view = ctrlTypeImage.lock())
        view->SetImage(std::move(image));
}

bool QCASelectMethodPage::nextPagePressed()
{
    if (!m_model || m_model->mode() != QCAModel::kModeGivenPicture)
        return QorAssistantPage::nextPagePressed();
    const char* key = FirstOwnPageForType(m_model->type());
    // True lets the window go on in order, which is also the answer for an unknown type. For a
    // trace the key is "QCAOutlinePage", and the helper's answer is passed on.
    return !key || PictureAssistantWindow::ActivatePageOrMoveOn(*this, key);
}
