/*
 * Shows the kinds of photo stitch as radio buttons, with a text and a sample picture for the
 * chosen one. One table drives it all: its order gives the type numbers, the button tags and the
 * number of rows. A click reaches the model through the binding on "m_model.type", and the action
 * then reads the type back from the model and looks up the table entry. The text reaches its view
 * by a binding, while the picture is both kept as a property and set on its view directly.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseTypePage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;
constexpr double kRowHeight = 28;

// Title and description are English and are translated when shown; picture is a resource name
// without its extension.
struct TypeInfo {
    const char* title;
    const char* picture;
    const char* description;
};
// The position is the type number less one, and it has to agree with PSAModel's constants. An
// entry put in the middle would renumber those after it, so a new kind belongs at the end.
constexpr TypeInfo kTypes[] = {
    {"Color", "PortraitStitch-Color",
     "Create a ZizidUzavev embroidery from a full color photo; generating a randomized pattern of stitches, using "
     "multiple threads for a full color result."},
    {"Sepia", "PortraitStitch-Sepia",
     "Create a ZizidUzavev embroidery from a sepia, color or black and white picture, to give a heritage look. Sepia "
     "ZizidUzavev generates a randomized pattern of stitches, using sepia colored threads."},
    {"Monochrome", "PortraitStitch-Mono",
     "Create a ZizidUzavev embroidery from a black and white photo; generating a randomized pattern of stitches, using "
     "threads in grayscale color ways."},
    {"Color Tile", "PortraitStitch-Tile",
     "Create a ZizidUzavev embroidery from a color photo, generating small blocks of stitches in varying shapes, using "
     "multiple threads for a full color result."},
    {"Linear", "PortraitStitch-Linear",
     "Create a ZizidUzavev embroidery from a color or grayscale photo. Automatically generates a linear pattern of "
     "stitches at any angle, using one thread for a single color result."},
};
constexpr uint64_t kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

// Types count from 1: type 4 gives kTypes[3], the colour tiles, while 0 and 6 give null. The lower
// test also keeps type - 1 from wrapping round at 0.
const TypeInfo* Type(uint64_t type) { return type >= 1 && type <= kTypeCount ? &kTypes[type - 1] : nullptr; }

void BuildChooseTypePage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    // Five rows of 28 make 140, so the matrix starts at 400 - 16 - 140 = 244. The description
    // below is 400 - 48 - 140 = 212 high from 16 and ends at 228, which leaves a gap of 16.
    const double matrixHeight = kRowHeight * kTypeCount;
    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 16 - matrixHeight, 200, matrixHeight),
                                           AppKit::MatrixMode::Radio);
    // Set before RenewRows, so that the cells made there are radio buttons.
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    matrix->RenewRows(kTypeCount, 1);
    matrix->SetCellSize({200, kRowHeight});
    for (uint64_t t = 1; t <= kTypeCount; ++t) {
        auto& cell = matrix->Cells()[size_t(t - 1)];
        // The tag is the type number itself, so the binding can pass it to the model without
        // conversion.
        cell->SetTag(int64_t(t));
        cell->SetTitle(ProgramLocalizedString(kTypes[t - 1].title));
    }
    matrix->SetIdentifier("typeSelection");
    matrix->SetAutoresizingMask(AppKit::kViewMinYMargin);
    view->AddSubview(matrix);
    // onTypeChanged ignores its sender and reads the model, so it relies on this binding having
    // written the type.
    ctx.Bind(matrix, "selectedTag", owner, "m_model.type");
    ctx.SetAction(matrix, "onTypeChanged:", owner);
    ctx.Connect("typeSelection", matrix);

    // The longest description needs several lines.
    auto description = ctx.Make<AppKit::TextView>(Foundation::MakeRect(16, 16, 200, kHeight - 48 - matrixHeight));
    description->SetEditable(false);
    description->SetSelectable(false);
    description->SetWrapsLines(true);
    description->SetIdentifier("typeDescription");
    description->SetAutoresizingMask(AppKit::kViewHeightSizable);
    view->AddSubview(description);
    ctx.Bind(description, "value", owner, "typeDescription");

    // Starts 16 to the right of the 200 wide column, and its width of 560 - 248 = 312 ends it 16
    // short of the right edge.
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(232, 16, kWidth - 248, kHeight - 32));
    image->SetIdentifier("typeImage");
    image->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    image->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(image);
    ctx.Connect("typeImageView", image);
    ctx.Connect("view", view);
}

} // namespace

void RegisterPSAChooseTypePageLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{PSAChooseTypePage::kLayoutName, BuildChooseTypePage}}); });
}

void PSAChooseTypePage::Describe(Foundation::ClassBuilder<PSAChooseTypePage>& c)
{
    using P = PSAChooseTypePage;
    // Makes the model reachable by name, which the "m_model.type" path of the matrix needs.
    c.Property("m_model", [](const P& p) { return p.model(); })
        .Property("typeImage", [](const P& p) {
            // No picture gives an empty value, not a wrapper around null.
            auto image = p.typeImage();
            return image ? Foundation::Value(std::make_shared<AppKit::ImageValue>(image)) : Foundation::Value();
        })
        .Property("typeDescription", &P::typeDescription)
        .Outlet("typeSelection", &P::m_typeSelection)
        .Outlet("typeImageView", &P::typeImageView)
        .Action("onTypeChanged:", &P::onTypeChanged);
}

PSAChooseTypePage::PSAChooseTypePage(std::shared_ptr<PSAModel> model) : m_model(std::move(model))
{
    RegisterPSAChooseTypePageLayout();
}

std::string PSAChooseTypePage::title() const { return ProgramLocalizedString("Choose Embroidery Type"); }

// Returned untranslated; onTypeChanged translates the text before showing it.
const char* PSAChooseTypePage::DescriptionForType(uint64_t type)
{
    const auto* t = Type(type);
    return t ? t->description : "";
}

const char* PSAChooseTypePage::PictureNameForType(uint64_t type)
{
    const auto* t = Type(type);
    return t ? t->picture : "";
}

std::shared_ptr<Graphics::Image> PSAChooseTypePage::typeImage() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_typeImage;
}

void PSAChooseTypePage::setTypeImage(std::shared_ptr<Graphics::Image> image)
{
    // Declared before the guard and so destroyed after it: the mutex is free when the change ends.
    // An observer that then calls typeImage() takes the same mutex, which is not recursive and
    // would block if still held.
    Foundation::KeyValueChange change(*this, "typeImage");
    std::lock_guard<std::mutex> hold(m_lock);
    m_typeImage = std::move(image);
}

std::string PSAChooseTypePage::typeDescription() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_typeDescription;
}

void PSAChooseTypePage::setTypeDescription(std::string text)
{
    // Before the guard for the same reason as in setTypeImage.
    Foundation::KeyValueChange change(*this, "typeDescription");
    std::lock_guard<std::mutex> hold(m_lock);
    m_typeDescription = std::move(text);
}

void PSAChooseTypePage::activatePage()
{
    QorAssistantPage::activatePage();
    // Fills the page on arrival, before any click has sent the action.
    onTypeChanged(shared_from_this());
}

void PSAChooseTypePage::onTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    const auto* t = m_model ? Type(m_model->type()) : nullptr;
    if (!t)
        return;
    // A picture that is not shipped leaves the picture empty; the text still shows.
    auto image = SkeinhubUI1Locator::ImageForResource(t->picture, "png");
    setTypeImage(image);
    setTypeDescription(ProgramLocalizedString(t->description));
    // The view is held weakly and may not be there; the picture is then still kept in typeImage.
    if (auto view = typeImageView.lock())
        view->SetImage(std::move(image));
}
