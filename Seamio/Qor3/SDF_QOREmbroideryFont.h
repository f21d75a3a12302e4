#pragma once
// The embroidery font: one letter design per character code. A font read from a
// ".zk3" file starts with no letters and reads each one the first time it is
// asked for; a font built in memory keeps a copy of every letter added.
#include <cstdint>
#include <map>

#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"
#include "Seamio/Qor3/SDF_QORFont.h"

class ifcSDDesign;

// Carries one letter's design under the code of its own font-character
// parameters; it does not own the design.
class SDF_QOR3FontCharacterDesignHandler {
public:
    SDF_QOR3FontCharacterDesignHandler() = default;
    // The code argument is not used: the design says which letter it is.
    explicit SDF_QOR3FontCharacterDesignHandler(ifcSDDesign* design, std::uint16_t code = 0);
    virtual ~SDF_QOR3FontCharacterDesignHandler() { cleanUpRelations(); }

    std::uint16_t getCharacterCode() const { return m_characterCode; }
    ifcSDDesign* getItsIfcSDDesign() const { return m_design; }
    void setItsIfcSDDesign(ifcSDDesign* design) { m_design = design; }
    void cleanUpRelations() { m_design = nullptr; }

private:
    std::uint16_t m_characterCode = 0;
    ifcSDDesign* m_design = nullptr;
};

class SDF_QOREmbroideryFont : public SDF_QORFont {
public:
    using Characters = std::map<unsigned short, SDF_QOR3FontCharacterDesignHandler*>;

    SDF_QOREmbroideryFont();
    ~SDF_QOREmbroideryFont() override;

    // A copy for the caller, read from the file first if need be.
    int GetFontChar(unsigned short character, ifcSDDesign*& design) override;
    // An embroidery font holds no patterns.
    int GetFontChar(unsigned short character, ifcSDPattern*& pattern) override;
    // Keeps a copy of a letter whose code the font has not got yet.
    int AddToFont(ifcSDDesign* character) override;
    int AddToFont(ifcSDPattern* character) override;
    // Drops the letter held for the code; the file's table stays as it is.
    int Remove(unsigned short character) override;
    int loadChar(unsigned short code) override;

    // Takes the design itself under its own code; false for a design that is no
    // letter or whose code is held already.
    bool addToItsFontChar(ifcSDDesign* design);

    Characters::const_iterator getItsSDF_QOR3FontCharacterDesignHandler() const { return m_characters.begin(); }
    Characters::const_iterator getItsSDF_QOR3FontCharacterDesignHandlerEnd() const { return m_characters.end(); }
    SDF_QOR3FontCharacterDesignHandler* getItsSDF_QOR3FontCharacterDesignHandler(unsigned short code) const;
    // An entry held for the code stays.
    void addItsSDF_QOR3FontCharacterDesignHandler(unsigned short code, SDF_QOR3FontCharacterDesignHandler* handler);
    // Removing or clearing entries destroys neither the links nor the designs.
    void removeItsSDF_QOR3FontCharacterDesignHandler(unsigned short code);
    void removeItsSDF_QOR3FontCharacterDesignHandler(SDF_QOR3FontCharacterDesignHandler* handler);
    void clearItsSDF_QOR3FontCharacterDesignHandler() { m_characters.clear(); }
    void cleanUpRelations() { clearItsSDF_QOR3FontCharacterDesignHandler(); }

protected:
    bool holdsCharacter(unsigned short code) const override { return m_characters.count(code) != 0; }
    void appendHeldCharacters(std::vector<unsigned short>& characters) const override;

private:
    Characters m_characters;
};

class SDF_QOREmbFontFactory : public ifcSDEmbFontFactory {
public:
    ifcSDFontCreate* Create() override { return new SDF_QOREmbroideryFont(); }
};
