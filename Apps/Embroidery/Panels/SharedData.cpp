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

int32_t ConfigureSettings::gridSize() const
{
    auto* defaults = EditorDefaults();
    const QorPlatform::Foundation::Value stored = defaults ? defaults->ObjectForKey(kGridSizeKey) : QorPlatform::Foundation::Value();
    const double v = stored.IsNumber() ? stored.AsDouble() : double(kDefaultGridSize);
    return std::isfinite(v) && v == std::floor(v) && v >= kMinGridSize && v <= kMaxGridSize ? int32_t(v) : kDefaultGridSize;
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

FontIsEditedCentre& NtfyFontIsEdited()
{
    static FontIsEditedCentre centre;
    return centre;
}

} // namespace QorSoftware::Studio
