// The normal design factory: tie-in and tie-off, designs from patterns through
// a stand-in image generator, the conversion of pattern designs, and appliqué
// designs on a straight test shape with their window counts and block order.
#include <gtest/gtest.h>

#include <cmath>

#include "ColourBlockTestSupport.h"
#include "ShapeTestSupport.h"
#include "StitchDataTestSupport.h"
#include "Seamio/DesignElements/SDE_AppliqueDesign.h"
#include "Seamio/DesignElements/SDE_NormalDesignFactory.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/DesignElements/SDE_ThreadFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Containers/ifcImageGenerator.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeCurve.h"

using namespace colourblocktest;
using shapetest::Point;
using shapetest::PolylineShape;
using Stitches = SDE_NormalDesignFactory::StitchList;

namespace {

// Builds a stitch from whole numbers, converted to fixed point. The tests use command 0 for a
// plain move and 3 for a trim.
SD_STITCH_UM Um(int x, int y, SD_COMMAND command = 0)
{
    SD_STITCH_UM s;
    s.x = VFIXED(x);
    s.y = VFIXED(y);
    s.command = command;
    return s;
}

// Hands out one repetition's moves (0, -1000) four times per repetition; the
// factory turns y around.
class FakeSource : public ifcImageStitchSource {
public:
    int prepared = 0;
    std::size_t at = 0;
    std::vector<SD_STITCH_UM> moves;
    // One counter checks two things: a call with argument 0 adds 1, any other adds 100. Three
    // correct calls give 3, while one wrong argument among them would give 102.
    void Prepare(int, int argument) override { prepared += argument == 0 ? 1 : 100; }
    bool IsDone() const override { return at >= moves.size(); }
    // Valid only while IsDone() is false, since the index is not checked.
    void GetCurrentStitch(SD_STITCH_UM& s) const override { s = moves[at]; }
    void Next() override { ++at; }
};

// The generator owns the sources and hands out raw pointers. They stay valid, even as the vector
// grows, until the generator goes, so a test can inspect a source after the factory has finished
// with it.
class FakeGenerator : public ifcImageGenerator {
public:
    std::vector<std::unique_ptr<FakeSource>> sources;
    std::vector<unsigned short> repetitions;
    ifcImageStitchSource* CreateStitchSource(ifcSDSewingIterator* iterator, unsigned short count, unsigned short) override
    {
        if (!iterator) return nullptr;
        repetitions.push_back(count);
        auto source = std::make_unique<FakeSource>();
        // Four moves for each repetition, so a count of 3 gives 12 moves.
        for (unsigned int i = 0; i < 4u * count; ++i) source->moves.push_back(Um(0, -1000));
        sources.push_back(std::move(source));
        return sources.back().get();
    }
};

// A shape that counts the windows it is asked to lay, in its copies too.
class CountingShape : public PolylineShape {
public:
    // The vector is held by reference, so copies made through Clone() report to the same one. It
    // must outlive the shape and its copies.
    CountingShape(std::vector<shapetest::ControlPoint> points, std::vector<std::size_t>& counts)
        : PolylineShape(std::move(points)), m_counts(counts) {}
    // Without this override a clone would be a plain PolylineShape, and windows laid on the
    // factory's copy would go uncounted.
    CountingShape* Clone() const override { return new CountingShape(*this); }
    int Align(bool reserved, std::list<Window_T<float>>& windows) override
    {
        // The size is noted before the base class gets the list, which it receives by non-const
        // reference and may change.
        m_counts.push_back(windows.size());
        return PolylineShape::Align(reserved, windows);
    }

private:
    std::vector<std::size_t>& m_counts;
};

class NormalDesignFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDS_InstallIterators();
        // The global points at a member of this fixture, so TearDown clears it before the
        // generator is destroyed.
        gIfcImageGenerator = &generator;
    }
    void TearDown() override
    {
        gIfcImageGenerator = nullptr;
        SDS_UninstallIterators();
    }
    // Designs are locals of the tests and must all be gone by now; a node left in the registry
    // fails here.
    ~NormalDesignFactory() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }
    // A normal pattern of three stitches forward.
    std::unique_ptr<ifcSDPattern> pattern(unsigned int repetitions = 2)
    {
        ifcSDNormalPatternCreate* p = normals.Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        // The settings are read, changed in one field and written back, so the others keep their
        // values.
        SD_SETTING s = p->GetUserSettings();
        s.maxNumberOfRepetitions = repetitions;
        p->SetUserSettings(s);
        return std::unique_ptr<ifcSDPattern>(p);
    }
    static std::size_t blocks(ifcSDDesign* d)
    {
        // Neither cast is checked at run time: the argument must be a normal design and not null.
        return static_cast<std::size_t>(static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(d))->GetNumColourBlocks());
    }

    // Declared first and so destroyed last, after the factories and the mutex.
    SeamioTestLibrary library {true};
    SDS_NormalPatternFactory normals;
    SDE_ThreadFactory threads;
    FakeGenerator generator;
    SDE_NormalDesignFactory factory;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
};

} // namespace

TEST_F(NormalDesignFactory, TieInAndTieOffRunAlongTheFirstAndLastRealMove)
{
    // Neither stitch moves, so there is no direction to tie along and the list stays as it is.
    Stitches still {Um(0, 0), Um(0, 0, 3)};
    factory.insertFixFirstAndLastIfNeeded(still);
    EXPECT_EQ(still.size(), 2u);

    Stitches list {Um(0, 0, 3), Um(3000, 4000), Um(0, -1000), Um(0, 0, 3)};
    factory.insertFixFirstAndLastIfNeeded(list);
    // Four stitches are added at each end of the four given ones. The first real move, (3000,
    // 4000), is 5000 long; 500 along it is (300, 400), and the sign alternates so that the four
    // add up to nothing and the start stays where it was.
    ASSERT_EQ(list.size(), 12u);
    for (int i = 0; i < 4; ++i) {
        const float sign = i % 2 ? -1.0f : 1.0f;
        EXPECT_NEAR(float(list[i].x), sign * 300, 0.5) << i;
        EXPECT_NEAR(float(list[i].y), sign * 400, 0.5) << i;
    }
    // Indices 4 to 7 are the original list, so its closing trim is at 7 and the tie-off comes
    // after it.
    EXPECT_EQ(list[7].command, 3);
    // The last real move is (0, -1000), so the tie-off first steps 500 back against it, then to
    // and fro.
    const int expected[] = {500, -500, 500, -500};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[8 + i].x, VFIX_0);
        EXPECT_NEAR(float(list[8 + i].y), expected[i], 0.5) << i;
    }
}

TEST_F(NormalDesignFactory, PatternBecomesOneCentredBlockOfOneColour)
{
    std::unique_ptr<ifcSDPattern> p = pattern(3);
    ASSERT_NE(p->GetTaperingPatternIfc(), nullptr);
    std::unique_ptr<ifcSDDesign> d(factory.Create(p.get()));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(blocks(d.get()), 1u);
    // One source is asked for all three repetitions, not one source for each.
    EXPECT_EQ(generator.repetitions, (std::vector<unsigned short> {3}));
    // The source was prepared once per repetition, each time with argument 0.
    EXPECT_EQ(generator.sources.back()->prepared, 3);
    auto* normal = static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(d.get()));
    SDE_ColourBlockDesign* block = normal->getItsColourBlockAt(0);
    const Rect_T<int> b = block->GetProperties().BoundaryWindow;
    // Opposite edges of a centred block cancel out; one unit is left for rounding.
    EXPECT_LE(std::abs(b.x1 + b.x2), 1);
    EXPECT_LE(std::abs(b.y1 + b.y2), 1);
    // 12 moves and 8 fix stitches
    EXPECT_EQ(block->GetProperties().NumberOfStitches, 20u);
    ASSERT_NE(block->GetThread(), nullptr);
    EXPECT_EQ(block->GetThread()->GetNumberOfColours(), 1);
}

TEST_F(NormalDesignFactory, AutomaticRepetitionsNeedAnAdvancingPattern)
{
    // A limit of 0 leaves the number of repetitions to the factory.
    std::unique_ptr<ifcSDPattern> p = pattern(0);
    const SD_GEOMETRIC_PROPERTIES G = p->GetGeometricProperties();
    std::unique_ptr<ifcSDDesign> d(factory.Create(p.get()));
    // The outcome hangs on the pattern's own advance. When it moves forward one repetition is
    // made; otherwise the factory gives up before it asks the generator for anything.
    if (G.endY > 0) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(generator.repetitions, (std::vector<unsigned short> {1}));
    } else {
        EXPECT_EQ(d, nullptr);
        EXPECT_TRUE(generator.repetitions.empty());
    }
    // The generator takes a count of 16 bits, at most 65535. Cut down to that, 70000 would quietly
    // become 4464, so the factory must refuse it.
    std::unique_ptr<ifcSDPattern> many = pattern(70000);
    EXPECT_EQ(factory.Create(many.get()), nullptr);
}

TEST_F(NormalDesignFactory, WithoutAGeneratorPatternsMakeNothing)
{
    gIfcImageGenerator = nullptr;
    std::unique_ptr<ifcSDPattern> p = pattern();
    EXPECT_EQ(factory.Create(p.get()), nullptr);
    SDE_PatternDesign source(mutex);
    // The design gets a clone, as p remains owned by its unique_ptr.
    source.SetPattern(p->Clone());
    // The cast selects the overload that converts a design, as a pattern design could otherwise be
    // taken for its own type.
    EXPECT_EQ(factory.Create(static_cast<ifcSDDesign const*>(&source)), nullptr);
    PolylineShape line({Point(0, 0), Point(20000, 0)});
    // Lines along the shape need no generator: with no cover pattern, the placement line and the
    // running attachment still give two blocks.
    std::unique_ptr<ifcSDDesign> d(factory.Create(&line, AffineTransform(), nullptr, AffineTransform(), true,
        SD_APPLIQUE_ATTACHEMENT_RUNNING));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(blocks(d.get()), 2u);
}

TEST_F(NormalDesignFactory, OnlyPatternDesignsAreConverted)
{
    SDE_NormalDesign normal(mutex);
    designtest::TestComposite composite(mutex);
    EXPECT_EQ(factory.Create(static_cast<ifcSDDesign const*>(&normal)), nullptr);
    EXPECT_EQ(factory.Create(static_cast<ifcSDDesign const*>(&composite)), nullptr);
    // A bare nullptr would fit several overloads, so the cast is needed here to choose one.
    EXPECT_EQ(factory.Create(static_cast<ifcSDDesign const*>(nullptr)), nullptr);
    SDE_PatternDesign source(mutex);
    source.SetPattern(pattern()->Clone());
    source.SetPosition(Coordinate_T<int>(700, 800));
    std::unique_ptr<ifcSDDesign> d(factory.Create(static_cast<ifcSDDesign const*>(&source)));
    ASSERT_NE(d, nullptr);
    // The converted design takes over the position of its source.
    EXPECT_EQ(d->GetPosition(), Coordinate_T<int>(700, 800));
    EXPECT_EQ(blocks(d.get()), 1u);
}

TEST_F(NormalDesignFactory, AppliqueBlocksFollowPlacementAttachmentAndCover)
{
    PolylineShape line({Point(1000, 500), Point(41000, 500)});
    std::unique_ptr<ifcSDPattern> p = pattern(1);
    struct Case {
        bool placement;
        int kind;
        bool withPattern;
        std::size_t blocks;
    } cases[] = {
        {true, 1, false, 2}, {false, 3, false, 0}, {true, 0, true, 3}, {false, 2, true, 2}, {true, 9, false, 1},
        {true, 1, true, 3},
    };
    // The count is one block for the placement line, one for the attachment and one for the cover.
    // Kinds 0, 1 and 2 add an attachment; 3 and the unknown 9 add none. So {false, 2, true} gives
    // 2 and {false, 3, false} gives an empty design, not null.
    for (Case const& c : cases) {
        const auto kind = static_cast<SD_APPLIQUE_ATTACHEMENT_TYPE>(c.kind);
        // a repetition of 10 mm along the line
        AffineTransform scale;
        // Stretches the pattern's advance to 10000, so four repetitions fit the line of 40000. The
        // advance must not be zero.
        scale.Scale(1.0f, 10000.0f / float(p->GetGeometricProperties().endY));
        std::unique_ptr<ifcSDDesign> d(factory.Create(&line, AffineTransform(), c.withPattern ? p.get() : nullptr,
            scale, c.placement, kind));
        ASSERT_NE(d, nullptr) << c.kind;
        EXPECT_EQ(blocks(d.get()), c.blocks) << c.kind;
        bool placement = false, cover = false;
        SD_APPLIQUE_ATTACHEMENT_TYPE got = SD_APPLIQUE_ATTACHEMENT_NONE;
        d->GetNormalDesignIfc()->GetAppliqueDesignIfc()->GetType(placement, got, cover);
        EXPECT_EQ(placement, c.placement);
        // The kind is reported as it was passed in, even the unknown 9.
        EXPECT_EQ(got, kind);
        EXPECT_EQ(cover, c.withPattern) << c.kind;
        auto* normal = static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(d.get()));
        if (c.placement) {
            // The placement line is the first block and starts at the first point of the shape,
            // which becomes its offset.
            EXPECT_EQ(normal->getItsColourBlockAt(0)->GetOffset(), Coordinate_T<int>(1000, 500));
        }
        // placement line, then attachment, then cover: a triple attachment has
        // three times the line's main stitches, the cover stands last
        if (c.placement && c.kind == 1) {
            // The test asks for more than twice the stitches, not exactly three times, because
            // only the main stitches are tripled.
            EXPECT_GT(normal->getItsColourBlockAt(1)->GetProperties().NumberOfStitches,
                2 * normal->getItsColourBlockAt(0)->GetProperties().NumberOfStitches);
        }
        if (c.withPattern) {
            EXPECT_NE(normal->getItsColourBlockAt(normal->GetNumColourBlocks() - 1)->GetOffset(), Coordinate_T<int>(1000, 500));
        }
    }
    // the caller's shape is never changed, so a second call makes the same
    AffineTransform move;
    // The start at 1000 is moved to 6000. Had the first call moved the caller's shape itself, the
    // second would start at 11000.
    move.Translate(5000.0f, 0.0f);
    std::unique_ptr<ifcSDDesign> a(factory.Create(&line, move, nullptr, AffineTransform(), true, SD_APPLIQUE_ATTACHEMENT_NONE));
    std::unique_ptr<ifcSDDesign> b(factory.Create(&line, move, nullptr, AffineTransform(), true, SD_APPLIQUE_ATTACHEMENT_NONE));
    shapetest::ControlPoint first;
    line.GetControlPointAt(0, first);
    EXPECT_EQ(first.x, 1000);
    EXPECT_TRUE(line.transforms.empty());
    EXPECT_EQ(static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(b.get()))->getItsColourBlockAt(0)->GetOffset(),
        Coordinate_T<int>(6000, 500));
}

TEST_F(NormalDesignFactory, CoverWindowsAreTheRepetitionsThatFitRounded)
{
    std::unique_ptr<ifcSDPattern> p = pattern(1);
    const int endY = p->GetGeometricProperties().endY;
    // The scales below divide by this value.
    ASSERT_NE(endY, 0);
    struct Case {
        int span;
        std::size_t windows;
    } cases[] = {{30000, 3}, {15000, 7}, {-15000, 0}};
    for (Case const& c : cases) {
        std::vector<std::size_t> counts;
        CountingShape line({Point(0, 0), Point(100000, 0)}, counts);
        AffineTransform t;
        // Scales the advance to the wanted span. On the line of 100000, 30000 fits 3.33 times and
        // gives 3 windows, 15000 fits 6.67 times and gives 7. The negative span turns the pattern
        // around.
        t.Scale(1.0f, float(c.span) / float(endY));
        std::unique_ptr<ifcSDDesign> d(factory.Create(&line, AffineTransform(), p.get(), t, false, SD_APPLIQUE_ATTACHEMENT_NONE));
        ASSERT_NE(d, nullptr) << c.span;
        if (c.windows) {
            // The single entry also shows that the windows were laid in one call, on a copy that
            // shares this vector.
            EXPECT_EQ(counts, (std::vector<std::size_t> {c.windows})) << c.span;
            EXPECT_EQ(blocks(d.get()), 1u);
        } else {
            // a repetition running back along the line makes no cover
            EXPECT_TRUE(counts.empty());
            EXPECT_EQ(blocks(d.get()), 0u);
        }
    }
    // more repetitions than a count of 16 bits holds are refused
    std::vector<std::size_t> counts;
    CountingShape line({Point(0, 0), Point(500000, 0)}, counts);
    AffineTransform tiny;
    // Here a repetition is only one unit long, so the line would need 500000 of them, far above
    // 65535.
    tiny.Scale(1.0f, 1.0f / float(std::abs(endY)));
    EXPECT_EQ(factory.Create(&line, AffineTransform(), p.get(), tiny, false, SD_APPLIQUE_ATTACHEMENT_NONE), nullptr);
}

TEST_F(NormalDesignFactory, WindowsWithTheTrimFlagEndInATrim)
{
    std::unique_ptr<ifcSDPattern> p = pattern(1);
    // The windows start out zeroed, so only the first carries the trim flag.
    std::list<Window_T<float>> windows(2);
    windows.front().CentreX = 1000;
    windows.front().Flags = 2;
    windows.back().CentreX = 9000;
    Stitches out;
    factory.getStitchesFromWindows(p.get(), AffineTransform(), windows, out);
    // the first move to the first window, its moves but the last, the trim,
    // then the held move reaching the second window, its moves but the last
    ASSERT_EQ(out.size(), 1u + 3u + 1u + 1u + 3u);
    EXPECT_EQ(out[4].command, 3);
    EXPECT_EQ(out[0].x, VFIXED(1000));
    // the held move: the first window's last move plus the way on to the second start
    long long x = 0;
    // Stitches are relative, so the sum of the first six is the place reached, which must be the
    // second window's centre at 9000.
    for (std::size_t i = 0; i < 6; ++i) x += static_cast<int>(out[i].x);
    EXPECT_EQ(x, 9000);
}

// The appliqué goldens, checked again over a real curve shape: a straight
// Bezier piece gives the blocks, offsets, extents and cover of the test shape.
TEST_F(NormalDesignFactory, AppliqueOverARealShapeMatchesTheTestShape)
{
    // Both shapes run from (1000, 500) to (41000, 500), so differences can come only from how the
    // shape is walked.
    PolylineShape line({Point(1000, 500), Point(41000, 500)});
    SDE_EmbroideryShapeCurve real;
    real.SetType(ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
    ifcSDEmbroideryShape::ControlPoint_T a = Point(1000, 500), b = Point(41000, 500, true, false);
    a.parameter = b.parameter = VFIXED(0);
    real.SetControlPoints({a, b});
    std::unique_ptr<ifcSDPattern> p = pattern(1);
    AffineTransform scale;
    scale.Scale(1.0f, 10000.0f / float(p->GetGeometricProperties().endY));
    // Four kinds, each with and without a cover, make eight pairs of designs, all with a placement
    // line.
    for (int kind : {0, 1, 2, 3}) {
        for (bool withPattern : {false, true}) {
            const auto k = static_cast<SD_APPLIQUE_ATTACHEMENT_TYPE>(kind);
            ifcSDPattern const* cover = withPattern ? p.get() : nullptr;
            std::unique_ptr<ifcSDDesign> x(factory.Create(&line, AffineTransform(), cover, scale, true, k));
            std::unique_ptr<ifcSDDesign> y(factory.Create(&real, AffineTransform(), cover, scale, true, k));
            ASSERT_NE(x, nullptr);
            ASSERT_NE(y, nullptr);
            auto* nx = static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(x.get()));
            auto* ny = static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(y.get()));
            // The loop below uses one count to index both designs, so it must stop here when the
            // counts differ.
            ASSERT_EQ(nx->GetNumColourBlocks(), ny->GetNumColourBlocks()) << kind << withPattern;
            const int count = nx->GetNumColourBlocks();
            for (int i = 0; i < count; ++i) {
                SD_DESIGN_PROPERTIES px = nx->getItsColourBlockAt(i)->GetProperties();
                SD_DESIGN_PROPERTIES py = ny->getItsColourBlockAt(i)->GetProperties();
                // The lines along the shape stitch its line points, which lie
                // closer on the curve (130 a piece in the copy the factory
                // makes): they cover the same stretch. The cover is the same.
                if (withPattern && i == count - 1) EXPECT_EQ(px.NumberOfStitches, py.NumberOfStitches) << kind;
                // The edges may differ by 1000, a fortieth of the line's length, because the two
                // shapes place their line points differently.
                EXPECT_NEAR(px.BoundaryWindow.x1, py.BoundaryWindow.x1, 1000) << kind << withPattern << i;
                EXPECT_NEAR(px.BoundaryWindow.x2, py.BoundaryWindow.x2, 1000) << kind << withPattern << i;
                EXPECT_NEAR(px.BoundaryWindow.y1, py.BoundaryWindow.y1, 1000) << kind << withPattern << i;
                EXPECT_NEAR(px.BoundaryWindow.y2, py.BoundaryWindow.y2, 1000) << kind << withPattern << i;
                // Offsets get no such tolerance: both shapes must place each block at exactly the
                // same point.
                EXPECT_EQ(nx->getItsColourBlockAt(i)->GetOffset(), ny->getItsColourBlockAt(i)->GetOffset());
            }
        }
    }
}
