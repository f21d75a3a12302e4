/*
 * Builds small sample patterns and turns the stitches of any pattern back into text. OfType
 * chooses a factory by type, creates the pattern through Make and fills it through whichever
 * creation interface it offers. Plain and FontCharacter build two of the kinds directly and can be
 * varied by the caller. stitchesOf goes the other way and writes a pattern's content as a string,
 * so a test can compare a pattern before and after it was stored.
 */
#pragma once
// Patterns of every kind the pattern-class records serve, with stitches, for the
// tests of the pattern files and of their XML form. Needs the pattern, stapling,
// sequence and font-character factories of a started library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StitchDataTestSupport.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDStaplingPatternFactory.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDS_4DirPattern.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"

namespace patternkinds {

// The bytes vary between callers while the three values of 100 stay fixed, so chunks differ in
// their bytes alone.
inline SD_STITCH_DATA chunk(std::vector<unsigned char> bytes)
{
    return MakeStitchData(SD_STITCH_DATA_SDC001, bytes, 100, 100, 100);
}

// The pattern must offer a part creation interface, as the pointer is used without a check.
inline void addParts(ifcSDPatternCreate* p, int parts)
{
    ifcSDPartPatternCreate* create = p->GetPartPatternCreateIfc();
    for (int i = 0; i < parts; ++i) {
        SD_PART_DATA d;
        // Numbers start at 1, and a part shares its number with its stitch data, which links the
        // two. Start positions go 0, -100, -200, so a part that lands in the wrong place shows up.
        d.stitchDataNumber = static_cast<unsigned>(i + 1);
        d.startPositionX = -100 * i;
        d.associatedPart = -1;
        create->AddPartdata(d);
        SD_PART_STITCH_DATA s;
        s.stitchDataNumber = static_cast<unsigned>(i + 1);
        // The second byte tells the parts apart: 0xF0 for the first, 0xF2 for the third. The cast
        // is required because an int may not be narrowed inside braces.
        s.stitchData = chunk({0x05, static_cast<unsigned char>(0xF0 + i), 0x03, 0x04});
        create->AddPartStitchdata(s);
    }
}

// Works for any factory with a static Instance and a Create whose result converts to the general
// creation interface. The caller owns the pattern.
template <class Factory>
std::unique_ptr<ifcSDPatternCreate> Make()
{
    return std::unique_ptr<ifcSDPatternCreate>(Factory::Instance()->Create());
}

// Changing the first byte gives a plain pattern with different stitches but the same length.
inline std::unique_ptr<ifcSDPatternCreate> Plain(unsigned char first = 0x05)
{
    auto p = Make<ifcSDNormalPatternFactory>();
    p->GetNormalPatternCreateIfc()->AddStitchdata(chunk({first, 0xFB, 0x80, 0x06}));
    return p;
}

inline std::unique_ptr<ifcSDPatternCreate> FontCharacter(SD_FONT_CHARACTER_PARAMETERS const& parameters)
{
    auto p = Make<ifcSDFontCharacterPatternFactory>();
    p->GetFontCharacterPatternCreateIfc()->AddStitchdata(chunk({0x05, 0xFB, 0x07}));
    p->GetFontCharacterPatternCreateIfc()->SetFontCharParameters(parameters);
    return p;
}

// A pattern of the kind named by its SD type, with stitches; null for other types.
inline std::unique_ptr<ifcSDPatternCreate> OfType(std::uint16_t sdType)
{
    std::unique_ptr<ifcSDPatternCreate> p;
    switch (sdType) {
    case SD_TYPE_PATTERN: return Plain();
    case SD_TYPE_FREEMOTION: {
        // There is no separate factory call for this kind: it is a plain pattern with another
        // type. The parameters are read, changed and written back, so the other fields keep their
        // values.
        p = Plain();
        SD_PATTERN_STATIC_PARAMETERS s = p->GetStaticParameters();
        s.sdType = SD_TYPE_FREEMOTION;
        p->SetStaticParameters(s);
        return p;
    }
    case SD_TYPE_STAPLING: p = Make<ifcSDStaplingPatternFactory>(); break;
    case SD_TYPE_DIVIVIRIONPATTERN: p = Make<ifcSDDivivirionPatternFactory>(); break;
    case SD_TYPE_BUTTONHOLE4: p = Make<ifcSDButtonHole4PatternFactory>(); break;
    case SD_TYPE_BUTTONHOLE6: p = Make<ifcSDButtonHole6PatternFactory>(); break;
    case SD_TYPE_BUTTONHOLE7: p = Make<ifcSDButtonHole7PatternFactory>(); break;
    case SD_TYPE_DARNING: p = Make<ifcSDDarningPatternFactory>(); break;
    case SD_TYPE_BARTACK: p = Make<ifcSDBartackPatternFactory>(); break;
    case SD_TYPE_SEWBUTTON: p = Make<ifcSDSewButtonPatternFactory>(); break;
    case SD_TYPE_4DIR: p = Make<ifcSD4DirPatternFactory>(); break;
    case SD_TYPE_FONTCHAR_SEW: {
        SD_FONT_CHARACTER_PARAMETERS f;
        // The four parts of the id all differ, so a swapped order would be noticed. The two
        // kerning values likewise differ in sign and size.
        f.uniqueFontId = ifcSDFontUniqueVal(4, 3, 2, 1);
        f.unicode = 0x41;
        f.kerningBefore = -5;
        f.kerningAfter = 7;
        return FontCharacter(f);
    }
    case SD_TYPE_OUTLINE: {
        p = Make<ifcSDOutlinePatternFactory>();
        // Takes objects instead of stitch bytes, so this case returns before the common filling
        // below. The one object has two straight sides, 2000 apart and 3000 long.
        SD_OUTLINE_OBJECT_DATA o;
        o.start = SD_OUTLINE_LEFT_LINE;
        o.end = SD_OUTLINE_RIGHT_LINE;
        o.left = {{0, 0}, {0, 3000}};
        o.right = {{2000, 0}, {2000, 3000}};
        p->GetOutlinePatternCreateIfc()->AddObjectdata(o);
        return p;
    }
    // Leaves here because p is still null and the code below uses it.
    default: return nullptr;
    }
    // The interface decides, not the type: a pattern with a normal creation interface gets one
    // chunk, and the rest get parts. The count is 4 for SD_TYPE_BUTTONHOLE4, 7 for
    // SD_TYPE_BUTTONHOLE7 and 6 otherwise.
    if (p->GetNormalPatternCreateIfc()) p->GetNormalPatternCreateIfc()->AddStitchdata(chunk({0x05, 0xFB, 0x80, 0x06}));
    else addParts(p.get(), sdType == SD_TYPE_BUTTONHOLE4 ? 4 : sdType == SD_TYPE_BUTTONHOLE7 ? 7 : 6);
    return p;
}

inline std::vector<unsigned char> bytesOf(SD_STITCH_DATA const& d)
{
    // Copies the bytes, so the result does not depend on the source staying alive. Null data gives
    // an empty vector whatever the size says.
    return d.data ? std::vector<unsigned char>(d.data, d.data + d.size) : std::vector<unsigned char>();
}

// The stitches of a pattern, whatever its kind: chunks, parts or outline objects.
inline std::string stitchesOf(ifcSDPattern* p)
{
    std::string out;
    // The first interface that is not null decides the form. Bytes are written in decimal with a
    // comma after each, so 0x05, 0xFB becomes "5,251,".
    if (ifcSDNormalPattern* n = p->GetNormalPatternIfc()) {
        for (unsigned char c : bytesOf(n->GetStitchdata())) out += std::to_string(c) + ",";
    } else if (ifcSDFontCharacterPattern* f = p->GetFontCharacterPatternIfc()) {
        for (unsigned char c : bytesOf(f->GetStitchdata())) out += std::to_string(c) + ",";
    } else if (ifcSDPartPattern* parts = p->GetPartPatternIfc()) {
        // Part records come before the stitch bytes. Two parts from addParts begin the text with
        // "p1:0,p2:-100,".
        for (const SD_PART_DATA& d : parts->GetPartdata())
            out += "p" + std::to_string(d.stitchDataNumber) + ":" + std::to_string(d.startPositionX) + ",";
        for (const SD_PART_STITCH_DATA& d : parts->GetPartStitchdata())
            for (unsigned char c : bytesOf(d.stitchData)) out += std::to_string(c) + ",";
    } else if (ifcSDOutlinePattern* o = p->GetOutlinePatternIfc()) {
        // Only the number of objects is written, so two outlines with different points but equal
        // counts give the same text.
        out = "objects " + std::to_string(o->GetObjectdata().size());
    }
    // Empty if the pattern offers none of the four interfaces.
    return out;
}

} // namespace patternkinds
