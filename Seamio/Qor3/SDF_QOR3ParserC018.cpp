/*
 * Reads and writes a sewing font character as a pattern record with a 24-byte block of its own:
 * four unused values and the two kernings. When reading, the block comes first, then the settings
 * stages, which fill the selection, and then the stitch data sets, from which that selection
 * picks. When writing, the two overrides here supply the block and the stitch data part.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC018.h"

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"

namespace {
// Values of the block in front of the kerning that nothing reads.
constexpr int kUnusedValues = 4;
} // namespace

bool SDF_QOR3ParserC018::serializeClassFields(ifcVFile* file, ifcSDPattern* pattern)
{
    ifcSDFontCharacterPattern* character = file && pattern ? pattern->GetFontCharacterPatternIfc() : nullptr;
    if (!character) return false;
    const SD_FONT_CHARACTER_PARAMETERS parameters = character->GetFontCharParameters();
    // Zeros keep the kerning at byte 16 of the block, where deserializeFontCharParams expects it
    // after reading four values.
    for (int i = 0; i < kUnusedValues; ++i)
        if (file->Write(static_cast<int>(0)) != 4) return false;
    return file->Write(static_cast<int>(parameters.kerningBefore)) == 4 &&
           file->Write(static_cast<int>(parameters.kerningAfter)) == 4;
}

bool SDF_QOR3ParserC018::serializeStitchData(ifcVFile* file, ifcSDPattern* pattern)
{
    SD_STITCH_DATA data;
    getStitchData(pattern, data);
    // A container of size 0 counts as no stitches too. The single 0 byte then stands for the
    // number of sets, which Deserialize accepts through sets == 0.
    if (data.containerType != SD_STITCH_DATA_NONE && data.size != 0) return SDF_QOR3ParserPattern::serializeStitchData(file, pattern);
    return file->Write(static_cast<unsigned char>(0)) == 1;
}

bool SDF_QOR3ParserC018::deserializeFontCharParams(ifcVFile* file, ifcSDFontCharacterPatternCreate* pattern)
{
    ifcSDFontCharacterPattern* character = file && pattern ? pattern->GetFontCharacterPatternIfc() : nullptr;
    if (!character) return false;
    // The changes are made on a local copy and set once, after both kernings have been read, so a
    // record that ends early leaves the pattern's parameters as they were.
    SD_FONT_CHARACTER_PARAMETERS parameters = character->GetFontCharParameters();
    for (int i = 0; i < kUnusedValues; ++i) {
        std::int32_t unused = 0;
        if (!QOR3Read_i32(file, unused, "C018: Font character block")) return false;
    }
    parameters.unicode = m_code;
    parameters.uniqueFontId = m_uniqueFontValue;
    std::int32_t before = 0;
    std::int32_t after = 0;
    if (!QOR3Read_i32(file, before, "C018: Kerning before") || !QOR3Read_i32(file, after, "C018: Kerning after"))
        return false;
    parameters.kerningBefore = before;
    parameters.kerningAfter = after;
    return pattern->SetFontCharParameters(parameters) != 0;
}

bool SDF_QOR3ParserC018::Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns)
{
    ifcSDFontCharacterPatternFactory* factory = ifcSDFontCharacterPatternFactory::Instance();
    ifcSDFontCharacterPatternCreate* pattern = file && factory ? factory->Create() : nullptr;
    if (!pattern) return false;
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    parameters.sdType = getClassId();
    pattern->SetStaticParameters(parameters);
    patterns.push_back(pattern);
    if (!deserializeFontCharParams(file, pattern)) return false;

    SDF_QOR3_SELECTION selection;
    // Fills the selection, whose record index counts from 1: with two fabric independent records,
    // 1 and 2 pass the check below, while 0 and 3 are refused.
    if (!readSettingsStages(file, version, pattern, selection)) return false;
    // Without settings of fabric 1, or naming a record that is not there, the
    // character would be left with what happened to match the initial choice.
    if (!selection.fabricFound || selection.fabricIndependentIndex == 0 ||
        selection.fabricIndependentIndex > selection.fabricIndependentCount)
        return false;
    unsigned sets = 0;
    bool selectedRead = false;
    if (!readStitchDataSets(file, version, pattern, selection, true, sets, selectedRead)) return false;
    // No sets at all is a valid character without stitches; otherwise the set the selection names
    // must have been read, or the record fails.
    return sets == 0 || selectedRead;
}
