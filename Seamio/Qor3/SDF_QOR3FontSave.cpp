/*
 * Writes a font file in one forward pass, then goes back to fill in what was not known at first.
 * writeFont lays down the header, a table of zero offsets and the characters, noting where each
 * one starts, then completes the record's frame and overwrites the table with the real offsets.
 * The character codes are fetched once, so both tables list them in the same order. A failure
 * stops the work and leaves a partly written file to the caller.
 */
#include "Seamio/Qor3/SDF_QOR3FontSave.h"

#include <limits>
#include <vector>

#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QORFont.h"
#include "Seamio/Services/ifcVFile.h"

namespace {
// An entry is always 6 bytes, so the second call covers exactly what the first wrote: 3 codes take
// 18 bytes. Codes without an offset get 0, which is how the first call, with an empty list, makes
// room.
bool writeTable(ifcVFile* file, const std::vector<unsigned short>& codes, const std::vector<unsigned int>& offsets)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (file->Write(codes[i]) != 2 || file->Write(i < offsets.size() ? offsets[i] : 0u) != 4) return false;
    return true;
}
} // namespace

bool SDF_QOR3FontSave::WriteUNICODE_VEC(ifcVFile* file, const std::vector<unsigned short>& text)
{
    return writeUnits(file, text, false);
}

bool SDF_QOR3FontSave::writeUnits(ifcVFile* file, const std::vector<unsigned short>& text, bool countInBytes)
{
    const std::size_t count = countInBytes ? text.size() * 2 : text.size();
    // Counted in bytes the limit is 32767 units, since 32768 would need a count of 65536. Nothing
    // has been written when this refuses.
    if (!file || count > std::numeric_limits<std::uint16_t>::max()) return false;
    if (file->Write(static_cast<unsigned short>(count)) != 2) return false;
    for (unsigned short unit : text)
        if (file->Write(unit) != 2) return false;
    return true;
}

// Field order and widths must match SDF_QOR3FontLoad::readFontHeaderInfo; the type of each
// variable picks the width that Write stores.
bool SDF_QOR3FontSave::WriteFontHeaderInfo(ifcVFile* file, ifcSDFont* font)
{
    if (!file || !font) return false;
    std::vector<unsigned short> name;
    if (!font->GetFontName(name) || !WriteUNICODE_VEC(file, name)) return false;

    OMString charSet;
    if (!font->GetCharSet(charSet)) return false;
    const unsigned length = static_cast<unsigned>(charSet.GetLength());
    if (length > std::numeric_limits<std::uint8_t>::max()) return false;
    if (file->Write(static_cast<unsigned char>(length)) != 1) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(charSet.GetBuffer()));
    if (length && file->Write(bytes, length) != length) return false;

    unsigned short size = 0;
    unsigned char style = 0;
    if (!font->GetSize(size) || file->Write(size) != 2) return false;
    if (!font->GetFontStyle(style) || file->Write(style) != 1) return false;

    ifcSDFontUniqueVal id;
    if (!font->GetFontUniqueValue(id)) return false;
    for (unsigned int u : {id.getUnique1(), id.getUnique2(), id.getUnique3(), id.getUnique4()})
        if (file->Write(u) != 4) return false;

    unsigned short height = 0;
    unsigned short width = 0;
    if (!font->GetMaxHeight(height) || file->Write(height) != 2) return false;
    return font->GetMaxWidth(width) && file->Write(width) == 2;
}

// Fails by default, so a font with characters can be saved only through a derived class that
// overrides this.
bool SDF_QOR3FontSave::writeCharacter(ifcVFile*, ifcSDFont*, unsigned short) { return false; }

bool SDF_QOR3FontSave::writeFont(ifcVFile* file, ifcSDFont* font, std::uint16_t classId, bool needsCharacters)
{
    if (!file || !font) return false;
    // A font read from a file still reads its characters from there, and that
    // file may be the one this save replaces: take them all into memory first.
    if (auto* stored = dynamic_cast<SDF_QORFont*>(font))
        if (!stored->readAllCharacters()) return false;
    std::vector<unsigned short> codes;
    if (!font->GetAllCharactersInFont(codes) || codes.size() > std::numeric_limits<std::uint16_t>::max()) return false;
    // a file without characters is one its loader refuses
    if (needsCharacters && codes.empty()) return false;

    if (!writeQORHeader(file) || !writeProducedByStr(file)) return false;
    const std::uint32_t lengthAt = SDF_QOR3Parser::serializeDataHeader(file, classId, 0);
    if (lengthAt == 0 || !WriteFontHeaderInfo(file, font)) return false;
    if (file->Write(static_cast<unsigned short>(codes.size())) != 2) return false;
    const unsigned int tableAt = file->Tell();
    if (!writeTable(file, codes, {})) return false;

    const unsigned int dataAt = file->Tell();
    std::vector<unsigned int> offsets;
    offsets.reserve(codes.size());
    for (unsigned short code : codes) {
        // Offsets count from the first character, not from the start of the file: after a first
        // record of 40 bytes the second character has offset 40.
        offsets.push_back(file->Tell() - dataAt);
        if (!writeCharacter(file, font, code)) return false;
    }

    if (!SDF_QOR3Parser::updateSerializedDataHeader(file, lengthAt)) return false;
    file->Flush();
    // Seek mode 1 takes an absolute position, here the one Tell gave before the table.
    if (file->Seek(static_cast<int>(tableAt), 1) != 0 || !writeTable(file, codes, offsets)) return false;
    file->Flush();
    return file->Seek(0, 2) == 0;
}
