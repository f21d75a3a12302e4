/*
 * Serves the editor's preferences by string key, from two stores. Persistent settings live in the
 * user defaults: one table of keys, kinds and fallbacks drives their registration, their described
 * properties and the check on keyed writes. Export options live in a map that the constructor
 * fills from the shared export preferences, and LoadExportProcessingSettings later turns them into
 * the exporter's record. Typed readers go through NumberForKey and replace a value that is not a
 * number with zero or false. SharedData makes the settings object on first use, and that
 * construction registers the defaults before a caller can read through it.
 */
#include "Apps/Modify/SharedData.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/AppliqueData.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Modify {

using namespace QorPlatform;
using Foundation::Value;

// A setting has to be listed here to work fully: SetNumberForKey drops a write to an unlisted key,
// and Describe and RegisterSettingDefaults walk this same table. The kind decides how the fallback
// is converted and whether a write is rounded.
const std::vector<SettingKey>& RegisteredSettingKeys()
{
    using K = SettingKind;
    static const std::vector<SettingKey> keys = {
        {"gridSize", K::Float, 5.0},
        {"warnDesignsWillBeFixed", K::Bool, 1},
        {"addTrimsOnOpen", K::Bool, 0},
        {"bastingStitchLength", K::Float, 4.0},
        {"bastingMargin", K::Float, 5.0},
        {"stitchOptSensitivity", K::Integer, 0},
        {"stitchOptMinSignificantLength", K::Integer, 10},
        {"changeDensityFromStandardCheck", K::Bool, 1},
        {"changeDensityFromStandard", K::Integer, 0},
        {"fillPatternSensitivityCheck", K::Bool, 1},
        {"fillPatternSensitivity", K::Integer, 5},
        {"maxFillStitchLengthCheck", K::Bool, 1},
        {"maxFillStitchLength", K::Float, 5.0},
        {"maxSatinStitchLengthBeforeConvCheck", K::Bool, 1},
        {"maxSatinStitchLengthBeforeConv", K::Float, 15.0},
        {"singleStitchLengthCheck", K::Bool, 1},
        {"singleStitchLength", K::Float, 2.0},
        {"optimizeDesignAfterResize", K::Bool, 1},
        {"cutworkNeedleType", K::Integer, 0},
        {"cutworkTabs", K::Bool, 1},
        {"cutworkTabDistance", K::Float, 30.0},
        {"cutworkStabilizeBefore", K::Bool, 1},
        {"cutworkStabilizeAfter", K::Bool, 1},
        {"cutworkStabilizingLength", K::Float, 2.0},
        // Registered as the integer 1, so it reads as 1.0.
        {"cutworkStabilizingDistance", K::Float, 1},
        {"defaultGhostMode", K::Bool, 1},
        {"defaultResizeMode", K::Bool, 0},
        {"gridState", K::Integer, 5},
        {"borderDensity", K::Integer, 4},
        {"borderWidth", K::Float, 4.0},
        {"borderUnderlay", K::Bool, 1},
        {"appliqueRunningStitchLength", K::Float, 2.0},
        {"appliqueDoubleStitchLength", K::Float, 2.0},
        {"appliqueMethod", K::Integer, 0},
        {kDefaultHoopKey, K::Data, 0},
    };
    return keys;
}

namespace {

// Compares the text of the keys one by one. The returned pointer aims into the static table, so it
// stays valid; an unknown key gives null, which callers must test.
const SettingKey* FindSettingKey(const std::string& key)
{
    for (const auto& k : RegisteredSettingKeys())
        if (key == k.key)
            return &k;
    return nullptr;
}

// Turns the table's double into the type that its kind calls for, so a Bool fallback of 1 is
// registered as true and an Integer fallback of 10 as the integer 10.
Value RegisteredValue(const SettingKey& k)
{
    switch (k.kind) {
    case SettingKind::Bool:
        return Value(k.fallback != 0);
    case SettingKind::Integer:
        return Value(int64_t(k.fallback));
    case SettingKind::Float:
        // The one float registered as an integer keeps that form.
        return k.fallback == std::floor(k.fallback) && std::string(k.key) == "cutworkStabilizingDistance"
                   ? Value(int64_t(k.fallback))
                   : Value(k.fallback);
    // An empty byte array stands for no hoop chosen: defaultHoop tests for it and then goes to the
    // remembered or default hoop.
    case SettingKind::Data:
        return Value(std::vector<uint8_t>{});
    }
    return {};
}

// A number that is not finite reads as nothing rather than as a huge grid.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0; }

} // namespace

// The order of the four objects matters, because stitchType indexes them: 0 satin, 1 triple, 2
// running, 3 motif.
BorderProperties::BorderProperties()
    : m_obj{std::make_shared<ShapeListObjects::SSatinLine>(), std::make_shared<ShapeListObjects::STripleStitch>(),
            std::make_shared<ShapeListObjects::SRunningStitch>(), std::make_shared<ShapeListObjects::SMotifLine>()},
      applique(std::make_shared<QorSoftware::Qh4::AppliqueData>())
{
}

int32_t RoundSettingToInt32(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Both signs are rounded by magnitude: 2.5 gives floor(3.0) = 3, and -2.5 gives -floor(3.0) =
    // -3. A plain floor(v + 0.5) would turn -2.5 into -2.
    const double r = v > 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // The clamp must come before the cast, since converting a double outside the int32_t range is
    // undefined.
    return int32_t(std::clamp(r, lo, hi));
}

void ConfigureSettings::Describe(Foundation::ClassBuilder<ConfigureSettings>& c)
{
    for (const auto& k : RegisteredSettingKeys()) {
        // The hoop gets no generic property, as its bytes are written through setDefaultHoop.
        if (k.kind == SettingKind::Data)
            continue;
        // The lambdas capture their own copy of the key, so they remain usable after the loop has
        // ended.
        const std::string key = k.key;
        c.Property(k.key, [key](const ConfigureSettings& s) { return s.NumberForKey(key); },
                   [key](ConfigureSettings& s, const Value& v) { s.SetNumberForKey(key, v); });
    }
    // These properties read and write the map instead of the user defaults, so a change made
    // through them lasts no longer than the settings object.
    for (const auto& key : InMemoryExportKeys())
        c.Property(key.c_str(), [key](const ConfigureSettings& s) { return s.InMemoryValue(key); },
                   [key](ConfigureSettings& s, const Value& v) { s.SetInMemoryValue(key, v); });
    c.Property("asDictionary", [](const ConfigureSettings& s) { return s.asDictionary(); });
}

const std::vector<std::string>& ConfigureSettings::InMemoryExportKeys()
{
    static const std::vector<std::string> keys = {"combine",         "removeOverlap", "colorSort", "optimizeStLength",
                                                  "stLengthSensitivity", "minStitchLength", "splitMethod", "tolerance",
                                                  "compensation",    "alignmentStitches"};
    return keys;
}

// A key that was never set gives an empty Value rather than an error.
Value ConfigureSettings::InMemoryValue(const std::string& key) const
{
    const auto it = m_inMemory.find(key);
    return it == m_inMemory.end() ? Value() : it->second;
}

// Adds or replaces the entry without checking the key against InMemoryExportKeys, so a misspelt
// key is stored under its own name and is not found by the readers.
void ConfigureSettings::SetInMemoryValue(const std::string& key, Value value) { m_inMemory[key] = std::move(value); }

// Copies the in-memory options into the caller's record, translating preference numbers into the
// exporter's enumerations. The alignmentStitches option is not among those copied.
void LoadExportProcessingSettings(QorSoftware::Export::ProcessingSettings& settings)
{
    using P = QorSoftware::Export::ProcessingSettings;
    const auto& s = SharedData::configureSettings();
    // Values are held as 64-bit integers, so they are clamped before narrowing; a plain cast could
    // wrap a large number into an unrelated one.
    auto number = [&s](const char* key) { return int32_t(std::clamp<int64_t>(s.InMemoryValue(key).AsInteger(), INT32_MIN, INT32_MAX)); };
    settings.combine = s.InMemoryValue("combine").AsBool();
    settings.removeOverlap = s.InMemoryValue("removeOverlap").AsBool();
    settings.colorSort = s.InMemoryValue("colorSort").AsBool();
    settings.optimizeStitchLength = s.InMemoryValue("optimizeStLength").AsBool();
    // The preferences' sensitivities 160, 140 and 120 are the optimiser's choices 0 to 2.
    const int32_t sensitivity = number("stLengthSensitivity");
    // 140 picks removalSens1 and 120 picks removalSens2; 160 and any other number, including the 0
    // of an unset option, fall to removalSens0.
    settings.optimizerOptions.removalSensChoice = sensitivity == 140   ? P::removalSens1
                                                  : sensitivity == 120 ? P::removalSens2
                                                                       : P::removalSens0;
    // The floor is 6, so a preference of 4 becomes 6 while 9 stays 9.
    settings.optimizerOptions.minLength = std::max(number("minStitchLength"), kMinExportStitchLength);
    // Just the value 1 selects the straight line method; any other number means the intelligent
    // one.
    settings.splitMethod = number("splitMethod") == 1 ? P::splitMethodStraightLine : P::splitMethodIntelligent;
    settings.splitOptions.intelligentTolerance = number("tolerance");
    const int32_t compensation = number("compensation");
    // The range test guards the cast to the enumeration: 0 to 2 pass through, while -1 or 3
    // becomes none.
    settings.splitOptions.straightLineCompensation =
        compensation >= 0 && compensation <= 2 ? P::SplitOptions::StraightLineCompensation(compensation) : P::SplitOptions::none;
}

void ConfigureSettings::RegisterSettingDefaults(Foundation::UserDefaults& defaults)
{
    Foundation::ValueDictionary registered;
    for (const auto& k : RegisteredSettingKeys())
        registered[k.key] = RegisteredValue(k);
    defaults.RegisterDefaults(registered);
}

ConfigureSettings::ConfigureSettings()
{
    // Without user defaults the registration is skipped, but the export options below are still
    // filled in.
    if (auto* defaults = Defaults())
        RegisterSettingDefaults(*defaults);
    const auto shared = QorSoftware::ObjC::ReadSharedExportPreferences();
    // The preferences are copied once, here. The keys must match the spelling in
    // InMemoryExportKeys, which differs from some field names: optimizeStLength holds
    // optimizeStitchLength.
    m_inMemory = {
        {"combine", Value(shared.combine)},
        {"removeOverlap", Value(shared.removeOverlap)},
        {"colorSort", Value(shared.colorSort)},
        {"optimizeStLength", Value(shared.optimizeStitchLength)},
        {"stLengthSensitivity", Value(int64_t(shared.optimizeParams.stitchLengthSensitivity))},
        {"minStitchLength", Value(int64_t(shared.optimizeParams.minStitchLength))},
        {"splitMethod", Value(int64_t(shared.splitParams.method))},
        {"tolerance", Value(int64_t(shared.splitParams.intelligentTolerance))},
        {"compensation", Value(int64_t(shared.splitParams.straightLineCompensation))},
        {"alignmentStitches", Value(shared.addAlignmentStitchesForTurnableHoop)},
    };
}

Foundation::UserDefaults* ConfigureSettings::Defaults() const { return AppKit::Application::Shared()->Defaults(); }

// Returns the stored object as it is, whatever its type; defaultHoop uses it to fetch bytes.
// Without user defaults the result is an empty Value.
Value ConfigureSettings::NumberForKey(const std::string& key) const
{
    auto* defaults = Defaults();
    return defaults ? defaults->ObjectForKey(key) : Value();
}

void ConfigureSettings::SetNumberForKey(const std::string& key, const Value& value)
{
    auto* defaults = Defaults();
    const SettingKey* k = FindSettingKey(key);
    // Unregistered keys and the hoop's bytes are refused silently, so a caller gets no sign that
    // nothing was stored.
    if (!defaults || !k || k->kind == SettingKind::Data)
        return;
    if (k->kind == SettingKind::Integer) {
        const double v = value.AsDouble();
        // Not a number, infinite or past the 32-bit range: nothing is stored.
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<int32_t>::max()))
            return;
        // Rounds before storing, so 10.6 typed into an integer setting is kept as 11.
        defaults->SetObject(key, Value(int64_t(RoundSettingToInt32(v))));
        return;
    }
    // Float and Bool settings are stored as given; a number that is not finite is dealt with on
    // reading, by FloatValue.
    defaults->SetObject(key, value);
}

double ConfigureSettings::FloatValue(const std::string& key) const
{
    // Passing through float limits the result to single precision. A value that is not a number
    // gives 0, not the table's fallback.
    const Value v = NumberForKey(key);
    return v.IsNumber() ? double(float(FiniteOrZero(v.AsDouble()))) : 0.0;
}

bool ConfigureSettings::BoolValue(const std::string& key) const
{
    // A value that is not a number reads as false, even for a setting whose registered default is
    // true.
    const Value v = NumberForKey(key);
    return v.IsNumber() && v.AsBool();
}

int64_t ConfigureSettings::IntegerValue(const std::string& key) const
{
    // The result keeps 64 bits, so callers that need an int32_t clamp it themselves, as
    // resizeParameters does.
    const Value v = NumberForKey(key);
    return v.IsNumber() ? v.AsInteger() : 0;
}

std::shared_ptr<QORHoopIdentifier> ConfigureSettings::defaultHoop() const
{
    auto database = SharedData::hoopDatabase();
    const Value stored = NumberForKey(kDefaultHoopKey);
    // Once bytes are stored, the result of decoding them is returned directly, without a second
    // try at the default hoop.
    if (const auto* bytes = stored.Bytes(); bytes && !bytes->empty())
        return QORHoopIdentifier::hoopIdentifierWithData(*bytes, database.get());
    return QORHoopIdentifier::rememberedOrDefaultHoop({}, database.get());
}

void ConfigureSettings::setDefaultHoop(const QORHoopIdentifier* hoop)
{
    auto* defaults = Defaults();
    // A null hoop leaves the stored choice as it was. The write goes straight to the user defaults
    // because SetNumberForKey refuses settings of kind Data.
    if (hoop && defaults)
        defaults->SetObject(kDefaultHoopKey, Value(hoop->data()));
}

ResizeParameters ConfigureSettings::resizeParameters() const
{
    // Converts millimetres to tenths when the matching check is on: 15.0 becomes 150. With the
    // check off the result is kNoResizeLimit, 1000 in the same unit, whatever length is stored.
    auto length = [this](const char* check, const char* key) {
        return BoolValue(check) ? RoundSettingToInt32(float(FloatValue(key)) * 10.0f) : kNoResizeLimit;
    };
    ResizeParameters r;
    r.fillSensitivity = BoolValue("fillPatternSensitivityCheck")
                            ? int32_t(std::clamp<int64_t>(IntegerValue("fillPatternSensitivity"), INT32_MIN, INT32_MAX))
                            : 0;
    r.singleLength = length("singleStitchLengthCheck", "singleStitchLength");
    r.maxSatinLength = length("maxSatinStitchLengthBeforeConvCheck", "maxSatinStitchLengthBeforeConv");
    r.maxFillLength = length("maxFillStitchLengthCheck", "maxFillStitchLength");
    // The setting is shifted down by 20: 0 gives -20, 20 gives 0 and 25 gives 5. With the check
    // off the result is -20, the same as for a stored 0.
    r.densityChange = BoolValue("changeDensityFromStandardCheck")
                          ? int32_t(std::clamp<int64_t>(IntegerValue("changeDensityFromStandard") - kDensityChangeBase,
                                                        INT32_MIN, INT32_MAX))
                          : -kDensityChangeBase;
    return r;
}

ConfigureSettings& SharedData::configureSettings()
{
    // The lock is held while the first call constructs the settings, so the ConfigureSettings
    // constructor must not call this function, directly or through a helper: the mutex is not
    // recursive.
    static std::mutex lock;
    std::lock_guard guard(lock);
    // Never released: views observe it until the process ends.
    static auto* settings = new std::shared_ptr<ConfigureSettings>(Foundation::Make<ConfigureSettings>());
    return **settings;
}

std::shared_ptr<const QorSoftware::Hoops::IDatabase> SharedData::hoopDatabase()
{
    static std::mutex lock;
    std::lock_guard guard(lock);
    static std::shared_ptr<const QorSoftware::Hoops::IDatabase> database;
    // A failed load leaves the pointer null, so the next call tries again; a catalogue once loaded
    // is kept and shared. Loading under the lock keeps simultaneous first callers from loading it
    // twice.
    if (!database)
        database = QorSoftware::Hoops::UserInterfaceHoopCatalogue();
    return database;
}

} // namespace Modify
