/*
 * Keeps sewing characters in a map from character code to a handler that points at the pattern.
 * GetFontChar lets the base's findOrLoad bring in a missing character and returns a clone.
 * loadChar chooses between two stored forms by the character type given to Initialize, and files
 * the result through addToItsFontChar, as AddToFont does. The font owns the patterns it has
 * accepted, and its destructor deletes them along with their handlers.
 */
#include "Seamio/Qor3/SDF_QORSewFont.h"

#include <memory>

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
// The code a pattern is filed under; false for a pattern that is no font character.
bool characterCodeOf(ifcSDPattern* pattern, unsigned short& code)
{
    ifcSDFontCharacterPattern* character = pattern ? pattern->GetFontCharacterPatternIfc() : nullptr;
    if (!character) return false;
    code = character->GetFontCharParameters().unicode;
    return true;
}

// An extent in micrometres, rounded to whole millimetres; wide enough that no
// extent of a pattern overflows on the way.
std::uint16_t millimetres(int smallest, int largest)
{
    // Adding 500 before the truncating division does the rounding: from -6200 to 6299 is 12499 and
    // gives 12, while from -6200 to 6300 is 12500 and gives 13.
    return static_cast<std::uint16_t>((std::int64_t(largest) - smallest + 500) / 1000);
}
} // namespace

SDF_QOR3FontCharacterPatternHandler::SDF_QOR3FontCharacterPatternHandler(ifcSDPattern* pattern) : m_pattern(pattern)
{
    unsigned short code = 0;
    if (characterCodeOf(pattern, code)) m_characterCode = code;
}

SDF_QORSewFont::SDF_QORSewFont() { Initialize(nullptr, 0, 0); }

SDF_QORSewFont::~SDF_QORSewFont()
{
    closeFile();
    for (auto& entry : m_characters) {
        // The pattern must be fetched and deleted before its handler, which holds the font's
        // pointer to it.
        delete entry.second->getItsIfcSDPattern();
        delete entry.second;
    }
    m_characters.clear();
}

void SDF_QORSewFont::appendHeldCharacters(std::vector<unsigned short>& characters) const
{
    for (const auto& entry : m_characters) characters.push_back(entry.first);
}

int SDF_QORSewFont::GetFontChar(unsigned short character, ifcSDPattern*& pattern)
{
    if (!findOrLoad(character)) return 0;
    SDF_QOR3FontCharacterPatternHandler* handler = getItsFontChar(character);
    if (!handler || !handler->getItsIfcSDPattern()) return 0;
    // The slot is overwritten even when the clone fails, and is then null.
    pattern = handler->getItsIfcSDPattern()->Clone();
    return pattern != nullptr;
}

int SDF_QORSewFont::GetFontChar(unsigned short, ifcSDDesign*&) { return 0; }

int SDF_QORSewFont::AddToFont(ifcSDPattern* character)
{
    // No copy is made here: after a return of 1 the font owns the caller's pattern, and after 0
    // the caller still does.
    if (!addToItsFontChar(character)) return 0;
    unsigned short code = 0;
    characterCodeOf(character, code);
    const SD_GEOMETRIC_PROPERTIES extent = character->GetGeometricProperties();
    // The 0 is no real place in a file. The entry makes IsInFont find the character, and an offset
    // already in the table for the code is kept.
    addOffset(code, 0);
    unsigned short width = 0;
    unsigned short height = 0;
    GetMaxWidth(width);
    GetMaxHeight(height);
    const std::uint16_t w = millimetres(extent.minX, extent.maxX);
    const std::uint16_t h = millimetres(extent.minY, extent.maxY);
    // The maximum can grow here but not shrink: against a maximum of 10, a width of 12 raises it
    // and a width of 8 leaves it.
    if (w > width) SetMaxWidth(w);
    if (h > height) SetMaxHeight(h);
    return 1;
}

int SDF_QORSewFont::AddToFont(ifcSDDesign*) { return 0; }

bool SDF_QORSewFont::addToItsFontChar(ifcSDPattern* pattern)
{
    unsigned short code = 0;
    if (!characterCodeOf(pattern, code) || getItsFontChar(code)) return false;
    addItsFontChar(code, new SDF_QOR3FontCharacterPatternHandler(pattern));
    return true;
}

int SDF_QORSewFont::loadChar(unsigned short code)
{
    if (!seekToCharacter(code)) return 0;
    ifcSDPattern* pattern = nullptr;
    // A character type other than these two leaves the pattern null, and the load fails.
    switch (getCharacterType()) {
    case SD_TYPE_PATTERN_DESIGN:
        // a whole pattern file; the pattern loader reads from where the file stands
        if (ifcSDFileManager* manager = ifcSDFileManager::Instance()) pattern = manager->LoadPattern(getFile(), ".spx");
        break;
    case SD_TYPE_FONTCHAR_SEW: pattern = readCharacterRecord(code); break;
    default: break;
    }
    if (!pattern) return 0;
    // A refused pattern, being no font character or having a code already held, still belongs to
    // this method and has to be deleted.
    if (!addToItsFontChar(pattern)) {
        delete pattern;
        return 0;
    }
    return 1;
}

ifcSDPattern* SDF_QORSewFont::readCharacterRecord(unsigned short code)
{
    std::uint8_t version = 0;
    std::uint32_t recordEnd = 0;
    std::unique_ptr<SDF_QOR3Parser> parser = characterRecordParser(code, version, recordEnd);
    if (!parser) return nullptr;
    SDF_QOR3Parser::PatternList patterns;
    const bool ok = parser->Deserialize(getFile(), version, patterns) && withinRecord(recordEnd);
    parser.reset();
    // A character must yield exactly one pattern. With none, with several, or after a failed read
    // or one past the record's end, whatever was made is deleted.
    if (ok && patterns.size() == 1) return patterns.front();
    for (ifcSDPattern* p : patterns) delete p;
    return nullptr;
}

SDF_QOR3FontCharacterPatternHandler* SDF_QORSewFont::getItsFontChar(unsigned short code) const
{
    const auto entry = m_characters.find(code);
    return entry == m_characters.end() ? nullptr : entry->second;
}

void SDF_QORSewFont::addItsFontChar(unsigned short code, SDF_QOR3FontCharacterPatternHandler* handler)
{
    m_characters.emplace(code, handler);
}

void SDF_QORSewFont::removeItsFontChar(unsigned short code) { m_characters.erase(code); }

void SDF_QORSewFont::removeItsFontChar(SDF_QOR3FontCharacterPatternHandler* handler)
{
    for (auto entry = m_characters.begin(); entry != m_characters.end(); ++entry)
        if (entry->second == handler) {
            // The loop has to end here, as the erase invalidates the iterator; a handler filed
            // under two codes loses just the lower one.
            m_characters.erase(entry);
            return;
        }
}
