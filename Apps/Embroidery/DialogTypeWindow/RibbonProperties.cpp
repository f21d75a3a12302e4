/*
 * Runs one sheet for three kinds of line: BuildLineSheet lays out the same controls under three
 * layout names, and the subclasses change the width table and the wording of the length line. The
 * owner's values sit in members until the window loads, when setup copies them into the controls;
 * from then on the control actions write colour and width back as the user picks. The buttons end
 * in a code, OK and Apply only after CommitEditing agrees. setRibbonWidthInMm and
 * enableApplyButton reach their controls through the main queue.
 */
#include "Apps/Embroidery/DialogTypeWindow/RibbonProperties.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Localization::ProgramLocalizedString;

namespace {

constexpr double kLineSheetWidth = 340, kLineSheetHeight = 170;
// 1/254 rounded up a little, as the length line has always used it.
constexpr double kInchesPerDecimillimetre = 0.00393701;
constexpr double kDecimillimetresPerYard = 9144;

// Colour well and width pop-up, the length line under them, Apply, Cancel and OK along
// the bottom.
void BuildLineSheet(AppKit::LayoutContext& ctx)
{
    // Outlet names and action strings used here have to match those listed in
    // RibbonProperties::Describe, since text alone joins the controls to the owner.
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kLineSheetWidth, kLineSheetHeight));
    auto content = window->ContentView();
    content->AddSubview(AppKit::TextField::Label("Colour:", Foundation::MakeRect(20, 122, 70, 20)));
    auto well = ctx.Make<AppKit::ColorWell>(Foundation::MakeRect(96, 118, 44, 26));
    well->SetIdentifier("colorWellButton");
    ctx.SetAction(well, "colorPickerValueChanged:", ctx.Owner());
    content->AddSubview(well);
    ctx.Connect("colorWellButton", well);
    content->AddSubview(AppKit::TextField::Label("Width:", Foundation::MakeRect(160, 122, 50, 20)));
    auto sizes = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(210, 118, 110, 26));
    sizes->SetIdentifier("sizesPopUpButton");
    ctx.SetAction(sizes, "ribbonSizeSelectionChanged:", ctx.Owner());
    content->AddSubview(sizes);
    ctx.Connect("sizesPopUpButton", sizes);
    auto length = AppKit::TextField::Label("", Foundation::MakeRect(20, 80, kLineSheetWidth - 40, 20));
    length->SetIdentifier("ribbonLengthTextField");
    content->AddSubview(length);
    ctx.Connect("ribbonLengthTextField", length);
    // With a sheet width of 340 the buttons start at 20, 140 and 240; each is 84 wide, so OK ends
    // at 324, 16 short of the edge.
    const struct {
        const char* title;
        const char* action;
        double x;
    } buttons[] = {{"Apply", "applyButtonPressed:", 20}, {"Cancel", "cancel:", kLineSheetWidth - 200}, {"OK", "okButtonPressed:", kLineSheetWidth - 100}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 16, 84, 28));
        button->SetTitle(b.title);
        button->SetIdentifier(b.title);
        ctx.SetAction(button, b.action, ctx.Owner());
        content->AddSubview(button);
        // string_view compares the characters, where == on two char pointers would compare
        // addresses. Apply has an outlet because enableApplyButton changes it later.
        if (std::string_view(b.title) == "Apply")
            ctx.Connect("applyButton", button);
    }
    ctx.Connect("window", window);
}

void RegisterLineSheetLayouts()
{
    // The constructor comes through here each time, yet the names are registered once per process,
    // even when threads race.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* name : {"RibbonProperties", "YarnProperties", "PearlProperties"})
            AppKit::RegisterLayout(name, BuildLineSheet);
    });
}

uint8_t LineSheetColourByte(double component)
{
    // clamp lets NaN through and lround has no defined result for it, so a non-finite component
    // becomes 0 first. Rounding turns 0.5 into 127.5 and then 128, where a plain cast would give
    // 127.
    const double clamped = std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0;
    return uint8_t(std::lround(clamped * 255.0));
}

} // namespace

void RibbonProperties::Describe(Foundation::ClassBuilder<RibbonProperties>& c)
{
    using R = RibbonProperties;
    // "ribbonWidthInMm" is also the key setRibbonWidthInMm passes to SetObserved, so the two
    // spellings must stay the same.
    c.Property("ribbonWidthInMm", &R::ribbonWidthInMm, &R::setRibbonWidthInMm)
        .Outlet("colorWellButton", &R::colorWellButton)
        .Outlet("ribbonLengthTextField", &R::ribbonLengthTextField)
        .Outlet("sizesPopUpButton", &R::sizesPopUpButton)
        .Outlet("applyButton", &R::applyButton)
        .Action("ribbonSizeSelectionChanged:", &R::ribbonSizeSelectionChanged)
        .Action("colorPickerValueChanged:", &R::colorPickerValueChanged)
        .Action("okButtonPressed:", &R::okButtonPressed)
        .Action("applyButtonPressed:", &R::applyButtonPressed)
        .Action("cancel:", &R::cancel);
}

// The body runs after the base constructor, so the first controller hands over its layout name
// before that name is registered; the builder is in place once construction ends.
RibbonProperties::RibbonProperties(const char* layout) : WindowController(layout) { RegisterLineSheetLayouts(); }

std::shared_ptr<RibbonProperties> RibbonProperties::create() { return Foundation::Make<RibbonProperties>(); }
std::shared_ptr<YarnProperties> YarnProperties::create() { return Foundation::Make<YarnProperties>(); }
std::shared_ptr<PearlProperties> PearlProperties::create() { return Foundation::Make<PearlProperties>(); }

const std::vector<RibbonWidthRow>& RibbonProperties::widthTable() const
{
    // A picked row's tag becomes ribbonWidthInMm, so tags must stay distinct within a table. The
    // table is static, so the returned reference outlives the controller.
    static const std::vector<RibbonWidthRow> table = {
        {5, "5 mm", "3/16\u201c"}, {6, "6 mm", "1/4\u201d"},   {7, "7 mm", "9/32\u201c"},   {8, "8 mm", "5/16\u201d"},
        {9, "9 mm", "3/8\u201c"},  {10, "10 mm", "13/32\u201d"}, {11, "11 mm", "7/16\u201c"}, {12, "12 mm", "1/2\u201d"},
    };
    return table;
}

const std::vector<RibbonWidthRow>& YarnProperties::widthTable() const
{
    static const std::vector<RibbonWidthRow> table = {
        {1, "1 mm", "1 mm (1/32\u201c)"}, {2, "2 mm", "2 mm (1/16\u201c)"}, {3, "3 mm", "3 mm (1/8\u201c)"},
        {4, "4 mm", "4 mm (5/32\u201c)"}, {5, "5 mm", "5 mm (3/16\u201c)"},
    };
    return table;
}

const std::vector<RibbonWidthRow>& PearlProperties::widthTable() const
{
    // A width of 3, for example, has no row here, and setup then leaves the pop-up without a
    // choice.
    static const std::vector<RibbonWidthRow> table = {{2, "2 mm", "2 mm (1/16\u201c)"}, {4, "4 mm", "4 mm (5/32\u201d)"}};
    return table;
}

std::string RibbonProperties::lengthFormattingString() const
{
    // A translation has to keep the %@, because LengthLine finds it by plain text search.
    return ProgramLocalizedString("%@ of ribbon required");
}
std::string YarnProperties::lengthFormattingString() const { return ProgramLocalizedString("%@ of yarn required"); }
std::string PearlProperties::lengthFormattingString() const
{
    return ProgramLocalizedString("%@ of string of beads required");
}

std::pair<std::vector<std::string>, std::vector<int>> RibbonProperties::sizesAndTagsWithIsMetric(bool metric) const
{
    std::pair<std::vector<std::string>, std::vector<int>> result;
    // widthTable is virtual, so this loop serves the subclasses too. Title and tag are added
    // together, so one index means the same row in both lists, which setup relies on.
    for (const RibbonWidthRow& row : widthTable()) {
        result.first.emplace_back(metric ? row.metric : row.inches);
        result.second.push_back(row.tag);
    }
    return result;
}

std::string RibbonProperties::LengthText(double decimillimetres, bool metric)
{
    // A length that is no number or below zero shows as none.
    const double length = std::isfinite(decimillimetres) && decimillimetres > 0 ? decimillimetres : 0.0;
    char text[96];
    if (metric) {
        // 12345 gives 123.45, rounded up to 124 cm; the metres come from the rounded value, 1.24.
        const double centimetres = std::ceil(length / 100.0);
        std::snprintf(text, sizeof text, "%g cm (%.2f m)", centimetres, centimetres / 100.0);
    } else {
        const double inches = std::ceil(length * kInchesPerDecimillimetre);
        // Yards are rounded up from the length itself, not from the inches: 12345 / 9144 is
        // 1.35007, shown as 1.36, beside 48.6 inches shown as 49.
        const double yards = std::ceil(length / kDecimillimetresPerYard * 100.0) / 100.0;
        std::snprintf(text, sizeof text, "%g\" (%.2f yds)", inches, yards);
    }
    return text;
}

std::string RibbonProperties::LengthLine() const
{
    std::string line = lengthFormattingString();
    // Only the first placeholder is filled; a line without one is returned as it is, with no
    // length.
    const auto at = line.find("%@");
    const std::string length = LengthText(m_length, m_metric);
    return at == std::string::npos ? line : line.replace(at, 2, length);
}

void RibbonProperties::setRibbonWidthInMm(int millimetres)
{
    // The stored value changes at once, while the pop-up waits for the main queue. The weak
    // pointer lets the sheet go away in the meantime, and each block carries the width of its own
    // call.
    Foundation::SetObserved(*this, "ribbonWidthInMm", m_ribbonWidthInMm, millimetres);
    std::weak_ptr<RibbonProperties> weak = std::static_pointer_cast<RibbonProperties>(shared_from_this());
    Foundation::DispatchAsyncMain([weak, millimetres] {
        if (auto self = weak.lock())
            if (auto sizes = self->sizesPopUpButton.lock())
                sizes->SelectItemWithTag(millimetres);
    });
}

void RibbonProperties::enableApplyButton(bool enable)
{
    // The state is not kept in a member, so a call whose block runs before the button exists has
    // no effect later.
    std::weak_ptr<RibbonProperties> weak = std::static_pointer_cast<RibbonProperties>(shared_from_this());
    Foundation::DispatchAsyncMain([weak, enable] {
        if (auto self = weak.lock())
            if (auto apply = self->applyButton.lock())
                apply->SetEnabled(enable);
    });
}

void RibbonProperties::WindowDidLoad()
{
    // setup waits until now because the outlets are empty before loading, and because a call from
    // the constructor would reach this class's widthTable instead of the subclass's.
    WindowController::WindowDidLoad();
    setup();
}

void RibbonProperties::setup()
{
    // The setters for colour, units and length change members only, so a loaded sheet needs setup
    // again to show new values. Old items are removed first, so a repeat does not double the list.
    if (auto field = ribbonLengthTextField.lock()) {
        field->SetHidden(!m_showLength);
        if (m_showLength)
            field->SetStringValue(LengthLine());
    }
    if (auto sizes = sizesPopUpButton.lock()) {
        const auto [titles, tags] = sizesAndTagsWithIsMetric(m_metric);
        sizes->RemoveAllItems();
        sizes->AddItemsWithTitles(titles);
        for (std::size_t i = 0; i < titles.size() && i < tags.size(); ++i)
            if (auto item = sizes->ItemAtIndex(i))
                item->SetTag(tags[i]);
        // A width that is no tag of the table leaves nothing chosen.
        if (!sizes->SelectItemWithTag(m_ribbonWidthInMm))
            sizes->SelectItemAtIndex(-1);
    }
    // The bytes survive the round trip: 200 / 255 is about 0.784, which LineSheetColourByte turns
    // back into 200.
    if (auto well = colorWellButton.lock())
        well->SetColor({m_color.r / 255.0, m_color.g / 255.0, m_color.b / 255.0, 1.0});
}

void RibbonProperties::ribbonSizeSelectionChanged(const std::shared_ptr<Foundation::Object>&)
{
    // With nothing selected the stored width stays as it was.
    if (auto sizes = sizesPopUpButton.lock(); sizes && sizes->SelectedItem())
        setRibbonWidthInMm(int(sizes->SelectedTag()));
}

void RibbonProperties::colorPickerValueChanged(const std::shared_ptr<Foundation::Object>&) { TakeWellColour(); }

void RibbonProperties::TakeWellColour()
{
    if (auto well = colorWellButton.lock()) {
        const Foundation::Colour c = well->Color();
        m_color = {LineSheetColourByte(c.red), LineSheetColourByte(c.green), LineSheetColourByte(c.blue)};
    }
}

bool RibbonProperties::CommitEditing()
{
    // An unloaded window has no edit to end and counts as committed. Taking the focus relies on
    // AcceptsFirstResponder being true; if the switch is refused, OK and Apply do nothing.
    return !IsWindowLoaded() ||
           GetWindow()->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
}

void RibbonProperties::okButtonPressed(const std::shared_ptr<Foundation::Object>&)
{
    // The completion handler is not called on this path; the code goes out through the end of the
    // sheet.
    if (CommitEditing())
        closeWithCode(kOkCode);
}

void RibbonProperties::applyButtonPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitEditing())
        return;
    if (m_completionHandler) {
        // The owner may drop its handler while it runs.
        auto handler = m_completionHandler;
        handler(kApplyCode);
    } else {
        closeWithCode(kOkCode);
    }
}

// Skips CommitEditing, so unfinished text cannot hold the sheet open. Colour and width already
// picked stay in the members, so the owner must go by the code.
void RibbonProperties::cancel(const std::shared_ptr<Foundation::Object>&) { closeWithCode(kCancelCode); }

void RibbonProperties::closeWithCode(long code)
{
    if (!IsWindowLoaded())
        return;
    auto window = GetWindow();
    // When there was no sheet to end, the window closes and the code reaches nobody.
    if (!AppKit::EndSheetOf(window, code))
        window->Close();
}

} // namespace QorSoftware::Studio
