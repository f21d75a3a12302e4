// An appliqué design made on a closed outline of 500 mm with a cover pattern
// repeated 30 times along it (target < 20 ms): placement line, triple-stitch
// attachment and the cover, whose stitches a stand-in image generator makes,
// 60 per repetition.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDAppliqueDesign.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/SDDesignProperties.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDSewingIterator.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Containers/ifcImageGenerator.h"
#include "Seamio/tests/ShapeTestSupport.h"

namespace {
// The numbers belong together: four sides of 125,000 micrometres make the 500 mm outline, and 30
// repetitions of 60 stitches make 1,800 cover stitches.
constexpr int kRepetitions = 30;
constexpr int kStitchesPerRepetition = 60;
constexpr int kSide = 125000;

// A zig-zag of 60 stitches per repetition, 2 mm wide.
class ZigZagSource : public ifcImageStitchSource {
public:
    explicit ZigZagSource(int count) : m_count(count) {}
    // Rewinds to the first stitch, so one source can be walked more than once; both arguments are
    // ignored.
    void Prepare(int, int) override { m_at = 0; }
    bool IsDone() const override { return m_at >= m_count; }
    // Works the stitch out from m_at alone and does not advance, so repeated reads give the same
    // stitch until Next is called. Even positions give x 2000, odd ones -2000.
    void GetCurrentStitch(SD_STITCH_UM& s) const override
    {
        s = SD_STITCH_UM();
        s.x = VFIXED(m_at % 2 ? -2000 : 2000);
        s.y = VFIXED(-100);
    }
    void Next() override { ++m_at; }

private:
    int m_count;
    int m_at = 0;
};

// Keeps ownership of the source it hands out. The returned pointer is good until the next
// CreateStitchSource or the end of the generator, and the caller must not delete it.
class ZigZagGenerator : public ifcImageGenerator {
public:
    ifcImageStitchSource* CreateStitchSource(ifcSDSewingIterator*, unsigned short repetitions, unsigned short) override
    {
        m_source = std::make_unique<ZigZagSource>(kStitchesPerRepetition * repetitions);
        return m_source.get();
    }

private:
    std::unique_ptr<ZigZagSource> m_source;
};

void BM_AppliqueOnA500mmOutline(benchmark::State& state)
{
    // Static, so the library is started once per process and a failed start is remembered; 0 means
    // success.
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) {
        state.SkipWithError("library did not start");
        return;
    }
    ZigZagGenerator generator;
    // The global points at a local object, so it is set before a design is made and cleared again
    // before this function returns. Left set, it would dangle.
    gIfcImageGenerator = &generator;
    std::unique_ptr<ifcSDNormalPatternCreate> pattern(ifcSDNormalPatternFactory::Instance()->Create());
    std::deque<SD_STITCH_UM> moves;
    for (int i = 0; i < 6; ++i) {
        SD_STITCH_UM s;
        s.x = VFIXED(i % 2 ? -1000 : 1000);
        s.y = VFIXED(500);
        moves.push_back(s);
    }
    SD_STITCH_DATA chunk;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(moves, SD_DATA_FORMAT_SDC001, chunk, 1);
    pattern->AddStitchdata(chunk);
    // Read, change one field, write back: the other settings keep their values.
    SD_SETTING settings = pattern->GetUserSettings();
    settings.maxNumberOfRepetitions = 1;
    pattern->SetUserSettings(settings);
    const int endY = pattern->GetGeometricProperties().endY;
    AffineTransform patternTransform;
    // Stretches the pattern so that 30 repetitions fill the outline: 500,000 / 30 is about 16,667
    // per repetition, divided by the pattern's own length. An endY of 3000 would give a factor of
    // about 5.56. endY must not be 0, and is read after the chunk has been added.
    patternTransform.Scale(1.0f, 4.0f * kSide / kRepetitions / static_cast<float>(endY));
    using shapetest::Point;
    // The first corner is given again as the last point, which closes the square.
    shapetest::PolylineShape outline({Point(0, 0, true, true, true), Point(kSide, 0, true, true, true),
                                         Point(kSide, kSide, true, true, true), Point(0, kSide, true, true, true),
                                         Point(0, 0, true, true, true)},
        5000);
    std::size_t blocks = 0;
    for (auto _ : state) {
        // The design is destroyed at the end of each iteration, so its destruction is timed along
        // with its creation.
        std::unique_ptr<ifcSDDesignCreate> design(ifcSDNormalDesignFactory::Instance()->Create(&outline, AffineTransform(),
            pattern.get(), patternTransform, true, SD_APPLIQUE_ATTACHEMENT_TRIPLE));
        blocks = design ? static_cast<std::size_t>(design->GetProperties().NumberOfColourBlocks) : 0;
        benchmark::DoNotOptimize(design);
    }
    gIfcImageGenerator = nullptr;
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_AppliqueOnA500mmOutline)->Unit(benchmark::kMillisecond);
} // namespace
