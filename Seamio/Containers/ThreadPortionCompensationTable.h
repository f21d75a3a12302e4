#pragma once
// How much thread to add or remove for each kind of compensation, per direction
// sector, as piecewise-linear curves over the stitch length (micrometres).
#include "Seamio/Services/MathUtil.h"

class ThreadPortionCompensationTable {
public:
    static constexpr int kSectors = 8;
    static constexpr int kCurvePoints = 4;
    static constexpr int kSatinCurvePoints = 5;

    ThreadPortionCompensationTable() = default;
    virtual ~ThreadPortionCompensationTable() = default;
    ThreadPortionCompensationTable(const ThreadPortionCompensationTable&) = delete;
    ThreadPortionCompensationTable& operator=(const ThreadPortionCompensationTable&) = delete;

    // Millimetres times 1000, truncated toward zero.
    static int ToMicroMeter(double millimetres);

    Interpolation dir_fill_space[kSectors];
    Interpolation dir_regular[kSectors];
    Interpolation dir_major_satin[kSectors];
    Interpolation dir_minor_satin[kSectors];
    Interpolation turn_after[kSectors];
    Interpolation turn_after_after[kSectors];
    Interpolation turn_before[kSectors];
    Interpolation turn_before_before[kSectors];

protected:
    // One sector's y lists (millimetres) for every array, in the order above.
    struct SectorLists {
        const double* dirFillSpace;
        const double* dirRegular;
        const double* dirMajorSatin;
        const double* dirMinorSatin;
        const double* turnAfter;
        const double* turnAfterAfter;
        const double* turnBefore;
        const double* turnBeforeBefore;
    };
    void load(const SectorLists (&sectors)[kSectors]);
};

class ThreadPortionCompensationTableEmb : public ThreadPortionCompensationTable {
public:
    // Built on the first call, thread-safely, and kept for the process.
    static ThreadPortionCompensationTableEmb* Instance();

private:
    ThreadPortionCompensationTableEmb();
    friend struct TableHolderEmb;
};

class ThreadPortionCompensationTableSew : public ThreadPortionCompensationTable {
public:
    static ThreadPortionCompensationTableSew* Instance();

private:
    ThreadPortionCompensationTableSew();
    friend struct TableHolderSew;
};
