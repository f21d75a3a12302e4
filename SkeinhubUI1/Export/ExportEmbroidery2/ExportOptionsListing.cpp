/*
 * Turns the options model of the export dialog into text by walking a static table of rows, each
 * pairing a property name with an optional function that prints its value. The listing and the
 * list of names walk the same table, so their content and order agree. The table is built on first
 * use and then kept, while the values are read from the passed model at each call. A row without a
 * function still gives a line, with nothing after the equals sign. Small helpers fix the wording
 * of flags, absent texts, lengths and numbered choices.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportOptionsListing.h"

#include "Fundamentals/EnumConverter.h"
#include "Platform/Foundation/StringFormat.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2Settings.h"

#include <cstdio>
#include <functional>

using namespace QorSoftware::ExportEmbroideryOSX;
using S = ExportEmbroidery2Settings;

namespace {

// How the platform writes an absent object.
constexpr const char* kNilText = "(null)";

// An option that was never set stays apart from one set to false: the first prints "(null)", the
// second "0 (no)".
std::string NumberText(const std::optional<bool>& flag)
{
    if (!flag)
        return kNilText;
    return *flag ? "1 (yes)" : "0 (no)";
}
// A text that is present but empty prints as nothing, so it can be told from an absent one, which
// prints "(null)".
std::string TextOrNil(const S::Text& t) { return t ? *t : kNilText; }
std::string OneDecimal(double v)
{
    // A very large double needs hundreds of digits with this format; snprintf cuts the text to 63
    // characters and the terminator, so the buffer cannot overrun.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}
std::string SixDecimals(double v)
{
    char buffer[64];
    // "%f" writes six decimals, so 0.5 becomes "0.500000".
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return buffer;
}

const QorSoftware::EnumConverter<int32_t>& DecorationTexts()
{
    // The numbers are the values stored in decorationOptions, so 1 prints "createLinePlacement". A
    // renumbering in the model has to be repeated here, or the listing names the wrong choice.
    static const QorSoftware::EnumConverter<int32_t> t(
        {{0, "createCenterPlacement"}, {1, "createLinePlacement"}, {2, "removeAllDecorationsAndPlacements"}}, 0, "???");
    return t;
}
const QorSoftware::EnumConverter<int32_t>& ShvTexts()
{
    // Keyed by the stored shvOutputType: 0 prints "usbStickDevice", 2 prints "floppyToFolder".
    static const QorSoftware::EnumConverter<int32_t> t({{0, "usbStickDevice"}, {1, "floppyDevice"}, {2, "floppyToFolder"}}, 0, "???");
    return t;
}
const QorSoftware::EnumConverter<int32_t>& SplitTexts()
{
    static const QorSoftware::EnumConverter<int32_t> t({{0, "splitMethodIntelligent"}, {1, "splitMethodStraightLine"}}, 0, "???");
    return t;
}
const QorSoftware::EnumConverter<int32_t>& CompensationTexts()
{
    static const QorSoftware::EnumConverter<int32_t> t(
        {{0, "straightLineCompensationNone"}, {1, "straightLineCompensationLow"}, {2, "straightLineCompensationHigh"}}, 0, "???");
    return t;
}

// Object-valued properties show their value; scalars show the text of their own rule,
// or nothing.
enum class Kind { Object, Scalar };
struct Row {
    // Only the pointer is kept, so the name must live as long as the table: a literal or other
    // static text.
    const char* name;
    Kind kind;
    std::function<std::string(const S&)> printer; // empty: nothing after " = "
};

const std::vector<Row>& Rows()
{
    // The lambda runs once, at the first call, and the language makes that initialisation safe
    // between threads. Callers get a reference that stays valid while the program runs.
    static const std::vector<Row> rows = [] {
        // The order here is the order of the output lines. An option added to the model shows up
        // in the listing only after it gets a row here.
        std::vector<Row> r = {
            {"selectedFormat", Kind::Scalar, {}},
            {"filename", Kind::Object, [](const S& s) { return s.filename(); }},
            {"optimizeCombine_vpx", Kind::Object, [](const S& s) { return NumberText(s.optimizeCombine_vpx); }},
            {"optimizeRemoveOverlap", Kind::Object, [](const S& s) { return NumberText(s.optimizeRemoveOverlap); }},
            {"optimizeColorSort", Kind::Object, [](const S& s) { return NumberText(s.optimizeColorSort); }},
            {"optimizeProcessStitchLength", Kind::Object, [](const S& s) { return NumberText(s.optimizeProcessStitchLength); }},
            {"optimizeStitchLengthOptions", Kind::Scalar,
             [](const S& s) {
                 // The length is held in tenths of a millimetre: a stored 5 is multiplied by 0.1
                 // and prints as "0.500000mm". The sensitivity is cast to its enum so that
                 // to_string picks the name and not the number.
                 const auto& o = s.optimizeStitchLengthOptions;
                 return "{ MinSigStitchLen = " + SixDecimals(o.minSigStitchLength * 0.1) + "mm, sensitivity = " +
                        to_string(EOptimizeStitchLengthSensitivity(o.sensitivity)) + " }";
             }},
            {"decorationOptions", Kind::Scalar, [](const S& s) { return std::string(DecorationTexts().ToString(s.decorationOptions)); }},
            {"combineAvailability", Kind::Scalar, {}},
            {"removeOverlapAvailability", Kind::Scalar, {}},
            {"splittingOptionsAvailability", Kind::Scalar, {}},
            {"exportDecoInUI", Kind::Scalar, {}},
            {"qh4UseHoop", Kind::Scalar, {}},
            {"stitchesRotate90Clockwise", Kind::Scalar, {}},
            {"hoopOrntRotateToNatural", Kind::Object, [](const S& s) { return NumberText(s.hoopOrntRotateToNatural); }},
            {"hoopOrntFlipForFelting", Kind::Object, [](const S& s) { return NumberText(s.hoopOrntFlipForFelting); }},
            {"hoopOrntAutoFlipForFelting", Kind::Scalar, {}},
            {"shvOutputType", Kind::Scalar, [](const S& s) { return std::string(ShvTexts().ToString(s.shvOutputType)); }},
            {"shvFloppySaveToFolder", Kind::Object, [](const S& s) { return TextOrNil(s.shvFloppySaveToFolder); }},
            {"shvFloppyDevice", Kind::Object, [](const S& s) { return TextOrNil(s.shvFloppyDevice); }},
            {"shvUsbStickDevice", Kind::Object, [](const S& s) { return TextOrNil(s.shvUsbStickDevice); }},
            {"splittingMethod", Kind::Scalar, [](const S& s) { return std::string(SplitTexts().ToString(s.splittingMethod)); }},
            {"splittingTolerance", Kind::Scalar, [](const S& s) { return OneDecimal(double(s.splittingTolerance) * 0.1) + "mm"; }},
            {"splittingStraightLineCompensation", Kind::Scalar,
             [](const S& s) { return std::string(CompensationTexts().ToString(s.splittingStraightLineCompensation)); }},
            {"splittingAddAlignmentStitchesForTurnable", Kind::Scalar,
             [](const S& s) { return std::string(s.splittingAddAlignmentStitchesForTurnable ? "yes" : "no"); }},
            {"pesVersionChosen", Kind::Object,
             [](const S& s) {
                 // The absent case must leave first, since the value is dereferenced right after.
                 if (!s.pesVersionChosen)
                     return std::string(kNilText);
                 const int64_t v = *s.pesVersionChosen;
                 // 0 and 1 print like flags, "0 (no)" and "1 (yes)"; other versions print as the
                 // plain number, so 6 gives "6".
                 return v == 0 || v == 1 ? NumberText(v == 1) : std::to_string(v);
             }},
            {"pesHoopId", Kind::Object, [](const S& s) { return s.pesHoopId; }},
            {"pesHoopWidth", Kind::Scalar, {}},
            {"pesHoopHeight", Kind::Scalar, {}},
            {"pesHoopEnterSize", Kind::Scalar, {}},
            {"pesHoopIsRotated90", Kind::Scalar, {}},
            {"pesDesignNeedsRotate90", Kind::Scalar, {}},
            {"pesMachineIsIndustrialNotHome", Kind::Scalar, {}},
            {"jefHoopId", Kind::Object, [](const S& s) { return TextOrNil(s.jefHoopId); }},
            {"jefMachineId", Kind::Object, [](const S& s) { return TextOrNil(s.jefMachineId); }},
            {"jefHoopAutomatic", Kind::Scalar, {}},
            {"jefHoopIsInNatural", Kind::Scalar, {}},
            {"jefDesignNeedsRotate90", Kind::Scalar, {}},
        };
        // One row per export format, named by its disable key. The loop follows kEE2FormatCount,
        // so a new format gets its row without a change here.
        for (int32_t f = 0; f < kEE2FormatCount; ++f)
            r.push_back({EE2DisableKey(f), Kind::Scalar, {}});
        // The hoop may be missing, so it is tested before its description is asked for. These last
        // rows are added after the loop to keep them below the format keys.
        r.push_back({"hoopId", Kind::Object, [](const S& s) { return s.hoopId() ? s.hoopId()->description() : std::string(kNilText); }});
        r.push_back({"nextButtonTitle", Kind::Object, [](const S& s) { return s.nextButtonTitle; }});
        r.push_back({"exportInputSource", Kind::Scalar, {}});
        r.push_back({"inputDesignIsInNaturalOrientation", Kind::Scalar, {}});
        return r;
    }();
    return rows;
}

} // namespace

std::string ExportOptionsListing(const S& options)
{
    std::string text;
    for (const Row& row : Rows()) {
        text += row.name;
        text += " = ";
        // The test is needed because calling an empty std::function throws. Rows without a printer
        // thus end after " = ", as in "selectedFormat = ".
        if (row.printer)
            text += row.printer(options);
        text += '\n';
    }
    return text;
}

std::vector<std::string> ExportOptionsListingNames()
{
    // Takes the names from the rows in table order, so entry n belongs to line n of the listing as
    // long as no printed value contains a line break.
    std::vector<std::string> names;
    for (const Row& row : Rows())
        names.push_back(row.name);
    return names;
}
