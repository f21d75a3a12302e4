/*
 * Runs the project-in-the-hoop window: the user picks a category and a style, continues to a
 * finish page that suits the style, and gets the generated design as bytes. Selection runs
 * downwards, from category to styles to card types to orientations, and a change on one level
 * rebuilds the levels below it. The page counter decides which page is shown and what the three
 * bottom buttons do. Done and Quit both leave through endSheet, with code 1 or 0. The layouts are
 * built in code and reach the controller by the names listed in its Describe.
 */
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopWC.h"

#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/PithCardVariations.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using Foundation::ValueArray;
using QorSoftware::Localization::ProgramLocalizedString;
namespace PITH = QorSoftware::EmbroideryEditing::ProjectInTheHoop;

namespace {

constexpr const char* kPdfEnding = ".pdf";
constexpr const char* kOpener = "xdg-open";

// Tells for one style kind whether the dimension fields can be edited and which prompt stands
// above them.
struct DimensionsRow {
    int32_t kind;
    bool enabled;
    const char* prompt;
};
// Kinds 1 and 2 are also tested in setControlsForPageCounter to choose the dimensions page, so a
// new kind with dimensions needs a change in both places.
constexpr DimensionsRow kDimensionsTable[] = {
    {0, false, ""},
    {1, true, ProjectInTheHoopWC::kPhonePrompt},
    {2, true, ProjectInTheHoopWC::kBookPrompt},
};

// Two nulls are the same and a null differs from an item. The pointer test comes before isEqual
// because isEqual is false for an item that has no equality function.
bool SameItem(const std::shared_ptr<ProjectInTheHoopItem>& a, const std::shared_ptr<ProjectInTheHoopItem>& b)
{
    if (!a || !b)
        return a == b;
    return a == b || a->isEqual(b);
}

Value TextsValue(const std::vector<std::string>& texts)
{
    ValueArray a;
    for (const auto& t : texts)
        a.push_back(Value(t));
    return Value(std::move(a));
}

// Anything but a string, such as the empty value of a popup without a selection, counts as no
// choice. TextOrNil is the way back.
std::optional<std::string> OptionalText(const Value& v)
{
    if (v.GetKind() != Value::Kind::String)
        return std::nullopt;
    return v.AsString();
}

Value TextOrNil(const std::optional<std::string>& s)
{
    return s ? Value(*s) : Value();
}

// The instructions come from resource items on disk: only an existing PDF file inside
// the catalogue's own folder is handed to another program.
bool IsInstructionsFile(const std::string& path)
{
    namespace fs = std::filesystem;
    // The ending is compared byte for byte, so ".PDF" is refused, and the path must be longer than
    // the four characters of the ending itself.
    if (path.size() <= std::strlen(kPdfEnding) || path.compare(path.size() - std::strlen(kPdfEnding), std::string::npos, kPdfEnding) != 0)
        return false;
    std::wstring root;
    {
        // The settings lock lives only for this block. The text is copied into root while the lock
        // is held, and the file system calls below run without it.
        QorSoftware::SettingsProvider::Singleton::Lock lock;
        if (const wchar_t* r = lock.get()->GetSystemFilePathW("SysProjITH_QorresRootFolder"))
            root = r;
    }
    if (root.empty())
        return false;
    // The error code overloads report a missing file or a denied folder through ec instead of
    // throwing, and each such failure means no.
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec))
        return false;
    // Both paths are made canonical, which resolves links and "..". A link inside the folder that
    // leads elsewhere is therefore judged by the place it leads to.
    const fs::path file = fs::canonical(fs::path(path), ec);
    if (ec)
        return false;
    const fs::path folder = fs::canonical(fs::path(QorSoftware::Utf16ToUtf8(root)), ec);
    if (ec)
        return false;
    // The paths are compared component by component and not as text. With the folder /a/pith, the
    // file /a/pith2/x.pdf shares the leading characters but fails at "pith2" against "pith".
    // Reaching the end of the file's path first also fails.
    auto f = file.begin();
    for (auto r = folder.begin(); r != folder.end(); ++r, ++f)
        if (f == file.end() || *f != *r)
            return false;
    // Something must be left after the folder's own components, so the folder itself does not
    // pass.
    return f != file.end();
}

// The page is connected but not put into the window here; showPage places it when its turn comes.
std::shared_ptr<AppKit::View> Page(AppKit::LayoutContext& ctx, const char* outlet)
{
    auto page = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 600, 380));
    page->SetIdentifier(outlet);
    ctx.Connect(outlet, page);
    return page;
}

std::shared_ptr<AppKit::ImageView> Picture(AppKit::LayoutContext& ctx, AppKit::View& page, const char* outlet, AppKit::Rect frame)
{
    auto image = ctx.Make<AppKit::ImageView>(frame);
    image->SetIdentifier(outlet);
    page.AddSubview(image);
    ctx.Connect(outlet, image);
    return image;
}

// Builds one row of label, field and stepper at height y. Only the enabled state is bound here, to
// one shared property, so the rows switch together. The values are attached later by
// setupMeasurementControls.
void Dimension(AppKit::LayoutContext& ctx, AppKit::View& page, double y, const char* label, const char* field,
               const char* stepper)
{
    page.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(300, y + 3, 100, 20)));
    auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(400, y, 90, 22));
    tf->SetIdentifier(field);
    auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(494, y, 15, 22));
    st->SetIdentifier(stepper);
    page.AddSubview(tf);
    page.AddSubview(st);
    ctx.Connect(field, tf);
    ctx.Connect(stepper, st);
    ctx.Bind(tf, "enabled", ctx.Owner(), "isDimensionsEnabled");
    ctx.Bind(st, "enabled", ctx.Owner(), "isDimensionsEnabled");
}

// The argument selection names the popup's binding and selectionKey the controller's property
// behind it. Styles are bound by "selectedIndex" because their names need not be unique, while
// card types and orientations, whose lists hold no repeats, are bound by "selectedValue".
std::shared_ptr<AppKit::PopUpButton> Choice(AppKit::LayoutContext& ctx, AppKit::View& page, double y, const char* label,
                                            const char* id, const char* content, const char* selection,
                                            const char* selectionKey)
{
    page.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(300, y + 3, 100, 20)));
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(400, y, 180, 24));
    popup->SetIdentifier(id);
    page.AddSubview(popup);
    ctx.Bind(popup, "content", ctx.Owner(), content);
    ctx.Bind(popup, selection, ctx.Owner(), selectionKey);
    return popup;
}

// The strings given to Connect, Bind and SetAction have to match the names in
// ProjectInTheHoopWC::Describe, so a rename must be made in both places.
void BuildProjectInTheHoopWC(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 600, 440));
    window->SetTitle(ProgramLocalizedString("Project-in-the-Hoop"));
    auto& content = *window->ContentView();
    // The container starts above the button row and reaches the top of the window: 56 + 384 = 440.
    auto container = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 56, 600, 384));
    content.AddSubview(container);
    ctx.Connect("containerView", container);

    auto home = Page(ctx, "homePage");
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(8, 8, 340, 364));
    gallery->SetIdentifier("categoryGalleryView");
    home->AddSubview(gallery);
    ctx.Connect("categoryGalleryView", gallery);
    ctx.SetAction(gallery, "categoryGalleryItemWasSelected:", ctx.Owner());
    Picture(ctx, *home, "categoryImageView", Foundation::MakeRect(360, 150, 230, 220));
    auto styles = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(360, 110, 230, 24));
    styles->SetIdentifier("stylesPopUp");
    home->AddSubview(styles);
    ctx.Bind(styles, "content", ctx.Owner(), "styleNames");
    ctx.Bind(styles, "selectedIndex", ctx.Owner(), "selectedStyleIndex");

    // The style picture and the instructions sit on each finish page; the picture view
    // moves with the page shown.
    for (const char* outlet : {"finishPageSimple", "finishPageDimensions", "finishPageCardVariations"}) {
        auto page = Page(ctx, outlet);
        auto pdf = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 16, 160, 28));
        pdf->SetTitle(ProgramLocalizedString("View Instructions"));
        // The page name is put in front, as in "finishPageSimple.viewPdf", so the three
        // instruction buttons have different identifiers although they share one action.
        pdf->SetIdentifier(std::string(outlet) + ".viewPdf");
        page->AddSubview(pdf);
        ctx.SetAction(pdf, "viewPdf:", ctx.Owner());
        // outlet is a plain character pointer, so it is made a string first; comparing it directly
        // would compare addresses.
        if (std::string(outlet) == "finishPageDimensions") {
            auto prompt = AppKit::TextField::Label("", Foundation::MakeRect(300, 300, 290, 20));
            prompt->SetIdentifier("dimensionsPrompt");
            page->AddSubview(prompt);
            ctx.Bind(prompt, "value", ctx.Owner(), "stringForDimensionsLabel");
            Dimension(ctx, *page, 260, "Width:", "tfWidth", "stWidth");
            Dimension(ctx, *page, 228, "Height:", "tfHeight", "stHeight");
            Dimension(ctx, *page, 196, "Thickness:", "tfThickness", "stThickness");
        } else if (std::string(outlet) == "finishPageCardVariations") {
            auto style = Choice(ctx, *page, 300, "Style:", "cardStylePopUp", "styleNames", "selectedIndex",
                                "selectedStyleIndex");
            ctx.SetAction(style, "styleForCardsWasSelected:", ctx.Owner());
            auto type = Choice(ctx, *page, 268, "Card type:", "cardTypePopUp", "cardTypes", "selectedValue",
                               "selectedCardType");
            ctx.SetAction(type, "cardTypeForCardsWasSelected:", ctx.Owner());
            auto orientation = Choice(ctx, *page, 236, "Orientation:", "cardOrientationPopUp", "cardOrientations",
                                      "selectedValue", "selectedCardOrientation");
            ctx.SetAction(orientation, "orientationForCardsWasSelected:", ctx.Owner());
        }
    }

    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 16, 28, 28));
    help->SetTitle("?");
    content.AddSubview(help);
    ctx.Connect("btnHelp", help);
    const char* buttons[] = {"pithBtn1", "pithBtn2", "pithBtn3"};
    const char* actions[] = {"clickBtn1:", "clickBtn2:", "clickBtn3:"};
    for (int i = 0; i < 3; ++i) {
        // The buttons start at 300, 398 and 496. Being 92 wide they leave gaps of 6, and the last
        // one ends at 588 in the 600 wide window. They get no title here because titles and
        // meaning depend on the page and are set by setControlsForPageCounter.
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(300 + 98 * i, 16, 92, 28));
        b->SetIdentifier(buttons[i]);
        content.AddSubview(b);
        ctx.Connect(buttons[i], b);
        ctx.SetAction(b, actions[i], ctx.Owner());
    }
    ctx.Connect("window", window);
}

void BuildProjectInTheHoopCategoryItem(AppKit::LayoutContext& ctx)
{
    // The size has to agree with the item size that setupCategoryGalleryView gives the gallery,
    // 160 by 168.
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 160, 168));
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(4, 28, 152, 136));
    auto name = AppKit::TextField::Label("", Foundation::MakeRect(4, 4, 152, 20));
    view->AddSubview(image);
    view->AddSubview(name);
    ctx.Connect("m_imageView", image);
    ctx.Connect("m_nameField", name);
    ctx.Connect("view", view);
}

void RegisterProjectInTheHoopLayouts()
{
    // The window controller's constructor and the loading of a cell both come here, so the flag
    // keeps the layouts from being added more than once.
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{ProjectInTheHoopWC::kLayoutName, BuildProjectInTheHoopWC},
                                  {ProjectInTheHoopCategoryItem::kLayoutName, BuildProjectInTheHoopCategoryItem}});
    });
}

} // namespace

// ---- category cell ------------------------------------------------------------------

void ProjectInTheHoopCategoryItem::Describe(ClassBuilder<ProjectInTheHoopCategoryItem>& c)
{
    c.Outlet("m_imageView", &ProjectInTheHoopCategoryItem::m_imageView)
        .Outlet("m_nameField", &ProjectInTheHoopCategoryItem::m_nameField);
}

void ProjectInTheHoopCategoryItem::LoadView()
{
    // A cell registers the layouts itself, so it can be loaded without a window controller having
    // been made before it.
    RegisterProjectInTheHoopLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void ProjectInTheHoopCategoryItem::ViewDidLoad()
{
    CollectionViewItem::ViewDidLoad();
    std::weak_ptr<ProjectInTheHoopCategoryItem> weak =
        std::static_pointer_cast<ProjectInTheHoopCategoryItem>(shared_from_this());
    // The initial option is there for an object that was set before the view was loaded, which
    // would otherwise not be shown. The pointer is weak because the cell holds the observation
    // itself.
    m_represented = Foundation::Observe(shared_from_this(), "representedObject", Foundation::kObserveInitial,
                                        [weak](const Foundation::ObservedChange&) {
                                            if (auto self = weak.lock())
                                                self->ShowItem();
                                        });
}

void ProjectInTheHoopCategoryItem::ShowItem()
{
    // Without an item both the picture and the name are cleared, so the cell shows nothing left
    // over from an earlier item.
    auto item = RepresentedObject().As<ProjectInTheHoopItem>();
    if (auto image = m_imageView.lock())
        image->SetImage(item ? item->image() : nullptr);
    if (auto name = m_nameField.lock())
        name->SetStringValue(item ? item->description() : std::string());
}

// ---- window controller --------------------------------------------------------------

void ProjectInTheHoopWC::Describe(ClassBuilder<ProjectInTheHoopWC>& c)
{
    // The style names and the selected index are computed from other members and have no
    // notification of their own. The dependent keys make them follow changes of "styles" and
    // "selectedStyle", so those names must stay the same as in the KeyValueChange calls.
    // Properties given without a setter can be watched but not written through a binding.
    c.Property("width", &ProjectInTheHoopWC::width, &ProjectInTheHoopWC::setWidth)
        .Property("height", &ProjectInTheHoopWC::height, &ProjectInTheHoopWC::setHeight)
        .Property("thickness", &ProjectInTheHoopWC::thickness, &ProjectInTheHoopWC::setThickness)
        .Property("isMetric", &ProjectInTheHoopWC::isMetric)
        .Property("isDimensionsEnabled", &ProjectInTheHoopWC::isDimensionsEnabled)
        .Property("stringForDimensionsLabel", &ProjectInTheHoopWC::stringForDimensionsLabel)
        .Property("pageCounter", &ProjectInTheHoopWC::pageCounter)
        .Property("btn1IsHidden", &ProjectInTheHoopWC::btn1IsHidden)
        .Property("counterForCardImageChange", &ProjectInTheHoopWC::counterForCardImageChange)
        .Property("styleNames", &ProjectInTheHoopWC::styleNames)
        .Property("selectedStyleIndex", &ProjectInTheHoopWC::selectedStyleIndex, &ProjectInTheHoopWC::setSelectedStyleIndex)
        .Property("cardTypes", [](const ProjectInTheHoopWC& wc) { return TextsValue(wc.cardTypes()); })
        .Property("cardOrientations", [](const ProjectInTheHoopWC& wc) { return TextsValue(wc.cardOrientations()); })
        .Property(
            "selectedCardType", [](const ProjectInTheHoopWC& wc) { return TextOrNil(wc.selectedCardType()); },
            [](ProjectInTheHoopWC& wc, const Value& v) { wc.setSelectedCardType(OptionalText(v)); })
        .Property(
            "selectedCardOrientation", [](const ProjectInTheHoopWC& wc) { return TextOrNil(wc.selectedCardOrientation()); },
            [](ProjectInTheHoopWC& wc, const Value& v) { wc.setSelectedCardOrientation(OptionalText(v)); })
        .DependentKeys("styleNames", {"styles"})
        .DependentKeys("selectedStyleIndex", {"styles", "selectedStyle"})
        .Outlet("btnHelp", &ProjectInTheHoopWC::btnHelp)
        .Outlet("pithBtn1", &ProjectInTheHoopWC::pithBtn1)
        .Outlet("pithBtn2", &ProjectInTheHoopWC::pithBtn2)
        .Outlet("pithBtn3", &ProjectInTheHoopWC::pithBtn3)
        .Outlet("tfWidth", &ProjectInTheHoopWC::tfWidth)
        .Outlet("tfHeight", &ProjectInTheHoopWC::tfHeight)
        .Outlet("tfThickness", &ProjectInTheHoopWC::tfThickness)
        .Outlet("stWidth", &ProjectInTheHoopWC::stWidth)
        .Outlet("stHeight", &ProjectInTheHoopWC::stHeight)
        .Outlet("stThickness", &ProjectInTheHoopWC::stThickness)
        .Outlet("containerView", &ProjectInTheHoopWC::containerView)
        .Outlet("categoryGalleryView", &ProjectInTheHoopWC::categoryGalleryView)
        .Outlet("categoryImageView", &ProjectInTheHoopWC::categoryImageView)
        .Outlet("homePage", &ProjectInTheHoopWC::homePage)
        .Outlet("finishPageSimple", &ProjectInTheHoopWC::finishPageSimple)
        .Outlet("finishPageDimensions", &ProjectInTheHoopWC::finishPageDimensions)
        .Outlet("finishPageCardVariations", &ProjectInTheHoopWC::finishPageCardVariations)
        .Action("clickBtn1:", &ProjectInTheHoopWC::clickBtn1)
        .Action("clickBtn2:", &ProjectInTheHoopWC::clickBtn2)
        .Action("clickBtn3:", &ProjectInTheHoopWC::clickBtn3)
        .Action("categoryGalleryItemWasSelected:", &ProjectInTheHoopWC::categoryGalleryItemWasSelected)
        .Action("viewPdf:", &ProjectInTheHoopWC::viewPdf)
        .Action("styleForCardsWasSelected:", &ProjectInTheHoopWC::styleForCardsWasSelected)
        .Action("cardTypeForCardsWasSelected:", &ProjectInTheHoopWC::cardTypeForCardsWasSelected)
        .Action("orientationForCardsWasSelected:", &ProjectInTheHoopWC::orientationForCardsWasSelected);
}

ProjectInTheHoopWC::ProjectInTheHoopWC(QorSoftware::EmbroideryEditing::WindowlessDocumentFactory documents)
    : ProjectInTheHoopWC(PITH::MakeProjectInTheHoopController(std::move(documents)))
{
}

// Takes a ready engine controller and owns it; the other constructor makes one from a document
// factory and delegates here. The metric setting is read once at this point, so a change of units
// during the window's life is not picked up here.
ProjectInTheHoopWC::ProjectInTheHoopWC(std::unique_ptr<PITH::IProjectInTheHoopController> controller)
    : WindowController(kLayoutName),
      m_controller(std::move(controller)),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()),
      m_isMetric(Foundation::Make<QORConfigureSettingsBase>()->IsMetricAsBool())
{
    // The layouts must be known before the window is loaded by the name handed to the base class.
    RegisterProjectInTheHoopLayouts();
}

ProjectInTheHoopWC::~ProjectInTheHoopWC() = default;

void ProjectInTheHoopWC::WindowDidLoad()
{
    // The order below matters. Choosing the first category already fills the styles and the card
    // lists, and the gallery comes after the categories because it takes both its entries and its
    // selection from them.
    WindowController::WindowDidLoad();
    if (auto help = btnHelp.lock()) {
        help->SetIdentifier(kHelpIdentifier);
        help->SetAction(Foundation::Sel("qorUiFrameworkActnShowHelp:"));
    }
    if (auto image = styleImageView.lock(); !image) {
        // One picture view for the style, moved onto the finish page shown.
        auto view = Foundation::Make<AppKit::ImageView>(Foundation::MakeRect(16, 60, 270, 310));
        // The view has no superview until a finish page is shown, and styleImageView is a weak
        // pointer. m_styleImageHolder is what keeps the view alive until then.
        view->SetIdentifier("styleImageView");
        styleImageView = view;
        m_styleImageHolder = view;
    }
    setupMeasurementControls();
    setupCategories();
    setupStyles();
    setControlsForPageCounter();
    setupCategoryGalleryView();
    setupCardTypesFromSelectedStyle();
}

void ProjectInTheHoopWC::setupMeasurementControls()
{
    // The type depends on the unit setting, but the limits are given in millimetres either way, as
    // the width, height and thickness properties also hold millimetres.
    const int32_t type = m_isMetric ? 1 : 3;
    const auto self = shared_from_this();
    // Ties a field and its stepper to the named property within the given range. The unbinder is
    // handed to the three calls so that endSheet can undo the ties together.
    QorMeasurementEditHelper::SetFormatterByType(type, self, tfWidth.lock(), stWidth.lock(), "width", kMinSideMm,
                                                 kMaxSideMm, m_unbinder);
    QorMeasurementEditHelper::SetFormatterByType(type, self, tfHeight.lock(), stHeight.lock(), "height", kMinSideMm,
                                                 kMaxSideMm, m_unbinder);
    QorMeasurementEditHelper::SetFormatterByType(type, self, tfThickness.lock(), stThickness.lock(), "thickness",
                                                 kMinThicknessMm, kMaxThicknessMm, m_unbinder);
}

void ProjectInTheHoopWC::setupCategories()
{
    std::vector<ItemPtr> items;
    for (const auto& category : m_controller->GetCategories({}))
        items.push_back(ProjectInTheHoopItem::MakeCategoryItem(category));
    {
        // The change object covers just the assignment, so observers hear of the new list before
        // the selection below changes.
        Foundation::KeyValueChange change(*this, "categories");
        m_categories = std::move(items);
    }
    setSelectedCategory(m_categories.empty() ? nullptr : m_categories.front());
}

void ProjectInTheHoopWC::setSelectedCategory(const ItemPtr& item)
{
    // Choosing the same category again stops here, which keeps the style the user has picked;
    // going on would select the first style again.
    if (SameItem(item, m_selectedCategory))
        return;
    {
        Foundation::KeyValueChange change(*this, "selectedCategory");
        m_selectedCategory = item;
    }
    // A null item leaves the picture as it is, and setupStyles then returns early, so the style
    // list stays too.
    if (item && as<pith_item<PITH::Category>>(item))
        setImageForCategory(item->image());
    setupStyles();
}

void ProjectInTheHoopWC::setupStyles()
{
    const auto category = as<pith_item<PITH::Category>>(m_selectedCategory);
    if (!category)
        return;
    // The list is built completely before the member is replaced, so "styles" is announced once
    // and not for single entries.
    std::vector<ItemPtr> items;
    for (const auto& style : m_controller->GetStylesWithSubStyleFilteringForCategory(category->record.categoryId, {}))
        items.push_back(ProjectInTheHoopItem::MakeStyleItem(style));
    {
        Foundation::KeyValueChange change(*this, "styles");
        m_styles = std::move(items);
    }
    // A new list starts with its first style. If that style has the same id as the one already
    // selected, setSelectedStyle keeps the earlier item and just refreshes the card lists.
    setSelectedStyle(m_styles.empty() ? nullptr : m_styles.front());
}

void ProjectInTheHoopWC::setSelectedStyle(const ItemPtr& item)
{
    if (!SameItem(item, m_selectedStyle)) {
        {
            Foundation::KeyValueChange change(*this, "selectedStyle");
            m_selectedStyle = item;
        }
        const auto style = as<pith_item<Style>>(item);
        if (style) {
            // The picture of a card depends on the type and orientation, which are settled at the
            // end of this method, so it is loaded after a delay. Other styles have one picture and
            // show it at once.
            if (QorPithCards::IsCardStyle(style->record))
                scheduleStyleImageChangeAfterCardChange();
            else
                setImageForStyle(item->image());
            // A style with dimensions of its own replaces the current values. One without them
            // leaves the values from before in place.
            if (const auto& d = style->record.dimensions) {
                setWidth(d->width);
                setHeight(d->height);
                setThickness(d->thickness);
            }
        }
        // No style counts as kind 0, which disables the dimension fields and empties the prompt.
        setDimensionsKind(style ? style->record.kind : 0);
    }
    // Runs for an unchanged style as well, so that the card lists match the selection after each
    // call.
    setupCardTypesFromSelectedStyle();
}

void ProjectInTheHoopWC::setDimensionsKind(int32_t kind)
{
    // A kind that has no row leaves both properties as they were.
    for (const auto& row : kDimensionsTable)
        if (row.kind == kind) {
            Foundation::SetObserved(*this, "isDimensionsEnabled", m_isDimensionsEnabled, row.enabled);
            Foundation::SetObserved(*this, "stringForDimensionsLabel", m_stringForDimensionsLabel, std::string(row.prompt));
            return;
        }
}

Value ProjectInTheHoopWC::styleNames() const
{
    // Names keep the order of m_styles, since the popup reports a position that
    // setSelectedStyleIndex uses as an index into that list.
    ValueArray names;
    for (const auto& s : m_styles)
        names.push_back(Value(s->description()));
    return Value(std::move(names));
}

long ProjectInTheHoopWC::selectedStyleIndex() const
{
    // Styles are matched by id, so the position is found even when the list holds newly made
    // items. The first match counts, and -1 means that nothing is selected or the style is not in
    // the list.
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (SameItem(m_styles[i], m_selectedStyle))
            return long(i);
    return -1;
}

void ProjectInTheHoopWC::setSelectedStyleIndex(long index)
{
    // A position outside the list, such as -1 from a popup without a selection, changes nothing.
    if (index >= 0 && size_t(index) < m_styles.size())
        setSelectedStyle(m_styles[size_t(index)]);
}

void ProjectInTheHoopWC::setImageForCategory(ImagePtr image)
{
    // The picture is kept in the member whether or not the view exists yet.
    m_imageForCategory = std::move(image);
    if (auto view = categoryImageView.lock())
        view->SetImage(m_imageForCategory);
}

void ProjectInTheHoopWC::setImageForStyle(ImagePtr image)
{
    m_imageForStyle = std::move(image);
    if (auto view = styleImageView.lock())
        view->SetImage(m_imageForStyle);
}

// Refused by the fields already; what else arrives keeps the last good value.
void ProjectInTheHoopWC::setWidth(float mm)
{
    // The first test refuses infinity and NaN, the second zero and negative numbers. A style that
    // gives 0 for a side therefore leaves the value from before.
    if (std::isfinite(mm) && mm > 0)
        Foundation::SetObserved(*this, "width", m_width, mm);
}

void ProjectInTheHoopWC::setHeight(float mm)
{
    if (std::isfinite(mm) && mm > 0)
        Foundation::SetObserved(*this, "height", m_height, mm);
}

void ProjectInTheHoopWC::setThickness(float mm)
{
    if (std::isfinite(mm) && mm > 0)
        Foundation::SetObserved(*this, "thickness", m_thickness, mm);
}

// ---- card variations ----------------------------------------------------------------

void ProjectInTheHoopWC::setSelectedCardType(std::optional<std::string> type)
{
    // Sets the choice and nothing more. The orientations that depend on it are rebuilt by
    // setupCardVariationsFromCardType, which the popup's action calls.
    Foundation::SetObserved(*this, "selectedCardType", m_selectedCardType, std::move(type));
}

void ProjectInTheHoopWC::setSelectedCardOrientation(std::optional<std::string> orientation)
{
    Foundation::SetObserved(*this, "selectedCardOrientation", m_selectedCardOrientation, std::move(orientation));
}

void ProjectInTheHoopWC::setupCardTypesFromSelectedStyle()
{
    const auto style = as<pith_item<Style>>(m_selectedStyle);
    std::vector<std::string> types;
    if (style)
        types = QorPithCards::CardTypesOf(style->record);
    // The list is replaced before the choice is checked against it, and the orientations come last
    // because they depend on the choice. With "Postcard" chosen, a style offering "Folding" and
    // "Postcard" keeps it, while one offering just "Folding" changes the choice to that.
    Foundation::SetObserved(*this, "cardTypes", m_cardTypes, std::move(types));
    setSelectedCardType(QorPithCards::KeepOrReplaceIfNil(m_selectedCardType, m_cardTypes));
    setupCardVariationsFromCardType();
}

void ProjectInTheHoopWC::setupCardVariationsFromCardType()
{
    const auto style = as<pith_item<Style>>(m_selectedStyle);
    std::vector<std::string> orientations;
    // Without a style or a card type the list is empty, and the orientation then becomes empty as
    // well.
    if (style && m_selectedCardType)
        orientations = QorPithCards::CardOrientationsOf(style->record, *m_selectedCardType);
    Foundation::SetObserved(*this, "cardOrientations", m_cardOrientations, std::move(orientations));
    setSelectedCardOrientation(QorPithCards::KeepOrReplaceIfNil(m_selectedCardOrientation, m_cardOrientations));
}

QorSoftware::optional<ProjectInTheHoopWC::Style> ProjectInTheHoopWC::selectedStyleAfterSubStyles() const
{
    // The picture, the instructions and the generation take their style from here, so they agree
    // on the variation. A missing choice is passed as an empty text, for which StyleAfterSubStyles
    // returns the selected style itself.
    const auto style = as<pith_item<Style>>(m_selectedStyle);
    if (!style)
        return {};
    return QorPithCards::StyleAfterSubStyles(style->record, m_selectedCardType.value_or(std::string()),
                                             m_selectedCardOrientation.value_or(std::string()));
}

void ProjectInTheHoopWC::scheduleStyleImageChangeAfterCardChange()
{
    // Gathers quick changes into one file read. If two changes within the delay raise the counter
    // to 5 and then 6, the first timer carries 5, finds 6 and does nothing, and the second one
    // loads the picture.
    Foundation::SetObserved(*this, "counterForCardImageChange", m_counterForCardImageChange,
                            m_counterForCardImageChange + 1);
    const int counter = m_counterForCardImageChange;
    // The timer may fire after the window has gone, so it holds a weak pointer.
    std::weak_ptr<ProjectInTheHoopWC> weak = std::static_pointer_cast<ProjectInTheHoopWC>(shared_from_this());
    Foundation::Timer::Scheduled(kCardImageDelay, false, [weak, counter](Foundation::Timer&) {
        if (auto self = weak.lock())
            self->refreshStyleImageAfterCardChange(counter);
    });
}

void ProjectInTheHoopWC::refreshStyleImageAfterCardChange(int counter)
{
    if (counter != m_counterForCardImageChange)
        return;
    // The style is worked out when the timer fires and not when it was started, so the picture
    // belongs to the choices valid now.
    const auto style = selectedStyleAfterSubStyles();
    // A style without a picture path leaves the picture shown before in place.
    if (!style || style->styleImage.empty())
        return;
    // Counts attempts, including those that give no picture. The file is read directly because a
    // sub-style has no list item, and so no cached picture.
    ++m_cardPicturesRead;
    setImageForStyle(PithPictureFromFile(QorSoftware::Utf16ToUtf8(style->styleImage)));
}

void ProjectInTheHoopWC::styleForCardsWasSelected(const ObjectPtr&)
{
    // The card lists are brought in line with the style before the picture is scheduled. The
    // picture is scheduled even if the style stayed the same.
    setupCardTypesFromSelectedStyle();
    scheduleStyleImageChangeAfterCardChange();
}

void ProjectInTheHoopWC::cardTypeForCardsWasSelected(const ObjectPtr&)
{
    // Another card type may offer other orientations, so these are rebuilt and the choice is
    // adjusted before the picture is scheduled.
    setupCardVariationsFromCardType();
    scheduleStyleImageChangeAfterCardChange();
}

void ProjectInTheHoopWC::orientationForCardsWasSelected(const ObjectPtr&)
{
    // Orientation is the lowest level of the choices, so there is no list to rebuild.
    scheduleStyleImageChangeAfterCardChange();
}

// ---- gallery and pages --------------------------------------------------------------

void ProjectInTheHoopWC::setupCategoryGalleryView()
{
    auto gallery = categoryGalleryView.lock();
    if (!gallery)
        return;
    // With insets of 1 on both sides, the 340 wide gallery has 338 left, which holds two cells of
    // 160 without spacing but not a third.
    gallery->AdjustFlowLayout([](QorCVLeftFlowLayout& layout) {
        layout.settings.minimumInteritemSpacing = 0;
        layout.settings.minimumLineSpacing = 0;
        layout.settings.sectionInset = {1, 1, 1, 1};
    });
    gallery->SetSizeForItem({160, 168});
    gallery->SetClassForItem([] { return Foundation::Make<ProjectInTheHoopCategoryItem>(); });
    gallery->SetDelegate(std::static_pointer_cast<ProjectInTheHoopWC>(shared_from_this()));
    gallery->SetHasSectionHeaders(false);
    ValueArray items;
    for (const auto& c : m_categories)
        items.push_back(Value(c));
    // The categories form a single section, so its title is empty and headers are switched off
    // above.
    gallery->SetSections({QorGallerySectionModel::WithItems("", std::move(items))});
    gallery->ReloadData();
    // The selection was made in setupCategories, before the gallery had entries, so it is passed
    // on here once the data has been loaded.
    if (m_selectedCategory && !m_categories.empty())
        gallery->SetSelectedItemNow(Value(m_selectedCategory), true);
}

void ProjectInTheHoopWC::categoryGalleryItemWasSelected(const ObjectPtr&)
{
    // A click on the category already selected ends early in setSelectedCategory.
    if (auto gallery = categoryGalleryView.lock())
        setSelectedCategory(gallery->SelectedItem().As<ProjectInTheHoopItem>());
}

std::shared_ptr<AppKit::View> ProjectInTheHoopWC::shownPage() const
{
    auto container = containerView.lock();
    // showPage leaves a single page in the container, so the first subview is the page shown. The
    // result is null before the first page has been placed.
    return container && !container->Subviews().empty() ? container->Subviews().front() : nullptr;
}

void ProjectInTheHoopWC::showPage(const std::shared_ptr<AppKit::View>& page)
{
    auto container = containerView.lock();
    // A missing page leaves the present one standing instead of emptying the container.
    if (!container || !page)
        return;
    // The list of subviews is asked for again on each round because removing a view changes it.
    while (!container->Subviews().empty())
        container->Subviews().back()->RemoveFromSuperview();
    container->AddSubview(page);
    // The pages are built 380 high and the container is 384, so the frame is fitted when the page
    // goes in.
    page->SetFrame(container->Bounds());
}

void ProjectInTheHoopWC::setButton(const std::weak_ptr<AppKit::Button>& button, const std::string& title,
                                   void (ProjectInTheHoopWC::*action)(), std::function<void()>& stored)
{
    // An empty title is set as it is and does not go through the translation lookup.
    if (auto b = button.lock())
        b->SetTitle(title.empty() ? title : ProgramLocalizedString(title));
    // Clearing first means that a button given no action does nothing, instead of keeping its
    // meaning from the previous page.
    stored = nullptr;
    if (!action)
        return;
    // The stored function belongs to the controller, so a strong pointer inside it would keep the
    // controller alive through its own member.
    std::weak_ptr<ProjectInTheHoopWC> weak = std::static_pointer_cast<ProjectInTheHoopWC>(shared_from_this());
    stored = [weak, action] {
        if (auto self = weak.lock())
            ((*self).*action)();
    };
}

void ProjectInTheHoopWC::setControlsForPageCounter()
{
    if (m_pageCounter == 1) {
        showPage(homePage);
        Foundation::SetObserved(*this, "btn1IsHidden", m_btn1IsHidden, true);
        // The first button has no use on the home page: it is hidden and also loses its action.
        setButton(pithBtn1, "", nullptr, m_btn1Action);
        setButton(pithBtn2, "Quit", &ProjectInTheHoopWC::clickCancel, m_btn2Action);
        setButton(pithBtn3, "Continue", &ProjectInTheHoopWC::clickContinue, m_btn3Action);
    } else if (m_pageCounter == 2) {
        const auto style = as<pith_item<Style>>(m_selectedStyle);
        std::shared_ptr<AppKit::View> page = finishPageSimple;
        // The category is tested before the kind, so a card style of kind 1 or 2 still gets the
        // card page. With no style selected the simple page stays.
        if (style && QorPithCards::IsCardStyle(style->record))
            page = finishPageCardVariations;
        else if (style && (style->record.kind == 1 || style->record.kind == 2))
            page = finishPageDimensions;
        showPage(page);
        // The one picture view is taken off the finish page it was on and put on the page now
        // shown.
        if (auto picture = styleImageView.lock(); picture && page) {
            picture->RemoveFromSuperview();
            page->AddSubview(picture);
        }
        Foundation::SetObserved(*this, "btn1IsHidden", m_btn1IsHidden, false);
        setButton(pithBtn1, "Quit", &ProjectInTheHoopWC::clickCancel, m_btn1Action);
        setButton(pithBtn2, "Go Back", &ProjectInTheHoopWC::clickGoBack, m_btn2Action);
        setButton(pithBtn3, "Done", &ProjectInTheHoopWC::clickOK, m_btn3Action);
    } else {
        // A counter other than 1 or 2 leaves the page and the buttons untouched.
        return;
    }
    // The layout does not bind the button's hidden state, so the property's value is applied by
    // hand.
    if (auto b = pithBtn1.lock())
        b->SetHidden(m_btn1IsHidden);
}

// The layout wires the buttons to these three fixed actions, and the stored function supplies the
// meaning for the page shown. The first button has one on the finish page, where it is Quit.
void ProjectInTheHoopWC::clickBtn1(const ObjectPtr&)
{
    if (m_btn1Action)
        m_btn1Action();
}

// Quit on the home page, Go Back on a finish page.
void ProjectInTheHoopWC::clickBtn2(const ObjectPtr&)
{
    if (m_btn2Action)
        m_btn2Action();
}

// Continue on the home page, Done on a finish page.
void ProjectInTheHoopWC::clickBtn3(const ObjectPtr&)
{
    if (m_btn3Action)
        m_btn3Action();
}

void ProjectInTheHoopWC::clickContinue()
{
    // The counter has to change first, because setControlsForPageCounter reads it to choose the
    // page and the buttons.
    Foundation::SetObserved(*this, "pageCounter", m_pageCounter, 2);
    setControlsForPageCounter();
}

void ProjectInTheHoopWC::clickGoBack()
{
    // Nothing else is reset, so the chosen category, style, card variation and dimensions are
    // still there when the user continues again.
    Foundation::SetObserved(*this, "pageCounter", m_pageCounter, 1);
    setControlsForPageCounter();
}

// ---- ending -------------------------------------------------------------------------

void ProjectInTheHoopWC::clickOK()
{
    auto window = GetWindow();
    // Making the window first responder ends editing in a field, so a number just typed reaches
    // its property before it is read below. If the field refuses to give up its text, the window
    // stays open.
    if (!window || !window->MakeFirstResponder(window))
        return;
    const auto style = selectedStyleAfterSubStyles();
    if (!style)
        return;
    QorSoftware::optional<PITH::Dimensions> dimensions;
    // Dimensions go along only for styles whose fields are enabled. For the others the optional
    // stays empty, whatever numbers the properties still hold.
    if (m_isDimensionsEnabled)
        dimensions = PITH::Dimensions{m_width, m_height, m_thickness};
    auto bytes = m_controller->GetQh4ResultBytes(*style, dimensions);
    if (!bytes) {
        // The fields stay bound: the user may correct them and try again.
        RunAlertPanel_Critical(kGenerationFailed);
        return;
    }
    // The bytes are stored before the sheet ends, so they are in place when whoever opened the
    // sheet is told of code 1.
    m_resultQh4Bytes = std::move(*bytes);
    endSheet(1);
}

void ProjectInTheHoopWC::clickCancel()
{
    // Code 0 tells the caller that nothing was generated; the stored result is not touched.
    endSheet(0);
}

void ProjectInTheHoopWC::endSheet(long code)
{
    // The fields are unbound before the sheet closes. A failed generation must not come through
    // here, because the user goes on editing in the same fields.
    m_unbinder->UnbindAll();
    AppKit::EndSheetOf(GetWindow(), code);
}

void ProjectInTheHoopWC::viewPdf(const ObjectPtr&)
{
    // The resolved style is used, so a card variation opens its own instructions and not those of
    // the style above it.
    const auto style = selectedStyleAfterSubStyles();
    if (!style)
        return;
    const std::string path = QorSoftware::Utf16ToUtf8(style->instructionsPdf);
    // A path that does not pass the check is ignored without a message.
    if (!IsInstructionsFile(path))
        return;
    // The opener is searched for on the executable path, and nothing happens when it is not
    // installed. The file's path is handed over as one argument, so spaces in it need no quoting.
    const std::string opener = Foundation::FindExecutableOnPath(kOpener);
    if (!opener.empty())
        Foundation::LaunchDetachedProcess(opener, {path});
}
