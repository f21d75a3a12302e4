/*
 * Reads and writes the digitizer's preferences and turns them into the parameters for making
 * stitches. Getters go through StoredNumber, which falls back to the registered table when a
 * stored value isn't a number, and setters write straight to the program's defaults. No value is
 * cached here, so a change is seen by the next read. The two felting setters also start a
 * debounced signal, which fires once a burst of edits has settled. The MakeCreateStitchesParams
 * functions start from a common base and differ in how much of the user's settings they apply.
 */
#include "Apps/Create/ConfigureSettings.h"

#include "Apps/Create/SharedData.h"
#include "Apps/Create/Signals.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace QorSoftware::Create {

using namespace QorPlatform;
using Foundation::Value;
using namespace PreferenceKeys;

namespace {

Foundation::UserDefaults* CreateDefaults() { return AppKit::Application::Shared()->Defaults(); }

// The registered defaults, also what a value of the wrong kind reads as.
const Foundation::ValueDictionary& RegisteredPreferences()
{
    // One table serves both initialize, which registers it, and RegisteredPreference, which falls
    // back on it, so the two can't disagree. It is built on first use and then kept.
    static const Foundation::ValueDictionary table{
        {kStitchCreateMinGap, Value(1.0)},       {kSpxLength, Value(2.0)},
        {kFeltingMinimumLength, Value(0.4)},     {kStitchCreateAutoTies, Value(true)},
        {kInsertMode, Value(true)},              {kGridSize, Value(10.0)},
        {kBreakupLength, Value(6.0)},            {kQsColorTolerance, Value(true)},
        {kBreakupStitches, Value(false)},        {kBreakupForFelting, Value(true)},
        {kDefaultHoop, Value(std::vector<uint8_t>{})}, {kSingleMotifId, Value(int64_t(-1))},
        {kSingleMotifWidth, Value(0.0)},         {kSingleMotifHeight, Value(0.0)},
        {kSingleMotifReverse, Value(false)},     {kSingleMotifMirror, Value(false)},
        {kShowFilmstripPanelAtStartup, Value(true)}, {kShowMainPanelAtStartup, Value(true)},
    };
    return table;
}

Value RegisteredPreference(const char* key)
{
    // A key absent from the table gives an empty Value, so a new numeric preference needs an entry
    // here to have a fallback.
    const auto& table = RegisteredPreferences();
    const auto it = table.find(key);
    return it == table.end() ? Value() : it->second;
}

Value StoredNumber(const char* key)
{
    if (auto* defaults = CreateDefaults()) {
        // Guards against a value of the wrong kind: if gridSize holds text, the check fails and
        // the table's 10.0 is used. Boolean preferences take this route too.
        const Value v = defaults->ObjectForKey(key);
        if (v.IsNumber())
            return v;
    }
    return RegisteredPreference(key);
}

double DoublePreference(const char* key) { return StoredNumber(key).AsDouble(); }
bool BoolPreference(const char* key) { return StoredNumber(key).AsBool(); }

// The fraction dropped, within what a float holds of an integer.
float WholePreference(const char* key)
{
    // Truncates towards zero, so 10.9 gives 10 and -2.7 gives -2. Infinity and NaN count as
    // numbers but have no whole part, so they read as the registered default.
    const double v = DoublePreference(key);
    if (!std::isfinite(v))
        return float(RegisteredPreference(key).AsDouble());
    return float(std::trunc(v));
}

void StorePreference(const char* key, const Value& value)
{
    // Without a defaults object the write is dropped, and the getters then go on returning the
    // registered values.
    if (auto* defaults = CreateDefaults())
        defaults->SetObject(key, value);
}

void ApplyFelting(ShapeListObjects::CreateStitchesParams& params, const ConfigureSettings& settings)
{
    // Both branches assign, so whatever needle length the base parameters held is replaced. The
    // registered 0.4 mm becomes 4 units; with felting breakup off, the length is absent, which is
    // different from zero.
    if (settings.breakupForFelting())
        params.feltingNeedleLength = RoundToTenthMillimetres(settings.feltingMinimumLength());
    else
        params.feltingNeedleLength = QorSoftware::nullopt;
}

// The common base of the three parameter sets below. Each of them then sets feltingNeedleLength
// for itself, while removeRedundantColours stays true in all three.
ShapeListObjects::CreateStitchesParams DigitizerDefaults()
{
    ShapeListObjects::CreateStitchesParams params;
    params.feltingNeedleLength = ShapeListObjects::DefaultFeltingNeedleLength();
    params.removeRedundantColours = true;
    return params;
}

} // namespace

int32_t RoundToTenthMillimetres(double millimetres)
{
    const double x = millimetres * 10;
    // NaN must be caught first, because it fails both range comparisons below and would reach the
    // integer cast.
    if (std::isnan(x))
        return 0;
    // The half is added on the side away from zero: 1.25 mm gives 12.5 and then 13, and -1.25 mm
    // gives -13, while 0.44 mm gives 4.4 and then 4.
    const double rounded = x > 0 ? std::trunc(x + 0.5) : -std::trunc(0.5 - x);
    // The limits are tested while the value is still a double, since casting one outside the
    // 32-bit range is undefined in C++. Infinities end up at the limits here too.
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

void ConfigureSettings::Describe(Foundation::ClassBuilder<ConfigureSettings>& c)
{
    c.Property("gridSize", [](const ConfigureSettings& s) { return Value(double(s.gridSize())); });
    c.Property("insertMode", [](const ConfigureSettings& s) { return Value(s.insertMode()); });
}

void ConfigureSettings::initialize()
{
    if (auto* defaults = CreateDefaults())
        defaults->RegisterDefaults(RegisteredPreferences());
    // HOME may be unset, and building a std::string from a null pointer is undefined, so an unset
    // or empty value becomes an empty prefix before the folder name is added.
    const char* home = std::getenv("HOME");
    ObjC::QorInitializeNavLastRootDirectory(std::string(home && *home ? home : "") + kSkeinhubHomeFolder);
}

float ConfigureSettings::stitchCreateMinGap() const { return float(DoublePreference(kStitchCreateMinGap)); }
void ConfigureSettings::setStitchCreateMinGap(float v) { StorePreference(kStitchCreateMinGap, Value(double(v))); }
float ConfigureSettings::spxLength() const { return float(DoublePreference(kSpxLength)); }
void ConfigureSettings::setSpxLength(float v) { StorePreference(kSpxLength, Value(double(v))); }
float ConfigureSettings::feltingMinimumLength() const { return float(DoublePreference(kFeltingMinimumLength)); }
// This setter and setBreakupForFelting change the two values that ApplyFelting reads, and both
// schedule the stitching signal. The value is stored first, so listeners read the new one.
void ConfigureSettings::setFeltingMinimumLength(float v)
{
    StorePreference(kFeltingMinimumLength, Value(double(v)));
    deferredNtfyPreferencesForStitchingChanged();
}
bool ConfigureSettings::stitchCreateAutoTies() const { return BoolPreference(kStitchCreateAutoTies); }
void ConfigureSettings::setStitchCreateAutoTies(bool v) { StorePreference(kStitchCreateAutoTies, Value(v)); }
// The setter stores the value as given and only the getter drops the fraction: setting 12.7 stores
// 12.7 and reads back 12. breakupLength works the same way.
float ConfigureSettings::gridSize() const { return WholePreference(kGridSize); }
void ConfigureSettings::setGridSize(float v) { StorePreference(kGridSize, Value(double(v))); }
float ConfigureSettings::breakupLength() const { return WholePreference(kBreakupLength); }
void ConfigureSettings::setBreakupLength(float v) { StorePreference(kBreakupLength, Value(double(v))); }
bool ConfigureSettings::qsColorTolerance() const { return BoolPreference(kQsColorTolerance); }
void ConfigureSettings::setQsColorTolerance(bool v) { StorePreference(kQsColorTolerance, Value(v)); }
bool ConfigureSettings::breakupStitches() const { return BoolPreference(kBreakupStitches); }
void ConfigureSettings::setBreakupStitches(bool v) { StorePreference(kBreakupStitches, Value(v)); }
bool ConfigureSettings::breakupForFelting() const { return BoolPreference(kBreakupForFelting); }
void ConfigureSettings::setBreakupForFelting(bool v)
{
    StorePreference(kBreakupForFelting, Value(v));
    deferredNtfyPreferencesForStitchingChanged();
}
int32_t ConfigureSettings::singleMotifId() const
{
    const double v = DoublePreference(kSingleMotifId);
    // Checked before the cast, which is undefined for values that don't fit. A stored 3000000000
    // gives -1, the same as the registered default, so callers can't tell the two apart.
    if (!std::isfinite(v) || v < double(std::numeric_limits<int32_t>::min()) || v > double(std::numeric_limits<int32_t>::max()))
        return -1;
    return int32_t(v);
}
void ConfigureSettings::setSingleMotifId(int32_t v) { StorePreference(kSingleMotifId, Value(int64_t(v))); }
float ConfigureSettings::singleMotifWidth() const { return float(DoublePreference(kSingleMotifWidth)); }
void ConfigureSettings::setSingleMotifWidth(float v) { StorePreference(kSingleMotifWidth, Value(double(v))); }
float ConfigureSettings::singleMotifHeight() const { return float(DoublePreference(kSingleMotifHeight)); }
void ConfigureSettings::setSingleMotifHeight(float v) { StorePreference(kSingleMotifHeight, Value(double(v))); }
bool ConfigureSettings::singleMotifReverse() const { return BoolPreference(kSingleMotifReverse); }
void ConfigureSettings::setSingleMotifReverse(bool v) { StorePreference(kSingleMotifReverse, Value(v)); }
bool ConfigureSettings::singleMotifMirror() const { return BoolPreference(kSingleMotifMirror); }
void ConfigureSettings::setSingleMotifMirror(bool v) { StorePreference(kSingleMotifMirror, Value(v)); }
bool ConfigureSettings::showFilmstripPanelAtStartup() const { return BoolPreference(kShowFilmstripPanelAtStartup); }
void ConfigureSettings::setShowFilmstripPanelAtStartup(bool v) { StorePreference(kShowFilmstripPanelAtStartup, Value(v)); }
bool ConfigureSettings::showMainPanelAtStartup() const { return BoolPreference(kShowMainPanelAtStartup); }
void ConfigureSettings::setShowMainPanelAtStartup(bool v) { StorePreference(kShowMainPanelAtStartup, Value(v)); }

int32_t ConfigureSettings::breakupLengthOrZero() const
{
    // The length is already whole when it gets here, so the result is a multiple of ten: a stored
    // 6.8 reads as 6 and gives 60.
    return breakupStitches() ? RoundToTenthMillimetres(breakupLength()) : 0;
}

std::shared_ptr<QORHoopIdentifier> ConfigureSettings::defaultHoop() const
{
    std::span<const uint8_t> remembered;
    // Declared outside the block because the span points into this value's bytes, which must live
    // until the hoop has been looked up. A stored value that isn't bytes leaves the span empty.
    Value stored;
    if (auto* defaults = CreateDefaults()) {
        stored = defaults->ObjectForKey(kDefaultHoop);
        if (const auto* bytes = stored.Bytes())
            remembered = *bytes;
    }
    return QORHoopIdentifier::rememberedOrDefaultHoop(remembered, SharedData::hoopDatabase());
}

void ConfigureSettings::setDefaultHoop(const QORHoopIdentifier* hoop)
{
    // Null is ignored and the hoop remembered earlier stays, so this method can't be used to clear
    // it.
    if (hoop)
        StorePreference(kDefaultHoop, Value(hoop->data()));
}

void ConfigureSettings::deferredNtfyPreferencesForStitchingChanged()
{
    // Each call takes the next number and starts its own timer, and earlier timers are not
    // cancelled. Calls at 0, 0.2 and 0.4 s get 1, 2 and 3; their timers fire at about 0.5, 0.7 and
    // 0.9 s, and only the last still matches the counter.
    const uint64_t number = ++m_counterForStitchUpdateNotification;
    // The timer holds the settings weakly, so a pending one doesn't prolong their life.
    // shared_from_this needs the object to be owned by a shared_ptr already.
    std::weak_ptr<ConfigureSettings> weak = std::static_pointer_cast<ConfigureSettings>(shared_from_this());
    Foundation::Timer::Scheduled(kStitchingChangeDebounceSeconds, false, [weak, number](Foundation::Timer&) {
        if (auto settings = weak.lock())
            settings->ntfyPreferencesForStitchingChanged(number);
    });
}

void ConfigureSettings::ntfyPreferencesForStitchingChanged(uint64_t number)
{
    // An older number means that a later change has its own timer running, so this one stays
    // silent.
    if (number == m_counterForStitchUpdateNotification)
        g_ntfPreferencesForStitchingChanged.Notify();
}

ShapeListObjects::CreateStitchesParams MakeCreateStitchesParams_Final()
{
    const auto& settings = *SharedData::configureSettings();
    auto params = DigitizerDefaults();
    params.autoTies = settings.stitchCreateAutoTies();
    params.minGap = ShapeListObjects::MinGapForTieTrims(RoundToTenthMillimetres(settings.stitchCreateMinGap()));
    ApplyFelting(params, settings);
    return params;
}

// Fixes ties on and the gap at its built-in default, whatever the user chose; only felting follows
// the preferences.
ShapeListObjects::CreateStitchesParams MakeCreateStitchesParams_Normal()
{
    auto params = DigitizerDefaults();
    params.autoTies = true;
    params.minGap = ShapeListObjects::MinGapForTieTrims::Default();
    ApplyFelting(params, *SharedData::configureSettings());
    return params;
}

// Reads no preferences at all. Felting is off even when breakupForFelting is on, and ties and gap
// keep the values a new parameter object starts with.
ShapeListObjects::CreateStitchesParams MakeCreateStitchesParams_NoFelting()
{
    auto params = DigitizerDefaults();
    params.feltingNeedleLength = QorSoftware::nullopt;
    return params;
}

} // namespace QorSoftware::Create
