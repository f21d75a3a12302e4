// Word sculpt: placing 50 words in three fonts into a catalogue outline (words/s, with
// the same placements on every run of a seed), decoding the 344-outline catalogue,
// drawing all 344 gallery previews at 40 x 40 (pictures/s), a words job of 50 words
// with the test letterer, pushing a job on a processing queue and how soon it starts,
// and how many jobs a burst of 100 setter calls runs.
#include "Fundamentals/ProcessingQueue.h"
#include "WordSculpt/Shape.h"
#include "WordSculpt/ShapePreview.h"
#include "WordSculpt/WordSculpt.h"
#include "WordSculpt/WordSculptController.h"
#include "WordSculpt/WordSculptData.h"
#include "WordSculpt/tests/FakeLettering.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace QorSoftware;

namespace {

// Times the word sculpt code from the placement engine up to the controller, plus the queue that
// runs jobs. Placement is measured on an engine built here with a stub in place of real font
// measuring, while the words job and controller cases install test lettering for the whole run.
// Setup such as building the engine or the job's data stays outside the timed loops. Each case
// reports a rate or counters beside its time, and several check or count behaviour as well as
// speed.
Lettering::CWordSculpt MakeEngine()
{
    Lettering::CWordSculpt engine;
    const wchar_t* stems[] = {L"sun", L"moon", L"star", L"cloud", L"rain", L"wind", L"sea", L"tree", L"leaf", L"bird"};
    // Ten stems with zero to four letters s appended give 50 different words: i = 0 is "sun", i =
    // 10 is "suns" and i = 49 is "birdssss". They must differ for each to count as a word of its
    // own under useWordsOnlyOnce.
    for (int i = 0; i < 50; ++i)
        engine.words.push_back(std::wstring(stems[i % 10]) + std::wstring(size_t(i / 10), L's'));
    engine.fonts = {{L"a", 10, 30, "A"}, {L"b", 10, 20, "B"}, {L"c", 10, 40, "C"}};
    engine.settings.useWordsOnlyOnce = true;
    engine.settings.margin = 6;
    // The heart of the catalogue, fitted to a 200 mm hoop.
    for (const auto& shape : WordSculpt::MakeShapes())
        if (shape.name == "Heart 1") {
            const auto curves = shape.GetAdjustedQorBezierCurves(false, 0, 2000, 2000);
            std::vector<Lettering::PointsAndTypes> contours;
            for (const auto& [points, types] : *curves) {
                std::vector<ShapeListObjects::ECurvePointType> t;
                // The point types are carried over by number, so this relies on both enumerations
                // giving the same value to the same kind of point.
                for (auto type : types)
                    t.push_back(ShapeListObjects::ECurvePointType(int32_t(type)));
                contours.emplace_back(points, t);
            }
            // All contours of the shape go in with one call. If no shape has the name, this is not
            // reached and the engine is returned without an outline.
            engine.SetShapesToFill(contours);
        }
    return engine;
}

// Measures a word by arithmetic alone and ignores the font, so the timing holds no glyph work and
// the sizes are the same on every machine. "moon" at size 10 gives 4 * 10 * 3 = 120 wide and 10 *
// 4 = 40 high.
CommonTypes::SizeI StubSize(const std::wstring& word, const std::wstring&, int32_t size)
{
    return {int32_t(word.size()) * size * 3, size * 4};
}

} // namespace

static void PlaceFiftyWords(benchmark::State& state)
{
    auto engine = MakeEngine();
    engine.CalculateWordSculptPlacement(1234, StubSize);
    // A copy, since the engine writes its next placements over the old ones. The comparison with
    // it runs inside the timed loop and is part of the reported time.
    const auto first = engine.placements;
    for (auto _ : state) {
        engine.CalculateWordSculptPlacement(1234, StubSize);
        if (engine.placements != first)
            state.SkipWithError("the same seed gave other placements");
    }
    state.counters["placed"] = double(first.size());
    // The rate counts the 50 words offered, whether or not each found a place; the "placed"
    // counter tells how many did.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(PlaceFiftyWords)->Unit(benchmark::kMillisecond);

static void DecodeCatalogue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WordSculpt::MakeShapes());
    // The count is a literal and must be kept in step with the catalogue, or the rate is wrong.
    state.SetItemsProcessed(state.iterations() * 344);
}
BENCHMARK(DecodeCatalogue)->Unit(benchmark::kMicrosecond);

static void DrawGalleryPreviews(benchmark::State& state)
{
    const auto shapes = WordSculpt::MakeShapes();
    std::vector<uint32_t> pixels(40 * 40);
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            // One buffer serves every shape, and SourceOver blends with what is already there, so
            // it is cleared first or each preview would be drawn over the last.
            std::fill(pixels.begin(), pixels.end(), 0u);
            auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 40, 40, 1.0);
            const auto image = WordSculpt::MakeImageOfShape(shape, 40, 40);
            context->DrawImage(*image, {0, 0, 40, 40}, QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
            context->Flush();
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(shapes.size()));
}
BENCHMARK(DrawGalleryPreviews)->Unit(benchmark::kMillisecond);

static void WordsJobOfFiftyWords(benchmark::State& state)
{
    WordSculptTest::FakeLettering lettering;
    lettering.Install();
    WordSculpt::Data d;
    for (const auto& shape : WordSculpt::MakeShapes())
        if (shape.name == "Heart 1")
            d.shape = shape;
    // With a border the words are placed in the outline it was fitted to.
    d.stitchType = WordSculpt::EStitchType(state.range(0));
    d.width = d.height = 2000;
    d.fontSize = 12;
    d.colors = {0xFF, 0xFF00, 0xFF0000};
    const wchar_t* stems[] = {L"sun", L"moon", L"star", L"cloud", L"rain", L"wind", L"sea", L"tree", L"leaf", L"bird"};
    for (int i = 0; i < 50; ++i)
        d.text += std::wstring(stems[i % 10]) + std::wstring(size_t(i / 10), L's') + L",";
    WordSculptTest::ScopedFakeThreadLookup lookup;
    std::size_t designs = 0;
    for (auto _ : state) {
        // Word sizes kept from the previous iteration would spare this one the measuring, so each
        // starts with an empty cache.
        Lettering::ClearWordSizeCache();
        designs = WordSculpt::CreateWordsDesigns(d).size();
    }
    state.counters["designs"] = double(designs);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(WordsJobOfFiftyWords)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The time PushJob takes; the job's start delay is reported as a counter.
static void PushJobAndStart(benchmark::State& state)
{
    auto queue = MakeProcessingQueue();
    double startedSum = 0;
    for (auto _ : state) {
        // The job holds these locals by reference, so the iteration may not end before the job has
        // set started.
        std::mutex mutex;
        std::condition_variable cv;
        bool started = false;
        std::chrono::steady_clock::time_point at;
        const auto before = std::chrono::steady_clock::now();
        queue->PushJob(0, [&] {
            std::lock_guard<std::mutex> lock(mutex);
            at = std::chrono::steady_clock::now();
            started = true;
            // Notified with the mutex still held: the waiter cannot return from wait, and so
            // destroy cv, while this call is running.
            cv.notify_all();
        });
        const auto pushed = std::chrono::steady_clock::now();
        // Only the push counts as the iteration's time; the wait below is left out.
        state.SetIterationTime(std::chrono::duration<double>(pushed - before).count());
        std::unique_lock<std::mutex> lock(mutex);
        // The job may have run before this line is reached; the predicate then holds at once and
        // no notification is missed.
        cv.wait(lock, [&] { return started; });
        // Counted from before the push, so the delay includes the push itself.
        startedSum += std::chrono::duration<double, std::micro>(at - before).count();
    }
    state.counters["start_us"] = startedSum / double(state.iterations());
}
BENCHMARK(PushJobAndStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 100 setter calls while a words job runs: the jobs run after it are counted.
static void HundredRapidSetters(benchmark::State& state)
{
    WordSculptTest::FakeLettering lettering;
    lettering.Install();
    // Every border stitching asks for a thread lookup once: border jobs and words jobs
    // (which fit the border for its transform) alike.
    std::atomic<int> lookups{0};
    // The factory holds lookups by reference and outlives the loop, which is why it is replaced by
    // an empty one before this function returns.
    Data::SetThreadLookupFactory([&](const optional<Data::ThreadDatabasePaths>&) {
        ++lookups;
        return std::unique_ptr<Data::IThreadLookup>();
    });
    for (auto _ : state) {
        lookups = 0;
        // Declared before the controller, whose receiver refers to it, so it is destroyed after
        // it.
        std::atomic<int> started{0};
        auto c = WordSculpt::CreateWordSculptController();
        c->RegisterNotificationReceiver([&](WordSculpt::IWordSculptController*,
                                            WordSculpt::IWordSculptController::ENotification what,
                                            WordSculpt::IWordSculptController::Flags) {
            using C = WordSculpt::IWordSculptController;
            if (what == C::WordsDesignsStarted)
                ++started;
        });
        c->SetStitchType(WordSculpt::EStitchType::Running);
        c->SetText(L"one, two, three");
        // The angles run from 1 to 100, so no call repeats the value of the one before.
        for (int i = 0; i < 100; ++i)
            c->SetAngle(i + 1);
        // Polling in steps of 1 ms adds up to about that much to each iteration's time.
        while (!(c->IsDesignForBorderIsUpToDate() && c->IsDesignsForWordsIsUpToDate()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c.reset();
        // Assigned anew in each iteration, so the report shows the counts of the last one.
        state.counters["words_jobs"] = double(started.load());
        // Words jobs ask for a lookup too, so they are taken off: 5 lookups with 2 words jobs
        // leave 3 border jobs.
        state.counters["border_jobs"] = double(lookups.load() - started.load());
    }
    Data::SetThreadLookupFactory({});
}
BENCHMARK(HundredRapidSetters)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
