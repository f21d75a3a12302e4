// Sub-class records of pattern files read into a pattern: the first byte picks
// the pattern kind, the rest is a run of records (settings, parameters, stitch
// data, the fabric table) read one after the other as the pattern classes read
// them. Every read ends inside the input; the same bytes are also converted as a
// chunk of either encoding, and one that converts comes back the same once settled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"
#include "Seamio/tests/MemoryFile.h"

namespace {
ifcSDPatternCreate* make(uint8_t kind)
{
    switch (kind % 4) {
    case 0: return ifcSDNormalPatternFactory::Instance()->Create();
    case 1: return ifcSDButtonHole4PatternFactory::Instance()->Create();
    case 2: return ifcSDDarningPatternFactory::Instance()->Create();
    default: return ifcSDOutlinePatternFactory::Instance()->Create();
    }
}

std::vector<unsigned char> bytesOf(const SD_STITCH_DATA& d) { return std::vector<unsigned char>(d.data, d.data + d.size); }

// Converting there and back gives the chunk again.
void convert(const uint8_t* data, size_t size, unsigned from)
{
    if (size == 0) return;
    std::vector<unsigned char> in(data, data + size);
    SD_STITCH_DATA chunk;
    chunk.containerType = from;
    chunk.data = in.data();
    chunk.size = static_cast<unsigned>(in.size());
    SDC_ChunkConverter c;
    SD_STITCH_DATA there, back;
    const bool fromCommon = from == SD_STITCH_DATA_COMMON;
    if (!(fromCommon ? c.copyCommonToSDC001(chunk, there) : c.copySDC001ToCommon(chunk, there))) return;
    std::unique_ptr<unsigned char[]> a(there.data);
    if (!(fromCommon ? c.copySDC001ToCommon(there, back) : c.copyCommonToSDC001(there, back))) std::abort();
    std::unique_ptr<unsigned char[]> b(back.data);
    // a chunk may change its form on the way (trailers, widths), but only once
    SD_STITCH_DATA again;
    if (!(fromCommon ? c.copyCommonToSDC001(back, again) : c.copySDC001ToCommon(back, again))) std::abort();
    std::unique_ptr<unsigned char[]> g(again.data);
    if (bytesOf(again) != bytesOf(there)) std::abort();
    SD_STITCH_DATA design = chunk;
    design.containerType = SD_STITCH_DATA_DESIGN;
    SD_STITCH_DATA trimmed;
    if (c.autoTrim(design, trimmed)) delete[] trimmed.data;
    Coordinate_T<int> first;
    c.extract1stVector(design, first);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started || size == 0) return started ? 0 : (std::abort(), 0);
    std::unique_ptr<ifcSDPatternCreate> pattern(make(data[0]));
    if (!pattern) std::abort();
    const std::vector<unsigned char> bytes(data + 1, data + size);
    MemoryFile file(bytes);
    SDF_SPxParser parser;
    // each record names its class; the reader of that class reads it
    for (int records = 0; records < 64 && file.Tell() + 2 <= bytes.size(); ++records) {
        const unsigned at = file.Tell();
        const std::uint16_t classId = static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
        bool ok;
        if (classId == SDF_SPX_CLASS_ID_LUT001) {
            std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> table;
            ok = SDF_SPxParser::deserializeLut(&file, 1, false, true, classId, 0, pattern.get(), table);
        } else {
            ok = parser.deserializeClass(&file, 1, false, true, classId, 0, pattern.get());
        }
        if (file.Tell() > bytes.size()) std::abort();
        if (!ok) break;
    }
    convert(data + 1, size - 1, SD_STITCH_DATA_COMMON);
    convert(data + 1, size - 1, SD_STITCH_DATA_SDC001);
    return 0;
}
