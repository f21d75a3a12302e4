/*
 * Turns stored preferences into the settings of an export in two stages. A dictionary, the program
 * defaults or a plain function is first wrapped as a key-value source, and one reader fills an
 * ExportSettings record from it, putting a fallback where a value is missing or of the wrong kind.
 * SetupExportSettings then translates that record into the export's own options and adds the
 * hoop's size, orientation and areas when there is a hoop. Numbers are brought into range before
 * they are narrowed, since a stored preference can hold any value.
 */
#include "SkeinhubUI1/Core/SharedExportSettings.h"

#include "Fundamentals/EnumConverter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/ConfigureLauncher.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "StitchFormatsExport/ExportPreparation.h"

#include <algorithm>
#include <limits>

namespace QorSoftware::ObjC {

namespace {

using QorPlatform::Foundation::Value;
using P = Export::ProcessingSettings;

// A number's integer value as a 32-bit integer would take it, truncating a fraction;
// what lies beyond the range is held at its end.
int32_t IntValue(const Value& v)
{
    const double d = v.AsDouble();
    // Only NaN differs from itself. Clamping would let it through, and converting it to an integer
    // is undefined, so it reads as 0.
    if (!(d == d))
        return 0;
    // Integers are clamped as 64-bit numbers before narrowing: 3000000000 becomes 2147483647
    // instead of wrapping to a negative number.
    if (v.GetKind() == Value::Kind::Integer)
        return int32_t(std::clamp<int64_t>(v.AsInteger(), std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    // The clamp has to come before the cast, as casting a double outside the target's range is
    // undefined. Within the range the fraction is dropped, so -2.7 gives -2.
    return int32_t(std::clamp(d, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// Typed access to a source by key. It keeps only a reference, so it must not outlive the source it
// was made from.
struct Reader {
    const KeyValueSource& source;

    // The fallback stands in for a missing value or one that is no number.
    Value Number(const char* key, Value fallback) const
    {
        // An empty function counts as a source without keys, so every number read from it is its
        // fallback.
        Value v = source ? source(key) : Value();
        return v.IsNumber() ? v : fallback;
    }
    // A missing flag reads as true. The comparison is made on the double, so a stored 0.5 is true
    // as well, where truncating it first would make it false.
    bool Bool(const char* key) const { return Number(key, Value(true)).AsDouble() != 0; }
    int32_t Int(const char* key, Value fallback) const { return IntValue(Number(key, std::move(fallback))); }
};

// The texts are used by log(). The table is built on the first call and shared by later ones, so
// it doesn't depend on the order in which globals are initialised.
const EnumConverter<P::Decoration>& DecorationTexts()
{
    static const EnumConverter<P::Decoration> converter({{P::createAsCenterMarkers, "createAsCenterMarkers"},
                                                         {P::createAsLineMarkers, "createAsLineMarkers"},
                                                         {P::removeAllDecorations, "removeAllDecorations"}},
                                                        P::createAsCenterMarkers, "???");
    return converter;
}

const EnumConverter<P::SplitMethod>& SplitMethodTexts()
{
    static const EnumConverter<P::SplitMethod> converter(
        {{P::splitMethodIntelligent, "splitMethodIntelligent"}, {P::splitMethodStraightLine, "splitMethodStraightLine"}},
        P::splitMethodIntelligent, "splitMethodIntelligent");
    return converter;
}

// The numbers are those that SetupExportSettings converts to the export's compensation choice, so
// both places have to change together.
const EnumConverter<int32_t>& CompensationTexts()
{
    static const EnumConverter<int32_t> converter({{0, "None"}, {1, "Low"}, {2, "High"}}, 0, "Low");
    return converter;
}

} // namespace

void InitExportSettingsFromDictionary(const KeyValueSource& source, ExportSettings& s)
{
    const Reader r{source};
    s.combine = r.Bool("QorCombine");
    s.removeOverlap = r.Bool("QorRemoveOverlap");
    s.colorSort = r.Bool("QorColorSort");
    s.optimizeStitchLength = r.Bool("QorOptimizeStLength");
    s.optimizeParams.stitchLengthSensitivity = r.Int("QorStLengthSensitivity", Value(160LL));
    s.optimizeParams.minStitchLength = r.Int("QorMinStitchLength", Value(8LL));
    s.splitParams.method = P::SplitMethod(r.Int("QorSplitMethod", Value(0LL)));
    // Stored as a float and truncated; a missing one reads as 1, not the record's 10.
    s.splitParams.intelligentTolerance = r.Int("QorTolerance", Value(1.0));
    s.splitParams.straightLineCompensation = r.Int("QorCompensation", Value(0LL));
    s.addAlignmentStitchesForTurnableHoop = r.Bool("QorAlignmentStitches");
    s.decorations = P::Decoration(r.Int("QorExportDecorationOption", Value(0LL)));
    s.hoopOrientationRotateToNatural = r.Bool("QorExportHoopRotateToNatural");
    s.hoopAutoFlipForFelting = r.Bool("QorExportHoopAutoFlipForFelting");
    s.filenameShouldAppend = r.Bool("QorExportFileNameShouldAppend");
    // The value stays in a local because the name is read through a pointer obtained from it. The
    // pointer is null for anything but a string, which gives "Exported"; a stored empty string is
    // kept as it is.
    const Value text = source ? source("QorExportFileNameText") : Value();
    const std::string* name = text.String();
    s.filenameToAppend = name ? *name : "Exported";
}

void InitExportSettingsFromDictionary(const QorPlatform::Foundation::ValueDictionary& source, ExportSettings& settings)
{
    InitExportSettingsFromDictionary(
        [&](const std::string& key) {
            // An absent key is answered with a nil value, which the reader then replaces by the
            // fallback of that preference.
            const auto it = source.find(key);
            return it == source.end() ? Value() : it->second;
        },
        settings);
}

void InitExportSettingsFromDictionary(const QorPlatform::Foundation::UserDefaults& source, ExportSettings& settings)
{
    InitExportSettingsFromDictionary([&](const std::string& key) { return source.ObjectForKey(key); }, settings);
}

// Fills a new record at each call and keeps none between calls. The reading doesn't touch
// flipDesign, so it is false in the result.
ExportSettings ReadSharedExportPreferences()
{
    QorPlatform::Foundation::UserDefaults defaults(kQorConfigureDesktopId);
    ExportSettings preferences;
    InitExportSettingsFromDictionary(defaults, preferences);
    return preferences;
}

int32_t IntelligentToleranceFromMillimetres(int64_t millimetres)
{
    // The limit is 214748364, so the product is at most 2147483640 and fits 32 bits. Clamping
    // before multiplying also keeps the 64-bit product from overflowing. For example, 3 gives 30.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max() / 10;
    return int32_t(std::clamp<int64_t>(millimetres, -kMax, kMax) * 10);
}

// Flags are written as 1 or 0 and numbers in decimal, while the split method, compensation and
// decorations go through their text tables.
std::string ExportSettings::log() const
{
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    std::string t;
    const auto line = [&t](const char* name, const std::string& value) {
        t += name;
        t += '=';
        t += value;
        t += '\n';
    };
    line("combine", flag(combine));
    line("removeOverlap", flag(removeOverlap));
    line("colorSort", flag(colorSort));
    line("optimizeStitchLength", flag(optimizeStitchLength));
    line("optimizeParams.stitchLengthSensitivity", std::to_string(optimizeParams.stitchLengthSensitivity));
    line("optimizeParams.minStitchLength", std::to_string(optimizeParams.minStitchLength));
    line("splitParams.method", SplitMethodTexts().ToString(splitParams.method));
    line("splitParams.intelligentTolerance", std::to_string(splitParams.intelligentTolerance));
    line("splitParams.straightLineCompensation", CompensationTexts().ToString(splitParams.straightLineCompensation));
    line("addAlignmentStitchesForTurnableHoop", flag(addAlignmentStitchesForTurnableHoop));
    line("flipDesign", flag(flipDesign));
    line("decorations", DecorationTexts().ToString(decorations));
    line("hoopOrientationRotateToNatural", flag(hoopOrientationRotateToNatural));
    line("hoopAutoFlipForFelting", flag(hoopAutoFlipForFelting));
    line("filenameShouldAppend", flag(filenameShouldAppend));
    line("filenameToAppend", filenameToAppend);
    return t;
}

} // namespace QorSoftware::ObjC

// Fills the processing options first, as they don't depend on the hoop, then the hoop's part. The
// hoop may be null; the hoop settings then keep the values they were constructed with.
QorSoftware::Export::Settings SetupExportSettings(const QORHoopIdentifier* hoop, bool hasFeltingNeedle,
                                                  const QorSoftware::ObjC::ExportSettings& e)
{
    using P = QorSoftware::Export::ProcessingSettings;
    QorSoftware::Export::Settings s;
    P& p = s.processing;
    p.combine = e.combine;
    p.removeOverlap = e.removeOverlap;
    p.colorSort = e.colorSort;
    p.optimizeStitchLength = e.optimizeStitchLength;
    p.decoration = e.decorations;
    // The export mirrors by flipDesign alone: the felting preference and a felting needle
    // in the designs turn it on.
    p.autoFlipForFelting = e.hoopAutoFlipForFelting && hasFeltingNeedle;
    p.flipDesign = p.autoFlipForFelting;
    // The sensitivity is stored as its value; the export knows it by its choice.
    switch (e.optimizeParams.stitchLengthSensitivity) {
    // Only 140 and 120 have a choice of their own. The usual 160 and any other stored number fall
    // to removalSens0.
    case 140: p.optimizerOptions.removalSensChoice = P::removalSens1; break;
    case 120: p.optimizerOptions.removalSensChoice = P::removalSens2; break;
    default: p.optimizerOptions.removalSensChoice = P::removalSens0; break;
    }
    p.optimizerOptions.minLength = e.optimizeParams.minStitchLength;
    // A stored number that matches neither method ends up as the intelligent one, so the export
    // only ever receives one of the two.
    p.splitMethod = e.splitParams.method == P::splitMethodStraightLine ? P::splitMethodStraightLine : P::splitMethodIntelligent;
    // The same tenths of a millimetre as the export dialog writes.
    p.splitOptions.intelligentTolerance = QorSoftware::ObjC::IntelligentToleranceFromMillimetres(e.splitParams.intelligentTolerance);
    // The range is checked before the cast, so a stored 3 or -1 becomes none instead of an
    // enumerator that doesn't exist.
    const int32_t compensation = e.splitParams.straightLineCompensation;
    p.splitOptions.straightLineCompensation = compensation >= 0 && compensation <= 2
                                                  ? P::SplitOptions::StraightLineCompensation(compensation)
                                                  : P::SplitOptions::none;
    p.splitOptions.alignmentStitchesForTurnableHoop = e.addAlignmentStitchesForTurnableHoop;
    if (!hoop)
        return s;
    const auto size = hoop->rawHoopSize();
    // Clamped before narrowing to 16 bits: 70000 becomes 65535, not 4464, and a negative size
    // becomes 0. Fractions are cut off, so 99.9 gives 99.
    const auto dimension = [](double v) { return uint16_t(std::clamp(v, 0.0, 65535.0)); };
    s.hoop.width = dimension(size.width);
    s.hoop.height = dimension(size.height);
    s.hoop.qh4ID = hoop->hoopId();
    s.hoop.qh4UIHint = hoop->dictionaryValueForKey(kHoopUIHintKey).AsString();
    s.hoop.hoopIsRotated = !hoop->isNatural();
    // Both conditions are needed, and the hoop isn't even examined when the preference is off.
    s.hoop.rotateDesign90 =
        e.hoopOrientationRotateToNatural && QorSoftware::ObjC::HoopNeedsRotationForVp3Orientation_New(hoop);
    // The identifier's own catalogue, when it has one, over the process's.
    QorSoftware::Hoops::HoopRef ref = hoop->getHoopRef();
    // This shared pointer has an empty owner: it points at the hoop's catalogue without counting
    // or deleting it. The catalogue therefore has to stay alive for as long as the reference is
    // used.
    if (hoop->database())
        ref.database = std::shared_ptr<const QorSoftware::Hoops::IDatabase>(std::shared_ptr<const void>(), hoop->database());
    // The catalogue must be chosen before this query. Multipart is derived from the answer, so the
    // flag and the list of areas always agree.
    s.hoop.hoopAreas = ref.GetMultipartHoopAreas(true);
    s.hoop.multipart = !s.hoop.hoopAreas.empty();
    return s;
}

// Reads the shared preferences afresh for each call; a caller that already has a record passes it
// to the other overload.
QorSoftware::Export::Settings SetupExportSettings(const QORHoopIdentifier* hoop, bool hasFeltingNeedle)
{
    return SetupExportSettings(hoop, hasFeltingNeedle, QorSoftware::ObjC::ReadSharedExportPreferences());
}

// Stops at the first design that qualifies. Null entries are skipped, and an empty list gives
// false.
bool HasFeltingNeedle(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs)
{
    return std::any_of(designs.begin(), designs.end(), [](const auto& d) {
        return d && QorSoftware::StitchFormats::ContainFeltingNeedleColourEffect(*d);
    });
}
