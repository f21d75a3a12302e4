/*
 * Checks the walk that turns a sequence of design objects into blocks of stitches, each with its
 * thread, and the extra trims it can simulate between distant parts of an area. The helpers fill
 * stitch buffers by hand from short strings, and CssWalk feeds the objects to
 * EnumerateColourSequencedStitches and writes down each block as text to compare. The walk pulls
 * objects until it gets an empty pointer, and a colour object's thread is carried on to later
 * objects. An object's buffer is locked while its blocks are presented, so the lock tests need a
 * second thread to see it.
 */
#include "CanFileManager/ColourSequencedStitches.h"

#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/LineObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <chrono>
#include <future>
#include <vector>

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Only the code differs between threads; it comes back as serialNumber, which is how the block
// texts tell threads apart.
CEmbThread CssThread(const std::string& code)
{
    return QorSoftware::Qh4::MakeEmbThread(10, 20, 30, 40, QorSoftware::Qh4::MaterialType::Rayon, "Test", code, "");
}

// Stitches spelled c colour change, s stitch, t trim; stitch i sits at (10 i, 0) unless given.
void CssAddStitches(MyObject& object, const std::string& kinds, std::vector<PointI> at = {})
{
    // The handle keeps the buffer locked until it goes out of scope.
    const StitchBufferHandle buffer = object.GetStitchBuffer();
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Any letter other than c and t makes a plain stitch. Without positions "css" gives a
        // colour change at (0,0) and stitches at (10,0) and (20,0).
        const EmbStitchType type = kinds[i] == 'c'   ? EmbStitchType::ColourChange
                                   : kinds[i] == 't' ? EmbStitchType::Trim
                                                     : EmbStitchType::Stitch;
        const PointI p = i < at.size() ? at[i] : PointI{int32_t(10 * i), 0};
        buffer->Add(CEmbStitch(p, type, false, true));
    }
}

// Order matters: the first colour change in a buffer takes the first thread, the second the next
// one.
void CssAddThreads(MyObject& object, const std::vector<std::string>& codes)
{
    const StitchBufferHandle buffer = object.GetStitchBuffer();
    for (const std::string& code : codes)
        buffer->Add(CssThread(code));
}

// The two points only serve to construct the object; what the walk sees is the buffer filled here.
// An empty kinds string gives an object without stitches.
std::shared_ptr<MyObjectWrapper> CssRun(const std::string& kinds, const std::vector<std::string>& threads)
{
    const PointI points[] = {{0, 0}, {10, 0}};
    const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    auto w = std::make_shared<MyObjectWrapper>(std::make_shared<SRunningStitch>(points, types, 2));
    CssAddStitches(*w->object, kinds);
    CssAddThreads(*w->object, threads);
    return w;
}

// Its buffer holds a single colour change and no stitches, so its block text ends after the C. An
// empty thread list gives a colour object that has no thread to pass on.
std::shared_ptr<MyObjectWrapper> CssColour(const std::vector<std::string>& threads)
{
    auto w = std::make_shared<MyObjectWrapper>(std::make_shared<SColourStitch>(PointI{0, 0}));
    CssAddStitches(*w->object, "c");
    CssAddThreads(*w->object, threads);
    return w;
}

// One presented block as text: object number, thread code, C when a colour change
// opens it, then the kinds of its stitches.
struct CssWalk {
    // The position in this list is the object number at the start of each block text.
    std::vector<std::shared_ptr<MyObjectWrapper>> entries;
    std::vector<std::string> blocks;
    // Copies, parallel to blocks. With simulated trims a block points into a scratch vector that
    // the walk may reuse, so its pointers must not be kept after the callback.
    std::vector<std::vector<CEmbStitch>> stitches;

    void Run(QorSoftware::optional<MinGapForTieTrims> gap = {})
    {
        size_t at = 0;
        // The function below returns a reference, so the empty pointer that ends the walk needs a
        // variable that outlives the call.
        const std::shared_ptr<MyObjectWrapper> none;
        EnumerateColourSequencedStitches(
            [&]() -> const std::shared_ptr<MyObjectWrapper>& { return at < entries.size() ? entries[at++] : none; },
            [&](const ThreadsAndStitches_t& b) {
                // Finds the object number by address; a block whose object is not in the list
                // would get entries.size().
                size_t index = 0;
                while (index < entries.size() && entries[index].get() != b.object)
                    ++index;
                std::string text = std::to_string(index) + ":" + b.thread->serialNumber + ":" +
                                   (b.colourStitch ? "C" : "") + ":";
                std::vector<CEmbStitch> copy;
                // The range is half open and leaves out the opening colour change, which is
                // reported through colourStitch: "css" becomes "C:ss".
                for (const CEmbStitch* s = b.begin; s != b.end; ++s) {
                    text += s->stitchType == EmbStitchType::Trim ? 't' : 's';
                    copy.push_back(*s);
                }
                blocks.push_back(text);
                stitches.push_back(std::move(copy));
            },
            gap);
    }
};

TEST(ColourSequencedStitches, BlocksAndThreadsFollowTheObjects)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<MyObjectWrapper>> entries;
        std::vector<std::string> expected;
    };
    // In the carried thread case, object 2 holds "scs" with thread L. Its first stitch still uses
    // K from the colour object, its colour change switches to L, and object 3 is back on K: an
    // object's own threads end with it, only a colour object's thread is carried on.
    const std::vector<Case> cases = {
        {"no entries", {}, {}},
        {"an object without stitches is skipped",
         {CssRun("css", {"A"}), CssRun("", {"B"}), CssRun("cs", {"C"})},
         {"0:A:C:ss", "2:C:C:s"}},
        {"a first object without an opening colour change ends the walk",
         {CssRun("ss", {"A"}), CssRun("cs", {"B"})},
         {}},
        {"colour changes past the last thread keep the thread before",
         {CssRun("cscscs", {"A", "B"})},
         {"0:A:C:s", "0:B:C:s", "0:B:C:s"}},
        {"a colour object's thread is carried to the next objects",
         {CssColour({"K"}), CssRun("ss", {}), CssRun("scs", {"L"}), CssRun("s", {})},
         {"0:K:C:", "1:K::ss", "2:K::s", "2:L:C:s", "3:K::s"}},
        {"a colour object without a thread ends the walk",
         {CssColour({"K"}), CssRun("s", {}), CssColour({}), CssRun("s", {})},
         {"0:K:C:", "1:K::s"}},
    };
    for (const Case& c : cases) {
        CssWalk walk;
        walk.entries = c.entries;
        walk.Run();
        EXPECT_EQ(walk.blocks, c.expected) << c.name;
    }
}

TEST(ColourSequencedStitches, TheObjectIsLockedWhileItsBlocksArePresented)
{
    // One colour change gives one block, so the callback runs once. A second run would assign over
    // a future from std::async that is still waiting for the lock, and that assignment would block
    // for good.
    auto entry = CssRun("css", {"A"});
    size_t at = 0;
    const std::shared_ptr<MyObjectWrapper> none;
    // Declared outside the callback because the destructor of a std::async future waits for its
    // task. Inside, it would wait for a lock that the walk releases only after the callback
    // returns.
    std::future<void> other;
    bool heldDuringPresent = false;
    EnumerateColourSequencedStitches(
        [&]() -> const std::shared_ptr<MyObjectWrapper>& { return at++ == 0 ? entry : none; },
        [&](const ThreadsAndStitches_t&) {
            // This thread may take the object's lock again; another one waits for the walk.
            const StitchBufferHandle again = entry->object->GetStitchBuffer();
            other = std::async(std::launch::async, [&] { (void)entry->object->GetStitchBuffer(); });
            // A timeout means the other thread is still waiting for the buffer, so the walk holds
            // the lock.
            heldDuringPresent = other.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout;
        },
        {});
    // By now the walk has let go of the object, so the task can finish.
    other.get();
    EXPECT_TRUE(heldDuringPresent);
}

TEST(ColourSequencedStitches, EmptyFunctionsRaiseAndReleaseTheLock)
{
    auto entry = CssRun("cs", {"A"});
    size_t at = 0;
    const std::shared_ptr<MyObjectWrapper> none;
    EXPECT_THROW(EnumerateColourSequencedStitches({}, [](const ThreadsAndStitches_t&) {}, {}),
                 std::bad_function_call);
    // Here an object is delivered first and the empty present function raises afterwards, so the
    // exception passes through the walk while it is dealing with the object.
    EXPECT_THROW(EnumerateColourSequencedStitches(
                     [&]() -> const std::shared_ptr<MyObjectWrapper>& { return at++ == 0 ? entry : none; }, {}, {}),
                 std::bad_function_call);
    // Asked from another thread, because this one could take the lock again even if it were still
    // held.
    auto other = std::async(std::launch::async, [&] { (void)entry->object->GetStitchBuffer(); });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

// An area whose buffer opens with its colour change is given parts; parts hold index
// ranges into the buffer.
std::shared_ptr<MyObjectWrapper> CssArea(const std::string& kinds, const std::vector<PointI>& at,
                                         std::vector<SAreaPartStitchRange> parts)
{
    // The callers pass no c in kinds, so the thread comes from the colour object placed ahead of
    // the area.
    auto area = std::make_shared<SArea>();
    CssAddStitches(*area, kinds, at);
    area->SetPartStitchRanges(std::move(parts));
    auto w = std::make_shared<MyObjectWrapper>(area);
    return w;
}

// The range runs from first up to but not including end; p is the part's first point and counts
// only when hasPoint is set.
SAreaPartStitchRange CssPart(int32_t first, int32_t end, bool hasPoint, PointI p)
{
    return SAreaPartStitchRange{first, end, hasPoint ? 1 : 0, p};
}

TEST(ColourSequencedStitches, AreaPartsFarApartGetSimulatedTrims)
{
    // Three parts of three stitches, each ending with a trim; the next part starts 100 away.
    const std::vector<PointI> at = {{0, 0},   {10, 0},  {20, 0},  {120, 0}, {130, 0},
                                    {140, 0}, {240, 0}, {250, 0}, {260, 0}};
    CssWalk walk;
    walk.entries = {CssColour({"K"}),
                    CssArea("sstsstsst", at,
                            {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, {120, 0}),
                             CssPart(6, 9, true, {240, 0})})};
    walk.Run(MinGapForTieTrims(100));
    // Each trim is followed by a part that starts 100 away, from (20,0) to (120,0) and from
    // (140,0) to (240,0), so one more trim goes in ahead of the second and the third part.
    ASSERT_EQ(walk.blocks, (std::vector<std::string>{"0:K:C:", "1:K::ssttssttsst"}));
    const std::vector<CEmbStitch>& s = walk.stitches[1];
    ASSERT_EQ(s.size(), 9u + 2u);
    EXPECT_EQ(s[3].pt, (PointI{20, 0})); // the trim at the end of the part before
    EXPECT_TRUE(s[3].selected);
    EXPECT_TRUE(s[3].visible);
    EXPECT_EQ(s[3].stitchData, nullptr);
    EXPECT_EQ(s[4].pt, (PointI{120, 0}));
    // The second added trim. One insertion has shifted the buffer's own trim at (140,0) from index
    // 5 to 6, and this copy of its position follows it.
    EXPECT_EQ(s[7].pt, (PointI{140, 0}));
    EXPECT_EQ(s[8].pt, (PointI{240, 0}));

    // Without a gap the same area is presented as it is.
    CssWalk plain;
    // The same objects again: the added trims were never written to the area's buffer, so nine
    // stitches come out.
    plain.entries = walk.entries;
    plain.Run();
    EXPECT_EQ(plain.blocks, (std::vector<std::string>{"0:K:C:", "1:K::sstsstsst"}));
}

TEST(ColourSequencedStitches, SimulatedTrimsOnlyWhereAPartQualifies)
{
    const std::vector<PointI> at = {{0, 0}, {10, 0}, {20, 0}, {120, 0}, {130, 0}, {140, 0}, {240, 0}, {250, 0},
                                    {260, 0}};
    struct Case {
        const char* name;
        std::string kinds;
        std::vector<SAreaPartStitchRange> parts;
        int32_t gap;
        std::string expected; // kinds presented; a trim from the walk is t, as in the buffer
    };
    // First points of the second and third part, equal to at[3] and at[6].
    const PointI p1{120, 0}, p2{240, 0};
    // The pairing case has no trim in its middle part, so part 0 is measured against part 2: from
    // (20,0) to (240,0) is 220, which reaches the gap of 150, and the trim goes in right before
    // stitch 6. In the case with ranges past the count, six stitches exist: the part 3 to 60 still
    // gets its trim, and the part from 600 adds nothing.
    const std::vector<Case> cases = {
        {"all parts within the gap", "sstsstsst",
         {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, p1), CssPart(6, 9, true, p2)}, 101, "sstsstsst"},
        {"a distance equal to the gap qualifies", "sstsstsst",
         {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, p1), CssPart(6, 9, true, p2)}, 100, "ssttssttsst"},
        {"fewer than two parts with a trim", "sstssssss",
         {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, p1), CssPart(6, 9, true, p2)}, 10, "sstssssss"},
        {"a part without a first point gets no trim", "sstsstsst",
         {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, false, p1), CssPart(6, 9, true, p2)}, 100, "sstssttsst"},
        {"parts without trims are skipped in the pairing", "sstssssst",
         {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, p1), CssPart(6, 9, true, p2)}, 150, "sstssstsst"},
        {"part ranges past the stitch count", "sstsst",
         {CssPart(0, 3, true, {0, 0}), CssPart(3, 60, true, p1), CssPart(600, 900, true, p2)}, 100, "ssttsst"},
        {"a gap of 0", "sstsst", {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, {20, 0})}, 0, "ssttsst"},
        {"a gap of -1", "sstsst", {CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, {20, 0})}, -1, "ssttsst"},
        {"an empty part list", "sstsst", {}, 0, "sstsst"},
    };
    for (const Case& c : cases) {
        CssWalk walk;
        walk.entries = {CssColour({"K"}), CssArea(c.kinds, at, c.parts)};
        walk.Run(MinGapForTieTrims(c.gap));
        const std::string expected = c.expected;
        // The colour object and the area give one block each; the next line reads the second, so a
        // wrong count has to stop here.
        ASSERT_EQ(walk.blocks.size(), 2u) << c.name;
        EXPECT_EQ(walk.blocks[1], "1:K::" + expected) << c.name;
    }
}

TEST(ColourSequencedStitches, ScratchIsLeftAloneWhenNoPartQualifies)
{
    auto area = std::make_shared<SArea>();
    CssAddStitches(*area, "sstsst");
    // The trim sits at (20,0) by default placement and the next part starts at (30,0), so the
    // distance is 10: a gap of 11 is not reached, a gap of 10 is.
    area->SetPartStitchRanges({CssPart(0, 3, true, {0, 0}), CssPart(3, 6, true, {30, 0})});
    const CEmbThread thread = CssThread("A");
    // Held to the end of the test, since the block carries pointers into this buffer.
    const StitchBufferHandle buffer = area->GetStitchBuffer();
    ThreadsAndStitches_t block{nullptr, &thread, nullptr, buffer->BeginStitch(), buffer->EndStitch()};
    // One element to begin with, so that clearing or filling the vector would show in its size.
    std::vector<CEmbStitch> scratch(1);
    int presented = 0;
    // False means nothing was presented, which leaves the unchanged block to the caller. True
    // means the function has already presented its own version.
    EXPECT_FALSE(PresentWithSimulatedTrims(area, block, MinGapForTieTrims(11), [&](auto&) { ++presented; }, scratch));
    EXPECT_EQ(scratch.size(), 1u);
    EXPECT_EQ(presented, 0);
    EXPECT_TRUE(PresentWithSimulatedTrims(area, block, MinGapForTieTrims(10), [&](const ThreadsAndStitches_t& b) {
        ++presented;
        EXPECT_EQ(b.begin, scratch.data());
        // Six stitches of the buffer and one added trim, read from scratch, so the block holds
        // only as long as that vector is unchanged.
        EXPECT_EQ(b.end - b.begin, 7);
    }, scratch));
    EXPECT_EQ(presented, 1);
}

} // namespace
