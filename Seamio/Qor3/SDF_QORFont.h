#pragma once
// Base of the fonts stored in the container: name, character set, size, style,
// unique value, largest character, the table that places every character in the
// font's file, and that file, from which the subclasses read characters when
// they are first asked for. While a file is attached the font owns it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"

class SDF_QOR3Parser;

class SDF_QORFont : public ifcSDFontCreate {
public:
    using OffsetTable = std::map<unsigned short, unsigned int>;

    SDF_QORFont() = default;
    // Leaves the file to the subclasses' destructors, which still read through it.
    ~SDF_QORFont() override = default;
    SDF_QORFont(const SDF_QORFont&) = delete;
    SDF_QORFont& operator=(const SDF_QORFont&) = delete;

    // Appended: with a file attached, the codes of the offset table; else those
    // held. Ascending either way.
    int GetAllCharactersInFont(std::vector<unsigned short>& characters) override;
    int GetCharSet(OMString& charSet) override;
    int GetFontName(std::vector<unsigned short>& name) override;
    int GetFontStyle(unsigned char& style) override;
    int GetFontUniqueValue(ifcSDFontUniqueVal& id) override;
    int GetMaxHeight(unsigned short& height) override;
    int GetMaxWidth(unsigned short& width) override;
    int GetSize(unsigned short& size) override;
    int IsInFont(unsigned short character) override;
    // Reads every character and lets the file go; false without a file, with an
    // empty table, or at the first character that does not read.
    int LoadFont() override;
    // Stores the three; a file attached before is not closed.
    int Initialize(ifcVFile* file, unsigned int dataStart, unsigned short characterType) override;
    int Remove(unsigned short character) override;
    void SetCharSet(OMString const& charSet) override;
    void SetFontName(std::vector<unsigned short> name) override;
    void SetFontStyle(unsigned char const& style) override;
    void SetFontUniqueValue(ifcSDFontUniqueVal const& id) override;
    void SetMaxHeight(unsigned short height) override;
    void SetMaxWidth(unsigned short width) override;
    void SetOffsetTable(std::map<unsigned short, unsigned int> offsets) override;
    void SetSize(unsigned short size) override;

    // Reads one character from the attached file.
    virtual int loadChar(unsigned short code) = 0;
    // Reads the record frame at the file's position and makes the parser of its
    // class for the character; null when the frame does not read, the record
    // would end beyond the file or no class parser exists. recordEnd is where the
    // record ends: a read that went past it took bytes of another record.
    std::unique_ptr<SDF_QOR3Parser> characterRecordParser(unsigned short code, std::uint8_t& version,
                                                          std::uint32_t& recordEnd);
    // Whether the file stands inside the record that ends there.
    bool withinRecord(std::uint32_t recordEnd) const;

    // Reads every character not held yet, then lets the file go; true without a
    // file. A save of the font needs them all before it touches any file.
    bool readAllCharacters();
    // Positions the file at the character's data; false when the code is not in
    // the table or its data would start at or beyond the end of the file.
    bool seekToCharacter(unsigned short code);
    // Hands the file back to the file system; false when none is attached.
    bool closeFile();
    bool hasFile() const { return m_file != nullptr; }

    void setM_charSet(const OMString& charSet) { m_charSet = charSet; }
    void setM_size(std::uint16_t size) { m_size = size; }
    void setM_style(std::uint8_t style) { m_style = style; }
    void setM_uniqueFontValue(const ifcSDFontUniqueVal& value) { m_uniqueFontValue = value; }
    void setM_version(std::uint8_t version) { m_version = version; }

protected:
    ifcVFile* getFile() const { return m_file; }
    std::uint16_t getCharacterType() const { return m_characterType; }
    const OffsetTable& getOffsetTable() const { return m_offsets; }
    // Enters the code unless it is there already.
    void addOffset(unsigned short code, unsigned int offset) { m_offsets.emplace(code, offset); }
    // Whether the subclass holds the character already, so it need not be read again.
    virtual bool holdsCharacter(unsigned short code) const = 0;
    // The codes of the characters held, ascending.
    virtual void appendHeldCharacters(std::vector<unsigned short>& characters) const = 0;
    // Whether the character is held, read from the attached file first if need be.
    bool findOrLoad(unsigned short code);

private:
    OMString m_charSet;
    std::uint32_t m_dataStart = 0;
    std::uint16_t m_characterType = 0;
    ifcVFile* m_file = nullptr;
    std::vector<unsigned short> m_name;
    std::uint16_t m_maxHeight = 0;
    std::uint16_t m_maxWidth = 0;
    OffsetTable m_offsets;
    std::uint16_t m_size = 0;
    std::uint8_t m_style = 0;
    ifcSDFontUniqueVal m_uniqueFontValue;
    std::uint8_t m_version = 0;
};
