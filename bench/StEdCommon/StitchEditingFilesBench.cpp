// Opening and saving designs for stitch editing, inserting a design, the clean-up
// commands over large designs, and forming and sending a large session update.
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Qh4/Emb/EmbIO.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;
using StitchEditing::CZudizoRuzodeDesign;

// Rows of 3 mm stitches with a jump between rows, ten colour blocks.
std::unique_ptr<Qh4::CEmbSubDesign> MakeFilesBenchDesign(int stitches, int stitchLength = 30)
{
    // The count must be at least ten. perBlock is stitches / 10, and a smaller count makes it
    // zero, which the remainder test in the loop cannot divide by. A multiple of ten gives exactly
    // ten colour blocks: 500,000 stitches give blocks of 50,000.
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->stitches.reserve(size_t(stitches));
    const int perBlock = stitches / 10;
    for (int i = 0; i < stitches; ++i) {
        const int row = i / 60;
        // Sixty stitches make a row. At the default spacing x runs from -900 to 59 * 30 - 900 =
        // 870. Rows are 5 units apart and wrap after 400, so y stays within -1000 to 995 and
        // stitch 24,000 starts again at the first row, on top of earlier stitches.
        const PointI p{(i % 60) * stitchLength - 900, (row % 400) * 5 - 1000};
        // Index 0 passes this test, so the design opens with a colour stitch before its first
        // plain one. The last flag of a plain stitch is false only where i is a multiple of 60,
        // which marks the move from the end of one row to the start of the next.
        if (i % perBlock == 0)
            sub->AddColourStitch(Qh4::MakeSoldierBlue(), p, false, true);
        else
            sub->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, false, i % 60 != 0));
    }
    return sub;
}

CZudizoRuzodeDesign MakeFilesBenchEditorDesign(int stitches, int stitchLength = 30)
{
    // The concrete pointer is converted to the interface type first, then moved on, so the editor
    // design takes over the stitches and nothing here keeps a reference to them.
    std::unique_ptr<Qh4::IEmbSubDesign> owned = MakeFilesBenchDesign(stitches, stitchLength);
    return CZudizoRuzodeDesign(std::move(owned));
}

void OpenQh4Bytes500k(benchmark::State& state)
{
    // The design is built and saved to memory once, before the timed loop, so only the opening of
    // the bytes is measured and no disk access takes part.
    Qh4::Qh4DesignData data;
    data.subDesigns.push_back(std::shared_ptr<Qh4::IEmbSubDesign>(MakeFilesBenchDesign(500000)));
    std::vector<uint8_t> bytes;
    Qh4::EmbIO::Save(bytes, data, Qh4::EmbIO::OverwriteCountsAndBounds);
    for (auto _ : state)
        benchmark::DoNotOptimize(StitchEditing::OpenZudizoRuzodeDesignFromBytes(bytes.data(), bytes.size(), "qh4", {}));
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(OpenQh4Bytes500k)->Unit(benchmark::kMillisecond);

void SaveQh4Bytes10Designs500k(benchmark::State& state)
{
    // Ten designs of 50,000 stitches add up to the 500,000 items reported per iteration. Change
    // the two together.
    std::vector<CZudizoRuzodeDesign> designs;
    for (int k = 0; k < 10; ++k)
        designs.push_back(MakeFilesBenchEditorDesign(50000));
    std::vector<StitchEditing::SaveDesign> list;
    // Each entry is built from the address of an element of designs, so this loop has to run after
    // all ten are in place. A later push_back could move the elements and leave the addresses
    // dangling.
    for (const auto& d : designs)
        list.push_back({&d});
    for (auto _ : state)
        benchmark::DoNotOptimize(StitchEditing::SaveToQh4FileBytes(list, {}));
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(SaveQh4Bytes10Designs500k)->Unit(benchmark::kMillisecond);

void Insert100kInto500k(benchmark::State& state)
{
    // Built once and lent as a raw pointer to each insertion, so it must outlive the loop.
    const auto inserted = MakeFilesBenchDesign(100000);
    for (auto _ : state) {
        state.PauseTiming();
        // Insertion changes its target, so each iteration needs a new design of 500,000 stitches.
        // Without it the target would grow by 100,000 each time. Building it is kept off the
        // clock.
        CZudizoRuzodeDesign d = MakeFilesBenchEditorDesign(500000);
        state.ResumeTiming();
        StEdAlgorithms::InsertDesignAtIndex(d, inserted.get(), 250000);
    }
    // The rate counts the stitches of both designs, 500,000 + 100,000.
    state.SetItemsProcessed(state.iterations() * 600000);
}
BENCHMARK(Insert100kInto500k)->Unit(benchmark::kMillisecond);

void BreakUp500k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A spacing of 50 puts the stitches within a row above the value of 40 passed below, so
        // they are all candidates for breaking up. The default spacing of 30 would leave only the
        // row changes longer than that.
        CZudizoRuzodeDesign d = MakeFilesBenchEditorDesign(500000, 50);
        state.ResumeTiming();
        StitchEditing::BreakUpStitches(d, 40, true);
    }
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BreakUp500k)->Unit(benchmark::kMillisecond);

void AutoAddTrims500k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The row changes are the long moves here: each goes back 59 * 30 = 1770 units in x, and
        // 500,000 stitches hold 8,333 of them.
        CZudizoRuzodeDesign d = MakeFilesBenchEditorDesign(500000);
        state.ResumeTiming();
        benchmark::DoNotOptimize(StitchEditing::AutoAddTrimInDesign(d));
    }
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(AutoAddTrims500k)->Unit(benchmark::kMillisecond);

void ShortStitches500k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A spacing of 3 packs each row into 59 * 3 = 177 units, so nearly every stitch is a short
        // one.
        CZudizoRuzodeDesign d = MakeFilesBenchEditorDesign(500000, 3);
        state.ResumeTiming();
        benchmark::DoNotOptimize(StEdAlgorithms::StitchOptimizerWithSensitivity(
            d, 1, 10, StitchAlgorithms::ProcessingScope::Visible));
    }
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(ShortStitches500k)->Unit(benchmark::kMillisecond);

// Delivers on the calling thread; the sending only forms and hands over the bytes.
class BenchMessageTarget : public IPC::IMessageTarget {
public:
    // The work is finished before the call returns, so no other thread or message loop is needed
    // and its cost falls on the caller.
    void CallAsyncOnMainThread(std::function<void()> work) override { work(); }
    IPC::EMessageTarget GetTargetType() const override { return IPC::EMessageTarget::ManyToMany; }
    std::uint32_t AddObserver(Observer observer) override { return observers.AddObserver(std::move(observer)); }
    void RemoveObserver(std::uint32_t id) override { observers.RemoveObserver(id); }
    // Public so that the benchmark can fire a message straight at whatever the editor has
    // registered through AddObserver.
    IPC::MessageTargetObservers observers;
};

void SessionUpdate10MB(benchmark::State& state)
{
    // The delegate keeps a pointer to target and a reference to sent. Both are declared before the
    // editor so that they are destroyed after it.
    BenchMessageTarget target;
    size_t sent = 0;
    IPC::CEditEmbInZudizoRuzodeSessionEditor::Delegate d;
    d.messageTarget = &target;
    d.ownProcessId = 2;
    d.send = [&](IPC::IMessageTarget*, IPC::EMessageTarget, const IPC::MessageBytes& bytes) { sent += bytes.size(); };
    d.onStart = [](const IPC::MessageBytes&) {};
    d.onFinish = [] {};
    IPC::CEditEmbInZudizoRuzodeSessionEditor editor(std::move(d));
    // The session is started first, then the acknowledgement is fired at the observers, and only
    // then are updates sent. Keep this order.
    editor.StartEditingSession();
    const std::array<std::uint8_t, 16> id{1, 2, 3};
    const std::string name = "BwdEditName", sub = "InstigatorRequestEditorAck";
    // The hash is taken over the same name, sub, numbers, id and empty payload that are then
    // formed into the message. A change to one of these has to be made in both calls.
    const auto hash = IPC::IPCMessageBase::CalculateHash(name, sub, 1, 2, id, {});
    target.observers.FireObservers(IPC::FormInstigatorEditorMessage(name, sub, hash, 1, 2, id, {}), {":1.1", 1});
    // 10 * 1,048,576 = 10,485,760 bytes, allocated once and sent again in each iteration.
    const IPC::MessageBytes update(10u << 20, 0x5A);
    for (auto _ : state)
        editor.SendUpdatedFileBytes(update, true);
    benchmark::DoNotOptimize(sent);
    // Throughput is based on the size of the update, not on sent, so any bytes added around the
    // payload are left out of the figure.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(update.size()));
}
BENCHMARK(SessionUpdate10MB)->Unit(benchmark::kMillisecond);

} // namespace
