/*
 * Builds a page with two radio columns and a picture beside them, and keeps the choices made
 * there. The constructor registers the layout under the nib name, and the layout binds each
 * column's selected tag to one of the two described properties, so the tags are the values the
 * setters store. Setting the kind also fetches its picture, which is kept in a field and passed to
 * the image view if there is one; ViewDidLoad passes on a picture that was set earlier.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerBackgroundOption.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 620, kHeight = 420;

struct Choice {
    int64_t tag;
    const char* title;
};

// A titled column of radio buttons bound to the owner's key.
void AddChoices(AppKit::LayoutContext& ctx, AppKit::View& view, double top, const char* title, const char* identifier,
                const char* key, std::initializer_list<Choice> choices)
{
    view.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(16, top, 300, 20)));
    // The y axis runs upward, so the column's origin lies below its label: with top 380 and three
    // choices the height is 84 and the matrix starts at 380 - 6 - 84 = 290.
    const double height = 28.0 * double(choices.size());
    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(24, top - 6 - height, 296, height), AppKit::MatrixMode::Radio);
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    matrix->RenewRows(int(choices.size()), 1);
    matrix->SetCellSize({296, 28});
    size_t i = 0;
    for (const auto& c : choices) {
        // RenewRows has made one row per choice, in a single column, so the index follows the
        // order of the list.
        auto& cell = matrix->Cells()[i++];
        cell->SetTag(c.tag);
        cell->SetTitle(ProgramLocalizedString(c.title));
    }
    matrix->SetIdentifier(identifier);
    view.AddSubview(matrix);
    // Bound last, when the cells have their tags, so that a value from the owner can find its
    // cell.
    ctx.Bind(matrix, "selectedTag", ctx.Owner(), key);
}

void BuildBackgroundOption(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    AddChoices(ctx, *view, kHeight - 40, "Kind of background:", "backgroundType", "backgroundType",
               {{1, "Garment"}, {2, "Quilt Block"}, {3, "Fabric"}});
    AddChoices(ctx, *view, kHeight - 180, "Background:", "loadOption", "loadOption",
               {{ViewControllerBackgroundOption::kLoadExisting, "Load an existing background"},
                {ViewControllerBackgroundOption::kNewFromPicture, "Create a new background from a picture"}});
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(336, 16, kWidth - 352, kHeight - 32));
    image->SetIdentifier("mTypeImage");
    image->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    view->AddSubview(image);
    ctx.Connect("mTypeImage", image);
    ctx.Connect("view", view);
}

void RegisterLayout()
{
    static std::once_flag once;
    // Each page constructed comes through here; the flag keeps the layout from being added twice.
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{ViewControllerBackgroundOption::kNibName, BuildBackgroundOption}});
    });
}

} // namespace

void ViewControllerBackgroundOption::Describe(Foundation::ClassBuilder<ViewControllerBackgroundOption>& c)
{
    using P = ViewControllerBackgroundOption;
    // The layout's tags are 64-bit and the fields 32-bit, hence the conversions in both
    // directions.
    c.Property("loadOption", [](const P& p) { return int64_t(p.loadOption()); },
               [](P& p, int64_t v) { p.setLoadOption(uint32_t(v)); })
        .Property("backgroundType", [](const P& p) { return int64_t(p.backgroundType()); },
                  [](P& p, int64_t v) { p.setBackgroundType(uint32_t(v)); })
        .Outlet("mTypeImage", &P::mTypeImage);
}

ViewControllerBackgroundOption::ViewControllerBackgroundOption() : AssistantPageController(kNibName) { RegisterLayout(); }

std::shared_ptr<ViewControllerBackgroundOption> ViewControllerBackgroundOption::init(
    const std::shared_ptr<AppKit::WindowController>& controller)
{
    auto page = Foundation::Make<ViewControllerBackgroundOption>();
    page->setController(controller);
    page->setLoadOption(kLoadExisting);
    // Needed although the field already starts at 1: the setter also loads the picture of that
    // kind. With no image view connected yet, the picture waits in its field for ViewDidLoad.
    page->setBackgroundType(1);
    return page;
}

void ViewControllerBackgroundOption::ViewDidLoad()
{
    AssistantPageController::ViewDidLoad();
    if (auto view = mTypeImage.lock())
        view->SetImage(backgroundTypeImage());
}

const char* ViewControllerBackgroundOption::ImageResourceForType(uint64_t type)
{
    switch (type) {
    case 1: return "bkgndChooseGarment";
    case 2: return "bkgndChooseQuiltBlock";
    case 3: return "bkgndChooseFabric";
    default: return nullptr;
    }
}

void ViewControllerBackgroundOption::setLoadOption(uint32_t option)
{
    Foundation::SetObserved(*this, "loadOption", m_loadOption, option);
}

void ViewControllerBackgroundOption::setBackgroundType(uint32_t type)
{
    Foundation::SetObserved(*this, "backgroundType", m_backgroundType, type);
    // A kind without a resource name, such as 0 or 4, is still stored, but the former picture
    // stays.
    if (const char* resource = ImageResourceForType(type))
        setBackgroundTypeImage(SkeinhubUI1Locator::ImageForResource(resource, "png"));
}

void ViewControllerBackgroundOption::setBackgroundTypeImage(std::shared_ptr<Graphics::Image> image)
{
    // Copied here and moved below, so the field keeps its own reference to the image the view
    // gets.
    m_backgroundTypeImage = image;
    if (auto view = mTypeImage.lock())
        view->SetImage(std::move(image));
}
