/*
 * Drives the controller through its interface and follows it by its notifications. Setters mark
 * the border, the words or both as dirty and start jobs on a worker thread; the tests wait for the
 * ready notes and then read the designs. Heard records the notes, and Gate blocks the fake
 * letterer so that a test can act while a job is running. Receivers have to outlive the
 * controller, and a fake has to be installed before the setter that starts a job using it. The
 * closing tests turn shape trees and file bytes into shapes.
 */
#include "WordSculpt/WordSculptController.h"

#include "Fundamentals/ProcessingQueue.h"

#include "WordSculpt/tests/FakeBwdShapeExchange.h"
#include "WordSculpt/tests/FakeLettering.h"
#include "WordSculpt/tests/WordFonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::WordSculpt;
using WordSculptTest::BezierPath;
using WordSculptTest::CurvePath;
using WordSculptTest::FakeExchange;
using WordSculptTest::FakeLettering;
using Controller = IWordSculptController;

namespace {

using namespace std::chrono_literals;

// What a receiver was told, safe from the worker.
struct Heard {
    // Guards notes, which the worker may extend while the test thread reads them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<Controller::ENotification, Controller::Flags>> notes;

    // The returned function keeps a plain pointer to this object, so the object must live as long
    // as a controller may call it. Notes are kept in order of arrival.
    Controller::Receiver Receiver()
    {
        return [this](Controller*, Controller::ENotification what, Controller::Flags flags) {
            std::lock_guard<std::mutex> lock(mutex);
            notes.emplace_back(what, std::move(flags));
            changed.notify_all();
        };
    }
    // Counts from the start of the recording, not since the last call, so a second round of notes
    // has to be awaited with a total of 2.
    int Count(Controller::ENotification what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& note : notes)
            n += note.first == what ? 1 : 0;
        return n;
    }
    std::size_t Size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notes.size();
    }
    // Bounded: a test that fails waits at most this long.
    bool WaitFor(Controller::ENotification what, int count = 1)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before waiting, so a note that came earlier is not missed. It
        // counts by hand because Count would lock the mutex this thread already holds. After 20
        // seconds without enough notes the result is false.
        return changed.wait_for(lock, 20s, [&] {
            int n = 0;
            for (const auto& note : notes)
                n += note.first == what ? 1 : 0;
            return n >= count;
        });
    }
};

// Holds the lettering up until opened, so the worker is busy.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    bool entered = false;
    void Pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Announced before blocking, so that WaitEntered can tell the test that a job is now
        // inside the lettering.
        entered = true;
        cv.notify_all();
        // The time limit keeps a failing test from blocking the worker for good. Once opened the
        // gate stays open, so later jobs pass without waiting.
        cv.wait_for(lock, 20s, [&] { return open; });
    }
    bool WaitEntered()
    {
        // The flag is not reset, so this tells of the first job to arrive and says nothing about
        // later ones.
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, 20s, [&] { return entered; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        cv.notify_all();
    }
};

// Polls a state of the controller every millisecond for up to 20 seconds. A ready note alone may
// belong to an earlier change, so some tests also wait here for the state after the last one.
bool WaitUntil(const std::function<bool()>& done)
{
    // The steady clock is not affected by changes to the system time, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(WordSculptController, NewControllerIsUpToDateWithAnEmptyPreview)
{
    auto c = CreateWordSculptController();
    EXPECT_TRUE(c->IsDesignForBorderIsUpToDate());
    EXPECT_TRUE(c->IsDesignsForWordsIsUpToDate());
    // Asked before and after the preview because the preview call is what merges the designs. With
    // nothing to merge it returns null and leaves the total empty.
    EXPECT_TRUE(c->GetTotalDesigns().empty());
    EXPECT_FALSE(c->GetTotalDesignForPreview());
    EXPECT_TRUE(c->GetTotalDesigns().empty());
    EXPECT_FALSE(c->GetDesignForBorder());
    EXPECT_EQ(c->GetShapes().size(), MakeShapes().size());
    EXPECT_EQ(c->GetColorThemes().size(), 21u);
    EXPECT_EQ(c->GetRecommendedDefaultFontUUID(), L"948ce860a10749d289da4a1358ce3f8d");
    EXPECT_FALSE(c->IsDirtyUpdateMuted());
    EXPECT_NE(c->GetSizeOfCurrentShape(false), (CommonTypes::SizeI{1, 1}));
}

TEST(WordSculptController, TokensCountFromOne)
{
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    EXPECT_EQ(c->RegisterNotificationReceiver(heard.Receiver()), 1u);
    EXPECT_EQ(c->RegisterNotificationReceiver(heard.Receiver()), 2u);
    c->UnregisterNotificationReceiver(1);
    c->UnregisterNotificationReceiver(77);
    // The same recorder was registered twice. One note means that token 1 is gone, token 2 is
    // still served and the unknown token 77 did no harm.
    c->SetMirror(true);
    // Read without waiting: the dirty note is expected before the setter returns.
    EXPECT_EQ(heard.Count(Controller::BorderDesignDirty), 1);
}

TEST(WordSculptController, EqualValuesStartNothing)
{
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    // The values are those a new controller already holds, so the table also records the defaults,
    // such as a size of 1000 by 1000 and a font size of 10. A margin of -1 starts nothing either,
    // and a seed without a number counts as no change.
    const std::vector<std::function<void()>> setters = {
        [&] { c->SetAngle(0); },
        [&] { c->SetWidth(1000); },
        [&] { c->SetHeight(1000); },
        [&] { c->SetText(L""); },
        [&] { c->SetUpperCaseOnly(false); },
        [&] { c->SetUseWordsOnlyOnce(false); },
        [&] { c->SetFontSize(10); },
        [&] { c->SetMargin(0); },
        [&] { c->SetMargin(-1); },
        [&] { c->SetOrientation(Lettering::WordSculptSettings::Orientation(0)); },
        [&] { c->SetMirror(false); },
        [&] { c->SetStitchType(EStitchType::None); },
        [&] { c->SetSeed(Seed{0, false}); },
        [&] { c->SetSeed(Seed{{}, false}); },
        [&] { c->SetShapeByIndex(0); },
        [&] { c->SetHoopSize(2000, 1000); },
        [&] { c->SetAllStitchProperties({}); },
        [&] { c->SetOneFontUUID("d1fdd49f71d14790975df307ab549e1e"); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i) {
        setters[i]();
        // Checked after each setter, so that the index in the message points to the one that sent
        // a note.
        EXPECT_EQ(heard.Size(), 0u) << "setter " << i;
    }
    EXPECT_TRUE(c->IsDesignForBorderIsUpToDate());
    EXPECT_TRUE(c->IsDesignsForWordsIsUpToDate());
}

TEST(WordSculptController, ChangesMarkTheirDesigns)
{
    struct Case {
        const char* name;
        std::function<void(Controller&)> set;
        // The number of dirty notes expected for each design, 0 or 1.
        int border, words;
    };
    // Angle and theme affect both designs, the text, margin, seed and font choices only the words,
    // and a stitch object only the border. Two rows start work although the stored value stays
    // equal: seed 0 with its second field true, and the null object for None, which a default set
    // of stitch properties already holds.
    const std::vector<Case> cases = {
        {"angle", [](Controller& c) { c.SetAngle(5); }, 1, 1},
        {"text", [](Controller& c) { c.SetText(L"x"); }, 0, 1},
        {"margin", [](Controller& c) { c.SetMargin(3); }, 0, 1},
        {"seed next", [](Controller& c) { c.SetSeed(Seed{0, true}); }, 0, 1},
        {"stitch object", [](Controller& c) { c.SetStitchProperties(EStitchType::None, nullptr); }, 1, 0},
        {"theme", [](Controller& c) { c.SetColorThemeByIndex(2); }, 1, 1},
        {"font usage", [](Controller& c) { c.SetFontUsage(EFontsUsage::AllFonts); }, 0, 1},
    };
    for (const Case& k : cases) {
        // Each row gets a new recorder and controller, so notes and changes from one row cannot
        // count in the next.
        Heard heard;
        auto c = CreateWordSculptController();
        c->RegisterNotificationReceiver(heard.Receiver());
        k.set(*c);
        EXPECT_EQ(heard.Count(Controller::BorderDesignDirty), k.border) << k.name;
        EXPECT_EQ(heard.Count(Controller::WordsDesignsDirty), k.words) << k.name;
    }
}

TEST(WordSculptController, OneFontUuidIsStoredSilentlyForAllFontsAndIgnoredOtherwise)
{
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    // Done before registering, so the dirty note of this change is not counted below.
    c->SetFontUsage(EFontsUsage::AllFonts);
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetOneFontUUID("abc");
    // The font usage's own job may still report its progress; the store itself dirties nothing.
    EXPECT_EQ(heard.Count(Controller::WordsDesignsDirty), 0);
    EXPECT_EQ(heard.Count(Controller::BorderDesignDirty), 0);
    // A value outside the two used here makes SetOneFontUUID ignore its argument. Going back to
    // OneFont then brings out the stored id, "abc" and not "def".
    c->SetFontUsage(EFontsUsage(9));
    c->SetOneFontUUID("def");
    c->SetFontUsage(EFontsUsage::OneFont);
    const auto fonts = c->GetFontUUIDsNames();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].first, L"abc");
}

TEST(WordSculptController, MutingChangingAndUnmutingStartsNothing)
{
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    // Muted setters store their values but mark nothing, and unmuting does not catch up. The
    // designs go on counting as up to date although angle and text have changed, so a caller who
    // wants them remade has to force an update.
    c->SetDirtyUpdateMuted(true);
    c->SetAngle(30);
    c->SetText(L"a, b");
    c->SetDirtyUpdateMuted(false);
    EXPECT_EQ(heard.Size(), 0u);
    EXPECT_TRUE(c->IsDesignForBorderIsUpToDate());
    EXPECT_TRUE(c->IsDesignsForWordsIsUpToDate());
}

TEST(WordSculptController, BorderWithoutAStitchObjectIsUpToDateWithNoBorderAndTheTotalComes)
{
    FakeLettering lettering;
    lettering.Install();
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetText(L"ab, cd");
    // The stitch type is still None, so the border job has nothing to sew. It must report ready
    // all the same, or anyone waiting for the border would wait in vain.
    c->ForceBorderDesignUpdate();
    ASSERT_TRUE(heard.WaitFor(Controller::BorderDesignReady));
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady));
    EXPECT_TRUE(c->IsDesignForBorderIsUpToDate());
    EXPECT_TRUE(c->IsDesignsForWordsIsUpToDate());
    EXPECT_FALSE(c->GetDesignForBorder());
    EXPECT_TRUE(c->GetTotalDesigns().empty()); // not merged yet
    // This call does the merging. The total then holds as many designs as there are words, because
    // the missing border adds no entry.
    const auto preview = c->GetTotalDesignForPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(c->GetTotalDesigns().size(), c->GetDesignsForWords().size());
    // Keeps the comparison above from passing as 0 equals 0.
    EXPECT_FALSE(c->GetDesignsForWords().empty());
}

TEST(WordSculptController, BorderAndWordsAreMadeAndMerged)
{
    FakeLettering lettering;
    lettering.Install();
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetStitchType(EStitchType::Running);
    c->SetText(L"one, two, three");
    // The two notes are awaited separately because nothing here fixes which job reports first.
    // WaitFor counts notes that have already come, so either order works.
    ASSERT_TRUE(heard.WaitFor(Controller::BorderDesignReady));
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady));
    ASSERT_TRUE(c->GetDesignForBorder());
    ASSERT_TRUE(c->GetTotalDesignForPreview());
    const auto total = c->GetTotalDesigns();
    ASSERT_FALSE(total.empty());
    // The border comes first in the total, and it is the same object and not a copy.
    EXPECT_EQ(total.front(), c->GetDesignForBorder());
    // A later ready notification after the merge tells the total is ready.
    c->ForceWordsDesignsUpdate();
    // The count of 2 includes the ready note from the first round.
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady, 2));
    // New words make the merged total invalid. It stays empty until the preview is asked for
    // again.
    EXPECT_TRUE(c->GetTotalDesigns().empty());
}

TEST(WordSculptController, MakesWordsInARealFontWithTheBuiltInLetterer)
{
    // Declared first so that it is destroyed last: the font folders and settings have to stay
    // while the controller exists.
    WordSculptTest::WordFonts fonts;
    Heard heard;
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetOneFontUUID(QorSoftware::Utf16ToUtf8(WordSculptTest::kSystemFont));
    c->SetFontSize(10);
    c->SetText(L"ABC, CAB, BA, CC");
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady));
    // The ready note may come from the job that the font change started before the text was set.
    // Only the up-to-date state shows that the last text has been lettered.
    ASSERT_TRUE(WaitUntil([&] { return c->IsDesignsForWordsIsUpToDate(); }));
    const auto words = c->GetDesignsForWords();
    ASSERT_FALSE(words.empty());
    for (const auto& design : words) {
        ASSERT_TRUE(design);
        EXPECT_GT(design->GetStitchCount(), 0u);
    }
}

TEST(WordSculptController, OnlyTheNewestOfSeveralWaitingWordsGenerationsRuns)
{
    FakeLettering lettering;
    Gate gate;
    lettering.gate = [&] { gate.Pass(); };
    lettering.Install();
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetText(L"first");
    // The first job has to be inside the lettering before more texts follow. If it were still
    // waiting, it could be replaced as well, and only one start would be counted.
    ASSERT_TRUE(gate.WaitEntered());
    for (int i = 0; i < 5; ++i)
        c->SetText(L"word" + std::to_wstring(i));
    gate.Open();
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady));
    ASSERT_TRUE(WaitUntil([&] { return c->IsDesignsForWordsIsUpToDate(); }));
    // The first job's report was stale; of the five waiting only the newest ran.
    EXPECT_EQ(heard.Count(Controller::WordsDesignsStarted), 2);
    // Six texts were set: "first" starts and is outdated while it runs, "word0" to "word3" are
    // replaced while waiting, and "word4" starts and reports. That makes two starts and one ready
    // note.
    EXPECT_EQ(heard.Count(Controller::WordsDesignsReady), 1);
}

TEST(WordSculptController, AFailingJobReportsAnEmptyDesignAndTheQueueGoesOn)
{
    FakeLettering lettering;
    lettering.throwOn = L"bad";
    lettering.Install();
    Heard heard; // outlives the controller that calls it
    auto c = CreateWordSculptController();
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetText(L"bad");
    // A failed job also ends with a ready note, so waiting code is released; the DesignFailed flag
    // is what sets it apart.
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady));
    {
        // The test reads notes directly here, so it has to take the lock itself. The extra block
        // releases it before the next changes, whose notes need the same mutex.
        std::lock_guard<std::mutex> lock(heard.mutex);
        const auto& last = heard.notes.back();
        ASSERT_TRUE(last.second);
        EXPECT_EQ(last.second->count(Controller::DesignFailed), 1u);
    }
    EXPECT_TRUE(c->GetDesignsForWords().empty());
    // A failure counts as finished work: the words are empty but up to date, and nothing is left
    // pending.
    EXPECT_TRUE(c->IsDesignsForWordsIsUpToDate());
    c->SetText(L"good");
    // The second ready note shows that the exception did not end the worker or block the jobs
    // after it.
    ASSERT_TRUE(heard.WaitFor(Controller::WordsDesignsReady, 2));
    EXPECT_FALSE(c->GetDesignsForWords().empty());
}

TEST(WordSculptController, DestroyedWhileItsJobRunsIsClean)
{
    FakeLettering lettering;
    Gate gate;
    lettering.gate = [&] { gate.Pass(); };
    lettering.Install();
    Heard heard;
    // Lives outside the inner block, because it is joined only after the controller has been
    // destroyed.
    std::thread opener;
    {
        auto c = CreateWordSculptController();
        c->RegisterNotificationReceiver(heard.Receiver());
        c->SetText(L"word");
        c->SetAngle(3);
        // Makes sure that a job is really running when the block ends and the controller is
        // destroyed.
        ASSERT_TRUE(gate.WaitEntered());
        // Opens the gate after the destructor returned; the running job ends on its worker.
        opener = std::thread([&] {
            std::this_thread::sleep_for(20ms);
            gate.Open();
        });
    }
    opener.join();
    // The job reads this test's gate and lettering: they stay until it has ended.
    JoinReleasedProcessingQueues();
    // No report reached the receivers after the controller was gone.
    EXPECT_EQ(heard.Count(Controller::WordsDesignsReady), 0);
}

// Closed by repeating the first point at the end.
const std::vector<CommonTypes::PointF> kClosedSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
// Each corner stands three times, which makes 4 x 3 = 12 points; the last three repeat the first
// three and close the path.
const std::vector<CommonTypes::PointF> kClosedTriples = {{0, 0},     {0, 0},     {0, 0},   {100, 0}, {100, 0},
                                                         {100, 0},   {50, 80},   {50, 80}, {50, 80}, {0, 0},
                                                         {0, 0},     {0, 0}};

TEST(WordSculptController, CatalogueShapeWrittenAndReadBackKeepsItsContoursWithThreePointsMore)
{
    Heard heard;
    FakeExchange exchange;
    exchange.Install();
    auto c = CreateWordSculptController();
    const std::vector<Shape> shapes = c->GetShapes();
    std::size_t index = 0;
    // Looks for the first shape with Bezier curves, since the comparison below needs them. The
    // check after the loop stops the test if there is none.
    while (index < shapes.size() && !shapes[index].bezierCurves)
        ++index;
    ASSERT_LT(index, shapes.size());
    c->SetShapeByIndex(uint32_t(index));
    const auto bytes = c->GetEditableBwdFileBytes();
    ASSERT_FALSE(bytes.empty());
    c->RegisterNotificationReceiver(heard.Receiver());
    c->SetDirtyUpdateMuted(true); // a forced update still runs
    // The result is an optional error, so false means that the shape was accepted.
    EXPECT_FALSE(c->SetShapeFromBwdFileBytes(bytes));
    EXPECT_EQ(heard.Count(Controller::WordsDesignsDirty), 1);
    EXPECT_EQ(heard.Count(Controller::BorderDesignDirty), 1);
    // Asking for the bytes of a shape that was read gives back the same bytes, so reading and
    // writing again changes nothing.
    EXPECT_EQ(c->GetEditableBwdFileBytes(), bytes);

    // Uses the values a new controller has, no mirror, angle 0 and 1000 by 1000, so these contours
    // are comparable with the written ones.
    const auto adjusted = shapes[index].GetAdjustedQorBezierCurves(false, 0, 1000, 1000);
    ASSERT_TRUE(adjusted);
    const auto back = BwdShape::ShapeFromTree(exchange.documents.back().second);
    ASSERT_TRUE(back.first);
    ASSERT_TRUE(back.first->bezierCurves);
    ASSERT_EQ(back.first->bezierCurves->size(), adjusted->size());
    int32_t left = std::numeric_limits<int32_t>::max(), right = std::numeric_limits<int32_t>::min();
    for (std::size_t k = 0; k < adjusted->size(); ++k) {
        // A written contour is closed by three more points, so one of n points comes back with n +
        // 3.
        EXPECT_EQ((*back.first->bezierCurves)[k].first.size(), (*adjusted)[k].first.size() + 3);
        for (auto p : (*back.first->bezierCurves)[k].first) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
    }
    // Opposite extremes that cancel out show that the shape is centred on x = 0, within half a
    // unit.
    EXPECT_LE(std::abs(left + right), 1);

    c->SetShapeByIndex(uint32_t(index)); // back to the catalogue shape
    const auto again = c->GetEditableBwdFileBytes();
    // Choosing a catalogue shape has to let go of the bytes that were read, even though both
    // describe the same outline.
    EXPECT_NE(again, bytes);
}

TEST(WordSculptController, ShapeFromBytesRefusesWhatIsNoClosedShape)
{
    using E = Controller::EShapeFromBwdError;
    auto nan = std::numeric_limits<float>::quiet_NaN();
    BwdNode group;
    // The six numbers are two rows of a matrix: x' = x + 10 and y' = y + 20. The corner (100, 100)
    // therefore ends at (110, 120), which is checked at the end.
    group.transform = {1, 0, 10, 0, 1, 20};
    // The open line comes first, to show that it is passed over and the closed square after it is
    // still found.
    group.children = {CurvePath({{0, 0}, {50, 0}}), CurvePath(kClosedSquare)};
    BwdNode deep;
    // Walks down while building 1000 nested levels. The pointer stays valid because each node gets
    // a single child and its list does not grow again.
    BwdNode* at = &deep;
    for (int i = 0; i < 1000; ++i) {
        at->children.emplace_back();
        at = &at->children.back();
    }
    struct Case {
        const char* name;
        BwdNode root;
        optional<E> error;
    };
    BwdNode noCurves;
    noCurves.kind = BwdNode::Kind::BezierPath;
    BwdNode badStates = BezierPath(kClosedTriples, 77);
    BwdNode mismatched = CurvePath(kClosedSquare);
    // One state fewer than there are points, so the two lists no longer match.
    mismatched.curves[0].second.pop_back();
    // NoPath means the tree has no path, NoClosedPath that no path qualifies as closed. NaN at
    // both ends is not closed, because NaN is not equal even to itself; NaN in the middle passes
    // that test and fails later as Unreadable. The same goes for 1e30, which is equal at both ends
    // but does not fit a 32-bit integer. Five and seven points are no multiple of three, while two
    // coincident points are enough for a plain curve.
    const std::vector<Case> cases = {
        {"only groups", BwdNode{}, E::NoPath},
        {"open curve", CurvePath({{0, 0}, {50, 0}}), E::NoClosedPath},
        {"no curves", noCurves, E::NoClosedPath},
        {"five points", BezierPath({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}), E::NoClosedPath},
        {"seven points", BezierPath({{0, 0}, {0, 0}, {0, 0}, {5, 5}, {5, 5}, {0, 0}, {0, 0}}), E::NoClosedPath},
        {"bad states", badStates, E::NoClosedPath},
        {"state count", mismatched, E::NoClosedPath},
        {"two coincident points", CurvePath({{3, 3}, {3, 3}}), {}},
        {"nan", CurvePath({{nan, 0}, {1, 1}, {nan, 0}}), E::NoClosedPath},
        {"huge", CurvePath({{1e30f, 0}, {1, 1}, {1e30f, 0}}), E::Unreadable},
        {"closed triples", BezierPath(kClosedTriples), {}},
        {"open then closed", group, {}},
        {"nan inside", CurvePath({{0, 0}, {nan, 1}, {0, 0}}), E::Unreadable},
        {"too deep", deep, E::Unreadable},
    };
    for (const Case& k : cases) {
        const auto result = BwdShape::ShapeFromTree(k.root);
        EXPECT_EQ(result.second, k.error) << k.name;
        // Exactly one of shape and error is set, so callers may test either.
        EXPECT_EQ(result.first.has_value(), !k.error.has_value()) << k.name;
    }
    const auto moved = BwdShape::ShapeFromTree(group);
    ASSERT_TRUE(moved.first && moved.first->curves);
    EXPECT_EQ((*moved.first->curves)[0].first[2], (CommonTypes::PointI{110, 120}));
}

TEST(WordSculptController, UnreadableBytesChangeNothing)
{
    Heard heard;
    auto c = CreateWordSculptController();
    // With no exchange installed there is nothing to decode bytes with, so reading fails and
    // writing gives no bytes.
    EXPECT_EQ(c->SetShapeFromBwdFileBytes({1, 2, 3}), Controller::EShapeFromBwdError::Unreadable);
    EXPECT_TRUE(c->GetEditableBwdFileBytes().empty());
    FakeExchange exchange;
    exchange.Install();
    c->RegisterNotificationReceiver(heard.Receiver());
    EXPECT_EQ(c->SetShapeFromBwdFileBytes({9, 9}), Controller::EShapeFromBwdError::Unreadable);
    // These bytes do decode, but they hold only an open line, so the error differs from that of
    // the unknown bytes above.
    EXPECT_EQ(c->SetShapeFromBwdFileBytes(exchange.Add(CurvePath({{0, 0}, {9, 9}}))),
              Controller::EShapeFromBwdError::NoClosedPath);
    // Refused input leaves the shape as it was, so neither design is marked dirty and no job
    // starts.
    EXPECT_EQ(heard.Size(), 0u);
}

} // namespace
