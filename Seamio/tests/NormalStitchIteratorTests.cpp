/*
 * Drives the stitch iterator of a normal pattern through positioning, walking, scaling, mirroring
 * and copying, and compares what it yields with hand-worked moves. The first fixture builds the
 * iterator on a FakePattern, whose fields a test changes and then announces with
 * notifyPropertyStatusChanged. A second fixture installs the iterators and obtains them from
 * factory-made patterns, once with two threads at work on one pattern. The last test checks two
 * forward readers of the stitch bytes against each other, step by step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
// Moves (100, 0), (10, 5), (-110, 5), (20, 10): needle from 0 over 100 and 110 back to 0 and 20.
const std::vector<unsigned char> kMoves {100, 0, 10, 5, 0x92, 5, 20, 10};
// Side motion: (10, 20, 3) then (-10, 20, -3), extended records with a side step.
const std::vector<unsigned char> kSide {0x80, 0x23, 10, 20, 3, 0x80, 0x03, 0x80, 0x23, 0xF6, 20, 0xFD, 0x80, 0x03};
// Stitches (10, 20), (0, 30) and a closing (0, 40) of command 7.
const std::vector<unsigned char> kClosed {10, 20, 0, 30, 0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11};

using Iterator = SDS_StitchIteratorNormalPattern;

// gErrorLog is a bare pointer to a member, so TearDown clears it before the log is destroyed with
// the fixture.
class NormalStitchIterator : public ::testing::Test {
protected:
    void SetUp() override { gErrorLog = &errors; }
    void TearDown() override { gErrorLog = nullptr; }
    // The iterator is handed the pattern's address and mutex, so a test declares the pattern first
    // and the iterator is destroyed before it. With the dynamic flag seven refresh bits (0x7F) are
    // switched on, so a notified change takes effect without Refresh.
    std::unique_ptr<Iterator> make(FakePattern& p, unsigned int flags = 0x07, unsigned int adjust = 1)
    {
        p.baseline = adjust;
        auto it = std::make_unique<Iterator>(&p, p.mutex, adjust, flags);
        if (flags & SDS_ITERATOR_DYNAMIC) it->SetAutoRefreshMode(0x7F);
        return it;
    }
    bool reported(const std::string& text) const
    {
        for (const std::string& l : errors.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    SeamioTestLibrary library;
    RecordingErrorLog errors;
};
} // namespace

TEST_F(NormalStitchIterator, AFreshIteratorHasNoPosition)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p);
    // The answer 1 ends a loop over an unpositioned iterator at once, and this call is also the
    // one that writes the error checked next.
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_TRUE(reported("SDS_StitchIteratorNormalPattern") && reported("current position not initialized"));
    EXPECT_EQ(it->IsFirstStitch(SD_DIRECTION_FORWARD), 0);
    EXPECT_FALSE(it->FastNextStitch(SD_DIRECTION_FORWARD));
    EXPECT_EQ(it->NextStitch(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(Current(*it).command, 99u);
    EXPECT_EQ(it->GetCurrentStitchIndex(), 0u);
}

TEST_F(NormalStitchIterator, WalksForwardAndBackwardOverEveryStitch)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p);
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->IsFirstStitch(SD_DIRECTION_FORWARD), 1);
    std::vector<unsigned int> indexes;
    std::vector<Stitch> forward;
    while (!it->IsDone(SD_DIRECTION_FORWARD)) {
        indexes.push_back(it->GetCurrentStitchIndex());
        forward.push_back(Current(*it));
        if (!it->NextStitch(SD_DIRECTION_FORWARD)) break;
    }
    EXPECT_EQ(indexes, (std::vector<unsigned int> {1, 2, 3, 4}));
    EXPECT_EQ(forward, (std::vector<Stitch> {{100, 0, 0, 0}, {10, 5, 0, 0}, {-110, 5, 0, 0}, {20, 10, 0, 0}}));
    EXPECT_EQ(it->GetCurrentStitchIndex(), 5u);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    // The moves add up to 100 + 10 - 110 + 20 = 20 across and 0 + 5 + 5 + 10 = 20 along.
    EXPECT_EQ(it->getPosition(), (Coordinate3D_T<int>(20, 20, 0)));
    // A step past the end changes nothing and still succeeds.
    EXPECT_TRUE(it->FastNextStitch(SD_DIRECTION_FORWARD));
    EXPECT_EQ(it->GetCurrentStitchIndex(), 5u);

    // Starting backwards selects stitch 4 but reports the point where it begins: 100 + 10 - 110 =
    // 0 across and 0 + 5 + 5 = 10 along. The walk then leaves the index at 0, the counterpart of 5
    // at the other end.
    it->First(SD_DIRECTION_BACKWARD);
    EXPECT_EQ(it->GetCurrentStitchIndex(), 4u);
    EXPECT_EQ(it->getPosition(), (Coordinate3D_T<int>(0, 10, 0)));
    EXPECT_EQ(Walk(*it, SD_DIRECTION_BACKWARD), Reversed(forward));
    EXPECT_EQ(it->GetCurrentStitchIndex(), 0u);
    // Summed moves are the reported end.
    SD_GEOMETRIC_PROPERTIES g = it->GetGeometricProperties();
    EXPECT_EQ(g.endX, 20);
    EXPECT_EQ(g.endY, 20);
    EXPECT_EQ(g.stitchCount, 4);
}

TEST_F(NormalStitchIterator, MirrorsNegateAcrossAndLengthMirrorReverses)
{
    // A width mirror negates x and z and keeps y. A length mirror presents the stitches from last
    // to first, also with x and z negated: (-10, 20, -3) comes first as (10, 20, 3). These data
    // therefore look the same with and without it. With both mirrors the negations cancel and only
    // the order changes.
    struct Case {
        int mirrorWidth, mirrorLength;
        std::vector<Stitch> forward;
    };
    const std::vector<Case> cases {
        {0, 0, {{10, 20, 3, 0}, {-10, 20, -3, 0}}},
        {1, 0, {{-10, 20, -3, 0}, {10, 20, 3, 0}}},
        {0, 1, {{10, 20, 3, 0}, {-10, 20, -3, 0}}},
        {1, 1, {{-10, 20, -3, 0}, {10, 20, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrors " << c.mirrorWidth << c.mirrorLength);
        FakePattern p(Chunk(kSide));
        p.mirrorWidth = c.mirrorWidth;
        p.mirrorLength = c.mirrorLength;
        auto it = make(p, 0x01);
        std::vector<Stitch> forward = Walk(*it, SD_DIRECTION_FORWARD);
        EXPECT_EQ(forward, c.forward);
        EXPECT_EQ(Walk(*it, SD_DIRECTION_BACKWARD), Reversed(forward));
        it->First(SD_DIRECTION_FORWARD);
        EXPECT_EQ(it->IsFirstStitch(SD_DIRECTION_FORWARD), 1);
    }
}

TEST_F(NormalStitchIterator, KerningReplacesTheClosingFeed)
{
    // A length of 0 leaves the pattern's own length alone. The feeds of kClosed add up to 20 + 30
    // + 40 = 90, so a length of 180 is a scale of 2 and turns a kerning of 300 into 600. A kerning
    // of 0 replaces nothing.
    struct Case {
        std::vector<unsigned char> bytes;
        int kerning;
        unsigned int length;
        int lastFeed;
    };
    const std::vector<unsigned char> blank {0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11, 0, 10};
    const std::vector<Case> cases {
        {kClosed, 300, 0, 300},
        {kClosed, 0, 0, 40},
        // Twice the length: the kerning is scaled as the feed is.
        {kClosed, 300, 180, 600},
        // A blank character keeps its stored feed.
        {blank, 300, 0, 10},
    };
    for (const Case& c : cases) {
        FakePattern p(Chunk(c.bytes));
        if (c.length) p.length = c.length;
        auto it = make(p, 0x01);
        it->SetKerning(c.kerning);
        std::vector<Stitch> s = Walk(*it, SD_DIRECTION_FORWARD);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back().y, c.lastFeed) << c.kerning;
        EXPECT_EQ(Reversed(Walk(*it, SD_DIRECTION_BACKWARD)), s);
    }
    FakePattern p(Chunk(kClosed));
    auto it = make(p, 0x01);
    it->SetKerning(300);
    // The reported end counts the kerning in place of the closing feed: 20 + 30 + 300.
    EXPECT_EQ(it->GetGeometricProperties().endY, 350);
}

TEST_F(NormalStitchIterator, AWidthChangeBeforeTheStitchRunsFromWhereTheNeedleIs)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p, 0x01);
    ASSERT_EQ(it->getWidthScale(), Fraction(1, 1));
    // GoToStitch selects the stitch without fetching it, so the needle still stands at its start,
    // x 100, when the width changes. This one stitch must then absorb the whole difference.
    EXPECT_EQ(it->GoToStitch(2), 2u);
    EXPECT_EQ(it->getPosition().x, 100);
    p.width *= 2;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    EXPECT_EQ(it->getWidthScale(), Fraction(2, 1));
    // 2 x (100 + 10) - 100.
    EXPECT_EQ(Current(*it).x, 120);
    EXPECT_EQ(Current(*it).x, 120);
    // The correction is spent after one stitch; from here the plain scaled move applies, 2 x -110
    // = -220, starting at 220.
    it->NextStitch(SD_DIRECTION_FORWARD);
    EXPECT_EQ(Current(*it).x, -220);
    EXPECT_EQ(it->GetCurrentStitchPosition().x, 2 * 110);
}

TEST_F(NormalStitchIterator, AWidthChangeAfterTheStitchKeepsItAndMovesOnFromItsEnd)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p, 0x01);
    it->GoToStitch(2);
    // This fetch makes the difference to the test before: the stitch has been handed out, so its
    // move of 10 is fixed and the needle ends at 110 whatever the scale becomes.
    EXPECT_EQ(Current(*it).x, 10);
    p.width *= 2;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    EXPECT_EQ(Current(*it).x, 10);
    it->NextStitch(SD_DIRECTION_FORWARD);
    // From 110 at the old scale to 2 x 0 at the new one.
    EXPECT_EQ(Current(*it).x, -110);
    it->NextStitch(SD_DIRECTION_FORWARD);
    EXPECT_EQ(Current(*it).x, 40);
    // Once the needle is placed nothing is held back.
    it->GoToStitch(2);
    p.width /= 2;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    // This call has the needle taken as standing on the rescaled path, so the plain move of 10
    // comes out. Otherwise the stitch would run from 2 x 100 = 200 to 110, a move of -90.
    it->NeedleIsPositioned();
    EXPECT_EQ(Current(*it).x, 10);
}

TEST_F(NormalStitchIterator, ANeedleStartChangeMovesExactlyOneStitch)
{
    // The offset of 50 goes into the first stitch not yet handed out. If stitch 2 was fetched it
    // stays 10 and stitch 3 becomes -110 + 50 = -60; if not, stitch 2 becomes 10 + 50 = 60 and
    // stitch 3 keeps -110. Stitch 4 is 20 either way, because moves are relative.
    for (bool afterFetch : {true, false}) {
        FakePattern p(Chunk(kMoves));
        auto it = make(p, 0x01);
        it->GoToStitch(2);
        if (afterFetch) {
            EXPECT_EQ(Current(*it).x, 10);
        }
        p.needleStart += 50;
        p.notifyPropertyStatusChanged(SDS_CHANGE_NEEDLE_START);
        int offset = 0;
        it->GetGeometricProperties(offset);
        EXPECT_EQ(offset, 50);
        std::vector<int> xs;
        for (int i = 0; i < 3; ++i) {
            xs.push_back(Current(*it).x);
            it->NextStitch(SD_DIRECTION_FORWARD);
        }
        std::vector<int> expected = afterFetch ? std::vector<int> {10, -60, 20} : std::vector<int> {60, -110, 20};
        EXPECT_EQ(xs, expected);
    }
    // Not yet sewn and mirrored once: the offset's sign turns.
    FakePattern p(Chunk(kMoves));
    p.mirrorWidth = 1;
    auto it = make(p, 0x01);
    it->First(SD_DIRECTION_FORWARD);
    p.needleStart = 40;
    p.notifyPropertyStatusChanged(SDS_CHANGE_NEEDLE_START);
    int offset = 0;
    it->GetGeometricProperties(offset);
    EXPECT_EQ(offset, -40);
}

TEST_F(NormalStitchIterator, GoToStitchClampsToTheStitchesThereAre)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p);
    // Indexes count from 1, so 0 is raised to 1, and 9 is lowered to 4, the last stitch. The
    // return value is the index reached, not the one asked for.
    for (auto [index, reached] : std::vector<std::pair<unsigned int, unsigned int>> {{0, 1}, {1, 1}, {3, 3}, {9, 4}}) {
        EXPECT_EQ(it->GoToStitch(index), reached);
        EXPECT_EQ(it->GetCurrentStitchIndex(), reached);
    }
    FakePattern empty(Chunk({}));
    auto none = make(empty);
    // Even without stitches the clamp answers 1, so this value does not prove that a stitch
    // exists; IsDone has to be asked.
    EXPECT_EQ(none->GoToStitch(5), 1u);
    EXPECT_EQ(none->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(none->IsDone(SD_DIRECTION_BACKWARD), 1);
    EXPECT_TRUE(Walk(*none, SD_DIRECTION_BACKWARD).empty());
    EXPECT_EQ(it->GoToStitch(static_cast<ifcSDStitchIterator*>(nullptr)), 0u);
}

TEST_F(NormalStitchIterator, CloneCopyToAndGoToStitchLandOnTheSameStitchAndContinueAlike)
{
    FakePattern p(Chunk(kMoves));
    p.lengthBalance = 5;
    auto it = make(p);
    it->SetLengthBalanceMode(SD_BALANCE_MODE_1);
    it->GoToStitch(2);
    Current(*it);
    std::unique_ptr<SDS_IfcStitchIterator> clone(it->Clone());
    auto other = make(p);
    EXPECT_EQ(other->GoToStitch(static_cast<ifcSDStitchIterator*>(it.get())), 2u);
    auto rest = [](SDS_IfcStitchIterator& i) {
        std::vector<Stitch> out;
        while (!i.IsDone(SD_DIRECTION_FORWARD)) {
            out.push_back(Current(i));
            i.NextStitch(SD_DIRECTION_FORWARD);
        }
        return out;
    };
    // This runs the source to its end, so the clone and the second iterator must hold positions of
    // their own. The rest includes the current stitch, which makes three: 2, 3 and 4.
    std::vector<Stitch> expected = rest(*it);
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(rest(*clone), expected);
    EXPECT_EQ(rest(*other), expected);
    // Two threads copying between one pair in opposite directions finish.
    std::thread a([&] { for (int i = 0; i < 200; ++i) it->copyTo(other.get()); });
    std::thread b([&] { for (int i = 0; i < 200; ++i) other->copyTo(it.get()); });
    a.join();
    b.join();
}

TEST_F(NormalStitchIterator, FollowsItsPatternAsItsRefreshFlagsSay)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p, 0x01);
    it->SetAutoRefreshMode(0);
    int width = it->GetGeometricProperties().maxX - it->GetGeometricProperties().minX;
    p.width *= 2;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    EXPECT_EQ(it->GetGeometricProperties().maxX - it->GetGeometricProperties().minX, width);
    // With automatic refresh off, the change is only remembered as a pending bit; Refresh applies
    // it and clears the bit.
    EXPECT_EQ(it->getPendingStatus() & SDS_CHANGE_WIDTH, SDS_CHANGE_WIDTH);
    it->Refresh();
    EXPECT_EQ(it->GetGeometricProperties().maxX - it->GetGeometricProperties().minX, 2 * width);
    EXPECT_EQ(it->getPendingStatus(), 0u);

    it->SetAutoRefreshMode(SDS_REFRESH_WIDTH);
    p.width /= 2;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    EXPECT_EQ(it->GetGeometricProperties().maxX - it->GetGeometricProperties().minX, width);

    // A width mirror notified without a change stays pending.
    it->SetAutoRefreshMode(0x7F);
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH_MIRROR);
    EXPECT_EQ(it->getPendingStatus() & SDS_CHANGE_WIDTH_MIRROR, SDS_CHANGE_WIDTH_MIRROR);
    p.mirrorWidth = 1;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH_MIRROR);
    EXPECT_EQ(it->getPendingStatus() & SDS_CHANGE_WIDTH_MIRROR, 0u);
    EXPECT_EQ(it->GetScaleCenter(), it->GetGeometricProperties().startPosition + it->GetGeometricProperties().maxNeedleX);

    // A static iterator keeps what it took.
    auto fixed = make(p, 0x00);
    int before = fixed->GetGeometricProperties().maxX;
    p.width *= 3;
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    // Even an explicit Refresh must not pull the tripled width into an iterator made with flags
    // 0x00.
    fixed->Refresh();
    EXPECT_EQ(fixed->GetGeometricProperties().maxX, before);
}

TEST_F(NormalStitchIterator, FollowsALengthMirrorInTheMiddleOfAWalk)
{
    // The same stitch, now third from the new start, standing where the moves
    // presented before it end.
    struct Case {
        int mirrorWidth;
        Stitch stitch;
        Coordinate3D_T<int> position;
    };
    // Stitch 2 of 4 becomes number 4 - 2 + 1 = 3. Before it come the reversed moves (-20, 10) and
    // (110, 5), which end at (90, 15), and the stitch itself turns from (10, 5) into (-10, 5). A
    // width mirror on top flips the x signs again.
    for (const Case& c : std::vector<Case> {{0, {-10, 5, 0, 0}, {90, 15, 0}}, {1, {10, 5, 0, 0}, {-90, 15, 0}}}) {
        FakePattern p(Chunk(kMoves));
        p.mirrorWidth = c.mirrorWidth;
        auto it = make(p, 0x01);
        it->GoToStitch(2);
        p.mirrorLength = 1;
        p.notifyPropertyStatusChanged(SDS_CHANGE_LENGTH_MIRROR);
        EXPECT_EQ(it->GetCurrentStitchIndex(), 3u);
        EXPECT_EQ(Current(*it), c.stitch);
        EXPECT_EQ(it->getPosition(), c.position);
        std::vector<Stitch> presented = Walk(*it, SD_DIRECTION_FORWARD);
        EXPECT_EQ(presented[0].x + presented[1].x, c.position.x);
    }
}

TEST_F(NormalStitchIterator, CommandElevenStitchDataDoNotFollowWidthOrNeedleStartAtOnce)
{
    // (10, 20) with command 11.
    FakePattern p(Chunk({10, 20, 0x80, 0x31, 0x10, 0x05, 0x05, 0x80, 0x11}));
    ASSERT_NE(p.data->GetGeometricProperties().hasCommand11, 0);
    auto it = make(p, 0x01);
    it->SetAutoRefreshMode(0x7F);
    // The mode read back can differ from the mode set: 0x7F without 0x11 is 0x6E, so two of the
    // seven bits are dropped for such data.
    EXPECT_EQ(it->getAutoRefreshMode(), 0x6Eu);
}

TEST_F(NormalStitchIterator, AfterItsPatternIsGoneItReportsNotificationsAndKeepsWalking)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p, 0x01);
    p.deleted();
    errors.lines.clear();
    p.notifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    it->NotifyPropertyStatusChanged(SDS_CHANGE_WIDTH);
    EXPECT_TRUE(reported("notified w/o having a link to the pattern"));
    it->Refresh();
    EXPECT_EQ(Walk(*it, SD_DIRECTION_FORWARD).size(), 4u);
}

TEST_F(NormalStitchIterator, NewStitchDataTakeAwayThePosition)
{
    FakePattern p(Chunk(kMoves));
    auto it = make(p, 0x01);
    it->GoToStitch(3);
    p.data = Chunk(kClosed);
    p.notifyPropertyStatusChanged(0x1);
    it->Refresh();
    // An index into the old stitches would mean nothing in the new ones, so the iterator drops it
    // and must be positioned again.
    EXPECT_EQ(it->GetCurrentStitchIndex(), 0u);
    EXPECT_FALSE(it->isPositioned());
    EXPECT_EQ(it->GetGeometricProperties().stitchCount, p.data->GetGeometricProperties().stitchCount);
    errors.lines.clear();
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_TRUE(reported("current position not initialized"));
}

TEST_F(NormalStitchIterator, MalformedRecordsEndTheWalk)
{
    // The chunks break off inside a record, open a second record before the first is closed, or
    // hold a lone 0x80. Walk is limited to 64 stitches, so a count below 64 proves that the
    // iterator stopped by itself.
    const std::vector<std::vector<unsigned char>> chunks {
        {10, 0, 0x80, 0x21, 5, 5},
        {0x80, 0x21},
        {10, 0, 0x80, 0x23, 1, 2, 3, 0x80, 0x21, 7, 7},
        {0x80},
    };
    for (const auto& bytes : chunks) {
        // A length mirror reads the stored stitches in the opposite order, so the broken records
        // are met from both ends.
        for (int mirrorLength : {0, 1}) {
            FakePattern p(Chunk(bytes));
            p.mirrorLength = mirrorLength;
            auto it = make(p);
            EXPECT_LT(Walk(*it, SD_DIRECTION_FORWARD, 64).size(), 64u);
            EXPECT_LT(Walk(*it, SD_DIRECTION_BACKWARD, 64).size(), 64u);
            it->GoToStitch(1000);
            it->GoToStitch(2);
        }
    }
}

TEST_F(NormalStitchIterator, BalanceValuesBeyondTheirRangeAreClamped)
{
    for (int balance : {128, -128}) {
        FakePattern p(Chunk(kSide));
        p.lengthBalance = balance;
        p.widthBalance = balance;
        auto it = make(p);
        it->SetLengthBalanceMode(SD_BALANCE_MODE_1);
        it->SetWidthBalanceMode(SD_BALANCE_MODE_2);
        for (int i = 0; i < 3; ++i) {
            std::vector<Stitch> s = Walk(*it, SD_DIRECTION_FORWARD);
            ASSERT_EQ(s.size(), 2u);
            for (const Stitch& st : s) EXPECT_LE(std::abs(st.z), 1000);
        }
    }
}

namespace {
// The constructor body runs after the library and the factory exist and the destructor body before
// they go, so the iterators are installed only while the library lives.
class InstalledIterators : public ::testing::Test {
protected:
    InstalledIterators() { SDS_InstallIterators(); }
    ~InstalledIterators() override { SDS_UninstallIterators(); }
    SeamioTestLibrary library;
    SDS_NormalPatternFactory factory;
};
} // namespace

TEST_F(InstalledIterators, ANormalPatternWalksItsScaledStitches)
{
    std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
    std::unique_ptr<ifcSDStitchIterator> it(p->CreateStitchIterator());
    ASSERT_NE(it, nullptr);
    std::vector<Stitch> forward = Walk(*it, SD_DIRECTION_FORWARD);
    ASSERT_EQ(forward.size(), 3u);
    SD_GEOMETRIC_PROPERTIES g = it->GetGeometricProperties();
    // The steps are whole numbers after scaling, so adding them up exposes rounding that drifts
    // away from the reported end.
    int x = 0, y = 0;
    for (const Stitch& s : forward) {
        x += s.x;
        y += s.y;
    }
    EXPECT_EQ(x, g.endX);
    EXPECT_EQ(y, g.endY);
    EXPECT_EQ(g, p->GetGeometricProperties());
    EXPECT_EQ(Walk(*it, SD_DIRECTION_BACKWARD), Reversed(forward));
    // The static iterator stays as it was made.
    std::unique_ptr<ifcSDStitchIterator> fixed(p->CreateStaticStitchIterator());
    p->WidthInc();
    EXPECT_EQ(fixed->GetGeometricProperties(), g);
    EXPECT_NE(it->GetGeometricProperties().maxX - it->GetGeometricProperties().minX, g.maxX - g.minX);
}

TEST_F(InstalledIterators, OneThreadWalksWhileAnotherChangesThePattern)
{
    std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05, 0x0A, 0x02, 0xEC, 0x03}));
    std::unique_ptr<ifcSDStitchIterator> it(p->CreateStitchIterator());
    std::atomic<bool> stop {false};
    std::thread walker([&] {
        while (!stop) {
            // Ten bytes give five stitches, the most a walk may return here. The limit of 64 keeps
            // a walk that does not end from blocking the join.
            std::vector<Stitch> s = Walk(*it, SD_DIRECTION_FORWARD, 64);
            EXPECT_LE(s.size(), 5u);
        }
    });
    for (int i = 0; i < 200; ++i) {
        if (i % 2) p->WidthInc();
        else p->WidthDec();
        if (i % 7 == 0) p->WidthMirror();
        if (i % 11 == 0) p->LengthMirror();
    }
    // The walker has to be finished before the iterator and the pattern it uses go out of scope.
    stop = true;
    walker.join();
}

TEST(StitchDataForward, TheQuickForwardReadIsTheForwardRead)
{
    const std::vector<unsigned char> mixed {10, 20, 0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11, 0xF6, 0x05, 0x80, 0x23, 1, 2,
        3, 0x80, 0x03, 7, 7, 0x80};
    for (unsigned int type : {SD_STITCH_DATA_SDC001, SD_STITCH_DATA_COMMON, SD_STITCH_DATA_DESIGN}) {
        // The same bytes are read as three container types; they need not make sense in each, as
        // only agreement is tested. The arguments 3, 5 and 7 differ so that mixing them up would
        // show.
        RCPtr<SDC_StitchDataContainer> c = MakeContainer(type, mixed, 3, 5, 7);
        unsigned char* a = const_cast<unsigned char*>(c->getData());
        unsigned char* b = a;
        for (int i = 0; i < 20; ++i) {
            SD_STITCH_UM x, y;
            bool fa = c->GetNextStitch(a, SD_DIRECTION_FORWARD, x);
            bool fb = c->GetNextStitchForward(b, y);
            ASSERT_EQ(fa, fb) << type << " at " << i;
            // A true result means that no stitch was read. The values are therefore compared only
            // after false, while the pointers have to agree in both cases.
            ASSERT_EQ(a, b);
            if (!fa) {
                EXPECT_EQ(x.x, y.x);
                EXPECT_EQ(x.y, y.y);
                EXPECT_EQ(x.z, y.z);
                EXPECT_EQ(x.command, y.command);
            }
            if (fa) break;
        }
    }
}
