/*
 * Builds the option page of the print panel from tables of rows, registers its three variants as
 * named layouts, and lets the controller load the one its constructor or factory chose. LoadView
 * registers before it loads, so the layout name can be resolved. The controls have no action code:
 * each is bound through the controller to a key in the represented object's dictionary, and the
 * preview's key paths are formed from the same prefix.
 */
#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"

using namespace QorPlatform;

namespace {

constexpr double kRowHeight = 24, kWidth = 360, kMargin = 16;

// The key serves twice: as the control's identifier and as the tail of its binding path.
struct Row {
    const char* key;
    const char* title;
    bool number; // a field for an integer, else a check box
};

// The options of the base panel, top down.
const Row kBaseRows[] = {
    {kQorPrintingScaleDesign, "Scale (%):", true},
    {kQorPrintingGridDesign, "Grid", false},
    {kQorPrintingGridSize, "Grid size (0.1 mm):", true},
    {kQorPrintingDesignDimensions, "Dimensions", false},
    {kQorPrintingDesignHoop, "Hoop", false},
    {kQorPrintingColorInfo, "Color information", false},
    {kQorPrintingDecorationInfo, "Decoration information", false},
    {kQorPrintingDesignNotes, "Notes", false},
    {kQorPrintingDesignSettings, "Settings", false},
    {kQorPrintingExportOptions, "Export options", false},
    {kQorPrintingTechnical, "Technical information", false},
    {kQorPrintingUnitsMetric, "Metric units", false},
};
const Row kOverviewRows[] = {
    {kQorPrintingOverview, "Overview page", false},
    {kQorPrintingOverviewScale, "Overview scale:", true},
    {kQorPrintingOverviewGrid, "Overview grid", false},
};
const Row kAllDesignsRows[] = {{kQorPrintingAllDesigns, "All designs", false}};

// Lays one control row per option, base rows first, then the extra ones. With the three overview
// rows there are 15 rows, so the view is 2 * 16 + 15 * 24 = 392 high.
void BuildPanel(AppKit::LayoutContext& ctx, std::span<const Row> extra)
{
    const size_t rows = std::size(kBaseRows) + extra.size();
    const double height = 2 * kMargin + double(rows) * kRowHeight;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, height));
    // Row positions count up from the bottom edge, so the first row takes the highest y (352 of
    // 392) and each later one steps down 24, which leaves the last at the bottom margin of 16.
    double y = height - kMargin - kRowHeight;
    const auto add = [&](const Row& row) {
        const std::string path = std::string(kPrintOptionKeyPathPrefix) + row.key;
        if (row.number) {
            auto label = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kMargin, y, 180, 20));
            label->SetStringValue(row.title);
            label->SetEditable(false);
            label->SetBezeled(false);
            label->SetDrawsBackground(false);
            auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kMargin + 190, y, 80, 22));
            auto format = Foundation::Make<AppKit::NumberFormatter>();
            format->SetAllowsFloats(false);
            field->SetFormatter(format);
            field->SetIdentifier(row.key);
            view->AddSubview(label);
            view->AddSubview(field);
            ctx.Bind(field, "value", ctx.Owner(), path);
        } else {
            auto box = ctx.Make<AppKit::Button>(Foundation::MakeRect(kMargin, y, kWidth - 2 * kMargin, 20));
            box->SetButtonType(AppKit::ButtonType::Switch);
            box->SetTitle(row.title);
            box->SetIdentifier(row.key);
            view->AddSubview(box);
            ctx.Bind(box, "value", ctx.Owner(), path);
            // Comparing as string_view tests the text; two const char pointers would compare
            // addresses. The negated binding keeps this box enabled just while
            // disableExportOptions is false.
            if (std::string_view(row.key) == kQorPrintingExportOptions) {
                AppKit::BindingOptions negate;
                negate.transformerName = Foundation::kNegateBooleanTransformerName;
                ctx.Bind(box, "enabled", ctx.Owner(), "disableExportOptions", negate);
            }
        }
        y -= kRowHeight;
    };
    for (const Row& row : kBaseRows)
        add(row);
    for (const Row& row : extra)
        add(row);
    ctx.Connect("view", view);
}

} // namespace

void RegisterPrintAccessoryLayouts()
{
    // Each LoadView comes through here, so the flag keeps the layouts from being added again, also
    // when two threads arrive together.
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({
            {kPrintAccessoryLayout, [](AppKit::LayoutContext& ctx) { BuildPanel(ctx, {}); }},
            {kPrintAccessoryWithOverviewLayout, [](AppKit::LayoutContext& ctx) { BuildPanel(ctx, kOverviewRows); }},
            {kPrintAccessoryWithAllDesignsLayout, [](AppKit::LayoutContext& ctx) { BuildPanel(ctx, kAllDesignsRows); }},
        });
    });
}

void PrintAccessoryVC::Describe(Foundation::ClassBuilder<PrintAccessoryVC>& c)
{
    c.Property(
        "disableExportOptions", [](const PrintAccessoryVC& vc) { return vc.disableExportOptions(); },
        [](PrintAccessoryVC& vc, const Foundation::Value& v) { vc.setDisableExportOptions(v.AsBool()); });
}

std::shared_ptr<PrintAccessoryVC> PrintAccessoryVC::initWithOverview()
{
    // The constructor that takes a layout is protected, so std::make_shared cannot reach it; a
    // member may call new.
    return std::shared_ptr<PrintAccessoryVC>(new PrintAccessoryVC(kPrintAccessoryWithOverviewLayout));
}

std::shared_ptr<PrintAccessoryVC> PrintAccessoryVC::initWithAllDesigns()
{
    return std::shared_ptr<PrintAccessoryVC>(new PrintAccessoryVC(kPrintAccessoryWithAllDesignsLayout));
}

void PrintAccessoryVC::LoadView()
{
    RegisterPrintAccessoryLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

std::vector<AppKit::PrintSummaryItem> PrintAccessoryVC::LocalizedSummaryItems() const
{
    // Returns a copy made under the lock, so a setter on another thread cannot change the list
    // while the caller reads it.
    const std::lock_guard<std::mutex> guard(m_summaryLock);
    return m_summary;
}

void PrintAccessoryVC::setLocalizedSummaryItems(std::vector<AppKit::PrintSummaryItem> items)
{
    const std::lock_guard<std::mutex> guard(m_summaryLock);
    m_summary = std::move(items);
}

std::set<std::string> PrintAccessoryVC::KeyPathsForValuesAffectingPreview() const
{
    // Covers each key of the settings table, also those with no control on this page, for example
    // representedObject.dictionary.qorPrintingFadeLevel.
    std::set<std::string> paths;
    for (const auto& [key, unused] : PrintSettings::Keys())
        paths.insert(std::string(kPrintOptionKeyPathPrefix) + key);
    return paths;
}

void PrintAccessoryVC::setDisableExportOptions(bool on)
{
    // Going through SetObserved instead of a plain assignment lets the bound check box follow the
    // change.
    Foundation::SetObserved(*this, "disableExportOptions", m_disableExportOptions, on);
}
