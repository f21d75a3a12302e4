#pragma once
// How much thread one stitch consumes: its length plus compensations for the role
// it plays (straight, satin, zigzag, around a turnaround, inside a fill area),
// judged over a window of the previous, current, next and next-next stitch vectors.
// All lengths are micrometres, all angles radians times 4096.
#include "Seamio/Containers/ThreadPortionCompensationTable.h"

extern const int TPC_DEFAULT_FILL_SPACE_MAX_STRAIGHT_ANGLE_DIFF;
extern const int TPC_DEFAULT_MAX_FILL_SPACE_ANGLE;
extern const int TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_EMB;
extern const int TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_DIFF;
extern const int TPC_DEFAULT_TURNAROUND_ANGLE;
extern const int TPC_DEFAULT_MAX_SATIN_STITCH_ANGLE_SEW;
extern const int TPC_DEFAULT_MAX_ZIGZAG_STITCH_ANGLE_SEW;

enum SD_STITCH_TYPE : int {
    SD_STITCH_TYPE_SATIN = 0,
    SD_STITCH_TYPE_STRAIGHT = 1,
    SD_STITCH_TYPE_BEFORE_TURN = 2,
    SD_STITCH_TYPE_AFTER_TURN = 3,
    SD_STITCH_TYPE_BEFORE_BEFORE_TURN = 4,
    SD_STITCH_TYPE_AFTER_AFTER_TURN = 5,
    SD_STITCH_TYPE_ZIGZAG = 7,
};

class ThreadPortionCalculatorInputParams {
public:
    ThreadPortionCalculatorInputParams() { Reset(); }
    ThreadPortionCalculatorInputParams(const ThreadPortionCalculatorInputParams&) = default;
    ThreadPortionCalculatorInputParams& operator=(const ThreadPortionCalculatorInputParams&) = default;
    virtual ~ThreadPortionCalculatorInputParams() = default;

    // Shifts the window one stitch on: (x, y) becomes the stitch after next.
    void AddStitch(int newX, int newY)
    {
        x = nx;
        y = ny;
        nx = nnx;
        ny = nny;
        nnx = newX;
        nny = newY;
    }
    // The stitch index is kept.
    void Reset() { nnx = nny = nx = ny = x = y = 0; }
    int GetX() const { return x; }
    int GetY() const { return y; }

    int stitch_index = 0;
    int nnx = 0, nny = 0;
    int nx = 0, ny = 0;
    int x = 0, y = 0;
};

class ThreadPortionCalculatorOutputParams {
public:
    ThreadPortionCalculatorOutputParams() = default;
    ThreadPortionCalculatorOutputParams(const ThreadPortionCalculatorOutputParams&) = default;
    ThreadPortionCalculatorOutputParams& operator=(const ThreadPortionCalculatorOutputParams&) = default;
    virtual ~ThreadPortionCalculatorOutputParams() = default;
    // Every field 0 and the type straight; fill_space stays.
    virtual void Reset();

    int dir_comp = 0;
    int fill_distance = 0;
    int fill_space = 0;
    int satin_comp = 0;
    int satin_diff_next = 0;
    int satin_diff_prev = 0;
    int satin_dir = 0;
    int stitch_dir = 0;
    int stitch_length = 0;
    int stitch_length_comp = 0;
    int stitch_type = SD_STITCH_TYPE_STRAIGHT;
    int turn_comp = 0;
};

class ThreadPortionCalculatorOutputParamsEmb : public ThreadPortionCalculatorOutputParams {
public:
    ThreadPortionCalculatorOutputParamsEmb() { fill_space = 0; }
    void Reset() override
    {
        ThreadPortionCalculatorOutputParams::Reset();
        fill_space = 0;
    }
};

class ThreadPortionCalculatorOutputParamsSew : public ThreadPortionCalculatorOutputParams {};

class ThreadPortionCalculator {
public:
    static constexpr int kPi = 12868;
    static constexpr int kDefaultSatinDiff = 30000;
    // Below this row spacing (0.8 mm, squared) a turnaround lies in a fill area.
    static constexpr long long kFillRowSpacingSquared = 2560000;
    static constexpr int kFillDistanceUnmeasured = 9999;

    ThreadPortionCalculator();
    ThreadPortionCalculator(const ThreadPortionCalculator&) = delete;
    ThreadPortionCalculator& operator=(const ThreadPortionCalculator&) = delete;
    virtual ~ThreadPortionCalculator();
    virtual void Log();
    virtual void Reset();

    int Init() { return 0; }
    int SatinDetermination(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParams& out);
    int FillSpaceDetermination(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParams& out);
    static int CalcTurnAngle(int newDirection, int oldDirection);
    static void GetDirectionIndex(int angle, int& index);

    int GetFillSpaceMaxAngle() const { return fill_space_max_angle; }
    int GetFillSpaceMaxStraightAngleDiff() const { return fill_space_max_straight_angle_diff; }
    int GetMaxSatinStitchAngle() const { return max_satin_stitch_angle; }
    int GetMaxSatinStitchAngleDiff() const { return max_satin_stitch_angle_diff; }
    int GetMaxTurnAngle() const { return max_turn_angle; }
    int GetSatinDiff() const { return satin_diff; }
    int SetFillSpaceMaxAngle(int v) { fill_space_max_angle = v; return 0; }
    int SetFillSpaceMaxStraightAngleDiff(int v) { fill_space_max_straight_angle_diff = v; return 0; }
    int SetMaxSatinStitchAngle(int v) { max_satin_stitch_angle = v; return 0; }
    int SetMaxSatinStitchAngleDiff(int v) { max_satin_stitch_angle_diff = v; return 0; }
    int SetMaxTurnAngle(int v) { max_turn_angle = v; return 0; }
    int SetSatinDiff(int v) { satin_diff = v; return 0; }

    ThreadPortionCalculatorInputParams* getLogInputParams() const { return m_logInput; }
    ThreadPortionCalculatorOutputParams* getLogOutputParams() const { return m_logOutput; }
    int getFillSpace() const { return fill_space; }
    int getTurnNext() const { return turn_next; }
    int getLastStitchIndex() const { return last_stitch_index; }

protected:
    ThreadPortionCalculatorInputParams* newLogInputParams();
    ThreadPortionCalculatorOutputParams* newLogOutputParams();
    void deleteLogInputParams();
    void deleteLogOutputParams();

    bool isStraight(int turn) const;
    bool isUTurn(int a, int b) const;
    static int direction(int x, int y);
    // Directions and turn angles of the window; the sewing rules keep turn_prev.
    void updateDirections(ThreadPortionCalculatorInputParams const& in, bool withPrevTurn);
    // The distance tests shared by both satin rules; false when they fail.
    bool satinDistancesHold(ThreadPortionCalculatorInputParams const& in, ThreadPortionCalculatorOutputParams& out);
    bool directionBetweenNeighbours() const;
    bool seamTestPasses() const;
    using CurveArray = Interpolation (ThreadPortionCompensationTable::*)[ThreadPortionCompensationTable::kSectors];
    // 0 without a table, so a calculator that was never given one adds nothing.
    static int curve(const ThreadPortionCompensationTable* table, CurveArray array, int sector, int length);
    int satinColumnDirection(ThreadPortionCalculatorInputParams const& in) const;
    // The stitch's length and directions; the type starts straight.
    int beginCalculate(ThreadPortionCalculatorInputParams const& in, ThreadPortionCalculatorOutputParams& out,
        bool withPrevTurn);
    // The satin column's sector and, for a satin stitch, its compensations.
    void applySatin(ThreadPortionCalculatorInputParams const& in, ThreadPortionCalculatorOutputParams& out,
        const ThreadPortionCompensationTable* table, int length);
    // The turnaround and fill-area rules of a stitch that is neither satin nor
    // zigzag, with its turn and direction compensations.
    void classifyTurn(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParams& out,
        const ThreadPortionCompensationTable* table, int length, bool embroidery);
    void afterCalculate(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParams& out);

    int after_turn = 0;
    int turn_pending = 0;
    unsigned char fill_space_hold = 0;
    int fill_space = 0;
    int fill_space_max_straight_angle_diff;
    int fill_space_max_angle;
    int max_satin_stitch_angle = 0;
    int max_satin_stitch_angle_diff;
    int max_turn_angle;
    int max_zigzag_stitch_angle = 0;
    int prev_x = 0;
    int prev_y = 0;
    int satin_diff = kDefaultSatinDiff;
    int saved_satin_diff = 0;
    int saved_satin_diff_valid = 0;
    int dir_cur = 0, dir_next = 0, dir_next_next = 0, dir_prev = 0;
    int directions_valid = 0;
    int last_stitch_index = -1;
    int turn_next = 0, turn_next_next = 0, turn_cur = 0, turn_prev = 0;
    // The satin tests' vector sums: state of this calculator alone.
    int satin_diff_x = 0;
    int satin_diff_y = 0;

private:
    ThreadPortionCalculatorInputParams* m_logInput = nullptr;
    ThreadPortionCalculatorOutputParams* m_logOutput = nullptr;
};

class ThreadPortionCalculatorEmb : public ThreadPortionCalculator {
public:
    // 0 when ready, 1 without a compensation table.
    int Init();
    int Calculate(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParamsEmb& out);
    // Each stitch at most once, however often it is asked.
    void Log() override;
    ThreadPortionCompensationTableEmb* getCT() const { return CT; }
    void setCT(ThreadPortionCompensationTableEmb* table) { CT = table; }

private:
    ThreadPortionCompensationTableEmb* CT = nullptr;
    int m_lastLoggedStitchIndex = -1;
};

class ThreadPortionCalculatorSew : public ThreadPortionCalculator {
public:
    int Init();
    int Calculate(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParamsSew& out);
    // Satin or zigzag; sets the stitch type on a pass.
    int SatinDetermination(ThreadPortionCalculatorInputParams& in, ThreadPortionCalculatorOutputParams& out);
    ThreadPortionCompensationTableSew* getCT() const { return CT; }
    void setCT(ThreadPortionCompensationTableSew* table) { CT = table; }

private:
    ThreadPortionCompensationTableSew* CT = nullptr;
};
