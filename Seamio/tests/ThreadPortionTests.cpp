/*
 * Checks the thread length calculation from the bottom up: the compensation curves, the direction
 * sectors and turn angles, then whole stitch sequences run through the embroidery and sewing
 * calculators. Feed plays the part of the driver, keeping three stitches in the input so that each
 * Calculate sees the current stitch and the two after it. Expected compensations are read from the
 * same tables through Curve, so the sequence tests check which curve is chosen and the table test
 * checks the values. The trace flags are globals shared by the tests, so a test that sets one puts
 * it back to 0.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Seamio/Containers/TPCTraceFlags.h"
#include "Seamio/Containers/ThreadPortionCalculator.h"

namespace {
// Reads one curve at one length in micrometres. The result starts at 0 and Interpolate fills it by
// reference.
int Curve(const Interpolation& curve, int length)
{
    int value = 0;
    curve.Interpolate(length, value);
    return value;
}

// Runs a calculator over stitch vectors in the callers' order: two primes, one
// Calculate per stitch, two zero pushes at the end.
template <class Calc, class Out>
std::vector<Out> Feed(Calc& calc, const std::vector<std::pair<int, int>>& stitches)
{
    // Lets one calculator run several sequences without what it kept from the last stitches of one
    // affecting the first stitches of the next.
    calc.Reset();
    ThreadPortionCalculatorInputParams in;
    std::vector<Out> outs;
    std::size_t next = 0;
    // The two primes leave room for the first push in the loop. With five stitches, 0 and 1 are
    // primed, pass 0 adds stitch 2, and passes 3 and 4 add zeros, so pass i works on stitch i with
    // i+1 and i+2 ahead.
    for (; next < 2 && next < stitches.size(); ++next) in.AddStitch(stitches[next].first, stitches[next].second);
    // A sequence shorter than two stitches is padded here, so a single stitch is still followed by
    // two zero stitches.
    for (std::size_t missing = next; missing < 2; ++missing) in.AddStitch(0, 0);
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        if (next < stitches.size()) {
            in.AddStitch(stitches[next].first, stitches[next].second);
            ++next;
        } else {
            in.AddStitch(0, 0);
        }
        // Counts from 1 and is set on each pass, because Calculate raises the index itself while
        // TPC_TRACE is on.
        in.stitch_index = static_cast<int>(i + 1);
        Out out;
        calc.Calculate(in, out);
        outs.push_back(out);
    }
    return outs;
}
} // namespace

TEST(ThreadPortionTables, CurvesAtTheirEdges)
{
    ThreadPortionCompensationTableEmb* emb = ThreadPortionCompensationTableEmb::Instance();
    ThreadPortionCompensationTableSew* sew = ThreadPortionCompensationTableSew::Instance();
    EXPECT_EQ(emb, ThreadPortionCompensationTableEmb::Instance());
    // Holds the curve by reference, so the cases read the shared table objects in place.
    struct Case {
        const Interpolation& curve;
        int length;
        int value;
    } cases[] = {
        {emb->dir_regular[3], 0, 500},
        {emb->dir_regular[3], 1500, -200},
        {emb->dir_regular[3], 2250, -300},
        {emb->dir_regular[3], 6500, -800},
        {emb->dir_regular[3], 50000, -800},
        {emb->dir_major_satin[1], 12000, 3000},
        {emb->dir_major_satin[1], 30000, 3000},
        {emb->turn_before[0], 0, 1000},
        {emb->turn_before[1], 6500, -1750},
        {emb->turn_after[1], 7000, 2500},
        // At a point's own x the truncated slope can fall 1 um short.
        {emb->turn_after[1], 6500, 2499},
        {emb->turn_before_before[4], 3000, 0},
        // The truncated slope 409600 / 1500 = 273 gives 99, not 100.
        {sew->turn_after[6], 1500, 99},
        {sew->turn_after[2], 10000, -1000},
        {sew->dir_regular[5], 6500, -1600},
        {sew->dir_regular[0], 3000, 0},
        {sew->dir_minor_satin[3], 8000, -1000},
        {sew->dir_fill_space[7], 1234, 0},
    };
    // Beyond the last point a curve keeps its end value: dir_regular[3] gives -800 at 6500 and at
    // 50000. Between points the slope is an integer, which explains the odd results: 273 × 1500 is
    // 409500, just below the 409600 that stands for 100, and so 99 comes out.
    for (const Case& c : cases) EXPECT_EQ(Curve(c.curve, c.length), c.value) << c.length;
    EXPECT_EQ(ThreadPortionCompensationTable::ToMicroMeter(-1.75), -1750);
}

TEST(ThreadPortionCalculator, DefaultsAndDirectionSectors)
{
    EXPECT_EQ(TPC_DEFAULT_FILL_SPACE_MAX_STRAIGHT_ANGLE_DIFF, 1072);
    EXPECT_EQ(TPC_DEFAULT_MAX_FILL_SPACE_ANGLE, 1430);
    EXPECT_EQ(TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_EMB, 7864);
    EXPECT_EQ(TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_DIFF, 2860);
    EXPECT_EQ(TPC_DEFAULT_TURNAROUND_ANGLE, 2502);
    EXPECT_EQ(TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_SEW, 2717);
    EXPECT_EQ(TPC_DEFAULT_MAX_ZIGZAG_STITCH_ANGLE_SEW, 7864);
    // Eight sectors of about 3217 units share the circle, with 12868 as half a turn. Sector 3 is
    // centred on angle 0, and the pairs such as 1608 and 1609 sit on either side of an edge.
    // Sector 7 lies across the point where the sign changes, so it takes 11260 and above as well
    // as -11260.
    struct Sector {
        int angle, index;
    } sectors[] = {{0, 3}, {-1608, 3}, {-1609, 2}, {-4825, 2}, {-4826, 1}, {-8043, 0}, {-11259, 0}, {-11260, 7},
        {1608, 3}, {1609, 4}, {4826, 5}, {8043, 6}, {11259, 6}, {11260, 7}, {12868, 7}};
    for (const Sector& s : sectors) {
        int index = -1;
        ThreadPortionCalculator::GetDirectionIndex(s.angle, index);
        EXPECT_EQ(index, s.index) << s.angle;
    }
    // The turn angle is measured between the two stitches at their common corner: going straight
    // on gives the full 12868 and doubling back gives 0. The last two cases are opposite
    // directions with the signs swapped, so the result must not depend on which comes first.
    EXPECT_EQ(ThreadPortionCalculator::CalcTurnAngle(0, 0), 12868);
    EXPECT_EQ(ThreadPortionCalculator::CalcTurnAngle(12868, 0), 0);
    EXPECT_EQ(ThreadPortionCalculator::CalcTurnAngle(-6434, 6434), 0);
    EXPECT_EQ(ThreadPortionCalculator::CalcTurnAngle(6434, -6434), 0);
}

TEST(ThreadPortionCalculator, StraightRunsTakeTheRegularCurve)
{
    ThreadPortionCalculatorEmb calc;
    ASSERT_EQ(calc.Init(), 0);
    // The run points along +x, the same direction that the zero padding counts as. That keeps the
    // last stitches straight too, although nothing real follows them.
    std::vector<std::pair<int, int>> run(5, {2000, 0});
    auto outs = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(calc, run);
    int comp = Curve(calc.getCT()->dir_regular[3], 2000);
    for (const auto& out : outs) {
        EXPECT_EQ(out.stitch_type, SD_STITCH_TYPE_STRAIGHT);
        EXPECT_EQ(out.stitch_length, 2000);
        EXPECT_EQ(out.stitch_length_comp, 2000 + comp);
        // 9999 is what a stitch outside any fill area reports; the fill test below expects less
        // than 800.
        EXPECT_EQ(out.fill_distance, 9999);
    }
    // A zero stitch with a negative sum is raised to 0; here it gets +500 only.
    auto zero = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(calc, {{0, 0}});
    EXPECT_EQ(zero[0].stitch_length, 0);
    // The 500 is the value of dir_regular[3] at length 0, one of the cases in the table test.
    EXPECT_EQ(zero[0].stitch_length_comp, 500);
    // Long straight stitches: -800 on a 500 um stitch would be negative.
    ThreadPortionCalculatorSew sew;
    sew.Init();
    auto side = Feed<ThreadPortionCalculatorSew, ThreadPortionCalculatorOutputParamsSew>(sew, {{0, -700}, {0, -700}, {0, -700}});
    // A stitch straight along -y has the angle -6434, which falls between the edges at -4826 and
    // -8043 and so in sector 1.
    EXPECT_EQ(side[0].stitch_dir, 1);
    EXPECT_GE(side[1].stitch_length_comp, 0);
}

TEST(ThreadPortionCalculator, TurnaroundSequence)
{
    ThreadPortionCalculatorEmb calc;
    calc.Init();
    // Along +x, then straight back: before-before-turn, before-turn, after-turn, after-after-turn.
    std::vector<std::pair<int, int>> stitches = {
        {3000, 0}, {3000, 0}, {3000, 0}, {-3000, 0}, {-3000, 0}, {-3000, 0}, {-3000, 0}};
    // The turn lies between stitches 2 and 3. Stitch 1 already sees it at the far end of its
    // window and stitch 2 sees it next, while stitches 3 and 4 get their types from what came
    // before them.
    auto outs = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(calc, stitches);
    EXPECT_EQ(outs[1].stitch_type, SD_STITCH_TYPE_BEFORE_BEFORE_TURN);
    EXPECT_EQ(outs[2].stitch_type, SD_STITCH_TYPE_BEFORE_TURN);
    EXPECT_EQ(outs[2].turn_comp, Curve(calc.getCT()->turn_before[3], 3000));
    EXPECT_EQ(outs[3].stitch_type, SD_STITCH_TYPE_AFTER_TURN);
    // The curve follows the direction of the stitch itself: 7 for this one along -x, where the
    // stitch before the turn used 3 for +x.
    EXPECT_EQ(outs[3].turn_comp, Curve(calc.getCT()->turn_after[7], 3000));
    EXPECT_EQ(outs[4].stitch_type, SD_STITCH_TYPE_AFTER_AFTER_TURN);
    // The last stitch points along -x: the zero padding after it is direction 0, a turn.
    EXPECT_EQ(outs[5].stitch_type, SD_STITCH_TYPE_BEFORE_BEFORE_TURN);
    EXPECT_EQ(outs[6].stitch_type, SD_STITCH_TYPE_BEFORE_TURN);
}

TEST(ThreadPortionCalculator, SatinAndZigzagColumns)
{
    // Back and forth across a column, feeding 400 um per stitch.
    std::vector<std::pair<int, int>> column;
    for (int i = 0; i < 10; ++i) column.push_back({i % 2 ? -4000 : 4000, 400});
    ThreadPortionCalculatorEmb emb;
    emb.Init();
    auto outs = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(emb, column);
    int satin = 0;
    for (const auto& out : outs) satin += out.stitch_type == SD_STITCH_TYPE_SATIN;
    // Not all ten have to be satin, since the stitches at both ends of the column lack neighbours
    // on one side. Stitch 4 is well inside and is checked exactly.
    EXPECT_GE(satin, 6);
    EXPECT_EQ(outs[4].stitch_type, SD_STITCH_TYPE_SATIN);
    // Satin stitches have curves of their own, picked by satin_dir and not by the sector used for
    // plain stitches.
    EXPECT_EQ(outs[4].satin_comp, Curve(emb.getCT()->dir_major_satin[outs[4].satin_dir], outs[4].stitch_length));

    // Sewing: a wide zigzag (turns near 90 degrees) is zigzag with its plain length.
    std::vector<std::pair<int, int>> zigzag;
    // Successive stitches meet at a right angle, 6434 in the units of CalcTurnAngle, which lies
    // between the sewing defaults 2717 and 7864 checked above.
    for (int i = 0; i < 8; ++i) zigzag.push_back({i % 2 ? -2000 : 2000, 2000});
    ThreadPortionCalculatorSew sew;
    sew.Init();
    auto sewOuts = Feed<ThreadPortionCalculatorSew, ThreadPortionCalculatorOutputParamsSew>(sew, zigzag);
    EXPECT_EQ(sewOuts[3].stitch_type, SD_STITCH_TYPE_ZIGZAG);
    EXPECT_EQ(sewOuts[3].stitch_length_comp, sewOuts[3].stitch_length);
}

TEST(ThreadPortionCalculator, FillAreaRowsAndLongRows)
{
    ThreadPortionCalculatorEmb calc;
    calc.Init();
    // Fill rows 0.4 mm apart: long rows with short turning steps.
    std::vector<std::pair<int, int>> rows;
    // Each pass adds two 6000 um stitches in one direction and a 400 um step to the next row, so
    // neighbouring rows run opposite ways.
    for (int r = 0; r < 6; ++r) {
        int dir = r % 2 ? -1 : 1;
        rows.push_back({dir * 6000, 0});
        rows.push_back({dir * 6000, 0});
        rows.push_back({0, 400});
    }
    auto outs = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(calc, rows);
    int inFill = 0;
    for (const auto& out : outs) inFill += out.fill_space;
    EXPECT_GT(inFill, 0);
    // Rows of 40 mm and more: the row test's products pass 63 bits and stay exact.
    ThreadPortionCalculatorInputParams in;
    ThreadPortionCalculatorOutputParamsEmb out;
    // The row is 32000 × √2, about 45 mm long, and the next one runs back parallel to it after a
    // step of 500 along y. Measured square to the rows the gap is 500 / √2, about 354, well inside
    // the limits below.
    in.x = 32000, in.y = 32000, in.nx = 0, in.ny = -500, in.nnx = -32000, in.nny = -32000;
    EXPECT_EQ(calc.FillSpaceDetermination(in, out), 1);
    EXPECT_GE(out.fill_distance, 0);
    EXPECT_LT(out.fill_distance, 800);
}

TEST(ThreadPortionCalculator, TracingCountsStitchIndicesAndLogsOncePerStitch)
{
    ThreadPortionCalculatorEmb calc;
    calc.Init();
    ThreadPortionCalculatorInputParams in;
    ThreadPortionCalculatorOutputParamsEmb out;
    in.x = 1000;
    in.stitch_index = 5;
    calc.Calculate(in, out);
    EXPECT_EQ(in.stitch_index, 5);
    // From here Calculate also keeps a copy of its input and output for the log and then raises
    // the caller's index. The copy therefore still holds 5 while the input has gone on to 6.
    TPC_TRACE = 1;
    calc.Calculate(in, out);
    EXPECT_EQ(in.stitch_index, 6);
    EXPECT_EQ(calc.getLogInputParams()->stitch_index, 5);
    EXPECT_EQ(calc.getLogOutputParams()->stitch_length, 1000);
    calc.Log(); // no trace writer: nothing to write to, nothing breaks
    // The flag is global; left at 1 it would change the stitch indices in other tests and fail the
    // last check of LookUpByExactName.
    TPC_TRACE = 0;
}

TEST(ThreadPortionCalculator, CalculatorsOnSeveralThreadsAgree)
{
    std::vector<std::pair<int, int>> column;
    // The feed varies from 300 to 304, so neighbouring stitches differ and a mix-up between them
    // can show in the results.
    for (int i = 0; i < 400; ++i) column.push_back({i % 2 ? -3000 : 3000, 300 + i % 5});
    ThreadPortionCalculatorEmb reference;
    reference.Init();
    auto expected = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(reference, column);
    std::vector<std::thread> threads;
    // One int per thread: each thread writes its own element, so no lock is needed, and the vector
    // is read only after the joins.
    std::vector<int> agree(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has a calculator of its own, while the compensation tables behind them
            // are shared through Instance().
            ThreadPortionCalculatorEmb calc;
            calc.Init();
            for (int round = 0; round < 10; ++round) {
                auto got = Feed<ThreadPortionCalculatorEmb, ThreadPortionCalculatorOutputParamsEmb>(calc, column);
                bool same = got.size() == expected.size();
                // Stops at the first difference, and does not start when the sizes differ, so
                // neither vector is read past its end.
                for (std::size_t i = 0; same && i < got.size(); ++i) {
                    same = got[i].stitch_length_comp == expected[i].stitch_length_comp
                        && got[i].satin_diff_prev == expected[i].satin_diff_prev;
                }
                agree[t] += same;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(agree, std::vector<int>(4, 10));
}

TEST(ThreadPortionTraceFlags, LookUpByExactName)
{
    // The lookup returns the address of the flag itself, so writing through it switches the trace.
    // Names are case-sensitive, and an unknown or null name gives null.
    EXPECT_EQ(TPC_GetTraceFlag("TPC_TRACE"), &TPC_TRACE);
    EXPECT_EQ(TPC_GetTraceFlag("TPC_ST_SATIN_TRACE"), &TPC_ST_SATIN_TRACE);
    EXPECT_EQ(TPC_GetTraceFlag("tpc_trace"), nullptr);
    EXPECT_EQ(TPC_GetTraceFlag(nullptr), nullptr);
    EXPECT_EQ(TPC_SetTraceFlag("TPC_04_TRACE", 1), 1);
    EXPECT_EQ(TPC_04_TRACE, 1);
    // Put back to 0 because the flag is shared by the whole program.
    TPC_04_TRACE = 0;
    EXPECT_EQ(TPC_SetTraceFlag("tpc_trace", 1), 0);
    EXPECT_EQ(TPC_TRACE, 0);
}
