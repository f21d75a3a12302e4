/*
 * Holds the settings of the embroidery editor and hands out the objects its panels share. Values
 * of the suite are driven by one table: they are read into m_suite at construction, checked
 * against their row, and read again on a notification. Editor values come from the application's
 * defaults at each call, except the view mode, which is remembered after its first reading. Stored
 * values that do not fit give way to a default instead of being clamped. SharedData makes the one
 * settings object on demand and also gives access to the hoop catalogue.
 */
#include "Apps/Embroidery/Panels/SharedData.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"

#include <cmath>

namespace QorSoftware::Studio {

namespace {
// Needs the shared application to exist already. The defaults it returns may be null, so each
// caller tests them.
QorPlatform::Foundation::UserDefaults* EditorDefaults()
{
    return QorPlatform::AppKit::Application::Shared()->Defaults();
}
} // namespace

using QorPlatform::Foundation::Value;
using Kind = SuiteValueRow::Kind;

// Describe, the constructor, HandleSuiteNotification and exportSettings all loop over this table,
// so a new row is a complete new setting. A row gives the stored key, the property, the kind, the
// two limits and the fallback. The fallback is used unchecked, so it has to match the row's kind
// and limits itself.
const std::vector<SuiteValueRow>& SuiteValueRows()
{
    static const std::vector<SuiteValueRow> rows{
        {QORConfigureSettingsBase::kThreadManufacturerForImportKey, "importThread", Kind::Whole, kLeastImportThread,
         kMostImportThread, Value(int64_t(QORConfigureSettingsBase::kDefaultImportManufacturer))},
        {"QorCombine", "combine", Kind::Flag, 0, 1, Value(true)},
        {"QorRemoveOverlap", "removeOverlap", Kind::Flag, 0, 1, Value(true)},
        {"QorColorSort", "colorSort", Kind::Flag, 0, 1, Value(true)},
        {"QorOptimizeStLength", "optimizeStLength", Kind::Flag, 0, 1, Value(true)},
        {"QorExportHoopAutoFlipForFelting", "autoFlipForFelting", Kind::Flag, 0, 1, Value(true)},
        {"QorStLengthSensitivity", "stLengthSensitivity", Kind::Whole, kLeastStLengthSensitivity,
         kMostStLengthSensitivity, Value(int64_t(160))},
        {"QorMinStitchLength", "minStitchLength", Kind::Whole, kLeastMinStitchLength, kMostMinStitchLength,
         Value(int64_t(8))},
        {"QorSplitMethod", "splitMethod", Kind::Whole, kLeastSplitMethod, kMostSplitMethod, Value(int64_t(0))},
        {"QorTolerance", "tolerance", Kind::Real, kLeastTolerance, kMostTolerance, Value(1.0)},
        {"QorCompensation", "compensation", Kind::Whole, kLeastCompensation, kMostCompensation, Value(int64_t(0))},
        {"QorAlignmentStitches", "alignmentStitches", Kind::Flag, 0, 1, Value(true)},
    };
    return rows;
}

namespace {

// The pointer stays valid, since the table is a static that never changes.
const SuiteValueRow* RowOfProperty(const std::string& property)
{
    for (const auto& row : SuiteValueRows())
        if (property == row.property)
            return &row;
    return nullptr;
}

// The value as the property holds it, or nil when it is not usable for the row (the
// export code's reading then gets the values through exportSettings).
Value UsableSuiteValue(const SuiteValueRow& row, const Value& stored)
{
    if (!stored.IsNumber())
        return {};
    const double v = stored.AsDouble();
    // Both limits are allowed values. NaN needs its own test because it compares false with either
    // limit and would slip through.
    if (!std::isfinite(v) || v < row.least || v > row.most)
        return {};
    // A fraction in a whole-number row is refused, not rounded: 8.5 gives nil.
    if (row.kind != Kind::Real && v != std::floor(v))
        return {};
    // With limits 0 and 1 and fractions already refused, only 0 and 1 get this far; a stored 2 is
    // nil, not true.
    if (row.kind == Kind::Flag)
        return Value(v != 0);
    if (row.kind == Kind::Real)
        return Value(v);
    return Value(int64_t(v));
}

} // namespace

void ConfigureSettings::Describe(QorPlatform::Foundation::ClassBuilder<ConfigureSettings>& c)
{
    for (const auto& row : SuiteValueRows()) {
        // A copy for the two lambdas, which outlive this pass of the loop.
        const std::string property = row.property;
        c.Property(
            row.property, [property](const ConfigureSettings& s) { return s.SuiteValue(property); },
            [property](ConfigureSettings& s, const Value& v) { s.SetSuiteValue(property, v); });
    }
    // Reading the view mode may fill its cache, so viewMode() is not const and the cast is needed
    // here.
    c.Property("viewMode", [](const ConfigureSettings& s) { return int64_t(const_cast<ConfigureSettings&>(s).viewMode()); },
               [](ConfigureSettings& s, int64_t mode) { s.setViewMode(int32_t(mode)); });
}

// Writes m_suite without the lock or any notice, as nobody else can hold the object yet. Each row
// gets an entry, so SuiteValue later answers nil only for names outside the table.
ConfigureSettings::ConfigureSettings()
{
    const QorPlatform::Foundation::UserDefaults suite(kSuiteName);
    for (const auto& row : SuiteValueRows()) {
        const Value taken = UsableSuiteValue(row, suite.ObjectForKey(row.key));
        m_suite[row.property] = taken.IsNil() ? row.fallback : taken;
    }
}

void ConfigureSettings::HandleNotifications()
{
    // The base's rows first: the broadcast's table order.
    QORConfigureSettingsBase::HandleNotifications();
    HandleSuiteNotification();
}

// Returns a copy, so the caller keeps no hold on the map once the lock is gone.
Value ConfigureSettings::SuiteValue(const std::string& property) const
{
    std::lock_guard lock(m_suiteLock);
    const auto it = m_suite.find(property);
    return it == m_suite.end() ? Value() : it->second;
}

// Unknown names, unusable values and values equal to the present one are dropped without a notice.
// Only the copy in memory changes; nothing is written to the suite's defaults.
void ConfigureSettings::SetSuiteValue(const std::string& property, const Value& value)
{
    const SuiteValueRow* row = RowOfProperty(property);
    if (!row)
        return;
    const Value taken = UsableSuiteValue(*row, value);
    if (taken.IsNil() || SuiteValue(property) == taken)
        return;
    // Declared before the lock, so it is destroyed after it: observers told at the end can read
    // the property through SuiteValue without meeting a lock still held here.
    QorPlatform::Foundation::KeyValueChange change(*this, property);
    std::lock_guard lock(m_suiteLock);
    m_suite[property] = taken;
}

// A stored value that is not usable leaves the present one in place, whereas the constructor would
// take the fallback.
void ConfigureSettings::HandleSuiteNotification()
{
    const QorPlatform::Foundation::UserDefaults suite(kSuiteName);
    for (const auto& row : SuiteValueRows())
        SetSuiteValue(row.property, suite.ObjectForKey(row.key));
}

int32_t ConfigureSettings::importThread() const { return int32_t(SuiteValue("importThread").AsInteger()); }

// The reader asks by stored key, so the lambda finds the row and answers with the checked value in
// memory. Keys outside the table give nil.
QorSoftware::ObjC::ExportSettings ConfigureSettings::exportSettings() const
{
    QorSoftware::ObjC::ExportSettings settings;
    QorSoftware::ObjC::InitExportSettingsFromDictionary(
        [this](const std::string& key) {
            for (const auto& row : SuiteValueRows())
                if (key == row.key)
                    return SuiteValue(row.property);
            return Value();
        },
        settings);
    return settings;
}

std::shared_ptr<QORHoopIdentifier> ConfigureSettings::defaultHoop() const
{
    auto database = SharedData::Shared().hoopDatabase();
    // Only a view into the bytes of stored, which is why stored is declared out here: inside the
    // if block it would be gone before the call below. With nothing remembered the span stays
    // empty.
    std::span<const uint8_t> remembered;
    QorPlatform::Foundation::Value stored;
    if (auto* defaults = EditorDefaults()) {
        stored = defaults->ObjectForKey(kHoopDataKey);
        if (const auto* bytes = stored.Bytes())
            remembered = *bytes;
    }
    return QORHoopIdentifier::rememberedOrDefaultHoop(remembered, database.get());
}

// Reads the defaults once and then answers from m_viewMode, so a later change made directly in the
// defaults is not noticed. Anything but exactly 0, 1 or 2 gives the default mode; a value that is
// no number becomes -1 and fails the test.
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

// Out-of-range numbers and fractions give the fallback, not the nearest limit. The cast runs only
// after the range test, since converting a double that does not fit an int32_t is undefined.
int32_t StoredWholeNumber(const char* key, int32_t fallback, int32_t least, int32_t most)
{
    const QorPlatform::Foundation::Value stored = StoredEditorValue(key);
    const double v = stored.IsNumber() ? stored.AsDouble() : double(fallback);
    return std::isfinite(v) && v == std::floor(v) && v >= least && v <= most ? int32_t(v) : fallback;
}

// Looser than the suite's flags: any finite number other than 0 counts as on, so a stored 2 is
// true here.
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

// Registered values answer only for keys that have nothing stored, and they are not saved. They
// repeat the fallbacks in the getters, so change both together.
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

// A size outside the limits is ignored and the stored one stays.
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

// The cache is set as well as the defaults, so viewMode() answers with the new mode at once, even
// when there are no defaults to write to.
void ConfigureSettings::setViewMode(int32_t mode)
{
    if (mode < 0 || mode > 2)
        return;
    m_viewMode = mode;
    if (auto* defaults = EditorDefaults())
        defaults->SetObject(kViewModeKey, QorPlatform::Foundation::Value(int64_t(mode)));
}

// The base class's value is checked here, and one that is no number or lies outside the limits
// gives the default. A fraction is cut off, not rounded.
uint32_t ConfigureSettings::realSize() const
{
    const Value v = RealSize();
    const bool usable = v.IsNumber() && v.AsDouble() >= kMinRealSize && v.AsDouble() <= kMaxRealSize;
    return uint32_t(usable ? v.AsDouble() : double(kDefaultRealSize));
}

// Turns the percentage into a factor: 150 becomes 1.5.
float ConfigureSettings::realSizeAsScale() const { return float(realSize()) / 100.0f; }

// A null or unusable hoop leaves the remembered one in place. The bytes stored here are those that
// defaultHoop reads back.
void ConfigureSettings::setDefaultHoop(const QORHoopIdentifier* hoop)
{
    auto* defaults = EditorDefaults();
    if (!hoop || !defaults || !hoop->IsUsable())
        return;
    defaults->SetObject(kHoopDataKey, QorPlatform::Foundation::Value(hoop->data()));
}

SharedData& SharedData::Shared()
{
    // Never destroyed: views observe the settings until the process ends.
    static auto* shared = new SharedData;
    return *shared;
}

// Made under the lock, so two threads asking first get the same object. The settings' constructor
// must not ask for it again from inside.
std::shared_ptr<ConfigureSettings> SharedData::configureSettingsObject()
{
    std::lock_guard lock(m_mutex);
    if (!m_settings)
        m_settings = QorPlatform::Foundation::Make<ConfigureSettings>();
    return m_settings;
}

// Drops only this reference: holders keep the old object, and the next request makes a new one
// that reads the stored values afresh.
void SharedData::ResetConfigureSettingsForTesting()
{
    std::lock_guard lock(m_mutex);
    m_settings.reset();
}

// The process-wide catalogue (made once, a test's in its place when one is installed);
// one that cannot be read now is asked for again next time.
std::shared_ptr<const Hoops::IDatabase> SharedData::hoopDatabase() { return Hoops::UserInterfaceHoopCatalogue(); }

// A distance weighted by the mean red of the two colours, with red in the lowest byte and the top
// byte ignored. For black and white m is 127 and each difference is -255, so the terms are 162308,
// 260100 and 162562, and the root of their sum 584970 is about 764.8.
double SharedData::ColourDistanceBetweenColour(uint32_t colour1, uint32_t colour2)
{
    // Signed 64-bit values, so that the differences below can be negative; their squares are not,
    // which allows the casts to unsigned.
    const int64_t r1 = colour1 & 0xFF, g1 = (colour1 >> 8) & 0xFF, b1 = (colour1 >> 16) & 0xFF;
    const int64_t r2 = colour2 & 0xFF, g2 = (colour2 >> 8) & 0xFF, b2 = (colour2 >> 16) & 0xFF;
    const int64_t m = (r1 + r2) / 2, dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    const uint64_t d = (uint64_t((512 + m) * dr * dr) >> 8) + uint64_t(4 * dg * dg) + (uint64_t((767 - m) * db * db) >> 8);
    return std::sqrt(double(d));
}

// One centre for the whole process, made at the first call, so everyone who adds an observer or
// sends a notice meets at the same object.
FontIsEditedCentre& NtfyFontIsEdited()
{
    static FontIsEditedCentre centre;
    return centre;
}

} // namespace QorSoftware::Studio
