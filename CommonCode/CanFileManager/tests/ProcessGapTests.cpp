#include "CanFileManager/ShapeListProcessGapQh4.h"
#include "CanFileManager/tests/PipelineFakes.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

using namespace PipelineFakes;
using QorSoftware::optional;
using QorSoftware::Qh4::CEmbSubDesign;

namespace {

// Colour changes take the threads a, b, c... in order.
CEmbSubDesign Make(const std::vector<CEmbStitch>& stitches)
{
    CEmbSubDesign d;
    char code = 'a';
    for (const auto& s : stitches) {
        if (s.stitchType == EmbStitchType::ColourChange)
            d.AddColourStitch(Thread(std::string(1, code++)), s.pt);
        else
            d.AddStitch(s);
    }
    return d;
}

CEmbThread Felting()
{
    CEmbThread t = Thread("felt");
    t.colourEffect = std::make_shared<QorSoftware::Qh4::CE_FeltingNeedle>();
    return t;
}

struct Gap {
    std::vector<CEmbStitch> object;
    std::vector<CEmbThread> colours;
    std::vector<CEmbStitch> pending;
};

// Runs the gap processing before `g.object` with automatic ties, minimum gap 10 and
// tie length 8, and returns the design's dump.
std::string Sew(CEmbSubDesign& d, Gap& g, bool autoTies = true, optional<CEmbThread> thread = {})
{
    if (!thread && d.GetColourCount())
        thread = d.GetColour(d.GetColourCount() - 1);
    const int minGap = 10;
    const double tieLength = 8.0;
    ProcessGapBeforeCurrentObject(d, g.object.front().pt, g.object, g.colours, thread, g.pending, autoTies, minGap,
                                  tieLength);
    return Dump(d);
}

} // namespace

TEST(DirectionalTie, SewsTowardsThePointAndBack)
{
    CEmbSubDesign d = Make({N(5, 5), N(0, 0)});
    for (const auto& [towards, expected] : std::vector<std::pair<PointI, std::string>>{
             {{10, 0}, "n8,0 n2,0 n6,0 n0,0"},
             {{-10, 0}, "n-8,0 n-2,0 n-6,0 n0,0"},
             {{0, 3}, "n0,8 n0,2 n0,6 n0,0"}, // len is measured, not the distance to P
         }) {
        CEmbSubDesign target;
        auto tie = MakeAddDirectionalTieOffFunc<QorSoftware::Qh4::IEmbSubDesign>(&d, towards, 8.0);
        ASSERT_TRUE(tie);
        tie(target);
        EXPECT_EQ(Dump(target), expected);
    }
    EXPECT_FALSE(MakeAddDirectionalTieOffFunc<QorSoftware::Qh4::IEmbSubDesign>(&d, PointI{0, 0}, 8.0));
    CEmbSubDesign empty;
    EXPECT_FALSE(MakeAddDirectionalTieOffFunc<QorSoftware::Qh4::IEmbSubDesign>(&empty, PointI{1, 0}, 8.0));
    EXPECT_FALSE(MakeAddDirectionalTieOffFunc<QorSoftware::Qh4::IEmbSubDesign>(nullptr, PointI{1, 0}, 8.0));
}

TEST(AddTieAndTrim, TiesAlongEarlierStitchesAndTrimsAtTheEnd)
{
    CEmbSubDesign empty;
    EXPECT_FALSE(AddTieAndTrim(empty, true, 8.0, true));

    struct Case {
        std::vector<CEmbStitch> design;
        bool tie, trim;
        std::string added;
    };
    for (const auto& c : std::vector<Case>{
             {{N(0, 0), N(20, 0)}, true, true, " t20,0"}, // the first stitch is never the direction
             {{N(0, 0), N(0, 0), N(20, 0)}, true, true, " n12,0 n18,0 n14,0 n20,0 t20,0"},
             {{N(0, 0), N(10, 0), N(20, 0)}, true, false, " n12,0 n18,0 n14,0 n20,0"},
             {{N(0, 0), N(10, 0), N(20, 0)}, false, true, " t20,0"},
             {{N(0, 0), N(10, 0), N(20, 0)}, false, false, ""},
             {{N(0, 0), N(18, 0), N(20, 0)}, true, true, " t20,0"}, // all within the tie length
             {{N(0, 0), N(10, 0), C(20, 0)}, true, true, ""},
             {{N(0, 0), N(10, 0), T(20, 0)}, true, true, ""},
         }) {
        CEmbSubDesign d = Make(c.design);
        const std::string before = Dump(d);
        EXPECT_TRUE(AddTieAndTrim(d, c.tie, 8.0, c.trim));
        EXPECT_EQ(Dump(d), before + c.added) << before;
    }
}

TEST(ProcessGap, GapsFromTheMinimumOnAreTiedAndTrimmed)
{
    // Exactly the minimum gap is large: tie-off, trim, move, tie-in along the object.
    CEmbSubDesign large = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap g{{N(10, 0), N(30, 0)}, {}, {}};
    EXPECT_EQ(Sew(large, g), "n0,0 n-20,0 n0,0 n-8,0 n-2,0 n-6,0 n0,0 t0,0 n10,0 n18,0 n12,0 n16,0 n10,0");
    // One unit less is small: one plain stitch to the new start.
    CEmbSubDesign small = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap h{{N(9, 0), N(30, 0)}, {}, {A(1, 1)}};
    EXPECT_EQ(Sew(small, h), "n0,0 n-20,0 n0,0 n9,0");
    EXPECT_EQ(h.pending.size(), 1u); // left for the caller
}

TEST(ProcessGap, ColourChangesMoveToTheNextObjectAndMerge)
{
    // The design ends with a colour change: it moves to the next object's start.
    CEmbSubDesign moved = Make({N(0, 0), C(0, 0)});
    Gap g{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(moved, g), "n0,0 c50,0:a n58,0 n52,0 n56,0 n50,0");

    // Followed by an object that starts with one: one remains, with the object's colour.
    CEmbSubDesign merged = Make({N(0, 0), C(0, 0)});
    Gap h{{C(50, 0), N(70, 0)}, {Thread("x")}, {}};
    EXPECT_EQ(Sew(merged, h), "n0,0 c50,0:x n58,0 n52,0 n56,0 n50,0");
    EXPECT_EQ(merged.GetColourCount(), 1u);
    EXPECT_EQ(h.object.size(), 1u);
    EXPECT_TRUE(h.colours.empty());

    // A large gap to an object that starts with a colour change: tie-off, no trim,
    // the change at the new start and a tie-in in the new colour.
    CEmbSubDesign large = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap l{{C(50, 0), N(70, 0)}, {Thread("x")}, {A(3, 3)}};
    EXPECT_EQ(Sew(large, l), "n0,0 n-20,0 n0,0 n-8,0 n-2,0 n-6,0 n0,0 a3,3 c50,0:x n58,0 n52,0 n56,0 n50,0");
    EXPECT_TRUE(l.pending.empty());

    // A small gap: tie-off without trim and the colour change, no tie-in.
    CEmbSubDesign small = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap s{{C(5, 0), N(70, 0)}, {Thread("x")}, {}};
    EXPECT_EQ(Sew(small, s), "n0,0 n-20,0 n0,0 n-8,0 n-2,0 n-6,0 n0,0 c5,0:x");

    // The object starts where the design ends: only the tie-off before its colour change.
    CEmbSubDesign same = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap c{{C(0, 0), N(70, 0)}, {Thread("x")}, {}};
    EXPECT_EQ(Sew(same, c), "n0,0 n-20,0 n0,0 n-8,0 n-2,0 n-6,0 n0,0");
    CEmbSubDesign plain = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap p{{N(0, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(plain, p), "n0,0 n-20,0 n0,0");
}

TEST(ProcessGap, StopsMoveToTheNextObjectAfterTheTieOffAndTrim)
{
    CEmbSubDesign d = Make({N(0, 0), N(-20, 0), N(0, 0), S(0, 0)});
    Gap g{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(d, g), "n0,0 n-20,0 n0,0 n-8,0 n-2,0 n-6,0 n0,0 t0,0 n50,0 s50,0 n58,0 n52,0 n56,0 n50,0");

    // Without automatic ties: still the trim, the move and the stop.
    CEmbSubDesign quiet = Make({N(0, 0), N(-20, 0), N(0, 0), S(0, 0)});
    Gap q{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(quiet, q, false), "n0,0 n-20,0 n0,0 t0,0 n50,0 s50,0");

    // A stop that is the design's only stitch is kept where it was.
    CEmbSubDesign only = Make({S(7, 7)});
    Gap o{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(only, o, false), "s7,7 t7,7 n50,0");
    CEmbSubDesign onlyTied = Make({S(7, 7)});
    Gap t{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(onlyTied, t).substr(0, 5), "s7,7 ");
}

TEST(ProcessGap, NoTieOrTrimWhileAFeltingNeedleIsInForce)
{
    CEmbSubDesign large = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap g{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(large, g, true, Felting()), "n0,0 n-20,0 n0,0 n50,0");

    CEmbSubDesign stop = Make({N(0, 0), N(-20, 0), N(0, 0), S(0, 0)});
    Gap s{{N(50, 0), N(70, 0)}, {}, {}};
    EXPECT_EQ(Sew(stop, s, true, Felting()), "n0,0 n-20,0 n0,0 n50,0 s50,0");

    CEmbSubDesign colour = Make({N(0, 0), N(-20, 0), N(0, 0)});
    Gap c{{C(5, 0), N(70, 0)}, {Thread("x")}, {}};
    EXPECT_EQ(Sew(colour, c, true, Felting()), "n0,0 n-20,0 n0,0 c5,0:x");
}
