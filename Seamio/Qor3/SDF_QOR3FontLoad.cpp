/*
 * Reads a container font as far as its first character. readFont is the way in: it checks the file
 * header and the root record's frame, has the maker function create the font object, then fills
 * that object from the header fields and the offset table. The helpers keep no position of their
 * own, so they have to run in file order, each starting where the last one stopped. The characters
 * stay in the file; the font is given the place where they begin.
 */
#include "Seamio/Qor3/SDF_QOR3FontLoad.h"

#include <map>
#include <memory>

#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Services/ifcVFile.h"

namespace {
// Bytes of one table entry: u16 code and u32 offset.
constexpr std::uint32_t kOffsetEntrySize = 6;
} // namespace

bool SDF_QOR3FontLoad::readUNICODE_VEC(ifcVFile*& file, std::vector<unsigned short>& text)
{
    return readUnits(file, text, false);
}

bool SDF_QOR3FontLoad::readUnits(ifcVFile* file, std::vector<unsigned short>& text, bool countInBytes)
{
    std::uint16_t count = 0;
    if (!file || !QOR3Read_u16(file, count, "Font: name length")) return false;
    // A byte count of 7 becomes 3 units, so 6 bytes are read.
    if (countInBytes) count /= 2;
    // Checked before the reserve, so a damaged count in a short file fails without allocating. The
    // product is 32 bits wide because 40000 units take 80000 bytes.
    if (std::uint32_t(count) * 2 > QOR3BytesLeft(file)) return false;
    text.reserve(text.size() + count);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t unit = 0;
        if (!QOR3Read_u16(file, unit, "Font: name unit")) return false;
        text.push_back(unit);
    }
    return true;
}

// Each field goes into the font as soon as it is read, so a failure leaves the font half filled;
// readFont then destroys it.
bool SDF_QOR3FontLoad::readFontHeaderInfo(ifcVFile*& file, ifcSDFontCreate* font)
{
    if (!file || !font) return false;
    std::vector<unsigned short> name;
    if (!readUNICODE_VEC(file, name)) return false;
    font->SetFontName(name);

    std::uint8_t charSetLength = 0;
    if (!QOR3Read_u8(file, charSetLength, "Font: character set length")) return false;
    // The length is at most 255, so the zeroed array keeps a terminator after the last byte read.
    char charSet[256] = {};
    if (charSetLength && file->Read(reinterpret_cast<unsigned char*>(charSet), charSetLength) != charSetLength)
        return false;
    font->SetCharSet(OMString(charSet));

    std::uint16_t size = 0;
    std::uint8_t style = 0;
    if (!QOR3Read_u16(file, size, "Font: size") || !QOR3Read_u8(file, style, "Font: style")) return false;
    font->SetSize(size);
    font->SetFontStyle(style);

    std::uint32_t unique[4] = {};
    for (std::uint32_t& u : unique)
        if (!QOR3Read_u32(file, u, "Font: unique value")) return false;
    ifcSDFontUniqueVal id;
    id.setUnique1(unique[0]);
    id.setUnique2(unique[1]);
    id.setUnique3(unique[2]);
    id.setUnique4(unique[3]);
    font->SetFontUniqueValue(id);

    std::uint16_t height = 0;
    std::uint16_t width = 0;
    if (!QOR3Read_u16(file, height, "Font: maximum height") || !QOR3Read_u16(file, width, "Font: maximum width"))
        return false;
    font->SetMaxHeight(height);
    font->SetMaxWidth(width);
    return true;
}

bool SDF_QOR3FontLoad::readOffsetTable(ifcVFile*& file, ifcSDFontCreate* font)
{
    std::uint16_t count = 0;
    if (!file || !font || !QOR3Read_u16(file, count, "Font: character count")) return false;
    if (std::uint32_t(count) * kOffsetEntrySize > QOR3BytesLeft(file)) return false;
    // Filled locally and handed over whole, so a table that breaks off never reaches the font.
    std::map<unsigned short, unsigned int> table;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t code = 0;
        std::uint32_t offset = 0;
        if (!QOR3Read_u16(file, code, "Font: character code") || !QOR3Read_u32(file, offset, "Font: character offset"))
            return false;
        table.emplace(code, offset);
    }
    font->SetOffsetTable(std::move(table));
    return true;
}

ifcSDFontCreate* SDF_QOR3FontLoad::readFont(ifcVFile* file, FontMaker make, std::uint16_t classId, std::uint8_t newestVersion,
                                            std::uint16_t characterType, bool needsCharacters)
{
    if (!file || !make || !readQORHeader(file) || !readProducedByStr(file)) return nullptr;
    std::uint16_t id = 0;
    std::uint8_t version = 0xFF;
    std::uint32_t length = 0;
    if (!SDF_QOR3Parser::deserializeDataHeader(file, id, version, length)) return nullptr;
    if (id != classId || version > newestVersion) return nullptr;
    // the root record runs to the end of the file: a longer one means the file
    // was cut short, and its characters would fail one by one later
    if (length > QOR3BytesLeft(file)) return nullptr;
    // Created only after the frame is accepted; until the release at the end, each refusal below
    // destroys it.
    std::unique_ptr<ifcSDFontCreate> created(make());
    if (!created) return nullptr;
    if (!readFontHeaderInfo(file, created.get()) || !readOffsetTable(file, created.get())) return nullptr;
    if (needsCharacters && QOR3BytesLeft(file) == 0) return nullptr;
    // The position after the table is where the first character starts; a failed Tell gives
    // 0xFFFFFFFF.
    const unsigned int dataStart = file->Tell();
    if (dataStart == 0xFFFFFFFFu || !created->Initialize(file, dataStart, characterType)) return nullptr;
    return created.release();
}
