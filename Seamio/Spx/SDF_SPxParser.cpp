/*
 * Frames the records of pattern files and finds the code that handles each one. For writing,
 * serializeDataHeader leaves a zero size that updateSerializedDataHeader fills in once the body is
 * out. For reading, one table maps pattern classes to parser makers and another maps sub-classes
 * to body readers, which deserializeClass calls after checking count and header. Both tables are
 * shared by all parsers in the process, so a maker or reader installed at run time takes effect
 * for every later lookup.
 */
#include "Seamio/Spx/SDF_SPxParser.h"

#include <array>
#include <map>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"

namespace {
// Indexed by the class id's low byte, 1 to 15; the pattern classes join on first use.
std::array<SDF_SPxParser::Maker, 16>& makers()
{
    // Slots without a maker stay null, which CreateParser passes on as no parser.
    static std::array<SDF_SPxParser::Maker, 16> table = [] {
        std::array<SDF_SPxParser::Maker, 16> t{};
        for (std::uint16_t id : {0x0701, 0x0702, 0x0703, 0x0704, 0x0705, 0x0707, 0x0708, 0x070C, 0x070D, 0x070E})
            t[id & 0x0F] = SDF_MakePatternParser;
        return t;
    }();
    return table;
}

// Wraps a deserialize method in a lambda without captures, because only such a lambda converts to
// the plain function pointer ClassReader is.
#define SDF_SPX_READER(Name)                                                                                     \
    [](SDF_SPxParser& parser, ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern) { \
        return parser.deserialize##Name(file, version, size, pattern);                                               \
    }

// The sub-classes the library reads join on first use.
std::map<std::uint16_t, SDF_SPxParser::ClassReader>& classReaders()
{
    static std::map<std::uint16_t, SDF_SPxParser::ClassReader> table = {
        {SDF_SPX_CLASS_ID_US001, SDF_SPX_READER(US001)}, {SDF_SPX_CLASS_ID_US002, SDF_SPX_READER(US002)},
        {SDF_SPX_CLASS_ID_US003, SDF_SPX_READER(US003)}, {SDF_SPX_CLASS_ID_OP001, SDF_SPX_READER(OP001)},
        {SDF_SPX_CLASS_ID_OP002, SDF_SPX_READER(OP002)}, {SDF_SPX_CLASS_ID_OP003, SDF_SPX_READER(OP003)},
        {SDF_SPX_CLASS_ID_SD001, SDF_SPX_READER(SD001)}, {SDF_SPX_CLASS_ID_SD002, SDF_SPX_READER(SD002)},
        {SDF_SPX_CLASS_ID_SD003, SDF_SPX_READER(SD003)},
    };
    return table;
}
#undef SDF_SPX_READER

bool isPatternClass(std::uint16_t classId) { return classId >= SDF_SPX_CLASS_ID_PT001 && classId <= SDF_SPX_CLASS_ID_PT015; }
} // namespace

// The base refuses all four directions without touching the file, so a parser class overrides just
// the ones it supports.
bool SDF_SPxParser::Deserialize(ifcVFile*, ifcSDPattern*&) { return false; }
bool SDF_SPxParser::Deserialize(ifcVFile*, ifcSDDesign*&) { return false; }
bool SDF_SPxParser::Serialize(ifcVFile*, ifcSDPattern*) { return false; }
bool SDF_SPxParser::Serialize(ifcVFile*, ifcSDDesign*) { return false; }

// The casts choose the 2-byte and 1-byte Write overloads. Id and version come before the size
// field, so its position is at least 3 and 0 is free to mean failure.
std::uint32_t SDF_SPxParser::serializeDataHeader(ifcVFile* file, std::uint16_t classId, std::uint8_t version)
{
    if (!file) return 0;
    if (file->Write(static_cast<unsigned short>(classId)) != 2) return 0;
    if (file->Write(static_cast<unsigned char>(version)) != 1) return 0;
    const std::uint32_t position = file->Tell();
    if (file->Write(0u) != 4) return 0;
    return position;
}

// Must be called with the file positioned at the end of the body, since the size is worked out
// from there. For a header at offset 100 the size field is at 103; if the body ends at 127, the
// size is 127 - 103 - 4 = 20.
bool SDF_SPxParser::updateSerializedDataHeader(ifcVFile* file, std::uint32_t sizePosition)
{
    if (!file) return false;
    file->Flush();
    const std::uint32_t end = file->Tell();
    if (end < sizePosition + 4) return false;
    if (file->Seek(static_cast<int>(sizePosition), 1) != 0) return false;
    const bool written = file->Write(static_cast<unsigned int>(end - sizePosition - 4)) == 4;
    file->Flush();
    // The seek comes first in the expression, so the position returns to the end of the record
    // even when the size could not be written.
    return file->Seek(static_cast<int>(end), 1) == 0 && written;
}

bool SDF_SPxParser::deserializeDataHeader(ifcVFile* file, std::uint16_t& classId, std::uint8_t& version,
                                          std::uint32_t& size, std::uint32_t& consumed)
{
    if (!file) return false;
    unsigned short id = 0;
    unsigned char v = 0;
    unsigned int s = 0;
    const unsigned int got = file->Read(id) + file->Read(v) + file->Read(s);
    // Added to and not set, so one counter can run across several headers; the caller has to
    // initialise it. The outputs are filled even from a header that was cut short, so only the
    // return value tells whether they count.
    consumed += got;
    classId = id;
    version = v;
    size = s;
    return got == 7;
}

void SDF_SPxParser::handleVersionSizeDifference(ifcVFile* file, int recordSize, int consumed)
{
    if (!file || consumed >= recordSize) return;
    unsigned int fileSize = 0;
    file->GetSize(fileSize);
    // Summed in 64 bits so that a large record size cannot wrap. At position 1000 with 30 of 50
    // bytes consumed the target is 1020; in a file of 1010 bytes the position becomes 1010
    // instead.
    const unsigned long long target = static_cast<unsigned long long>(file->Tell()) +
                                      static_cast<unsigned long long>(recordSize - consumed);
    if (target >= fileSize) file->Seek(static_cast<int>(fileSize), 1);
    else file->Seek(recordSize - consumed, 0);
}

bool SDF_SPxParser::readRecordBody(ifcVFile* file, std::uint32_t size, std::vector<unsigned char>& body)
{
    body.clear();
    if (!file) return false;
    unsigned int fileSize = 0;
    file->GetSize(fileSize);
    const unsigned int at = file->Tell();
    // Comparing with the bytes left avoids a sum that could wrap: 100 + 0xFFFFFFF0 is 84 in 32
    // bits and would pass. The test on the position has to come first, or the subtraction itself
    // could wrap.
    if (at == 0xFFFFFFFFu || at > fileSize || size > fileSize - at) return false;
    body.resize(size);
    return size == 0 || file->Read(body.data(), size) == size;
}

bool SDF_SPxParser::writeBytes(ifcVFile* file, std::vector<unsigned char> const& bytes)
{
    if (!file) return false;
    if (bytes.empty()) return true;
    // The cast is there because Write takes a pointer to non-const bytes.
    return file->Write(const_cast<unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size())) == bytes.size();
}

bool SDF_SPxParser::deserializeClassHeader(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                                           std::uint16_t expectedClassId, std::uint8_t expectedVersion,
                                           std::uint8_t& version, std::uint32_t& size)
{
    if (!file) return false;
    std::uint8_t n = count;
    if (readCount) {
        unsigned char read = 0;
        if (file->Read(read) != 1) return false;
        // With exactCount the stored count must equal the given one; without it, the given count
        // is an exclusive upper bound.
        if (exactCount ? read != count : read >= count) return false;
        n = read;
    }
    // Whatever the bound allowed, just one record is accepted. With a bound of 2, a stored 0
    // passes the test above and is refused here. Without readCount no byte is consumed and the
    // caller's own count must be 1.
    if (n != 1) return false;
    std::uint16_t classId = 0;
    std::uint32_t consumed = 0;
    if (!deserializeDataHeader(file, classId, version, size, consumed)) return false;
    // An expected version of 0 accepts any version, which the caller then finds in the output.
    return classId == expectedClassId && (expectedVersion == 0 || version == expectedVersion);
}

bool SDF_SPxParser::deserializeClass(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                                     std::uint16_t expectedClassId, std::uint8_t expectedVersion,
                                     ifcSDPatternCreate* pattern)
{
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!deserializeClassHeader(file, count, readCount, exactCount, expectedClassId, expectedVersion, version, size))
        return false;
    // The header check has already matched the file's id with the expected one, so looking up the
    // expected id is enough. The file now stands at the first byte of the body, where the reader
    // starts.
    auto it = classReaders().find(expectedClassId);
    if (it == classReaders().end() || !it->second) return false;
    return it->second(*this, file, version, size, pattern);
}

SDF_SPxParser* SDF_SPxParser::CreateParser(std::uint16_t classId, std::uint8_t version)
{
    if (!isPatternClass(classId) || classId == 0x0706) return nullptr;
    // 0x070F, the seven-part button hole, is read as the six-part one is
    const std::uint16_t served = classId == 0x070F ? 0x0707 : (classId >= 0x0709 && classId <= 0x070B ? 0x0708 : classId);
    // Classes 0x0709 to 0x070B share the maker of 0x0708, yet the maker is given the original id,
    // so the parser can still report the class it was made for.
    Maker maker = makers()[served & 0x0F];
    return maker ? maker(classId, version) : nullptr;
}

// Returns the type's own class id even where the parser is shared: SD_TYPE_BARTACK gives 0x0709,
// although the maker of 0x0708 serves it.
std::uint16_t SDF_SPxParser::ClassIdForSDType(std::uint16_t sdType)
{
    switch (sdType) {
    case SD_TYPE_SEQUENCE: return 0x0703;
    case SD_TYPE_PATTERN: return 0x0701;
    case SD_TYPE_BUTTONHOLE4: return 0x0702;
    case SD_TYPE_BUTTONHOLE6: return 0x0707;
    case SD_TYPE_DARNING: return 0x0708;
    case SD_TYPE_FONTCHAR_SEW: return 0x0704;
    case SD_TYPE_BARTACK: return 0x0709;
    case SD_TYPE_SEWBUTTON: return 0x070A;
    case SD_TYPE_4DIR: return 0x070B;
    case SD_TYPE_FREEMOTION: return 0x070C;
    case SD_TYPE_STAPLING: return 0x070D;
    case SD_TYPE_OUTLINE: return 0x0705;
    case SD_TYPE_DIVIVIRIONPATTERN: return 0x070E;
    case SD_TYPE_BUTTONHOLE7: return 0x070F;
    default: return 0;
    }
}

SDF_SPxParser* SDF_SPxParser::CreateParser(std::uint16_t sdType)
{
    const std::uint16_t classId = ClassIdForSDType(sdType);
    return classId ? CreateParser(classId, SDF_SPX_VERSION_PT) : nullptr;
}

SDF_SPxParser::Maker SDF_SPxParser::InstallParserMaker(std::uint16_t classId, Maker maker)
{
    // Null is also returned for an id outside the pattern classes, where nothing is installed.
    // Otherwise, installing the returned maker again restores the earlier state.
    if (!isPatternClass(classId)) return nullptr;
    Maker previous = makers()[classId & 0x0F];
    makers()[classId & 0x0F] = maker;
    return previous;
}

// Adds the class or replaces its reader; a null reader makes deserializeClass fail for that class.
void SDF_SPxParser::InstallClassReader(std::uint16_t classId, ClassReader reader) { classReaders()[classId] = reader; }
