/*
 * Works out the thread one stitch takes, for embroidery and for sewing, by classifying it from the
 * angles to its neighbours and adding looked-up compensations to its length. Calculate measures
 * the stitch, tries the satin test when no turnaround is pending, and otherwise runs the turn and
 * fill rules; afterCalculate then stores the vector as the next call's previous one. Directions,
 * turn angles, the pending turn and the fill state carry over between calls, so stitches must come
 * in order with the window moved on by one each time, and Reset must precede an unrelated run.
 */
#include "Seamio/Containers/ThreadPortionCalculator.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Seamio/Containers/TPCTraceFlags.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/TraceFile.h"

// Turn angles compared with these limits are measured between two stitches at their common point:
// 180 degrees means straight on and 0 a full reversal, so a smaller angle is a sharper corner. In
// scaled units 15 degrees is about 1072.
const int TPC_DEFAULT_FILL_SPACE_MAX_STRAIGHT_ANGLE_DIFF = ToRadians(15.0f);
const int TPC_DEFAULT_MAX_FILL_SPACE_ANGLE = ToRadians(20.0f);
const int TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_EMB = ToRadians(110.0f);
const int TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_DIFF = ToRadians(40.0f);
const int TPC_DEFAULT_TURNAROUND_ANGLE = ToRadians(35.0f);
const int TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_SEW = ToRadians(38.0f);
const int TPC_DEFAULT_MAX_ZIGZAG_STITCH_ANGLE_SEW = ToRadians(110.0f);

namespace {
constexpr int kPi = ThreadPortionCalculator::kPi;
constexpr const char* kResetLine = "ThreadPortionCalculatorSew::Reset()";
constexpr const char* kRule = "===========================================================";

int abs32(int v) { return v < 0 ? SeamioDetail::sub32(0, v) : v; }
// Lengths near the int range (huge resolutions from a file) stay at its edge.
void addCompensation(ThreadPortionCalculatorOutputParams& out, int value)
{
    long long sum = static_cast<long long>(out.stitch_length_comp) + value;
    out.stitch_length_comp = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum));
}

int saturate16(long long v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : static_cast<int>(v)); }

// Floor of the square root of a non-negative 64-bit value.
uint64_t floorSqrt(uint64_t v)
{
    // A double holds 53 significant bits, so for large values this estimate can be slightly off;
    // the two loops move it to the exact floor.
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

void traceLine(int* flag, const char* text)
{
    if (gTraceFile) gTraceFile->Write(text, flag);
}
} // namespace

void ThreadPortionCalculatorOutputParams::Reset()
{
    int keep = fill_space;
    *this = ThreadPortionCalculatorOutputParams();
    fill_space = keep;
}

ThreadPortionCalculator::ThreadPortionCalculator()
    : fill_space_max_straight_angle_diff(TPC_DEFAULT_FILL_SPACE_MAX_STRAIGHT_ANGLE_DIFF),
      fill_space_max_angle(TPC_DEFAULT_MAX_FILL_SPACE_ANGLE),
      max_satin_stitch_angle_diff(TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_DIFF),
      max_turn_angle(TPC_DEFAULT_TURNAROUND_ANGLE)
{
    newLogInputParams();
    newLogOutputParams();
}

ThreadPortionCalculator::~ThreadPortionCalculator()
{
    deleteLogInputParams();
    deleteLogOutputParams();
}

ThreadPortionCalculatorInputParams* ThreadPortionCalculator::newLogInputParams()
{
    delete m_logInput;
    m_logInput = new ThreadPortionCalculatorInputParams();
    return m_logInput;
}

ThreadPortionCalculatorOutputParams* ThreadPortionCalculator::newLogOutputParams()
{
    delete m_logOutput;
    m_logOutput = new ThreadPortionCalculatorOutputParams();
    return m_logOutput;
}

void ThreadPortionCalculator::deleteLogInputParams()
{
    delete m_logInput;
    m_logInput = nullptr;
}

void ThreadPortionCalculator::deleteLogOutputParams()
{
    delete m_logOutput;
    m_logOutput = nullptr;
}

void ThreadPortionCalculator::Reset()
{
    if (TPC_TRACE) traceLine(&TPC_TRACE, kResetLine);
    // Limits and table survive a reset. The stored directions need no clearing, because
    // directions_valid at 0 makes the next updateDirections compute them afresh, and the zero
    // previous vector makes the first satin test fail.
    after_turn = turn_pending = fill_space = 0;
    fill_space_hold = 0;
    saved_satin_diff_valid = directions_valid = 0;
    prev_x = prev_y = 0;
    last_stitch_index = -1;
}

// Takes the new direction a and the old one b and returns the angle between the stitches, not the
// change of heading. Unlike signs are split out so that a difference across the half-turn boundary
// still comes out right: a = -10000 and b = 10000 give |-10000 + 12868 - 10000| = 7132. Equal
// directions give kPi.
int ThreadPortionCalculator::CalcTurnAngle(int a, int b)
{
    if ((a < 0 && b <= 0) || (a >= 0 && b >= 0)) return kPi - abs32(a - b);
    if (a < 0 && b > 0) return abs32(a + kPi - b);
    return abs32(a - b - kPi);
}

// Splits the circle into eight sectors about 3217 wide, each centred on a multiple of that width.
// Sector 3 surrounds direction 0 from -1608 to 1608, 45 degrees (3217) lands in sector 4, and
// sector 7 takes both ends near plus and minus kPi.
void ThreadPortionCalculator::GetDirectionIndex(int t, int& index)
{
    if (t <= 0) {
        if (t >= -1608) index = 3;
        else if (t >= -4825) index = 2;
        else if (t >= -8042) index = 1;
        else if (t >= -11259) index = 0;
        else index = 7;
    } else {
        if (t <= 1608) index = 3;
        else if (t <= 4825) index = 4;
        else if (t <= 8042) index = 5;
        else if (t <= 11259) index = 6;
        else index = 7;
    }
}

bool ThreadPortionCalculator::isStraight(int turn) const
{
    return abs32(kPi - turn) < fill_space_max_straight_angle_diff;
}

// Two corners that together turn the path back have angles adding up to about kPi, as two right
// angles do: 6434 + 6434 = 12868.
bool ThreadPortionCalculator::isUTurn(int a, int b) const
{
    return abs32(a + b - kPi) < fill_space_max_straight_angle_diff;
}

int ThreadPortionCalculator::direction(int x, int y)
{
    int angle = 0;
    if (x != 0 || y != 0) MathUtil::atan2_approx_um(x, y, angle);
    return angle;
}

// The first call after a reset derives the angles from the vectors; later calls shift the stored
// ones by a stitch and compute only the newest, which holds only if the window moved by exactly
// one stitch. Each assignment reads a value before a following line overwrites it, so their order
// must stay.
void ThreadPortionCalculator::updateDirections(ThreadPortionCalculatorInputParams const& in, bool withPrevTurn)
{
    if (!directions_valid) {
        dir_prev = direction(prev_x, prev_y);
        dir_cur = direction(in.x, in.y);
        turn_cur = CalcTurnAngle(dir_cur, dir_prev);
        if (withPrevTurn) turn_prev = kPi;
        dir_next = direction(in.nx, in.ny);
        turn_next = CalcTurnAngle(dir_next, dir_cur);
    } else {
        dir_prev = dir_cur;
        dir_cur = dir_next;
        dir_next = dir_next_next;
        if (withPrevTurn) turn_prev = turn_cur;
        turn_cur = turn_next;
        turn_next = turn_next_next;
    }
    dir_next_next = direction(in.nnx, in.nny);
    turn_next_next = CalcTurnAngle(dir_next_next, dir_next);
    directions_valid = 1;
}

// Adjacent satin stitches run to and fro, so their vectors nearly cancel: (1000, 10000) and (1000,
// -10000) add up to (2000, 0), a distance of about 2000 against the default limit of 30000. The
// sum of current and next is the next call's sum of previous and current, so it is stored before
// any test can return.
bool ThreadPortionCalculator::satinDistancesHold(ThreadPortionCalculatorInputParams const& in,
    ThreadPortionCalculatorOutputParams& out)
{
    int diffPrev;
    if (saved_satin_diff_valid == 1) {
        diffPrev = saved_satin_diff;
    } else {
        satin_diff_x = SeamioDetail::add32(in.x, prev_x);
        satin_diff_y = SeamioDetail::add32(in.y, prev_y);
        MathUtil::DistanceApprox(satin_diff_x, satin_diff_y, diffPrev);
    }
    satin_diff_x = SeamioDetail::add32(in.x, in.nx);
    satin_diff_y = SeamioDetail::add32(in.y, in.ny);
    int diffNext;
    MathUtil::DistanceApprox(satin_diff_x, satin_diff_y, diffNext);
    saved_satin_diff_valid = 1;
    saved_satin_diff = diffNext;
    out.satin_diff_prev = diffPrev;
    out.satin_diff_next = diffNext;
    if (diffPrev > satin_diff || diffNext > satin_diff) return false;
    if (prev_x == 0 && prev_y == 0) return false;
    return true;
}

// Compares plain numbers without wrapping at plus or minus kPi. A true result can therefore mean a
// path that keeps bending one way, or a to-and-fro column whose outer directions lie on both sides
// of that seam; seamTestPasses tells them apart.
bool ThreadPortionCalculator::directionBetweenNeighbours() const
{
    bool between = (dir_cur > dir_prev && dir_cur < dir_next) || (dir_cur > dir_next && dir_cur < dir_prev);
    return between && turn_cur != 0 && turn_next != 0;
}

// Accepts neighbours that point almost the same way across the seam at plus and minus kPi. With
// directions 12500, 100 and -12500 and d about 2860, the outer sum is 0, both magnitudes exceed
// about 10008, and the turns 468 and 268 differ by 200, so the stitch passes.
bool ThreadPortionCalculator::seamTestPasses() const
{
    int d = max_satin_stitch_angle_diff;
    return dir_prev + dir_next < (d >> 2) && abs32(dir_prev) > kPi - d && abs32(dir_next) > kPi - d
        && abs32(turn_next - turn_cur) < d;
}

int ThreadPortionCalculator::SatinDetermination(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParams& out)
{
    if (!satinDistancesHold(in, out)) return 0;
    if (!(turn_cur < max_satin_stitch_angle)) return 0;
    if (directionBetweenNeighbours()) return seamTestPasses() ? 1 : 0;
    return abs32(turn_next - turn_cur) < max_satin_stitch_angle_diff ? 1 : 0;
}

// Builds a triangle from the window around a turnaround: R is the row, O is the second side and C
// = R + O closes it, so the triangle's height over R is the row spacing. Stitches that run
// straight into each other are summed first, so that R covers a longer piece of the row.
int ThreadPortionCalculator::FillSpaceDetermination(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParams& out)
{
    struct V {
        long long x, y;
        V operator+(V o) const { return {x + o.x, y + o.y}; }
    };
    V P {prev_x, prev_y}, S {in.x, in.y}, N {in.nx, in.ny}, M {in.nnx, in.nny};
    bool curStraight = isStraight(turn_cur);
    bool nextNextStraight = isStraight(turn_next_next);
    V R, O, C;
    if (!curStraight && !nextNextStraight) {
        R = P, O = S + N + M, C = P + S + N + M;
    } else if (curStraight && nextNextStraight) {
        if (isStraight(turn_prev)) R = P + S, O = N + M;
        else R = N + M, O = P + S;
        C = P + S + N + M;
    } else if (curStraight) {
        R = P + S, O = N, C = P + S + N;
    } else {
        R = N + M, O = S, C = S + N + M;
    }
    auto squared = [](V v) {
        long long x = saturate16(v.x), y = saturate16(v.y);
        return x * x + y * y;
    };
    long long r = squared(R), o = squared(O), c = squared(C);
    // A side of length zero leaves no triangle to measure, and a zero r would be a divisor below.
    // The rows then count as close and fill_distance keeps its earlier value.
    if (r == 0 || o == 0 || c == 0) return 1;
    // Sixteen times the squared triangle area; 128 bits, as 4·o·r alone passes 63 bits
    // once the rows exceed about 39 mm.
    __int128 s = static_cast<__int128>(o) + r - c;
    // With R = (10000, 0) and O = (-10000, 500), r is 100000000, o is 100250000 and c is 250000,
    // so s is 200000000 and q is 10^14.
    __int128 q = static_cast<__int128>(4) * o * r - s * s;
    // Sides that no longer form a triangle (through saturation) lie on one line:
    // no spacing between the rows.
    uint64_t root = q > 0 ? floorSqrt(static_cast<uint64_t>(q > static_cast<__int128>(UINT64_MAX) ? UINT64_MAX : q)) : 0;
    // The root is four times the area, so twice its quarter is base times height, and dividing by
    // the length of R leaves the spacing: 10^7 becomes 5000000, which over 10000 gives 500
    // micrometres.
    uint64_t height = 2 * (root >> 2);
    out.fill_distance = static_cast<int>(height / floorSqrt(static_cast<uint64_t>(r)));
    // As q equals 4 * height^2 * r, this compares the spacing with 800 micrometres without a root
    // or a division. In the example 10^14 is below 10^8 * 2560000, so the rows count as fill.
    return q < static_cast<__int128>(r) * kFillRowSpacingSquared ? 1 : 0;
}

int ThreadPortionCalculator::curve(const ThreadPortionCompensationTable* table, CurveArray array, int sector,
    int length)
{
    if (!table || sector < 0 || sector >= ThreadPortionCompensationTable::kSectors) return 0;
    int value = 0;
    (table->*array)[sector].Interpolate(length, value);
    return value;
}

// Adding four successive vectors cancels the to-and-fro part and leaves the way the column
// advances: stitches of (1000, 10000) and (1000, -10000), twice over, add up to (4000, 0).
int ThreadPortionCalculator::satinColumnDirection(ThreadPortionCalculatorInputParams const& in) const
{
    using SeamioDetail::add32;
    return direction(add32(add32(prev_x, in.x), add32(in.nx, in.nnx)), add32(add32(prev_y, in.y), add32(in.ny, in.nny)));
}

void ThreadPortionCalculator::afterCalculate(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParams& out)
{
    out.fill_space = fill_space;
    if (out.stitch_length_comp < 0) out.stitch_length_comp = 0;
    prev_x = in.x;
    prev_y = in.y;
    last_stitch_index = in.stitch_index;
    if (TPC_TRACE) {
        *m_logInput = in;
        *m_logOutput = out;
        // Advances the caller's counter after the copy is taken, so the log shows this stitch's
        // number. It happens only while TPC_TRACE is on.
        ++in.stitch_index;
    }
}

// Prints the copies taken by afterCalculate but reads the turn angles and fill_space from the live
// state, so it must run before the next Calculate to describe a single stitch.
void ThreadPortionCalculator::Log()
{
    const ThreadPortionCalculatorOutputParams& out = *m_logOutput;
    const ThreadPortionCalculatorInputParams& in = *m_logInput;
    const char* name = "Unknown stitch type";
    int* typeFlag = nullptr;
    switch (out.stitch_type) {
    case SD_STITCH_TYPE_SATIN: name = "SD_STITCH_TYPE_SATIN", typeFlag = &TPC_ST_SATIN_TRACE; break;
    case SD_STITCH_TYPE_STRAIGHT: name = "SD_STITCH_TYPE_STRAIGHT", typeFlag = &TPC_ST_STRAIGHT_TRACE; break;
    case SD_STITCH_TYPE_BEFORE_TURN: name = "SD_STITCH_TYPE_BEFORE_TURN", typeFlag = &TPC_ST_BEFORE_TURN_TRACE; break;
    case SD_STITCH_TYPE_AFTER_TURN: name = "SD_STITCH_TYPE_AFTER_TURN", typeFlag = &TPC_ST_AFTER_TURN_TRACE; break;
    case SD_STITCH_TYPE_BEFORE_BEFORE_TURN:
        name = "SD_STITCH_TYPE_BEFORE_BEFORE_TURN", typeFlag = &TPC_ST_BEFORE_BEFORE_TURN_TRACE;
        break;
    case SD_STITCH_TYPE_AFTER_AFTER_TURN:
        name = "SD_STITCH_TYPE_AFTER_AFTER_TURN", typeFlag = &TPC_ST_AFTER_AFTER_TURN_TRACE;
        break;
    default: break;
    }
    // A type without a switch of its own, such as zigzag, leaves typeFlag null and nothing is
    // written.
    if (!typeFlag || !*typeFlag || !gTraceFile) return;
    if (TPC_TRACE) gTraceFile->Write(kRule, &TPC_TRACE);

    // The lock is taken before formatting because gBuf is shared, and WriteUnlocked is used since
    // the lock is already held.
    auto lineF = [](int* flag, const char* format, double value) {
        if (!*flag) return;
        gTraceFile->Lock();
        std::snprintf(gBuf, sizeof gBuf, format, value);
        gTraceFile->WriteUnlocked(gBuf, flag);
        gTraceFile->Unlock();
    };
    auto lineI = [](int* flag, const char* format, int value) {
        if (!*flag) return;
        gTraceFile->Lock();
        std::snprintf(gBuf, sizeof gBuf, format, value);
        gTraceFile->WriteUnlocked(gBuf, flag);
        gTraceFile->Unlock();
    };
    auto lineS = [](int* flag, const char* format, const char* value) {
        if (!*flag) return;
        gTraceFile->Lock();
        std::snprintf(gBuf, sizeof gBuf, format, value);
        gTraceFile->WriteUnlocked(gBuf, flag);
        gTraceFile->Unlock();
    };
    auto mm = [](int um) { return static_cast<double>(ToMilliMeter(um)); };
    auto deg = [](int radians) { return static_cast<double>(ToDegrees(radians)); };

    lineI(&TPC_14_TRACE, "stitch_index                = %d", in.stitch_index);
    lineS(&TPC_01_TRACE, "stitch_type                 = %s", name);
    lineF(&TPC_02_TRACE, "x                           = %.2f", mm(in.x));
    lineF(&TPC_02_TRACE, "y                           = %.2f", mm(in.y));
    lineF(&TPC_02_TRACE, "nx                           = %.2f", mm(in.nx));
    lineF(&TPC_02_TRACE, "ny                           = %.2f", mm(in.ny));
    lineF(&TPC_02_TRACE, "nnx                          = %.2f", mm(in.nnx));
    lineF(&TPC_02_TRACE, "nny                          = %.2f", mm(in.nny));
    lineF(&TPC_05_TRACE, "stitch_length               = %.2f", mm(out.stitch_length));
    lineI(&TPC_06_TRACE, "stitch_dir                  = %d", out.stitch_dir);
    lineI(&TPC_07_TRACE, "satin_dir                   = %d", out.satin_dir);
    lineF(&TPC_08_TRACE, "dir_comp                    = %.2f", mm(out.dir_comp));
    lineF(&TPC_09_TRACE, "satin_comp                  = %.2f", mm(out.satin_comp));
    lineF(&TPC_10_TRACE, "turn_comp                   = %.2f", mm(out.turn_comp));
    lineF(&TPC_11_TRACE, "turn_angle                  = %.2f", deg(turn_next));
    lineF(&TPC_12_TRACE, "satin_diff_prev             = %.2f", mm(out.satin_diff_prev));
    lineF(&TPC_13_TRACE, "satin_diff_next             = %.2f", mm(out.satin_diff_next));
    lineF(&TPC_15_TRACE, "satin_angle_1               = %.2f", deg(turn_next));
    lineF(&TPC_16_TRACE, "satin_angle_2               = %.2f", deg(turn_next_next));
    lineF(&TPC_03_TRACE, "stitch_length_comp          = %.2f", mm(out.stitch_length_comp));
    lineI(&TPC_17_TRACE, "fill space                  = %d", fill_space);
    lineI(&TPC_17_TRACE, "fill distance (um)          = %d", out.fill_distance);

    if (TPC_TRACE) gTraceFile->Write(kRule, &TPC_TRACE);
}

int ThreadPortionCalculator::beginCalculate(ThreadPortionCalculatorInputParams const& in,
    ThreadPortionCalculatorOutputParams& out, bool withPrevTurn)
{
    int length = 0;
    MathUtil::Distance(in.x, in.y, length);
    out.stitch_length = length;
    out.stitch_length_comp = length;
    updateDirections(in, withPrevTurn);
    GetDirectionIndex(dir_cur, out.stitch_dir);
    // The sewing Calculate decides from this field whether to run classifyTurn, so a satin type
    // left by the previous stitch has to be overwritten here.
    out.stitch_type = SD_STITCH_TYPE_STRAIGHT;
    return length;
}

void ThreadPortionCalculator::applySatin(ThreadPortionCalculatorInputParams const& in,
    ThreadPortionCalculatorOutputParams& out, const ThreadPortionCompensationTable* table, int length)
{
    using T = ThreadPortionCompensationTable;
    GetDirectionIndex(satinColumnDirection(in), out.satin_dir);
    // A zigzag stitch's thread portion is its plain length.
    if (out.stitch_type == SD_STITCH_TYPE_SATIN) {
        out.satin_comp = curve(table, &T::dir_major_satin, out.satin_dir, length);
        out.dir_comp = curve(table, &T::dir_minor_satin, out.stitch_dir, length);
        addCompensation(out, out.satin_comp);
        addCompensation(out, out.dir_comp);
    }
    after_turn = 0;
    fill_space = 0;
}

// Branch order sets the priority: a pending turnaround first, then a turn at this stitch's end,
// then turns one stitch further away. With corner angles of 180, 180, 10, 180, 180, 180 degrees at
// the ends of six stitches, and straight on after that, a fresh calculator types them straight,
// before-before, before, after, after-after and straight.
void ThreadPortionCalculator::classifyTurn(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParams& out, const ThreadPortionCompensationTable* table, int length, bool embroidery)
{
    using T = ThreadPortionCompensationTable;
    const int D = fill_space_max_straight_angle_diff;
    auto turn = [&](int type, CurveArray curve) {
        out.stitch_type = type;
        out.turn_comp = ThreadPortionCalculator::curve(table, curve, out.stitch_dir, length);
        addCompensation(out, out.turn_comp);
    };
    // Sewing knows no U-turn alternative for a turnaround.
    bool beforeTurn = turn_next <= max_turn_angle
        || (embroidery && isUTurn(turn_next, turn_cur) && abs32(kPi - turn_next) > D);
    if (turn_pending == 1) {
        turn(SD_STITCH_TYPE_AFTER_TURN, &T::turn_after);
        turn_pending = 0;
        after_turn = 1;
    } else if (beforeTurn) {
        turn(SD_STITCH_TYPE_BEFORE_TURN, &T::turn_before);
        turn_pending = 1;
        if (embroidery) {
            fill_space = (turn_next <= fill_space_max_angle || isUTurn(turn_next, turn_cur)) ? 1 : 0;
            // For embroidery the angles alone do not settle it; the measured row spacing has to
            // confirm the fill area.
            if (fill_space == 1 && !FillSpaceDetermination(in, out)) fill_space = 0;
        } else {
            fill_space = turn_next <= fill_space_max_angle ? 1 : 0;
        }
        after_turn = 0;
    } else if (after_turn == 1 && turn_next_next > max_turn_angle) {
        turn(SD_STITCH_TYPE_AFTER_AFTER_TURN, &T::turn_after_after);
        after_turn = 0;
    } else if (after_turn == 0 && turn_next_next <= max_turn_angle) {
        turn(SD_STITCH_TYPE_BEFORE_BEFORE_TURN, &T::turn_before_before);
    } else {
        // Reached when no turn is near or when turns lie on both sides; the type stays straight. A
        // fill state set at a turnaround carries on along the row until the path bends.
        if (embroidery) {
            if (fill_space == 1 && fill_space_hold == 0) {
                if (isUTurn(turn_next, turn_next_next)) {
                    // The embroidery Calculate lowers the hold before classifying, so the next
                    // stitch sees 1 and keeps fill_space in this branch, while the one after sees
                    // 0 and is tested again.
                    fill_space_hold = 2;
                } else if (abs32(kPi - turn_next) >= D && abs32(turn_next + turn_next_next - kPi) >= D) {
                    fill_space = 0;
                }
            }
        } else if (fill_space == 1 && abs32(kPi - turn_next) >= D) {
            fill_space = 0;
        }
        after_turn = 0;
    }
    // Chosen after the branches above, because they may just have changed fill_space.
    out.dir_comp = curve(table, fill_space == 1 ? &T::dir_fill_space : &T::dir_regular, out.stitch_dir, length);
    addCompensation(out, out.dir_comp);
}

int ThreadPortionCalculatorEmb::Init()
{
    CT = ThreadPortionCompensationTableEmb::Instance();
    if (!CT) return 1;
    max_satin_stitch_angle = TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_EMB;
    max_zigzag_stitch_angle = 0;
    return 0;
}

void ThreadPortionCalculatorEmb::Log()
{
    if (last_stitch_index == m_lastLoggedStitchIndex) return;
    ThreadPortionCalculator::Log();
    m_lastLoggedStitchIndex = last_stitch_index;
}

int ThreadPortionCalculatorEmb::Calculate(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParamsEmb& out)
{
    // Clearing keeps the trace to this stitch's values: turn_comp and satin_comp are written only
    // by the branch that uses them, whereas stitch_length_comp is restarted from the length on
    // each call.
    if (TPC_TRACE) out.Reset();
    int length = beginCalculate(in, out, true);

    bool satin = false;
    if (turn_pending == 0) {
        if (SatinDetermination(in, out)) {
            satin = true;
            out.stitch_type = SD_STITCH_TYPE_SATIN;
            applySatin(in, out, CT, length);
        }
    } else {
        // The satin test did not run, so the stored sum was not renewed and would belong to the
        // wrong pair of stitches at the next call.
        saved_satin_diff_valid = 0;
    }
    out.fill_distance = kFillDistanceUnmeasured;
    fill_space_hold = fill_space_hold > 0 ? fill_space_hold - 1 : 0;

    if (!satin) classifyTurn(in, out, CT, length, true);
    afterCalculate(in, out);
    return 0;
}

int ThreadPortionCalculatorSew::Init()
{
    CT = ThreadPortionCompensationTableSew::Instance();
    if (!CT) return 1;
    max_satin_stitch_angle = TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_SEW;
    max_zigzag_stitch_angle = TPC_DEFAULT_MAX_ZIGZAG_STITCH_ANGLE_SEW;
    return 0;
}

// A corner below the satin limit passes as satin or fails; it does not fall through to zigzag.
// With the default limits zigzag therefore covers about 2716 up to 7864, so evenly alternating
// corners of 60 degrees, about 4289 each, give zigzag.
int ThreadPortionCalculatorSew::SatinDetermination(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParams& out)
{
    if (!satinDistancesHold(in, out)) return 0;
    if (turn_cur < max_satin_stitch_angle) {
        bool pass = directionBetweenNeighbours() ? seamTestPasses()
                                                 : abs32(turn_next - turn_cur) < max_satin_stitch_angle_diff;
        if (pass) out.stitch_type = SD_STITCH_TYPE_SATIN;
        return pass ? 1 : 0;
    }
    if (turn_cur < max_zigzag_stitch_angle && !directionBetweenNeighbours()
        && abs32(turn_next - turn_cur) < max_satin_stitch_angle_diff) {
        out.stitch_type = SD_STITCH_TYPE_ZIGZAG;
        return 1;
    }
    return 0;
}

int ThreadPortionCalculatorSew::Calculate(ThreadPortionCalculatorInputParams& in,
    ThreadPortionCalculatorOutputParamsSew& out)
{
    if (TPC_TRACE) {
        traceLine(&TPC_TRACE, "ThreadPortionCalculatorSew::Calculate()");
        out.Reset();
    }
    int length = beginCalculate(in, out, false);

    if (turn_pending == 0) {
        // Resolves to this class's own test, which hides the base method and also sets the stitch
        // type that the check below reads.
        if (SatinDetermination(in, out)) {
            applySatin(in, out, CT, length);
        }
    } else {
        saved_satin_diff_valid = 0;
    }

    if (out.stitch_type != SD_STITCH_TYPE_SATIN && out.stitch_type != SD_STITCH_TYPE_ZIGZAG) {
        classifyTurn(in, out, CT, length, false);
    }
    afterCalculate(in, out);
    if (TPC_TRACE) traceLine(&TPC_TRACE, "ThreadPortionCalculatorSew::Calculate() - end");
    return 0;
}
