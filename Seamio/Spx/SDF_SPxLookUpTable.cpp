// The look-up table LUT001 of pattern files: for every fabric, which record of
// each class belongs to it (0: the default selection's).
#include <memory>

#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Services/SDBigEndianBytes.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"

namespace {
// Four 32-bit fields; it has to change together with the fields serializeLUT001 writes and
// deserializeLUT001 reads.
constexpr std::size_t kEntrySize = 16;
// Fabric data status bits that put a record of a class in the table.
constexpr unsigned int kOwnOptionalParameters = 0x8F;
constexpr unsigned int kOwnUserSettings = 0x10;
constexpr unsigned int kOwnStitchData = 0x40 | 0x100;
} // namespace

// Numbers the records of each class from 1 and leaves 0 where a selection has none of its own. Say
// the default has all three kinds and fabric 0 only user settings: their optional, user and stitch
// indexes are 1, 1, 1 and 0, 2, 0, and the summary reports 2 entries with 1, 2 and 1 records.
// Without a pattern, a clone or a default selection, the table is empty and the summary all zero.
SDF_SPxParser::SDF_SPX_LUT_DATA SDF_SPxParser::createLUT(ifcSDPattern* pattern, std::vector<SDF_SPX_LUT_DATA>& table)
{
    table.clear();
    if (!pattern) return {};
    const SD_FABRIC current = pattern->GetCurrentFabric();
    // The walk changes the selection, so it runs on a clone and the caller's pattern keeps its
    // own.
    std::unique_ptr<ifcSDPattern> clone(pattern->Clone());
    if (!clone) return {};
    if (!clone->SelectFabric(-1, 1)) return {};
    const int baseline = clone->GetSettings().needleStartPos;
    std::uint32_t nextOp = 1, nextUs = 1, nextSd = 1;
    SD_FABRIC fabric = -1;
    for (;;) {
        const unsigned int status = clone->GetCurrentFabricDataStatus();
        SDF_SPX_LUT_DATA entry;
        entry.fabricId = fabric2Id(fabric);
        if (status & kOwnOptionalParameters) entry.optionalParametersIndex = nextOp++;
        if (status & kOwnUserSettings) entry.userSettingsIndex = nextUs++;
        // A needle start position that differs from the default's needs a stitch-data record even
        // when no status bit asks for one. The default entry equals the baseline by definition, so
        // only its status bits count.
        if ((status & kOwnStitchData) || clone->GetSettings().needleStartPos != baseline)
            entry.stitchDataIndex = nextSd++;
        table.push_back(entry);
        // Fabrics that cannot be selected get no entry. The search stops with the found fabric
        // selected, and the next round reads its status from that selection.
        SD_FABRIC next = fabric + 1;
        while (next <= SDF_SPX_FABRIC_LAST && !clone->SelectFabric(next, 1)) ++next;
        if (next > SDF_SPX_FABRIC_LAST) break;
        fabric = next;
    }
    clone->SelectFabric(current, 1);
    SDF_SPX_LUT_DATA summary;
    summary.fabricId = static_cast<std::uint32_t>(table.size());
    summary.optionalParametersIndex = nextOp - 1;
    summary.userSettingsIndex = nextUs - 1;
    summary.stitchDataIndex = nextSd - 1;
    return summary;
}

bool SDF_SPxParser::serializeLUT001(std::vector<SDF_SPX_LUT_DATA> const& table, ifcVFile* file)
{
    if (!file) return false;
    std::vector<unsigned char> bytes;
    SDByteWriter w(bytes);
    const std::size_t header = w.header(SDF_SPX_CLASS_ID_LUT001, SDF_SPX_VERSION_LUT001);
    w.u32(static_cast<std::uint32_t>(table.size()));
    // Optional parameters go before user settings in the file, the reverse of the struct's field
    // order, so an entry cannot be copied as one block.
    for (const SDF_SPX_LUT_DATA& e : table) {
        w.u32(e.fabricId);
        w.u32(e.optionalParametersIndex);
        w.u32(e.userSettingsIndex);
        w.u32(e.stitchDataIndex);
    }
    w.patch(header);
    return writeBytes(file, bytes);
}

bool SDF_SPxParser::deserializeLUT001(ifcVFile* file, std::uint8_t, std::uint32_t size,
                                      std::vector<SDF_SPX_LUT_DATA>& table)
{
    table.clear();
    std::vector<unsigned char> body;
    if (!readRecordBody(file, size, body)) return false;
    SDByteReader r(body.data(), body.size());
    std::uint32_t count = 0;
    // The count is checked against the bytes left before it sizes the vector, so a damaged count
    // cannot cause a huge allocation. It also covers the unchecked reads in the loop: two entries
    // need 4 + 2 * 16 = 36 bytes.
    if (!r.u32(count) || !r.fits(count, kEntrySize)) return false;
    std::vector<SDF_SPX_LUT_DATA> read(count);
    for (SDF_SPX_LUT_DATA& e : read) {
        r.u32(e.fabricId);
        r.u32(e.optionalParametersIndex);
        r.u32(e.userSettingsIndex);
        r.u32(e.stitchDataIndex);
        // ids run 0 (the default selection) to the last fabric + 1
        if (e.fabricId > fabric2Id(SDF_SPX_FABRIC_LAST)) return false;
    }
    // Entries reach the caller only when all of them passed; after a failure the table is empty.
    table = std::move(read);
    return true;
}

bool SDF_SPxParser::deserializeLut(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                                   std::uint16_t expectedClassId, std::uint8_t expectedVersion,
                                   ifcSDPatternCreate* pattern, std::vector<SDF_SPX_LUT_DATA>& table)
{
    if (!pattern || expectedClassId != SDF_SPX_CLASS_ID_LUT001) return false;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!deserializeClassHeader(file, count, readCount, exactCount, expectedClassId, expectedVersion, version, size))
        return false;
    if (!deserializeLUT001(file, version, size, table)) return false;
    // Creates the fabrics the table names, so they exist before records are read for them. Id 0 is
    // the default selection (-1) and needs no creation. When one creation fails, the fabrics made
    // before it stay in the pattern and the table stays filled.
    for (const SDF_SPX_LUT_DATA& e : table) {
        const SD_FABRIC fabric = id2Fabric(e.fabricId);
        if (fabric != -1 && !pattern->CreateFabric(fabric)) return false;
    }
    return true;
}
