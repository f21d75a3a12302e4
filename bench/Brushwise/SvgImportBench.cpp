// SVG import throughput: a 5 MB file of 50,000 path elements parsed, built into a tree
// and walked with every attribute read; 100,000 style attributes of five declarations;
// 100,000 arcs in the Bézier form.
#include "Brushwise/Draw/IO/EllipticalArc.h"
#include "Brushwise/Draw/IO/LoadSaveSVG.h"
#include "Brushwise/Draw/IO/PathObjSVG.h"
#include "Brushwise/Draw/IO/Style.h"
#include "Brushwise/Draw/IO/XmlReader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

// Every path ends up with three points and a close. For i = 1 the inner loop gives 7.0,3.5 and
// 20.1,32.5, so the data reads "M 7.0,3.5 L 20.1,32.5 L 0,0 Z": the L written after each pair
// leads to the next one, and the last L to the closing 0,0.
std::string FiftyThousandPaths()
{
    std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200mm\" height=\"200mm\">\n";
    for (int i = 0; i < 50000; ++i) {
        svg += "  <path id=\"p" + std::to_string(i) + "\" style=\"fill:#1a2b3c;stroke:#000000;stroke-width:0.5\" d=\"M";
        for (int k = 0; k < 2; ++k)
            svg += " " + std::to_string((i * 7 + k * 13) % 1000) + "." + std::to_string(k) + "," +
                   std::to_string((i * 3 + k * 29) % 1000) + ".5 L";
        svg += " 0,0 Z\"/>\n";
    }
    return svg + "</svg>\n";
}

void BM_SvgPullReaderWalk(benchmark::State& state)
{
    // The text is built before the timed loop, so only reading it is measured.
    const std::string svg = FiftyThousandPaths();
    for (auto _ : state) {
        // A pull reader only moves forward, so each iteration needs a new one to walk the document
        // from its start.
        std::unique_ptr<Xml::IXmlReader> reader;
        if (Xml::CreateXmlReaderOnBytes(reader, svg.data(), svg.size()) != Xml::kXmlReaderOk) {
            state.SkipWithError("not read");
            return;
        }
        std::size_t attributes = 0;
        Xml::XmlNodeType type{};
        // Any result other than kXmlReaderOk ends the walk, the end of the input included. Only
        // element nodes have their attributes read; other nodes are just stepped over.
        while (reader->Read(&type) == Xml::kXmlReaderOk)
            if (type == Xml::Element)
                attributes += ReadAttributes(reader.get()).size();
        benchmark::DoNotOptimize(attributes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(svg.size()));
}
BENCHMARK(BM_SvgPullReaderWalk)->Unit(benchmark::kMillisecond);

void BM_SvgProcessStyleInfo(benchmark::State& state)
{
    std::vector<std::string> styles;
    // The fill numbers run from 100000 to 199999, so each has six digits and no two strings share
    // a fill. The stroke width cycles through 0 to 8 px.
    for (int i = 0; i < 100000; ++i)
        styles.push_back("fill:#" + std::to_string(100000 + i) + ";stroke:blue;stroke-width:" + std::to_string(i % 9) +
                         "px;fill-rule:evenodd;font-family:Arial Black");
    for (auto _ : state) {
        // One Style takes all the strings of an iteration in turn, and the next iteration starts
        // again from a new one.
        Style style;
        for (const auto& s : styles)
            style.ProcessStyleInfo(s, true);
        benchmark::DoNotOptimize(style);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(styles.size()));
}
BENCHMARK(BM_SvgProcessStyleInfo)->Unit(benchmark::kMillisecond);

void BM_SvgBezierArcs(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t points = 0;
        for (int i = 0; i < 100000; ++i) {
            const float x = float(i % 500);
            // The arguments stay in fixed ranges: radii 60 to 99 and 40 to 69, rotation 0 to 89.
            // The two lowest bits of i set the flags, so four arcs in a row cover all four
            // combinations; i = 3 sets both.
            const auto arc = MakeBezierCurvesForArc({x, 0}, {x + 100, float(i % 37)}, 60 + i % 40, 40 + i % 30, i % 90,
                                                    i & 1, (i >> 1) & 1);
            points += arc.first.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_SvgBezierArcs)->Unit(benchmark::kMillisecond);

// The whole import: parse, walk, styles, path data and the nodes.
void BM_SvgImportFiftyThousandPaths(benchmark::State& state)
{
    const std::string svg = FiftyThousandPaths();
    const CurveType type = CurveType(state.range(0));
    for (auto _ : state) {
        // The node lives inside the loop, so freeing the imported tree is part of the measured
        // time.
        std::unique_ptr<CNode> node;
        if (LoadSVGGraphicsFromBytes(svg.data(), svg.size(), L"bench", node, type, true) != 0) {
            // After SkipWithError the loop has to be left at once, hence the return.
            state.SkipWithError("not loaded");
            return;
        }
        benchmark::DoNotOptimize(node);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(svg.size()));
}
BENCHMARK(BM_SvgImportFiftyThousandPaths)->Arg(Bezier)->Arg(Cardinal)->Unit(benchmark::kMillisecond);

// Path data as drawing programs write it, one "d" of about 2 KB at a time (Arg 0), and
// as one "d" of 8 MB (Arg 1), where the token list outgrows the caches.
void BM_SvgTokenizePath(benchmark::State& state)
{
    const std::size_t pieceSize = state.range(0) ? 8'000'000 : 2'000;
    std::vector<std::wstring> pieces;
    std::size_t total = 0;
    // With Arg 1 the first piece already reaches 8,000,000 characters, so the list holds just that
    // one. With Arg 0 pieces are added until their sum gets there.
    while (total < 8'000'000) {
        std::wstring d;
        // The counter starts at the total so far, so the pieces differ in their numbers. The size
        // is tested before a whole group is appended, so a piece may run somewhat past pieceSize.
        for (int i = int(total); d.size() < pieceSize; ++i)
            d += L"M" + std::to_wstring(i % 997) + L"," + std::to_wstring(i % 313) + L".25 c 10.5,-3 20,4e1 -30.125,7 " +
                 L"L 12 -4.5 h 3 v-2.75 A 5 5 0 0 1 " + std::to_wstring(i % 41) + L" 9 z ";
        // The size must be added before the move on the next line empties d. It counts wide
        // characters, so the reported byte rate is characters per second.
        total += d.size();
        pieces.push_back(std::move(d));
    }
    for (auto _ : state) {
        for (const auto& d : pieces) {
            const auto tokens = TokenizeSVGPath<SVGReaderException>(d);
            benchmark::DoNotOptimize(tokens.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}
BENCHMARK(BM_SvgTokenizePath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
