/*
 * Runs a sheet for choosing a fill pattern: a popup of pages, a grid for the current page, a
 * search field and paging buttons. The pages are built from a system and a user source, sorted and
 * kept in acCategories, and the popup lists them in the same order. Popup, search, paging and
 * swipes lead to setSelectedCategory, which fills the grid; the grid's selection is observed and
 * copied back into "fillPattern". Until WindowDidLoad has run, setting a category or a search text
 * just stores it. Filling the grid can change the selection, so code that wants to keep a place or
 * number reads it beforehand.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StringFormat.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using Foundation::ValueArray;
using Foundation::ValueDictionary;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The two keys of a page record: MakeCategories writes them, PageValues and PageDescription read
// them.
constexpr const char* kPageValuesKey = "pageValues";
constexpr const char* kDescriptionKey = "description";
// Properties worked out from other state, with no setter to announce a change; DerivedKeysChange
// does that for them. The names must match those in Describe.
constexpr const char* kDerivedKeys[] = {"canDeleteMyFill", "canExportMyFill", "canJumpToMyFills", "hasSelection"};

void BuildFillPatternSelector(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 460, 340));
    window->SetTitle(ProgramLocalizedString("Fill Patterns"));
    auto& content = *window->ContentView();
    const auto owner = ctx.Owner();

    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(15, 304, 230, 24));
    popup->SetIdentifier("categoriesPopup");
    content.AddSubview(popup);
    // Action and property names given to the owner in this layout must match those in Describe.
    ctx.SetAction(popup, "categoryChosen:", owner);
    ctx.Connect("categoriesPopup", popup);

    auto search = ctx.Make<AppKit::SearchField>(Foundation::MakeRect(300, 305, 145, 22));
    search->SetIdentifier("searchField");
    content.AddSubview(search);
    AppKit::BindingOptions continuous;
    // Passes the text on while it is being typed: for "12" the selector first looks for pattern 1,
    // then for 12.
    continuous.continuouslyUpdatesValue = true;
    ctx.Bind(search, "value", owner, "searchText", continuous);

    // 430 x 216 is the size of a full grid page; the grid's view is put in here once the window
    // has loaded.
    auto placeholder = ctx.Make<AppKit::View>(Foundation::MakeRect(15, 80, 430, 216));
    content.AddSubview(placeholder);
    ctx.Connect("placeholderForFillPatternSelector", placeholder);

    const struct {
        const char* title;
        const char* action;
        double x, y, width;
        // Property that switches the button on and off; a null pointer leaves the button unbound.
        const char* enabledBy;
    } buttons[] = {{"<", "btnClickPageBack:", 15, 48, 40, nullptr},
                   {">", "btnClickPageForward:", 59, 48, 40, nullptr},
                   {"My Patterns", "btnJumpToMyFills:", 110, 48, 120, "canJumpToMyFills"},
                   {"Cancel", "clickCancel:", 255, 12, 90, nullptr},
                   {"OK", "clickOK:", 355, 12, 90, "hasSelection"}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, b.y, b.width, 28));
        // The two arrows are used as they are, the other titles are looked up for translation.
        button->SetTitle(b.title[0] == '<' || b.title[0] == '>' ? b.title : ProgramLocalizedString(b.title));
        // The untranslated title, so that the identifier is the same in each language.
        button->SetIdentifier(b.title);
        content.AddSubview(button);
        ctx.SetAction(button, b.action, owner);
        if (b.enabledBy)
            ctx.Bind(button, "enabled", owner, b.enabledBy);
    }
    ctx.Connect("window", window);
}

void RegisterFillPatternSelectorLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{FillPatternSelector::kLayoutName, BuildFillPatternSelector}}); });
}

// The text's leading integer as the platform reads it: blanks, a sign, digits; limits
// on overflow; 0 without digits.
int32_t LeadingInteger(const std::string& text)
{
    std::size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for a negative char, which bytes above
    // 127 can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    // Takes one sign at most, so "+-5" stops at the minus and gives 0, while "-12abc" gives -12.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // Stops long before 64 bits overflow. The limit is one above INT32_MAX so that the digits
        // of -2147483648 still fit; "99999999999" stops after ten digits and is clamped to
        // 2147483647.
        if (v > int64_t(INT32_MAX) + 1)
            break;
    }
    v = negative ? -v : v;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

struct SourceAnswer {
    std::vector<int32_t> numbers;
    std::vector<std::pair<int32_t, std::string>> names;
};

// Calls the source up to three times: without buffers for the two counts, then for the names, then
// for the numbers. A count of zero skips its call.
SourceAnswer Ask(FillPatternSelector::PatternSource source)
{
    SourceAnswer out;
    uint32_t counts[2] = {0, 0};
    source(counts, nullptr, nullptr, nullptr);
    const uint32_t patterns = counts[0], names = counts[1];
    if (names) {
        std::vector<int32_t> keys(names, 0);
        std::vector<const char*> texts(names, nullptr);
        // The counts are handed over in a fresh array, so whatever a call does to it, patterns and
        // names still give the sizes of the buffers.
        uint32_t again[2] = {patterns, names};
        source(again, nullptr, keys.data(), texts.data());
        // Copies the texts into strings, so the answer does not depend on the source's memory; a
        // null text becomes an empty name.
        for (uint32_t i = 0; i < names; ++i)
            out.names.emplace_back(keys[i], texts[i] ? texts[i] : "");
    }
    if (patterns) {
        out.numbers.assign(patterns, 0);
        uint32_t again[2] = {patterns, names};
        source(again, out.numbers.data(), nullptr, nullptr);
    }
    return out;
}

} // namespace

void FillPatternSelector::Describe(Foundation::ClassBuilder<FillPatternSelector>& c)
{
    c.Property("fillPattern", &FillPatternSelector::fillPattern, &FillPatternSelector::setFillPattern)
        .Property("searchText", &FillPatternSelector::searchText, &FillPatternSelector::setSearchText)
        .Property("selectedCategory", &FillPatternSelector::selectedCategory, &FillPatternSelector::setSelectedCategory)
        .Property("modifyCount", &FillPatternSelector::modifyCount, &FillPatternSelector::setModifyCount)
        .Property("selectedPattern", &FillPatternSelector::selectedPattern)
        .Property("hasSelection", &FillPatternSelector::hasSelection)
        .Property("canJumpToMyFills", &FillPatternSelector::canJumpToMyFills)
        .Property("canDeleteMyFill", [](const FillPatternSelector& s) { return s.canDeleteMyFill(); })
        .Property("canExportMyFill", [](const FillPatternSelector& s) { return s.canExportMyFill(); })
        .Outlet("categoriesPopup", &FillPatternSelector::categoriesPopup)
        .Outlet("placeholderForFillPatternSelector", &FillPatternSelector::placeholderForFillPatternSelector)
        .Action("clickOK:", &FillPatternSelector::clickOK)
        .Action("clickCancel:", &FillPatternSelector::clickCancel)
        .Action("btnClickPageBack:", &FillPatternSelector::btnClickPageBack)
        .Action("btnClickPageForward:", &FillPatternSelector::btnClickPageForward)
        .Action("btnJumpToMyFills:", &FillPatternSelector::btnJumpToMyFills)
        .Action("categoryChosen:", &FillPatternSelector::categoryChosen);
}

FillPatternSelector::FillPatternSelector(std::string layoutName)
    : WindowController(std::move(layoutName)), fpcv(Foundation::Make<FillPatternCollectionVC>()),
      acCategories(Foundation::Make<AppKit::ArrayController>())
{
    RegisterFillPatternSelectorLayout();
}

FillPatternSelector::~FillPatternSelector()
{
    // The picture cache is reached through static functions, so it would outlast this window if it
    // were not emptied here.
    QorFillNumberToImageTransformer::clearCache();
    if (fpcv && fpcv->collectionView)
        fpcv->collectionView->setSwipeDelegate(nullptr);
    if (m_hasAwokenFromNib)
        m_gridObserver.Cancel();
}

// Announces the derived properties around a scope: the constructor sends the opening notices, the
// destructor the closing ones, also on an early return. State they depend on has to change while
// such an object lives, or bound buttons keep their old state.
FillPatternSelector::DerivedKeysChange::DerivedKeysChange(FillPatternSelector& s) : m_s(s)
{
    for (const char* key : kDerivedKeys)
        m_s.WillChangeValueForKey(key);
}

FillPatternSelector::DerivedKeysChange::~DerivedKeysChange()
{
    for (const char* key : kDerivedKeys)
        m_s.DidChangeValueForKey(key);
}

void FillPatternSelector::setFillPattern(int32_t pattern) { Foundation::SetObserved(*this, "fillPattern", m_fillPattern, pattern); }

void FillPatternSelector::setModifyCount(int32_t n) { Foundation::SetObserved(*this, "modifyCount", m_modifyCount, n); }

int32_t FillPatternSelector::selectedPattern() const { return fpcv ? fpcv->selectedPattern().first : -1; }

// Worked out from the pages on each call, so replacing the pages has to be announced, as
// fillCategories does.
bool FillPatternSelector::canJumpToMyFills() const
{
    for (const Value& record : categories()) {
        const auto values = PageValues(record);
        if (std::find(values.begin(), values.end(), kFirstUserFill) != values.end())
            return true;
    }
    return false;
}

const ValueArray& FillPatternSelector::categories() const { return acCategories->ArrangedObjects(); }

// Lenient on purpose of its callers' needs: a record that is nil, has no list or holds something
// else gives an empty page, and entries that are no numbers are left out.
std::vector<int32_t> FillPatternSelector::PageValues(const Value& record)
{
    std::vector<int32_t> out;
    const ValueDictionary* d = record.Dictionary();
    // Without a dictionary the iterator is a mere placeholder; the test of d below comes first, so
    // it is not compared.
    const auto it = d ? d->find(kPageValuesKey) : ValueDictionary::const_iterator();
    if (!d || it == d->end() || !it->second.Array())
        return out;
    for (const Value& v : *it->second.Array())
        if (v.IsNumber())
            out.push_back(int32_t(v.AsInteger()));
    return out;
}

// A missing name is kept apart from an empty one, because the sorting puts pages without a name
// first.
std::optional<std::string> FillPatternSelector::PageDescription(const Value& record)
{
    const ValueDictionary* d = record.Dictionary();
    if (!d)
        return std::nullopt;
    const auto it = d->find(kDescriptionKey);
    if (it == d->end() || !it->second.String())
        return std::nullopt;
    return *it->second.String();
}

// Cuts the numbers of both sources into pages, gives a page the first name whose number lies on
// it, and sorts the records by name. A null source adds nothing.
ValueArray FillPatternSelector::MakeCategories(PatternSource system, PatternSource user)
{
    std::vector<std::vector<int32_t>> pages;
    std::vector<std::pair<int32_t, std::string>> names;
    // 30 numbers become pages of 12, 12 and 6, and an empty list adds no page. The result is the
    // index of the first page added, from which the user's pages are counted.
    const auto cut = [&pages](const std::vector<int32_t>& numbers) {
        const std::size_t first = pages.size();
        for (std::size_t i = 0; i < numbers.size(); i += FillPatternCollectionVC::kPageSize)
            pages.emplace_back(numbers.begin() + i,
                               numbers.begin() + std::min(numbers.size(), i + FillPatternCollectionVC::kPageSize));
        return first;
    };
    if (system) {
        SourceAnswer a = Ask(system);
        names.insert(names.end(), a.names.begin(), a.names.end());
        cut(a.numbers);
    }
    if (user) {
        SourceAnswer a = Ask(user);
        names.insert(names.end(), a.names.begin(), a.names.end());
        // A row emptied by a delete keeps its place (and so every later fill its number)
        // but shows nothing.
        std::vector<int32_t> fills;
        // Keeps a strictly rising run from kFirstUserFill on: a smaller or repeated number is
        // dropped, and the ones after it keep their own values.
        for (int32_t n : a.numbers)
            if (n >= kFirstUserFill && (fills.empty() || n > fills.back()))
                fills.push_back(n);
        const std::size_t first = cut(fills);
        // 25 fills give three pages, named with 1, 2 and 3. The name is tied to the page's first
        // number and comes after the source's names, so a source's name for a number on that page
        // wins.
        for (std::size_t p = first; p < pages.size(); ++p)
            names.emplace_back(pages[p].front(),
                               Foundation::LocalizedStringWithFormat(ProgramLocalizedString("My Patterns %d"),
                                                                     {Value(int64_t(p - first + 1))}));
    }
    ValueArray records;
    records.reserve(pages.size());
    for (const auto& page : pages) {
        ValueArray values(page.begin(), page.end());
        ValueDictionary record{{kPageValuesKey, Value(std::move(values))}};
        for (const auto& [key, name] : names)
            if (std::find(page.begin(), page.end(), key) != page.end()) {
                record[kDescriptionKey] = Value(name);
                break;
            }
        records.emplace_back(std::move(record));
    }
    // Plain comparison of the names (so "My Patterns 10" before "My Patterns 2"); pages
    // without one first, in their order.
    std::stable_sort(records.begin(), records.end(), [](const Value& a, const Value& b) {
        // With both names missing the answer is false, as a strict ordering requires; the stable
        // sort then keeps such pages in their order.
        const auto da = PageDescription(a), db = PageDescription(b);
        return !db ? false : !da ? true : *da < *db;
    });
    return records;
}

// Rebuilds the pages and the popup together. An item's index equals the record's place in
// categories(), which ShowCategoryInPopup relies on, and the item carries the record for later
// choices.
void FillPatternSelector::fillCategories()
{
    DerivedKeysChange change(*this);
    acCategories->SetContent(Value(MakeCategories(fnSystemGetter, fnUserGetter)));
    if (auto popup = categoriesPopup.lock()) {
        popup->RemoveAllItems();
        for (const Value& record : categories())
            popup->AddItemWithTitle(PageDescription(record).value_or(""))->SetRepresentedObject(record);
        ShowCategoryInPopup();
    }
}

// Finds the current category by equal content, so it is found again after the pages have been
// rebuilt. A nil category or one that is gone leaves the popup as it is.
void FillPatternSelector::ShowCategoryInPopup()
{
    auto popup = categoriesPopup.lock();
    if (!popup)
        return;
    const ValueArray& all = categories();
    const auto it = std::find(all.begin(), all.end(), m_selectedCategory);
    if (it != all.end() && !m_selectedCategory.IsNil())
        popup->SelectItemAtIndex(long(it - all.begin()));
}

void FillPatternSelector::fillCollectionViewForCategory(const Value& record)
{
    // Read before setItems, which replaces the pair with the item now at the selected place.
    const int32_t previous = fpcv->selectedPattern().second;
    fpcv->setItems(PageValues(record));
    selectPatternForPageChangeWithFillPattern(m_fillPattern, previous);
}

// Tries the number, then the old place, then the first place. On a page of 6, an absent pattern
// with old place 8 ends at place 0. An old place of -1 counts as reached, so nothing is selected
// then.
void FillPatternSelector::selectPatternForPageChangeWithFillPattern(int32_t pattern, int32_t oldIndex)
{
    if (pattern >= 0) {
        fpcv->setSelectedPattern(pattern, false);
        if (fpcv->selectedPattern().first == pattern)
            return;
    }
    fpcv->setSelectedPattern(oldIndex, true);
    if (fpcv->selectedPattern().second != oldIndex)
        fpcv->setSelectedPattern(0, true);
}

// Setting the same record again sends no notice but still fills the grid anew.
void FillPatternSelector::setSelectedCategory(const Value& record)
{
    if (!(record == m_selectedCategory))
        Foundation::SetObserved(*this, "selectedCategory", m_selectedCategory, record);
    if (!m_hasAwokenFromNib)
        return;
    ShowCategoryInPopup();
    const int32_t remembered = fpcv->selectedPattern().second;
    fillCollectionViewForCategory(record);
    // Keeps the place across pages: place 5 stays place 5 on a full page and becomes place 0 on a
    // page of three. On an empty page nothing can be selected, and the pair is (-1, -1).
    if (remembered >= 0) {
        fpcv->setSelectedPattern(remembered, true);
        if (fpcv->selectedPattern().second == remembered)
            return;
    }
    fpcv->setSelectedPattern(0, true);
}

bool FillPatternSelector::jumpToFillPattern(int32_t pattern)
{
    // Goes through a copy, because the setters below notify observers while the record is still in
    // use.
    for (const Value& record : ValueArray(categories())) {
        const auto values = PageValues(record);
        if (std::find(values.begin(), values.end(), pattern) == values.end())
            continue;
        setFillPattern(pattern);
        if (!(record == m_selectedCategory))
            setSelectedCategory(record);
        // Comes last, because a change of category leaves the selection at the old or first place,
        // and the grid's observer may have copied that number into fillPattern.
        fpcv->setSelectedPattern(pattern, false);
        return true;
    }
    return false;
}

// Turns pages in the popup's order and keeps the place in the grid where the new page has it.
void FillPatternSelector::advancePageBy(int32_t step)
{
    auto popup = categoriesPopup.lock();
    const std::size_t count = popup ? popup->NumberOfItems() : 0;
    if (count == 0)
        return;
    const int32_t remembered = fpcv->selectedPattern().second;
    // Unsigned, so the pages wrap round at both ends (no selection counts as -1).
    const uint64_t index = (uint64_t(count) + uint64_t(int64_t(step)) + uint64_t(int64_t(popup->IndexOfSelectedItem()))) % count;
    // With 5 pages, a step of -1 from page 0 gives 4, and a step of 1 from page 4 gives 0. With
    // nothing selected, a step of 1 gives page 0.
    popup->SelectItemAtIndex(long(index));
    const auto item = popup->ItemAtIndex(index);
    if (!item || item->RepresentedObject().IsNil())
        return;
    setSelectedCategory(item->RepresentedObject());
    // The -1 skips the search by number, so the place remembered before the turn decides.
    selectPatternForPageChangeWithFillPattern(-1, remembered);
}

void FillPatternSelector::categoryChosen(const std::shared_ptr<Object>&)
{
    auto popup = categoriesPopup.lock();
    if (auto item = popup ? popup->SelectedItem() : nullptr)
        setSelectedCategory(item->RepresentedObject());
}

void FillPatternSelector::setSearchText(std::string text)
{
    if (text != m_searchText)
        Foundation::SetObserved(*this, "searchText", m_searchText, std::move(text));
    // Text that has not changed is looked up again too. A number on no page leaves category and
    // selection as they were.
    if (m_hasAwokenFromNib)
        jumpToFillPattern(LeadingInteger(m_searchText));
}

// A positive delta goes back a page, a negative one forward. The grid's own swipes have a deltaY
// of 0.
void FillPatternSelector::qorFillPatternCollectionViewSwipeWithEvent(QorFillPatternCollectionView&, const AppKit::Event& swipe)
{
    if (swipe.deltaX > 0 || swipe.deltaY > 0)
        advancePageBy(-1);
    else if (swipe.deltaX < 0 || swipe.deltaY < 0)
        advancePageBy(1);
}

std::shared_ptr<Graphics::Image> FillPatternSelector::imageFromPattern(int32_t pattern)
{
    return QorFillNumberToImageTransformer::transformedValue(Value(int64_t(pattern)));
}

// Runs for each stored pair the grid reports; an empty selection sets fillPattern to -1.
void FillPatternSelector::GridSelectionChanged()
{
    DerivedKeysChange change(*this);
    setFillPattern(fpcv->selectedPattern().first);
}

void FillPatternSelector::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // Set before the first jump below, as setSelectedCategory would otherwise return without
    // filling the grid.
    m_hasAwokenFromNib = true;
    // Loads the grid's view, which connects collectionView for the swipe delegate.
    fpcv->GetView();
    // A nil category differs from the page records, so the first jump counts as a change and fills
    // the grid.
    m_selectedCategory = Value();

    const auto self = std::static_pointer_cast<FillPatternSelector>(shared_from_this());
    if (fpcv->collectionView)
        fpcv->collectionView->setSwipeDelegate(self);
    // Weak, since this object holds the token and a strong pointer would keep it alive through its
    // own observer.
    std::weak_ptr<FillPatternSelector> weak = self;
    m_gridObserver = Foundation::Observe(fpcv, "selectedPattern", Foundation::kObserveNew, [weak](const Foundation::ObservedChange&) {
        if (auto s = weak.lock())
            s->GridSelectionChanged();
    });

    // Another program may have changed the user's fills since the last look.
    ShapeListObjects::FillPatternCatalogue::BumpUserFillsDB();
    // Emptied before the grid is filled, so that pictures of changed fills are made again.
    QorFillNumberToImageTransformer::clearCache();

    if (auto placeholder = placeholderForFillPatternSelector.lock()) {
        auto grid = fpcv->GetView();
        grid->SetFrame(Foundation::MakeRect(0, 0, placeholder->Frame().size.width, placeholder->Frame().size.height));
        grid->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
        placeholder->AddSubview(grid);
    }

    fillCategories();

    // The jumps select as they search: first the pattern set by the caller, then the fallback. If
    // neither is on a page, the first page is shown; without pages the grid stays empty.
    if (jumpToFillPattern(m_fillPattern) || jumpToFillPattern(kFallbackPattern) || categories().empty())
        return;
    if (auto popup = categoriesPopup.lock())
        popup->SelectItemAtIndex(0);
    setSelectedCategory(categories().front());
}

void FillPatternSelector::EndSheetWith(long code)
{
    AppKit::EndSheetOf(GetWindow(), code);
}

void FillPatternSelector::clickOK(const std::shared_ptr<Object>&)
{
    const auto window = GetWindow();
    // Takes the focus from the search field, which ends its editing. If the field refuses to give
    // it up, the sheet stays open.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    // Read after the editing has ended, since that can still move the selection.
    setFillPattern(selectedPattern());
    EndSheetWith(1);
}

// fillPattern has followed the grid and is not put back, so a caller tells the endings apart by
// the code: 0 here, 1 for OK.
void FillPatternSelector::clickCancel(const std::shared_ptr<Object>&) { EndSheetWith(0); }
