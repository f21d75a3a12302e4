#pragma once
// The converter behind stitch-to-object conversion: fits the design into a working
// area, cuts its stitches into blocks at command stitches, runs one fill finder per
// block and turns runs, gaps and command stitches into records in stitch order.
#include "CanFileManager/StitchToObject/FillFinder.h"
#include "CanFileManager/StitchToObject/S2CObject.h"
#include "Maths/Matrix3x3.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <array>
#include <memory>
#include <vector>

namespace QorSoftware::StitchToCan {

using CommonTypes::SizeI;

// Four rungs of a column, two points each: rung r is points 2r (one side) and 2r + 1
// (the other side).
using SatinWindow = std::array<PointI, 8>;

// Moves the middle rungs of each side to a third and two thirds of its length; the
// end rungs stay.
void ImproveCurvedColumnPoints(SatinWindow& window);

class CStitch2CanQh4 {
public:
    CStitch2CanQh4() = default;
    virtual ~CStitch2CanQh4() = default;

    bool ProcessToHoop(const Qh4::IEmbSubDesign& design, S2CObjects& records, SizeI hoopSize, bool divivirSatins,
                       bool extraOption, int singleStitchLength);
    void BuildTempStitchList(const Qh4::IEmbSubDesign& design, std::vector<tStitch>& list);
    void AddStitchBlockProcessor(std::vector<tStitch>& list, int count, int first);
    void MakeOutputItems(const Qh4::IEmbSubDesign& design, const std::vector<tStitch>& list, S2CObjects& records);
    void AddObjectInGap(const Qh4::IEmbSubDesign& design, int first, int last, const std::vector<tStitch>& list,
                        S2CObjects& records);
    void AddUnclassified(int first, int last, const tFill* fill, const std::vector<tStitch>* stitches,
                         S2CObjects& records);
    bool FindMoreObjects(size_t start, S2CObjects& records);

    void AddSatin(const tFill& fill, S2CObjects& records);
    void AddFeather(const tFill& fill, const std::vector<tStitch>& stitches, S2CObjects& records);
    void AddFill(const tFill& fill, const std::vector<tStitch>& stitches, S2CObjects& records);
    // The move from one point to the next run's start: a connection stitch, an extra
    // point of the running line before it, or nothing. toStitch: the end point's
    // stitch is the one connected to.
    void InsertDivivirionStitch(const tFill* fill, PointI from, PointI to, int32_t index, bool toStitch,
                                S2CObjects& records);
    // Cuts each rung down to its middle half; the first rung only in the first window.
    void ThinFeatherColumn(SatinWindow& window, bool firstWindow) const;

    bool extraOption = false;
    PointI needle{0, 0};
    int32_t singleStitchLength = 0;
    bool divivirSatins = false;
    PointI offset{0, 0};
    std::vector<std::shared_ptr<CFillFinder>> finders;

private:
    // Each takes the first record k of a run of single stitches and the run's points
    // (the first stitch's start, then every stitch's end) and answers whether it
    // replaced records.
    bool MergeAsDoubleStitchObject(size_t k, const std::vector<PointI>& points, S2CObjects& records);
    bool MergeAsTripleStitchObject(size_t k, const std::vector<PointI>& points, S2CObjects& records);
    bool MergeAsRunningStitchObject(size_t k, const std::vector<PointI>& points, S2CObjects& records);
};

// The most common stitch length between the points; true when the lengths are regular.
// Fewer than two points leave the length as it was.
bool FindStitchLength(const PointI* points, int count, int32_t& length);

// Points a..b of the run at record k as a running line of that stitch length: an
// extension of the running line just before the run when its length is within one,
// else a new line in place of the single stitches.
bool ReplaceNormalStitchObjectsWithRunning(size_t k, const std::vector<PointI>& points, size_t a, size_t b,
                                           int32_t length, S2CObjects& records);

// Moves every point of every record's object by the matrix, rounding half away from zero.
void TransformPointsByMatrix(S2CObjects& records, const Maths::CMatrix3x3& matrix);

} // namespace QorSoftware::StitchToCan
