// Bead elements re-laid while a corner handle is dragged, and one long bead line
// prepared, on beads built here.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Spacing 30 between bead centres.
constexpr float kSpacing = 30.0f;

// 10 gently curved lines of 200 beads each.
std::unique_ptr<CBeads> TenLines()
{
    auto e = CBeads::CreateElement();
    for (int line = 0; line < 10; ++line) {
        const int y = line * 100;
        const int length = int(kSpacing * 199);
        e->AddBeadsLine(QorTest::TestBeadSettings(uint16_t(kSpacing)),
                        {{0, y}, {length / 2, y + 40}, {length, y}}, {1, 0, 1});
    }
    return e;
}

// One move of a corner drag: the records scaled, then every line laid again and drawn.
void BeadCornerDrag(benchmark::State& state)
{
    auto e = TenLines();
    QorTest::CRecordingDrawContext dc;
    const CommonTypes::RectI r = e->GetUnderlyingDesignRectangle();
    const CommonTypes::PointF corner = e->GetTransform().Apply(CommonTypes::PointF{float(r.right), float(r.bottom)});
    int step = 0;
    size_t beads = 0;
    for (auto _ : state) {
        const int d = (step++ % 2) ? 5 : -5;
        e->ScaleOperation(int(corner.x) + d, int(corner.y) + d, ExtendedEnum(eEditingTools::BottomRightHandle), false,
                          false);
        dc.calls.clear();
        e->Draw(dc);
        beads = dc.calls.size();
        benchmark::DoNotOptimize(beads);
    }
    state.counters["beads"] = double(beads);
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(BeadCornerDrag)->Unit(benchmark::kMillisecond);

void PrepareLineOf1000Beads(benchmark::State& state)
{
    auto record = QorTest::TestBeadSettings(uint16_t(kSpacing));
    record.ElemType = 1;
    const float length = kSpacing * 999;
    record.points = {{{0, 0}, 1}, {{length / 2, 300}, 0}, {{length, 0}, 1}};
    size_t beads = 0;
    for (auto _ : state) {
        CBeadsLine line;
        line.PrepareLine(record);
        beads = line.Placements().size();
        benchmark::DoNotOptimize(beads);
    }
    state.counters["beads"] = double(beads);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(beads));
}
BENCHMARK(PrepareLineOf1000Beads)->Unit(benchmark::kMillisecond);

} // namespace
