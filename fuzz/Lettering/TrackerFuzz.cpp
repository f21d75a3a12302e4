// Reads tracker bytes of each kind, then lays out, hit-tests, drags and scales the
// tracker read.
#include "Fundamentals/BaseArchiver.h"
#include "Lettering/Trackers/LLBlockTracker.h"
#include "Lettering/Trackers/LLBridgeTracker.h"
#include "Lettering/Trackers/LLCircleTracker.h"
#include "Lettering/Trackers/LLRectangleTracker.h"
#include "Lettering/Trackers/LLSideSlopeTracker.h"
#include "Lettering/Trackers/LLWavyLineTracker.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Drives the interface that the tracker kinds share through the base reference. Results are
// dropped, since the calls only have to return. Each call works on the state the earlier ones
// left, so the drags come before the scaling and both act on the same tracker.
void Exercise(LetterLib::LLBaseTracker& tracker)
{
    using namespace LetterLib;
    tracker.InitializeTrackerBounds(RectI{0, 0, 1000, 400});
    // The range isn't narrowed to the tracker's kind, so each kind is asked about the same
    // anchors.
    for (uint32_t anchor = NotDecided; anchor <= FontMenu; ++anchor) {
        tracker.GetHitPoint(LLAnchor(anchor));
        // The two remainders vary the flags independently: anchor value 0 gives true and true, 1
        // false and false, 2 true and false, 3 false and true.
        tracker.MoveHandle(300, -200, LLAnchor(anchor), anchor % 2 == 0, anchor % 3 == 0);
    }
    tracker.GetTrackerControlPoint(PointI{500, 200}, 1, true);
    // This point lies left of the bounds set above, unlike the one before it.
    tracker.GetTrackerControlPoint(PointI{-5, 7}, 4, false);
    tracker.ScaleOperation(0.5f);
    tracker.ScaleOperation(PointF{10, 10}, 2, 3);
    tracker.GetTrackerRect();
}

} // namespace

// Each block gives one tracker kind its own reader, so every kind parses the same input from its
// first byte. A tracker is used only after its Serialize reports success.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    {
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
        LetterLib::LLCircleTracker circle;
        if (circle.Serialize(r))
            Exercise(circle);
    }
    {
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
        LetterLib::LLBridgeTracker bridge;
        if (bridge.Serialize(r)) {
            Exercise(bridge);
            LetterLib::PointI* top = nullptr;
            LetterLib::PointI* bottom = nullptr;
            size_t count = 0;
            // The bridge hands back two arrays through the pointers, and both go back through its
            // own Free.
            bridge.GetTopBtmPoints(&top, &bottom, &count, 4);
            bridge.Free(top);
            bridge.Free(bottom);
        }
    }
    {
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
        LetterLib::LLSideSlopeTracker slope;
        if (slope.Serialize(r))
            Exercise(slope);
    }
    {
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
        LetterLib::LLWavyLineTracker wavy;
        if (wavy.Serialize(r)) {
            // Set after reading, so the stepped form is exercised whatever the bytes held.
            wavy.SetStepped(true);
            Exercise(wavy);
            // The call receives no length, so the array must have room for the maximum.
            LetterLib::PointI points[LetterLib::LLWavyLineTracker::kMaxControlPoints];
            wavy.GetSplineControlPoints(points);
        }
    }
    {
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
        LetterLib::LLRectangleTracker rectangle;
        if (rectangle.Serialize(r)) {
            Exercise(rectangle);
            rectangle.ScaleOperationEnd();
        }
    }
    {
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
        LetterLib::LLBlockTracker block;
        bool read = false;
        // Running out of bytes counts as a failed read here, leaving the flag false; any other
        // exception still ends the run.
        try {
            read = block.Serialize(r);
        } catch (const QorSoftware::Archivers::ReadRanOutOfBytes&) {
        }
        if (read) {
            using namespace LetterLib;
            block.GetTopBottomPolyline(2.0f);
            block.GetHVFlipHandles(1);
            // Runs before Exercise, on the block as it was read.
            for (uint32_t i = 0; i < 12; ++i)
                block.AdjustTrackerForCursorDisplay(LLAnchor(BlockPoint, i), i % 2 == 0, false);
            Exercise(block);
            // The drag positions step 40 a point, from 0 to 440, after Exercise has already moved
            // and scaled the block.
            for (uint32_t i = 0; i < 12; ++i)
                block.MoveHandle(int(i) * 40, 100, LLAnchor(BlockPoint, i), i % 2 == 0, i % 3 == 0);
            block.AddPoints(EBlockSide::top, 2);
            block.RemovePoint(EBlockSide::bottom);
            block.SetSideInfo(EBlockSide::bottom, EBlockTrackerType::simpleQorCurve, 6);
            block.ScaleOperationEnd();
            block.GetPolyBezier();
        }
    }
    return 0;
}
