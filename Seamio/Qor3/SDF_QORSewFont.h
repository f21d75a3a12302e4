#pragma once
// The sewing font: one font-character pattern per character code. A font read
// from a file starts with no characters and reads each one the first time it is
// asked for; a font built in memory gets its characters through AddToFont.
#include <cstdint>
#include <map>

#include "Seamio/Interfaces/ifcSDSewFontFactory.h"
#include "Seamio/Qor3/SDF_QORFont.h"

class ifcSDPattern;

// Carries one character's pattern under the code of its own font-character
// parameters; it does not own the pattern.
class SDF_QOR3FontCharacterPatternHandler {
public:
    explicit SDF_QOR3FontCharacterPatternHandler(ifcSDPattern* pattern);
    virtual ~SDF_QOR3FontCharacterPatternHandler() = default;

    std::uint16_t getCharacterCode() const { return m_characterCode; }
    ifcSDPattern* getItsIfcSDPattern() const { return m_pattern; }
    void setItsIfcSDPattern(ifcSDPattern* pattern) { m_pattern = pattern; }

private:
    std::uint16_t m_characterCode = 0;
    ifcSDPattern* m_pattern = nullptr;
};

class SDF_QORSewFont : public SDF_QORFont {
public:
    SDF_QORSewFont();
    ~SDF_QORSewFont() override;

    // A copy for the caller, read from the file first if need be.
    int GetFontChar(unsigned short character, ifcSDPattern*& pattern) override;
    int GetFontChar(unsigned short character, ifcSDDesign*& design) override;
    // Takes the pattern when it is a font character whose code the font has not
    // got yet, and widens the largest character to it.
    int AddToFont(ifcSDPattern* character) override;
    int AddToFont(ifcSDDesign* character) override;
    int loadChar(unsigned short code) override;

    SDF_QOR3FontCharacterPatternHandler* getItsFontChar(unsigned short code) const;
    void addItsFontChar(unsigned short code, SDF_QOR3FontCharacterPatternHandler* handler);
    void removeItsFontChar(unsigned short code);
    void removeItsFontChar(SDF_QOR3FontCharacterPatternHandler* handler);
    // Forgets every entry without deleting it.
    void clearItsFontChar() { m_characters.clear(); }

protected:
    bool holdsCharacter(unsigned short code) const override { return m_characters.count(code) != 0; }
    void appendHeldCharacters(std::vector<unsigned short>& characters) const override;

private:
    bool addToItsFontChar(ifcSDPattern* pattern);
    // The pattern of a character stored as a container class record.
    ifcSDPattern* readCharacterRecord(unsigned short code);

    std::map<unsigned short, SDF_QOR3FontCharacterPatternHandler*> m_characters;
};

class SDF_QORSewFontFactory : public ifcSDSewFontFactory {
public:
    ifcSDFontCreate* Create() override { return new SDF_QORSewFont(); }
};
