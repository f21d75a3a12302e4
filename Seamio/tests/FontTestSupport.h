#pragma once
// A font standing in for the embroidery fonts: it hands out a fresh character
// design, made by the test's function, for the characters it has.
#include <functional>
#include <vector>

#include "Seamio/DesignElements/SDE_CharacterDesign.h"
#include "Seamio/Interfaces/ifcSDFont.h"

namespace fonttest {

class CharacterFont : public ifcSDFont {
public:
    // Fills a new character for the unicode; false when the font has none.
    using Maker = std::function<bool(unsigned short unicode, SDE_CharacterDesign& character)>;
    CharacterFont(RCPtr<SharedMutex> mutex, Maker maker) : m_mutex(mutex), m_maker(std::move(maker)) {}

    int requests = 0;
    int GetAllCharactersInFont(std::vector<unsigned short>&) override { return 0; }
    int GetCharSet(OMString&) override { return 0; }
    int GetFontChar(unsigned short, ifcSDPattern*&) override { return 0; }
    int GetFontChar(unsigned short unicode, ifcSDDesign*& design) override
    {
        ++requests;
        auto* c = new SDE_CharacterDesign(m_mutex);
        if (!m_maker(unicode, *c)) {
            delete c;
            return 0;
        }
        design = c;
        return 1;
    }
    int GetFontName(std::vector<unsigned short>&) override { return 0; }
    int GetFontStyle(unsigned char&) override { return 0; }
    int GetFontUniqueValue(ifcSDFontUniqueVal&) override { return 0; }
    int GetMaxHeight(unsigned short&) override { return 0; }
    int GetMaxWidth(unsigned short&) override { return 0; }
    int GetSize(unsigned short&) override { return 0; }
    int IsInFont(unsigned short) override { return 1; }
    int LoadFont() override { return 1; }

private:
    RCPtr<SharedMutex> m_mutex;
    Maker m_maker;
};

} // namespace fonttest
