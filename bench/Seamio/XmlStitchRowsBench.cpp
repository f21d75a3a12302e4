// The stitch rows of an SD001 record read back into a pattern: 100,000 stitches
// (target < 500 ms) and 1,000,000 (at most 12 times that: the rows are passed
// over once), reported as stitches per second. The document is built once;
// each run reads its rows into a new pattern. Also the record written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
struct Library {
    SDC_StitchDataContainerFactory containers;
    SDS_MachineSettings machine;
    SDS_NormalPatternFactory normal;
};

// Zigzag rows with a trim now and then, at 100 um per unit.
SD_STITCH_DATA zigzag(std::int64_t n)
{
    std::deque<SD_STITCH_UM> moves;
    std::uint32_t seed = 5;
    for (std::int64_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        SD_STITCH_UM s;
        s.x = VFIXED((i % 2 ? -1 : 1) * static_cast<int>(100 * (seed % 40)));
        s.y = VFIXED(static_cast<int>(100 * (seed >> 28)));
        s.command = i % 500 == 0 ? 8 : 0;
        moves.push_back(s);
    }
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateSDC001(moves, d, 100, 100, 0);
    return d;
}

void BM_SD001RowsReadBack(benchmark::State& state)
{
    Library lib;
    SDF_XMLParser parser;
    XMLHelper xml;
    {
        std::unique_ptr<ifcSDNormalPatternCreate> source(lib.normal.Create());
        source->AddStitchdata(zigzag(state.range(0)));
        SD_STITCH_DATA chunk = source->GetNormalPatternIfc()->GetStitchdata();
        XMLHelper writer;
        writer.Begin("Pattern");
        parser.serializeSD001(source.get(), chunk, &writer);
        writer.End("Pattern");
        const std::string& text = writer.xmlData();
        for (std::size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            xml.AddRow(OMString(text.substr(start, nl - start)));
    }
    for (auto _ : state) {
        xml.SetScoope("Pattern", 0);
        std::unique_ptr<ifcSDNormalPatternCreate> back(lib.normal.Create());
        if (!parser.deserializeSD001(&xml, 1, back.get())) state.SkipWithError("rows not read");
        benchmark::DoNotOptimize(back.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SD001RowsReadBack)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The other way: the record written from a pattern of 100,000 stitches, which
// the XML save of such a pattern spends most of its time on.
void BM_SD001RowsWritten(benchmark::State& state)
{
    Library lib;
    SDF_XMLParser parser;
    std::unique_ptr<ifcSDNormalPatternCreate> source(lib.normal.Create());
    source->AddStitchdata(zigzag(state.range(0)));
    SD_STITCH_DATA chunk = source->GetNormalPatternIfc()->GetStitchdata();
    for (auto _ : state) {
        XMLHelper writer;
        if (!parser.serializeSD001(source.get(), chunk, &writer)) state.SkipWithError("rows not written");
        benchmark::DoNotOptimize(writer.xmlData().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SD001RowsWritten)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
