/*
 * Builds the side panel that shows one of five pages at a time, and the strip with its commands,
 * range sliders and thread bar. Tables keyed by tag supply the buttons' pictures, titles and
 * selectors, and the layout builders registered by RegisterControlPanelLayouts turn them into
 * views. ControlPanel collects the tool buttons from its pages, points their clicks at itself and
 * passes them on to the current document. Changes come back as notices, which
 * bumpForDocumentChange sorts into page refreshes, tool highlighting or a full document switch.
 * ControlStrip binds its sliders straight to the document instead.
 */
#include "Apps/Modify/Panels/ControlPanel.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Miscellaneous/SmallInterfaceClasses.h"
#include "Apps/Modify/Panels/DesignPanel.h"
#include "Apps/Modify/Tooltips.h"
#include "Apps/Modify/View/ThreadVisibilityView.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/DocumentBump.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace Modify {

using namespace QorPlatform;
using Foundation::MakeRect;
using Foundation::Value;

namespace {

constexpr double kPanelWidth = 220, kPanelHeight = 720;
constexpr double kSegmentHeight = 24, kTitleHeight = 20, kPanelMargin = 6;
constexpr double kToolButtonSide = 28, kToolButtonStep = 34; // the pictures drawn at their 24 points
// Two columns fit the panel: the second starts at 6 + 100 + 4 = 110 and ends at 210 of 220.
constexpr double kCommandWidth = 100, kCommandHeight = 22, kCommandStep = 24;
// Six steps of 34 fit the width: the sixth button starts at 6 + 5 * 34 = 176 and ends at 204 of
// 220.
constexpr std::size_t kToolsPerRow = 6;
constexpr double kStripWidth = 740, kStripHeight = 64;
constexpr double kStripCommandWidth = 80;
constexpr int kRangeSliderTicks = 11;

// Runs parallel to kPageLayouts, ButtonsOfPage and ControlPanel's m_availablePanels: an index
// means the same page in all four, so a page must be added or moved in all of them together.
const char* const kPageTitles[kControlPanelPageCount] = {"Design", "Modify", "Border", "Appliqu\u00e9", "Object"};
const char* const kPageLayouts[kControlPanelPageCount] = {kDesignPanelLayout, "ModifyPanel", "BorderPanel", "AppliquePanel",
                                                          "ObjectPanel"};

// Both ends are included, so 10021 to 10023 gives three tags; a first above last gives an empty
// list.
std::vector<int64_t> TagRange(int64_t first, int64_t last)
{
    std::vector<int64_t> tags;
    for (int64_t t = first; t <= last; ++t)
        tags.push_back(t);
    return tags;
}

// The pictures stand installed under the suite's data folder, else in the source tree.
std::string ToolButtonPictureFolder()
{
    const std::string installed = Foundation::InstallDataFolder();
    if (!installed.empty()) {
        const std::string folder = installed + "/Skeinhub/Dirozarida1/Modify/ToolButtons";
        // An install folder without the pictures is passed over too, so the source tree still
        // serves.
        if (Foundation::IsDirectory(folder))
            return folder;
    }
    return QOR_MODIFY_RESOURCES "/ToolButtons";
}

} // namespace

// The tables are static, so the returned reference stays valid; an index past the last page gets
// the shared empty entry. Page 0 lists commands only, and its layout is not made by
// BuildButtonPage.
const ControlPageButtons& ButtonsOfPage(std::size_t page)
{
    static const ControlPageButtons pages[kControlPanelPageCount] = {
        {{}, TagRange(10051, 10059)},
        {[] {
             // Seventeen tags in sequence and three single ones make 20 tools, which
             // AddPageButtons lays out in this order.
             auto t = TagRange(8501, 8517);
             t.insert(t.end(), {8522, 8550, 8560});
             return t;
         }(),
         TagRange(10001, 10020)},
        {TagRange(8518, 8521), TagRange(10021, 10023)},
        {TagRange(8540, 8546), TagRange(10030, 10034)},
        {TagRange(8570, 8575), TagRange(10041, 10045)},
    };
    static const ControlPageButtons none;
    return page < kControlPanelPageCount ? pages[page] : none;
}

const std::vector<int64_t>& ControlStripCommandTags()
{
    static const std::vector<int64_t> tags = TagRange(10060, 10066);
    return tags;
}

// The selector a command button sends. A tag without an entry gives an empty string, so a new
// command tag needs a line here as well as in TitleOfCommandTag.
std::string ActionOfCommandTag(int64_t tag)
{
    static const std::map<int64_t, const char*> actions = {
        {10001, "mdfyActnSelectAllVisible:"},
        {10002, "mdfyActnDeselectAll:"},
        {10003, "mdfyActnRotate45:"},
        {10004, "mdfyActnColorSort:"},
        {10005, "mdfyActnColorTone:"},
        {10006, "mdfyActnCenterInHoop:"},
        {10007, "mdfyActnModifyBlock:"},
        {10008, "mdfyActnReverseSelectedStitches:"},
        {10009, "mdfyActnCompensateStitches:"},
        {10010, "mdfyActnBreakUpStitches:"},
        {10011, "mdfyActnDensityAdvisor:"},
        {10012, "mdfyActnStitchOptimizer:"},
        {10013, "mdfyActnAddTrimsAutomatically:"},
        {10014, "mdfyActnRemoveAllTrims:"},
        {10015, "mdfyActnAlignmentStitches:"},
        {10016, "mdfyActnCutworkOptions:"},
        {10017, "mdfyActnMonochromeDesign:"},
        {10018, "mdfyActnAutomaticBastingLine:"},
        {10019, "mdfyActnAutomaticBasteAllDesigns:"},
        {10020, "mdfyActnGlobalMorphing:"},
        {10021, "mdfyActnCreateExternalBorder:"},
        {10022, "mdfyActnCreateInternalBorder:"},
        {10023, "mdfyActnCreateOverlayBorder:"},
        {10030, "mdfyActnAppliqueCreateQuick:"},
        {10031, "mdfyActnSelectPreviousApplique:"},
        {10032, "mdfyActnSelectNextApplique:"},
        {10033, "mdfyActnDeleteApplique:"},
        {10034, "mdfyActnSelectAppliqueFabric:"},
        {10041, "mdfyActnDecreaseDensity:"},
        {10042, "mdfyActnIncreaseDensity:"},
        {10043, "mdfyActnObjectRemoveUnderlyingStitches:"},
        {10044, "mdfyActnObjectAlignOrigins:"},
        {10045, "mdfyActnObjectShowOnly:"},
        {10051, "mdfyActnDisplayPreviousDesign:"},
        {10052, "mdfyActnDisplayNextDesign:"},
        {10053, "mdfyActnMoveDesignForwards:"},
        {10054, "mdfyActnMoveDesignBackwards:"},
        {10055, "mdfyActnCombineDesignWithPrevious:"},
        {10056, "panelActnEditThread:"},
        {10057, "panelActnSelectedColourMoveDown:"},
        {10058, "panelActnSelectedColourMoveUp:"},
        {10059, "panelActnSelectedColourMergeToAboveUp:"},
        {10060, "mdfyActnPreviousColorBlock:"},
        {10061, "mdfyActnNextColorBlock:"},
        {10062, "mdfyActnInvertColorVisibility:"},
        {10063, "mdfyActnDisplayPreviousStop:"},
        {10064, "mdfyActnDisplayNextStop:"},
        {10065, "mdfyActnGhostMode:"},
        {10066, "mdfyActnDisplayAll:"},
    };
    const auto it = actions.find(tag);
    return it == actions.end() ? std::string() : it->second;
}

// Gives the file's stem only; ToolButtonPicture adds the folder and ".png". An empty result means
// that the tag has no picture.
std::string ToolButtonPictureName(int64_t tag)
{
    static const std::map<int64_t, const char*> names = {
        {8501, "SelectionToolRect"},        {8502, "SelectionToolPolygon"},     {8503, "SelectionToolFreehand"},
        {8504, "SelectionToolStitches"},    {8505, "SelectionToolColour"},      {8506, "InsertColourTool"},
        {8507, "InsertStopTool"},           {8508, "EditStopTool"},             {8509, "InsertTrimTool"},
        {8510, "DeleteCommandTool"},        {8511, "InsertStitchesTool"},       {8512, "InsertTieOnTool"},
        {8513, "InsertTieOffTool"},         {8514, "CutworkToolFreehand"},      {8515, "CutworkToolPolygon"},
        {8516, "EmbossToolFreehand"},       {8517, "EmbossToolPolygon"},        {8518, "BorderAppliqueTabletTool"},
        {8519, "BorderAppliquePolygonTool"}, {8520, "BorderAppliqueShapeTool"}, {8521, "BorderEmbroideryTool"},
        {8522, "DesignSeparatorPointTool"}, {8540, "AppliqueCreateFreehand"},   {8541, "AppliqueCreatePolygon"},
        {8542, "AppliqueHoleFreehand"},     {8543, "AppliqueHolePolygon"},      {8544, "AppliqueSelectTool"},
        {8545, "AppliqueInsertPointTool"},  {8546, "AppliqueDeletePointTool"},  {8550, "ZoomDragTool"},
        {8560, "LengthOfAreaTool"},         {8570, "ObjectEditingDefaultTool"}, {8571, "ObjectInsertPointsTool"},
        {8572, "ObjectDeletePointsTool"},   {8573, "ObjectWaveToolFreehand"},   {8574, "ObjectWaveToolPolygon"},
        {8575, "ObjectWaveLineDeleteTool"},
    };
    const auto it = names.find(tag);
    return it == names.end() ? std::string() : it->second;
}

// Loads a tool's picture on first request and keeps it for the life of the process. Null comes
// back for a tag without a name and for a file that is missing, empty, too large or not decodable.
std::shared_ptr<QorPlatform::Graphics::Image> ToolButtonPicture(int64_t tag)
{
    static std::mutex lock;
    static std::map<int64_t, std::shared_ptr<QorPlatform::Graphics::Image>> loaded;
    const std::string name = ToolButtonPictureName(tag);
    if (name.empty())
        return nullptr;
    // Held through the load as well as the lookup, so two threads asking for the same tag cannot
    // both read the file.
    std::lock_guard hold(lock);
    if (const auto it = loaded.find(tag); it != loaded.end())
        return it->second;
    constexpr uintmax_t kMaxPictureBytes = 64 * 1024; // a button picture is a few hundred bytes
    const std::filesystem::path file = std::filesystem::path(ToolButtonPictureFolder()) / (name + ".png");
    std::shared_ptr<QorPlatform::Graphics::Image> image;
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, so the button
    // merely goes without a picture.
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size <= kMaxPictureBytes) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty())
            image = QorPlatform::Graphics::Image::WithData(bytes.data(), bytes.size());
    }
    // A failed load is stored too, as null, so the file is not tried again until the program
    // restarts.
    loaded[tag] = image;
    return image;
}

std::string TitleOfCommandTag(int64_t tag)
{
    // Short enough for the buttons' width; the tool tips say it in full.
    static const std::map<int64_t, const char*> shortTitles = {
        {10001, "Make Block"},  {10002, "Deselect"},      {10003, "Rotate 45\u00B0"}, {10004, "ColorSort"},
        {10005, "Color Tone"},  {10006, "Center"},        {10007, "Block\u2026"},     {10008, "Reverse"},
        {10009, "Compensate"},  {10010, "Break Up"},      {10011, "Density\u2026"},   {10012, "Optimize\u2026"},
        {10013, "Add Trims"},   {10014, "No Trims"},      {10015, "Alignment"},       {10016, "Options\u2026"},
        {10017, "Monochrome"},  {10018, "Baste Visible"}, {10019, "Baste All"},       {10020, "Morphing\u2026"},
        {10021, "External"},    {10022, "Internal"},      {10023, "Overlay"},         {10030, "Express"},
        {10031, "\u25C0 Piece"}, {10032, "Piece \u25B6"},  {10033, "Delete"},          {10034, "Fabric\u2026"},
        {10041, "Lighter"},     {10042, "Heavier"},       {10043, "Underlying"},      {10044, "Align Origins"},
        {10045, "Show Only"},   {10051, "\u25C0 Design"}, {10052, "Design \u25B6"},   {10053, "Forwards"},
        {10054, "Backwards"},   {10055, "Combine"},       {10056, "Color\u2026"},     {10057, "Down"},
        {10058, "Up"},          {10059, "Merge"},         {10060, "\u25C0 Color"},    {10061, "Color \u25B6"},
        {10062, "Invert"},      {10063, "\u25C0 Stop"},   {10064, "Stop \u25B6"},     {10065, "Ghost"},
        {10066, "All"},
    };
    const auto it = shortTitles.find(tag);
    // Listed titles win; other tags fall through to the full tool tip, or to an empty title when
    // there is none.
    if (it != shortTitles.end())
        return it->second;
    return GetTooltip(tag).value_or("");
}

namespace {

// Sets no target or action: ControlPanel::setupToolButtons finds the button by its tag later and
// wires it to the panel.
std::shared_ptr<AppKit::Button> MakeToolButton(AppKit::LayoutContext& ctx, int64_t tag, Foundation::Rect frame)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    // This type keeps an on or off state, which setSelectedTool uses to mark the current tool.
    button->SetButtonType(AppKit::ButtonType::PushOnPushOff);
    button->SetImage(ToolButtonPicture(tag));
    button->SetImagePosition(AppKit::ImagePosition::ImageOnly);
    button->SetTag(tag);
    return button;
}

// Unlike a tool button, a command is complete when built: its selector comes from the tag, and
// setupNonToolButtons only adds the tool tip.
std::shared_ptr<AppKit::Button> MakeCommandButton(AppKit::LayoutContext& ctx, int64_t tag, Foundation::Rect frame)
{
    auto button = ctx.Make<QORValidatedButton>(frame);
    button->SetTitle(TitleOfCommandTag(tag));
    button->SetTag(tag);
    // No target is named here, whereas the panel's segments name their owner.
    ctx.SetAction(button, ActionOfCommandTag(tag));
    return button;
}

// The buttons of a page from the top: tools in rows, then commands in two columns.
// Returns the y below them.
double AddPageButtons(AppKit::LayoutContext& ctx, AppKit::View& page, const ControlPageButtons& buttons, double y)
{
    // Column and row come from the remainder and quotient by six: the eighth tool, i = 7, lands in
    // column 1 of row 1, at x = 6 + 34 = 40 and one step below y.
    for (std::size_t i = 0; i < buttons.tools.size(); ++i) {
        const double x = kPanelMargin + double(i % kToolsPerRow) * kToolButtonStep;
        const double top = y + double(i / kToolsPerRow) * kToolButtonStep;
        page.AddSubview(MakeToolButton(ctx, buttons.tools[i], MakeRect(x, top, kToolButtonSide, kToolButtonSide)));
    }
    // Rounds up to whole rows before the commands start: 20 tools take (20 + 5) / 6 = 4 rows, so y
    // moves by 4 * 34 + 6 = 142. A page without tools keeps y, leaving no gap.
    if (!buttons.tools.empty())
        y += double((buttons.tools.size() + kToolsPerRow - 1) / kToolsPerRow) * kToolButtonStep + kPanelMargin;
    for (std::size_t i = 0; i < buttons.commands.size(); ++i) {
        const double x = kPanelMargin + double(i % 2) * (kCommandWidth + 4);
        const double top = y + double(i / 2) * kCommandStep;
        page.AddSubview(MakeCommandButton(ctx, buttons.commands[i], MakeRect(x, top, kCommandWidth, kCommandHeight)));
    }
    // An odd last command still takes a whole row: five commands give (5 + 1) / 2 = 3 rows, or 72.
    return y + double((buttons.commands.size() + 1) / 2) * kCommandStep;
}

// Serves pages 1 to 4, which differ only in their button tables and identifier.
void BuildButtonPage(AppKit::LayoutContext& ctx, std::size_t page)
{
    // The size is provisional, since setupPanelByIndex gives the view the host's bounds when the
    // page is shown.
    auto view = ctx.Make<ControlPageView>(MakeRect(0, 0, kPanelWidth, kPanelHeight - 60));
    view->SetIdentifier(kPageLayouts[page]);
    view->SetAutoresizingMask(AppKit::kViewHeightSizable);
    // y grows with the rows, so they read from top to bottom only in a view whose y axis points
    // down.
    AddPageButtons(ctx, *view, ButtonsOfPage(page), kPanelMargin);
    ctx.Connect("view", view);
}

// Stacks three parts down from the upper edge with gaps of 6. At the height of 720 the segments
// start at 690, the label at 664, and the host fills 0 to 658.
void BuildControlPanel(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, kPanelWidth, kPanelHeight));
    view->SetIdentifier("control-panel");
    auto segments = ctx.Make<AppKit::SegmentedControl>(
        MakeRect(kPanelMargin, kPanelHeight - kPanelMargin - kSegmentHeight, kPanelWidth - 2 * kPanelMargin, kSegmentHeight));
    segments->SetSegmentCount(kControlPanelPageCount);
    // The segments are too narrow for the whole titles; their tips give them.
    for (std::size_t i = 0; i < kControlPanelPageCount; ++i) {
        // Cuts by bytes, which is harmless only while the first three characters are ASCII:
        // "Appliqué" becomes "App", its accented letter lying beyond the cut.
        segments->SetLabel(i, std::string(kPageTitles[i]).substr(0, 3));
        segments->SetToolTip(i, kPageTitles[i]);
    }
    // The flexible margin below keeps the segments at the top edge when the panel's height
    // changes; the label does the same and the host takes up the difference.
    segments->SetAutoresizingMask(AppKit::kViewMinYMargin);
    // The owner is named as target because panelChanged belongs to the controller that loads this
    // layout.
    ctx.SetAction(segments, "panelChanged:", owner);
    auto label = AppKit::TextField::Label("", MakeRect(kPanelMargin, kPanelHeight - 2 * kPanelMargin - kSegmentHeight - kTitleHeight,
                                                       kPanelWidth - 2 * kPanelMargin, kTitleHeight));
    label->SetAutoresizingMask(AppKit::kViewMinYMargin);
    auto host = ctx.Make<AppKit::View>(MakeRect(0, 0, kPanelWidth, kPanelHeight - 3 * kPanelMargin - kSegmentHeight - kTitleHeight));
    host->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    host->SetAutoresizesSubviews(true);
    view->AddSubview(segments);
    view->AddSubview(label);
    view->AddSubview(host);
    // These names must match the outlets in ControlPanel::Describe, or the controller will not
    // find its views.
    ctx.Connect("ctrlButtons", segments);
    ctx.Connect("ctrlLabel", label);
    ctx.Connect("hostView", host);
    ctx.Connect("view", view);
}

// Puts the commands on the left and the two sliders above the thread bar on the right, all three
// sharing x and width so that their ends line up.
void BuildControlStrip(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, kStripWidth, kStripHeight));
    view->SetIdentifier("control-strip");
    const auto& commands = ControlStripCommandTags();
    // Two rows of commands, so that their titles stay whole beside the sliders.
    const std::size_t perRow = (commands.size() + 1) / 2;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const double left = 4 + double(i % perRow) * (kStripCommandWidth + 2);
        // Counts up from the bottom edge: the first row sits at 64 - 4 - 22 = 38, the second at 64
        // - 4 - 44 - 2 = 14.
        const double bottom = kStripHeight - 4 - double(i / perRow + 1) * kCommandHeight - double(i / perRow) * 2;
        view->AddSubview(MakeCommandButton(ctx, commands[i], MakeRect(left, bottom, kStripCommandWidth, kCommandHeight)));
    }
    // Seven commands make four columns, so x = 8 + 4 * 82 = 336 and the width left is 740 - 336 -
    // 8 = 396. More commands would shrink the sliders.
    const double x = 8 + double(perRow) * (kStripCommandWidth + 2);
    const double width = kStripWidth - x - 8;
    auto lo = ctx.Make<AppKit::Slider>(MakeRect(x, 44, width, 18));
    lo->SetTag(kLowRangeSliderTag);
    auto hi = ctx.Make<AppKit::Slider>(MakeRect(x, 24, width, 20));
    hi->SetTag(kStitchRangeSliderTag);
    hi->SetNumberOfTickMarks(kRangeSliderTicks);
    for (auto& s : {lo, hi}) {
        // The range is a single point until ControlStrip::setDocument binds the maximum to the
        // document.
        s->SetMinValue(1);
        s->SetMaxValue(1);
        s->SetContinuous(true);
        s->SetAutoresizingMask(AppKit::kViewWidthSizable);
        view->AddSubview(s);
    }
    auto bar = ctx.Make<ThreadVisibilityView>(MakeRect(x, 2, width, 20));
    bar->SetAutoresizingMask(AppKit::kViewWidthSizable);
    view->AddSubview(bar);
    ctx.Connect("loSlider", lo);
    ctx.Connect("hiSlider", hi);
    ctx.Connect("threadVisibilityView", bar);
    ctx.Connect("view", view);
}

} // namespace

// Called from the constructors of the pages, the panel and the strip, so whichever comes first
// registers everything; call_once makes the later calls do nothing.
void RegisterControlPanelLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(kControlPanelLayout, BuildControlPanel);
        AppKit::RegisterLayout(kControlStripLayout, BuildControlStrip);
        // Starts at 1 because the design page's layouts come from RegisterDesignPanelLayouts. The
        // index is captured by value, as the builder runs long after this loop has ended.
        for (std::size_t page = 1; page < kControlPanelPageCount; ++page)
            AppKit::RegisterLayout(kPageLayouts[page], [page](AppKit::LayoutContext& ctx) { BuildButtonPage(ctx, page); });
        RegisterDesignPanelLayouts();
    });
}

// ---- pages

ControlPage::ControlPage(std::string layoutName, std::string title)
    : ViewController(std::move(layoutName)), m_title(std::move(title))
{
    // The base has already taken the layout's name; the registration has to be done before the
    // view is first loaded.
    RegisterControlPanelLayouts();
}

// The indexes here and in the next three constructors must agree with the order in which
// ControlPanel creates the pages.
ModifyPanel::ModifyPanel() : ControlPage(kPageLayouts[1], kPageTitles[1]) {}
BorderPanel::BorderPanel() : ControlPage(kPageLayouts[2], kPageTitles[2]) {}
AppliquePanel::AppliquePanel() : ControlPage(kPageLayouts[3], kPageTitles[3]) {}
ObjectPanel::ObjectPanel() : ControlPage(kPageLayouts[4], kPageTitles[4]) {}

// ---- ControlPanel

void ControlPanel::Describe(Foundation::ClassBuilder<ControlPanel>& c)
{
    // Outlets carry the names that BuildControlPanel connects, and actions the selectors that the
    // segments and tool buttons send; changing a string on one side alone breaks the link.
    c.Outlet("ctrlButtons", &ControlPanel::m_ctrlButtons)
        .Outlet("ctrlLabel", &ControlPanel::m_ctrlLabel)
        .Outlet("hostView", &ControlPanel::m_hostView)
        .Action("panelChanged:", &ControlPanel::panelChanged)
        .Action("clickMainPanelFilterButton:", &ControlPanel::clickMainPanelFilterButton);
}

ControlPanel::ControlPanel() : ViewController(kControlPanelLayout)
{
    RegisterControlPanelLayouts();
    // Position is the segment index: panelChanged uses the selected segment directly as an index
    // into this list.
    m_availablePanels = {Foundation::Make<DesignPanel>(), Foundation::Make<ModifyPanel>(), Foundation::Make<BorderPanel>(),
                         Foundation::Make<AppliquePanel>(), Foundation::Make<ObjectPanel>()};
}

// Ends the observation begun in ViewDidLoad.
ControlPanel::~ControlPanel() { m_bumpToken.Cancel(); }

void ControlPanel::ViewDidLoad()
{
    // The observer holds the panel weakly; a strong pointer in the callback would keep the panel
    // alive through its own token, and the destructor that cancels it would not run.
    std::weak_ptr<ControlPanel> weak = std::static_pointer_cast<ControlPanel>(shared_from_this());
    // Listens to every sender, as the current document can change; bumpForDocumentChange drops
    // notices from other documents.
    m_bumpToken = Foundation::NotificationCenter::Default().AddObserver(kDocBumpedNotification, nullptr,
                                                                       [weak](const Foundation::Notification& n) {
                                                                           if (auto p = weak.lock())
                                                                               p->bumpForDocumentChange(n);
                                                                       });
}

// Wires the buttons first, so that bumpSelectedTool at the end has a list to work on.
void ControlPanel::ViewDidAppear()
{
    setupToolButtons();
    setupNonToolButtons();
    // Negative means that no page has been shown yet. panelChanged is called directly and reads
    // the segment just selected, so the first page goes through the same path as a user's choice.
    if (m_selectedPanel < 0)
        if (auto segments = ctrlButtons()) {
            segments->SetSelectedSegment(0);
            panelChanged(segments);
        }
    bumpSelectedTool();
}

// Only stores the document; the shown page and the tool buttons take it up when
// respondToNewDocument runs.
void ControlPanel::setCurrentDocument(const std::shared_ptr<Document>& document) { m_currentDocument = document; }

// Asks all pages for their views, not just the shown one, because hidden pages are outside the
// host and their buttons need wiring too.
std::vector<std::shared_ptr<AppKit::View>> ControlPanel::PageViews()
{
    std::vector<std::shared_ptr<AppKit::View>> views;
    for (const auto& page : m_availablePanels)
        if (auto v = page->GetView())
            views.push_back(v);
    return views;
}

// The list holds the buttons weakly, so those already gone are skipped. Before setupToolButtons
// has run the result is empty.
std::vector<std::shared_ptr<AppKit::Button>> ControlPanel::toolButtons() const
{
    std::vector<std::shared_ptr<AppKit::Button>> buttons;
    if (m_toolButtons)
        for (const auto& b : *m_toolButtons)
            if (auto button = b.lock())
                buttons.push_back(button);
    return buttons;
}

void ControlPanel::setupToolButtons()
{
    if (!m_toolButtons) {
        m_toolButtons.emplace();
        // Room for the 37 tools in the page tables (20 + 4 + 7 + 6) without reallocation.
        m_toolButtons->reserve(50);
    }
    auto self = shared_from_this();
    EnumerateTaggedViewsWithBlock(PageViews(), [&](const std::shared_ptr<AppKit::View>& view, int64_t tag) {
        if (!IsToolTag(tag))
            return true;
        if (auto button = std::dynamic_pointer_cast<AppKit::Button>(view)) {
            button->SetTarget(self);
            button->SetAction(Foundation::Selector("clickMainPanelFilterButton:"));
            m_toolButtons->push_back(button);
        }
        // Outside the cast, so a view with a tool tag gets its tip even if it is not a button.
        setupToolTooltip(*view, tag);
        return true;
    });
    // Needs the list filled above, since it walks toolButtons.
    enableToolButtonsForRegistry();
}

void ControlPanel::setupNonToolButtons()
{
    EnumerateTaggedViewsWithBlock(PageViews(), [](const std::shared_ptr<AppKit::View>& view, int64_t tag) {
        if (IsCommandTag(tag))
            setupToolTooltip(*view, tag);
        return true;
    });
}

// A tag without a text leaves the view's present tip alone.
void ControlPanel::setupToolTooltip(AppKit::View& view, int64_t tag)
{
    if (auto text = GetTooltip(tag))
        view.SetToolTip(*text);
}

// A tool is enabled only if the current document has a registry that knows its tag; with no
// document all of them are disabled.
void ControlPanel::enableToolButtonsForRegistry()
{
    auto doc = currentDocument();
    for (const auto& button : toolButtons()) {
        const bool registered = doc && doc->allTools() && doc->allTools()->hasActionToolWithTag(int32_t(button->Tag()));
        if (button->IsEnabled() != registered)
            button->SetEnabled(registered);
    }
}

// Sends the clicked button along so that the document can tell which tool is meant. The highlight
// is not set here: it follows the document's own tool tag through bumpSelectedTool. Without a
// document the click has no effect.
void ControlPanel::clickMainPanelFilterButton(const std::shared_ptr<Foundation::Object>& sender)
{
    if (auto doc = currentDocument())
        doc->Perform(Foundation::Selector("mdfyActnToolGeneric:"), Value(sender));
}

void ControlPanel::bumpSelectedTool()
{
    auto doc = currentDocument();
    // Without a document the tag is 0, which none of the page tables' tools use, so their buttons
    // all go off.
    setSelectedTool(doc ? doc->currentToolTag() : 0, false);
}

// Makes the buttons exclusive across all pages: those with the tag go on, the rest go off, and
// only buttons whose state differs are touched.
void ControlPanel::setSelectedTool(int32_t tag, bool)
{
    for (const auto& button : toolButtons()) {
        const int state = button->Tag() == tag ? 1 : 0;
        if (button->State() != state)
            button->SetState(state);
    }
    m_selectedTool = tag;
    enableToolButtonsForRegistry();
}

// Switches to the page of the selected segment, or puts the segment back if the switch is refused.
// Choosing the shown page again takes it down and sets it up anew.
void ControlPanel::panelChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    auto segments = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender);
    if (!segments)
        return;
    const long wanted = segments->SelectedSegment();
    if (wanted < 0 || std::size_t(wanted) >= m_availablePanels.size() || !setupPanelByIndex(std::size_t(wanted))) {
        // The page has not changed, so the control returns to the segment of the one still shown,
        // or to -1 when there is none.
        segments->SetSelectedSegment(long(m_selectedPanel));
        return;
    }
    // Set only after success, because setupPanelByIndex reads the old value to find the page it
    // must take down.
    m_selectedPanel = wanted;
    updateControlPanel();
}

// Null before the first choice, and also for a page that does not implement BasePanelProtocol;
// callers then do nothing.
BasePanelProtocol* ControlPanel::ShownPage() const
{
    if (m_selectedPanel < 0 || std::size_t(m_selectedPanel) >= m_availablePanels.size())
        return nullptr;
    return dynamic_cast<BasePanelProtocol*>(m_availablePanels[std::size_t(m_selectedPanel)].get());
}

// Replaces the page in the host and returns false if the new page refuses. It leaves
// m_selectedPanel to the caller.
bool ControlPanel::setupPanelByIndex(std::size_t index)
{
    if (index >= m_availablePanels.size())
        return false;
    const auto& next = m_availablePanels[index];
    auto* page = dynamic_cast<BasePanelProtocol*>(next.get());
    // Comes before beforeSetActive, so that the page decides with the current document at hand. A
    // page that refuses keeps the document all the same.
    if (page)
        page->setDocument(currentDocument());
    if (m_selectedPanel >= 0) {
        const auto& old = m_availablePanels[std::size_t(m_selectedPanel)];
        // Asked before the old page is touched, so a refusal leaves that page active and in the
        // host. The first page shown is not asked, as there would be nothing to fall back to.
        if (page && page->beforeSetActive() == false)
            return false;
        if (auto* oldPage = dynamic_cast<BasePanelProtocol*>(old.get()))
            oldPage->killActive();
        // Checks first, since GetView on an unloaded page would load the view just to remove it.
        if (old->IsViewLoaded())
            old->GetView()->RemoveFromSuperview();
    }
    auto view = next->GetView();
    auto host = hostView();
    if (view && host) {
        view->SetAutoresizesSubviews(true);
        view->SetAutoresizingMask(AppKit::kViewHeightSizable);
        // Fits the page to the host's present size, which may have changed while the page was
        // hidden.
        view->SetFrame(host->Bounds());
        host->AddSubview(view);
    }
    if (page) {
        if (auto label = ctrlLabel())
            label->SetStringValue(page->panelTitle());
        // Last, when the view is in the host and the title is set.
        page->setActive();
    }
    return true;
}

// Refreshes the shown page only; a hidden one gets the current document when it is next chosen.
void ControlPanel::updateControlPanel()
{
    if (auto* page = ShownPage())
        page->updateUI();
}

void ControlPanel::respondToNewDocument()
{
    // The page must have the new document before updateControlPanel asks it to refresh.
    if (auto* page = ShownPage())
        page->setDocument(currentDocument());
    updateControlPanel();
    bumpSelectedTool();
}

// Turns the flags of a change notice into the least work that covers them. With flags 0x01 only
// the page is refreshed; with 0x08 the whole respondToNewDocument runs.
void ControlPanel::bumpForDocumentChange(const Foundation::Notification& note)
{
    auto doc = currentDocument();
    // Compares identity, so notices from other open documents, or with no current one, are
    // ignored.
    if (!doc || note.object.get() != doc.get())
        return;
    const bool hasUserInfo = !note.userInfo.IsNil();
    const auto flags = QorSoftware::ObjC::ChangedFlagsFromDocBumped(note);
    // A notice without user info changes everything; flags of another type change nothing.
    const uint32_t f = hasUserInfo ? (flags ? (*flags & 0xFF) : 0u) : 0xFFFFFFFFu;
    if ((f & 0xC0) || !hasUserInfo)
        updateControlPanel();
    // Returns afterwards because respondToNewDocument already covers the page and the tool. A
    // notice without user info has all bits set and ends here too.
    if (f & 0x18) {
        respondToNewDocument();
        return;
    }
    if (f & kChangedEditModeOrTool)
        bumpSelectedTool();
    if (f & 0x03)
        updateControlPanel();
}

// ---- ControlStrip

void ControlStrip::Describe(Foundation::ClassBuilder<ControlStrip>& c)
{
    // The outlet names are those that BuildControlStrip connects. The sliders bind to keys of the
    // same names on the document, not to these properties.
    c.Outlet("threadVisibilityView", &ControlStrip::m_threadVisibilityView)
        .Outlet("loSlider", &ControlStrip::m_loSlider)
        .Outlet("hiSlider", &ControlStrip::m_hiSlider)
        .Property("sliderLo", &ControlStrip::sliderLo, &ControlStrip::setSliderLo)
        .Property("sliderHi", &ControlStrip::sliderHi, &ControlStrip::setSliderHi)
        .Property("sliderRange", &ControlStrip::sliderRange, &ControlStrip::setSliderRange);
}

ControlStrip::ControlStrip() : ViewController(kControlStripLayout) { RegisterControlPanelLayouts(); }

// Connects the strip to a document. With null no new bindings are made, but the thread bar is
// still told.
void ControlStrip::setDocument(const std::shared_ptr<Document>& document)
{
    m_document = document;
    // Called for its effect: loading the view connects the outlets, and the sliders and the bar
    // would be null without it.
    GetView();
    if (document) {
        // The document owns the strip: the sliders hold it weakly.
        for (auto [slider, key] : {std::pair{loSlider(), "sliderLo"}, std::pair{hiSlider(), "sliderHi"}}) {
            if (!slider)
                continue;
            // The maximum goes before the value: the sliders are built with the range 1 to 1, and
            // a value of 500 set first would be held down to 1.
            AppKit::Bind(slider, "maxValue", document, "sliderRange", {}, AppKit::ObservedHold::Weak);
            AppKit::Bind(slider, "value", document, key, {}, AppKit::ObservedHold::Weak);
        }
    }
    if (auto bar = threadVisibilityView())
        bar->setDocument(document);
}

} // namespace Modify
