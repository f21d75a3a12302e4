// The optional-parameter records OP001 to OP003 in the XML form, with the
// length and width scale tables. The record passes through the pattern-file
// parser's OP001 record and its converters, so both forms map the pattern alike.
#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/SDF_XMLRecordLookup.h"

using SDF_XMLRecord::lookup;
using SDF_XMLRecord::numbered;
using Record = SDF_SPxParser::SDF_SPX_OP001_V1;
using Scaling = SDF_SPxParser::SDF_SPX_SCALING_PARAMETERS;

namespace {
// Turns a pattern's recommendation, lock, taper, balance and scale values into XML elements and
// back, for three related kinds of record. Each public serialize method goes through serializeOP,
// which opens the element, writes the data header, calls the version 1 body and adds an extension
// element for later versions. The second and third kinds build on the first, so their bodies run
// serializeOP001v01 or deserializeOP001v01 before their own values. On reading, a Record is filled
// completely before setPattern touches the pattern, and the extension's values are then laid over
// settings fetched anew.
constexpr unsigned int kSlitFactorScale = 1000;

// A null at any stage, a null pattern included, gives null, so one test covers both a missing
// pattern and one that is not a buttonhole. The OP002 methods call this first and use the pattern
// unchecked afterwards.
ifcSDButtonHolePattern* buttonHoleOf(ifcSDPattern* pattern)
{
    ifcSDProgrammablePattern* programmable = pattern ? pattern->GetProgrammablePatternIfc() : nullptr;
    return programmable ? programmable->GetButtonHolePatternIfc() : nullptr;
}

// 32-bit fields are written as signed numbers of the same bits.
std::int32_t bits(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// The element names of a scale block: the width block is written with three
// spellings of its own, which the reader takes as well as the length names.
struct ScaleNames {
    const char* section;
    const char* minimum;
    // For the width block this is WidthScaleMin while minimum is WidthScalMin. The writer uses
    // minimum alone and the reader accepts either, so a change to minimum alters the text that is
    // written.
    const char* minimumRead;
    const char* defaultValue;
    const char* maximum;
    const char* steps;
    const char* stepsRead;
    bool rangesWithoutSteps; // the width block writes no range or step for 0 steps
};
// The strings are matched to the members of ScaleNames by position. Length reads and writes the
// same spellings, so its read names simply repeat the written ones.
constexpr ScaleNames kLength {"LengthScaleParams", "LengthScaleMin", "LengthScaleMin", "LengthScaleDefault",
    "LengthScaleMax", "NumbersOfScaleSteps", "NumbersOfScaleSteps", true};
constexpr ScaleNames kWidth {"WidthScaleParams", "WidthScalMin", "WidthScaleMin", "WidthScaleDefault",
    "WidthScaleMax", "NumberOfScaleSteps", "NumbersOfScaleSteps", false};

void writeScaling(XMLHelper* xml, const Scaling& s, const ScaleNames& names)
{
    xml->Begin(names.section);
    xml->WriteInt(names.minimum, bits(s.minimum));
    xml->WriteInt(names.defaultValue, bits(s.defaultValue));
    xml->WriteInt(names.maximum, bits(s.maximum));
    // The count is kept to one byte. The bounds number one more than the steps: with 3 steps the
    // block holds Range0 to Range3 and Step0 to Step2.
    const unsigned int n = static_cast<unsigned int>(s.steps.size()) & 0xFF;
    xml->WriteInt(names.steps, static_cast<std::int32_t>(n));
    // Length writes its single Range0 even for 0 steps, while width then stops after the count.
    // readScaling relies on this difference when it lets Range0 be absent.
    if (n != 0 || names.rangesWithoutSteps) {
        for (std::size_t i = 0; i < s.bounds.size(); ++i)
            xml->WriteInt(numbered("Range", static_cast<long long>(i)), bits(s.bounds[i]));
        for (std::size_t i = 0; i < s.steps.size(); ++i)
            xml->WriteInt(numbered("Step", static_cast<long long>(i)), bits(s.steps[i]));
    }
    xml->End(names.section);
}

// All of the block or false. More steps than the pattern's tables hold are
// refused; a block of no steps may leave out its first range, as the width
// writer does, and then keeps the pattern's.
bool readScaling(XMLHelper* xml, Scaling& s, const ScaleNames& names, std::uint32_t patternRange0)
{
    const OMString section(names.section);
    std::uint32_t n = 0;
    // The step limit is tested last, once n has been read, and before the vectors are sized from
    // it. A huge count in the text therefore cannot cause a huge allocation or make n + 1 wrap to
    // 0.
    if (!lookup(xml, section, {names.minimumRead, names.minimum}, s.minimum)
        || !lookup(xml, section, {names.defaultValue}, s.defaultValue)
        || !lookup(xml, section, {names.maximum}, s.maximum)
        || !lookup(xml, section, {names.stepsRead, names.steps}, n) || n > static_cast<std::uint32_t>(SD_SCALE_STEPS_MAX))
        return false;
    s.bounds.assign(n + 1, 0);
    s.steps.assign(n, 0);
    if (!xml->GetScoopeValue(section, "Range0", s.bounds[0])) {
        // Only a block of 0 steps can do without Range0. With n = 2, a missing Range0 refuses the
        // block even if Range1 and Range2 are there.
        if (n != 0) return false;
        s.bounds[0] = patternRange0;
    }
    for (std::uint32_t i = 1; i <= n; ++i)
        if (!xml->GetScoopeValue(section, numbered("Range", i), s.bounds[i])) return false;
    for (std::uint32_t i = 0; i < n; ++i)
        if (!xml->GetScoopeValue(section, numbered("Step", i), s.steps[i])) return false;
    return true;
}

// The twenty fields in record order under the reader's names, the writer's
// spelling taken as well; false at the first one missing.
bool readFields(XMLHelper* xml, Record& r)
{
    // The chain stops at the first missing element and leaves r partly filled, so the caller must
    // drop r on false. The misspelt element names are those serializeOP001v01 writes, and the two
    // lists have to change together.
    return lookup(xml, "", {"LockModeAllowed"}, r.lockAllowed) && lookup(xml, "", {"MaxSpeedAllowed"}, r.maxSpeed)
        && lookup(xml, "", {"NeedlePositioningAllowed"}, r.needlePositioningAllowed)
        && lookup(xml, "", {"GlidePlateRecomended"}, r.glidePlate)
        && lookup(xml, "", {"PresserFootRecommendation"}, r.presserFoot)
        && lookup(xml, "", {"TopFeederRecommended"}, r.topFeeder)
        && lookup(xml, "", {"StabilizerRecommended"}, r.stabilizer)
        && lookup(xml, "", {"WingNeedleRecommended"}, r.wingNeedle)
        && lookup(xml, "", {"LockTypeBegin"}, r.lockBegin) && lookup(xml, "", {"LockTypeEnd"}, r.lockEnd)
        && lookup(xml, "", {"NumberOfRepetitions"}, r.numberOfRepetitions)
        && lookup(xml, "", {"ThreadTension"}, r.threadTension)
        && lookup(xml, "", {"LengthBalanceCompensation", "LengthBalanceCompensations"}, r.lengthBalance)
        && lookup(xml, "", {"StartOffsetY"}, r.startOffsetY)
        && lookup(xml, "", {"TaperingBeginShape"}, r.taperingBeginShape)
        && lookup(xml, "", {"TaperingEndShape"}, r.taperingEndShape)
        && lookup(xml, "", {"TaperingBeginAngle"}, r.taperingBeginAngle)
        && lookup(xml, "", {"TaperingEndAngle"}, r.taperingEndAngle)
        && lookup(xml, "", {"WidthBalanceCompensation"}, r.widthBalance)
        && lookup(xml, "", {"WidthBaseline"}, r.widthBaseline);
}

// The pressure and feed-teeth pair every extension element ends with.
void writePressureAndFeedTeeth(XMLHelper* xml, const SD_SETTING& settings)
{
    xml->WriteInt("PFootPressure", settings.presserFootPressure);
    xml->WriteBool("FeedTeethLowered", settings.feedTeethLowered != 0);
}

bool readPressureAndFeedTeeth(XMLHelper* xml, const char* section, SD_SETTING& settings)
{
    // Both values go into locals first, so settings is either updated with the pair or left
    // exactly as it was.
    std::uint8_t pressure = 0;
    std::int32_t feedTeeth = 0;
    if (!xml->GetScoopeValue(section, "PFootPressure", pressure) || !xml->GetScoopeValue(section, "FeedTeethLowered", feedTeeth))
        return false;
    settings.presserFootPressure = pressure;
    settings.feedTeethLowered = feedTeeth;
    return true;
}

using BodyWriter = int (SDF_XMLParser::*)(ifcSDPattern*, XMLHelper*);
using ExtensionWriter = void (*)(XMLHelper*, ifcSDPattern*);

// The element is closed even when the body fails, which keeps the surrounding XML balanced; the 0
// returned is what tells the caller that the content is incomplete. The extension is written only
// after a body that succeeded, because both take their values from the same pattern.
int serializeOP(SDF_XMLParser& parser, ifcSDPattern* pattern, XMLHelper* xml, const char* element,
    std::uint16_t classId, std::uint8_t version, BodyWriter body, const char* extension, ExtensionWriter fields)
{
    if (!pattern || !xml) return 0;
    xml->Begin(element);
    SDF_XMLParser::serializeDataHeader(xml, classId, version);
    const bool written = (parser.*body)(pattern, xml) != 0;
    if (written && version > 1) {
        xml->Begin(extension);
        fields(xml, pattern);
        xml->End(extension);
    }
    xml->End(element);
    return written ? 1 : 0;
}

void pressureAndFeedTeethOf(XMLHelper* xml, ifcSDPattern* pattern)
{
    writePressureAndFeedTeeth(xml, pattern->GetSettings());
}

void densitiesPressureAndFeedTeethOf(XMLHelper* xml, ifcSDPattern* pattern)
{
    // Static parameters hold the two density limits and settings the density in use, so both are
    // needed here. Only OP002 uses this writer, as the OP003 body already carries its three
    // densities.
    const SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    const SD_SETTING settings = pattern->GetSettings();
    xml->WriteInt("MinDensity", parameters.densityMin);
    xml->WriteInt("Density", settings.density);
    xml->WriteInt("MaxDensity", parameters.densityMax);
    writePressureAndFeedTeeth(xml, settings);
}
} // namespace

int SDF_XMLParser::setOP001(ifcSDPattern* pattern, SDF_SPxParser::SDF_SPX_OP001_V1& record)
{
    return SDF_SPxParser::setOP001(pattern, record) ? 1 : 0;
}

int SDF_XMLParser::setPattern(SDF_SPxParser::SDF_SPX_OP001_V1& record, ifcSDPatternCreate* pattern)
{
    return SDF_SPxParser::setPattern(record, pattern) ? 1 : 0;
}

int SDF_XMLParser::serializeOP001v01(ifcSDPattern* pattern, XMLHelper* xml)
{
    Record r;
    // The record is built before the element is opened, so a pattern that cannot be converted
    // leaves no OP001V01 behind.
    if (!setOP001(pattern, r)) return 0;
    xml->Begin("OP001V01");
    xml->WriteInt("LockModeAllowed", r.lockAllowed);
    xml->WriteInt("MaxSpeedAllowed", r.maxSpeed);
    xml->WriteInt("NeedlePositioningAllowed", r.needlePositioningAllowed);
    xml->WriteInt("GlidePlateRecomended", r.glidePlate);
    xml->WriteInt("PresserFootRecommendation", r.presserFoot);
    xml->WriteInt("TopFeederRecommended", r.topFeeder);
    xml->WriteInt("StabilizerRecommended", r.stabilizer);
    xml->WriteInt("WingNeedleRecommended", r.wingNeedle);
    xml->WriteInt("LockTypeBegin", r.lockBegin);
    xml->WriteInt("LockTypeEnd", r.lockEnd);
    xml->WriteInt("NumberOfRepetitions", bits(r.numberOfRepetitions));
    xml->WriteInt("ThreadTension", r.threadTension);
    // This plural spelling is the second one readFields tries for the value; the singular is the
    // first.
    xml->WriteInt("LengthBalanceCompensations", r.lengthBalance);
    xml->WriteInt("StartOffsetY", r.startOffsetY);
    xml->WriteInt("TaperingBeginShape", r.taperingBeginShape);
    xml->WriteInt("TaperingEndShape", r.taperingEndShape);
    xml->WriteInt("TaperingBeginAngle", r.taperingBeginAngle);
    xml->WriteInt("TaperingEndAngle", r.taperingEndAngle);
    xml->WriteInt("WidthBalanceCompensation", r.widthBalance);
    xml->WriteInt("WidthBaseline", r.widthBaseline);
    writeScaling(xml, r.length, kLength);
    writeScaling(xml, r.width, kWidth);
    xml->End("OP001V01");
    return 1;
}

int SDF_XMLParser::serializeOP002v01(ifcSDPattern* pattern, XMLHelper* xml)
{
    ifcSDButtonHolePattern* buttonHole = buttonHoleOf(pattern);
    // OP001V01 is written completely before OP002V01 opens, so the two are neighbours inside
    // OP002. In OP003 the common body is nested instead.
    if (!buttonHole || !serializeOP001v01(pattern, xml)) return 0;
    xml->Begin("OP002V01");
    xml->WriteInt("InlayThreadRecommended", (pattern->GetRecommendations().flags & SD_RECOMMEND_INLAY_THREAD) ? 1 : 0);
    // The factor is stored in whole thousands and anything below that is dropped: 1500999 is
    // written as 1500 and comes back as 1500000.
    xml->WriteInt("ButtonholeSizeFactorLower", (buttonHole->GetSlitLowerSizeFactor() / kSlitFactorScale) & 0xFFFF);
    xml->WriteInt("ButtonholeSizeFactorUpper", (buttonHole->GetSlitUpperSizeFactor() / kSlitFactorScale) & 0xFFFF);
    xml->End("OP002V01");
    return 1;
}

int SDF_XMLParser::serializeOP003v01(ifcSDPattern* pattern, XMLHelper* xml)
{
    // Neither argument is tested before use here; serializeOP has refused null for both by the
    // time it calls this. The common body sits inside this element, and the densities follow it
    // only if it was written.
    xml->Begin("OP003V01");
    const bool written = serializeOP001v01(pattern, xml) != 0;
    if (written) {
        const SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
        // The spelling Denisty is part of the format: deserializeOP003v01 looks for exactly these
        // three names.
        xml->WriteInt("DenistyMin", parameters.densityMin);
        xml->WriteInt("DenistyDefault", pattern->GetSettings().density);
        xml->WriteInt("DenistyMax", parameters.densityMax);
    }
    xml->End("OP003V01");
    return written ? 1 : 0;
}

int SDF_XMLParser::serializeOP001(ifcSDPattern* pattern, XMLHelper* xml)
{
    return serializeOP(*this, pattern, xml, "OP001", SDF_SPX_CLASS_ID_OP001, SDF_SPX_VERSION_OP001,
        &SDF_XMLParser::serializeOP001v01, "ExtendedOP001", pressureAndFeedTeethOf);
}

int SDF_XMLParser::serializeOP002(ifcSDPattern* pattern, XMLHelper* xml)
{
    return serializeOP(*this, pattern, xml, "OP002", SDF_SPX_CLASS_ID_OP002, SDF_SPX_VERSION_OP002,
        &SDF_XMLParser::serializeOP002v01, "ExtendedOP002", densitiesPressureAndFeedTeethOf);
}

int SDF_XMLParser::serializeOP003(ifcSDPattern* pattern, XMLHelper* xml)
{
    return serializeOP(*this, pattern, xml, "OP003", SDF_SPX_CLASS_ID_OP003, SDF_SPX_VERSION_OP003,
        &SDF_XMLParser::serializeOP003v01, "ExtendedOP003", pressureAndFeedTeethOf);
}

int SDF_XMLParser::deserializeOP001v01(XMLHelper* xml, ifcSDPatternCreate* pattern)
{
    if (!xml || !pattern) return 0;
    // Without the body section the lookups run in the enclosing one.
    SDF_XMLRecord::Section body(xml, {"OP001V1", "OP001V01"});
    // The current scale settings are fetched for their first range limits alone, which readScaling
    // falls back on when a block of 0 steps has no Range0.
    const SD_SCALE_SETTINGS scale = pattern->GetScaleSettings();
    Record r;
    // Nothing reaches the pattern unless every element is there.
    if (!readFields(xml, r) || !readScaling(xml, r.length, kLength, scale.lengthRangeLimits[0])
        || !readScaling(xml, r.width, kWidth, scale.widthRangeLimits[0]))
        return 0;
    return setPattern(r, pattern);
}

int SDF_XMLParser::deserializeOP001(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern)
{
    if (!deserializeOP001v01(xml, pattern)) return 0;
    if (version <= 1) return 1;
    // Fetched after the body was applied, so writing the settings back cannot undo what the body
    // changed. If the extension turns out to be missing, the result is 0 although the body's
    // values are already in the pattern.
    SD_SETTING settings = pattern->GetSettings();
    if (!readPressureAndFeedTeeth(xml, "ExtendedOP001", settings)) return 0;
    pattern->SetSettings(settings);
    return 1;
}

int SDF_XMLParser::deserializeOP002v01(XMLHelper* xml, ifcSDButtonHolePatternCreate* pattern)
{
    if (!buttonHoleOf(pattern) || !deserializeOP001v01(xml, pattern)) return 0;
    std::uint8_t inlay = 0;
    std::uint16_t lower = 0, upper = 0;
    bool found = false;
    // All three values must come from the same section. A section with only some of them does not
    // count, and the next name is tried, overwriting whatever was read.
    for (const char* section : {"OP002V1", "OP002V01"}) {
        found = xml->GetScoopeValue(section, "InlayThreadRecommended", inlay)
            && xml->GetScoopeValue(section, "ButtonholeSizeFactorLower", lower)
            && xml->GetScoopeValue(section, "ButtonholeSizeFactorUpper", upper);
        if (found) break;
    }
    if (!found) return 0;
    SD_SEW_RECOMMENDATIONS recommendations = pattern->GetRecommendations();
    // A 0 in the text clears the flag even if the pattern had it set, and the other flags keep
    // their state. The cast is needed because the bit operations work in int.
    recommendations.flags = static_cast<unsigned short>(
        inlay ? (recommendations.flags | SD_RECOMMEND_INLAY_THREAD) : (recommendations.flags & ~SD_RECOMMEND_INLAY_THREAD));
    pattern->SetRecommendations(recommendations);
    // The factor is widened before multiplying. The largest 16-bit value, 65535, gives 65535000,
    // which fits the 32-bit result.
    pattern->SetSlitLowerSizeFactor(static_cast<unsigned int>(lower) * kSlitFactorScale);
    pattern->SetSlitUpperSizeFactor(static_cast<unsigned int>(upper) * kSlitFactorScale);
    return 1;
}

int SDF_XMLParser::deserializeOP002(XMLHelper* xml, unsigned char version, ifcSDButtonHolePatternCreate* pattern)
{
    if (!deserializeOP002v01(xml, pattern)) return 0;
    if (version <= 1) return 1;
    SD_SETTING settings = pattern->GetSettings();
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    // Everything is read into the two local copies first, so a missing value leaves both the
    // settings and the static parameters as the body left them.
    if (!xml->GetScoopeValue("ExtendedOP002", "MinDensity", parameters.densityMin)
        || !xml->GetScoopeValue("ExtendedOP002", "Density", settings.density)
        || !xml->GetScoopeValue("ExtendedOP002", "MaxDensity", parameters.densityMax)
        || !readPressureAndFeedTeeth(xml, "ExtendedOP002", settings))
        return 0;
    pattern->SetSettings(settings);
    pattern->SetStaticParameters(parameters);
    return 1;
}

int SDF_XMLParser::deserializeOP003v01(XMLHelper* xml, ifcSDPatternCreate* pattern)
{
    if (!deserializeOP001v01(xml, pattern)) return 0;
    SD_SETTING settings = pattern->GetSettings();
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    // The densities are looked up by their section name, after the common body has been applied.
    // Minimum and maximum belong to the static parameters and the default to the settings, so two
    // records are written back.
    if (!xml->GetScoopeValue("OP003V01", "DenistyMin", parameters.densityMin)
        || !xml->GetScoopeValue("OP003V01", "DenistyDefault", settings.density)
        || !xml->GetScoopeValue("OP003V01", "DenistyMax", parameters.densityMax))
        return 0;
    pattern->SetSettings(settings);
    pattern->SetStaticParameters(parameters);
    return 1;
}

int SDF_XMLParser::deserializeOP003(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern)
{
    if (!deserializeOP003v01(xml, pattern)) return 0;
    if (version <= 1) return 1;
    // This second fetch is needed: deserializeOP003v01 has just stored the density, and a copy
    // taken before that call would put the old density back.
    SD_SETTING settings = pattern->GetSettings();
    if (!readPressureAndFeedTeeth(xml, "ExtendedOP003", settings)) return 0;
    pattern->SetSettings(settings);
    return 1;
}
