/*
 * Runs a panel for browsing super designs: a collection or a search text yields a list of designs,
 * which is expanded into thumbnail models and shown in a gallery. Selecting a thumbnail refreshes
 * the style popup, the letter size and the stitch type menu. A chosen style is written back into
 * the models, whose change notices make their cells redraw. Both ways of listing end in
 * setupSuperDesignsGallery, which forgets the previous design before it selects the first
 * thumbnail. The layouts are built in code and must be registered before a view is loaded by name.
 */
#include "SkeinhubUI1/DesignAssistants/SuperDesigns/QorSuperDesignViewController.h"

#include "FontDataManager/FontDatabaseTracker.h"
#include "Fundamentals/TextConversions.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using Foundation::ValueArray;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Shared by the cell's layout and the gallery's item size, so that a cell fills its place in the
// grid.
constexpr double kItemWidth = 78, kItemHeight = 72;

std::string Trimmed(const std::string& s)
{
    // The test covers ASCII white space alone, so the bytes of a multi-byte UTF-8 character are
    // not cut off.
    const auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t b = 0, e = s.size();
    while (b < e && space(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && space(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Builds the panel's views. The names given to Connect, SetAction and Bind must match those
// registered in the controller's Describe, as the two are tied together by text alone.
void BuildSuperDesignViewController(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 300, 520));
    auto collections = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(8, 488, 284, 24));
    collections->SetIdentifier("collectionSelector");
    ctx.SetAction(collections, "collectionChanged:", ctx.Owner());
    ctx.Connect("collectionSelector", collections);
    auto search = ctx.Make<AppKit::SearchField>(Foundation::MakeRect(8, 458, 284, 22));
    search->SetIdentifier("searchField");
    // The typed text reaches the controller through this binding; onSearchStringChanged reads the
    // bound string and not its sender.
    ctx.Bind(search, "value", ctx.Owner(), "searchString");
    ctx.SetAction(search, "onSearchStringChanged:", ctx.Owner());
    ctx.Connect("searchField", search);
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(8, 120, 284, 330));
    gallery->SetIdentifier("ctrlSuperDesignsGallery");
    ctx.SetAction(gallery, "onShapeChanged:", ctx.Owner());
    ctx.Connect("ctrlSuperDesignsGallery", gallery);
    auto styles = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(8, 88, 284, 24));
    styles->SetIdentifier("ctrlStyles");
    ctx.SetAction(styles, "onStyleChanged:", ctx.Owner());
    ctx.Connect("ctrlStyles", styles);
    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Size:"), Foundation::MakeRect(8, 63, 80, 20)));
    auto size = ctx.Make<AppKit::TextField>(Foundation::MakeRect(90, 60, 80, 22));
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(174, 60, 15, 22));
    // The size box and stepper get no action or binding here, because bindLetterSize attaches them
    // once the unit is known.
    ctx.Connect("letterSizeTF", size);
    ctx.Connect("letterSizeST", stepper);
    auto stitch = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(8, 32, 284, 24));
    stitch->SetIdentifier("stitchType");
    ctx.SetAction(stitch, "stitchTypeButton:", ctx.Owner());
    ctx.Connect("stitchType", stitch);
    auto apply = ctx.Make<AppKit::Button>(Foundation::MakeRect(200, 4, 92, 26));
    apply->SetTitle(ProgramLocalizedString("Apply"));
    ctx.SetAction(apply, "applyChanges:", ctx.Owner());
    // The button follows the applyButtonEnabled property, so code enables or disables it by
    // changing that property.
    ctx.Bind(apply, "enabled", ctx.Owner(), "applyButtonEnabled");
    auto helpButton = ctx.Make<AppKit::Button>(Foundation::MakeRect(8, 4, 26, 26));
    helpButton->SetTitle("?");
    ctx.SetAction(helpButton, "help:", ctx.Owner());
    for (const auto& v : std::vector<std::shared_ptr<AppKit::View>>{collections, search, gallery, styles, size, stepper,
                                                                    stitch, apply, helpButton})
        view->AddSubview(v);
    ctx.Connect("view", view);
}

void BuildSuperDesignCVI(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kItemWidth, kItemHeight));
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(2, 2, kItemWidth - 4, kItemHeight - 4));
    // The label is hidden and has no size: it serves the m_nameField outlet, while the name itself
    // is shown as the cell's tooltip.
    auto name = AppKit::TextField::Label("", Foundation::MakeRect(0, 0, 0, 0));
    name->SetHidden(true);
    view->AddSubview(image);
    view->AddSubview(name);
    ctx.Connect("m_imageView", image);
    ctx.Connect("m_nameField", name);
    ctx.Connect("view", view);
}

// Called from the controller's constructor and from each cell's LoadView; whichever comes first
// registers both layouts, and later calls do nothing.
void RegisterSuperDesignLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{QorSuperDesignViewController::kLayoutName, BuildSuperDesignViewController},
                                  {SuperDesignCVI::kLayoutName, BuildSuperDesignCVI}});
    });
}

} // namespace

// ---- thumbnail model ----------------------------------------------------------------

void SuperDesignItemModel::Describe(ClassBuilder<SuperDesignItemModel>& c)
{
    // The "image" property reads as nil and is there so that its changes can be observed. The
    // picture itself is fetched by calling image().
    c.Property("name", &SuperDesignItemModel::name)
        .Property("styleIndex", &SuperDesignItemModel::styleIndex, &SuperDesignItemModel::setStyleIndex)
        .Property("shapeIndex", [](const SuperDesignItemModel& m) { return int64_t(m.shapeIndex); })
        .Property("image", [](const SuperDesignItemModel&) { return Value(); });
}

// Changes the style and drops the cached picture. Both the picture and the name depend on the
// style, so both are announced. The two change objects live until the method returns, by which
// time the new state is in place.
void SuperDesignItemModel::setStyleIndex(uint32_t style)
{
    Foundation::KeyValueChange image(*this, "image");
    Foundation::KeyValueChange name(*this, "name");
    m_styleIndex = style;
    m_img.reset();
    m_imgMade = false;
}

// Builds a text of up to three lines. Shape index 0 named "Star" in a set "Basic" with the
// variation "Outline" gives "1 - Star", "Basic" and "Outline". Without a shape name the first line
// is just the number, counted from 1.
std::string SuperDesignItemModel::name() const
{
    const std::string setName = info ? info->Name() : std::string();
    std::string text;
    const auto shapeName = info && ValidShape() ? info->ShapeName(uint32_t(shapeIndex)) : std::nullopt;
    if (shapeName)
        text = std::to_string(shapeIndex + 1) + " - " + *shapeName + "\n" + setName;
    else
        text = std::to_string(shapeIndex + 1) + "\n" + setName;
    // A style index beyond the design's variations adds no line.
    if (info && m_styleIndex < info->Variations().size())
        text += "\n" + info->Variations()[m_styleIndex];
    return text;
}

// Makes the picture on first request and keeps it. The separate flag also remembers a null result,
// so a picture that could not be made is not tried again until the style changes.
std::shared_ptr<Graphics::Image> SuperDesignItemModel::image()
{
    if (!m_imgMade) {
        m_imgMade = true;
        m_img = info && ValidShape() ? info->ImageForShape(uint32_t(shapeIndex), m_styleIndex) : nullptr;
    }
    return m_img;
}

// Gives the size for the current shape and style, so it can change with setStyleIndex. Without a
// design or a valid shape it is 0.
uint32_t SuperDesignItemModel::defaultSize() const
{
    return info && ValidShape() ? info->ShapeSize(uint32_t(shapeIndex), m_styleIndex) : 0;
}

std::string SuperDesignItemModel::descriptionAsDict() const
{
    return "{category = " + (category.empty() ? std::string("nil") : category) + "; name = " + name() +
           "; shapeIndex = " + std::to_string(shapeIndex) + "; styleIndex = " + std::to_string(m_styleIndex) +
           "; info = " + (info ? info->Description() : std::string("nil")) + "}";
}

// ---- thumbnail cell -----------------------------------------------------------------

void SuperDesignCVI::Describe(ClassBuilder<SuperDesignCVI>& c)
{
    c.Outlet("m_imageView", &SuperDesignCVI::m_imageView).Outlet("m_nameField", &SuperDesignCVI::m_nameField);
}

void SuperDesignCVI::LoadView()
{
    // The layout is looked up by name in the next step, so it has to be registered by then.
    RegisterSuperDesignLayouts();
    LoadQorUIFrameworkLayout(kLayoutName, shared_from_this());
}

void SuperDesignCVI::ViewDidLoad()
{
    CollectionViewItem::ViewDidLoad();
    // The cell owns the observation and the observation owns this callback; a strong pointer here
    // would form a cycle and keep the cell alive for good.
    std::weak_ptr<SuperDesignCVI> weak = std::static_pointer_cast<SuperDesignCVI>(shared_from_this());
    // The initial option runs the callback straight away, so an item that was assigned before the
    // view loaded is shown too.
    m_represented = Foundation::Observe(shared_from_this(), "representedObject", Foundation::kObserveInitial,
                                        [weak](const Foundation::ObservedChange&) {
                                            if (auto self = weak.lock())
                                                self->ShowItem();
                                        });
}

// Shows the represented item, or clears the picture and tooltip when there is none, and then
// follows that item's picture.
void SuperDesignCVI::ShowItem()
{
    // A cell can be given another item, so the watch on the previous one ends first; otherwise its
    // changes would still refresh this cell.
    m_itemImage.Cancel();
    auto item = RepresentedObject().As<SuperDesignItemModel>();
    if (auto image = m_imageView.lock())
        image->SetImage(item ? item->image() : nullptr);
    if (auto view = GetView())
        view->SetToolTip(item ? item->name() : std::string());
    if (!item)
        return;
    std::weak_ptr<SuperDesignCVI> weak = std::static_pointer_cast<SuperDesignCVI>(shared_from_this());
    // A style change announces "image", which brings control back to ShowItem to fetch the new
    // picture and name. No initial notice is asked for, since it would make ShowItem call itself
    // without end.
    m_itemImage = Foundation::Observe(item, "image", 0, [weak](const Foundation::ObservedChange&) {
        if (auto self = weak.lock())
            self->ShowItem();
    });
}

// ---- gallery controller -------------------------------------------------------------

void QorSuperDesignViewController::Describe(ClassBuilder<QorSuperDesignViewController>& c)
{
    // These names are what the layout and the bindings refer to. selectedStyleIndex is registered
    // without a setter, so bindings can follow it while changes go through setSelectedStyleIndex.
    c.Property("width", &QorSuperDesignViewController::width, &QorSuperDesignViewController::setWidth)
        .Property("height", &QorSuperDesignViewController::height, &QorSuperDesignViewController::setHeight)
        .Property("lettersSize", &QorSuperDesignViewController::lettersSize, &QorSuperDesignViewController::setLettersSize)
        .Property("applyButtonEnabled", &QorSuperDesignViewController::applyButtonEnabled,
                  &QorSuperDesignViewController::setApplyButtonEnabled)
        .Property("isMetric", &QorSuperDesignViewController::isMetric, &QorSuperDesignViewController::setIsMetric)
        .Property("selectedStyleIndex", &QorSuperDesignViewController::selectedStyleIndex)
        .Property("searchString", &QorSuperDesignViewController::searchString, &QorSuperDesignViewController::setSearchString)
        .Outlet("collectionSelector", &QorSuperDesignViewController::collectionSelector)
        .Outlet("stitchType", &QorSuperDesignViewController::stitchType)
        .Outlet("ctrlStyles", &QorSuperDesignViewController::ctrlStyles)
        .Outlet("letterSizeTF", &QorSuperDesignViewController::letterSizeTF)
        .Outlet("letterSizeST", &QorSuperDesignViewController::letterSizeST)
        .Outlet("letterSize2TF", &QorSuperDesignViewController::letterSize2TF)
        .Outlet("letterSize2ST", &QorSuperDesignViewController::letterSize2ST)
        .Outlet("ctrlSuperDesignsGallery", &QorSuperDesignViewController::ctrlSuperDesignsGallery)
        .Outlet("searchField", &QorSuperDesignViewController::searchField)
        .Action("collectionChanged:", &QorSuperDesignViewController::collectionChanged)
        .Action("onSearchStringChanged:", &QorSuperDesignViewController::onSearchStringChanged)
        .Action("onShapeChanged:", &QorSuperDesignViewController::onShapeChanged)
        .Action("onStyleChanged:", &QorSuperDesignViewController::onStyleChanged)
        .Action("applyChanges:", &QorSuperDesignViewController::applyChanges)
        .Action("stitchTypeButton:", [](QorSuperDesignViewController& vc, const ObjectPtr& s) { vc.stitchTypeButton(s); })
        .Action("help:", [](QorSuperDesignViewController& vc, const ObjectPtr& s) { vc.help(s); });
}

QorSuperDesignViewController::QorSuperDesignViewController() : ViewController(kLayoutName)
{
    RegisterSuperDesignLayouts();
}

QorSuperDesignViewController::~QorSuperDesignViewController()
{
    // The size controls are bound to this controller's lettersSize, so the bindings are removed
    // before it goes. The unbinder exists only once the view has loaded.
    if (m_unbinder)
        m_unbinder->UnbindAll();
}

// Prepares the gallery, binds the size controls, fills the collection popup and then lists the
// chosen collection. Each step uses what the earlier ones set up, so the order matters.
void QorSuperDesignViewController::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    if (auto gallery = ctrlSuperDesignsGallery.lock()) {
        gallery->SetClassForItem([] { return Foundation::Make<SuperDesignCVI>(); });
        gallery->SetSizeForItem({kItemWidth, kItemHeight});
    }
    // getCollections and fillSuperDesigns return without doing anything when there is no
    // enumerator, so it is made ahead of both.
    m_enumerator = Foundation::Make<QorSuperDesignEnumerator>();
    m_width = m_height = 100;
    m_lettersSize = 20;
    m_lastSetName.clear();
    m_unbinder = Foundation::Make<QorMeasurementEditUnbinder>();
    // Without the extra controls the second size field takes over, where the layout has one.
    if (!wantsSpecialEmbCtrls() && !letterSize2TF.expired()) {
        // The swap has to come before bindLetterSize, which binds whichever pair these two outlets
        // then refer to.
        letterSizeTF = letterSize2TF;
        letterSizeST = letterSize2ST;
        letterSize2TF.reset();
        letterSize2ST.reset();
    }
    bindLetterSize();
    getCollections();
    // The first list is filled directly from the popup's selection, without relying on a selection
    // made in code to send the popup's action.
    auto selector = collectionSelector.lock();
    auto chosen = selector && selector->SelectedItem() ? selector->SelectedItem()->RepresentedObject().As<QorSuperDesignCategoryInfo>()
                                                       : nullptr;
    fillSuperDesigns(chosen);
}

// Ties the size box and stepper to lettersSize with the formatter for the current unit. The
// bindings are recorded in m_unbinder so that they can be taken off again.
void QorSuperDesignViewController::bindLetterSize()
{
    QorMeasurementEditHelper::SetFormatterByType(m_isMetric ? 0 : 2, shared_from_this(), letterSizeTF.lock(),
                                                 letterSizeST.lock(), "lettersSize", kMinLetterSizeMm, kMaxLetterSizeMm,
                                                 m_unbinder);
}

// The unit takes effect when the controls are bound, so a change removes the bindings and makes
// them anew. Before the view has loaded the flag is just stored, and ViewDidLoad binds with it
// later.
void QorSuperDesignViewController::setIsMetric(bool metric)
{
    m_isMetric = metric;
    if (IsViewLoaded() && m_unbinder) {
        m_unbinder->UnbindAll();
        bindLetterSize();
    }
}

void QorSuperDesignViewController::setLettersSize(int mm)
{
    // Setting the value through SetObserved tells the bound box and stepper about it; a plain
    // assignment would leave them showing the old size.
    Foundation::SetObserved(*this, "lettersSize", m_lettersSize, mm);
}

void QorSuperDesignViewController::setSelectedStyleIndex(unsigned style)
{
    Foundation::SetObserved(*this, "selectedStyleIndex", m_selectedStyleIndex, style);
}

// Fills the popup with an entry for all collections, followed by the folders sorted by name. Only
// the folder entries carry a category object, and its absence is how the first entry is told
// apart.
void QorSuperDesignViewController::getCollections()
{
    auto selector = collectionSelector.lock();
    if (!selector || !m_enumerator)
        return;
    selector->RemoveAllItems();
    selector->AddItemWithTitle(ProgramLocalizedString(kAllCollections));
    auto folders = m_enumerator->AvailableFolders();
    std::stable_sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    for (const auto& folder : folders)
        selector->AddItemWithTitle(folder->Name())->SetRepresentedObject(Value(folder));
    // Index 0 is the entry for all collections. Folders "B" and "A" therefore stand at 2 and 1,
    // and "A" is selected; with no folders the first entry is.
    selector->SelectItemAtIndex(folders.empty() ? 0 : 1);
}

// A null collection, as the first popup entry gives, is passed on as an empty name.
void QorSuperDesignViewController::fillSuperDesigns(const std::shared_ptr<QorSuperDesignCategoryInfo>& collection)
{
    if (!m_enumerator)
        return;
    setupSuperDesignsGallery(m_enumerator->AvailableSuperDesigns(collection ? collection->Name() : std::string()), false);
}

void QorSuperDesignViewController::collectionChanged(const ObjectPtr&)
{
    auto selector = collectionSelector.lock();
    auto item = selector ? selector->SelectedItem() : nullptr;
    fillSuperDesigns(item ? item->RepresentedObject().As<QorSuperDesignCategoryInfo>() : nullptr);
}

// Lists the designs that match the trimmed search text. A blank text goes back to the collection
// still chosen in the popup.
void QorSuperDesignViewController::onSearchStringChanged(const ObjectPtr& sender)
{
    const std::string text = Trimmed(m_searchString);
    if (text.empty() || !m_enumerator) {
        collectionChanged(sender);
        return;
    }
    setupSuperDesignsGallery(m_enumerator->SearchSuperDesigns(text), true);
}

// Expands each design into thumbnails, hands them to the gallery and selects the first. A design
// without restricted items gets one thumbnail per shape, its style being chosen in the popup. One
// with restricted items gets just those shapes, once per variation: items 0 and 3 with 2
// variations make 4 thumbnails.
void QorSuperDesignViewController::setupSuperDesignsGallery(const Infos& designs, bool singleSectionOnly)
{
    m_lastSetName.clear();
    // Forgetting the last design makes setupStylesDropDown refill the popup, even if the new list
    // starts with the same design.
    m_lastDesign.reset();
    m_styleIndex = 0;
    setSelectedStyleIndex(0);
    QorGallerySections sections;
    ValueArray all;
    Value first;
    for (const auto& design : designs) {
        if (!design)
            continue;
        ValueArray items;
        const auto restricted = design->RestrictedItems();
        for (long s = 0; s < SuperDesignItemModel::kShapesPerDesign; ++s) {
            if (!restricted.empty() && !restricted.count(uint32_t(s)))
                continue;
            // The count is at least 1, so a restricted design without variations still gets a
            // thumbnail for each of its shapes.
            const size_t styles = !restricted.empty() && !design->Variations().empty() ? design->Variations().size() : 1;
            for (size_t t = 0; t < styles; ++t) {
                auto item = Foundation::Make<SuperDesignItemModel>();
                item->info = design;
                item->shapeIndex = s;
                item->setStyleIndex(uint32_t(t));
                if (first.IsNil())
                    first = Value(item);
                items.push_back(Value(item));
            }
        }
        // Search results are gathered under one heading, while a collection has a section for each
        // design.
        if (singleSectionOnly)
            all.insert(all.end(), items.begin(), items.end());
        else
            sections.push_back(QorGallerySectionModel::WithItems(design->NameOfSet() + " (" + design->Category() + ")",
                                                                 std::move(items)));
    }
    if (singleSectionOnly)
        sections.push_back(QorGallerySectionModel::WithItems(ProgramLocalizedString(kSearchResults), std::move(all)));
    auto gallery = ctrlSuperDesignsGallery.lock();
    if (!gallery)
        return;
    gallery->SetDelegate(std::static_pointer_cast<QorSuperDesignViewController>(shared_from_this()));
    gallery->SetSections(std::move(sections));
    // No thumbnail of the old list stands in for a selection of the new one.
    gallery->SetLastGoodSelectedItem(Value());
    gallery->ReloadData();
    // The match is by object identity, because two thumbnails may otherwise describe the same
    // shape.
    if (!first.IsNil())
        gallery->SelectAndScrollToMatchingItem([&first](const Value& v) { return v.AsObject() == first.AsObject(); });
    // Called directly so that the style, size and stitch controls follow the new list; with an
    // empty list this is what clears them.
    onShapeChanged(gallery);
}

QorSuperDesignViewController::ItemPtr QorSuperDesignViewController::selectedItem() const
{
    auto gallery = ctrlSuperDesignsGallery.lock();
    return gallery ? gallery->SelectedItem().As<SuperDesignItemModel>() : nullptr;
}

// Brings the side controls into line with the selected thumbnail. Without a selection the shape
// list and both popups are emptied, and the stitch popup is disabled.
void QorSuperDesignViewController::onShapeChanged(const ObjectPtr&)
{
    const auto item = selectedItem();
    if (!item) {
        m_shapelist.clear();
        if (auto popup = stitchType.lock()) {
            popup->RemoveAllItems();
            popup->SetEnabled(false);
        }
        if (auto styles = ctrlStyles.lock())
            styles->RemoveAllItems();
        return;
    }
    getShapeListAndMinLetterSize();
    setupStylesDropDown();
    // Comes last because setupStylesDropDown may have set the index from the popup, while a
    // thumbnail of a restricted design carries a style of its own.
    setSelectedStyleIndex(item->styleIndex());
}

// Fills the style popup with the variations of the selected design. A restricted design leaves it
// empty, since each of its styles already has a thumbnail.
void QorSuperDesignViewController::setupStylesDropDown()
{
    const auto item = selectedItem();
    auto popup = ctrlStyles.lock();
    if (!item || !item->info || !popup)
        return;
    if (!item->info->RestrictedItems().empty()) {
        popup->RemoveAllItems();
        return;
    }
    // Moving between shapes of one design does not refill the popup, so the style chosen there is
    // kept.
    if (item->info == m_lastDesign && item->info->NameOfSet() == m_lastSetName)
        return;
    popup->RemoveAllItems();
    const auto& variations = item->info->Variations();
    // The tag holds the variation's index, which onStyleChanged reads back as the style.
    for (size_t i = 0; i < variations.size(); ++i)
        popup->AddItemWithTitle(variations[i])->SetTag(int64_t(i));
    // The design must be remembered before onStyleChanged runs, because that method compares each
    // model with m_lastDesign to decide which ones take the style.
    m_lastSetName = item->info->NameOfSet();
    m_lastDesign = item->info;
    onStyleChanged(popup);
}

// Applies the popup's style to the gallery. With variation 2 chosen, the shapes of m_lastDesign go
// to style 2 and those of other unrestricted designs return to 0. Models of restricted designs are
// skipped, as their style is part of what the thumbnail stands for.
void QorSuperDesignViewController::onStyleChanged(const ObjectPtr&)
{
    auto popup = ctrlStyles.lock();
    const auto chosen = popup ? popup->SelectedItem() : nullptr;
    // With nothing selected, or a negative tag, the style is 0.
    m_styleIndex = chosen && chosen->Tag() >= 0 ? unsigned(chosen->Tag()) : 0;
    setSelectedStyleIndex(m_styleIndex);
    if (auto gallery = ctrlSuperDesignsGallery.lock())
        QorGalleryIterateItems(
            gallery->Sections(),
            [this](uint32_t, uint32_t, const QorGalleryItem& v) {
                if (auto item = v.As<SuperDesignItemModel>(); item && item->info && item->info->RestrictedItems().empty())
                    item->setStyleIndex(item->info == m_lastDesign ? m_styleIndex : 0);
                return true;
            },
            EQorGalleryIterateFilter::AllContent);
    // This follows the loop because the default size is read from the selected model, which must
    // already carry the new style.
    getShapeListAndMinLetterSize();
}

// Opens the font database at the path and has the shape list filled for the glyph. It returns the
// font's minimum size, or -1 when the font cannot be opened, the query fails or no minimum is
// given.
int QorSuperDesignViewController::getMinLetterSize(const std::string& fontPath, ShapeListObjects::CShapeList& shapeList,
                                                   uint32_t glyph)
{
    std::shared_ptr<QorSoftware::CFontDatabase> font =
        QorSoftware::FontDataManager::TryOpenUnencryptedFontDatabase(QorSoftware::ExpandUtf8(fontPath), false);
    if (!font)
        return -1;
    QorSoftware::optional<int32_t> minSize, maxSize;
    if (!LetterLib::GetFontExtraInfo(font, minSize, maxSize, shapeList, glyph) || !minSize)
        return -1;
    return *minSize;
}

// Loads the default size and the stitch choices of the selected thumbnail. The default replaces a
// size entered earlier, so this runs on a change of shape or style and not while a size is being
// typed.
void QorSuperDesignViewController::getShapeListAndMinLetterSize()
{
    const auto item = selectedItem();
    if (!item)
        return;
    setLettersSize(int(item->defaultSize()));
    // Cleared first because getMinLetterSize can return before it reaches the list, which would
    // leave the previous thumbnail's shapes in it.
    m_shapelist.clear();
    if (item->info)
        getMinLetterSize(item->info->Path(), m_shapelist, item->glyph());
    auto popup = stitchType.lock();
    if (!popup)
        return;
    popup->RemoveAllItems();
    // An empty list leaves nothing to choose, so the popup is disabled until a thumbnail with
    // shapes is selected.
    if (m_shapelist.empty()) {
        popup->SetEnabled(false);
        return;
    }
    popup->SetMenu(MenuOfCanObjects(m_shapelist));
    popup->SetEnabled(true);
    popup->SelectItemAtIndex(0);
}

void QorSuperDesignViewController::applyChanges(const ObjectPtr&)
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    // Making the window its own first responder ends editing in a text field, so a size still
    // being typed is committed before it is used. If the field refuses to give up the focus,
    // nothing is applied.
    if (!window || !window->MakeFirstResponder(window))
        return;
    if (auto item = selectedItem())
        applyChangesWithSuperDesign(item);
}
