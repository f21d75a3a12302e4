/*
 * Drives the creation of stitches and the final pass over lists of design objects and compares the
 * resulting design as text. A test builds a list from a short string of object letters, gives the
 * scripted objects fixed stitch buffers, runs a pass into an empty sub-design and checks its dump,
 * in which n is a normal stitch and c a colour change with its point and thread. Scripted objects
 * also count how often they were stitched, so a test can tell regenerated buffers from reused
 * ones. Setting a script marks the object dirty, so scripts go in before the pass they are meant
 * for.
 */
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListCreateStitches.h"
#include "CanFileManager/tests/PipelineFakes.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace PipelineFakes;
using QorSoftware::Qh4::CEmbSubDesign;

namespace {

// Keeps the percentages in the order they arrive. The parameters hold a plain pointer to it, so it
// has to outlive each pass that uses them.
struct Progress : ICreateStitchesProgress {
    std::vector<unsigned> got;
    void operator()(unsigned percent) override { got.push_back(percent); }
};

// The index counts every entry of the list, colour changes included, and must name a scripted
// object. Each colour change inside the stitches needs a thread of its own in colours, or the
// buffer is left out of the design. Dirty is set last so that the next pass takes up the new
// script.
void Script(CShapeList& list, size_t i, std::vector<CEmbStitch> stitches, std::vector<CEmbThread> colours = {})
{
    auto& o = At(list, i);
    o.stitches = std::move(stitches);
    o.colours = std::move(colours);
    o.SetDirty(true);
}

void ColourAt(CShapeList& list, size_t i, PointI at) { At<SColourStitch>(list, i).point = at; }

// Entries that are not scripted give -1 instead of being skipped, so position k of the result is
// still entry k of the list.
std::vector<int> Runs(CShapeList& list)
{
    std::vector<int> runs;
    for (const auto& e : list.entries())
        if (const auto* s = dynamic_cast<const Scripted*>(e->object.get()))
            runs.push_back(s->runs.load());
        else
            runs.push_back(-1);
    return runs;
}

// Without automatic ties the expected text holds nothing but what the scripts and the pass itself
// put there.
CreateStitchesParams Quiet()
{
    CreateStitchesParams p;
    p.autoTies = false;
    return p;
}

// A new sub-design for each call keeps the stitches of one pass out of the text of the next.
std::string Final(const CShapeList& list, const CreateStitchesParams& params = Quiet())
{
    CEmbSubDesign d;
    list.CreateStitchesFinal(params, d);
    return Dump(d);
}

// The final pass over two equal lists: one sewn on this thread, one colour block by
// colour block through the global queue.
void SewSerialAndParallel(const CShapeList& serial, const CShapeList& parallel, CEmbSubDesign& a, CEmbSubDesign& b)
{
    CreateStitchesParams params;
    serial.CreateStitchesFinal(params, a);
    // The executor is set after the first pass has run, so that pass stays on the calling thread
    // while all other parameters are the same for both.
    params.executor = MakeGlobalQueueExecutor();
    parallel.CreateStitchesFinal(params, b);
}

// Breaks apart into a tie at (99, 99) and a fill from (10, 0) to (20, 0). The tie lies far off so
// that it would show in the dump if the pass let it through. The serial number of the thread
// passed to each call is noted; the list is mutable because BreakApart is const.
class FakeBreakApartArea : public FakeObjects::Plain<ObjectTypes::Area>, public IAreaBreakApartView {
public:
    mutable std::vector<std::string> threads;
    std::vector<std::unique_ptr<MyObject>> BreakApart(const CEmbThread& thread, bool, bool, int) const override
    {
        threads.push_back(thread.serialNumber);
        std::vector<std::unique_ptr<MyObject>> parts;
        auto tie = std::make_unique<Scripted>(ObjectTypes::TieStitch);
        tie->stitches = {N(99, 99)};
        parts.push_back(std::move(tie));
        auto fill = std::make_unique<Scripted>(ObjectTypes::FillStitch);
        fill->stitches = {N(10, 0), N(20, 0)};
        parts.push_back(std::move(fill));
        return parts;
    }
};

} // namespace

// With no objects and a null design the pass reports a single 100. With a design it reports
// nothing and adds no stitch.
TEST(StitchCreation, EmptyRangeReportsDoneOnlyWithoutADesign)
{
    Progress progress;
    CreateStitchesParams params;
    params.progress = &progress;
    CreateStitches(std::vector<const MyObject*>{}, params, nullptr);
    EXPECT_EQ(progress.got, std::vector<unsigned>{100});
    progress.got.clear();
    CEmbSubDesign d;
    CreateStitches(std::vector<const MyObject*>{}, params, &d);
    EXPECT_TRUE(progress.got.empty());
    EXPECT_EQ(d.GetStitchCount(), 0u);
}

// The colour changes cut the six entries into three blocks: 0 to 1, 2 to 3 and 4 to 5. The run
// counts show which blocks were sewn again, the invoker counts how many were handed to the
// executor.
TEST(StitchCreation, RegeneratesOnlyTheColourBlocksThatHoldADirtyObject)
{
    auto list = Design("R,R,C,R,C,R", {}, {"a", "b"});
    for (size_t i : {0u, 1u, 3u, 5u})
        Script(*list, i, {N(int(i), 0)});
    std::vector<size_t> invokerCounts;
    CreateStitchesParams params;
    // Runs the invokers in place and one after another, so the counts do not depend on threads. An
    // executor has to run all of them before it returns, as the counts are read straight after the
    // pass.
    params.executor = [&](const std::vector<CreateStitchesParams::Invoker>& invokers) {
        invokerCounts.push_back(invokers.size());
        for (const auto& invoke : invokers)
            invoke();
    };
    list->CreateStitches(params, nullptr);
    EXPECT_EQ(Runs(*list), (std::vector<int>{1, 1, -1, 1, -1, 1}));
    // One call to the executor with three invokers, one for each block.
    EXPECT_EQ(invokerCounts, std::vector<size_t>{3});

    // The objects before the first colour change are always regenerated; one
    // invoker does not go through the executor.
    list->CreateStitches(params, nullptr);
    EXPECT_EQ(Runs(*list), (std::vector<int>{2, 2, -1, 1, -1, 1}));
    EXPECT_EQ(invokerCounts.size(), 1u);

    // A dirty colour change regenerates its block and no other.
    At<SColourStitch>(*list, 4).SetDirty(true);
    list->CreateStitches(params, nullptr);
    EXPECT_EQ(Runs(*list), (std::vector<int>{3, 3, -1, 1, -1, 2}));
    // The two invokers are the leading block, entries 0 and 1, and the block of the dirty change,
    // whose object 5 goes from one run to two.
    EXPECT_EQ(invokerCounts.back(), 2u);

    // A clean object sewn in another thread than the one now in force.
    At<SColourStitch>(*list, 2).SetEmbThread(Thread("z"));
    list->CreateStitches(params, nullptr);
    // Object 3 was sewn in thread a and now follows z, so it goes from one run to two. Object 5
    // still follows b and stays at two.
    EXPECT_EQ(Runs(*list), (std::vector<int>{4, 4, -1, 2, -1, 2}));
}

TEST(StitchCreation, StreamsEveryBufferInListOrderWithProgress)
{
    auto list = Design("C,R,C,R", {}, {"a", "b"});
    ColourAt(*list, 0, {1, 1});
    ColourAt(*list, 2, {2, 2});
    Script(*list, 1, {N(5, 0), N(6, 0)});
    Script(*list, 3, {N(7, 0)});
    // The first pass fills the buffers without a design to write to. Without it the second pass
    // would find dirty objects, and the test would not show that clean buffers are streamed.
    list->CreateStitches(CreateStitchesParams(), nullptr);
    Progress progress;
    CreateStitchesParams params;
    params.progress = &progress;
    CEmbSubDesign d;
    list->CreateStitches(params, &d); // nothing dirty: the buffers are streamed again
    EXPECT_EQ(Dump(d), "c1,1:a n5,0 n6,0 c2,2:b n7,0");
    EXPECT_EQ(Runs(*list), (std::vector<int>{-1, 1, -1, 1}));
    // Four entries give index * 100 / 4, so 0, 25, 50 and 75. The closing 100 does not come when a
    // design is passed.
    EXPECT_EQ(progress.got, (std::vector<unsigned>{0, 25, 50, 75}));

    // The sink form sees each colour change with its thread.
    std::vector<std::string> seen;
    // The thread pointer is read just for colour changes; for other stitches the sink relies on
    // the stitch alone.
    CreateStitches(params, Objects(*list), &d, [&](bool colour, const CEmbStitch& s, const CEmbThread* t) {
        seen.push_back(colour ? "c:" + t->serialNumber : std::to_string(s.pt.x));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"c:a", "5", "6", "c:b", "7"}));
}

// An object that brings its own first colour leaves the change before it in the
// earlier object's buffer: the stream drops it, as it drops any change that another
// follows directly; a trailing change stays.
TEST(StitchCreation, AColourChangeThatAnotherFollowsDirectlyIsNotStreamed)
{
    auto list = Design("C,C,R,C,R,C", {}, {"a", "b", "c", "d"});
    ColourAt(*list, 0, {1, 1});
    ColourAt(*list, 1, {2, 2});
    ColourAt(*list, 3, {4, 4});
    ColourAt(*list, 5, {9, 9});
    Script(*list, 2, {N(3, 0), N(4, 0)});
    // Entry 4 opens with its own change, so c before it goes, as a goes before b at the start.
    // Inside the buffer own2 at (7, 7) is followed directly by own3 at (8, 8) and goes too.
    // Threads pair with changes by order, counting dropped ones, so (8, 8) still gets own3. The
    // final d has nothing after it and stays.
    Script(*list, 4, {C(5, 5), N(6, 0), C(7, 7), C(8, 8), N(8, 0)}, {Thread("own1"), Thread("own2"), Thread("own3")});
    CEmbSubDesign d;
    list->CreateStitches(CreateStitchesParams(), &d);
    EXPECT_EQ(Dump(d), "c2,2:b n3,0 n4,0 c5,5:own1 n6,0 c8,8:own3 n8,0 c9,9:d");
    std::vector<std::string> seen;
    CreateStitches(CreateStitchesParams(), Objects(*list), &d, [&](bool colour, const CEmbStitch& s, const CEmbThread* t) {
        seen.push_back(colour ? "c:" + t->serialNumber : std::to_string(s.pt.x));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"c:b", "3", "4", "c:own1", "6", "c:own3", "8", "c:d"}));
}

// An edit to satin 1 also regenerates satin 4, a later satin with a pattern in the same colour
// block. Their patterns are 5 and 7, so they need not match. Object 2 has no pattern, object 3 is
// no satin and object 6 lies behind the next colour change, so these three keep their one run.
TEST(StitchCreation, PatternedSatinsAfterARegeneratedOneFollowWithinTheColourBlock)
{
    std::vector<std::unique_ptr<MyObject>> owned;
    auto add = [&](ObjectTypes type, uint32_t pattern) {
        auto o = std::make_unique<Scripted>(type);
        o->satinPattern = pattern;
        // The size is read before the object is added, so the x of its stitch is its own index.
        o->stitches = {N(int(owned.size()), 0)};
        owned.push_back(std::move(o));
    };
    owned.push_back(std::make_unique<SColourStitch>());
    add(ObjectTypes::SatinArea, 5); // 1: edited
    add(ObjectTypes::SatinArea, 0); // 2: no pattern
    add(ObjectTypes::RunningStitch, 5);
    add(ObjectTypes::SatinArea, 7); // 4: follows
    owned.push_back(std::make_unique<SColourStitch>());
    add(ObjectTypes::SatinArea, 7); // 6: after the next colour change
    std::vector<const MyObject*> objects;
    for (const auto& o : owned)
        objects.push_back(o.get());
    CreateStitches(objects, CreateStitchesParams(), nullptr);
    owned[1]->SetDirty(true);
    CreateStitches(objects, CreateStitchesParams(), nullptr);
    std::vector<int> runs;
    // Indexes 0 and 5 are left out because they are colour changes, and the cast to a Scripted
    // reference would throw on them.
    for (size_t i : {1u, 2u, 3u, 4u, 6u})
        runs.push_back(dynamic_cast<Scripted&>(*owned[i]).runs.load());
    EXPECT_EQ(runs, (std::vector<int>{2, 1, 1, 2, 1}));
}

// The first buffer has two colour changes but one thread. The whole buffer is dropped, its normal
// stitch at (5, 5) included, and the object stays dirty. The next object is streamed as usual, and
// the final pass gives the same result.
TEST(StitchCreation, ABufferWithoutThreadsForItsColourChangesIsLeftOut)
{
    auto list = Design("R,R");
    Script(*list, 0, {C(1, 1), N(5, 5), C(6, 6)}, {Thread("only")});
    Script(*list, 1, {N(8, 8)});
    CEmbSubDesign d;
    list->CreateStitches(CreateStitchesParams(), &d);
    EXPECT_EQ(Dump(d), "n8,8");
    EXPECT_TRUE(At(*list, 0).IsDirty());
    EXPECT_EQ(Final(*list), "n8,8");
}

TEST(FinalPass, DropsRepeatsAndMergesColourChanges)
{
    struct Case {
        const char* design;
        std::vector<std::vector<CEmbStitch>> scripts; // for the entries that are not colour changes
        bool removeRedundant;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             // A normal stitch at (0, 0) at the very start is dropped, as is a repeat.
             {"R,R", {{N(0, 0), N(10, 0)}, {N(10, 0), N(30, 0)}}, true, "n10,0 n30,0"},
             // Two colour changes in a row leave the later one.
             {"C,C,R", {{N(0, 0), N(20, 0)}}, true, "c0,0:b n20,0"},
             {"C,C,R", {{N(0, 0), N(20, 0)}}, false, "c0,0:b n20,0"},
             // A trailing colour change goes.
             {"R,C", {{N(5, 0), N(20, 0)}}, true, "n5,0 n20,0"},
             // Without the merge an object that is one colour change after a colour
             // change reaches the gap with nothing left of its own.
             {"R,C,C", {{N(5, 0), N(20, 0)}}, false, "n5,0 n20,0 c20,0:b"},
         }) {
        auto list = Design(c.design, {}, {"a", "b", "c"});
        // Two counters run here: i moves on with every entry, script just with those that take
        // stitches. For "C,C,R" the single script therefore goes to entry 2.
        size_t script = 0, i = 0;
        for (auto& e : list->entries()) {
            // The first entry's change lies at (0, 0), later ones at (20, 0). In "C,C,R" the
            // surviving change b starts at (20, 0) but is expected at (0, 0), because it moves to
            // where the next object begins.
            if (auto* colour = dynamic_cast<SColourStitch*>(e->object.get()))
                colour->point = i ? PointI{20, 0} : PointI{0, 0};
            else
                Script(*list, i, c.scripts.at(script++));
            ++i;
        }
        CreateStitchesParams params = Quiet();
        params.removeRedundantColours = c.removeRedundant;
        EXPECT_EQ(Final(*list, params), c.expected) << c.design << " " << c.removeRedundant;
        // Ties would add stitches to the expected text, so with ties on the cases are just
        // required not to throw.
        params.autoTies = true;
        EXPECT_NO_THROW(Final(*list, params));
    }
}

// The tie-off after (20, 0) steps back 8, forward 6, back 4 and forward 6 along the last stitch:
// 12, 18, 14, 20. It ends where it began, so the stop still lies at (20, 0). The opening stitch at
// (0, 0) is dropped, as at any start of a design.
TEST(FinalPass, EndsWithATieOffAndKeepsAFinalStop)
{
    auto list = Design("R,S");
    Script(*list, 0, {N(0, 0), N(-20, 0), N(0, 0), N(20, 0)});
    Script(*list, 1, {S(20, 0)});
    EXPECT_EQ(Final(*list, CreateStitchesParams()), "n-20,0 n0,0 n20,0 n12,0 n18,0 n14,0 n20,0 s20,0");

    // A stop object without stitches stops where the design is.
    Script(*list, 1, {});
    EXPECT_EQ(Final(*list), "n-20,0 n0,0 n20,0 s20,0");

    auto ends = Design("R,C", {}, {"a"});
    Script(*ends, 0, {N(0, 0), N(5, 0), N(-20, 0), N(20, 0)});
    ColourAt(*ends, 1, {20, 0});
    // Tied off before the colour change, which then goes, and tied off at the end.
    EXPECT_EQ(Final(*ends, CreateStitchesParams()),
              "n5,0 n-20,0 n20,0 n12,0 n18,0 n14,0 n20,0 n12,0 n18,0 n14,0 n20,0");
    EXPECT_EQ(Final(*ends), "n5,0 n-20,0 n20,0");

    // Nothing at all for an empty list, not even a tie-off.
    CShapeList empty;
    CEmbSubDesign d;
    // The sub-design already holds stitches, among them one at (0, 0) that a pass with objects
    // would drop from its own start. An empty list must leave both untouched.
    d.AddStitch(N(0, 0));
    d.AddStitch(N(30, 0));
    empty.CreateStitchesFinal(CreateStitchesParams(), d);
    EXPECT_EQ(Dump(d), "n0,0 n30,0");
}

TEST(FinalPass, JumpsTiesAndAreaPartsOfTiesAreLeftOutAppliquePiecesWait)
{
    auto list = Design("C,R,R,R,Q,R", {}, {"a"});
    ColourAt(*list, 0, {0, 0});
    // Both entries were made as running stitches and are turned into a jump and a tie here. Their
    // stitches at 50 and 60 would show in the dump if the pass did not leave them out.
    At(*list, 1).type = ObjectTypes::JumpStitch;
    At(*list, 2).type = ObjectTypes::TieStitch;
    Script(*list, 1, {N(50, 50)});
    Script(*list, 2, {N(60, 60)});
    Script(*list, 3, {N(1, 0), N(2, 0)});
    Script(*list, 4, {A(0, 0)});
    Script(*list, 5, {N(3, 0), N(4, 0)});
    // The colour change moves to where the next object starts; the appliqué piece
    // waits for the next object and goes where the design is then.
    EXPECT_EQ(Final(*list), "c1,0:a n2,0 n3,0 a3,0 n4,0");

    auto area = std::make_shared<FakeBreakApartArea>();
    CShapeList withArea;
    withArea.push_back(Design("C", {}, {"k"})->entries().front());
    withArea.push_back(std::shared_ptr<MyObject>(area));
    // The tie part is left out and the change goes to (10, 0), where the fill part starts, leaving
    // (20, 0) as the one normal stitch. The area is broken apart once, with the thread k in force
    // at that point.
    EXPECT_EQ(Final(withArea), "c10,0:k n20,0");
    EXPECT_EQ(area->threads, std::vector<std::string>{"k"});
}

// Sixteen blocks of one colour change and two objects with 20 stitches each make 640 normal
// stitches and 16 changes. The limit of 600 leaves room for the points that a moved colour change
// takes over.
TEST(FinalPass, SerialAndParallelRunsGiveTheSameStitches)
{
    std::string design;
    std::vector<std::string> codes;
    for (int b = 0; b < 16; ++b) {
        design += "C,R,R,";
        codes.push_back("t" + std::to_string(b));
    }
    auto make = [&] {
        auto list = Design(design, {}, codes);
        for (size_t i = 0; i < list->size(); ++i) {
            if (i % 3 == 0) {
                ColourAt(*list, i, {int(i) * 10, 0});
                continue;
            }
            // Object i runs from x = 10 * i to 10 * i + 19 while y cycles through 0, 1 and 2, so
            // neighbouring stitches differ and none is dropped as a repeat. Neighbouring objects
            // overlap in x, so blocks joined in the wrong order would change the text.
            std::vector<CEmbStitch> s;
            for (int k = 0; k < 20; ++k)
                s.push_back(N(int(i) * 10 + k, k % 3));
            Script(*list, i, s);
        }
        return list;
    };
    auto serial = make(), parallel = make();
    CEmbSubDesign a, b;
    SewSerialAndParallel(*serial, *parallel, a, b);
    EXPECT_EQ(Dump(a), Dump(b));
    EXPECT_GT(a.GetStitchCount(), 600u);
    // In the parallel run no object may be stitched twice or missed; -1 stands for the colour
    // changes.
    for (int runs : Runs(*parallel))
        EXPECT_TRUE(runs == -1 || runs == 1);
}

// The module's own objects with their own stitching, colour block by colour block on
// the global queue's workers, against the same list sewn on one thread.
TEST(FinalPass, RealObjectsGiveTheSameStitchesInParallel)
{
    constexpr int kBlocks = 12;
    // Called twice to get two lists with equal content but separate objects, so neither pass can
    // reuse buffers that the other has filled.
    auto make = [] {
        auto list = std::make_unique<CShapeList>();
        // A factory call may return null, and such an object is left out of the list. Both lists
        // are built the same way, so they stay equal.
        auto add = [&](std::unique_ptr<MyObject> o) {
            if (o)
                list->push_back(std::move(o));
        };
        const auto corner = int32_t(ECurvePointType::CornerPoint);
        const int32_t corners[4] = {corner, corner, corner, corner};
        IAreaObjectsFactory* factory = GetAreaObjectsFactory();
        for (int b = 0; b < kBlocks; ++b) {
            const int x = b * 400;
            add(std::make_unique<SColourStitch>(PointI{x, 0}, Thread("t" + std::to_string(b))));
            add(std::make_unique<SNormalStitch>(PointI{x, 0}, PointI{x + 300, 40}, 25));
            add(std::make_unique<STieStitch>(PointI{x + 300, 40}, 2u));
            const PointI column[4] = {{x, 100}, {x + 20, 100}, {x, 200}, {x + 20, 200}};
            add(std::make_unique<_Legacy_SColumnStitch>(column, 4u, 0u, 3u));
            add(std::make_unique<SAlignment>(PointI{x + 50, 250}, 5u));
            if (factory) {
                const PointI outline[4] = {{x, 300}, {x + 80, 300}, {x + 80, 380}, {x, 300}};
                if (auto fill = factory->MakeFillStitch()) {
                    fill->ModifyPointGroup("outline", outline, PointTypeView(corners), 4,
                                           EModifyPointGroupOperation::Add);
                    add(factory->MakeArea(std::move(fill), true,
                                          std::make_unique<SRunningStitch>(outline, PointTypeView(corners), 4, 30u),
                                          true, true));
                }
                add(factory->MakeContinuousSatin(outline, corners, 4, 4u, 2u, 0u));
            }
            add(std::make_unique<SNormalStitch>(PointI{x + 80, 380}, PointI{x + 390, 10}, 30));
            // Blocks 2, 5, 8 and 11 end in a stop, so some blocks close differently from their
            // neighbours.
            if (b % 3 == 2)
                add(std::make_unique<SStopStitch>(PointI{x + 390, 10}));
        }
        return list;
    };
    auto serial = make(), parallel = make();
    CEmbSubDesign a, b;
    SewSerialAndParallel(*serial, *parallel, a, b);
    EXPECT_EQ(Dump(a), Dump(b));
    EXPECT_EQ(a.GetColourCount(), size_t(kBlocks));
    EXPECT_GT(a.GetStitchCount(), size_t(kBlocks) * 20);

    // Once more after an edit: only the dirty blocks are sewn again, on the workers.
    for (size_t i = 0; i < parallel->size(); i += 7) {
        At<MyObject>(*serial, i).SetDirty(true);
        At<MyObject>(*parallel, i).SetDirty(true);
    }
    CEmbSubDesign c, d;
    SewSerialAndParallel(*serial, *parallel, c, d);
    EXPECT_EQ(Dump(c), Dump(d));
    // The edits mark objects dirty without changing them, so stitching them again has to give the
    // first design back.
    EXPECT_EQ(Dump(a), Dump(c));
}

// Of a and b the change b stays, of c, d and e the change e. Their threads go with them, so the
// colour count falls from 5 to 2. The result tells whether anything was removed, hence false on
// the second call.
TEST(RemoveRedundantColours, KeepsTheLastOfEachRunOfColourChanges)
{
    CEmbSubDesign d;
    d.AddColourStitch(Thread("a"), {0, 0});
    d.AddColourStitch(Thread("b"), {1, 0});
    d.AddStitch(N(2, 0));
    d.AddColourStitch(Thread("c"), {3, 0});
    d.AddColourStitch(Thread("d"), {4, 0});
    d.AddColourStitch(Thread("e"), {5, 0});
    d.AddStitch(N(6, 0));
    EXPECT_TRUE(QorSoftware::Qh4::StitchAlgorithms::RemoveRedundantColours(d));
    EXPECT_EQ(Dump(d), "c1,0:b n2,0 c5,0:e n6,0");
    EXPECT_EQ(d.GetColourCount(), 2u);
    EXPECT_FALSE(QorSoftware::Qh4::StitchAlgorithms::RemoveRedundantColours(d));
}

// The expected text is the number of the object type, the group name and the flags. The two braces
// take the names g and h in order, and the star sets 128 on its object. The first colour change
// takes the first code; without codes its serial number is empty.
TEST(DesignTextForm, ReadsKeysGroupsSelectionAndThreads)
{
    auto list = Design("C, {R*, F}, {N,stS}", {"g", "h"}, {"code"});
    std::vector<std::string> got;
    for (const auto& e : list->entries())
        got.push_back(std::to_string(uint32_t(e->object->ObjectName())) + "/" + e->group + "/" +
                      std::to_string(e->flags));
    EXPECT_EQ(got, (std::vector<std::string>{"9//0", "3/g/128", "18/g/0", "1/h/0", "21/h/0"}));
    EXPECT_EQ(At<SColourStitch>(*list, 0).GetEmbThread().serialNumber, "code");
    EXPECT_EQ(Design("C")->size(), 1u);
    EXPECT_TRUE(At<SColourStitch>(*Design("C"), 0).GetEmbThread().serialNumber.empty());

    struct Bad {
        const char* text;
        const char* message; // null: out of range
    };
    for (const auto& b : std::vector<Bad>{{"Z", "Unknown Type!"},
                                          {"XFR", "Bad format in Area - should be like X-AB"},
                                          {"YtS", "Bad format in ContinuousSatinLike - should be like Y-t?"},
                                          {"X", nullptr},
                                          {"{R}", nullptr}}) {
        // std::out_of_range is a logic_error, not a runtime_error, so the two handlers never
        // compete. A null message in the table means that the text runs past its end or, for
        // "{R}", that no group name was given.
        try {
            Design(b.text);
            ADD_FAILURE() << b.text;
        } catch (const std::out_of_range&) {
            EXPECT_EQ(b.message, nullptr) << b.text;
        } catch (const std::runtime_error& e) {
            ASSERT_NE(b.message, nullptr) << b.text;
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
    EXPECT_THROW(Design("C,C", {}, {"a"}), std::out_of_range);
}

TEST(StitchCreation, GroupsStitchTheirMembersWithNestedGroupsInPlace)
{
    auto make = [](int x) {
        auto o = std::make_unique<Scripted>(ObjectTypes::RunningStitch);
        o->stitches = {N(x, 0), N(x + 1, 0)};
        return o;
    };
    _SGroup_ group, inner;
    // The nested group goes in second, so its stitches at 20 and 21 must come out between those of
    // the members before and after it.
    group.Add(make(10));
    inner.Add(make(20));
    group.Add(std::make_unique<_SGroup_>(inner, true)); // shares the member
    group.Add(make(30));
    CEmbSubDesign d;
    CreateStitches(group, CreateStitchesParams(), &d);
    EXPECT_EQ(Dump(d), "n10,0 n11,0 n20,0 n21,0 n30,0 n31,0");
    CEmbSubDesign f;
    CreateStitchesFinal(group, Quiet(), f);
    EXPECT_EQ(Dump(f), "n10,0 n11,0 n20,0 n21,0 n30,0 n31,0"); // short gaps: plain moves
}

TEST(StitchCreation, ObjectsOfAFeltingNeedleBlockAreSplitForTheNeedle)
{
    // With the default needle length the stitch of 40 units in the felting block becomes ten steps
    // of 4. The other block keeps its long stitch, and with the length reset neither block is
    // split.
    for (const bool felting : {true, false}) {
        auto list = Design("C,R,C,R", {}, {"felt", "plain"});
        CEmbThread needle = Thread("felt");
        needle.colourEffect = std::make_shared<QorSoftware::Qh4::CE_FeltingNeedle>();
        At<SColourStitch>(*list, 0).SetEmbThread(needle);
        Script(*list, 1, {N(0, 0), N(40, 0)});
        Script(*list, 3, {N(0, 0), N(40, 0)});
        CreateStitchesParams params;
        if (!felting)
            params.feltingNeedleLength.reset();
        CEmbSubDesign d;
        list->CreateStitches(params, &d);
        const std::string split = "n0,0 n4,0 n8,0 n12,0 n16,0 n20,0 n24,0 n28,0 n32,0 n36,0 n40,0";
        EXPECT_EQ(Dump(d), std::string("c0,0:felt ") + (felting ? split : "n0,0 n40,0") + " c0,0:plain n0,0 n40,0");
    }
}
