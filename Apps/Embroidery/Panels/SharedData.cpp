#include "Apps/Embroidery/Panels/SharedData.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "Platform/AppKit/Application.h"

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
    if (auto* defaults = EditorDefaults()) {
        const auto stored = defaults->ObjectForKey(kHoopDataKey);
        if (const auto* bytes = stored.Bytes(); bytes && !bytes->empty()) {
            auto hoop = std::make_shared<QORHoopIdentifier>();
            hoop->setDatabase(database.get());
            if (hoop->setFromData(*bytes))
                return hoop;
        }
    }
    return QORHoopIdentifier::defaultHoopPreferring(kPreferredDefaultHoopId, database.get());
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
