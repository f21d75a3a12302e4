#include "Seamio/Qor3/SDF_QOR3ParserC019.h"

#include <vector>

#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignCreate.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDTextDesign.h"
#include "Seamio/Interfaces/ifcSDTextDesignCreate.h"
#include "Seamio/Interfaces/ifcSDTextDesignFactory.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_UnicodeText.h"

namespace {
// Lengths of the font name and of the text are u16 byte counts.
constexpr std::size_t kLongestField = 0xFFFF;
} // namespace

ifcSDDesignCreate* SDF_QOR3ParserC019::createDesign()
{
    ifcSDTextDesignFactory* factory = ifcSDTextDesignFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

bool SDF_QOR3ParserC019::serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    return serializeBase(file, design, reference) && serializeFontAndTextInformation(file, design);
}

bool SDF_QOR3ParserC019::deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    return deserializeBase(file, version, design, reference) && deserializeFontAndTextInformation(file, version, design);
}

bool SDF_QOR3ParserC019::serializeFontAndTextInformation(ifcVFile* file, ifcSDDesign* design)
{
    ifcSDCompositeDesign* composite = file && design ? design->GetCompositeDesignIfc() : nullptr;
    ifcSDTextDesign* text = composite ? composite->GetTextDesignIfc() : nullptr;
    if (!text) return false;
    int gap = 0;
    composite->GetShapeGap(gap);
    if (file->Write(static_cast<int>(gap)) != 4) return false;

    ifcSDFontUniqueVal id;
    OMString name;
    text->GetFont(id, name);
    // a name its count cannot carry would be read back as other fields
    if (static_cast<std::size_t>(name.GetLength()) > kLongestField) return false;
    SDF_AsciiText fontName;
    fontName = name;
    if (!fontName.Serialize(file, 1)) return false;
    for (unsigned int u : {id.getUnique1(), id.getUnique2(), id.getUnique3(), id.getUnique4()})
        if (file->Write(u) != 4) return false;

    std::vector<SD_DESIGN_CHARACTER> letters;
    text->GetText(letters);
    SDF_UnicodeText::Units units;
    units.reserve(letters.size());
    for (const SD_DESIGN_CHARACTER& letter : letters) units.push_back(letter.unicode);
    SDF_UnicodeText unicode;
    unicode = units;
    // more than 32767 letters do not fit the byte count: nothing is written
    if (!unicode.Serialize(file)) return false;

    const unsigned children = composite->GetNumChildren();
    if (children > 0xFFFF || file->Write(static_cast<unsigned short>(children)) != 2) return false;
    // a child that cannot be written leaves a record no reader can follow
    return serializeDesignChildren(file, design, design);
}

bool SDF_QOR3ParserC019::deserializeFontAndTextInformation(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design)
{
    ifcSDCompositeDesignCreate* composite = file && design ? design->GetCompositeDesignCreateIfc() : nullptr;
    ifcSDTextDesignCreate* text = composite ? composite->GetTextDesignCreateIfc() : nullptr;
    if (!text) return false;
    std::int32_t gap = 0;
    if (!QOR3Read_i32(file, gap, "C019: F + B + 3: Font gap")) return false;
    composite->SetShapeGap(gap);

    SDF_AsciiText fontName;
    if (!fontName.Deserialize(file)) return false;
    std::uint32_t unique[4] = {};
    if (!QOR3Read_u32(file, unique[0], "C019: F + B + G +  9: Unique font ID[1]") ||
        !QOR3Read_u32(file, unique[1], "C019: F + B + G + 13: Unique font ID[2]") ||
        !QOR3Read_u32(file, unique[2], "C019: F + B + G + 17: Unique font ID[3]") ||
        !QOR3Read_u32(file, unique[3], "C019: F + B + G + 21: Unique font ID[4]"))
        return false;
    ifcSDFontUniqueVal id;
    id.setUnique1(unique[0]);
    id.setUnique2(unique[1]);
    id.setUnique3(unique[2]);
    id.setUnique4(unique[3]);
    OMString name;
    fontName.GetString(name);
    text->SetFont(id, name);

    // An unreadable text is taken as empty; only its count has been read then.
    SDF_UnicodeText unicode;
    unicode.DeSerialize(file);
    SDF_UnicodeText::Units units;
    unicode.GetText(units);
    std::vector<SD_DESIGN_CHARACTER> letters;
    std::vector<unsigned short> codes;
    letters.reserve(units.size());
    codes.reserve(units.size());
    for (std::uint16_t unit : units) {
        SD_DESIGN_CHARACTER letter;
        letter.unicode = unit;
        letters.push_back(letter);
        codes.push_back(unit);
    }

    // The letters take the codes and the font of the text, so that they are
    // the characters the text names, as they were when it was written.
    composite->SetAutoPosition(0);
    const bool children = deserializeDesignChildren(file, version, design, design, codes, id);
    composite->SetAutoPosition(1);
    if (!children) return false;
    text->SetText(letters, nullptr);
    return true;
}
