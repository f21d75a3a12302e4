/*
 * Adapts a user defaults store to the editing settings interface and turns stored export
 * preferences into processing options. Values pass through WholeNumber or Boolean, which yield
 * nothing for an unusable value, so the caller's fallback applies. Editing getters go through Bool
 * and Integer with the constants below, while the export loader applies fallbacks of its own.
 * Setters all go through Write, which announces the change and stores the value; the observers set
 * up in the constructor send the second notice. InstallConfigureSettings builds the object and
 * makes it the current settings.
 */
#include "EmbroideryEditing/Window/ConfigureSettingsDefaults.h"

#include "StitchFormatsExport/ExportSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::Foundation::UserDefaults;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;
using namespace ConfigureKeys;

namespace {

// The defaults of an object made without stored preferences.
constexpr bool kDefaultMetric = true;
constexpr int32_t kDefaultImportThread = 0;
// Serves only as the getter's fallback and is not registered with the store, unlike the other
// defaults here.
constexpr bool kDefaultRemoveOverlap = false;
constexpr bool kDefaultResizeNotRescale = false;
// Both registered in the store and used as the getter's fallback, so a missing value and one of
// the wrong kind read alike.
constexpr int32_t kDefaultPieceMargin = 10;
constexpr bool kDefaultOverride = false;

// The export keys of the suite's preferences and what a missing value reads as.
constexpr const char* kCombine = "QorCombine";
constexpr const char* kColorSort = "QorColorSort";
constexpr const char* kOptimizeStLength = "QorOptimizeStLength";
constexpr const char* kStLengthSensitivity = "QorStLengthSensitivity";
constexpr const char* kMinStitchLength = "QorMinStitchLength";
constexpr const char* kSplitMethod = "QorSplitMethod";
constexpr const char* kTolerance = "QorTolerance";
constexpr const char* kCompensation = "QorCompensation";
constexpr const char* kAlignmentStitches = "QorAlignmentStitches";
constexpr const char* kDecorationOption = "QorExportDecorationOption";
constexpr const char* kAutoFlipForFelting = "QorExportHoopAutoFlipForFelting";

// A number that is whole and fits, or nothing.
std::optional<int32_t> WholeNumber(const Value& v, bool truncate)
{
    // A stored Bool is not taken as a number: it falls to the default case and gives nothing, so
    // the caller's fallback is used.
    double d = 0;
    switch (v.GetKind()) {
    case Value::Kind::Integer:
    case Value::Kind::Float:
    case Value::Kind::Double: d = v.AsDouble(); break;
    default: return {};
    }
    // NaN and infinities must go before the range test, because NaN compares false with both
    // limits.
    if (!std::isfinite(d))
        return {};
    // With truncate set, 2.7 becomes 2 and -2.7 becomes -2; without it both are refused by the
    // next test.
    if (truncate)
        d = std::trunc(d);
    // Both int32_t limits are exact as doubles, so this range test makes the cast below well
    // defined.
    if (d != std::trunc(d) || d < double(std::numeric_limits<int32_t>::min()) ||
        d > double(std::numeric_limits<int32_t>::max()))
        return {};
    return int32_t(d);
}

// Accepts a real Bool or a whole number, where 0 is false and anything else true. A stored 0.5 is
// not whole, so it gives nothing rather than true.
std::optional<bool> Boolean(const Value& v)
{
    if (v.GetKind() == Value::Kind::Bool)
        return v.AsBool();
    if (const auto n = WholeNumber(v, false))
        return *n != 0;
    return {};
}

} // namespace

ConfigureSettingsDefaults::ConfigureSettingsDefaults(std::shared_ptr<UserDefaults> defaults)
    : m_defaults(std::move(defaults))
{
    m_defaults->AddSuiteNamed(kSuiteDefaultsDomain);
    // Not the overlap key: export takes a missing one as true, editing as false.
    m_defaults->RegisterDefaults(ValueDictionary{
        {kMillimeters, Value(kDefaultMetric)},
        {kThreadManufacturerForImport, Value(kDefaultImportThread)},
        {kResizeNotRescale, Value(kDefaultResizeNotRescale)},
        {kPieceMarginSize, Value(kDefaultPieceMargin)},
        {kOverridePieceMargin, Value(kDefaultOverride)},
        {kOverrideMatchPlacementLine, Value(kDefaultOverride)},
    });
    // Each callback holds a bare this. The returned handles live in m_observations, which is
    // declared after m_defaults and is therefore destroyed before this object lets go of the
    // store.
    for (const char* key : {kMillimeters, kThreadManufacturerForImport, kRemoveOverlap, kResizeNotRescale,
                            kPieceMarginSize, kOverridePieceMargin, kOverrideMatchPlacementLine})
        m_observations.push_back(m_defaults->ObserveKey(key, [this](const std::string&, const Value&) {
            GetNotificationObject()->Notify(this, ConfigureSettingsDidChange);
        }));
}

bool ConfigureSettingsDefaults::Bool(const char* key, bool fallback) const
{
    return Boolean(m_defaults->ObjectForKey(key)).value_or(fallback);
}

int32_t ConfigureSettingsDefaults::Integer(const char* key, int32_t fallback) const
{
    // No truncation here: a stored 2.5 is refused and reads as the fallback, not as 2.
    return WholeNumber(m_defaults->ObjectForKey(key), false).value_or(fallback);
}

// The new value is not compared with the stored one, so the first notice goes out even when a
// setter repeats the current value.
void ConfigureSettingsDefaults::Write(const char* key, const Value& value)
{
    // The observer of the key sends the notice after the change.
    GetNotificationObject()->Notify(this, ConfigureSettingsWillChange);
    m_defaults->SetObject(key, value);
}

bool ConfigureSettingsDefaults::isMetric() { return Bool(kMillimeters, kDefaultMetric); }
void ConfigureSettingsDefaults::setIsMetric(bool value) { Write(kMillimeters, value); }
bool ConfigureSettingsDefaults::resizeNotRescale() { return Bool(kResizeNotRescale, kDefaultResizeNotRescale); }
void ConfigureSettingsDefaults::setResizeNotRescale(bool value) { Write(kResizeNotRescale, value); }
int32_t ConfigureSettingsDefaults::importThread()
{
    return Integer(kThreadManufacturerForImport, kDefaultImportThread);
}
void ConfigureSettingsDefaults::setImportThread(int32_t value) { Write(kThreadManufacturerForImport, value); }
bool ConfigureSettingsDefaults::removeOverlap() { return Bool(kRemoveOverlap, kDefaultRemoveOverlap); }
void ConfigureSettingsDefaults::setRemoveOverlap(bool value) { Write(kRemoveOverlap, value); }
int32_t ConfigureSettingsDefaults::appliquePieceMarginSize() { return Integer(kPieceMarginSize, kDefaultPieceMargin); }
void ConfigureSettingsDefaults::setAppliquePieceMarginSize(int32_t value) { Write(kPieceMarginSize, value); }
bool ConfigureSettingsDefaults::appliqueOverridePieceMargin() { return Bool(kOverridePieceMargin, kDefaultOverride); }
void ConfigureSettingsDefaults::setAppliqueOverridePieceMargin(bool value) { Write(kOverridePieceMargin, value); }
bool ConfigureSettingsDefaults::appliqueOverrideMatchPlacementLine()
{
    return Bool(kOverrideMatchPlacementLine, kDefaultOverride);
}
void ConfigureSettingsDefaults::setAppliqueOverrideMatchPlacementLine(bool value)
{
    Write(kOverrideMatchPlacementLine, value);
}

// Fills the caller's structure from the store, replacing each option it handles. Missing and
// unusable values are treated alike, and numbers are checked before they are turned into
// enumerators.
void ConfigureSettingsDefaults::LoadExportProcessingSettings(Export::ProcessingSettings& settings)
{
    using P = Export::ProcessingSettings;
    // Every export flag is on unless the store holds a usable false, so Bool with the editing
    // defaults is not used here.
    auto flag = [&](const char* key) { return Boolean(m_defaults->ObjectForKey(key)).value_or(true); };
    auto number = [&](const char* key, int32_t fallback, bool truncate = false) {
        return WholeNumber(m_defaults->ObjectForKey(key), truncate).value_or(fallback);
    };
    settings.combine = flag(kCombine);
    // Export removes overlaps unless told not to, whatever the editing default is.
    settings.removeOverlap = flag(kRemoveOverlap);
    settings.colorSort = flag(kColorSort);
    settings.optimizeStitchLength = flag(kOptimizeStLength);
    // Only 140 and 120 pick another choice; 160, a missing value and any other number all end at
    // removalSens0.
    switch (number(kStLengthSensitivity, 160)) {
    case 140: settings.optimizerOptions.removalSensChoice = P::removalSens1; break;
    case 120: settings.optimizerOptions.removalSensChoice = P::removalSens2; break;
    default: settings.optimizerOptions.removalSensChoice = P::removalSens0; break;
    }
    // The optimizer keeps no stitch shorter than 0.6 mm, whatever was stored.
    settings.optimizerOptions.minLength = std::max(number(kMinStitchLength, 8), kMinimumOptimizerStitchLength);
    // Only a stored 1 selects straight lines; every other value selects the intelligent method.
    settings.splitMethod = number(kSplitMethod, 0) == 1 ? P::splitMethodStraightLine : P::splitMethodIntelligent;
    // The one number read with truncation: a stored 1.9 gives 1, where the other options would
    // drop it for their fallback.
    settings.splitOptions.intelligentTolerance = number(kTolerance, 1, true);
    // Checked against 0 to 2 before the cast, so a stored 3 becomes none instead of a value
    // without an enumerator.
    const int32_t compensation = number(kCompensation, 0);
    settings.splitOptions.straightLineCompensation =
        compensation >= 0 && compensation <= 2 ? P::SplitOptions::StraightLineCompensation(compensation)
                                               : P::SplitOptions::none;
    settings.splitOptions.alignmentStitchesForTurnableHoop = flag(kAlignmentStitches);
    // The cast relies on the numbering of the Decoration enumerators: 0 to 3 pass straight
    // through, and a 4 or a negative number gives createAsCenterMarkers.
    const int32_t decoration = number(kDecorationOption, 0);
    settings.decoration = decoration >= 0 && decoration <= 3 ? P::Decoration(decoration) : P::createAsCenterMarkers;
    settings.autoFlipForFelting = flag(kAutoFlipForFelting);
}

std::shared_ptr<ConfigureSettingsDefaults> InstallConfigureSettings(const std::string& applicationDomain)
{
    // The constructor has attached the suite and the observers by the time the object is
    // installed. The caller and ConfigureSettings receive the same object.
    auto settings = std::make_shared<ConfigureSettingsDefaults>(std::make_shared<UserDefaults>(applicationDomain));
    ConfigureSettings::set(settings);
    return settings;
}

} // namespace QorSoftware::EmbroideryEditing
