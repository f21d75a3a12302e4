/*
 * Builds the area sheet's window in code, copies the area's record into its controls and writes it
 * back on OK. The layout builder names outlets, actions and bound keys by string, and Describe
 * maps the same strings to members. WindowDidLoad drops the disabled tabs, loads the area,
 * measures the window and then runs the tag handlers, an order that matters because the handlers
 * refit the window from those measurements. After that a pop-up change goes through TagChanged,
 * which swaps the property view by way of replaceView. Pending edits are committed before a type
 * or tab change and before OK, and a refused commit stops the step.
 */
#include "Apps/Create/OtherUI/EditAreaSettings.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/AppliqueAreaOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadDisplayView.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
using QorSoftware::Qh4::AppliqueData;
using ShapeListObjects::AppliquePieceMarginEx;
using ShapeListObjects::SArea;

namespace EditAreaSettingsTables {

// The order here is the order in the pop-up, and the tag is the number kept in m_fillTag, with 0
// meaning no fill. Keep the entry for kFallbackFillTag (18), since TagChanged can set that tag by
// itself and the pop-up needs an item to show for it.
const std::vector<TagHelp>& FillTags()
{
    // Built on the first call and kept for the life of the program, so references to the table
    // stay valid.
    static const std::vector<TagHelp> tags = {
        {0, "None", "EditFillNone"},
        {13, "Satin Area", "EditSatinArea"},
        {18, "Pattern Fill", "EditFillPattern"},
        {19, "Motif Fill", "EditFillMotif"},
        {21, "Stipple", "EditFillStipple"},
        {22, "Radial", "EditFillRadial"},
        {23, "Spiral", "EditFillSpiral"},
        {24, "Shape", "EditFillShape"},
        {25, "Contour", "EditFillContour"},
        {33, "Crosshatch", "EditFillCrosshatch"},
        {40, "Multi-Wave", "EditFillVadadAder"},
        {41, "Echo Fill", "EditEchoFill"},
        {42, "Curved Crosshatch", "EditFillCurvedCrosshatch"},
    };
    return tags;
}

// Works as FillTags does, for m_lineTag; the entry that has to stay is kFallbackLineTag (16).
const std::vector<TagHelp>& LineTags()
{
    static const std::vector<TagHelp> tags = {
        {0, "None", "EditLineNone"},
        {3, "Running Stitch", "EditLineRunnning"},
        {4, "Double Stitch", "EditLineDouble"},
        {5, "Triple Stitch", "EditLineTriple"},
        {6, "Motif Line", "EditLineMotif"},
        {16, "Satin Line", "EditLineSatin"},
        {39, "Double Zigzag", "EditLineDoubleZigZag"},
    };
    return tags;
}

namespace {
// Linear search by tag. A tag that is not listed gives null, while 0 is a listed tag and has its
// own help page.
const char* HelpIn(const std::vector<TagHelp>& tags, int32_t tag)
{
    for (const auto& t : tags)
        if (t.tag == tag)
            return t.helpIdentifier;
    return nullptr;
}
} // namespace

const char* FillHelp(int32_t tag) { return HelpIn(FillTags(), tag); }
const char* LineHelp(int32_t tag) { return HelpIn(LineTags(), tag); }

} // namespace EditAreaSettingsTables

namespace AreaSheetDetail {

// Position i of one table stands for position i of the other.
constexpr uint8_t vAppliqueTypesSLO[] = {3, 2, 0, 1};
// Each SLO table is read together with its partner by index, so an entry added, removed or moved
// in one needs the same change in the other. CheckSizes notices a different length but not a
// different order.
constexpr uint32_t vAppliqueTypesQh4[] = {3, 2, 0, 1};
constexpr uint8_t vImageTypesSLO[] = {2, 1, 0};
constexpr uint8_t vImageTypesQh4[] = {2, 1, 0};
constexpr uint8_t vAppliqueMethod_SArea[] = {0, 1, 3, 2, 4};
constexpr int32_t vAppliqueMethod_AAO[] = {0, 1, 3, 2, 4};

// Both lengths are template arguments, yet the check throws at run time when a translation is
// made. Without it a longer source table would make Translate read past the end of the target
// table.
template <class A, std::size_t N, class B, std::size_t M> void CheckSizes(const A (&)[N], const B (&)[M])
{
    if (N != M)
        throw std::runtime_error("Mismatch in enum list sizes.");
}

// The value at the source's position in the target table; the target keeps its value
// for a source value the table lacks.
template <class A, std::size_t N, class B, std::size_t M, class S, class T>
void Translate(const A (&from)[N], const B (&to)[M], S value, T& target)
{
    CheckSizes(from, to);
    // The value is cast to the source table's element type before it is compared. With the method
    // tables, 3 is found at index 2 and gives the entry at index 2, again 3; a 7 is found nowhere
    // and leaves target as it was.
    for (std::size_t i = 0; i < N; ++i)
        if (from[i] == A(value)) {
            target = T(to[i]);
            return;
        }
}

// Margins are stored as whole tenths: 2.5 mm gives 25, 0.25 mm gives 3 and -0.25 mm gives -3.
int16_t TenthsOfMm(double mm)
{
    const double tenths = std::round(mm * 10); // halves away from zero
    // Clamped while still a double, because converting a double outside the range of int16_t is
    // undefined. 4000 mm would be 40000 tenths and is stored as 32767.
    return int16_t(std::clamp(tenths, double(INT16_MIN), double(INT16_MAX)));
}

using AppKit::LayoutContext;
using Foundation::MakeRect;

constexpr double kWidth = 460, kHeight = 420;
constexpr double kTabsX = 10, kTabsY = 70, kTabsWidth = 440, kTabsHeight = 340;
// The page is what remains of the tab view inside a border of one unit on each side and below the
// row of tabs; the width is 440 - 2 = 438.
constexpr double kPageWidth = kTabsWidth - 2, kPageHeight = kTabsHeight - AppKit::TabView::kTabHeight - 2;
constexpr double kPlaceholderWidth = 300, kPlaceholderHeight = 200;

// Makes one tab's type pop-up. The binding carries the chosen item's tag to the owner's key, and
// the action then tells the owner to swap the property view.
std::shared_ptr<AppKit::PopUpButton> TypePopUp(LayoutContext& ctx, AppKit::View& page,
                                               const std::vector<EditAreaSettingsTables::TagHelp>& tags,
                                               const char* key, const char* action, const char* identifier)
{
    // Coordinates run upwards from the bottom left, so a 26 high control at kPageHeight - 36
    // leaves 10 units free above it.
    auto popup = ctx.Make<AppKit::PopUpButton>(MakeRect(10, kPageHeight - 36, 220, 26));
    for (const auto& t : tags)
        popup->AddItemWithTitle(ProgramLocalizedString(t.title))->SetTag(t.tag);
    popup->SetIdentifier(identifier);
    // Only the space below may stretch, which keeps the pop-up at the top of the page when
    // replaceView makes the window taller.
    popup->SetAutoresizingMask(AppKit::kViewMinYMargin);
    page.AddSubview(popup);
    ctx.Bind(popup, "selectedTag", ctx.Owner(), key);
    ctx.SetAction(popup, action, ctx.Owner());
    return popup;
}

// An empty view that marks where property views go. Its top edge lies 10 units below the pop-up;
// calculateDxDy reads its size and replaceView its position.
std::shared_ptr<AppKit::View> Placeholder(LayoutContext& ctx, AppKit::View& page, const char* outlet)
{
    auto placeholder = ctx.Make<AppKit::View>(
        MakeRect(10, kPageHeight - 46 - kPlaceholderHeight, kPlaceholderWidth, kPlaceholderHeight));
    placeholder->SetIdentifier(outlet);
    placeholder->SetAutoresizingMask(AppKit::kViewMinYMargin);
    page.AddSubview(placeholder);
    ctx.Connect(outlet, placeholder);
    return placeholder;
}

// Both registered layouts are built here and differ only in their title, so a change to a control
// affects both sheets.
void BuildAreaSettingsWindow(LayoutContext& ctx, const char* title)
{
    auto window = ctx.Make<AppKit::Window>(MakeRect(0, 0, kWidth, kHeight), AppKit::kTitledWindowMask);
    window->SetTitle(ProgramLocalizedString(title));
    auto& content = *window->ContentView();
    auto owner = ctx.Owner();

    auto tabs = ctx.Make<AppKit::TabView>(MakeRect(kTabsX, kTabsY, kTabsWidth, kTabsHeight));
    tabs->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    tabs->SetIdentifier("tabView");
    // Makes a tab with an empty page that grows with the window. The identifier is what later
    // lookups and the delegate methods go by, not the tab's position or its label.
    const auto page = [&](const char* identifier, const char* label) {
        auto item = Foundation::Make<AppKit::TabViewItem>(identifier);
        item->SetLabel(ProgramLocalizedString(label));
        auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, kPageWidth, kPageHeight));
        view->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
        item->SetView(view);
        return item;
    };

    auto fill = page(EditAreaSettings::kFillTab, "Fill");
    TypePopUp(ctx, *fill->GetView(), EditAreaSettingsTables::FillTags(), "fillTag", "fillTagChanged:", "fillType");
    Placeholder(ctx, *fill->GetView(), "fillPlaceholderView");

    auto line = page(EditAreaSettings::kLineTab, "Line");
    TypePopUp(ctx, *line->GetView(), EditAreaSettingsTables::LineTags(), "lineTag", "lineTagChanged:", "lineType");
    Placeholder(ctx, *line->GetView(), "linePlaceholderView");
    // Beside the pop-up, above where the line's view goes.
    auto colour = ctx.Make<QORThreadDisplayView>(MakeRect(240, kPageHeight - 42, 90, 36));
    colour->SetIdentifier("lineColour");
    colour->SetAutoresizingMask(AppKit::kViewMinYMargin);
    line->GetView()->AddSubview(colour);
    ctx.Connect("threadDisplayView", colour);
    // The swatch shows the colour; the button beside it opens the thread picker.
    auto picker = ctx.Make<AppKit::Button>(MakeRect(336, kPageHeight - 38, 90, 28));
    picker->SetTitle(ProgramLocalizedString("Colour..."));
    picker->SetIdentifier("changeLineColour");
    picker->SetAutoresizingMask(AppKit::kViewMinYMargin);
    line->GetView()->AddSubview(picker);
    // The target is the swatch and not the owner: the display view handles the pick and reaches
    // the sheet through the delegate methods registered in Describe.
    ctx.SetAction(picker, "changeThread:", colour);

    auto area = page(EditAreaSettings::kAppliqueTab, "Appliqu\xC3\xA9");
    // Covers the whole appliqué page. Its size tells calculateDxDy how much of the window lies
    // around the page, and its superview is where DidSelectTabViewItem puts the options view.
    auto sizer = ctx.Make<AppKit::View>(MakeRect(0, 0, kPageWidth, kPageHeight));
    sizer->SetIdentifier("areaSizerView");
    area->GetView()->AddSubview(sizer);
    ctx.Connect("areaSizerView", sizer);

    // The tabs start in the order of the k values used below: 0 fill, 1 line, 2 appliqué.
    // WindowDidLoad may remove some, so k must not be used as a tab index.
    for (const auto& item : {fill, line, area})
        tabs->AddTabViewItem(item);
    content.AddSubview(tabs);
    ctx.Connect("tabView", tabs);
    ctx.Connect("fillTabView", fill);
    ctx.Connect("lineTabView", line);
    ctx.Connect("appliqueTvi", area);

    auto change = ctx.Make<AppKit::Button>(MakeRect(16, 40, 220, 22), AppKit::ButtonType::Switch);
    change->SetTitle(ProgramLocalizedString("Insert colour change"));
    change->SetIdentifier("insertColorChange");
    content.AddSubview(change);
    ctx.Bind(change, "value", owner, "insertColorChange");
    auto closed = ctx.Make<AppKit::Button>(MakeRect(240, 40, 200, 22), AppKit::ButtonType::Switch);
    closed->SetTitle(ProgramLocalizedString("Closed border"));
    closed->SetIdentifier("closedBorder");
    content.AddSubview(closed);
    ctx.Bind(closed, "value", owner, "closedBorder");

    DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(16, 8, 28, 28), "?", "clickHelp:")->SetIdentifier("help");
    DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 200, 8, 90, 28), "Cancel", "clickCancel:");
    DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 104, 8, 90, 28), "OK", "clickOK:");
    ctx.Connect("window", window);
}

} // namespace AreaSheetDetail

using namespace AreaSheetDetail;

AppliquePieceMarginEx AppliquePieceMarginExFrom(const AppliqueSelectionWC& selection)
{
    return {TenthsOfMm(selection.AppliquePieceMargin()), selection.AppliquePieceMarginPlacementLine()};
}

void RegisterEditAreaSettingsLayouts()
{
    // Every constructor calls this, and the flag makes sure the two layouts are registered a
    // single time, also when sheets are created on several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(EditAreaSettings::kLayoutName,
                               [](LayoutContext& ctx) { BuildAreaSettingsWindow(ctx, "Area Options"); });
        AppKit::RegisterLayout(EditAreaSettings::kSatinLayoutName,
                               [](LayoutContext& ctx) { BuildAreaSettingsWindow(ctx, "Satin Area Options"); });
    });
}

void EditAreaSettings::Describe(Foundation::ClassBuilder<EditAreaSettings>& c)
{
    // These strings have to match the ones given to Bind, SetAction and Connect in
    // BuildAreaSettingsWindow; renaming one means renaming it in both places.
    c.Property("fillTag", &EditAreaSettings::fillTag, &EditAreaSettings::setFillTag)
        .Property("lineTag", &EditAreaSettings::lineTag, &EditAreaSettings::setLineTag)
        .Property("insertColorChange", &EditAreaSettings::insertColorChange, &EditAreaSettings::setInsertColorChange)
        .Property("closedBorder", &EditAreaSettings::closedBorder, &EditAreaSettings::setClosedBorder)
        .Property("threadColorControlsAvailable", &EditAreaSettings::threadColorControlsAvailable)
        .Outlet("fillPlaceholderView", &EditAreaSettings::fillPlaceholderView)
        .Outlet("linePlaceholderView", &EditAreaSettings::linePlaceholderView)
        .Outlet("areaSizerView", &EditAreaSettings::areaSizerView)
        .Outlet("fillTabView", &EditAreaSettings::fillTabView)
        .Outlet("lineTabView", &EditAreaSettings::lineTabView)
        .Outlet("appliqueTvi", &EditAreaSettings::appliqueTvi)
        .Outlet("tabView", &EditAreaSettings::tabView)
        .Outlet("threadDisplayView", &EditAreaSettings::threadDisplayView)
        .Action("fillTagChanged:", &EditAreaSettings::fillTagChanged)
        .Action("lineTagChanged:", &EditAreaSettings::lineTagChanged)
        .Action("appliqueOptionChanged:", &EditAreaSettings::appliqueOptionChanged)
        .Action("clickOK:", &EditAreaSettings::clickOK)
        .Action("clickCancel:", &EditAreaSettings::clickCancel)
        .Action("clickHelp:", &EditAreaSettings::clickHelp)
        .Method(kThreadDataForView,
                [](EditAreaSettings& p, const Foundation::Value&) {
                    // The swatch asks its delegate for the thread, and gets the current line
                    // colour wrapped in an object.
                    return Foundation::Value(NSQorEmbThread::fromEmbThread(p.colourForLine()));
                })
        .Method(kSetThreadDataForView,
                [](EditAreaSettings& p, const Foundation::Value& args) {
                    // Expects an array of two values with the thread second. Arguments of another
                    // shape, or a second value that is no thread, are ignored and the colour
                    // stays.
                    const auto* list = args.Array();
                    if (!list || list->size() != 2)
                        return;
                    if (const auto thread = (*list)[1].As<NSQorEmbThread>())
                        p.setColourForLine(thread->embThread());
                })
        .Method(kWindowPopupOwnerForView,
                [](EditAreaSettings& p, const Foundation::Value&) { return Foundation::Value(p.GetWindow()); });
}

EditAreaSettings::EditAreaSettings() : SettingsPanelBase(kLayoutName), m_aao(Foundation::Make<AppliqueAreaOptions>())
{
    // The base class has already been given the layout name at this point, so for the first sheet
    // the name is registered only after the base constructor has run.
    RegisterEditAreaSettingsLayouts();
}

EditAreaSettings::EditAreaSettings(std::string nibName)
    : SettingsPanelBase(std::move(nibName)),
      m_colourForLine(QorSoftware::Qh4::MakeEmbThread(255, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "")),
      m_aao(Foundation::Make<AppliqueAreaOptions>())
{
    RegisterEditAreaSettingsLayouts();
}

// The appliqué options' margin field holds them through its binding until told.
EditAreaSettings::~EditAreaSettings() { m_aao->RemoveBindings(); }

// Returns a copy made under the lock, so the caller never holds a reference to a colour that
// another thread may be replacing.
EditAreaSettings::CEmbThread EditAreaSettings::colourForLine() const
{
    std::lock_guard lock(m_colourLock);
    return m_colourForLine;
}

void EditAreaSettings::setColourForLine(const CEmbThread& thread)
{
    {
        // The lock ends with this block, before the view is touched. std::mutex is not recursive,
        // so a view that asked for the colour while it was still held would deadlock.
        std::lock_guard lock(m_colourLock);
        m_colourForLine = thread;
    }
    if (auto view = threadDisplayView.lock())
        view->SetImage(nullptr); // composed again from the new thread
}

// Gives null for a null identifier, a tab view that is gone, or a tab that is not in it, which
// includes the ones WindowDidLoad removed.
std::shared_ptr<AppKit::TabViewItem> EditAreaSettings::tabViewItemWithIdentifier(const char* identifier) const
{
    const auto tabs = tabView.lock();
    if (!tabs || !identifier)
        return nullptr;
    const int64_t index = tabs->IndexOfTabViewItemWithIdentifier(identifier);
    return index < 0 ? nullptr : tabs->TabViewItemAtIndex(size_t(index));
}

void EditAreaSettings::WindowDidLoad()
{
    const auto tabs = tabView.lock();
    // Only the tabs flagged as disabled are taken out, so the flags must be set before the window
    // loads.
    const std::pair<const char*, bool> disabled[] = {
        {kFillTab, fillTabIsDisabled}, {kLineTab, lineTabIsDisabled}, {kAppliqueTab, appliqueTabIsDisabled}};
    for (const auto& [identifier, off] : disabled)
        if (off)
            if (auto item = tabViewItemWithIdentifier(identifier)) {
                // The outlets to the tabs are weak pointers, so this list keeps the removed items
                // alive.
                m_removedTabs.push_back(item);
                tabs->RemoveTabViewItem(item);
            }
    if (tabs)
        tabs->SetDelegate(std::shared_ptr<AppKit::TabViewDelegate>(
            std::static_pointer_cast<EditAreaSettings>(shared_from_this()), static_cast<AppKit::TabViewDelegate*>(this)));
    if (auto colour = threadDisplayView.lock()) {
        colour->setIsMetric(isMetric());
        colour->setDelegate(shared_from_this());
    }
    m_aao->SetDisableAppliqueNoneOption(appliqueTabNoneIsDisabled);
    areaPropsToView();
    // Has to come before the tag handlers: replaceView computes the new window size from m_info,
    // and the first property view already changes the size that is measured here.
    calculateDxDy();
    // The line goes first so that a sheet with a fill opens on the fill tab. If both tags are 0
    // and both tabs are enabled, this call sets the fill to 18, and the next one shows it again
    // and selects its tab.
    lineTagChanged(nullptr);
    fillTagChanged(nullptr);
    appliqueOptionChanged(nullptr);
}

void EditAreaSettings::SelectTab(const char* identifier)
{
    // A removed tab is not selected.
    if (auto item = tabViewItemWithIdentifier(identifier))
        tabView.lock()->SelectTabViewItem(item);
}

void EditAreaSettings::fillTagChanged(const ObjectPtr&) { TagChanged(0); }
void EditAreaSettings::lineTagChanged(const ObjectPtr&) { TagChanged(1); }

// The fill (0) and the line (1) follow one rule, each falling back on the other so that
// an area never ends up with neither.
void EditAreaSettings::TagChanged(int k)
{
    const bool fill = k == 0;
    // References to the members of the chosen side, so the rest of the method is written once.
    // Changes to the tag still go through setTag, because the setter reports them to whatever
    // observes the property, such as the pop-up.
    int32_t& tag = fill ? m_fillTag : m_lineTag;
    int32_t& last = fill ? m_lastFillTag : m_lastLineTag;
    std::shared_ptr<AppKit::View>& shown = fill ? m_fillView : m_lineView;
    const auto setTag = [this, fill](int32_t v) { fill ? setFillTag(v) : setLineTag(v); };
    // A disabled side shows no view but keeps its tag, and the fallback below is not applied for
    // it.
    if (!TabEnabled(k)) {
        replaceView(nullptr, k);
        return;
    }
    // The old property view may hold an edit that can't be committed. The type then goes back to
    // the last accepted one: a change from 18 to 21 returns to 18 and the old view stays.
    if (!CommitEditing()) {
        setTag(last);
        return;
    }
    last = tag;
    // The old view leaves its page before the refit; otherwise it would still be measured among
    // the page's subviews when the other tab changes.
    if (shown) {
        shown->RemoveFromSuperview();
        shown.reset();
    }
    if (tag != 0) {
        // When there is no view for the type, nothing is placed and the window keeps its size, but
        // the tab is still selected.
        if (auto view = viewForObjectName(tag)) {
            shown = view;
            replaceView(view, k);
        }
        SelectTab(fill ? kFillTab : kLineTab);
        return;
    }
    replaceView(nullptr, k);
    // With fill and line both 0, the other side gets its fallback: clearing the fill sets the line
    // to 16, clearing the line sets the fill to 18. The nested call sees a tag that is not 0, so
    // it goes no deeper than one level.
    const int other = 1 - k;
    if ((fill ? m_lineTag : m_fillTag) == 0) {
        fill ? setLineTag(kFallbackLineTag) : setFillTag(kFallbackFillTag);
        TagChanged(other);
    }
    SelectTab(fill ? kLineTab : kFillTab);
}

bool EditAreaSettings::TabEnabled(int k) const
{
    return k == 0 ? !fillTabIsDisabled : k == 1 ? !lineTabIsDisabled : !appliqueTabIsDisabled;
}

// Knows only fill and line; any k other than 0 gives the line tab, so the appliqué's 2 must not be
// passed.
std::shared_ptr<AppKit::TabViewItem> EditAreaSettings::TabItemOf(int k) const
{
    return k == 0 ? fillTabView.lock() : lineTabView.lock();
}

// Records what the window needs beyond the contents of each tab. Fields of a disabled tab stay
// empty, and replaceView skips them.
void EditAreaSettings::calculateDxDy()
{
    m_info = {};
    const auto window = GetWindow();
    if (!window)
        return;
    const Foundation::Size w = window->Frame().size;
    if (const auto p = fillPlaceholderView.lock(); p && TabEnabled(0)) {
        // The part of the window that is not placeholder: a window 460 wide with a placeholder 300
        // wide gives 160, to be added to a property view's width later.
        m_info[0].dx = float(w.width - p->Frame().size.width);
        m_info[0].dy = float(w.height - p->Frame().size.height);
    }
    if (const auto p = linePlaceholderView.lock(); p && TabEnabled(1)) {
        m_info[1].dx = float(w.width - p->Frame().size.width);
        m_info[1].dy = float(w.height - p->Frame().size.height);
        // The window never becomes narrower than it was when measured, as long as the line tab is
        // enabled.
        m_info[1].minWidth = float(w.width);
    }
    if (m_aao && TabEnabled(2)) {
        const auto sizer = areaSizerView.lock();
        const Foundation::Size s = sizer ? sizer->Frame().size : Foundation::Size{};
        const Foundation::Size a = m_aao->GetView() ? m_aao->GetView()->Frame().size : Foundation::Size{};
        // The options view's size plus the part of the window around the sizer. With a window of
        // 460, a sizer of 438 and a view of 450, the minimum width is 450 + 22 = 472.
        m_info[2].minWidth = float(a.width + w.width - s.width);
        m_info[2].minHeight = float(a.height + w.height - s.height);
    }
}

// Finds the smallest window that holds the new view, the other tab's contents and the recorded
// minimums, resizes to it and only then places the view. A null view just refits the window. It
// relies on calculateDxDy having run.
void EditAreaSettings::replaceView(const std::shared_ptr<AppKit::View>& view, int type)
{
    const auto window = GetWindow();
    if (!window)
        return;
    const auto fillPlace = fillPlaceholderView.lock(), linePlace = linePlaceholderView.lock();
    double width = 0, height = 0;
    for (int k = 0; k < 2; ++k) {
        std::vector<std::shared_ptr<AppKit::View>> views;
        // For the tab being changed, just the new view counts. The other tab is measured by what
        // is on its page now, so that switching to it needs no further resize.
        if (k == type) {
            if (view)
                views.push_back(view);
        } else if (TabEnabled(k)) {
            if (const auto item = TabItemOf(k); item && item->GetView())
                views = item->GetView()->Subviews();
        }
        double largestW = 0, largestH = 0;
        for (const auto& v : views) {
            // Placeholders only mark a place; counting them would keep the window from shrinking
            // below their size.
            if (v == fillPlace || v == linePlace)
                continue;
            largestW = std::max(largestW, v->Frame().size.width);
            largestH = std::max(largestH, v->Frame().size.height);
        }
        // A view 350 wide with a dx of 160 asks for 510. A tab without a view asks for dx alone.
        if (m_info[size_t(k)].dx)
            width = std::max(width, largestW + *m_info[size_t(k)].dx);
        if (m_info[size_t(k)].dy)
            height = std::max(height, largestH + *m_info[size_t(k)].dy);
    }
    for (const auto& info : m_info) {
        if (info.minWidth)
            width = std::max(width, double(*info.minWidth));
        if (info.minHeight)
            height = std::max(height, double(*info.minHeight));
    }
    // The top edge stays where it is.
    Foundation::Rect frame = window->Frame();
    const float dw = float(width - frame.size.width), dh = float(height - frame.size.height);
    // The frame's origin is the bottom left corner, so a window that grows by 50 must move its
    // origin down by 50 to keep its top edge.
    frame.origin.y -= dh;
    frame.size.width += dw;
    frame.size.height += dh;
    window->SetFrame(frame);
    if (!view)
        return;
    // Read after SetFrame, because the placeholder moves up with the top of the page as the window
    // grows.
    const auto place = type == 0 ? fillPlace : linePlace;
    const auto item = TabItemOf(type);
    const auto into = item && item->GetView() ? item->GetView() : place ? place->Superview() : nullptr;
    if (!into)
        return;
    into->AddSubview(view);
    const Foundation::Rect p = place ? place->Frame() : Foundation::Rect{};
    view->SetAutoresizingMask(AppKit::kViewMinYMargin);
    // Lines up the top edges: with a placeholder at y 40 and 200 high, a view 150 high goes to y
    // 90.
    view->SetFrameOrigin({p.origin.x, p.origin.y + p.size.height - view->Frame().size.height});
}

// Refuses to leave a tab whose pending edit can't be committed.
bool EditAreaSettings::ShouldSelectTabViewItem(AppKit::TabView&, AppKit::TabViewItem&) { return CommitEditing(); }

void EditAreaSettings::DidSelectTabViewItem(AppKit::TabView&, AppKit::TabViewItem& item)
{
    // The options view is added the first time its tab is selected and then stays, so later
    // selections do nothing.
    if (m_aaoPlaced || item.Identifier() != kAppliqueTab)
        return;
    const auto sizer = areaSizerView.lock();
    const auto into = sizer ? sizer->Superview() : nullptr;
    const auto view = m_aao->GetView();
    if (!into || !view)
        return;
    // Set only once the view and its parent are both there, so an attempt that found one missing
    // is repeated at the next selection.
    m_aaoPlaced = true;
    into->AddSubview(view);
    view->SetAutoresizingMask(AppKit::kViewMinYMargin);
    view->SetFrameOrigin({0, into->Frame().size.height - view->Frame().size.height});
}

// Fills the controls from the area record, and does nothing when the settings map has no SArea
// under type 30.
void EditAreaSettings::areaPropsToView()
{
    const auto object = getSettingsMap().find(kAreaType);
    const auto area = std::dynamic_pointer_cast<SArea>(object);
    if (!area)
        return;
    // Starts from the current method, which therefore remains if the area's value is not in the
    // table.
    int32_t method = m_aao->Method();
    Translate(vAppliqueMethod_SArea, vAppliqueMethod_AAO, area->appliqueMethod, method);
    m_aao->SetMethod(method);
    // The record holds tenths of a millimetre and the view millimetres: 25 becomes 2.5.
    m_aao->SetPieceMargin(double(float(area->appliquePieceMargin) * 0.1f));
    m_aao->SetMatchPlacementLine(area->appliqueMatchPlacementLine);
    if (const auto data = appliqueDataFromArea(*area))
        m_aao->SetAppliqueData(*data);
    CEmbThread thread = colourForLine();
    area->GetColourForLine(thread);
    setColourForLine(thread);
    setInsertColorChange(area->hasColourForLine);
    setClosedBorder(area->closeStitchingLines);
}

// The reverse of areaPropsToView. Here the area's own method is the one that stays when the view's
// value is not in the table.
void EditAreaSettings::areaPropsFromView()
{
    const auto area = std::dynamic_pointer_cast<SArea>(getSettingsMap().find(kAreaType));
    if (!area)
        return;
    Translate(vAppliqueMethod_AAO, vAppliqueMethod_SArea, m_aao->Method(), area->appliqueMethod);
    appliqueData(m_aao->GetAppliqueData(), *area,
                 AppliquePieceMarginEx{TenthsOfMm(m_aao->PieceMargin()), m_aao->MatchPlacementLine()});
    area->SetColourForLine(colourForLine());
    area->hasColourForLine = m_insertColorChange;
    area->closeStitchingLines = m_closedBorder;
}

std::optional<AppliqueData> EditAreaSettings::appliqueDataFromArea(const SArea& area)
{
    CheckSizes(vAppliqueTypesSLO, vAppliqueTypesQh4);
    CheckSizes(vImageTypesSLO, vImageTypesQh4);
    const auto& a = area.Applique();
    AppliqueData data;
    Translate(vAppliqueTypesSLO, vAppliqueTypesQh4, uint8_t(a.appliqueType), data.type);
    data.fabricUUID = a.fabricUUID;
    const uint32_t c = a.colourTile.colour;
    // Red is in the lowest byte, then green, then blue: 0x336699 gives red 0x99, green 0x66 and
    // blue 0x33.
    data.quickAppliqueColor = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
    Translate(vImageTypesSLO, vImageTypesQh4, uint8_t(a.imageType), data.imageType);
    // The area keeps whole degrees and AppliqueData tenths, so 45 becomes 450.
    data.rotation = uint16_t(a.fabricRotation * 10);
    data.quickAppliqueTexture = AppliqueData::TextureType(uint8_t(a.colourTile.fabricKind));
    data.renderingSize = a.tileRenderSize;
    data.setShAppliqueImageData(a.SharedImageBytes());
    return data;
}

// Writes the record back into the area. Without a margin, the area's margin and placement line
// setting stay as they are.
void EditAreaSettings::appliqueData(const AppliqueData& data, SArea& area, std::optional<AppliquePieceMarginEx> margin)
{
    CheckSizes(vAppliqueTypesSLO, vAppliqueTypesQh4);
    CheckSizes(vImageTypesSLO, vImageTypesQh4);
    auto& a = area.Applique();
    Translate(vAppliqueTypesQh4, vAppliqueTypesSLO, uint32_t(data.type), a.appliqueType);
    // A stored picture belongs to its fabric, so it is dropped when the fabric changes. The
    // comparison has to come before the new identifier is assigned.
    if (a.fabricUUID != data.fabricUUID)
        a.pictureBytes = nullptr;
    a.fabricUUID = data.fabricUUID;
    a.colourTile.colour = uint32_t(data.quickAppliqueColor.red) | uint32_t(data.quickAppliqueColor.green) << 8 |
                          uint32_t(data.quickAppliqueColor.blue) << 16;
    Translate(vImageTypesQh4, vImageTypesSLO, uint8_t(data.imageType), a.imageType);
    // Tenths to whole degrees, halves up.
    a.fabricRotation = int32_t((uint32_t(data.rotation) + 5) / 10);
    a.colourTile.fabricKind = uint32_t(data.quickAppliqueTexture);
    a.tileRenderSize = data.renderingSize;
    // With no new image, the picture stays if the fabric is the same and is empty if the fabric
    // has changed.
    if (data.imageData)
        a.pictureBytes = data.imageData;
    if (margin) {
        area.appliquePieceMargin = margin->margin;
        area.appliqueMatchPlacementLine = margin->matchPlacementLine;
    }
}

// A refused commit leaves the sheet open with nothing written. Otherwise the area is updated
// before the sheet ends with 1; Cancel ends it with 0 and skips both writing steps.
void EditAreaSettings::clickOK(const ObjectPtr&)
{
    if (!CommitEditing())
        return;
    setObjectsFromViews();
    areaPropsFromView();
    EndSheetWith(1);
}

void EditAreaSettings::clickCancel(const ObjectPtr&) { EndSheetWith(0); }

const char* EditAreaSettings::helpIdentifierForSelectedTab() const
{
    const auto tabs = tabView.lock();
    const auto selected = tabs ? tabs->SelectedTabViewItem() : nullptr;
    if (!selected)
        return nullptr;
    // The fill and line pages depend on the current type, so help follows the pop-up; the appliqué
    // tab has a single page.
    if (selected->Identifier() == kFillTab)
        return EditAreaSettingsTables::FillHelp(m_fillTag);
    if (selected->Identifier() == kLineTab)
        return EditAreaSettingsTables::LineHelp(m_lineTag);
    if (selected->Identifier() == kAppliqueTab)
        return EditAreaSettingsTables::kAppliqueHelp;
    return nullptr;
}

void EditAreaSettings::clickHelp(const ObjectPtr&)
{
    DezudizovSettingsPanel::ShowHelpWithIdentifier(helpIdentifierForSelectedTab());
}
