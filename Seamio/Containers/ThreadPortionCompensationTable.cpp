/*
 * Builds two sets of thread compensation curves, one for embroidery and one for sewing, from
 * constant lists in millimetres. Each constructor picks the y lists for the eight sectors and
 * passes them to load, which pairs them with the matching stitch lengths and stores both axes as
 * whole micrometres. Instance hands out the one table of its kind, built on the first call.
 */
#include "Seamio/Containers/ThreadPortionCompensationTable.h"

namespace {
using Table = ThreadPortionCompensationTable;

// Stitch lengths (millimetres) at which the curves are given.
const double kXList[Table::kCurvePoints] = {0, 1.5, 3, 6.5};
const double kSatinXList[Table::kSatinCurvePoints] = {0, 1.5, 4.5, 8, 12};
const double kZero4[Table::kCurvePoints] = {0, 0, 0, 0};
const double kZero5[Table::kSatinCurvePoints] = {0, 0, 0, 0, 0};

// Both lists must hold at least n values, as the pointers carry no length. The points are all set
// before UpdateTableK is called on them.
void loadCurve(Interpolation& curve, const double* xs, const double* ys, int n)
{
    curve.AllocateValues(n);
    for (int q = 0; q < n; ++q) {
        curve.SetX(q, Table::ToMicroMeter(xs[q]));
        curve.SetY(q, Table::ToMicroMeter(ys[q]));
    }
    curve.UpdateTableK(Interpolation::EXTRAPOLATION_CONSTANT);
}

// Embroidery, per sector.
const double kEmbDirRegular[8][4] = {{0.5, -0.2, -0.4, -0.6}, {0.5, -0.2, -0.4, -0.8}, {0.5, -0.2, -0.4, -0.8},
    {0.5, -0.2, -0.4, -0.8}, {0.5, -0.2, -0.4, -0.8}, {0.5, -0.2, -0.4, -0.8}, {0.5, 0, -0.2, -0.4},
    {0.5, -0.2, -0.4, -0.8}};
const double kEmbDirFillSpace[8][4] = {{0.5, 0.5, 0, -0.5}, {0.5, 0, -0.25, -0.75}, {0.5, 0, -0.5, -0.75},
    {0.5, 0.25, -0.25, -0.5}, {0.5, 0, -0.5, -0.75}, {0.5, 0.25, -0.25, -0.5}, {0.5, 0.25, 0, -0.5},
    {0.5, 0.5, 0, -0.5}};
const double kRising[4] = {1, 1.3, 1.8, 2.5};
const double kFalling[4] = {0, -0.3, -0.5, -1.75};
const double kEmbMajorSatin[8][5] = {{0.5, 0.8, 1.1, 2, 3}, {0.5, 1, 1.4, 2, 3}, {0.5, 0.8, 1.1, 2, 3},
    {0.5, 0.8, 1.1, 2, 3}, {0.5, 0.8, 1.1, 2, 3}, {0.5, 1, 1.4, 2, 3}, {0.5, 0.8, 1.1, 2, 3}, {0.5, 0.8, 1.1, 2, 3}};
// The row index is the sector; sectors 2, 5 and 6 get no correction here.
const double kEmbMinorSatin[8][5] = {{0, -0.2, -0.7, -1, -2}, {0, 0, -0.3, -0.7, -1.3}, {0, 0, 0, 0, 0},
    {0, 0, 0.3, 0, 0}, {0, 0, 0, -1, -1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, -0.5, -0.5, -0.5}};
// Sectors whose stitch ends before a turn with the rising curve; the others rise after it.
bool embTurnsBeforeRise(int sector) { return sector == 0 || sector >= 5; }

// Sewing.
const double kSewDirRegularSide[4] = {0.5, -0.4, -1, -1.6};
const double kSewMajorSatin[5] = {0.5, 0.5, 1, 1, 1};
const double kSewMinorSatin3[5] = {0, 0, -0.2, -1, -1};
const double kSewTurnAfter[4] = {0, 0.1, -0.5, -1};
} // namespace

int ThreadPortionCompensationTable::ToMicroMeter(double millimetres)
{
    // A product just below a whole number loses that micrometre, as nothing is rounded up. 1.5
    // gives 1500 and -1.75 gives -1750.
    return SeamioDetail::truncToInt32(millimetres * 1000.0);
}

// The satin lists are read for five values and the others for four, so a four-value list in a
// satin slot would be read past its end.
void ThreadPortionCompensationTable::load(const SectorLists (&sectors)[kSectors])
{
    for (int p = 0; p < kSectors; ++p) {
        const SectorLists& s = sectors[p];
        loadCurve(dir_fill_space[p], kXList, s.dirFillSpace, kCurvePoints);
        loadCurve(dir_regular[p], kXList, s.dirRegular, kCurvePoints);
        loadCurve(dir_major_satin[p], kSatinXList, s.dirMajorSatin, kSatinCurvePoints);
        loadCurve(dir_minor_satin[p], kSatinXList, s.dirMinorSatin, kSatinCurvePoints);
        loadCurve(turn_after[p], kXList, s.turnAfter, kCurvePoints);
        loadCurve(turn_after_after[p], kXList, s.turnAfterAfter, kCurvePoints);
        loadCurve(turn_before[p], kXList, s.turnBefore, kCurvePoints);
        loadCurve(turn_before_before[p], kXList, s.turnBeforeBefore, kCurvePoints);
    }
}

ThreadPortionCompensationTableEmb::ThreadPortionCompensationTableEmb()
{
    SectorLists sectors[kSectors];
    for (int p = 0; p < kSectors; ++p) {
        // Sectors 0, 5, 6 and 7 take the rising curve before the turn and the falling one after
        // it; sectors 1 to 4 swap them. At 3 mm, sector 6 gets 1800 before and -500 after.
        bool before = embTurnsBeforeRise(p);
        // The values follow the member order of SectorLists. They share one pointer type, so a
        // swapped pair would still compile.
        sectors[p] = {kEmbDirFillSpace[p], kEmbDirRegular[p], kEmbMajorSatin[p], kEmbMinorSatin[p],
            before ? kFalling : kRising, kZero4, before ? kRising : kFalling, kZero4};
    }
    load(sectors);
}

ThreadPortionCompensationTableSew::ThreadPortionCompensationTableSew()
{
    SectorLists sectors[kSectors];
    for (int p = 0; p < kSectors; ++p) {
        bool side = p == 1 || p == 5;
        sectors[p] = {kZero4, side ? kSewDirRegularSide : kZero4, kSewMajorSatin, p == 3 ? kSewMinorSatin3 : kZero5,
            kSewTurnAfter, kZero4, kZero4, kZero4};
    }
    load(sectors);
}

// Being a friend of the table class lets this holder build a member whose constructor is private.
struct TableHolderEmb {
    ThreadPortionCompensationTableEmb table;
};
struct TableHolderSew {
    ThreadPortionCompensationTableSew table;
};

ThreadPortionCompensationTableEmb* ThreadPortionCompensationTableEmb::Instance()
{
    // The holder owns the table, so callers must not delete the pointer. They all share one
    // object, and a change to its curves reaches every user.
    static TableHolderEmb holder;
    return &holder.table;
}

ThreadPortionCompensationTableSew* ThreadPortionCompensationTableSew::Instance()
{
    static TableHolderSew holder;
    return &holder.table;
}
