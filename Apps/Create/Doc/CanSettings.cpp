/*
 * Keeps a map from object type to template object and copies a template's properties onto other
 * objects. The shared set is built at first use in two layers: the built-in templates, then those
 * in the user defaults, each of which replaces the template under its key. Storing goes the other
 * way: the templates become a shape list, which is written to a memory stream and kept as bytes.
 * The keys are not passed to the writer; loading derives them again from the objects through
 * CanSettingsKeyOf.
 */
#include "Apps/Create/Doc/CanSettings.h"

#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"

#include <mutex>

namespace QorSoftware::Create {

using namespace ShapeListObjects;
using QorPlatform::Foundation::Value;

namespace {
// Guards the pointer g_groupSettings and its first build.
std::mutex g_canSettingsLock;
std::shared_ptr<ICanSettings> g_groupSettings;

QorPlatform::Foundation::UserDefaults* CanSettingsDefaults()
{
    // Without an application the answer is null, and the callers then neither load nor store.
    auto app = QorPlatform::AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

std::shared_ptr<MyObject> SpecialityFillOf(int32_t subType)
{
    auto fill = std::make_shared<SSpecialityFill>();
    fill->subType = subType;
    return fill;
}
} // namespace

ObjectTypes CanSettingsKeyOf(const MyObject& object)
{
    // Areas are singled out first; without this test an area would be filed under whatever
    // ObjectType answers for its sub-type.
    if (object.ObjectName() == ObjectTypes::Area)
        return ObjectTypes::Area;
    return ObjectType(object, EObjectType::SubType);
}

std::shared_ptr<MyObject> DefaultCanSettings::GetObject(ObjectTypes type) const
{
    const auto it = m_objects.find(type);
    return it == m_objects.end() ? nullptr : it->second;
}

std::vector<CanSettingsEnum> DefaultCanSettings::GetObjects() const
{
    std::vector<CanSettingsEnum> out;
    out.reserve(m_objects.size());
    // std::map walks its keys in ascending order, so no sort is needed. The entries share the
    // stored objects; Copy() is the one that clones.
    for (const auto& [type, object] : m_objects)
        out.push_back({type, object});
    return out;
}

void DefaultCanSettings::SetObject(std::shared_ptr<MyObject> object, std::optional<ObjectTypes> type)
{
    if (!object)
        return;
    // The key is read before the next line moves the object away. A template already under that
    // key is replaced.
    const ObjectTypes key = type ? *type : CanSettingsKeyOf(*object);
    m_objects[key] = std::move(object);
}

std::unique_ptr<ICanSettings> DefaultCanSettings::Copy() const
{
    auto copy = std::make_unique<DefaultCanSettings>();
    // Keys are carried over, not derived again, so an object filed under an explicit type stays
    // there in the copy.
    for (const auto& [type, object] : m_objects)
        if (object)
            copy->m_objects[type] = std::shared_ptr<MyObject>(object->Clone());
    return copy;
}

std::unique_ptr<ICanSettings> MakeDefaultCanSettings() { return std::make_unique<DefaultCanSettings>(); }
std::shared_ptr<ICanSettings> MakeDefaultShCanSettings() { return std::make_shared<DefaultCanSettings>(); }

std::shared_ptr<ICanSettings>& CreateCanSettings::canSettings()
{
    // The test and the build share one lock, so two first callers cannot both build. The functions
    // that fill the set get it as an argument; calling canSettings() from them would lock this
    // non-recursive mutex a second time.
    std::lock_guard lock(g_canSettingsLock);
    if (!g_groupSettings) {
        g_groupSettings = MakeDefaultShCanSettings();
        SetupSomeDefaults(g_groupSettings);
        ReadUserDefaults(g_groupSettings);
    }
    return g_groupSettings;
}

void CreateCanSettings::storeInUserDefaults()
{
    // The pointer is copied under the lock and the writing is done without it. Before the first
    // canSettings() call it is null, WriteSettings answers nothing, and the stored value stays as
    // it was.
    std::shared_ptr<ICanSettings> settings;
    {
        std::lock_guard lock(g_canSettingsLock);
        settings = g_groupSettings;
    }
    auto* defaults = CanSettingsDefaults();
    if (!defaults)
        return;
    if (auto data = WriteSettings(settings))
        defaults->SetObject(kCreateVodSettingsKey, Value(std::move(*data)));
}

void CreateCanSettings::ResetForTesting()
{
    std::lock_guard lock(g_canSettingsLock);
    g_groupSettings.reset();
}

void ApplySettings(const std::shared_ptr<ICanSettings>& settings, MyObject* object, std::optional<ObjectTypes> type)
{
    if (!object || !settings)
        return;
    if (auto templ = settings->GetObject(type ? *type : CanSettingsKeyOf(*object)))
        object->CopyProperties(templ.get());
}

std::shared_ptr<MyObject> AccessSetting(const std::shared_ptr<ICanSettings>& settings, ObjectTypes type)
{
    return settings ? settings->GetObject(type) : nullptr;
}

std::optional<std::vector<uint8_t>> WriteSettings(const std::shared_ptr<ICanSettings>& settings)
{
    if (!settings)
        return std::nullopt;
    CShapeList list;
    for (const auto& entry : settings->GetObjects())
        if (entry.object)
            list.push_back(entry.object);
    if (list.entries().empty())
        return std::nullopt;
    QorSoftware::Archivers::MemoryStreamRW stream;
    // A standard exception from the writer becomes a log line and an empty result, so
    // storeInUserDefaults leaves the earlier stored value in place.
    try {
        Save(list, stream, HoopInfo{}, TextFieldMap{}, nullptr, {}, QorSoftware::nullopt, SchemaWriteVersion(0));
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("The object defaults could not be written: %s", e.what());
        return std::nullopt;
    }
    if (stream.Bytes().empty())
        return std::nullopt;
    return std::move(stream.Bytes());
}

void ReadSettings(const std::vector<uint8_t>& data, const std::shared_ptr<ICanSettings>& settings)
{
    if (data.empty() || !settings)
        return;
    CShapeList list;
    QorSoftware::Archivers::BufferStreamRO stream(data.data(), data.size());
    const uint32_t status = Load(list, stream, {}, {}, {}, {}, {});
    // Just the low byte of the status means failure: 0x0100 passes, 0x0101 does not. The objects
    // are loaded into a separate list, so a failure leaves the settings untouched.
    if (status & 0xFF)
        return;
    for (const auto& wrapper : list.entries())
        if (wrapper && wrapper->object)
            settings->SetObject(wrapper->object);
}

void SetupSomeDefaults(const std::shared_ptr<ICanSettings>& settings)
{
    if (!settings)
        return;
    // The area template owns a fill and a line of its own, separate from the fill and line
    // templates registered below.
    auto area = std::make_shared<SArea>(std::make_unique<SFillStitch>(), false, std::make_unique<SSatinLine>(), false);
    area->appliqueMethod = SArea::PlaceCutAfter;
    settings->SetObject(area, ObjectTypes::Area);
    const std::shared_ptr<MyObject> rows[] = {
        std::make_shared<SFillStitch>(),
        std::make_shared<SEchoFill>(),
        std::make_shared<SMotifFill>(),
        SpecialityFillOf(SSpecialityFill::ShapeFill),
        SpecialityFillOf(SSpecialityFill::Radial),
        SpecialityFillOf(SSpecialityFill::Spiral),
        SpecialityFillOf(SSpecialityFill::Stipple),
        SpecialityFillOf(SSpecialityFill::Contour),
        std::make_shared<SCrosshatchFill>(),
        std::make_shared<SVadadAderFill>(),
        std::make_shared<SCurvedCrosshatchFill>(),
        std::make_shared<SRunningStitch>(),
        std::make_shared<SDoubleStitch>(),
        std::make_shared<SDoubleStitchZZR>(),
        std::make_shared<STripleStitch>(),
        std::make_shared<SSatinLine>(),
        std::make_shared<SMotifLine>(),
        std::make_shared<SSatinArea>(),
        std::make_shared<SContinuousSatin>(),
        std::make_shared<SRichelieuBars>(),
        std::make_shared<SFeatheredSatin>(),
        std::make_shared<STaperedMotifs>(),
    };
    // No type is given, so each row is filed by its own key. The speciality fills are one class
    // told apart by subType, which therefore has to be set beforehand; two rows with the same key
    // would leave just the later one.
    for (const auto& object : rows)
        settings->SetObject(object);
}

void ReadUserDefaults(const std::shared_ptr<ICanSettings>& settings)
{
    auto* defaults = CanSettingsDefaults();
    if (!defaults)
        return;
    const Value stored = defaults->ObjectForKey(kCreateVodSettingsKey);
    // A stored value that is not bytes is passed over. The registered default is empty data, which
    // ReadSettings ignores, so the built-in templates then stand.
    if (const auto* bytes = stored.Bytes())
        ReadSettings(*bytes, settings);
}

void RegisterCanSettingsDefault(QorPlatform::Foundation::UserDefaults& defaults)
{
    defaults.RegisterDefaults({{kCreateVodSettingsKey, Value(std::vector<uint8_t>{})}});
}

} // namespace QorSoftware::Create
