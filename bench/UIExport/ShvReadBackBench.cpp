// Reading a machine medium back: a stick of twelve disks, four menus of six designs of
// 2,000 stitches each, read and written as VP3 files; and one progress hand-over from
// the reading thread to the main thread.
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ProgressController.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvReadBack.h"
#include "Fundamentals/FileSystem.h"
#include "StitchFormatsAtelierI/DMVUSB.h"
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"
#include "StitchList/SimpleDesign.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <thread>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace QorSoftware::ExportEmbroideryOSX;
namespace fs = std::filesystem;

namespace {

// Measures two separate things. The first benchmark builds a full stick in a temporary folder
// once, then repeatedly reads it into a new medium object and saves its designs as files. The
// second keeps one worker thread that makes a single progress step per request while the main
// thread runs its loop until the step is done. Both report wall-clock time, since much of their
// work is waiting or happens off the main thread.
constexpr unsigned kMenusPerDisk = 4, kDesignsPerMenu = 6;
constexpr int kStitches = 2000;

CSimpleDesign Zigzag(int seed)
{
    CSimpleDesign d;
    ColourData c;
    // The factor runs from 1 to 7, so the colour is never 0 and the largest, 0x70E150, still fits
    // in 24 bits.
    c.colours[0] = 0x102030u * unsigned(seed % 7 + 1);
    d.AddColourStitch(c, CommonTypes::PointI{0, 0}, false);
    for (int i = 1; i < kStitches; ++i) {
        CAbsStitch s;
        // The row part is (i / 30) * 10, taken modulo 1200 before the addition; it reaches only
        // 660 here. For seed 1, stitch 61 lands at (458, 60).
        s.position = {(i * 37 + seed) % 900, (i % 2) * 40 + (i / 30) * 10 % 1200};
        d.AddStitch(s);
    }
    return d;
}

// Creates blank disk images, reads them in as a medium, fills every menu slot and writes the
// medium back to the same folder. Returns false at the first step that fails, possibly leaving a
// partly made stick.
bool MakeStick(const fs::path& stick)
{
    fs::create_directories(stick);
    const auto fresh = [](const fs::path& p) {
        VFDImage vfd;
        return vfd.OpenNewVFD(Utf8PathToWide(p.string())) && vfd.CloseVFD();
    };
    if (!fresh(stick / "VFD.bin"))
        return false;
    // File names count from 01 to the number of disks with two digits, whereas Disk(k) below
    // counts from 0.
    for (unsigned k = 1; k <= CDMVUSB::kDisks; ++k)
        if (!fresh(stick / ("VFD" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".bin")))
            return false;
    CDMVUSB usb;
    usb.DeleteData();
    if (usb.ReadFrom(Utf8PathToWide(stick.string()), 0) == 0)
        return false;
    int seed = 0;
    for (unsigned k = 0; k < CDMVUSB::kDisks; ++k)
        for (unsigned m = 0; m < kMenusPerDisk; ++m)
            for (unsigned s = 0; s < kDesignsPerMenu; ++s) {
                // Counts up before use, so the 12 x 4 x 6 = 288 designs are named Design1 to
                // Design288 and each gets its own stitches.
                const std::wstring name = L"Design" + std::to_wstring(++seed);
                if (usb.Disk(k).Menu(m).ReadObjFromDesignToIndex(Zigzag(seed), s, &name) != 1)
                    return false;
            }
    return usb.WriteToStick(Utf8PathToWide(stick.string()));
}

void BM_ReadTwelveDiskStickIntoVp3Files(benchmark::State& state)
{
    QorTest::TempFolder tmp("shvbench");
    if (!MakeStick(tmp.path() / "stick")) {
        state.SkipWithError("the stick could not be made");
        return;
    }
    ShvReadQuestions questions;
    // Every iteration saves into the same folder, so from the second one on the files may already
    // exist; this agrees to replace them.
    questions.overwriteAll = [] { return true; };
    fs::create_directories(tmp.path() / "out");
    std::size_t designs = 0;
    for (auto _ : state) {
        CDMVUSB medium;
        if (medium.ReadFrom(Utf8PathToWide((tmp.path() / "stick").string()), 0) == 0) {
            state.SkipWithError("the stick could not be read");
            return;
        }
        const ShvReadOutcome outcome = SaveMediumIntoFolder(medium, &medium.m_DxwMenu, (tmp.path() / "out").string(), questions);
        designs += outcome.written;
        // An iteration that writes nothing would give a meaningless rate, so the run stops with
        // the counts as its error text.
        if (outcome.written == 0) {
            state.SkipWithError(("nothing written: found " + std::to_string(outcome.found) + ", failed " + std::to_string(outcome.failed)).c_str());
            return;
        }
    }
    state.counters["designs/s"] = benchmark::Counter(double(designs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTwelveDiskStickIntoVp3Files)->Unit(benchmark::kMillisecond)->UseRealTime();

// A worker steps the bar once per iteration; the main thread pumps until it is done.
void BM_ProgressHandOverFromTheReadingThread(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto window = std::make_shared<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 400, 300));
    window->MakeKeyAndOrderFront();
    auto progress = MakeProgressForSHV(window);
    // A range far larger than the number of steps taken, so the bar does not reach its end during
    // the run.
    progress->AddProgressRange(1 << 30);
    std::mutex mutex;
    std::condition_variable wake;
    long asked = 0;
    std::atomic<long> done{0};
    bool stop = false;
    std::thread worker([&] {
        for (long seen = 0;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                // Testing the condition under the lock covers a request made before the worker
                // began to wait, as well as wake-ups without a request.
                wake.wait(lock, [&] { return stop || asked != seen; });
                if (stop)
                    return;
            }
            // The lock is already released here, so the main thread can take it whatever the step
            // waits for.
            progress->StepProgress(1);
            // Stored only after the step has returned. The main thread makes no new request until
            // it sees this number, so at most one is outstanding and seen catches up with asked
            // exactly.
            done.store(++seen);
        }
    });
    for (auto _ : state) {
        long target = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            target = ++asked;
        }
        wake.notify_one();
        // Idle until the hand-over wakes the loop, as a program's loop waits; then only
        // until the worker has seen its answer.
        QorPlatform::Foundation::RunMainLoopOnce(std::chrono::milliseconds(50));
        // Keeps running the loop instead of blocking, since the worker's step may need the main
        // thread to finish.
        while (done.load() != target)
            QorPlatform::Foundation::RunMainLoopOnce(std::chrono::milliseconds(0));
    }
    {
        // Set under the lock, so that the worker cannot miss it between testing the condition and
        // going to sleep.
        const std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_one();
    // The worker uses the progress object and the locals above by reference, so it must have ended
    // before any of them goes away.
    worker.join();
    progress.reset();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgressHandOverFromTheReadingThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
