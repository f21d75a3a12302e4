/*
 * Common ground of the class parsers: it finds the parser for a class id, walks the child records
 * of a design and reads or writes the field groups that several classes share. On loading, a
 * record's frame gives id, version and size; CreateParser turns the id into a parser, which then
 * reads the body, or the size is used to step over it. On saving, designToClassId chooses the id
 * from the design's kind. The parser table and the two feature switches are static, so a change to
 * them reaches all parsers. Each write method has a read method that must keep the same field
 * order.
 */
#include "Seamio/Qor3/SDF_QOR3Parser.h"

#include <map>
#include <memory>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3ParserButtonHole.h"
#include "Seamio/Qor3/SDF_QOR3ParserC002.h"
#include "Seamio/Qor3/SDF_QOR3ParserC003.h"
#include "Seamio/Qor3/SDF_QOR3ParserC004.h"
#include "Seamio/Qor3/SDF_QOR3ParserC005.h"
#include "Seamio/Qor3/SDF_QOR3ParserC017.h"
#include "Seamio/Qor3/SDF_QOR3ParserC018.h"
#include "Seamio/Qor3/SDF_QOR3ParserC019.h"
#include "Seamio/Qor3/SDF_QOR3ParserC032.h"
#include "Seamio/Qor3/SDF_QOR3ParserC038.h"
#include "Seamio/Qor3/SDF_QOR3ParserCommand.h"
#include "Seamio/Qor3/SDF_QOR3ParserPartPattern.h"
#include "Seamio/Qor3/SDF_QOR3ParserPatternDesign.h"
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"
#include "Seamio/Storage/ifcSDFileManager.h"

// Both switches start off. Until they are turned on, CreateParser gives no parser for the classes
// they guard.
bool SDF_QOR3Parser::s_mayUseColourEffect = false;
bool SDF_QOR3Parser::s_mayUseEmbeddedShape = false;

namespace {
// Ignores the code and the font, but has the Maker signature so that one table can hold both kinds
// of maker.
template <class Parser>
SDF_QOR3Parser* make(std::uint16_t, std::uint16_t, const ifcSDFontUniqueVal&)
{
    return new Parser();
}

// A letter's record is read with the code and font its parent knows, so they go in through the
// constructor.
template <class Parser>
SDF_QOR3Parser* makeLetter(std::uint16_t, std::uint16_t code, const ifcSDFontUniqueVal& fontId)
{
    return new Parser(code, fontId);
}

// The classes the container holds, by id; each class parser joins here.
std::map<std::uint16_t, SDF_QOR3Parser::Maker>& makers()
{
    // Built on the first call, so it is ready however early another file installs a maker. Callers
    // get a reference, and what they change stays changed.
    static std::map<std::uint16_t, SDF_QOR3Parser::Maker> table = {
        {SD_TYPE_ROOT, make<SDF_QOR3ParserC002>},     {SD_TYPE_NORMAL_DESIGN, make<SDF_QOR3ParserC003>},
        {SD_TYPE_SEQUENCE, make<SDF_QOR3ParserC004>}, {SD_TYPE_COLOUR_BLOCK, make<SDF_QOR3ParserC005>},
        {SD_TYPE_PATTERN, make<SDF_QOR3ParserC006>},   {SD_TYPE_DARNING, make<SDF_QOR3ParserC010>},
        // buttonholes and outline patterns
        {SD_TYPE_BUTTONHOLE4, make<SDF_QOR3ParserC008>},
        {SD_TYPE_BUTTONHOLE6, make<SDF_QOR3ParserC009>},
        {SD_TYPE_OUTLINE, make<SDF_QOR3ParserC032>},
        // pattern designs, and the colour block with a colour effect
        {SD_TYPE_PATTERN_DESIGN, make<SDF_QOR3ParserC034>},
        {SD_TYPE_COLOUR_BLOCK_W_EFFECT, make<SDF_QOR3ParserC035>},
        {SD_TYPE_PATTERN_DESIGN_W_EFFECT, make<SDF_QOR3ParserC036>},
        // the shape of a composite design
        {SD_TYPE_SHAPE, make<SDF_QOR3ParserC038>},
        {SD_TYPE_FIX, make<SDF_QOR3ParserC013>},       {SD_TYPE_STOP, make<SDF_QOR3ParserC014>},
        {SD_TYPE_CUT, make<SDF_QOR3ParserC015>},       {SD_TYPE_BARTACK, make<SDF_QOR3ParserC020>},
        {SD_TYPE_4DIR, make<SDF_QOR3ParserC022>},      {SD_TYPE_APPLIQUE, make<SDF_QOR3ParserC023>},
        {SD_TYPE_FREEMOTION, make<SDF_QOR3ParserC024>}, {SD_TYPE_STAPLING, make<SDF_QOR3ParserC026>},
        // lettering: a font character knows its code and font from where it is read
        {SD_TYPE_FONTCHAR_EMB, makeLetter<SDF_QOR3ParserC017>}, {SD_TYPE_EMBTEXT, make<SDF_QOR3ParserC019>},
        {SD_TYPE_FONTCHAR_SEW, makeLetter<SDF_QOR3ParserC018>},
    };
    return table;
}

constexpr std::uint16_t kColourBlockWithEffect = SD_TYPE_COLOUR_BLOCK_W_EFFECT;
constexpr std::uint16_t kPatternDesignWithEffect = SD_TYPE_PATTERN_DESIGN_W_EFFECT;
constexpr std::uint16_t kShape = SD_TYPE_SHAPE;
constexpr int kMicrometresPerMillimetre = 1000;
} // namespace

// A class parser overrides the forms that fit its kind of object. Any other form fails here
// without touching the file or the output.
bool SDF_QOR3Parser::Deserialize(ifcVFile*, std::uint8_t, PatternList&) { return false; }
bool SDF_QOR3Parser::Deserialize(ifcVFile*, std::uint8_t, ifcSDDesignCreate*&, ifcSDDesign*) { return false; }
bool SDF_QOR3Parser::Deserialize(ifcVFile*, std::uint8_t, SD_DESIGN_PROPERTIES&) { return false; }
bool SDF_QOR3Parser::Serialize(ifcVFile*, ifcSDDesign*, ifcSDDesign*) { return false; }
bool SDF_QOR3Parser::Serialize(ifcVFile*, ifcSDColourBlock*, ifcSDDesign*) { return false; }
bool SDF_QOR3Parser::Serialize(ifcVFile*, ifcSDPattern*) { return false; }
bool SDF_QOR3Parser::Serialize(ifcVFile*, ifcSDEmbroideryShape*) { return false; }

// Returns the old setting so that a caller can switch for one operation and put it back
// afterwards.
bool SDF_QOR3Parser::UsesColourEffect(bool on)
{
    const bool previous = s_mayUseColourEffect;
    s_mayUseColourEffect = on;
    return previous;
}

bool SDF_QOR3Parser::UsesEmbeddedShape(bool on)
{
    const bool previous = s_mayUseEmbeddedShape;
    s_mayUseEmbeddedShape = on;
    return previous;
}

// The caller owns the parser returned. Null stands for an unknown id, an entry whose maker is
// null, or a class that is switched off; deserializeDesignChildren skips such records, while
// serializeDesignChildren reports a failure.
SDF_QOR3Parser* SDF_QOR3Parser::CreateParser(std::uint16_t classId, std::uint16_t value, const ifcSDFontUniqueVal& fontId)
{
    // Tested before the table is searched, so a maker installed for one of these ids is held back
    // by the switch as well.
    if ((classId == kColourBlockWithEffect || classId == kPatternDesignWithEffect) && !s_mayUseColourEffect) return nullptr;
    if (classId == kShape && !s_mayUseEmbeddedShape) return nullptr;
    auto it = makers().find(classId);
    return it != makers().end() && it->second ? it->second(classId, value, fontId) : nullptr;
}

SDF_QOR3Parser::Maker SDF_QOR3Parser::InstallParserMaker(std::uint16_t classId, Maker maker)
{
    // An id not yet in the table gets an empty entry here, so the returned maker is null.
    // Installing null takes a class out of use, and installing the returned maker restores it.
    Maker& slot = makers()[classId];
    Maker previous = slot;
    slot = maker;
    return previous;
}

// The outer kind is asked for first and then refined: a composite that is also a text becomes
// SD_TYPE_EMBTEXT, a normal design that is also a character becomes SD_TYPE_FONTCHAR_EMB. A
// pattern design with a colour effect is given the plain id while effects are switched off. An id
// of 0 means that no kind matched.
bool SDF_QOR3Parser::designToClassId(ifcSDDesign* design, std::uint16_t& classId)
{
    classId = 0;
    if (!design) return false;
    if (ifcSDCompositeDesign* composite = design->GetCompositeDesignIfc())
        classId = composite->GetTextDesignIfc() ? SD_TYPE_EMBTEXT : SD_TYPE_SEQUENCE;
    else if (ifcSDNormalDesign* normal = design->GetNormalDesignIfc())
        classId = normal->GetCharacterDesignIfc() ? SD_TYPE_FONTCHAR_EMB : SD_TYPE_NORMAL_DESIGN;
    else if (ifcSDPatternDesign* pattern = design->GetPatternDesignIfc())
        classId = s_mayUseColourEffect && pattern->HasColourEffect() ? kPatternDesignWithEffect
                                                                    : std::uint16_t{SD_TYPE_PATTERN_DESIGN};
    return classId != 0;
}

// The frame is the one pattern files use.
std::uint32_t SDF_QOR3Parser::serializeDataHeader(ifcVFile* file, std::uint16_t classId, std::uint8_t version)
{
    // The result is the position to hand to updateSerializedDataHeader once the body is written; 0
    // means the header could not be written.
    return SDF_SPxParser::serializeDataHeader(file, classId, version);
}

bool SDF_QOR3Parser::updateSerializedDataHeader(ifcVFile* file, std::uint32_t position)
{
    return SDF_SPxParser::updateSerializedDataHeader(file, position);
}

bool SDF_QOR3Parser::deserializeDataHeader(ifcVFile* file, std::uint16_t& classId, std::uint8_t& version, std::uint32_t& size)
{
    // The frame reader also reports how many bytes it took; callers here need only the size of the
    // body that follows.
    std::uint32_t consumed = 0;
    return SDF_SPxParser::deserializeDataHeader(file, classId, version, size, consumed);
}

// Decides whether a child record is read or skipped. A root record is never taken as a child, and
// a version newer than this library's current one for the class is left alone, since its layout is
// not known here.
bool SDF_QOR3Parser::acceptsChild(std::uint16_t classId, std::uint8_t version, const SDF_QOR3Parser* parser)
{
    return parser && classId != SD_TYPE_ROOT && version <= SDF_QOR3Version::GetCurrentVersion(classId);
}

// Writes the children's records and nothing before them. The u16 count that
// deserializeDesignChildren expects in front of them has to be in the file already.
bool SDF_QOR3Parser::serializeDesignChildren(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    std::unique_ptr<ifcSDEmbroideryIterator> it(design->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    if (!it) return false;
    // A failed child would leave a broken file: the save fails, its siblings are still written.
    bool all = true;
    for (it->FirstDesign(SD_DIRECTION_FORWARD); !it->IsDoneDesign(SD_DIRECTION_FORWARD); it->NextDesign(SD_DIRECTION_FORWARD)) {
        ifcSDDesign* child = it->GetCurrentDesign();
        std::uint16_t classId = 0;
        // The result is not tested: a child of no known kind leaves the id at 0, and the missing
        // parser then counts as the failure.
        designToClassId(child, classId);
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(classId));
        // The earlier result stands last on purpose. In front, its first false would cut the
        // expression short and the remaining children would not be written.
        all = parser && parser->Serialize(file, child, reference) && all;
    }
    return all;
}

// Reads the count and then the child records one after another, passing the same design slot to
// each parser. A count of 0 succeeds and leaves the slot as it was. Records that are not accepted
// are stepped over without an error, so an unknown class does not stop the rest from loading.
bool SDF_QOR3Parser::deserializeDesignChildren(ifcVFile* file, std::uint8_t, ifcSDDesignCreate*& design, ifcSDDesign* reference,
                                               const std::vector<unsigned short>& letters, const ifcSDFontUniqueVal& fontId)
{
    if (!file) return false;
    std::uint16_t count = 0;
    if (!QOR3Read_u16(file, count, "Number of children")) return false;
    bool result = true;
    std::size_t letter = 0;
    for (std::uint16_t i = 0; i < count && result; ++i) {
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        if (!deserializeDataHeader(file, classId, version, size)) return false;
        std::unique_ptr<SDF_QOR3Parser> parser;
        // Letters are handed out in the order the font characters appear. With letters 65 and 66
        // and three such records, the third is made without a code. The index moves on even when
        // the record is then skipped, which keeps later letters matched to their records.
        if (classId == SD_TYPE_FONTCHAR_EMB && letter < letters.size())
            parser.reset(CreateParser(classId, letters[letter++], fontId));
        else
            parser.reset(CreateParser(classId));
        if (acceptsChild(classId, version, parser.get()))
            result = parser->Deserialize(file, version, design, reference);
        else
            result = QOR3Skip(file, size);
    }
    return result;
}

bool SDF_QOR3Parser::writeThread(ifcVFile* file, const SDF_QOR3_THREAD_INFO& info)
{
    if (!file) return false;
    // The count written is the capped one, so it agrees with the number of colours that follow it.
    const std::size_t count = std::min<std::size_t>(info.colours.size(), SDF_QOR3_MAX_THREAD_COLOURS);
    bool ok = file->Write(static_cast<unsigned char>(count)) == 1;
    ok = ok && file->Write(static_cast<unsigned char>(info.variegationBlend)) == 1;
    // A colour takes 6 bytes: three for the colour, one for the resolution and two for the length.
    // With two colours the material type comes after 2 + 12 = 14 bytes.
    for (std::size_t i = 0; i < count && ok; ++i) {
        const SDF_QOR3_COLOUR_INFO& c = info.colours[i];
        ok = file->Write(static_cast<unsigned char>(c.red)) == 1 && file->Write(static_cast<unsigned char>(c.green)) == 1 &&
             file->Write(static_cast<unsigned char>(c.blue)) == 1 &&
             file->Write(static_cast<char>(c.distanceResolution)) == 1 &&
             file->Write(static_cast<unsigned short>(c.variegationLength)) == 2;
    }
    ok = ok && file->Write(static_cast<unsigned char>(info.materialType)) == 1;
    ok = ok && file->Write(static_cast<unsigned char>(info.threadWeight)) == 1;
    // Once ok is false no further text is written, but the loop runs on harmlessly through the
    // rest.
    for (const OMString* text : {&info.serialNumber, &info.nickname, &info.manufacturer}) {
        SDF_AsciiText ascii;
        ascii = *text;
        ok = ok && ascii.Serialize(file, 1);
    }
    return ok;
}

// Fills the info field by field in the order of writeThread; after a failure it holds what was
// read up to then, and callers should drop it.
bool SDF_QOR3Parser::readThread(ifcVFile* file, std::uint8_t, SDF_QOR3_THREAD_INFO& info)
{
    if (!file) return false;
    std::uint8_t count = 0;
    if (!QOR3Read_u8(file, count, "Cxxx: T +  1: Number of colours") ||
        !QOR3Read_u8(file, info.variegationBlend, "Cxxx: T +  2: Variegation blend"))
        return false;
    info.colours.clear();
    // The number of colours is not capped here. All of them have to be read to reach the material
    // type; applyThreadInfo later drops those beyond the limit.
    for (unsigned i = 0; i < count; ++i) {
        SDF_QOR3_COLOUR_INFO c;
        if (!QOR3Read_u8(file, c.red, "Cxxx: T +  a: Colour data RGB.R") ||
            !QOR3Read_u8(file, c.green, "Cxxx: T +  b: Colour data RGB.G") ||
            !QOR3Read_u8(file, c.blue, "Cxxx: T +  c: Colour data RGB.B") ||
            !QOR3Read_i8(file, c.distanceResolution, "Cxxx: T +  d: Colour data Distance resolution") ||
            !QOR3Read_u16(file, c.variegationLength, "Cxxx: T +  e: Colour data Variegation length"))
            return false;
        info.colours.push_back(c);
    }
    if (!QOR3Read_u8(file, info.materialType, "Cxxx: T +  8: Material type") ||
        !QOR3Read_u8(file, info.threadWeight, "Cxxx: T +  9: Thread weight"))
        return false;
    for (OMString* text : {&info.serialNumber, &info.nickname, &info.manufacturer}) {
        SDF_AsciiText ascii;
        if (!ascii.Deserialize(file)) return false;
        ascii.GetString(*text);
    }
    return true;
}

// Copies a thread into the plain form that writeThread stores. A null thread gives the defaults of
// the structure.
SDF_QOR3_THREAD_INFO SDF_QOR3Parser::threadInfo(ifcSDThread* thread)
{
    SDF_QOR3_THREAD_INFO info;
    if (!thread) return info;
    thread->GetVariegationBlend(info.variegationBlend);
    thread->GetMaterialType(info.materialType);
    thread->GetThreadWeight(info.threadWeight);
    thread->GetSerialNr(info.serialNumber);
    thread->GetNickname(info.nickname);
    thread->GetManufacturer(info.manufacturer);
    const unsigned count = std::min<unsigned>(thread->GetNumberOfColours(), SDF_QOR3_MAX_THREAD_COLOURS);
    for (unsigned i = 0; i < count; ++i) {
        ifcSDThreadColour* colour = thread->GetThreadColour(static_cast<unsigned short>(i));
        // A missing colour leaves no gap: those after it move up, and the list is shorter than the
        // thread's count.
        if (!colour) continue;
        RGB_T rgb;
        unsigned char resolution = 0;
        SDF_QOR3_COLOUR_INFO c;
        colour->GetColour(rgb);
        colour->GetDistanceResolution(resolution);
        colour->GetVariegationLength(c.variegationLength);
        c.red = rgb.red;
        c.green = rgb.green;
        c.blue = rgb.blue;
        // The bits are kept and only the sign is read differently: 200 becomes -56 here and goes
        // to the file as the same byte.
        c.distanceResolution = static_cast<std::int8_t>(resolution);
        info.colours.push_back(c);
    }
    return info;
}

void SDF_QOR3Parser::applyThreadInfo(ifcSDThread* thread, const SDF_QOR3_THREAD_INFO& info)
{
    if (!thread) return;
    // The list must be empty first, because the loop below fetches the colour it has just added by
    // its index, counting from 0.
    thread->DeleteAllThreadColours();
    thread->SetVariegationBlend(info.variegationBlend);
    thread->SetMaterialType(info.materialType);
    thread->SetThreadWeight(info.threadWeight);
    thread->SetSerialNr(info.serialNumber);
    thread->SetNickname(info.nickname);
    thread->SetManufacturer(info.manufacturer);
    for (std::size_t i = 0; i < info.colours.size() && i < SDF_QOR3_MAX_THREAD_COLOURS; ++i) {
        thread->AddThreadColour();
        ifcSDThreadColour* colour = thread->GetThreadColour(static_cast<unsigned short>(i));
        if (!colour) continue;
        const SDF_QOR3_COLOUR_INFO& c = info.colours[i];
        RGB_T rgb;
        rgb.red = c.red;
        rgb.green = c.green;
        rgb.blue = c.blue;
        colour->SetColour(rgb);
        colour->SetDistanceResolution(c.distanceResolution);
        colour->SetVariegationLength(c.variegationLength);
    }
}

bool SDF_QOR3Parser::serializeThread(ifcVFile* file, const ifcSDThread* thread)
{
    if (!file || !thread) return false;
    // the thread's getters are not const, though they change nothing
    return writeThread(file, threadInfo(const_cast<ifcSDThread*>(thread)));
}

// The slot must be empty on entry, so a thread already held there is not lost, and it is filled
// only on success. Version 0 is the one layout accepted.
bool SDF_QOR3Parser::deserializeThread(ifcVFile* file, std::uint8_t version, ifcSDThread*& thread)
{
    if (!file || version != 0 || thread) return false;
    SDF_QOR3_THREAD_INFO info;
    // Read completely before a thread is created, so a short file leaves no thread to dispose of.
    if (!readThread(file, version, info)) return false;
    ifcSDThreadFactory* factory = ifcSDThreadFactory::Instance();
    ifcSDThread* made = factory ? factory->Create() : nullptr;
    if (!made) return false;
    applyThreadInfo(made, info);
    thread = made;
    return true;
}

// Writes a 10-byte header and then the stitch bytes. Both resolutions are converted before the
// first write, so one that does not fit fails without leaving a partial header.
bool SDF_QOR3Parser::serializeStitchData(ifcVFile* file, const SD_STITCH_DATA& data)
{
    if (!file || (data.size && !data.data)) return false;
    // units per millimetre in a signed byte
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    if (!unitsPerMillimetre(data.resolutionX, 127, x) || !unitsPerMillimetre(data.resolutionY, 127, y)) return false;
    // The stored size includes the three resolution bytes: 100 stitch bytes are written as 103.
    // The third resolution is always 0.
    bool ok = file->Write(static_cast<unsigned short>(data.containerType)) == 2 &&
              file->Write(static_cast<unsigned char>(data.version)) == 1 &&
              file->Write(static_cast<unsigned int>(data.size + 3)) == 4 && file->Write(static_cast<char>(x)) == 1 &&
              file->Write(static_cast<char>(y)) == 1 && file->Write(static_cast<char>(0)) == 1;
    return ok && (data.size == 0 || file->Write(data.data, data.size) == data.size);
}

// Turns a step in micrometres into whole units per millimetre. 100 gives 10, and 30 gives 33 with
// the remainder dropped. With a largest value of 127, a step of 7 gives 142 and is refused, as is
// 2000, which gives 0. The output is set only on success.
bool SDF_QOR3Parser::unitsPerMillimetre(int micrometres, int largest, std::uint8_t& out)
{
    if (micrometres <= 0) return false;
    const int q = kMicrometresPerMillimetre / micrometres;
    if (q < 1 || q > largest) return false;
    out = static_cast<std::uint8_t>(q);
    return true;
}

// Reads the header alone and leaves the position at the first stitch byte; the caller fetches the
// data.size bytes that follow. The data pointer is not touched.
bool SDF_QOR3Parser::deserializeStitchData(ifcVFile* file, std::uint8_t, SD_STITCH_DATA& data)
{
    if (!file) return false;
    std::uint16_t type = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!QOR3Read_u16(file, type, "Cxxx: G +  8: Stitch data container type")) return false;
    // An unknown type is not an error here; it is passed on as SD_STITCH_DATA_NONE for the caller
    // to judge.
    data.containerType = type == 1 ? SD_STITCH_DATA_DESIGN : (type == 0 ? SD_STITCH_DATA_COMMON : SD_STITCH_DATA_NONE);
    if (!QOR3Read_u8(file, version, "Cxxx: G + 10: Stitch data container version") ||
        !QOR3Read_u32(file, size, "Cxxx: G + 11: Stitch data size") || size <= 3)
        return false;
    data.version = version;
    data.size = size - 3;
    // Bounded here, before a caller uses the size to make room for the data.
    if (data.size >= SDF_MaxStitchDataSize()) return false;
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::int8_t z = 0;
    if (!QOR3Read_i8(file, x, "Cxxx: G + 15: Stitch data resolution, X") ||
        !QOR3Read_i8(file, y, "Cxxx: G + 16: Stitch data resolution, Y") ||
        !QOR3Read_i8(file, z, "Cxxx: G + 17: Stitch data resolution, Z"))
        return false;
    // Ten units per millimetre become a step of 100 micrometres. A zero cannot be divided by, so
    // the resolution the caller passed in then stays.
    if (x != 0) data.resolutionX = kMicrometresPerMillimetre / x;
    if (y != 0) data.resolutionY = kMicrometresPerMillimetre / y;
    data.resolutionZ = 0;
    return true;
}

bool SDF_QOR3Parser::serializeEmbroideryShape(ifcVFile* file, ifcSDEmbroideryShape* shape)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || !shape || !manager) return false;
    // without a shape stream the alignment would be read as one
    if (manager->SaveEmbroideryShape(file, ".ves", shape) != SD_STATUS_NOERR || manager->GetErrorCode() != 0) return false;
    unsigned int userId = 0;
    SD_ALIGNMENT_WIDTH width{};
    SD_ALIGNMENT_HEIGHT height{};
    SD_ALIGNMENT_SIDE side{};
    int gap = 0;
    bool fixed = false;
    short angle = 0;
    shape->GetUserId(userId);
    shape->GetAlignmentWidth(width);
    shape->GetAlignmentGap(gap);
    shape->GetAlignmentHeight(height);
    shape->GetAlignmentSide(side);
    shape->GetAlignmentFixAngle(fixed, angle);
    // The alignment fields take 14 bytes directly behind the shape stream, in the order
    // deserializeEmbroideryShape reads them. The chain stops at the first short write.
    const bool written = file->Write(static_cast<unsigned int>(userId)) == 4 &&
                         file->Write(static_cast<unsigned char>(width)) == 1 && file->Write(static_cast<int>(gap)) == 4 &&
                         file->Write(static_cast<unsigned char>(height)) == 1 &&
                         file->Write(static_cast<unsigned char>(side)) == 1 &&
                         file->Write(static_cast<unsigned char>(fixed ? 1 : 0)) == 1 && file->Write(static_cast<short>(angle)) == 2;
    return written;
}

// The shape stream carries no alignment, so that is read from the fields behind it and set on the
// loaded shape. The slot changes only when everything has been read.
bool SDF_QOR3Parser::deserializeEmbroideryShape(ifcVFile* file, std::uint8_t version, ifcSDEmbroideryShape*& shape)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || version != 0 || !manager) return false;
    ifcSDEmbroideryShape* loaded = manager->LoadEmbroideryShape(file, ".ves");
    if (!loaded) return false;
    std::uint32_t userId = 0;
    std::uint8_t width = 0;
    std::int32_t gap = 0;
    std::uint8_t height = 0;
    std::uint8_t side = 0;
    std::uint8_t fixed = 0;
    std::int16_t angle = 0;
    // Holds the shape while the fields are read, so a file that ends among them does not leak it.
    std::unique_ptr<ifcSDEmbroideryShape> owned(loaded);
    if (!QOR3Read_u32(file, userId, "Cxxx: shape user ID") || !QOR3Read_u8(file, width, "Cxxx: shape alignment width") ||
        !QOR3Read_i32(file, gap, "Cxxx: shape alignment width gap") ||
        !QOR3Read_u8(file, height, "Cxxx: shape alignment height") ||
        !QOR3Read_u8(file, side, "Cxxx: shape alignment side") ||
        !QOR3Read_u8(file, fixed, "Cxxx: shape alignment fix angle enabled") ||
        !QOR3Read_i16(file, angle, "Cxxx: shape alignment fix angle"))
        return false;
    // Nothing below can fail, so ownership now passes to the caller through the slot.
    owned.release();
    loaded->SetUserId(userId);
    loaded->SetAlignmentWidth(static_cast<SD_ALIGNMENT_WIDTH>(width));
    loaded->SetAlignmentGap(gap);
    loaded->SetAlignmentHeight(static_cast<SD_ALIGNMENT_HEIGHT>(height));
    loaded->SetAlignmentSide(static_cast<SD_ALIGNMENT_SIDE>(side));
    loaded->SetAlignmentFixAngle(fixed != 0, angle);
    shape = loaded;
    return true;
}

// The effect is stored as a complete stream of its own format, named by the extension. Success
// needs both a good status and a cleared error code from the manager.
bool SDF_QOR3Parser::serializeColourEffect(ifcVFile* file, ifcSDColourEffect* effect)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || !effect || !manager) return false;
    return manager->SaveEffect(file, ".mcl", effect) == SD_STATUS_NOERR && manager->GetErrorCode() == 0;
}

bool SDF_QOR3Parser::deserializeColourEffect(ifcVFile* file, std::uint8_t version, ifcSDColourEffect*& effect)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || version != 0 || !manager) return false;
    // The slot takes the result even when it is null, so it should not hold the only pointer to
    // another effect on entry.
    effect = manager->LoadEffect(file, ".mcl");
    return effect != nullptr;
}

// Puts a whole pattern file in the middle of the container, at the current position; the file
// manager picks its writer from the extension.
bool SDF_QOR3Parser::serializePattern(ifcVFile* file, ifcSDPattern* pattern)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || !pattern || !manager) return false;
    return manager->SavePattern(file, ".spx", pattern) == SD_STATUS_NOERR && manager->GetErrorCode() == 0;
}

// The counterpart of serializePattern: the position must be at the start of the embedded stream. A
// failed load sets the slot to null, and on success the pattern is handed over through it.
bool SDF_QOR3Parser::deserializePattern(ifcVFile* file, std::uint8_t version, ifcSDPattern*& pattern)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || version != 0 || !manager) return false;
    pattern = manager->LoadPattern(file, ".spx");
    return pattern != nullptr;
}
