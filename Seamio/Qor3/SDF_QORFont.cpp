/*
 * Holds the properties common to stored fonts and controls how characters come from an attached
 * file. Initialize supplies the file and the start of its data, SetOffsetTable the offsets
 * relative to that start; both are needed before a character can be read. findOrLoad then asks the
 * subclass's holdsCharacter first and its loadChar second, and loadChar positions the file with
 * seekToCharacter. Once closeFile has cleared the file pointer, the font works from the characters
 * in memory.
 */
#include "Seamio/Qor3/SDF_QORFont.h"

#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Services/ifcVFileSystem.h"

int SDF_QORFont::GetAllCharactersInFont(std::vector<unsigned short>& characters)
{
    if (!m_file) {
        appendHeldCharacters(characters);
        return 1;
    }
    for (const auto& entry : m_offsets) characters.push_back(entry.first);
    return 1;
}

bool SDF_QORFont::findOrLoad(unsigned short code)
{
    if (holdsCharacter(code)) return true;
    // The second check is needed because loadChar files a character under the code in its own
    // parameters. If the table entry for 65 leads to a record that says 66, loadChar succeeds but
    // 65 is still not held, and the request fails.
    return m_file && loadChar(code) && holdsCharacter(code);
}

std::unique_ptr<SDF_QOR3Parser> SDF_QORFont::characterRecordParser(unsigned short code, std::uint8_t& version,
                                                                   std::uint32_t& recordEnd)
{
    std::uint16_t classId = 0;
    std::uint32_t size = 0;
    if (!SDF_QOR3Parser::deserializeDataHeader(m_file, classId, version, size)) return nullptr;
    if (size > QOR3BytesLeft(m_file)) return nullptr;
    // The size counts from the position after the frame, where the file stands now.
    recordEnd = m_file->Tell() + size;
    return std::unique_ptr<SDF_QOR3Parser>(SDF_QOR3Parser::CreateParser(classId, code, m_uniqueFontValue));
}

bool SDF_QORFont::withinRecord(std::uint32_t recordEnd) const
{
    const unsigned int at = m_file ? m_file->Tell() : 0xFFFFFFFFu;
    // With a record end of 200, position 200 passes and 201 fails; stopping short at 180 passes as
    // well. A missing file gets the same value as a failed Tell and is refused.
    return at != 0xFFFFFFFFu && at <= recordEnd;
}

int SDF_QORFont::GetCharSet(OMString& charSet)
{
    charSet = m_charSet;
    return 1;
}

int SDF_QORFont::GetFontName(std::vector<unsigned short>& name)
{
    name = m_name;
    return 1;
}

int SDF_QORFont::GetFontStyle(unsigned char& style)
{
    style = m_style;
    return 1;
}

int SDF_QORFont::GetFontUniqueValue(ifcSDFontUniqueVal& id)
{
    id = m_uniqueFontValue;
    return 1;
}

int SDF_QORFont::GetMaxHeight(unsigned short& height)
{
    height = m_maxHeight;
    return 1;
}

int SDF_QORFont::GetMaxWidth(unsigned short& width)
{
    width = m_maxWidth;
    return 1;
}

int SDF_QORFont::GetSize(unsigned short& size)
{
    size = m_size;
    return 1;
}

// Looks at the offset table, so a character in the font's file counts before it has been read.
int SDF_QORFont::IsInFont(unsigned short character) { return m_offsets.count(character) != 0; }

int SDF_QORFont::LoadFont()
{
    if (!m_file) return 0;
    if (m_offsets.empty()) {
        closeFile();
        return 0;
    }
    return readAllCharacters();
}

bool SDF_QORFont::readAllCharacters()
{
    if (!m_file) return true;
    bool ok = true;
    for (const auto& entry : m_offsets) {
        // a character asked for before is in memory already: reading it again
        // would only find its code taken
        if (holdsCharacter(entry.first)) continue;
        if (!loadChar(entry.first)) {
            ok = false;
            break;
        }
    }
    // The file goes back after a failure too: characters read so far stay, but the remaining ones
    // can no longer be loaded.
    closeFile();
    return ok;
}

int SDF_QORFont::Initialize(ifcVFile* file, unsigned int dataStart, unsigned short characterType)
{
    m_file = file;
    m_dataStart = dataStart;
    m_characterType = characterType;
    return 1;
}

int SDF_QORFont::Remove(unsigned short) { return 0; }
void SDF_QORFont::SetCharSet(OMString const& charSet) { m_charSet = charSet; }
void SDF_QORFont::SetFontName(std::vector<unsigned short> name) { m_name = std::move(name); }
void SDF_QORFont::SetFontStyle(unsigned char const& style) { m_style = style; }
void SDF_QORFont::SetFontUniqueValue(ifcSDFontUniqueVal const& id) { m_uniqueFontValue = id; }
void SDF_QORFont::SetMaxHeight(unsigned short height) { m_maxHeight = height; }
void SDF_QORFont::SetMaxWidth(unsigned short width) { m_maxWidth = width; }
void SDF_QORFont::SetOffsetTable(std::map<unsigned short, unsigned int> offsets) { m_offsets = std::move(offsets); }
void SDF_QORFont::SetSize(unsigned short size) { m_size = size; }

bool SDF_QORFont::seekToCharacter(unsigned short code)
{
    if (!m_file) return false;
    const auto entry = m_offsets.find(code);
    if (entry == m_offsets.end()) return false;
    // an offset from the file is trusted only as far as the file reaches
    const std::uint64_t at = std::uint64_t(m_dataStart) + entry->second;
    unsigned int size = 0;
    m_file->GetSize(size);
    // The sum is made in 64 bits because in 32 bits a start of 100 and an offset of 4294967290
    // would wrap to 94 and pass as a valid place.
    if (at >= size) return false;
    if (m_file->Seek(static_cast<int>(at), 1) != 0) return false;
    return !m_file->IsEOF();
}

bool SDF_QORFont::closeFile()
{
    ifcVFileSystem* fs = theVFileSystem();
    if (!fs || !m_file) return false;
    fs->CloseFile(m_file);
    // Clearing the pointer makes a second call return false instead of closing the file twice.
    m_file = nullptr;
    return true;
}
