/*
 * Runs the preferences window: it builds three pages of controls, connects them to the stored
 * settings and refuses values out of range. A registered layout builder makes the window, its tool
 * bar and tab view, then AwakeFromLayout gives the length rows their formatters, limits and
 * bindings and selects the first page. Switches, levels and the pop-up are bound to one
 * PreferenceValues object, whose Shown reads a setting and whose Store checks and writes it. The
 * limits table serves both that check and the length rows. Tool bar items are made from the tab
 * view's pages, so the pages have to exist before the tool bar asks for its items.
 */
#include "Apps/Modify/Panels/Preferences/Preferences.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Apps/Modify/Tools/Drawing/CommandMarkerImages.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <cmath>
#include <tuple>
#include <mutex>

namespace Modify {

using namespace QorPlatform;
using Foundation::MakeRect;
using Foundation::Value;

// ---- the tool bar and pages

void QORPreferencesController::Describe(Foundation::ClassBuilder<QORPreferencesController>& c)
{
    using W = QORPreferencesController;
    // These names are looked up as strings: the builder connects "toolbar" and "tabView", and each
    // tool bar item sends "clickToolbarButton:". A name changed here has to change there too.
    c.Outlet("toolbar", &W::toolbar)
        .Outlet("tabView", &W::tabView)
        .Action("clickToolbarButton:", &W::clickToolbarButton)
        .Method("windowShouldClose:", [](W& w, const Value&) { return w.windowShouldClose(); });
}

// The tool bar does the choosing, so the tab view drops its own tabs and border. Preferences calls
// this first from its override.
void QORPreferencesController::AwakeFromLayout()
{
    if (auto tabs = tabView.lock())
        tabs->SetTabViewType(AppKit::TabViewType::NoTabsNoBorder);
}

// Read from the live tab view, so the tool bar's order is the order in which the pages were added.
// Without a tab view the list is empty.
std::vector<std::string> QORPreferencesController::PageIdentifiers() const
{
    std::vector<std::string> ids;
    if (auto tabs = tabView.lock())
        for (const auto& item : tabs->TabViewItems())
            ids.push_back(item->Identifier());
    return ids;
}

// Makes one item for a page, taking the label from the tab and the picture from the virtual
// imageForIdentifier. An identifier without a page, or a tab view that is not connected, gives
// index -1 and therefore no item.
std::shared_ptr<AppKit::ToolbarItem> QORPreferencesController::ItemForItemIdentifier(AppKit::Toolbar&,
                                                                                     const std::string& identifier, bool)
{
    auto tabs = tabView.lock();
    const int64_t index = tabs ? tabs->IndexOfTabViewItemWithIdentifier(identifier) : -1;
    if (index < 0)
        return nullptr;
    auto item = Foundation::Make<AppKit::ToolbarItem>(identifier);
    item->SetTarget(shared_from_this());
    item->SetAction(Foundation::Sel("clickToolbarButton:"));
    item->SetImage(imageForIdentifier(identifier));
    item->SetLabel(tabs->TabViewItemAtIndex(size_t(index))->Label());
    item->SetEnabled(true);
    return item;
}

// The one place where the page changes, so the remembered identifier and the visible page move
// together. A sender that is not a tool bar item changes neither.
void QORPreferencesController::clickToolbarButton(const std::shared_ptr<Foundation::Object>& sender)
{
    auto item = std::dynamic_pointer_cast<AppKit::ToolbarItem>(sender);
    auto tabs = tabView.lock();
    if (!item || !tabs)
        return;
    m_selectedItem = item->ItemIdentifier();
    tabs->SelectTabViewItemWithIdentifier(item->ItemIdentifier());
}

// Finds the matching tool bar item and goes through clickToolbarButton, just as a click would. The
// tool bar must therefore already hold its items when this is called.
void QORPreferencesController::selectTabWithIdentifier(const std::string& identifier)
{
    auto bar = toolbar.lock();
    if (!bar)
        return;
    for (const auto& item : bar->Items())
        if (item && item->ItemIdentifier() == identifier) {
            clickToolbarButton(item);
            return;
        }
}

std::shared_ptr<QorPlatform::Graphics::Image> QORPreferencesController::imageForIdentifier(const std::string&) const { return nullptr; }

// The window is asked for only when it is already loaded; without one there is nothing to commit
// and closing is allowed. Making the window its own first responder forces the field being edited
// to give up focus, which fails if its entry is refused.
bool QORPreferencesController::windowShouldClose()
{
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    return !window || window->MakeFirstResponder(window);
}

// ---- limits

const std::vector<ModifyPreferenceLimits::Limit>& ModifyPreferenceLimits::Limits()
{
    // Each entry is key, minimum, maximum and whether the value is a whole number. The same key
    // names the setting and, with Min or Max added, the properties published by Describe.
    static const std::vector<Limit> limits = {
        {"appliqueRunningStitchLength", 1.0, 12.0, false},
        {"appliqueDoubleStitchLength", 1.0, 12.0, false},
        {"borderDensity", 2, 15, true},
        {"borderWidth", 1.0, 12.0, false},
        {"changeDensityFromStandard", -10, 50, true},
        {"fillPatternSensitivity", 1, 5, true},
        {"cutworkStabilizingLength", 1.0, 12.0, false},
        {"gridSize", 2.0, 50.0, false},
        {"bastingStitchLength", 2.0, 8.0, false},
        {"bastingMargin", 0.0, 20.0, false},
        {"maxFillStitchLength", 1.0, 15.0, false},
        {"maxSatinStitchLengthBeforeConv", 1.0, 15.0, false},
        {"singleStitchLength", 1.0, 15.0, false},
        {"cutworkTabDistance", 10.0, 100.0, false},
        // The single-precision value nearest 0.1.
        {"cutworkStabilizingDistance", double(0.1f), 10.0, false},
    };
    return limits;
}

// A linear search by exact key. The pointer leads into the static table, so it stays valid for the
// life of the program.
const ModifyPreferenceLimits::Limit* ModifyPreferenceLimits::Find(const std::string& key)
{
    for (const auto& l : Limits())
        if (key == l.key)
            return &l;
    return nullptr;
}

void ModifyPreferenceLimits::Describe(Foundation::ClassBuilder<ModifyPreferenceLimits>& c)
{
    // Publishes two read-only properties per entry, for example gridSizeMin as 2.0 and gridSizeMax
    // as 50.0. The lambdas keep their own copy of the entry.
    for (const auto& l : Limits()) {
        const Limit limit = l;
        // Lengths go through float here, as they do in PreferenceWithinLimits, so the published
        // limit equals the one that is enforced.
        auto number = [limit](double v) { return limit.integer ? Value(int64_t(v)) : Value(double(float(v))); };
        c.Property((std::string(l.key) + "Min").c_str(), [number, limit](const ModifyPreferenceLimits&) { return number(limit.min); });
        c.Property((std::string(l.key) + "Max").c_str(), [number, limit](const ModifyPreferenceLimits&) { return number(limit.max); });
    }
}

// ---- the values shown

namespace {

// The integer levels the window offers that the limits record leaves open.
struct LevelRange {
    const char* key;
    int64_t min, max;
};
// BuildPreferencesWindow passes the same ranges to its level rows. If only one side is widened,
// the control offers values that Store refuses, or hides values that Store accepts.
constexpr LevelRange kPreferenceLevels[] = {{"stitchOptSensitivity", 0, 2}, {"cutworkNeedleType", 0, 3}};

// Null for a key that is not registered; Shown then returns an empty value and Store refuses the
// write.
const SettingKey* RegisteredPreferenceKey(const std::string& key)
{
    for (const auto& k : RegisteredSettingKeys())
        if (key == k.key)
            return &k;
    return nullptr;
}

// Decides for both reading and writing whether a number may be used. The limits table is asked
// first, then the level ranges, then the one setting with a fixed choice of values; a registered
// number found in none of them passes if it is finite.
bool PreferenceWithinLimits(const std::string& key, double v)
{
    // NaN and infinity are turned away first, since a key without limits would otherwise accept
    // them.
    if (!std::isfinite(v))
        return false;
    // Both ends are included and are compared in single precision. For cutworkStabilizingDistance
    // the lower end is 0.1f, about 0.1000000015, so a value of 0.1f passes while the slightly
    // smaller double 0.1 does not.
    if (const auto* limit = ModifyPreferenceLimits::Find(key))
        return v >= float(limit->min) && v <= float(limit->max);
    for (const auto& level : kPreferenceLevels)
        if (key == level.key)
            return v >= double(level.min) && v <= double(level.max);
    // These three numbers are the tags of the pop-up's items in BuildPreferencesWindow, so a new
    // choice has to be added in both places.
    if (key == "stitchOptMinSignificantLength")
        return v == 6 || v == 8 || v == 10;
    return true;
}

} // namespace

// The settings that can be bound by name in this window. The limits table also has entries, such
// as borderWidth, that are not in this list and so get no property here.
const std::vector<std::string>& PreferenceValues::Keys()
{
    static const std::vector<std::string> keys = {
        "gridSize", "bastingStitchLength", "bastingMargin", "maxFillStitchLength", "maxSatinStitchLengthBeforeConv",
        "singleStitchLength", "cutworkTabDistance", "cutworkStabilizingLength", "cutworkStabilizingDistance",
        "warnDesignsWillBeFixed", "addTrimsOnOpen", "stitchOptSensitivity", "stitchOptMinSignificantLength",
        "changeDensityFromStandardCheck", "changeDensityFromStandard", "fillPatternSensitivityCheck",
        "fillPatternSensitivity", "maxFillStitchLengthCheck", "maxSatinStitchLengthBeforeConvCheck",
        "singleStitchLengthCheck", "optimizeDesignAfterResize", "cutworkNeedleType", "cutworkTabs",
        "cutworkStabilizeBefore", "cutworkStabilizeAfter"};
    return keys;
}

void PreferenceValues::Describe(Foundation::ClassBuilder<PreferenceValues>& c)
{
    // Gives each key a property that reads through Shown and writes through Store, so a bound
    // control cannot get round the limits. The key is captured by value because the lambdas are
    // kept beyond the loop.
    for (const auto& key : Keys())
        c.Property(key.c_str(), [key](const PreferenceValues& p) { return p.Shown(key); },
                   [key](PreferenceValues& p, const Value& v) { p.Store(key, v); });
}

// Reads the setting afresh on each call and keeps no copy. With gridSize stored as 60, above its
// maximum of 50, the registered fallback is shown while the stored 60 stays untouched.
Value PreferenceValues::Shown(const std::string& key) const
{
    const auto* k = RegisteredPreferenceKey(key);
    if (!k)
        return {};
    const Value stored = SharedData::configureSettings().NumberForKey(key);
    // The number test comes first so that AsDouble is only asked of a number.
    const bool usable = stored.IsNumber() && PreferenceWithinLimits(key, stored.AsDouble());
    switch (k->kind) {
    // A switch ignores the limits: any stored number counts, and only a missing or non-numeric one
    // gives way to the fallback.
    case SettingKind::Bool: return Value(stored.IsNumber() ? stored.AsBool() : k->fallback != 0);
    case SettingKind::Integer: return Value(usable ? stored.AsInteger() : int64_t(k->fallback));
    // Lengths are narrowed to float and widened again, so the value shown has the same precision
    // as the limits.
    default: return Value(usable ? double(float(stored.AsDouble())) : k->fallback);
    }
}

// Checks, writes and announces one setting. A switch takes any value through AsBool; the other
// kinds need a number within the limits, so a gridSize of 1.5 is refused because the minimum is
// 2.0.
void PreferenceValues::Store(const std::string& key, const Value& value)
{
    const auto* k = RegisteredPreferenceKey(key);
    if (!k || (k->kind != SettingKind::Bool && (!value.IsNumber() || !PreferenceWithinLimits(key, value.AsDouble())))) {
        // Refused: the controls show the setting again.
        WillChangeValueForKey(key);
        DidChangeValueForKey(key);
        return;
    }
    // The write stands between the two announcements, so observers see the old value before it and
    // the new one after it.
    WillChangeValueForKey(key);
    // The number is stored as it was given; the narrowing to float happens when Shown reads it
    // back.
    SharedData::configureSettings().SetNumberForKey(key, k->kind == SettingKind::Bool ? Value(value.AsBool()) : value);
    // Written at once.
    if (auto* defaults = AppKit::Application::Shared()->Defaults())
        defaults->Synchronize();
    DidChangeValueForKey(key);
}

// ---- the window

namespace {

// The tab view starts at y 40 and is 290 - 40 = 250 high. The highest rows sit at y 220 and are 22
// tall, ending at 242, so they fit. The 40 points below hold the help button.
constexpr double kPrefsWidth = 520, kPrefsHeight = 330, kPageHeight = 290;

// The three page pictures, 32 x 32, drawn from a few shapes.
std::shared_ptr<QorPlatform::Graphics::Image> DrawPreferencesPagePicture(int page)
{
    using namespace QorPlatform::Graphics;
    // If either the bitmap or its drawing context cannot be made, the result is null and nothing
    // is drawn.
    auto rep = BitmapImageRep::Create(32, 32, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    const Color ink{0.25, 0.25, 0.3, 1};
    BezierPath shape;
    switch (page) {
    case 0: // a slider panel
        // One path collects three lines at heights 8, 16 and 24, which are then stroked together.
        for (int i = 0; i < 3; ++i) {
            shape.MoveToPoint({4, 8.0 + 8 * i});
            shape.LineToPoint({28, 8.0 + 8 * i});
        }
        shape.SetLineWidth(2);
        context->Stroke(shape, ink);
        // The knobs are 6 wide, so starting at 5 + 8 * i puts their centres at 8, 16 and 24, right
        // on the lines. Filling them after the stroke keeps them on top.
        for (int i = 0; i < 3; ++i)
            context->Fill(BezierPath::WithOval(6.0 + 8 * i, 5.0 + 8 * i, 6, 6), Color{0.2, 0.5, 0.9, 1});
        break;
    case 1: // two corners drawn apart
        shape = BezierPath::WithRect(5, 5, 14, 14);
        shape.SetLineWidth(2);
        context->Stroke(shape, ink);
        // Drawn second, so the larger blue square covers the dark one where their outlines cross.
        shape = BezierPath::WithRect(11, 11, 16, 16);
        shape.SetLineWidth(2);
        context->Stroke(shape, Color{0.2, 0.5, 0.9, 1});
        break;
    default: // scissors
        // Two crossing strokes in one path; each MoveToPoint starts a new line without joining it
        // to the last.
        shape.MoveToPoint({8, 28});
        shape.LineToPoint({24, 10});
        shape.MoveToPoint({24, 28});
        shape.LineToPoint({8, 10});
        shape.SetLineWidth(2);
        context->Stroke(shape, ink);
        // The rings reach from y 2 to 9, just under the blade ends at y 10.
        for (double x : {6.0, 20.0}) {
            auto ring = BezierPath::WithOval(x, 2, 7, 7);
            ring.SetLineWidth(2);
            context->Stroke(ring, Color{0.8, 0.2, 0.2, 1});
        }
        break;
    }
    // Drawing has to be complete in the bitmap before the image is handed out.
    context->Flush();
    auto image = std::make_shared<Image>(SizeF{32, 32});
    image->AddRepresentation(rep);
    return image;
}

// Each row holds the tab identifier, the label and the name under which the picture is registered.
// The row number is also the page number for kPrefsHelp, PrefsPage and DrawPreferencesPagePicture,
// and the lookups loop to 3, so a new page has to be added in each of these.
const char* const kPrefsPages[][3] = {{"idGeneral", "General", "PrefsGeneral"},
                                      {"idResize", "Resize", "PrefsResize"},
                                      {"idCutwork", "Cutwork", "PrefsCutwork"}};
const char* const kPrefsHelp[] = {"PreferencesGeneral", "PreferencesResize", "PreferencesCutwork"};

// Adds the page to the tab view and returns its view for the caller to fill. The order of these
// calls becomes the order of the tool bar items.
std::shared_ptr<AppKit::View> PrefsPage(AppKit::LayoutContext& ctx, AppKit::TabView& tabs, int index)
{
    auto item = Foundation::Make<AppKit::TabViewItem>(kPrefsPages[index][0]);
    item->SetLabel(kPrefsPages[index][1]);
    auto page = ctx.Make<AppKit::View>(MakeRect(0, 0, kPrefsWidth, kPageHeight));
    item->SetView(page);
    tabs.AddTabViewItem(item);
    return page;
}

// Empty text adds no view. The Resize page relies on this, because a switch already stands where
// the label would be.
void PrefsLabel(AppKit::View& page, const std::string& text, double x, double y, double width = 220)
{
    if (!text.empty())
        page.AddSubview(AppKit::TextField::Label(text, MakeRect(x, y + 2, width, 20)));
}

// A length row: the label, the field and stepper given to the outlets.
void PrefsLengthRow(AppKit::LayoutContext& ctx, AppKit::View& page, const char* label, const char* fieldOutlet,
                    const char* stepperOutlet, double x, double y)
{
    PrefsLabel(page, label, x, y);
    // With x at 20 the field spans 246 to 336 and the stepper starts at 340. A switch in the same
    // row ends at 240, so the two do not overlap.
    auto field = ctx.Make<AppKit::TextField>(MakeRect(x + 226, y, 90, 22));
    field->SetIdentifier(fieldOutlet);
    page.AddSubview(field);
    // Connected here but not bound: AwakeFromLayout later finds both controls through these
    // outlets and gives them their formatter, limits and value. The outlet name must be one that
    // Preferences::Describe declares.
    ctx.Connect(fieldOutlet, field);
    auto stepper = ctx.Make<AppKit::Stepper>(MakeRect(x + 320, y, 15, 22));
    stepper->SetIdentifier(stepperOutlet);
    page.AddSubview(stepper);
    ctx.Connect(stepperOutlet, stepper);
}

// The key serves as both identifier and bound property, so a click ends in
// PreferenceValues::Store. The box is returned so that a caller can add an action of its own.
std::shared_ptr<AppKit::Button> PrefsSwitch(AppKit::LayoutContext& ctx, AppKit::View& page, const std::string& title,
                                            const char* key, const std::shared_ptr<Foundation::Object>& values, double x,
                                            double y)
{
    auto box = ctx.Make<AppKit::Button>(MakeRect(x, y, 220, 22), AppKit::ButtonType::Switch);
    box->SetTitle(title);
    box->SetIdentifier(key);
    page.AddSubview(box);
    ctx.Bind(box, "value", values, key);
    return box;
}

// A level shown as its number: a whole-number field and stepper within the range.
void PrefsLevelRow(AppKit::LayoutContext& ctx, AppKit::View& page, const char* label, const char* key,
                   const std::shared_ptr<Foundation::Object>& values, int64_t min, int64_t max, double x, double y)
{
    PrefsLabel(page, label, x, y);
    // The range given here only shapes the controls; Store checks the value again against its own
    // tables.
    SheetLayouts::AddWholeNumberControls(ctx, page, values, key, x + 226, y, 60, min, max);
}

// Called as the layout's builder with the controller as owner. Any other kind of owner gets no
// window.
void BuildPreferencesWindow(AppKit::LayoutContext& ctx)
{
    auto owner = std::dynamic_pointer_cast<Preferences>(ctx.Owner());
    if (!owner)
        return;
    // The bindings made below share this one object, so the controls read and write through the
    // same checks.
    const std::shared_ptr<Foundation::Object> values = owner->values();
    auto window = ctx.Make<AppKit::Window>(MakeRect(0, 0, kPrefsWidth, kPrefsHeight));
    window->SetTitle("Preferences");
    window->SetDelegate(owner);
    auto toolbar = Foundation::Make<AppKit::Toolbar>("ModifyPreferences");
    auto tabs = ctx.Make<AppKit::TabView>(MakeRect(0, 40, kPrefsWidth, kPageHeight - 40));
    tabs->SetIdentifier("tabView");
    window->ContentView()->AddSubview(tabs);
    // The pages are reached through this outlet when the tool bar asks for its items, so it is
    // connected before the delegate is set further down.
    ctx.Connect("tabView", tabs);
    ctx.Connect("toolbar", toolbar);

    auto general = PrefsPage(ctx, *tabs, 0);
    PrefsLengthRow(ctx, *general, "Grid size:", "gridSizeTf", "gridSizeSt", 20, 220);
    PrefsSwitch(ctx, *general, "Warn when designs will be fixed", "warnDesignsWillBeFixed", values, 20, 190);
    PrefsSwitch(ctx, *general, "Add trims when opening designs", "addTrimsOnOpen", values, 20, 164);
    PrefsLengthRow(ctx, *general, "Basting stitch length:", "bastingStitchLengthTF", "bastingStitchLengthST", 20, 134);
    PrefsLengthRow(ctx, *general, "Basting margin:", "bastingMarginTF", "bastingMarginST", 20, 106);
    PrefsLevelRow(ctx, *general, "Stitch optimizer sensitivity:", "stitchOptSensitivity", values, 0, 2, 20, 76);
    PrefsLabel(*general, "Minimum significant length:", 20, 46);
    auto lengths = ctx.Make<AppKit::PopUpButton>(MakeRect(246, 44, 120, 24));
    lengths->SetIdentifier("stitchOptMinSignificantLength");
    // The titles are read once, while the window is being built, so the unit has to be chosen
    // before the layout loads.
    const std::string titles[] = {owner->significantLength1(), owner->significantLength2(), owner->significantLength3()};
    // Tenths of a millimetre: tag 6 belongs to the title "0.6 mm". The tag is what gets stored;
    // the title is for display only.
    const int64_t tags[] = {6, 8, 10};
    for (int i = 0; i < 3; ++i)
        lengths->AddItemWithTitle(titles[i])->SetTag(tags[i]);
    general->AddSubview(lengths);
    ctx.Bind(lengths, "selectedTag", values, "stitchOptMinSignificantLength");

    // Each switch with its value on the same line.
    auto resize = PrefsPage(ctx, *tabs, 1);
    PrefsSwitch(ctx, *resize, "Change density from standard", "changeDensityFromStandardCheck", values, 20, 220);
    // The empty label leaves the left side to the switch above, which has the same y.
    PrefsLevelRow(ctx, *resize, "", "changeDensityFromStandard", values, -10, 50, 20, 220);
    PrefsSwitch(ctx, *resize, "Keep fill pattern sensitivity", "fillPatternSensitivityCheck", values, 20, 190);
    PrefsLevelRow(ctx, *resize, "", "fillPatternSensitivity", values, 1, 5, 20, 190);
    PrefsSwitch(ctx, *resize, "Longest fill stitch", "maxFillStitchLengthCheck", values, 20, 160);
    PrefsLengthRow(ctx, *resize, "", "maxFillStitchLengthTF", "maxFillStitchLengthST", 20, 160);
    PrefsSwitch(ctx, *resize, "Longest satin stitch", "maxSatinStitchLengthBeforeConvCheck", values, 20, 130);
    PrefsLengthRow(ctx, *resize, "", "maxSatinStitchLengthBeforeConvTF", "maxSatinStitchLengthBeforeConvST", 20, 130);
    PrefsSwitch(ctx, *resize, "Single stitch length", "singleStitchLengthCheck", values, 20, 100);
    PrefsLengthRow(ctx, *resize, "", "singleStitchLengthTF", "singleStitchLengthST", 20, 100);
    PrefsSwitch(ctx, *resize, "Optimize design after resizing", "optimizeDesignAfterResize", values, 20, 70);

    auto cutwork = PrefsPage(ctx, *tabs, 2);
    PrefsLevelRow(ctx, *cutwork, "Needle type:", "cutworkNeedleType", values, 0, 3, 20, 220);
    PrefsSwitch(ctx, *cutwork, "Tabs between cut lines", "cutworkTabs", values, 20, 190);
    PrefsLengthRow(ctx, *cutwork, "Distance between secure points:", "distanceBetweenSecurePointsTF",
                   "distanceBetweenSecurePointsST", 20, 164);
    for (const auto& [title, key, y] : {std::tuple{"Stabilize before cutting", "cutworkStabilizeBefore", 132.0},
                                        std::tuple{"Stabilize after cutting", "cutworkStabilizeAfter", 106.0}}) {
        auto box = PrefsSwitch(ctx, *cutwork, title, key, values, 20, y);
        // Toggling either switch can change whether the stabilizing fields are enabled. That
        // answer is computed and not stored, so this action has to announce it.
        ctx.SetAction(box, "bumpCutworkLineSettingsAvailable:", owner);
    }
    PrefsLengthRow(ctx, *cutwork, "Stabilizing line stitch length:", "stabilizingLineStitchLengthTF",
                   "stabilizingLineStitchLengthST", 20, 76);
    PrefsLengthRow(ctx, *cutwork, "Distance from cutwork line:", "distanceFromCutworkLineTF", "distanceFromCutworkLineST",
                   20, 48);

    auto help = ctx.Make<AppKit::Button>(MakeRect(20, 10, 28, 28));
    help->SetTitle("?");
    help->SetIdentifier("helpButton");
    window->ContentView()->AddSubview(help);
    ctx.SetAction(help, "preferencesShowHelp:", owner);
    // Set only after the pages are in place, because the delegate builds its answers from them; an
    // empty tab view would give a tool bar without items.
    toolbar->SetDelegate(owner);
    window->SetToolbar(toolbar);
    ctx.Connect("window", window);
}

} // namespace

void Preferences::Describe(Foundation::ClassBuilder<Preferences>& c)
{
    using W = Preferences;
    // The property and outlet names are used as strings by the builder and the bindings, so their
    // exact spelling matters, including the mix of Tf and TF. cutworkLineSettingsAvailable has no
    // setter because it follows from two settings.
    c.Property("isMetric", &W::isMetric, &W::setIsMetric)
        .Property("cutworkLineSettingsAvailable", &W::cutworkLineSettingsAvailable)
        .Property("significantLength1", &W::significantLength1)
        .Property("significantLength2", &W::significantLength2)
        .Property("significantLength3", &W::significantLength3)
        .Outlet("gridSizeTf", &W::gridSizeTf)
        .Outlet("gridSizeSt", &W::gridSizeSt)
        .Outlet("bastingStitchLengthTF", &W::bastingStitchLengthTF)
        .Outlet("bastingStitchLengthST", &W::bastingStitchLengthST)
        .Outlet("bastingMarginTF", &W::bastingMarginTF)
        .Outlet("bastingMarginST", &W::bastingMarginST)
        .Outlet("maxFillStitchLengthTF", &W::maxFillStitchLengthTF)
        .Outlet("maxFillStitchLengthST", &W::maxFillStitchLengthST)
        .Outlet("maxSatinStitchLengthBeforeConvTF", &W::maxSatinStitchLengthBeforeConvTF)
        .Outlet("maxSatinStitchLengthBeforeConvST", &W::maxSatinStitchLengthBeforeConvST)
        .Outlet("singleStitchLengthTF", &W::singleStitchLengthTF)
        .Outlet("singleStitchLengthST", &W::singleStitchLengthST)
        .Outlet("distanceBetweenSecurePointsTF", &W::distanceBetweenSecurePointsTF)
        .Outlet("distanceBetweenSecurePointsST", &W::distanceBetweenSecurePointsST)
        .Outlet("stabilizingLineStitchLengthTF", &W::stabilizingLineStitchLengthTF)
        .Outlet("stabilizingLineStitchLengthST", &W::stabilizingLineStitchLengthST)
        .Outlet("distanceFromCutworkLineTF", &W::distanceFromCutworkLineTF)
        .Outlet("distanceFromCutworkLineST", &W::distanceFromCutworkLineST)
        .Action("bumpCutworkLineSettingsAvailable:", &W::bumpCutworkLineSettingsAvailable)
        .Action("preferencesShowHelp:", &W::preferencesShowHelp);
}

Preferences::Preferences()
    : QORPreferencesController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()),
      m_values(Foundation::Make<PreferenceValues>())
{
    // The layout is registered once per process, however many controllers are made, and the
    // HasLayout test leaves an existing registration of that name in place.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!AppKit::HasLayout(kLayoutName))
            AppKit::RegisterLayout(kLayoutName, BuildPreferencesWindow);
    });
}

// The length rows were set up with this unbinder, so their bindings are released here before the
// values object they refer to is dropped.
Preferences::~Preferences()
{
    if (m_unbinder)
        m_unbinder->UnbindAll();
}

ConfigureSettings& Preferences::configureSettings() const { return SharedData::configureSettings(); }

void Preferences::AwakeFromLayout()
{
    // The base part runs first, so the tabs are already hidden when the first page is selected
    // below.
    QORPreferencesController::AwakeFromLayout();
    // The formatter type depends on the unit: 0 or 1 for metric, 2 or 3 otherwise. It is read once
    // here, so calling setIsMetric afterwards leaves the existing rows as they are.
    const int32_t whole = m_isMetric ? 0 : 2, fine = m_isMetric ? 1 : 3;
    // Pointers to members let one loop serve the nine rows, and each row ties a setting's key to
    // its two outlets.
    const struct {
        const char* key;
        std::weak_ptr<AppKit::TextField> Preferences::*field;
        std::weak_ptr<AppKit::Stepper> Preferences::*stepper;
        int32_t type;
    } rows[] = {
        {"gridSize", &Preferences::gridSizeTf, &Preferences::gridSizeSt, whole},
        {"bastingStitchLength", &Preferences::bastingStitchLengthTF, &Preferences::bastingStitchLengthST, fine},
        {"bastingMargin", &Preferences::bastingMarginTF, &Preferences::bastingMarginST, whole},
        {"maxFillStitchLength", &Preferences::maxFillStitchLengthTF, &Preferences::maxFillStitchLengthST, fine},
        {"maxSatinStitchLengthBeforeConv", &Preferences::maxSatinStitchLengthBeforeConvTF,
         &Preferences::maxSatinStitchLengthBeforeConvST, fine},
        {"singleStitchLength", &Preferences::singleStitchLengthTF, &Preferences::singleStitchLengthST, fine},
        {"cutworkTabDistance", &Preferences::distanceBetweenSecurePointsTF, &Preferences::distanceBetweenSecurePointsST, whole},
        {"cutworkStabilizingLength", &Preferences::stabilizingLineStitchLengthTF, &Preferences::stabilizingLineStitchLengthST,
         fine},
        {"cutworkStabilizingDistance", &Preferences::distanceFromCutworkLineTF, &Preferences::distanceFromCutworkLineST, fine},
    };
    for (const auto& row : rows) {
        // The result is used without a null test, so each key in the table above must have an
        // entry in the limits table. Add the limit before adding a row.
        const auto* limit = ModifyPreferenceLimits::Find(row.key);
        QorMeasurementEditHelper::SetFormatterByType(row.type, m_values, (this->*row.field).lock(), (this->*row.stepper).lock(),
                                                     row.key, float(limit->min), float(limit->max), m_unbinder);
    }
    // The stabilizing-line fields only while a stabilize switch is on.
    auto self = shared_from_this();
    using FieldMember = std::weak_ptr<AppKit::TextField> Preferences::*;
    using StepperMember = std::weak_ptr<AppKit::Stepper> Preferences::*;
    // The controller owns the window and, through it, these fields. A strong hold on the
    // controller would close a circle and keep both alive, hence the weak one.
    for (FieldMember member : {&Preferences::stabilizingLineStitchLengthTF, &Preferences::distanceFromCutworkLineTF})
        if (auto field = (this->*member).lock())
            AppKit::Bind(field, "enabled", self, "cutworkLineSettingsAvailable", {}, AppKit::ObservedHold::Weak);
    for (StepperMember member : {&Preferences::stabilizingLineStitchLengthST, &Preferences::distanceFromCutworkLineST})
        if (auto stepper = (this->*member).lock())
            AppKit::Bind(stepper, "enabled", self, "cutworkLineSettingsAvailable", {}, AppKit::ObservedHold::Weak);
    // Comes last because it needs the tool bar's items, and it gives the remembered selection its
    // first value.
    selectTabWithIdentifier("idGeneral");
}

// One switch turned on is enough. Reading through Shown means a switch that was never stored
// counts with its registered default.
bool Preferences::cutworkLineSettingsAvailable() const
{
    return m_values->Shown("cutworkStabilizeBefore").AsBool() || m_values->Shown("cutworkStabilizeAfter").AsBool();
}

// Stores nothing: the pair of announcements makes the bound "enabled" values be read again.
void Preferences::bumpCutworkLineSettingsAvailable(const std::shared_ptr<Foundation::Object>&)
{
    WillChangeValueForKey("cutworkLineSettingsAvailable");
    DidChangeValueForKey("cutworkLineSettingsAvailable");
}

// The three titles match the tags 6, 8 and 10 in order. The inch texts keep three decimals without
// rounding up: 0.6 / 25.4 is 0.0236 and shows as 0.023.
std::string Preferences::significantLength1() const { return m_isMetric ? "0.6 mm" : "0.023 \""; }
std::string Preferences::significantLength2() const { return m_isMetric ? "0.8 mm" : "0.031 \""; }
std::string Preferences::significantLength3() const { return m_isMetric ? "1.0 mm" : "0.039 \""; }

// Turns the selected page into a help identifier by its row number and sends it to the
// application's delegate. Without a selected page or a delegate nothing happens.
void Preferences::preferencesShowHelp(const std::shared_ptr<Foundation::Object>&)
{
    auto tabs = tabView.lock();
    auto page = tabs ? tabs->SelectedTabViewItem() : nullptr;
    if (!page)
        return;
    for (int i = 0; i < 3; ++i)
        if (page->Identifier() == kPrefsPages[i][0]) {
            if (auto delegate = AppKit::Application::Shared()->Delegate())
                delegate->Perform(Foundation::Sel("actnShowHelpWithIdentifier:"), Value(std::string(kPrefsHelp[i])));
            return;
        }
}

// Looks for a registered picture under the page's name first and draws one only if there is none.
// The drawn picture is then registered, so later requests find it. Unknown identifiers give null.
std::shared_ptr<QorPlatform::Graphics::Image> Preferences::imageForIdentifier(const std::string& identifier) const
{
    for (int i = 0; i < 3; ++i)
        if (identifier == kPrefsPages[i][0]) {
            auto image = NamedImage(kPrefsPages[i][2]);
            if (!image) {
                image = DrawPreferencesPagePicture(i);
                RegisterNamedImage(kPrefsPages[i][2], image);
            }
            return image;
        }
    return nullptr;
}

} // namespace Modify
