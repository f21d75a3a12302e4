/*
 * Writes a sewing pattern as one XML class element: a header, optional parameters, user settings
 * and, for kinds that have them, stitch data. A factory maps a class id to a parser object, whose
 * recipe names the element, the record writers and the stitch source for the shared Serialize.
 * Hooks let a kind check the pattern or add steps between the records. Serialize works on a clone
 * and uses one of two forms: the first writes a single record of each sort, the second selects
 * fabrics from a lookup table and writes a numbered record for each distinct set. A failing step
 * makes Serialize close the element and return 0.
 */
#include <memory>
#include <string>
#include <vector>

#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLPatternParsers.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
// The low byte of an id is the number in its name, written in hexadecimal: 0x070C is 12, hence
// kPT012.
constexpr std::uint16_t kPT001 = 0x0701, kPT002 = 0x0702, kPT003 = 0x0703, kPT004 = 0x0704, kPT005 = 0x0705,
                        kPT007 = 0x0707, kPT012 = 0x070C, kPT013 = 0x070D, kPT014 = 0x070E;
// Equals -1 converted to unsigned int, which is how a slit size of -1 arrives after the cast in
// check. It turns the slit step off.
constexpr unsigned int kNoSlitSize = 0xFFFFFFFFu;
// A slit size is stored 499 above the step the button hole is set to.
constexpr unsigned int kSlitStepOffset = 499;

// The callers count from 0, so the first optional-parameter element is "OP0".
OMString numbered(const char* prefix, int n) { return OMString(prefix + std::to_string(n)); }

ifcSDButtonHolePattern* buttonHoleOf(ifcSDPattern* pattern)
{
    ifcSDProgrammablePattern* programmable = pattern ? pattern->GetProgrammablePatternIfc() : nullptr;
    return programmable ? programmable->GetButtonHolePatternIfc() : nullptr;
}
} // namespace

// The object comes from new and passes to the caller, who has to delete it. An id without a parser
// gives nullptr, so the result needs a test before use.
SDF_XMLParser* SDF_MakeXMLPatternParser(std::uint16_t classId, std::uint8_t version)
{
    switch (classId) {
    case kPT001: return new SDF_XMLParserPT001(classId, version);
    case kPT002: return new SDF_XMLParserPT002(classId, version);
    case kPT003: return new SDF_XMLParserPT003(classId, version);
    case kPT004: return new SDF_XMLParserPT004(classId, version);
    case kPT005: return new SDF_XMLParserPT005(classId, version);
    case kPT007: return new SDF_XMLParserPT007(classId, version);
    // These four ids share one class and therefore one element name, so the name alone does not
    // tell which of the four was written.
    case 0x0708: case 0x0709: case 0x070A: case 0x070B: return new SDF_XMLParserPT008to11(classId, version);
    case kPT012: return new SDF_XMLParserPT012(classId, version);
    case kPT013: return new SDF_XMLParserPT013(classId, version);
    case kPT014: return new SDF_XMLParserPT014(classId, version);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- the shared writer

int SDF_XMLPatternParser::Serialize(XMLHelper* xml, ifcSDPattern* pattern)
{
    if (!xml) return 0;
    const Recipe r = recipe();
    bool opened = false;
    // Every failure closes the class element when it was opened, so the
    // document stays balanced and the next one starts at the root's depth.
    auto fail = [&] {
        if (opened) xml->End(r.element);
        return 0;
    };
    // Kinds that open after the checks leave no trace in the document when the pattern is refused.
    // The others leave an element without content.
    if (!r.openAfterChecks) {
        xml->Begin(r.element);
        opened = true;
    }
    if (!pattern) return fail();
    // Selecting fabrics and setting the slit size are done on clones, so the caller's pattern does
    // not take part in those changes.
    std::unique_ptr<ifcSDPattern> working(pattern->Clone());
    if (!working) return fail();
    if (r.needsNormalPattern && !working->GetNormalPatternIfc()) return fail();
    // Has to come before the records, because PT002 stores the slit size here that its stitch step
    // uses later.
    if (!check(pattern, working.get())) return fail();
    if (r.openAfterChecks) {
        xml->Begin(r.element);
        opened = true;
    }
    serializeDataHeader(xml, getClassId(), getVersion());
    // The form depends on a constant, not on the pattern. If that constant matches neither form,
    // this stays false and the call fails instead of ending with a header and no records.
    bool written = false;
    if (SDF_SPX_CLASS_ID_ZQV_INSTANCE == SDF_SPX_CLASS_ID_ZQV001) written = writeFirstForm(xml, working.get(), r);
    else if (SDF_SPX_CLASS_ID_ZQV_INSTANCE == SDF_SPX_CLASS_ID_ZQV002)
        written = writeSecondForm(xml, pattern, working.get(), r);
    if (!written || !writeAfterRecords(xml, working.get())) return fail();
    working.reset();
    xml->End(r.element);
    return 1;
}

// Fails when the pattern lacks the interface that the chosen stitch source needs. A kind without
// stitches counts as success.
bool SDF_XMLPatternParser::writeStitches(XMLHelper* xml, ifcSDPattern* pattern, Stitches stitches)
{
    switch (stitches) {
    case Stitches::NormalSD001: {
        ifcSDNormalPattern* normal = pattern->GetNormalPatternIfc();
        if (!normal) return false;
        SD_STITCH_DATA data = normal->GetStitchdata();
        return serializeSD001(pattern, data, xml) != 0;
    }
    case Stitches::FontCharacterSD001: {
        ifcSDFontCharacterPattern* character = pattern->GetFontCharacterPatternIfc();
        if (!character) return false;
        SD_STITCH_DATA data = character->GetStitchdata();
        return serializeSD001(pattern, data, xml) != 0;
    }
    case Stitches::SD002: return serializeSD002(pattern, xml) != 0;
    case Stitches::SD003: return serializeSD003(pattern, xml) != 0;
    case Stitches::None: return true;
    }
    return false;
}

// Needs no table: the counts are fixed, no fabric is selected, and each record stands directly in
// the class element without a numbered element around it.
bool SDF_XMLPatternParser::writeFirstForm(XMLHelper* xml, ifcSDPattern* working, Recipe const& r)
{
    xml->WriteInt("NumbersOfLUT", 0);
    if (!writeBeforeRecords(xml, working)) return false;
    xml->Comment("===== Optional params =====");
    xml->WriteInt("NumbersOfOP", 1);
    if (!(this->*r.op1)(working, xml)) return false;
    xml->Comment("===== User settings =====");
    xml->WriteInt("NumbersOfUS", 1);
    if (!(this->*r.us1)(working, xml)) return false;
    // Here the stitch count is left out altogether, whereas the second form writes NumbersOfSD as
    // 0 for such a kind.
    if (r.stitches == Stitches::None) return true;
    xml->Comment("===== Stitchdata =====");
    xml->WriteInt("NumbersOfSD", 1);
    return writeStitches(xml, working, r.stitches);
}

bool SDF_XMLPatternParser::writeSecondForm(XMLHelper* xml, ifcSDPattern* pattern, ifcSDPattern* working,
                                           Recipe const& r)
{
    std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> table;
    // The returned row uses the same type as the table rows but holds totals: its index fields are
    // the numbers of records that the loops below must reach.
    const SDF_SPxParser::SDF_SPX_LUT_DATA counts = createLUT(working, table);
    if (counts.fabricId == 0) return false;
    // With a total of 4, a lutCount kind writes LUT as 4, while the others write NumbersOfLUT as
    // 1.
    xml->WriteInt(r.lutCount ? "LUT" : "NumbersOfLUT", r.lutCount ? static_cast<std::int32_t>(counts.fabricId) : 1);
    if (!writeBeforeRecords(xml, working)) return false;

    // Each loop writes one numbered element per set; the element is closed also
    // when its record fails, and the count must come out as the table said.
    xml->Comment("===== Optional params =====");
    xml->WriteInt("NumbersOfOP", static_cast<std::int32_t>(counts.optionalParametersIndex));
    int k = 0;
    for (const SDF_SPxParser::SDF_SPX_LUT_DATA& e : table) {
        // A zero index marks a row that brings no record of its own. Rows with 1, 0 and 2 give OP0
        // from the first and OP1 from the third, and k ends at 2, which must equal the total. The
        // element number comes from k, not from the index.
        if (!e.optionalParametersIndex) continue;
        const OMString name = numbered("OP", k);
        xml->Begin(name);
        // The record writer takes its values from the pattern, so the row's fabric must be
        // selected first. The selection stays on the shared clone after the loop.
        working->SelectFabric(id2Fabric(e.fabricId), 1);
        const bool ok = (this->*r.op2)(working, xml) != 0;
        xml->End(name);
        if (!ok) return false;
        ++k;
    }
    if (static_cast<std::uint32_t>(k) != counts.optionalParametersIndex) return false;

    xml->Comment("===== User settings =====");
    xml->WriteInt("NumbersOfUS", static_cast<std::int32_t>(counts.userSettingsIndex));
    k = 0;
    for (const SDF_SPxParser::SDF_SPX_LUT_DATA& e : table) {
        if (!e.userSettingsIndex) continue;
        // A new clone of the given pattern for each record keeps the fabric selections made on the
        // working clone out of the user settings.
        std::unique_ptr<ifcSDPattern> copy(pattern->Clone());
        if (!copy) return false;
        if (r.userSettingsSelectFabric) copy->SelectFabric(id2Fabric(e.fabricId), 1);
        const OMString name = numbered("US", k);
        xml->Begin(name);
        // The hook sees the copy after its fabric was selected and before the record is written,
        // so what it updates reaches the record.
        beforeUserSettings(copy.get());
        const bool ok = (this->*r.us2)(copy.get(), xml) != 0;
        xml->End(name);
        if (!ok) return false;
        ++k;
    }
    if (static_cast<std::uint32_t>(k) != counts.userSettingsIndex) return false;

    if (r.stitches == Stitches::None) {
        // a kind without stitch data of its own must not have fabrics that bring some
        if (counts.stitchDataIndex != 0) return false;
        xml->Comment("===== Stitchdata =====");
        xml->WriteInt("NumbersOfSD", 0);
        return true;
    }
    xml->Comment("===== Stitchdata =====");
    xml->WriteInt("NumbersOfSD", static_cast<std::int32_t>(counts.stitchDataIndex));
    k = 0;
    for (const SDF_SPxParser::SDF_SPX_LUT_DATA& e : table) {
        if (!e.stitchDataIndex) continue;
        std::unique_ptr<ifcSDPattern> copy;
        ifcSDPattern* source = working;
        // Stitches come either from a new clone per row or from the shared working clone.
        // afterStitchSelection runs only for the shared one, so a kind that relies on this hook
        // must leave stitchesFromEntryCopy off.
        if (r.stitchesFromEntryCopy) {
            copy.reset(pattern->Clone());
            if (!copy) return false;
            copy->SelectFabric(id2Fabric(e.fabricId), 1);
            // Asked again on the new clone, after the selection, because the earlier test in
            // Serialize was made on a different object.
            if (!copy->GetNormalPatternIfc()) return false;
            source = copy.get();
        } else {
            working->SelectFabric(id2Fabric(e.fabricId), 1);
            afterStitchSelection(working);
        }
        const OMString name = numbered("SD", k);
        xml->Begin(name);
        const bool ok = writeStitches(xml, source, r.stitches);
        xml->End(name);
        if (!ok) return false;
        ++k;
    }
    return static_cast<std::uint32_t>(k) == counts.stitchDataIndex;
}

// ---------------------------------------------------------------- the classes

SDF_XMLPatternParser::Recipe SDF_XMLPatternParser::plainRecipe(const char* element, RecordWriter op, RecordWriter us,
                                                               Stitches stitches)
{
    // Both forms get the same record writers. Flags not set here keep the defaults of Recipe, and
    // each kind then changes only what differs.
    Recipe r;
    r.element = element;
    r.op1 = r.op2 = op;
    r.us1 = r.us2 = us;
    r.stitches = stitches;
    return r;
}

SDF_XMLPatternParser::Recipe SDF_XMLParserPT001::recipe() const
{
    Recipe r = plainRecipe("PT001", &SDF_XMLParser::serializeOP001, &SDF_XMLParser::serializeUS001, Stitches::NormalSD001);
    // Together with needsNormalPattern this means that a pattern without the normal interface is
    // refused before anything is written.
    r.openAfterChecks = true;
    r.lutCount = true;
    r.needsNormalPattern = true;
    return r;
}

SDF_XMLPatternParser::Recipe SDF_XMLParserPT002::recipe() const
{
    Recipe r = plainRecipe("PT002", &SDF_XMLParser::serializeOP002, &SDF_XMLParser::serializeUS002, Stitches::SD002);
    r.openAfterChecks = true;
    return r;
}

// The slit size is read from the given pattern and kept in the parser object. Each Serialize call
// that gets this far sets it anew, so a value from an earlier pattern is not reused.
bool SDF_XMLParserPT002::check(ifcSDPattern* pattern, ifcSDPattern* working)
{
    ifcSDButtonHolePattern* given = buttonHoleOf(pattern);
    if (!given || !buttonHoleOf(working)) return false;
    m_slitSize = static_cast<unsigned int>(given->GetSlitSize());
    return true;
}

// The result is dropped on purpose: the call is made to bring the copy's derived geometry up to
// date before its settings are written.
void SDF_XMLParserPT002::beforeUserSettings(ifcSDPattern* copy) { copy->GetGeometricProperties(); }

// Runs after every fabric selection in the stitch loop and sets the slit again on the shared
// clone. A size of 509 is set as step 10. Without a slit size, the geometry call is skipped too.
void SDF_XMLParserPT002::afterStitchSelection(ifcSDPattern* working)
{
    if (m_slitSize == kNoSlitSize) return;
    if (ifcSDButtonHolePattern* buttonHole = buttonHoleOf(working)) buttonHole->SlitSizeSet(m_slitSize - kSlitStepOffset, 1);
    // brings the copy's derived geometry up to date for the new slit
    working->GetGeometricProperties();
}

SDF_XMLPatternParser::Recipe SDF_XMLParserPT004::recipe() const
{
    return plainRecipe("PT004", &SDF_XMLParser::serializeOP001, &SDF_XMLParser::serializeUS001,
                       Stitches::FontCharacterSD001);
}

// Both forms call this right after the lookup-table count, so the character parameters precede the
// optional parameters. A pattern without the font-character interface fails here, when the element
// is already open.
bool SDF_XMLParserPT004::writeBeforeRecords(XMLHelper* xml, ifcSDPattern* working)
{
    ifcSDFontCharacterPattern* character = working->GetFontCharacterPatternIfc();
    if (!character) return false;
    SD_FONT_CHARACTER_PARAMETERS parameters = character->GetFontCharParameters();
    return serializeFCP(xml, parameters) != 0;
}

// A part of 0xFFFFFFFF is written as -1, and converting that back to 32-bit unsigned restores it.
// The result is always 1, so a failure can only come from the caller's interface test.
int SDF_XMLParserPT004::serializeFCP(XMLHelper* xml, SD_FONT_CHARACTER_PARAMETERS& parameters)
{
    // unique parts of 2^31 and more come out negative, as the signed rows hold them
    xml->WriteInt("FCPUnique1", static_cast<std::int32_t>(parameters.uniqueFontId.getUnique1()));
    xml->WriteInt("FCPUnique2", static_cast<std::int32_t>(parameters.uniqueFontId.getUnique2()));
    xml->WriteInt("FCPUnique3", static_cast<std::int32_t>(parameters.uniqueFontId.getUnique3()));
    xml->WriteInt("FCPUnique4", static_cast<std::int32_t>(parameters.uniqueFontId.getUnique4()));
    xml->WriteInt("FCPUnicode", parameters.unicode);
    xml->WriteInt("FCPKerningBefore", parameters.kerningBefore);
    xml->WriteInt("FCPKerningAfter", parameters.kerningAfter);
    return 1;
}

// Using US003 for the settings means that each settings record also carries the density.
SDF_XMLPatternParser::Recipe SDF_XMLParserPT005::recipe() const
{
    return plainRecipe("PT005", &SDF_XMLParser::serializeOP003, &SDF_XMLParser::serializeUS003, Stitches::SD003);
}

// Uses the same record writers as PT002 but opens its element before the checks. A pattern without
// the button-hole interface is refused at the latest by serializeUS002.
SDF_XMLPatternParser::Recipe SDF_XMLParserPT007::recipe() const
{
    return plainRecipe("PT007", &SDF_XMLParser::serializeOP002, &SDF_XMLParser::serializeUS002, Stitches::SD002);
}

SDF_XMLPatternParser::Recipe SDF_XMLParserPT008to11::recipe() const
{
    return plainRecipe("PT008To11", &SDF_XMLParser::serializeOP001, &SDF_XMLParser::serializeUS001, Stitches::SD002);
}

SDF_XMLPatternParser::Recipe SDF_XMLParserPT012::recipe() const
{
    Recipe r = plainRecipe("PT012", &SDF_XMLParser::serializeOP001, &SDF_XMLParser::serializeUS001, Stitches::NormalSD001);
    r.needsNormalPattern = true;
    // Each stitch record starts from a new clone, so no selection carries over from the row
    // before.
    r.stitchesFromEntryCopy = true;
    return r;
}

SDF_XMLPatternParser::Recipe SDF_XMLParserPT013::recipe() const
{
    Recipe r = plainRecipe("PT013", &SDF_XMLParser::serializeOP001, &SDF_XMLParser::serializeUS001, Stitches::NormalSD001);
    r.needsNormalPattern = true;
    // Each settings record is written from a new clone that keeps the fabric it was cloned with,
    // so the rows decide how many records there are but not which fabric they describe.
    r.userSettingsSelectFabric = false;
    return r;
}

// Differs from the PT012 recipe only in the element name.
SDF_XMLPatternParser::Recipe SDF_XMLParserPT014::recipe() const
{
    Recipe r = plainRecipe("PT014", &SDF_XMLParser::serializeOP001, &SDF_XMLParser::serializeUS001, Stitches::NormalSD001);
    r.needsNormalPattern = true;
    r.stitchesFromEntryCopy = true;
    return r;
}
