// The algorithm the pattern-class records share, and the members that differ
// from it only in their records, copies and factories.
#include <memory>

#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Interfaces/ifcSDStaplingPatternFactory.h"
#include "Seamio/PatternModel/SDS_4DirPattern.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"

namespace {
// The buttonhole slit size is stored as the length less this.
constexpr int kSlitSizeOffset = 499;
// Marks that no slit size applies. Serialize starts from it, and setSlitSize returns at once when
// it is passed in.
constexpr int kNoSlitSize = -1;
// Counts in the record body take one byte, so 255 is the largest that can be written.
constexpr unsigned int kMaxCount = 0xFF;

// A larger value is refused before the cast, which would otherwise wrap it: 256 would reach the
// file as 0 and the reader would find no records.
bool writeU8(ifcVFile* file, unsigned int v)
{
    return v <= kMaxCount && file->Write(static_cast<unsigned char>(v)) == 1;
}

// Goes through the programmable interface to reach the button hole one. A null pattern, or one
// that lacks either interface, gives null, so callers test just the result.
ifcSDButtonHolePattern* buttonHoleOf(ifcSDPattern* pattern)
{
    ifcSDProgrammablePattern* programmable = pattern ? pattern->GetProgrammablePatternIfc() : nullptr;
    return programmable ? programmable->GetButtonHolePatternIfc() : nullptr;
}

// Stores the length less the offset, so 1499 becomes 1000. The pattern must not be null: the call
// to GetGeometricProperties comes after the interface test and runs even when there is no button
// hole to set.
void setSlitSize(ifcSDPattern* copy, int slitSize)
{
    if (slitSize == kNoSlitSize) return;
    if (ifcSDButtonHolePattern* hole = buttonHoleOf(copy)) hole->SlitSizeSet(slitSize - kSlitSizeOffset, 1);
    copy->GetGeometricProperties();
}

// Each factory is a shared instance that may be null. That null is passed on, and Deserialize
// turns it into a failed read.
template <class Factory>
ifcSDPatternCreate* make()
{
    Factory* factory = Factory::Instance();
    return factory ? factory->Create() : nullptr;
}

// The member pointer chooses which of the three index columns is searched, so one function serves
// the optional parameters, the user settings and the stitch data. The first match wins. The result
// points into the table and is valid only as long as the table is left unchanged.
const SDF_SPxParser::SDF_SPX_LUT_DATA* entryWith(std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> const& table,
                                                 std::uint32_t SDF_SPxParser::SDF_SPX_LUT_DATA::*index, std::uint32_t i)
{
    for (const auto& e : table)
        if (e.*index == i) return &e;
    return nullptr;
}
} // namespace

// Being static, this depends on a shared value and not on the parser object. That value has to be
// right before a read or write starts; with 0 both writeGroups and readGroups fail.
int SDF_SPxPatternParser::layout()
{
    if (SDF_SPX_CLASS_ID_ZQV_INSTANCE == SDF_SPX_CLASS_ID_ZQV001) return 1;
    if (SDF_SPX_CLASS_ID_ZQV_INSTANCE == SDF_SPX_CLASS_ID_ZQV002) return 2;
    return 0;
}

// Accepts just the optional-parameter and user-settings ids. A stitch-data id, or the 0 of an
// unset recipe field, fails the write.
bool SDF_SPxPatternParser::writeSubRecord(std::uint16_t classId, ifcSDPattern* pattern, ifcVFile* file)
{
    switch (classId) {
    case SDF_SPX_CLASS_ID_OP001: return serializeOP001(pattern, file);
    case SDF_SPX_CLASS_ID_OP002: return serializeOP002(pattern, file);
    case SDF_SPX_CLASS_ID_OP003: return serializeOP003(pattern, file);
    case SDF_SPX_CLASS_ID_US001: return serializeUS001(pattern, file);
    case SDF_SPX_CLASS_ID_US002: return serializeUS002(pattern, file);
    case SDF_SPX_CLASS_ID_US003: return serializeUS003(pattern, file);
    default: return false;
    }
}

bool SDF_SPxPatternParser::writeStitchData(ifcVFile* file, ifcSDPattern* pattern, Recipe const& r)
{
    // SD001 is handed its stitch data separately, so the interface that supplies it has to be
    // found first, and a pattern without that interface fails. SD002 and SD003 take the pattern
    // alone.
    switch (r.sd) {
    case SDF_SPX_CLASS_ID_SD001:
        if (r.stitches == StitchSource::FontCharacter) {
            ifcSDFontCharacterPattern* character = pattern->GetFontCharacterPatternIfc();
            return character && serializeSD001(pattern, character->GetStitchdata(), file);
        } else {
            ifcSDNormalPattern* normal = pattern->GetNormalPatternIfc();
            return normal && serializeSD001(pattern, normal->GetStitchdata(), file);
        }
    case SDF_SPX_CLASS_ID_SD002: return serializeSD002(pattern, file);
    case SDF_SPX_CLASS_ID_SD003: return serializeSD003(pattern, file);
    default: return false;
    }
}

bool SDF_SPxPatternParser::writeGroups(ifcVFile* file, ifcSDPattern* pattern, ifcSDPattern* copy, Recipe const& r,
                                       int slitSize)
{
    const bool withStitches = r.stitches != StitchSource::None;
    const int l = layout();
    if (l == 1) {
        // The leading byte tells the layouts apart: 0 here, where no look-up table follows, and 1
        // in the second layout just before the table. Each record after it is preceded by a count
        // of 1.
        if (!writeU8(file, 0) || !writeBeforeSettings(file, copy)) return false;
        // One copy supplies all the records in this layout, so the slit size has to be in place
        // before the first of them is written.
        if (r.slitSize) {
            copy->GetGeometricProperties();
            setSlitSize(copy, slitSize);
        }
        if (!writeU8(file, 1) || !writeSubRecord(r.op, copy, file)) return false;
        if (!writeU8(file, 1) || !writeSubRecord(r.us, copy, file)) return false;
        return !withStitches || (writeU8(file, 1) && writeStitchData(file, copy, r));
    }
    if (l != 2) return false;

    std::vector<SDF_SPX_LUT_DATA> table;
    // The returned entry is not a fabric: its index fields hold the number of records of each
    // kind, which become the count bytes of the groups below.
    const SDF_SPX_LUT_DATA counts = createLUT(copy, table);
    if (table.empty()) return false;
    if (!writeU8(file, 1) || !serializeLUT001(table, file) || !writeBeforeSettings(file, copy)) return false;

    // Writes the records of one kind, each from the pattern `from` gives for its entry.
    auto group = [&](std::uint32_t SDF_SPX_LUT_DATA::*index, std::uint32_t count, auto write) {
        // The count goes out before the records, so it is checked against the number really
        // written at the end. An index of 0 means the fabric has no record of this kind: indices
        // 1, 0, 2 give two records. Records follow table order while the reader matches the first
        // to index 1, the second to index 2 and so on, so the non-zero indices must ascend from 1
        // through the table.
        if (!writeU8(file, count)) return false;
        std::uint32_t written = 0;
        for (const SDF_SPX_LUT_DATA& e : table) {
            if (e.*index == 0) continue;
            if (!write(id2Fabric(e.fabricId))) return false;
            ++written;
        }
        return written == count;
    };
    // Selects the fabric on the one shared copy, so the selection and other changes carry over to
    // later records. The pointer still belongs to the caller of writeGroups.
    auto fromCopy = [&](SD_FABRIC fabric) {
        copy->SelectFabric(fabric, 1);
        return copy;
    };
    // Clones the caller's pattern again, so nothing done to the shared copy shows up in it. The
    // clone lives for one record, and a failed clone gives null, which both users test.
    auto fresh = [&](SD_FABRIC fabric) {
        std::unique_ptr<ifcSDPattern> p(pattern->Clone());
        if (p) p->SelectFabric(fabric, 1);
        return p;
    };

    if (!group(&SDF_SPX_LUT_DATA::optionalParametersIndex, counts.optionalParametersIndex,
               [&](SD_FABRIC f) { return writeSubRecord(r.op, fromCopy(f), file); }))
        return false;
    if (!group(&SDF_SPX_LUT_DATA::userSettingsIndex, counts.userSettingsIndex, [&](SD_FABRIC f) {
            if (r.settingsFromMainCopy) return writeSubRecord(r.us, fromCopy(f), file);
            std::unique_ptr<ifcSDPattern> p = fresh(f);
            if (!p) return false;
            // The slit size itself is not set on this clone. In this layout it is set on the
            // shared copy, ahead of the stitch data.
            if (r.slitSize) p->GetGeometricProperties();
            return writeSubRecord(r.us, p.get(), file);
        }))
        return false;
    // The zero count is written even without stitch data, because readGroups expects that byte. A
    // table that does list stitch data contradicts the recipe and fails.
    if (!withStitches) return counts.stitchDataIndex == 0 && writeU8(file, 0);
    return group(&SDF_SPX_LUT_DATA::stitchDataIndex, counts.stitchDataIndex, [&](SD_FABRIC f) {
        if (r.settingsFromMainCopy) {
            std::unique_ptr<ifcSDPattern> p = fresh(f);
            return p && writeStitchData(file, p.get(), r);
        }
        ifcSDPattern* p = fromCopy(f);
        // Has to follow the selection made by fromCopy, so that the size is set while the fabric
        // being written is the current one.
        if (r.slitSize) setSlitSize(p, slitSize);
        return writeStitchData(file, p, r);
    });
}

// Checks what it can before the header goes out, so a wrong kind of pattern or a failed clone
// leaves the file as it was. A failure after the header leaves a partial record behind. The size
// field is completed last, at the position serializeDataHeader returned, where 0 means failure.
bool SDF_SPxPatternParser::Serialize(ifcVFile* file, ifcSDPattern* pattern)
{
    if (!file || !pattern) return false;
    const Recipe r = recipe();
    int slitSize = kNoSlitSize;
    if (r.slitSize) {
        ifcSDButtonHolePattern* hole = buttonHoleOf(pattern);
        if (!hole) return false;
        slitSize = hole->GetSlitSize();
    }
    std::unique_ptr<ifcSDPattern> copy(pattern->Clone());
    if (!copy) return false;
    if (r.stitches == StitchSource::Normal && !copy->GetNormalPatternIfc()) return false;
    if (r.slitSize && !buttonHoleOf(copy.get())) return false;
    const std::uint32_t sizePosition = serializeDataHeader(file, getClassId(), getVersion());
    if (!sizePosition) return false;
    if (!writeGroups(file, pattern, copy.get(), r, slitSize)) return false;
    copy.reset();
    return updateSerializedDataHeader(file, sizePosition);
}

// Expects the file to stand just after the data header. A failure part way leaves the new pattern
// half filled, so the caller has to discard it.
bool SDF_SPxPatternParser::readGroups(ifcVFile* file, ifcSDPatternCreate* p, Recipe const& r)
{
    const bool withStitches = r.stitches != StitchSource::None;
    unsigned char tables = 0;
    if (file->Read(tables) != 1) return false;
    const int l = layout();
    if (l == 1) {
        if (tables != 0 || !readBeforeSettings(file, p)) return false;
        if (!deserializeClass(file, 2, true, false, r.op, 0, p)) return false;
        if (!deserializeClass(file, 2, true, false, r.us, 0, p)) return false;
        return !withStitches || deserializeClass(file, 1, true, true, r.sd, SDF_SPX_VERSION_SD001, p);
    }
    if (l != 2) return false;

    std::vector<SDF_SPX_LUT_DATA> table;
    if (!deserializeLut(file, 1, false, true, SDF_SPX_CLASS_ID_LUT001, 0, p, table)) return false;
    if (!readBeforeSettings(file, p)) return false;
    // Reads the records of one kind, each into the fabric whose entry carries its index.
    auto group = [&](std::uint32_t SDF_SPX_LUT_DATA::*index, std::uint16_t classId, std::uint8_t version, int merge,
                     bool needOne, auto after) {
        // Numbering starts at 1 because 0 in the table means no record. With n = 2 and indices 1,
        // 0, 2, the first record goes to the first fabric, the second to the third, and the middle
        // fabric is passed over. A count that exceeds the indices in the table fails on the
        // missing entry.
        unsigned char n = 0;
        if (file->Read(n) != 1 || (needOne && n == 0)) return false;
        for (std::uint32_t i = 1; i <= n; ++i) {
            const SDF_SPX_LUT_DATA* e = entryWith(table, index, i);
            // The record is read into whichever fabric is selected, so the selection must come
            // first. It still holds when `after` runs.
            if (!e || !p->SelectFabric(id2Fabric(e->fabricId), merge)) return false;
            if (!deserializeClass(file, 1, false, true, classId, version, p)) return false;
            after(*e);
        }
        return true;
    };
    auto nothing = [](SDF_SPX_LUT_DATA const&) {};
    if (!group(&SDF_SPX_LUT_DATA::optionalParametersIndex, r.op, 0, 1, false, nothing)) return false;
    if (!group(&SDF_SPX_LUT_DATA::userSettingsIndex, r.us, 0, 1, false, [&](SDF_SPX_LUT_DATA const&) {
            // Carries the needle start position just read into the fabric's settings. The user
            // settings are taken before SetSettings and put back after it, so nothing that call
            // does to them can last.
            SD_SETTING settings = p->GetSettings();
            const SD_SETTING user = p->GetUserSettings();
            settings.needleStartPos = user.needleStartPos;
            p->SetSettings(settings);
            p->SetUserSettings(user);
        }))
        return false;
    // Counterpart of the zero count in writeGroups. Any other value means stitch data that this
    // kind of pattern cannot take.
    if (!withStitches) {
        unsigned char n = 0;
        return file->Read(n) == 1 && n == 0;
    }
    bool remembered = false;
    int needleStart = 0;
    if (!group(&SDF_SPX_LUT_DATA::stitchDataIndex, r.sd, SDF_SPX_VERSION_SD001, 0, true, [&](SDF_SPX_LUT_DATA const& e) {
            // Taken right after the stitch data of fabric 0 is read, while that fabric is still
            // selected.
            if (e.fabricId != 0) return;
            remembered = true;
            needleStart = p->GetSettings().needleStartPos;
        }))
        return false;
    // If fabric 0 had no stitch-data record there is no position to hand on, and the read succeeds
    // as it stands.
    if (!r.spreadNeedleStart || !remembered) return true;
    for (const SDF_SPX_LUT_DATA& e : table) {
        // Fabrics with their own stitch data keep their position. If fabric 0 ended with 3, a
        // fabric whose stitch index is 0 gets 3 too, with its user settings put back afterwards.
        if (e.stitchDataIndex != 0) continue;
        if (!p->SelectFabric(id2Fabric(e.fabricId), 0)) return false;
        const SD_SETTING user = p->GetUserSettings();
        SD_SETTING settings = p->GetSettings();
        settings.needleStartPos = needleStart;
        p->SetSettings(settings);
        p->SetUserSettings(user);
    }
    return true;
}

// Does not read the data header that Serialize writes: the caller must have consumed it already to
// choose this parser. The caller's pointer is set on success alone, and the new pattern is then
// the caller's to delete. On failure the partly read pattern is destroyed here.
bool SDF_SPxPatternParser::Deserialize(ifcVFile* file, ifcSDPattern*& pattern)
{
    if (!file) return false;
    std::unique_ptr<ifcSDPatternCreate> p(createPattern());
    if (!p || !readGroups(file, p.get(), recipe()) || !finishRead(p.get())) return false;
    pattern = p.release();
    return true;
}

// ---------------------------------------------------------------- the members

ifcSDPatternCreate* SDF_SPxParserPT001::createPattern() const { return make<ifcSDNormalPatternFactory>(); }
// The values are positional: the three record ids, the stitch source, then spreadNeedleStart,
// settingsFromMainCopy and slitSize.
SDF_SPxPatternParser::Recipe SDF_SPxParserPT001::recipe() const
{
    return {SDF_SPX_CLASS_ID_OP001, SDF_SPX_CLASS_ID_US001, SDF_SPX_CLASS_ID_SD001, StitchSource::Normal, true, false, false};
}

ifcSDPatternCreate* SDF_SPxParserPT002::createPattern() const { return make<ifcSDButtonHole4PatternFactory>(); }
SDF_SPxPatternParser::Recipe SDF_SPxParserPT002::recipe() const
{
    // The one recipe that turns the slit size on, so Serialize refuses a pattern without a button
    // hole interface.
    return {SDF_SPX_CLASS_ID_OP002, SDF_SPX_CLASS_ID_US002, SDF_SPX_CLASS_ID_SD002, StitchSource::Pattern, false, false, true};
}

ifcSDPatternCreate* SDF_SPxParserPT005::createPattern() const { return make<ifcSDOutlinePatternFactory>(); }
SDF_SPxPatternParser::Recipe SDF_SPxParserPT005::recipe() const
{
    return {SDF_SPX_CLASS_ID_OP003, SDF_SPX_CLASS_ID_US003, SDF_SPX_CLASS_ID_SD003, StitchSource::Pattern, true, false, false};
}

ifcSDPatternCreate* SDF_SPxParserPT007::createPattern() const
{
    // One class serves two ids, so the id given to the constructor picks the factory. Another id
    // gives null and fails Deserialize; Serialize does not call this.
    switch (getClassId()) {
    case 0x0707: return make<ifcSDButtonHole6PatternFactory>();
    case 0x070F: return make<ifcSDButtonHole7PatternFactory>();
    default: return nullptr;
    }
}
SDF_SPxPatternParser::Recipe SDF_SPxParserPT007::recipe() const
{
    // Uses the same record ids as PT002 but leaves the slit size step off.
    return {SDF_SPX_CLASS_ID_OP002, SDF_SPX_CLASS_ID_US002, SDF_SPX_CLASS_ID_SD002, StitchSource::Pattern, false, false, false};
}

ifcSDPatternCreate* SDF_SPxParserPT008to11::createPattern() const
{
    switch (getClassId()) {
    case 0x0708: return make<ifcSDDarningPatternFactory>();
    case 0x0709: return make<ifcSDBartackPatternFactory>();
    case 0x070A: return make<ifcSDSewButtonPatternFactory>();
    case 0x070B: return make<ifcSD4DirPatternFactory>();
    default: return nullptr;
    }
}
SDF_SPxPatternParser::Recipe SDF_SPxParserPT008to11::recipe() const
{
    // Pairs the plain settings records with SD002, so the pattern itself is passed on and no
    // normal-pattern interface is required.
    return {SDF_SPX_CLASS_ID_OP001, SDF_SPX_CLASS_ID_US001, SDF_SPX_CLASS_ID_SD002, StitchSource::Pattern, false, false, false};
}

ifcSDPatternCreate* SDF_SPxParserPT012::createPattern() const { return make<ifcSDNormalPatternFactory>(); }
SDF_SPxPatternParser::Recipe SDF_SPxParserPT012::recipe() const
{
    // Differs from PT001 in settingsFromMainCopy: in the second layout the stitch data comes from
    // a fresh clone for each fabric.
    return {SDF_SPX_CLASS_ID_OP001, SDF_SPX_CLASS_ID_US001, SDF_SPX_CLASS_ID_SD001, StitchSource::Normal, true, true, false};
}

ifcSDPatternCreate* SDF_SPxParserPT013::createPattern() const { return make<ifcSDStaplingPatternFactory>(); }
SDF_SPxPatternParser::Recipe SDF_SPxParserPT013::recipe() const
{
    return {SDF_SPX_CLASS_ID_OP001, SDF_SPX_CLASS_ID_US001, SDF_SPX_CLASS_ID_SD001, StitchSource::Normal, true, false, false};
}

ifcSDPatternCreate* SDF_SPxParserPT014::createPattern() const { return make<ifcSDDivivirionPatternFactory>(); }
SDF_SPxPatternParser::Recipe SDF_SPxParserPT014::recipe() const
{
    return {SDF_SPX_CLASS_ID_OP001, SDF_SPX_CLASS_ID_US001, SDF_SPX_CLASS_ID_SD001, StitchSource::Normal, true, true, false};
}

// The caller owns the parser returned. 0x0706 has no case and gives null, because command records
// are handled inside PT003 and have no pattern of their own.
SDF_SPxParser* SDF_MakePatternParser(std::uint16_t classId, std::uint8_t version)
{
    switch (classId) {
    case 0x0701: return new SDF_SPxParserPT001(classId, version);
    case 0x0702: return new SDF_SPxParserPT002(classId, version);
    case 0x0703: return new SDF_SPxParserPT003(classId, version);
    case 0x0704: return new SDF_SPxParserPT004(classId, version);
    case 0x0705: return new SDF_SPxParserPT005(classId, version);
    case 0x0707:
    case 0x070F: return new SDF_SPxParserPT007(classId, version);
    case 0x0708:
    case 0x0709:
    case 0x070A:
    case 0x070B: return new SDF_SPxParserPT008to11(classId, version);
    case 0x070C: return new SDF_SPxParserPT012(classId, version);
    case 0x070D: return new SDF_SPxParserPT013(classId, version);
    case 0x070E: return new SDF_SPxParserPT014(classId, version);
    default: return nullptr;
    }
}
