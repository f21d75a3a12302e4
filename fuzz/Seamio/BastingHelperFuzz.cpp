// The basting stitch generator over fuzzed polylines and settings: control
// points and line points of any kind, within and beyond the fixed-point range,
// with jumps and closed pieces, straight, triple and zig-zag.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzBytes.h"
#include "Seamio/DesignElements/SDE_BastingHelper.h"
#include "Seamio/tests/ShapeTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorFuzz::Reader in{data, size};
    SDE_BastingHelper::Configuration_T c;
    // lengths from 0.25 mm so that a line of the range stays a bounded number of stitches
    c.stitchLength = VFIXED(250 + 50 * (in.byte() % 200));
    c.startStitchLength = VFIXED(250 + 50 * (in.byte() % 60));
    c.cornerMergeLength = VFIXED(50 * (in.byte() % 100));
    c.tieOffLength = VFIXED(50 * (in.byte() % 60));
    c.minSharpDistance = VFIXED(50 * (in.byte() % 100));
    c.zigZagWidth = VFIXED::fromRaw(in.byte() % 4 == 0 ? 0 : in.byte() * 16);
    c.startStitchCount = in.byte() % 6;
    c.startStitchRepeat = in.byte() % 4;
    const std::uint8_t flags = in.byte();
    c.bastingCut = flags & 1;
    c.tripleStitch = flags & 2;
    c.cutAtEnd = flags & 4;
    std::vector<shapetest::ControlPoint> points;
    const int scale = 1 << (in.byte() % 12);
    for (int i = 0, n = in.byte() % 10; i < n; ++i) {
        const std::uint8_t f = in.byte();
        points.push_back(shapetest::Point(static_cast<std::int8_t>(in.byte()) * scale,
            static_cast<std::int8_t>(in.byte()) * scale, f & 1, (f & 2) == 0, (f & 4) != 0));
    }
    shapetest::PolylineShape shape(points, 100 + 100 * (in.byte() % 50));
    SDE_BastingHelper::StitchList list;
    SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&shape, c, list);
    SD_STITCH_DATA chunk;
    if (SDE_BastingHelper::Instance()->CreateStitchData(&shape, c, chunk)) delete[] chunk.data;
    return 0;
}
