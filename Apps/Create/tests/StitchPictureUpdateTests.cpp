// The cached thread picture made again after an invalidation: the earlier picture serves
// when the stitches are the same, and any change of stitches draws it whole; checked pixel
// for pixel against the picture drawn whole from the changed list.
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4Values/EmbThread.h"
#include "VodApp/VodList.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::Create;
using namespace ShapeListObjects;
namespace QG = QorPlatform::Graphics;

namespace {

// Only red varies between threads, so a case that swaps a thread changes the colour and nothing
// else.
Qh4::CEmbThread Thread(unsigned char red)
{
    return Qh4::MakeEmbThread(red, 40, 40, 40, Qh4::MaterialType::Rayon, "Test", "1", "");
}

// A colour, a grid of short zigzags, a second colour and a long zigzag over them all.
VodApp::CVodList Design()
{
    // The cases address entries by position: 0 is the first colour, 1 to 24 the small zigzags, 25
    // the second colour and 26 the long zigzag. Adding or reordering entries here shifts those
    // numbers.
    VodApp::CVodList list;
    list.push_back(new SColourStitch(PointI{0, 0}, Thread(200)));
    for (int32_t i = 0; i < 24; ++i) {
        // Six columns 100 apart and four rows 150 apart. Entry 8 is i = 7, column 1 and row 1, so
        // it starts at (-200, -150).
        const int32_t x = -300 + (i % 6) * 100, y = -300 + (i / 6) * 150;
        std::vector<PointI> points;
        for (int32_t k = 0; k < 12; ++k)
            points.push_back({x + k * 4, y + (k % 2) * 30});
        const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
        list.push_back(new SRunningStitch(points.data(), types.data(), int32_t(points.size())));
    }
    list.push_back(new SColourStitch(PointI{0, 0}, Thread(20)));
    std::vector<PointI> points;
    // x swings between -320 and 320 while y climbs from -320 to 277. The small zigzags stay within
    // -300 to 244 and -300 to 180, so this one alone sets the bounds.
    for (int32_t i = 0; i < 200; ++i)
        points.push_back({-320 + (i % 2) * 640, -320 + i * 3});
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    list.push_back(new SRunningStitch(points.data(), types.data(), int32_t(points.size())));
    return list;
}

// Shifts the points first to last, both included, by reading each one through its "outline.k" path
// and writing it back moved. The object is marked dirty once all are written.
void MovePoints(VodApp::CVodList& list, size_t index, int32_t first, int32_t last, PointI by)
{
    list.MutateObjectAt(index, [&](MyObject& object) {
        for (int32_t k = first; k <= last; ++k) {
            const std::string path = "outline." + std::to_string(k);
            const auto at = object.GetPoint(StrPointIx(path), EnumPointParameters());
            // Returns from the lambda only, so a missing point leaves the remaining ones unmoved
            // and the object unmarked.
            ASSERT_TRUE(at && !at->empty());
            const PointI to{at->front().point.x + by.x, at->front().point.y + by.y};
            CurvePointType keep;
            object.SetPoint(StrPointIx(path), &to, keep, EnumPointParameters());
        }
        object.SetDirty(true);
    });
}

// redrawnWhole is the expected amount of work: true means every pixel is drawn again, false means
// none is.
struct UpdateCase {
    const char* name;
    std::function<void(VodApp::CVodList&)> change;
    bool redrawnWhole;
};

TEST(StitchPictureUpdate, UpdatedPictureMatchesTheWholeRedraw)
{
    const size_t big = 26;
    // Point 2 goes from (-320, -314) to (-295, -313), inside bounds that other points still hold.
    // Moving point 0 by -60 takes x from -320 to -380, past the left edge, so the bounds
    // themselves change.
    const std::vector<UpdateCase> cases = {
        {"nothing changed", [](VodApp::CVodList&) {}, false},
        {"one point of the long zigzag moved inside the bounds",
         [&](VodApp::CVodList& l) { MovePoints(l, big, 2, 2, {25, 1}); }, true},
        {"a point in the middle of the long zigzag",
         [&](VodApp::CVodList& l) { MovePoints(l, big, 101, 101, {-30, 2}); }, true},
        {"a small zigzag moved", [](VodApp::CVodList& l) { MovePoints(l, 8, 0, 11, {7, -5}); }, true},
        {"the long zigzag mirrored in place", [&](VodApp::CVodList& l) {
             // Swaps the sign of every x and keeps y, so bounds and point count stay the same.
             // Comparing those alone would miss the change.
             l.MutateObjectAt(big, [](MyObject& object) {
                 for (int32_t k = 0; k < 200; ++k) {
                     const std::string path = "outline." + std::to_string(k);
                     const PointI to{(k % 2) ? -320 : 320, -320 + k * 3};
                     CurvePointType keep;
                     object.SetPoint(StrPointIx(path), &to, keep, EnumPointParameters());
                 }
                 object.SetDirty(true);
             });
         }, true},
        {"selected objects", [](VodApp::CVodList& l) {
             // Selection alone must leave the picture as it is, whereas the editing flag in the
             // next case takes an object out of it and forces a redraw.
             for (auto& e : l.items)
                 e.flags |= VodApp::SelectedBit;
         }, false},
        {"a small zigzag left out while edited",
         [](VodApp::CVodList& l) { l.items[8].flags |= VodApp::EditingBit; }, true},
        {"a small zigzag taken out of the list", [](VodApp::CVodList& l) { l.items.erase(l.items.begin() + 8); },
         true},
        {"another first thread",
         [](VodApp::CVodList& l) { l.items[0].object = std::make_shared<SColourStitch>(PointI{0, 0}, Thread(90)); },
         true},
        {"the bounds grown", [&](VodApp::CVodList& l) { MovePoints(l, big, 0, 0, {-60, 0}); }, true},
        {"the whole long zigzag moved", [&](VodApp::CVodList& l) { MovePoints(l, big, 0, 199, {0, -10}); }, true},
    };
    // Scales by 0.6 and turns y over: the long zigzag's width of 640 becomes 384.
    const QG::AffineMatrix ctm{0.6, 0, 0, -0.6, 0, 0};
    for (const bool natural : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (natural ? " (natural hoop)" : " (turned hoop)"));
            // Built anew for each case, so changes do not add up from one to the next.
            VodApp::CVodList list = Design();
            const auto earlier = RenderStitchPicture(list, natural, ctm);
            ASSERT_TRUE(earlier);
            c.change(list);
            // The earlier picture was drawn before the change and is passed by address, so it must
            // stay alive through this call. The next line draws the same list without it, as the
            // reference.
            const auto updated = RenderStitchPicture(list, natural, ctm, &*earlier);
            const auto whole = RenderStitchPicture(list, natural, ctm);
            ASSERT_TRUE(updated && whole);
            // Sizes are asserted, not just expected, because the pixel loop below indexes both
            // buffers by the length of one.
            ASSERT_EQ(updated->width, whole->width);
            ASSERT_EQ(updated->height, whole->height);
            EXPECT_EQ(updated->rect.x, whole->rect.x);
            EXPECT_EQ(updated->rect.height, whole->rect.height);
            // Widened before multiplying, so the product cannot overflow an int. drawnPixels must
            // equal this or zero; a partial redraw fails either way.
            const int64_t all = int64_t(whole->width) * whole->height;
            if (c.redrawnWhole)
                EXPECT_EQ(updated->drawnPixels, all);
            else
                EXPECT_EQ(updated->drawnPixels, 0);
            // Counting the differences makes a failure report one number instead of two whole
            // buffers.
            size_t differing = 0;
            for (size_t i = 0; i < whole->abgr.size(); ++i)
                differing += updated->abgr[i] != whole->abgr[i] ? 1 : 0;
            EXPECT_EQ(differing, 0u);
            // The change shows, so an unchanged picture would fail above.
            if (c.redrawnWhole) {
                EXPECT_NE(earlier->abgr, whole->abgr);
            }
        }
    }
}

} // namespace
