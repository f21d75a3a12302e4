// Monogram envelopes: building the table of the 500 built-in envelopes, parsing the
// script lines of the whole catalogue (lines/s), the border around three letter
// outlines 50 mm tall in working units (with the process's peak memory), a three-letter
// monogram arranged by its script without stitches, one made from a font with its
// border and stitches, and the settings summary of a description.
#include "CanFileManager/LineObjects.h"
#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontFileImpl.h"
#include "Fundamentals/Tokenize.h"
#include "Monogramming/Envelopes/Envelopes.h"
#include "Monogramming/MonogramSummary/SummaryTextOSX.h"
#include "Monogramming/Monogramming.h"
#include "Monogramming/Transforms/ScriptExecution.h"
#include "Monogramming/Transforms/ScriptSequence.h"
#include "Monogramming/Transforms/ShapeListData.h"

#include "Monogramming/Transforms/BorderFinder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sys/resource.h>

using namespace QorSoftware::Lettering::Monogramming;

// Measures monogram work from the envelope table up to finished stitches. Envelope scripts come
// from the table as text and are split into lines; MakeLetteringFromScript then runs those lines
// over one point enumerator per letter and fills a list of outlines. In the fullest case these
// outlines go on to CreateAllStitches together with the border parameters. Fonts, scripts and
// descriptions are prepared before the timed loops, while objects that a pass fills or changes are
// made anew inside them.
static void MakeEnvelopeTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeEnvelopeData());
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(MakeEnvelopeTable)->Unit(benchmark::kMillisecond);

static void ParseTenThousandScriptLines(benchmark::State& state)
{
    std::vector<std::wstring> lines;
    const auto table = MakeEnvelopeData();
    // The catalogue is walked again and again until 10,000 lines are gathered; the inner test
    // stops in the middle of an envelope, so the count is exact. The table must yield at least one
    // line, or the loop would not end.
    while (lines.size() < 10000)
        for (const auto& e : table->envelopes)
            for (auto& line : QorSoftware::Tokenize(e->script, std::wstring(L"\n"), false))
                if (lines.size() < 10000)
                    lines.push_back(std::move(line));
    for (auto _ : state) {
        // One sequence reads all the lines of a pass, and a new one starts the next, so its
        // contents do not grow with the iteration count.
        MonoTransforms::Scripting::ScriptSequence sequence;
        for (const auto& line : lines)
            benchmark::DoNotOptimize(sequence.Read(line));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(ParseTenThousandScriptLines)->Unit(benchmark::kMillisecond);

static void BorderAroundThreeLetters(benchmark::State& state)
{
    using namespace MonoTransforms::Maths;
    // Three letters with a counter each, 2500 units (50 mm) tall, 6 mm apart.
    PolygonList letters;
    // Each letter is an outer ellipse followed by its inner one. The centres lie at x = 900, 3000
    // and 5100 and the outer half width is 900, so the letters span 0 to 1800, 2100 to 3900 and
    // 4200 to 6000, with gaps of 300 units.
    for (int letter = 0; letter < 3; ++letter)
        for (int r : {1, 0}) {
            Polygon p;
            // Both 0 and 360 degrees are included, which gives 361 points and closes the ring: the
            // first outer ring starts and ends at (1800, 1250).
            for (int k = 0; k <= 360; ++k) {
                const double a = k * 3.14159265358979 / 180;
                p.push_back({int(std::lround(letter * 2100 + 900 + (r ? 900 : 500) * std::cos(a))),
                             int(std::lround(1250 + (r ? 1250 : 800) * std::sin(a)))});
            }
            letters.push_back(std::move(p));
        }
    BorderingParameters bp;
    bp.distance = 300;
    bp.roundCorners = 1;
    size_t borders = 0;
    for (auto _ : state) {
        PolygonList out;
        PointTypeLists types;
        GetPointsAroundPolygons(letters, out, types, 32768, bp);
        borders = out.size();
    }
    // The peak belongs to the whole process since it started, so benchmarks that ran earlier count
    // towards it. Linux gives ru_maxrss in kilobytes: 204800 becomes 200 MB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["borders"] = double(borders);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BorderAroundThreeLetters)->Unit(benchmark::kMillisecond);

namespace {

// A ring of running stitches around (cx, cy), n points.
std::vector<MonoTransforms::PointI> Ring(int cx, int cy, int rx, int ry, int n)
{
    // Since k runs up to and including n, the list holds n + 1 points and the last repeats the
    // first: n = 2000 gives 2001 points. n must be above zero because the angle is divided by it.
    std::vector<MonoTransforms::PointI> p;
    for (int k = 0; k <= n; ++k) {
        const double a = k * 2 * 3.14159265358979 / n;
        p.push_back({int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a)))});
    }
    return p;
}

// Feeds a fixed point list to the script code. The position starts before the first point, so
// MoveNext has to succeed before GetCurrent may be called, and Reset returns to that state.
class PointsEnumerator final : public MonoTransforms::IPointEnumerator {
public:
    explicit PointsEnumerator(std::vector<MonoTransforms::PointI> p) : points(std::move(p)) {}
    bool MoveNext() override { return ++at < int(points.size()); }
    // The reference leads into the enumerator's own list, so a caller can move points in place and
    // the change stays after Reset.
    MonoTransforms::PointI& GetCurrent() override { return points[size_t(at)]; }
    void Reset() override { at = -1; }
    void Flush() override {}
    std::vector<MonoTransforms::PointI> points;
    int at = -1;
};

// Builds the whole envelope table to fetch one script, which is why callers do it ahead of their
// timed loops.
std::vector<std::wstring> ScriptLines(const wchar_t* category, const wchar_t* name)
{
    const auto table = MakeEnvelopeData();
    return QorSoftware::Tokenize(GetScript(*table, category, name), std::wstring(L"\n"), false);
}

} // namespace

static void ThreeLetterMonogramWithoutStitches(benchmark::State& state)
{
    const auto lines = ScriptLines(L"Classic1", L"SFS_Classic01");
    const int32_t spacing[2] = {20, 20};
    for (auto _ : state) {
        // Letters 50 mm tall of 2000 points each.
        PointsEnumerator a(Ring(0, -1250, 900, 1250, 2000)), b(Ring(0, -1250, 900, 1250, 2000)),
            c(Ring(0, -1250, 900, 1250, 2000));
        std::vector<std::vector<MonoTransforms::PointI>> outlines;
        benchmark::DoNotOptimize(
            MonoTransforms::Scripting::MakeLetteringFromScript({&a, &b, &c}, lines, 50, spacing, 2, &outlines, true));
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(ThreeLetterMonogramWithoutStitches)->Unit(benchmark::kMillisecond);

static void ThreeLetterMonogramWithBorderAndStitches(benchmark::State& state)
{
    using namespace MonoTransforms::PointSrcs;
    QorSoftware::CFontDatabase maker;
    maker.CreateFontDatabaseInMemory();
    for (uint32_t code : {'A', 'B', 'C'}) {
        // Only the first of the four lists gets an object, but the quad needs a pointer to each.
        // They are locals, so they last just until the glyph is saved.
        ShapeListObjects::CShapeList lists[4];
        const auto ring = Ring(0, -50, 40, 50, 200);
        const std::vector<int32_t> types(ring.size(), 0);
        lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<ShapeListObjects::SRunningStitch>(
            ring.data(), ShapeListObjects::PointTypeView(types.data()), int32_t(ring.size()))));
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        maker.SaveGlyph(quad, code);
    }
    // The storage and the bytes stay in scope for the whole benchmark and are declared before the
    // font, so they outlive this function's hold on the database opened over that pointer and
    // length.
    const auto storage = maker.Detach();
    const auto bytes = dynamic_cast<QorSoftware::FontFileImpl_Mem*>(storage.get())->GetBuffer();
    auto font = std::make_shared<QorSoftware::CFontDatabase>();
    font->OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());

    Data description;
    description.m_monogram.m_border.m_type = 2;
    MonoTransforms::Maths::BorderingParameters bp;
    // The border type must be set by now, because SetupBP fills the parameters from the
    // description.
    CMonogramming::SetupBP(description, bp, 50);
    const auto lines = ScriptLines(L"Classic1", L"SFS_Classic01");
    const int32_t spacing[2] = {20, 20};
    size_t stitches = 0;
    for (auto _ : state) {
        CShapeListData letters[3];
        std::vector<std::unique_ptr<MonoTransforms::IPointEnumerator>> enumerators;
        std::vector<MonoTransforms::IPointEnumerator*> pointers;
        for (int i = 0; i < 3; ++i) {
            letters[i].SetupChar(font, wchar_t(L'A' + i), 500, 10, nullptr); // 50 mm
            // The enumerators vector owns the objects; pointers only borrows them in the form the
            // script call takes.
            enumerators.push_back(letters[i].GetEnumerator());
            pointers.push_back(enumerators.back().get());
        }
        MonoTransforms::Maths::PolygonList outlines;
        MonoTransforms::Scripting::MakeLetteringFromScript(pointers, lines, 50, spacing, 2, &outlines, true);
        // From here the entries in pointers dangle and must not be used. The letters themselves
        // live on and are passed to the stitch maker with the outlines that the script filled in.
        enumerators.clear();
        CShapeListData::Designs designs;
        CShapeListData::CreateAllStitches({&letters[0], &letters[1], &letters[2]}, designs, outlines, bp, nullptr,
                                          nullptr);
        // Reset on each pass, so the counter shows the stitches of one monogram and not a sum over
        // the iterations.
        stitches = 0;
        for (const auto& d : designs)
            stitches += d->GetStitchCount();
    }
    state.counters["stitches"] = double(stitches);
}
BENCHMARK(ThreeLetterMonogramWithBorderAndStitches)->Unit(benchmark::kMillisecond);

static void SummaryOfADescription(benchmark::State& state)
{
    Data description;
    description.m_lettering.m_envelopeCategory = L"Classic1";
    description.m_lettering.m_envelopeName = L"SFS_Classic01";
    description.m_monogram.m_border.m_type = 1;
    size_t length = 0;
    for (auto _ : state) {
        // The text object is made inside the loop, so its construction is part of the time for
        // each summary.
        SummaryTextOSX text(true);
        length = description.GetSettingsString(text).size();
    }
    state.counters["characters"] = double(length);
}
BENCHMARK(SummaryOfADescription)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
