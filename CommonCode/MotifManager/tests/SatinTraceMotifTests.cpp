// A glyph traced into motif lines and stitched by the installed motif generator.
#include "MotifManager/MotifManager.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "MotifManager/tests/MotifDatabaseFixture.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/tests/GlyphBitmap.h"
#include "CanFileManager/tests/RecordHelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace MotifRun;

namespace {

// A small wave motif in the system database, the motif subsystem installed.
class SatinTraceMotifLines : public MotifTest::MotifDatabases {
protected:
    // The row is stored before the paths are switched, and the refresh comes before the install,
    // so the manager starts with motif 2 in the system database. The inner block releases the
    // database lock before InstallMotifManager runs.
    void SetUp() override
    {
        MotifTest::Row wave;
        wave.id = 2;
        wave.height = 6;
        wave.width = 12;
        // The points swing from -3 to 3, which makes up the height of 6, over the width of 12.
        wave.points = {{0, 0}, {3, -3}, {6, 0}, {9, 3}, {12, 0}};
        MotifTest::AddRows(systemPath(), "System", {wave});
        UsePaths(true, false);
        {
            CMultiMotifDbLock lock;
            lock.get()->ForceRefresh();
        }
        InstallMotifManager();
    }
};

} // namespace

TEST_F(SatinTraceMotifLines, TracedGlyphStitchesItsMotifsOnTheInk)
{
    // The motif swings half its height off the centre line, which the stroke holds.
    constexpr int32_t kMotifHeight = 6;
    // Half of 6 is 3, and one unit of slack makes 4: the farthest a needle point may lie from the
    // ink.
    constexpr int32_t kReach = kMotifHeight / 2 + 1;
    const GlyphBitmap::Glyph g = GlyphBitmap::DrawGlyph("S");
    const PointI seed = g.FirstInk();
    ASSERT_GE(seed.x, 0);
    ShapeListObjects::CShapeList list;
    list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(seed));
    QorSoftware::SatinTrace::CSatinTrace trace;
    trace.function = QorSoftware::SatinTrace::MotifLineTrace;
    ShapeListObjects::MotifParameters::MotifLineParams params;
    params.motifId = 2;
    params.motifWidth = 12;
    params.motifHeight = kMotifHeight;
    params.stitchLength = 12;
    trace.SetMotifParameters(params);
    ASSERT_TRUE(trace.CreateTrace(g.pixels.data(), {g.width, g.height}, seed, list, false));

    auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    size_t motifNeedles = 0;
    for (const auto& entry : list.entries()) {
        if (entry->object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch)
            continue;
        entry->object->CreateStitches(*ctx);
        const auto points = RecordHelpers::StitchPoints(*entry->object);
        // Only motif lines count towards the total, while the distance check below covers the
        // points of every object except colour changes.
        if (entry->object->ObjectName() == ShapeListObjects::ObjectTypes::MotifLine)
            motifNeedles += points.size();
        for (const PointI& p : points)
            EXPECT_LE(g.DistanceToInk(p, kReach), double(kReach)) << p;
    }
    // Without this lower limit the test would also pass on a trace that made no motif lines, since
    // the loop would then have little or nothing to check.
    EXPECT_GT(motifNeedles, 30u);
}
