/*
 * Shows the embroidery fonts in a gallery window and lets a button pick one by UUID. Loading turns
 * the enumerator's categories and fonts into sections of item models; search words and the size
 * range become predicates, joined into one filter for the gallery. Layouts are built in code and
 * tied to the classes by name, so the names in the builders and in Describe must agree. A change
 * notice makes an open viewer reload and filter again, and makes a button look up its font again.
 * On OK the viewer stores the chosen model before it closes, because the button's completion reads
 * it.
 */
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/TextComparison.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Viewers/FrameViewer.h"
#include "SkeinhubUI1/Viewers/GalleryController.h"

#include <algorithm>
#include <cctype>
#include <mutex>

using namespace QorPlatform;
using Foundation::Predicate;
using Foundation::Value;

namespace {

// Used for the item's layout as well as for the gallery's cells, which have to agree.
constexpr AppKit::Size kFontItemSize{238, 108};
// These limits go to the formatters of the two number fields; the viewer's setters do not apply
// them.
constexpr float kSizeMin = 3, kSizeMax = 200, kRangeMax = 20;

const Foundation::Selector& SendLaterSelector()
{
    // The name must match the method that QorFontButton::Describe registers, or the delayed call
    // does not find it.
    static const Foundation::Selector s = Foundation::Sel("sendFontAction");
    return s;
}

void BuildFontViewerCVI(AppKit::LayoutContext& ctx)
{
    BuildQorGalleryPictureItem(ctx, kFontItemSize);
}

// The gallery, the search field, the size switch with its two fields and steppers, help,
// Cancel and OK.
void BuildFontViewer(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 560, 480));
    window->SetTitle("Fonts");
    auto content = window->ContentView();
    auto search = ctx.Make<AppKit::SearchField>(Foundation::MakeRect(340, 446, 208, 24));
    auto sizeSwitch = ctx.Make<AppKit::Button>(Foundation::MakeRect(12, 446, 90, 24), AppKit::ButtonType::Switch);
    sizeSwitch->SetTitle("Size");
    auto txSize = ctx.Make<AppKit::TextField>(Foundation::MakeRect(104, 446, 60, 24));
    auto stSize = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(166, 446, 16, 24));
    auto plusMinus = AppKit::TextField::Label("\u00B1", Foundation::MakeRect(186, 448, 14, 20));
    auto txRange = ctx.Make<AppKit::TextField>(Foundation::MakeRect(202, 446, 60, 24));
    auto stRange = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(264, 446, 16, 24));
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(12, 48, 536, 390));
    // The gallery takes up the change when the window is resized.
    gallery->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(12, 10, 24, 24));
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(360, 10, 90, 28));
    cancel->SetTitle("Cancel");
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(458, 10, 90, 28));
    ok->SetTitle("OK");
    // The views have different types, so the list names the base pointer type explicitly; it could
    // not be deduced.
    for (const std::shared_ptr<AppKit::View>& v : std::initializer_list<std::shared_ptr<AppKit::View>>{
             search, sizeSwitch, txSize, stSize, plusMinus, txRange, stRange, gallery, help, cancel, ok})
        content->AddSubview(v);
    window->SetDefaultButton(ok);
    // These names are the outlets that QorFontViewer::Describe declares.
    ctx.Connect("window", window);
    ctx.Connect("galleryView", gallery);
    ctx.Connect("ctrlHelpBtn", help);
    ctx.Connect("searchField", search);
    ctx.Connect("sizeSwitch", sizeSwitch);
    ctx.Connect("txSize", txSize);
    ctx.Connect("stSize", stSize);
    ctx.Connect("txSizeRange", txRange);
    ctx.Connect("stSizeRange", stRange);
    // Search field and size switch share one action, and the handler tells them apart by the
    // sender. The size fields get no action here: they write through the bindings made in
    // WindowDidLoad.
    ctx.SetAction(search, "onFilterChanged:", ctx.Owner());
    ctx.SetAction(sizeSwitch, "onFilterChanged:", ctx.Owner());
    ctx.SetAction(ok, "onOKPressed:", ctx.Owner());
    ctx.SetAction(cancel, "onCancelPressed:", ctx.Owner());
}

bool IsBlank(char c)
{
    // A fixed ASCII set compared as char: the bytes of a UTF-8 letter, which may be negative, do
    // not match and need no conversion as isspace would.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

void RegisterQorFontViewerLayouts()
{
    static std::once_flag once;
    // The viewer and its item views all ask for registration, so it has to be harmless to repeat.
    std::call_once(once, [] {
        RegisterQorUIViewersLayouts();
        AddQorUIFrameworkLayouts({{"QorFontViewer", BuildFontViewer}, {"QorFontViewerCVI", BuildFontViewerCVI}});
    });
}

Foundation::NotificationSignal QorEmbroideryFontsChangedSignal()
{
    return {"/com/skeinhub/dirozarida1/Fonts", "com.skeinhub.dirozarida1.Fonts", kQorEmbroideryFontsChanged};
}

// --- Item model -------------------------------------------------------------------------

void QorFontViewerItemModel::Describe(Foundation::ClassBuilder<QorFontViewerItemModel>& c)
{
    // The search predicates look up "fontName" and "fontCategory" by these names; renaming one
    // here breaks the search.
    c.Property("fontName", [](const QorFontViewerItemModel& m) { return m.fontName; })
        .Property("fontCategory", [](const QorFontViewerItemModel& m) { return m.fontCategory; })
        .Property("fontUUID", [](const QorFontViewerItemModel& m) { return m.fontUUID; })
        .Property("isUserFont", [](const QorFontViewerItemModel& m) { return m.isUserFont; })
        .Property("isEnabled", [](const QorFontViewerItemModel& m) { return m.isEnabled; })
        .Property("sizeLo", [](const QorFontViewerItemModel& m) { return m.sizeLo; })
        .Property("sizeHi", [](const QorFontViewerItemModel& m) { return m.sizeHi; });
}

// --- Filters ----------------------------------------------------------------------------

std::vector<std::shared_ptr<Predicate>> QorFontViewerSearchPredicates(const std::string& search)
{
    // Blanks of any kind are trimmed at both ends, while the words inside are split at the plain
    // space only, so an inner tab stays part of its word.
    std::size_t begin = 0, end = search.size();
    while (begin < end && IsBlank(search[begin]))
        ++begin;
    while (end > begin && IsBlank(search[end - 1]))
        --end;
    std::vector<std::shared_ptr<Predicate>> out;
    std::size_t start = begin;
    // Two blanks in a row would give an empty word, which no name contains: skipped.
    for (std::size_t i = begin; i <= end; ++i) {
        // The loop runs on to i == end to close the last word, and i < end is tested first so that
        // nothing is read there. For " red  oak " the bounds are 1 and 9: "red" ends at 4, the
        // second space at 5 gives no word, and "oak" ends at 9.
        if (i < end && search[i] != ' ')
            continue;
        // Each word gets its own predicate, and all must hold later: "red oak" finds a font with
        // "red" in the category and "oak" in the name. The words are passed as values, so quotes
        // or percent signs in them are not read as format. A blank search gives no predicate.
        if (i > start)
            out.push_back(Predicate::WithFormat("%K contains[cd] %@ OR %K contains[cd] %@",
                                                {Value("fontName"), Value(search.substr(start, i - start)),
                                                 Value("fontCategory"), Value(search.substr(start, i - start))}));
        start = i + 1;
    }
    return out;
}

std::shared_ptr<Predicate> QorFontViewerSizePredicate(float value, float range)
{
    // The margin of 0.01 keeps a font whose limit differs from the range only by rounding. Value
    // 20 with range 5 gives 14.99 to 25.01.
    const double lo = double(value) - range - 0.01, hi = double(value) + range + 0.01;
    return Predicate::WithBlock([lo, hi](const Value& v) {
        auto m = v.As<QorFontViewerItemModel>();
        if (!m)
            return false;
        // The limits may come in either order. The test is for overlap, not containment: for 14.99
        // to 25.01 a font of 25 to 40 passes, one of 26 to 40 does not.
        const double a = std::min(m->sizeLo, m->sizeHi), b = std::max(m->sizeLo, m->sizeHi);
        return a <= hi && b >= lo;
    });
}

std::shared_ptr<Predicate> QorFontViewerConjunction(std::vector<std::shared_ptr<Predicate>> predicates)
{
    // Null stands for no filter at all and is handed on to the gallery as such.
    if (predicates.empty())
        return nullptr;
    if (predicates.size() == 1)
        return predicates.front();
    // The block owns the predicates, as it outlives this call, and stops at the first one that
    // fails.
    return Predicate::WithBlock([all = std::move(predicates)](const Value& v) {
        return std::all_of(all.begin(), all.end(), [&](const auto& p) { return p->Evaluate(v); });
    });
}

// --- Item view --------------------------------------------------------------------------

void QorGalleryPictureCVI::Describe(Foundation::ClassBuilder<QorGalleryPictureCVI>& c)
{
    c.Outlet("imageView", &QorGalleryPictureCVI::m_imageView).Outlet("nameField", &QorGalleryPictureCVI::m_nameField);
}

void BuildQorGalleryPictureItem(AppKit::LayoutContext& ctx, AppKit::Size size)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, size.width, size.height));
    // The name takes the lowest 20 points and the picture the rest: an item of 238 by 108 gives a
    // picture of 230 by 82 with 4 points left around its top and sides.
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(4, 22, size.width - 8, size.height - 26));
    auto name = ctx.Make<FontViewerItemTF>(Foundation::MakeRect(4, 2, size.width - 8, 18));
    name->SetEditable(false);
    name->SetDrawsBackground(false);
    view->AddSubview(image);
    view->AddSubview(name);
    ctx.Connect("view", view);
    ctx.Connect("imageView", image);
    ctx.Connect("nameField", name);
}

void QorGalleryPictureCVI::LoadView()
{
    // The layout is loaded by name, so the layouts must be registered before it is asked for.
    RegisterQorFontViewerLayouts();
    RegisterQorFrameViewerLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void QorGalleryPictureCVI::ViewDidLoad()
{
    CollectionViewItem::ViewDidLoad();
    std::weak_ptr<QorGalleryPictureCVI> weak = std::static_pointer_cast<QorGalleryPictureCVI>(shared_from_this());
    // The initial notice fills the view even when the represented object was set before the view
    // was loaded. The item keeps the observation itself, so the handler holds it weakly; a strong
    // pointer would keep the item alive through its own member.
    m_represented = Foundation::Observe(shared_from_this(), "representedObject", Foundation::kObserveInitial,
                                        [weak](const Foundation::ObservedChange&) {
                                            if (auto self = weak.lock())
                                                self->Refresh();
                                        });
}

void QorGalleryPictureCVI::Refresh()
{
    // One refresh sets picture, name and enabled look together. Item views are reused for other
    // objects, so each value is written even when it is null or empty.
    const bool enabled = QorGalleryViewModelIsEnabled(RepresentedObject());
    if (auto image = ImageView()) {
        image->SetImage(PictureOf(RepresentedObject()));
        image->SetAlphaValue(enabled ? 1.0 : 0.4);
    }
    if (auto name = NameField()) {
        name->SetStringValue(NameOf(RepresentedObject()));
        name->SetEnabled(enabled);
    }
}

QorFontViewerCVI::QorFontViewerCVI() : QorGalleryPictureCVI("QorFontViewerCVI") {}

std::shared_ptr<Graphics::Image> QorFontViewerCVI::PictureOf(const QorGalleryItem& item)
{
    // An item of another type gives no picture, and likewise an empty name below.
    auto m = item.As<QorFontViewerItemModel>();
    return m ? m->preview : nullptr;
}

std::string QorFontViewerCVI::NameOf(const QorGalleryItem& item)
{
    auto m = item.As<QorFontViewerItemModel>();
    return m ? m->fontName : std::string();
}

// --- Viewer -----------------------------------------------------------------------------

void QorFontViewer::Describe(Foundation::ClassBuilder<QorFontViewer>& c)
{
    // The properties have setters because the number fields are bound to "self.sizeValue" and
    // "self.sizeRange"; an edit thus arrives in SetSizeValue or SetSizeRange, which filter again.
    c.Outlet("galleryView", &QorFontViewer::m_gallery)
        .Outlet("ctrlHelpBtn", &QorFontViewer::m_help)
        .Outlet("searchField", &QorFontViewer::m_search)
        .Outlet("sizeSwitch", &QorFontViewer::m_sizeSwitch)
        .Outlet("txSize", &QorFontViewer::m_txSize)
        .Outlet("stSize", &QorFontViewer::m_stSize)
        .Outlet("txSizeRange", &QorFontViewer::m_txSizeRange)
        .Outlet("stSizeRange", &QorFontViewer::m_stSizeRange)
        .Property("searchString", &QorFontViewer::SearchString, &QorFontViewer::SetSearchString)
        .Property("sizeIsOn", &QorFontViewer::SizeIsOn, &QorFontViewer::SetSizeIsOn)
        .Property("sizeValue", &QorFontViewer::SizeValue, &QorFontViewer::SetSizeValue)
        .Property("sizeRange", &QorFontViewer::SizeRange, &QorFontViewer::SetSizeRange)
        .Action("onFilterChanged:", &QorFontViewer::OnFilterChanged)
        .Action("onOKPressed:", [](QorFontViewer& v, const std::shared_ptr<Object>&) { v.OnOKPressed(); })
        .Action("onCancelPressed:", [](QorFontViewer& v, const std::shared_ptr<Object>&) { v.OnCancelPressed(); });
}

QorFontViewer::QorFontViewer(std::string selectedUUID)
    : WindowController("QorFontViewer"), m_uuidToSelect(std::move(selectedUUID)),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    // Must happen before the window is first asked for, since its layout is found by the name
    // given to the base class.
    RegisterQorFontViewerLayouts();
}

QorFontViewer::~QorFontViewer()
{
    // 0 means that the window was never loaded and no observer was added.
    if (m_observer != 0)
        Foundation::RemoveDistributedNotificationObserver(m_observer);
}

void QorFontViewer::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // Metric is the default when no unit was set. A caller must set the unit before the window
    // loads, because the formatters below are chosen from it.
    if (m_isMetric == kMetricUnset)
        m_isMetric = 1;
    // Any text is only a prompt to read the folders again.
    std::weak_ptr<QorFontViewer> weak = std::static_pointer_cast<QorFontViewer>(shared_from_this());
    // The observer is in place before the first listing, so a notice that arrives in between is
    // not missed. It holds the viewer weakly and does not keep a closed one alive.
    m_observer = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(), [weak](const std::string&) {
        if (auto self = weak.lock())
            self->HandleEmbroideryFontsChanged();
    });
    // Cell size, item class and delegate come before the loading, which makes the gallery build
    // its items.
    if (auto g = GalleryView()) {
        g->SetSizeForItem(kFontItemSize);
        g->SetClassForItem([] { return Foundation::Make<QorFontViewerCVI>(); });
        g->SetDelegate(std::static_pointer_cast<QorFontViewer>(shared_from_this()));
    }
    LoadFontsWithSelection(m_uuidToSelect);
    if (auto help = HelpButton())
        help->SetIdentifier("FontViewer");
    // Value and range get the same formatter type, so both are entered in one unit. The bindings
    // are gathered in m_unbinder, which OK and Cancel use to undo them.
    const int32_t type = m_isMetric ? 0 : 2;
    QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), TxSize(), StSize(), "self.sizeValue", kSizeMin,
                                                 kSizeMax, m_unbinder, true);
    QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), TxSizeRange(), m_stSizeRange.lock(),
                                                 "self.sizeRange", 0, kRangeMax, m_unbinder, true);
}

void QorFontViewer::LoadFontsWithSelection(const std::optional<std::string>& uuid)
{
    QorFontEnumerator enumerator;
    QorGallerySections sections;
    std::shared_ptr<QorFontViewerItemModel> remembered;
    for (const auto& category : enumerator.AvailableFontFoldersWithFilter(m_collectionFilter)) {
        // Fonts that do not open are left out, and a category left with none gets no section.
        const auto fonts = enumerator.AvailableFontsForFontCategory(category->Name(), true);
        if (fonts.empty())
            continue;
        Foundation::ValueArray items;
        for (const auto& font : fonts) {
            auto m = Foundation::Make<QorFontViewerItemModel>();
            // A font file gone since the listing gives no picture: the item shows its
            // name alone until the change notice rebuilds the list.
            m->preview = font->PreviewImage();
            m->fontName = font->Name();
            m->fontCategory = category->Name();
            m->fontUUID = font->Uuid();
            m->isUserFont = font->Location() == kQorFontLocationUser;
            m->isEnabled = font->CanBeOpened();
            // 0 means the font states no size; the model then keeps its own default, which the
            // size filter works with.
            if (font->SizeLo() > 0)
                m->sizeLo = font->SizeLo();
            if (font->SizeHi() > 0)
                m->sizeHi = font->SizeHi();
            // UUIDs are compared without regard to case here. Should several fonts match, the last
            // one is selected.
            if (uuid && Foundation::FoldedText(m->fontUUID, true, false) == Foundation::FoldedText(*uuid, true, false))
                remembered = m;
            items.push_back(Value(m));
        }
        sections.push_back(QorGallerySectionModel::WithItems(category->Name(), std::move(items)));
    }
    // The enumerator sorts by bytes; here case is ignored, so "apple" comes before "Zebra". Fonts
    // inside a section keep the enumerator's order.
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        return Foundation::FoldedText(a->Name(), true, false) < Foundation::FoldedText(b->Name(), true, false);
    });
    // Copied before the list is moved into the gallery, after which the local one must not be
    // used.
    m_fontCollections = sections;
    if (auto g = GalleryView()) {
        g->SetSections(std::move(sections));
        g->ReloadData();
        // The selection follows the reload because the model must already be among the gallery's
        // items. Without a match nothing is selected here.
        if (remembered)
            g->SetSelectedItemNow(Value(remembered), true);
    }
}

void QorFontViewer::ApplyFilters()
{
    auto g = GalleryView();
    if (!g)
        return;
    // Taken while the old filter still applies and run after the reload, so the selection is
    // carried across the change.
    auto restore = g->SelectionRestorer();
    auto predicates = QorFontViewerSearchPredicates(m_searchString);
    // With the switch off the size values are kept but do not filter.
    if (m_sizeIsOn)
        predicates.push_back(QorFontViewerSizePredicate(m_sizeValue, m_sizeRange));
    SetFilterPredicate(QorFontViewerConjunction(std::move(predicates)));
    g->ReloadData();
    restore();
}

void QorFontViewer::HandleEmbroideryFontsChanged()
{
    // The selection is remembered by UUID and not by model, since the reload replaces every model.
    // It must be read before loading.
    std::optional<std::string> uuid;
    if (auto g = GalleryView())
        if (auto m = g->SelectedItem().As<QorFontViewerItemModel>())
            uuid = m->fontUUID;
    LoadFontsWithSelection(uuid);
    // Loading sets new sections without looking at the search or size settings, so the filter is
    // applied once more.
    ApplyFilters();
}

void QorFontViewer::OnOKPressed()
{
    // The bindings are undone before closing, on OK as on Cancel, so that the fields no longer
    // write to the viewer.
    m_unbinder->UnbindAll();
    // Stored before closing, because the end of the sheet runs the button's completion. With
    // nothing selected it is null, and the button then keeps its font.
    if (auto g = GalleryView())
        m_selectedItem = g->SelectedItem().As<QorFontViewerItemModel>();
    CloseWithCode(1);
}

void QorFontViewer::OnCancelPressed()
{
    m_unbinder->UnbindAll();
    // Code 0 tells the button to change nothing; it acts on 1 alone.
    CloseWithCode(0);
}

void QorFontViewer::CloseWithCode(long code)
{
    auto window = GetWindow();
    // A viewer shown as a sheet hands its code to the completion. When EndSheetOf answers false,
    // the window is simply closed and the code goes nowhere.
    if (window && !AppKit::EndSheetOf(window, code))
        window->Close();
}

bool QorFontViewer::CanBeSelectedInQorGalleryView(QorGalleryView&, const QorGalleryItem& item)
{
    auto m = item.As<QorFontViewerItemModel>();
    // Disabled items and items of another type cannot be selected.
    return m && m->isEnabled;
}

void QorFontViewer::SetFilterPredicate(const std::shared_ptr<Predicate>& predicate)
{
    if (auto g = GalleryView())
        g->SetFilterPredicate(predicate);
}

void QorFontViewer::OnFilterChanged(const std::shared_ptr<Object>& sender)
{
    if (auto field = std::dynamic_pointer_cast<AppKit::SearchField>(sender))
        SetSearchString(field->StringValue());
    // The comparison with the outlet matters: another button sending this action must not change
    // the size switch.
    if (auto sw = std::dynamic_pointer_cast<AppKit::Button>(sender); sw && sw == SizeSwitch()) {
        SetSizeIsOn(sw->State() != 0);
        return; // filtered already
    }
    ApplyFilters();
}

void QorFontViewer::SetSizeIsOn(bool on)
{
    // Stops here when nothing changes, which saves a reload and ends the echo between a bound
    // control and this setter.
    if (on == m_sizeIsOn)
        return;
    // The member has to be written before ApplyFilters, which reads it.
    Foundation::SetObserved(*this, "sizeIsOn", m_sizeIsOn, on);
    ApplyFilters();
}

void QorFontViewer::SetSizeValue(float v)
{
    if (v == m_sizeValue)
        return;
    Foundation::SetObserved(*this, "sizeValue", m_sizeValue, v);
    // With the switch off the number is only stored; turning the switch on later filters with the
    // latest one.
    if (m_sizeIsOn)
        ApplyFilters();
}

void QorFontViewer::SetSizeRange(float v)
{
    if (v == m_sizeRange)
        return;
    Foundation::SetObserved(*this, "sizeRange", m_sizeRange, v);
    if (m_sizeIsOn)
        ApplyFilters();
}

// --- Button -----------------------------------------------------------------------------

void QorFontButton::Describe(Foundation::ClassBuilder<QorFontButton>& c)
{
    c.Property("fontUUID", &QorFontButton::FontUUID, &QorFontButton::SetFontUUID)
        .Method("sendFontAction", [](QorFontButton& b, const Value&) { b.SendAction(); })
        .Action("openFontViewer:", [](QorFontButton&, const std::shared_ptr<Object>&) {});
}

QorFontButton::QorFontButton(AppKit::Rect frame) : Button(frame)
{
    ObserveFontChanges();
}

QorFontButton::QorFontButton(Foundation::KeyedUnarchiver& coder) : Button(coder.DecodeRect("frame"))
{
    // Observation starts as in the other constructor, so a button from an archive follows font
    // changes too. Keys absent from the archive leave the defaults in place.
    ObserveFontChanges();
    if (coder.ContainsValueForKey("isMetric"))
        m_isMetric = coder.DecodeBool("isMetric");
    // Goes through the setter, which also looks the font up and fills in picture and title.
    if (coder.ContainsValueForKey("fontUUID"))
        SetFontUUID(coder.DecodeString("fontUUID"));
}

void QorFontButton::EncodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.EncodeRect(Frame(), "frame");
    coder.EncodeString(m_fontUUID, "fontUUID");
    // Written only when set, so a button without a unit comes back without one, and its viewer
    // then opens as metric.
    if (m_isMetric)
        coder.EncodeBool(*m_isMetric, "isMetric");
}

// Called from the constructors, where no shared pointer to the button exists yet; that is why the
// handler captures the plain pointer and the destructor has to end the observation.
void QorFontButton::ObserveFontChanges()
{
    // Removed in the destructor, after which the observer is not started again.
    m_observer = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(),
                                                                [this](const std::string&) { BumpFontInfo(); });
}

QorFontButton::~QorFontButton()
{
    if (m_observer != 0)
        Foundation::RemoveDistributedNotificationObserver(m_observer);
}

void QorFontButton::SetFontUUID(std::string uuid)
{
    Foundation::SetObserved(*this, "fontUUID", m_fontUUID, std::move(uuid));
    // A UUID that is not found gives a null record, which blanks the button, while the UUID itself
    // stays stored for later change notices.
    m_fontInfo = QorFontFromUUID(m_fontUUID);
    UpdateFontData();
}

void QorFontButton::BumpFontInfo()
{
    if (m_fontUUID.empty())
        return;
    // Unlike in SetFontUUID, a failed lookup keeps the old record and picture, so a font that is
    // missing for a moment does not blank the button.
    if (auto info = QorFontFromUUID(m_fontUUID)) {
        m_fontInfo = std::move(info);
        UpdateFontData();
    }
}

void QorFontButton::UpdateFontData()
{
    // The title depends on the picture: a font whose picture does not load is shown like no font.
    auto image = m_fontInfo ? m_fontInfo->PreviewImage() : nullptr;
    if (image) {
        SetImage(image);
        SetEnabled(m_fontInfo->CanBeOpened());
        SetTitle(m_fontInfo->Name());
    } else {
        SetImage(nullptr);
        SetTitle("");
    }
}

void QorFontButton::MouseDown(const AppKit::Event&)
{
    auto window = GetWindow();
    // m_viewer is set while the sheet is open, so a second click does not open another.
    if (!window || m_viewer)
        return;
    auto viewer = Foundation::Make<QorFontViewer>(m_fontInfo ? m_fontInfo->Uuid() : std::string());
    if (m_viewerWillShow)
        m_viewerWillShow(*this);
    // The unit must be set before the window is asked for, because loading the window chooses the
    // formatters.
    viewer->SetIsMetric(m_isMetric.value_or(true));
    auto sheet = viewer->GetWindow();
    m_viewer = viewer;
    // The button may be gone by the time the sheet ends, so the completion does not hold it.
    std::weak_ptr<QorFontButton> weak = std::static_pointer_cast<QorFontButton>(shared_from_this());
    // The completion holds the viewer until it has run.
    window->BeginSheet(sheet, [weak, viewer](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // Cleared for any code, so the next click opens a viewer again. The completion's own
        // pointer keeps this viewer alive for the lines below.
        self->m_viewer.reset();
        const auto& item = viewer->SelectedItem();
        if (code != 1 || !item)
            return;
        self->SetFontUUID(item->fontUUID);
        self->UpdateFontData();
        // The action is sent through the run loop 0.1 seconds later, after this completion has
        // returned, and only when both a target and an action are set.
        if (self->Target() && self->Action())
            Foundation::PerformAfterDelay(self, SendLaterSelector(), Value(), 0.1);
    });
}
