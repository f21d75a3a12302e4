#include "Apps/Embroidery/Panels/SharedData.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "Platform/AppKit/Application.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <cmath>

namespace QorSoftware::Studio {

namespace {
QorPlatform::Foundation::UserDefaults* EditorDefaults()
{
    return QorPlatform::AppKit::Application::Shared()->Defaults();
}
} // namespace

bool ConfigureSettings::isMetric() const
{
    auto engine = EmbroideryEditing::ConfigureSettings::get();
    return engine ? engine->isMetric() : true;
}

std::shared_ptr<QORHoopIdentifier> ConfigureSettings::defaultHoop() const
{
    auto database = SharedData::Shared().hoopDatabase();
    std::span<const uint8_t> remembered;
    QorPlatform::Foundation::Value stored;
    if (auto* defaults = EditorDefaults()) {
        stored = defaults->ObjectForKey(kHoopDataKey);
        if (const auto* bytes = stored.Bytes())
            remembered = *bytes;
    }
    return QORHoopIdentifier::rememberedOrDefaultHoop(remembered, database.get());
}

int32_t ConfigureSettings::viewMode()
{
    if (!m_viewMode) {
        m_viewMode = kDefaultViewMode;
        if (auto* defaults = EditorDefaults()) {
            const QorPlatform::Foundation::Value stored = defaults->ObjectForKey(kViewModeKey);
            const double v = stored.IsNumber() ? stored.AsDouble() : -1;
            if (v == 0 || v == 1 || v == 2)
                m_viewMode = int32_t(v);
        }
    }
    return *m_viewMode;
}

namespace {

QorPlatform::Foundation::Value StoredEditorValue(const char* key)
{
    auto* defaults = EditorDefaults();
    return defaults ? defaults->ObjectForKey(key) : QorPlatform::Foundation::Value();
}

int32_t StoredWholeNumber(const char* key, int32_t fallback, int32_t least, int32_t most)
{
    const QorPlatform::Foundation::Value stored = StoredEditorValue(key);
    const double v = stored.IsNumber() ? stored.AsDouble() : double(fallback);
    return std::isfinite(v) && v == std::floor(v) && v >= least && v <= most ? int32_t(v) : fallback;
}

bool StoredSwitch(const char* key, bool fallback)
{
    const QorPlatform::Foundation::Value stored = StoredEditorValue(key);
    if (!stored.IsNumber() || !std::isfinite(stored.AsDouble()))
        return fallback;
    return stored.AsDouble() != 0;
}

void StoreEditorValue(const char* key, QorPlatform::Foundation::Value value)
{
    if (auto* defaults = EditorDefaults())
        defaults->SetObject(key, std::move(value));
}

} // namespace

void ConfigureSettings::RegisterApplicationDefaults()
{
    using QorPlatform::Foundation::Value;
    auto* defaults = EditorDefaults();
    if (!defaults)
        return;
    defaults->RegisterDefaults({{kGridSizeKey, Value(int64_t(kDefaultGridSize))},
                                {kRemoveOverlapForMergeKey, Value(true)},
                                {kResizeNotRescaleKey, Value(false)},
                                {kViewModeKey, Value(int64_t(kDefaultViewMode))},
                                {kPieceMarginSizeKey, Value(int64_t(kDefaultPieceMarginSize))},
                                {kOverridePieceMarginKey, Value(false)},
                                {kOverrideMatchPlacementLineKey, Value(false)}});
}

int32_t ConfigureSettings::gridSize() const { return StoredWholeNumber(kGridSizeKey, kDefaultGridSize, kMinGridSize, kMaxGridSize); }

void ConfigureSettings::setGridSize(int32_t size)
{
    if (size >= kMinGridSize && size <= kMaxGridSize)
        StoreEditorValue(kGridSizeKey, QorPlatform::Foundation::Value(int64_t(size)));
}

bool ConfigureSettings::removeOverlapForMerge() const { return StoredSwitch(kRemoveOverlapForMergeKey, true); }
void ConfigureSettings::setRemoveOverlapForMerge(bool on) { StoreEditorValue(kRemoveOverlapForMergeKey, QorPlatform::Foundation::Value(on)); }
bool ConfigureSettings::resizeNotRescale() const { return StoredSwitch(kResizeNotRescaleKey, false); }
void ConfigureSettings::setResizeNotRescale(bool on) { StoreEditorValue(kResizeNotRescaleKey, QorPlatform::Foundation::Value(on)); }

int32_t ConfigureSettings::appliquePieceMarginSize() const
{
    return StoredWholeNumber(kPieceMarginSizeKey, kDefaultPieceMarginSize, kMinPieceMarginSize, kMaxPieceMarginSize);
}

void ConfigureSettings::setAppliquePieceMarginSize(int32_t size)
{
    if (size >= kMinPieceMarginSize && size <= kMaxPieceMarginSize)
        StoreEditorValue(kPieceMarginSizeKey, QorPlatform::Foundation::Value(int64_t(size)));
}

bool ConfigureSettings::appliqueOverridePieceMargin() const { return StoredSwitch(kOverridePieceMarginKey, false); }
void ConfigureSettings::setAppliqueOverridePieceMargin(bool on) { StoreEditorValue(kOverridePieceMarginKey, QorPlatform::Foundation::Value(on)); }
bool ConfigureSettings::appliqueOverrideMatchPlacementLine() const { return StoredSwitch(kOverrideMatchPlacementLineKey, false); }
void ConfigureSettings::setAppliqueOverrideMatchPlacementLine(bool on)
{
    StoreEditorValue(kOverrideMatchPlacementLineKey, QorPlatform::Foundation::Value(on));
}

void ConfigureSettings::setViewMode(int32_t mode)
{
    if (mode < 0 || mode > 2)
        return;
    m_viewMode = mode;
    if (auto* defaults = EditorDefaults())
        defaults->SetObject(kViewModeKey, QorPlatform::Foundation::Value(int64_t(mode)));
}

uint32_t ConfigureSettings::realSize() const { return uint32_t(QORConfigureSettingsBase::CurrentRealSize()); }

float ConfigureSettings::realSizeAsScale() const
{
    const float scale = QorPlatform::Foundation::Make<QORConfigureSettingsBase>()->RealSizeAsScale();
    return std::isfinite(scale) && scale > 0 ? scale : float(QORConfigureSettingsBase::kDefaultRealSize) / 100.0f;
}

void ConfigureSettings::setDefaultHoop(const QORHoopIdentifier* hoop)
{
    auto* defaults = EditorDefaults();
    if (!hoop || !defaults || !hoop->IsUsable())
        return;
    defaults->SetObject(kHoopDataKey, QorPlatform::Foundation::Value(hoop->data()));
}

SharedData& SharedData::Shared()
{
    static SharedData shared;
    return shared;
}

std::shared_ptr<const Hoops::IDatabase> SharedData::hoopDatabase()
{
    std::lock_guard lock(m_mutex);
    if (!m_hoopsMade) {
        m_hoops = Hoops::UserInterfaceHoopCatalogue();
        // A catalogue that cannot be read now is asked for again next time.
        m_hoopsMade = m_hoops != nullptr;
    }
    return m_hoops;
}

double SharedData::ColourDistanceBetweenColour(uint32_t colour1, uint32_t colour2)
{
    const int64_t r1 = colour1 & 0xFF, g1 = (colour1 >> 8) & 0xFF, b1 = (colour1 >> 16) & 0xFF;
    const int64_t r2 = colour2 & 0xFF, g2 = (colour2 >> 8) & 0xFF, b2 = (colour2 >> 16) & 0xFF;
    const int64_t m = (r1 + r2) / 2, dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    const uint64_t d = (uint64_t((512 + m) * dr * dr) >> 8) + uint64_t(4 * dg * dg) + (uint64_t((767 - m) * db * db) >> 8);
    return std::sqrt(double(d));
}

FontIsEditedCentre& NtfyFontIsEdited()
{
    static FontIsEditedCentre centre;
    return centre;
}

} // namespace QorSoftware::Studio
