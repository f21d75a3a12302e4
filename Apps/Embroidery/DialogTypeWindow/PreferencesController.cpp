#include "Apps/Embroidery/DialogTypeWindow/PreferencesController.h"

#include "Apps/Embroidery/DialogTypeWindow/SheetLayout.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

constexpr double kPreferencesWidth = 380, kPreferencesHeight = 250;
constexpr double kSettingsWidth = 420, kSettingsHeight = 120;
// The longest settings text the sheet takes.
constexpr int32_t kMaxSettingsLength = 4096;

void BuildPreferences(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kPreferencesWidth, kPreferencesHeight));
    auto content = window->ContentView();
    double y = kPreferencesHeight - kSheetInset - kSheetRowHeight;
    AddSheetField(ctx, *content, y, "Grid size:", "gridSizeTF");
    AddSheetStepper(ctx, *content, y, "gridSizeST");
    y -= kSheetRowHeight + kSheetRowGap;
    AddBoundCheckBox(ctx, *content, y, "Remove overlap when merging", "removeOverlap");
    y -= kSheetRowHeight + kSheetRowGap;
    AddSheetField(ctx, *content, y, "Piece margin:", "pieceMarginTF");
    AddSheetStepper(ctx, *content, y, "pieceMarginST");
    y -= kSheetRowHeight + kSheetRowGap;
    AddBoundCheckBox(ctx, *content, y, "Override piece margin", "overridePieceMargin");
    y -= kSheetRowHeight + kSheetRowGap;
    AddBoundCheckBox(ctx, *content, y, "Override match placement line", "overrideMatchPlacementLine");
    AddSheetButtons(ctx, *content, kPreferencesWidth, {{"Cancel", "clickCancel:"}, {"OK", "PreferencesControllerClose:"}});
    ctx.Connect("window", window);
}

void BuildEditSettings(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kSettingsWidth, kSettingsHeight));
    auto content = window->ContentView();
    content->AddSubview(AppKit::TextField::Label("Settings:", Foundation::MakeRect(kSheetInset, 72, 80, 20)));
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kSheetInset + 86, 70, kSettingsWidth - 2 * kSheetInset - 86, 22));
    field->SetIdentifier("settingsTF");
    auto limit = Foundation::Make<QorMaxLengthFormatter>();
    limit->SetMaxLength(kMaxSettingsLength);
    field->SetFormatter(limit);
    content->AddSubview(field);
    ctx.Connect("settingsTF", field);
    ctx.Bind(field, "value", ctx.Owner(), "settings");
    AddSheetButtons(ctx, *content, kSettingsWidth, {{"Cancel", "clickCancel:"}, {"OK", "clickOK:"}});
    ctx.Connect("window", window);
}

void RegisterSettingsSheetLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(PreferencesController::kLayoutName, BuildPreferences);
        AppKit::RegisterLayout(EditSettingsController::kLayoutName, BuildEditSettings);
    });
}

} // namespace

// ---- preferences

void PreferencesController::Describe(Foundation::ClassBuilder<PreferencesController>& c)
{
    using C = PreferencesController;
    c.Property("gridSize", &C::gridSize, &C::setGridSize)
        .Property("removeOverlap", &C::removeOverlap, &C::setRemoveOverlap)
        .Property("pieceMargin", &C::pieceMargin, &C::setPieceMargin)
        .Property("overridePieceMargin", &C::overridePieceMargin, &C::setOverridePieceMargin)
        .Property("overrideMatchPlacementLine", &C::overrideMatchPlacementLine, &C::setOverrideMatchPlacementLine)
        .Outlet("gridSizeTF", &C::gridSizeTF)
        .Outlet("gridSizeST", &C::gridSizeST)
        .Outlet("pieceMarginTF", &C::pieceMarginTF)
        .Outlet("pieceMarginST", &C::pieceMarginST)
        .Action("PreferencesControllerClose:", &C::PreferencesControllerClose)
        .Action("clickCancel:", &C::clickCancel);
}

PreferencesController::PreferencesController()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterSettingsSheetLayouts();
}

PreferencesController::~PreferencesController() { m_unbinder->UnbindAll(); }

void PreferencesController::setGridSize(int32_t millimetres)
{
    Foundation::SetObserved(*this, "gridSize", m_gridSize, millimetres);
}

void PreferencesController::setRemoveOverlap(bool on) { Foundation::SetObserved(*this, "removeOverlap", m_removeOverlap, on); }

void PreferencesController::setPieceMargin(float millimetres)
{
    Foundation::SetObserved(*this, "pieceMargin", m_pieceMargin, std::isfinite(millimetres) ? millimetres : 0.0f);
}

void PreferencesController::setOverridePieceMargin(bool on)
{
    Foundation::SetObserved(*this, "overridePieceMargin", m_overridePieceMargin, on);
}

void PreferencesController::setOverrideMatchPlacementLine(bool on)
{
    Foundation::SetObserved(*this, "overrideMatchPlacementLine", m_overrideMatchPlacementLine, on);
}

void PreferencesController::loadFromSettings(const ConfigureSettings& settings)
{
    isMetric = settings.isMetric();
    const int32_t grid = settings.gridSize();
    const float shownGrid = m_lengths.Show("gridSize", grid);
    setGridSize(grid / 10);
    m_lengths.Reshown("gridSize", shownGrid, float(m_gridSize));
    setRemoveOverlap(settings.removeOverlapForMerge());
    setPieceMargin(m_lengths.Show("pieceMargin", settings.appliquePieceMarginSize()));
    setOverridePieceMargin(settings.appliqueOverridePieceMargin());
    setOverrideMatchPlacementLine(settings.appliqueOverrideMatchPlacementLine());
}

int32_t PreferencesController::gridSizeTenths() const { return m_lengths.Store<int32_t>("gridSize", m_gridSize); }

int32_t PreferencesController::pieceMarginTenths() const
{
    if (const auto stored = m_lengths.Untouched("pieceMargin", m_pieceMargin))
        return int32_t(*stored);
    // Truncated toward zero, as the margin has always been stored.
    const double tenths = std::trunc(double(m_pieceMargin) * 10);
    return int32_t(std::clamp(tenths, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

void PreferencesController::storeToSettings(ConfigureSettings& settings) const
{
    settings.setRemoveOverlapForMerge(m_removeOverlap);
    settings.setGridSize(gridSizeTenths());
    settings.setAppliquePieceMarginSize(pieceMarginTenths());
    settings.setAppliqueOverridePieceMargin(m_overridePieceMargin);
    settings.setAppliqueOverrideMatchPlacementLine(m_overrideMatchPlacementLine);
}

void PreferencesController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto self = shared_from_this();
    if (auto field = gridSizeTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(isMetric ? 0 : 2, self, field, gridSizeST.lock(), "gridSize",
                                                     kLeastGridSize, kMostGridSize, m_unbinder);
    if (auto field = pieceMarginTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(isMetric ? 1 : 3, self, field, pieceMarginST.lock(), "pieceMargin",
                                                     kLeastPieceMargin, kMostPieceMargin, m_unbinder);
}

void PreferencesController::PreferencesControllerClose(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    // The bindings hold the sheet; they go with it.
    m_unbinder->UnbindAll();
    AppKit::EndSheetOf(GetWindow(), 1);
}

void PreferencesController::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    m_unbinder->UnbindAll();
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, 0);
}

// ---- the settings text

void EditSettingsController::Describe(Foundation::ClassBuilder<EditSettingsController>& c)
{
    using C = EditSettingsController;
    c.Property("settings", &C::settings, &C::setSettings)
        .Outlet("settingsTF", &C::settingsTF)
        .Action("clickOK:", &C::clickOK)
        .Action("clickCancel:", &C::clickCancel);
}

EditSettingsController::EditSettingsController() : WindowController(kLayoutName) { RegisterSettingsSheetLayouts(); }

void EditSettingsController::setSettings(std::string text)
{
    Foundation::SetObserved(*this, "settings", m_settings, std::move(text));
}

void EditSettingsController::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    AppKit::EndSheetOf(GetWindow(), 1);
}

void EditSettingsController::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, 0);
}

} // namespace QorSoftware::Studio
