// The user-settings records US001 to US003 in the XML form.
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/SDF_XMLRecordLookup.h"

using SDF_XMLRecord::lookup;

namespace {
// US002 and US003 write and read their common values through the US001 body functions, so this
// section name appears inside all three class elements. Writer and reader both take it from here.
constexpr const char* kBody = "US001V1";

// Gives false for a null pattern as well as for one without the programmable or button-hole
// interface. The US002 writer and reader both ask this before touching any value.
bool presentsButtonHole(ifcSDPattern* pattern)
{
    ifcSDProgrammablePattern* programmable = pattern ? pattern->GetProgrammablePatternIfc() : nullptr;
    return programmable && programmable->GetButtonHolePatternIfc();
}

// Widening from an unsigned type keeps large values positive: 0xFFFFFFFF leaves here as
// 4294967295, not as -1.
std::int64_t unsignedWide(std::uint32_t v) { return v; }

// The extension elements: US001 spells the pressure "PresserFootPreasure" and
// writes the feed teeth as a number, US002 and US003 spell the feed teeth
// "FeedtethLowered" and write a truth word; the readers take every spelling.
void writeExtension(XMLHelper* xml, ifcSDPattern* pattern, const char* section, bool us001Form)
{
    xml->Begin(section);
    xml->WriteInt(us001Form ? "PresserFootPreasure" : "PresserFootPressure", pattern->GetUserSettings().presserFootPressure);
    const int feedTeeth = pattern->GetUserSettings().feedTeethLowered;
    // The mask limits the US001 number to 0 to 255, so a stored -1 is written as 255. The other
    // records reduce the setting to true or false.
    if (us001Form) xml->WriteInt("FeedTeethLowered", feedTeeth & 0xFF);
    else xml->WriteBool("FeedtethLowered", feedTeeth != 0);
    xml->End(section);
}

// Starts from the settings the pattern already holds, so it must run after the body reader has
// stored its values. An absent element leaves its member as it was.
void readExtension(XMLHelper* xml, ifcSDPatternCreate* pattern, const char* section, bool keepDensity)
{
    SD_SETTING user = pattern->GetUserSettings();
    lookup(xml, section, {"PresserFootPressure", "PresserFootPreasure"}, user.presserFootPressure);
    std::int32_t feedTeeth = 0;
    if (lookup(xml, section, {"FeedTeethLowered", "FeedtethLowered"}, feedTeeth)) user.feedTeethLowered = feedTeeth;
    // The density survives only for a caller whose body reads one. For the others it is reset
    // here, which happens only for versions above 1 because version 1 records never get this far.
    if (!keepDensity) user.density = SD_DENSITY_NOT_SET;
    pattern->SetUserSettings(user);
}

using BodyWriter = int (SDF_XMLParser::*)(ifcSDPattern*, XMLHelper*);

// Writes header, body and extension inside one class element. When the body refuses, the element
// is still closed and holds just the header, and the 0 tells the caller that the record is not
// usable.
int serializeUS(SDF_XMLParser& parser, ifcSDPattern* pattern, XMLHelper* xml, const char* element,
    std::uint16_t classId, std::uint8_t version, BodyWriter body, const char* extension)
{
    // Tested before Begin, so a null argument writes nothing. The body writers rely on this test,
    // since serializeUS001v01 uses both pointers unchecked.
    if (!pattern || !xml) return 0;
    xml->Begin(element);
    SDF_XMLParser::serializeDataHeader(xml, classId, version);
    const bool written = (parser.*body)(pattern, xml) != 0;
    if (written && version > 1) writeExtension(xml, pattern, extension, classId == SDF_SPX_CLASS_ID_US001);
    xml->End(element);
    return written ? 1 : 0;
}

template <class Pattern>
using BodyReader = int (SDF_XMLParser::*)(XMLHelper*, Pattern*);

// A template because the US002 body takes an ifcSDPartPatternCreate and the others an
// ifcSDPatternCreate, and the type of a member function pointer has to match exactly.
template <class Pattern>
int deserializeUS(SDF_XMLParser& parser, XMLHelper* xml, unsigned char version, Pattern* pattern, const char* element,
    BodyReader<Pattern> body, const char* extension, bool keepDensity)
{
    if (!xml || !pattern) return 0;
    // Lives until the function returns, so the body and the extension are both looked up while the
    // class element's section is held.
    SDF_XMLRecord::Section section(xml, element);
    if (!(parser.*body)(xml, pattern)) return 0;
    if (version > 1) readExtension(xml, pattern, extension, keepDensity);
    return 1;
}
} // namespace

int SDF_XMLParser::serializeUS001v01(ifcSDPattern* pattern, XMLHelper* xml)
{
    const SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    const SD_SETTING user = pattern->GetUserSettings();
    xml->Begin(kBody);
    // The odd spellings here and in "TreadTension" belong to the format. The reader knows the
    // repetitions under this one name, so changing it on one side alone would lose the value on
    // reading.
    xml->WriteLong("MaxNumberOfRepitions", unsignedWide(user.maxNumberOfRepetitions));
    xml->WriteLong("NeedleStartPos", user.needleStartPos);
    xml->WriteLong("StartOffsetY", user.startOffsetY);
    xml->WriteLong("TaperingBeginShape", unsignedWide(static_cast<std::uint32_t>(user.taperingBeginShape)));
    xml->WriteLong("TaperingEndShape", unsignedWide(static_cast<std::uint32_t>(user.taperingEndShape)));
    xml->WriteLong("TaperingBeginAngle", user.taperingBeginAngle);
    xml->WriteLong("TaperingEndAngle", user.taperingEndAngle);
    xml->WriteLong("TreadTension", user.threadTension);
    xml->WriteLong("CurrentLength", unsignedWide(user.length));
    xml->WriteLong("CurrentWidth", unsignedWide(user.width));
    xml->WriteLong("WidthBaseLine", unsignedWide(parameters.widthBaseline));
    xml->WriteBool("LengthMirrored", user.lengthMirrored != 0);
    xml->WriteBool("WidthMirrored", user.widthMirrored != 0);
    xml->WriteInt("LengthBalance", user.lengthBalance);
    xml->WriteInt("WidthBalance", user.widthBalance);
    xml->End(kBody);
    return 1;
}

int SDF_XMLParser::serializeUS002v01(ifcSDPattern* pattern, XMLHelper* xml)
{
    // A refusal here makes serializeUS return 0 before the extension is written.
    if (!presentsButtonHole(pattern)) return 0;
    return serializeUS001v01(pattern, xml);
}

int SDF_XMLParser::serializeUS003v01(ifcSDPattern* pattern, XMLHelper* xml)
{
    // The body section is already closed when Density is written, so Density stands beside it in
    // the class element. The reader looks for it at the same level.
    serializeUS001v01(pattern, xml);
    xml->WriteInt("Density", pattern->GetUserSettings().density);
    return 1;
}

int SDF_XMLParser::serializeUS001(ifcSDPattern* pattern, XMLHelper* xml)
{
    return serializeUS(*this, pattern, xml, "US001", SDF_SPX_CLASS_ID_US001, SDF_SPX_VERSION_US001,
        &SDF_XMLParser::serializeUS001v01, "ExtendedUS001");
}

int SDF_XMLParser::serializeUS002(ifcSDPattern* pattern, XMLHelper* xml)
{
    return serializeUS(*this, pattern, xml, "US002", SDF_SPX_CLASS_ID_US002, SDF_SPX_VERSION_US002,
        &SDF_XMLParser::serializeUS002v01, "ExtendedUS002");
}

int SDF_XMLParser::serializeUS003(ifcSDPattern* pattern, XMLHelper* xml)
{
    return serializeUS(*this, pattern, xml, "US003", SDF_SPX_CLASS_ID_US003, SDF_SPX_VERSION_US003,
        &SDF_XMLParser::serializeUS003v01, "ExtendedUS003");
}

int SDF_XMLParser::deserializeUS001v01(XMLHelper* xml, ifcSDPatternCreate* pattern)
{
    if (!xml || !pattern) return 0;
    // Without the body section the values are looked up in the class element.
    SDF_XMLRecord::Section body(xml, kBody);
    // Both structures are fetched, changed and stored back whole, so members that have no element
    // in this record keep their values.
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    SD_SETTING user = pattern->GetUserSettings();
    // Each member changes only when its element is there.
    lookup(xml, "", {"MaxNumberOfRepitions"}, user.maxNumberOfRepetitions);
    lookup(xml, "", {"NeedleStartPos"}, user.needleStartPos);
    lookup(xml, "", {"StartOffsetY"}, user.startOffsetY);
    // One temporary serves several elements. Each assignment depends on its own lookup succeeding,
    // otherwise the byte left from an earlier element would slip into the wrong member.
    std::uint8_t byte = 0;
    if (lookup(xml, "", {"TaperingBeginShape"}, byte)) user.taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(byte);
    if (lookup(xml, "", {"TaperingEndShape"}, byte)) user.taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(byte);
    lookup(xml, "", {"TaperingBeginAngle"}, user.taperingBeginAngle);
    lookup(xml, "", {"TaperingEndAngle"}, user.taperingEndAngle);
    lookup(xml, "", {"ThreadTension", "TreadTension"}, user.threadTension);
    lookup(xml, "", {"CurrentLength"}, user.length);
    lookup(xml, "", {"CurrentWidth"}, user.width);
    // Only 0, 1 and 2 can result: 0 and 1 are kept, and anything higher, such as 7, becomes 2.
    if (lookup(xml, "", {"WidthBaseline", "WidthBaseLine"}, byte)) parameters.widthBaseline = byte <= 1 ? byte : 2;
    if (lookup(xml, "", {"LengthMirrored"}, byte)) user.lengthMirrored = byte;
    if (lookup(xml, "", {"WidthMirrored"}, byte)) user.widthMirrored = byte;
    // Signed, unlike the byte above, because a balance can be negative.
    std::int8_t balance = 0;
    if (lookup(xml, "", {"LengthBalance"}, balance)) user.lengthBalance = balance;
    if (lookup(xml, "", {"WidthBalance"}, balance)) user.widthBalance = balance;
    pattern->SetUserSettings(user);
    pattern->SetStaticParameters(parameters);
    return 1;
}

int SDF_XMLParser::deserializeUS002v01(XMLHelper* xml, ifcSDPartPatternCreate* pattern)
{
    if (!presentsButtonHole(pattern)) return 0;
    return deserializeUS001v01(xml, pattern);
}

int SDF_XMLParser::deserializeUS003v01(XMLHelper* xml, ifcSDPatternCreate* pattern)
{
    if (!deserializeUS001v01(xml, pattern)) return 0;
    // Fetched again because deserializeUS001v01 has just stored new settings. Storing an older
    // copy would undo them.
    SD_SETTING user = pattern->GetUserSettings();
    if (lookup(xml, "", {"Density"}, user.density)) pattern->SetUserSettings(user);
    return 1;
}

int SDF_XMLParser::deserializeUS001(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern)
{
    return deserializeUS<ifcSDPatternCreate>(*this, xml, version, pattern, "US001",
        &SDF_XMLParser::deserializeUS001v01, "ExtendedUS001", false);
}

int SDF_XMLParser::deserializeUS002(XMLHelper* xml, unsigned char version, ifcSDPartPatternCreate* pattern)
{
    return deserializeUS<ifcSDPartPatternCreate>(*this, xml, version, pattern, "US002",
        &SDF_XMLParser::deserializeUS002v01, "ExtendedUS002", false);
}

// Passes true for keepDensity, so the Density read by the body is still there after the extension
// has been read.
int SDF_XMLParser::deserializeUS003(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern)
{
    return deserializeUS<ifcSDPatternCreate>(*this, xml, version, pattern, "US003",
        &SDF_XMLParser::deserializeUS003v01, "ExtendedUS003", true);
}
