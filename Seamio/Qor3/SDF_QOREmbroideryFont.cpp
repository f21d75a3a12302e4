/*
 * Keeps embroidery letters in a map from character code to a handler that points at the letter's
 * design. A request goes through the base's findOrLoad, which calls loadChar when the letter is
 * not in the map, and the caller then gets a clone. Letters from a file and letters added in
 * memory both enter through addToItsFontChar, which takes the code from the design itself. The
 * handlers do not delete their designs, so the destructor and Remove delete both.
 */
#include "Seamio/Qor3/SDF_QOREmbroideryFont.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDDesign.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"

namespace {
// The code a design is filed under; false for a design that is no letter.
bool letterCodeOf(ifcSDDesign* design, unsigned short& code)
{
    ifcSDNormalDesign* normal = design ? design->GetNormalDesignIfc() : nullptr;
    ifcSDCharacterDesign* character = normal ? normal->GetCharacterDesignIfc() : nullptr;
    if (!character) return false;
    code = character->GetFontCharParameters().unicode;
    return true;
}
} // namespace

SDF_QOR3FontCharacterDesignHandler::SDF_QOR3FontCharacterDesignHandler(ifcSDDesign* design, std::uint16_t) : m_design(design)
{
    unsigned short code = 0;
    if (letterCodeOf(design, code)) m_characterCode = code;
}

SDF_QOREmbroideryFont::SDF_QOREmbroideryFont() { Initialize(nullptr, 0, SD_TYPE_FONT_EMB); }

SDF_QOREmbroideryFont::~SDF_QOREmbroideryFont()
{
    // The base destructor leaves an attached file open, so it has to be handed back here.
    closeFile();
    for (auto& entry : m_characters) {
        delete entry.second->getItsIfcSDDesign();
        delete entry.second;
    }
    m_characters.clear();
}

void SDF_QOREmbroideryFont::appendHeldCharacters(std::vector<unsigned short>& characters) const
{
    for (const auto& entry : m_characters) characters.push_back(entry.first);
}

int SDF_QOREmbroideryFont::GetFontChar(unsigned short character, ifcSDDesign*& design)
{
    // On the paths that return 0 the caller's design slot keeps its earlier value.
    if (!findOrLoad(character)) return 0;
    SDF_QOR3FontCharacterDesignHandler* handler = getItsSDF_QOR3FontCharacterDesignHandler(character);
    if (!handler || !handler->getItsIfcSDDesign()) return 0;
    ifcSDDesign* copy = handler->getItsIfcSDDesign()->Clone();
    if (!copy) return 0;
    design = copy;
    return 1;
}

int SDF_QOREmbroideryFont::GetFontChar(unsigned short, ifcSDPattern*&) { return 0; }
int SDF_QOREmbroideryFont::AddToFont(ifcSDPattern*) { return 0; }

int SDF_QOREmbroideryFont::AddToFont(ifcSDDesign* character)
{
    if (!character) return 0;
    std::unique_ptr<ifcSDDesign> copy(character->Clone());
    // The clone stays with the unique_ptr until the map has accepted it, so a refused letter is
    // deleted on return; the caller keeps its own design either way.
    if (!copy || !addToItsFontChar(copy.get())) return 0;
    copy.release();
    return 1;
}

int SDF_QOREmbroideryFont::Remove(unsigned short character)
{
    SDF_QOR3FontCharacterDesignHandler* handler = getItsSDF_QOR3FontCharacterDesignHandler(character);
    // Removing a code that is not held counts as success. With a file still attached, a later
    // request for a removed letter reads it again, because the offset table keeps its entry.
    if (!handler) return 1;
    delete handler->getItsIfcSDDesign();
    removeItsSDF_QOR3FontCharacterDesignHandler(character);
    delete handler;
    return 1;
}

bool SDF_QOREmbroideryFont::addToItsFontChar(ifcSDDesign* design)
{
    unsigned short code = 0;
    // The test for a held code must come before the handler is allocated: emplace keeps an
    // existing entry, so the new handler would be lost while the caller believed its design was
    // taken.
    if (!letterCodeOf(design, code) || holdsCharacter(code)) return false;
    addItsSDF_QOR3FontCharacterDesignHandler(code, new SDF_QOR3FontCharacterDesignHandler(design, code));
    return true;
}

int SDF_QOREmbroideryFont::loadChar(unsigned short code)
{
    if (!seekToCharacter(code)) return 0;
    std::uint8_t version = 0;
    std::uint32_t recordEnd = 0;
    std::unique_ptr<SDF_QOR3Parser> parser = characterRecordParser(code, version, recordEnd);
    if (!parser) return 0;
    ifcSDDesignCreate* slot = nullptr;
    const bool read = parser->Deserialize(getFile(), version, slot, nullptr) && withinRecord(recordEnd);
    parser.reset();
    // The slot is wrapped before the result is tested, so a design left behind by a failed read,
    // or one that ran past its record, is deleted too.
    std::unique_ptr<ifcSDDesign> design(slot);
    if (!read || !design || !addToItsFontChar(design.get())) return 0;
    design.release();
    return 1;
}

SDF_QOR3FontCharacterDesignHandler* SDF_QOREmbroideryFont::getItsSDF_QOR3FontCharacterDesignHandler(unsigned short code) const
{
    const auto entry = m_characters.find(code);
    return entry == m_characters.end() ? nullptr : entry->second;
}

void SDF_QOREmbroideryFont::addItsSDF_QOR3FontCharacterDesignHandler(unsigned short code,
                                                                     SDF_QOR3FontCharacterDesignHandler* handler)
{
    m_characters.emplace(code, handler);
}

void SDF_QOREmbroideryFont::removeItsSDF_QOR3FontCharacterDesignHandler(unsigned short code) { m_characters.erase(code); }

void SDF_QOREmbroideryFont::removeItsSDF_QOR3FontCharacterDesignHandler(SDF_QOR3FontCharacterDesignHandler* handler)
{
    std::erase_if(m_characters, [handler](const auto& entry) { return entry.second == handler; });
}
