// The quilt-block creator on a 300 x 300 mm block with two inner designs placed in
// holes, the fill (stipple, the assistant's default, and crosshatch) and the cut line.
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using QuiltBlock::PointI;

namespace {

constexpr int kBlockSide = 3000; // 300 mm

// A satin-like zigzag of about 40 x 30 mm.
std::shared_ptr<Qh4::IEmbSubDesign> InnerDesign(int left, int top)
{
    // The colour stitch puts the start at the top left and the first zigzag stitch goes right at
    // the same y. The y steps from top to top + 300 by 4 give 76 zigzag stitches after it.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeSoldierBlue(), {left, top});
    bool right = true;
    for (int y = top; y <= top + 300; y += 4, right = !right)
        d->AddStitch(Qh4::CEmbStitch({right ? left + 400 : left, y}, Qh4::EmbStitchType::Stitch, false, true));
    return d;
}

void BM_QuiltBlock300mmTwoInnerDesigns(benchmark::State& state)
{
    // The outline is built once, outside the timed loop, and every pass reuses it.
    QuiltBlockCreator::CSquare square;
    square.SetType(0);
    square.SetShape(kBlockSide, 0);
    std::vector<PointI> outline;
    square.GetRotatedPoints(0, outline, nullptr);
    const QuiltBlock::SubDesigns inner = {InnerDesign(0, 0), InnerDesign(600, 200)};
    const auto fillType = QuiltBlock::QuiltBlockFillType(state.range(0));
    const auto settings = QuiltBlock::GetDefaultFillProp(fillType);
    std::size_t stitches = 0;
    for (auto _ : state) {
        // A new creator for each pass puts its set-up with the cut line and inner designs into the
        // measured time, and no pass starts from the state of an earlier one.
        auto creator = QuiltBlock::MakeQuiltBlockCreator(QuiltBlock::kStyleFillAroundInnerDesigns, outline);
        creator->SetCutLine(true, 120, 30);
        creator->SetInnerDesigns(inner, {100 + kBlockSide / 2, 100 + kBlockSide / 2}, 15, true, false, 50);
        QuiltBlock::SubDesigns out;
        if (!creator->Create(fillType, settings, out)) {
            // SkipWithError only marks the run as failed, so the break is needed to leave the
            // loop.
            state.SkipWithError("Create failed");
            break;
        }
        // Restarting from zero keeps the count to one block; the item total below multiplies it by
        // the iterations.
        stitches = 0;
        for (const auto& d : out)
            stitches += d->GetStitchCount();
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations() * stitches));
}
BENCHMARK(BM_QuiltBlock300mmTwoInnerDesigns)->Arg(QuiltBlock::kFillStipple)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
