#pragma once
// Running stitches along the line of an embroidery shape: a tie-in at the
// start, stitches of one length (straight or zig-zag), an exact stitch into
// every sharp corner, a back stitch and a cut wherever the line is interrupted
// and a tie-off at the end. All arithmetic is VFIXED, step by step: the
// stitches are relative moves, so every rounding is part of the result.
#include <list>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"

class SDE_BastingHelper {
public:
    using ControlPoint_T = ifcSDEmbroideryShape::ControlPoint_T;
    using LinePoint_T = ifcSDEmbroideryShape::LinePoint_T;
    using StitchList = std::list<SD_STITCH_UM>;

    // Line and control points farther from the origin wrap in VFIXED.
    static constexpr int kMaxCoordinate = 524287;
    // The largest move between neighbouring line points: a remainder and a
    // step, and their length, stay inside the VFIXED range.
    static constexpr int kMaxLineStep = 262143;

    struct Configuration_T {
        VFIXED stitchLength;
        VFIXED startStitchLength;
        VFIXED cornerMergeLength;
        VFIXED tieOffLength;
        VFIXED minSharpDistance;
        VFIXED zigZagWidth;
        int startStitchCount = 0;
        int startStitchRepeat = 0;
        bool bastingCut = false;
        bool tripleStitch = false;
        bool cutAtEnd = false;
    };

    static SDE_BastingHelper* Instance();
    static void TearDown();

    SDE_BastingHelper() = default;
    virtual ~SDE_BastingHelper() = default;
    SDE_BastingHelper(const SDE_BastingHelper&) = delete;
    SDE_BastingHelper& operator=(const SDE_BastingHelper&) = delete;

    // The stitches for the shape encoded in the S001 form into data; false,
    // and data untouched, when there is no shape or writer or no list.
    bool CreateStitchData(ifcSDEmbroideryShape const* shape, Configuration_T const& configuration, SD_STITCH_DATA& data);
    // Appends the stitches for the shape to the list.
    virtual bool createBastingStitchListFromShape(ifcSDEmbroideryShape const* shape, Configuration_T const& configuration,
        StitchList& stitches);
    // The first control point sharp, a line of at least 3 points inside the
    // VFIXED range with steps it can carry, and consecutive sharp points at
    // least minSharpDistance apart.
    virtual bool isShapeOkToUse(std::list<ControlPoint_T> const& controlPoints, std::list<LinePoint_T> const& line,
        Configuration_T const& configuration) const;

    // Lays stitches of length along (dx, dy) within distance and leaves the
    // part not covered in them; the number of stitch positions laid.
    int performStitches(VFIXED length, int count, int repeat, bool fitToDistance, bool backAndForth, bool startInPlace,
        VFIXED& distance, VFIXED& dx, VFIXED& dy, StitchList& stitches) const;
    // The same, with every other stitch out to alternating sides by width of the advance.
    int performStitchesZigZag(VFIXED length, int count, int repeat, bool fitToDistance, bool backAndForth,
        bool startInPlace, VFIXED width, VFIXED& distance, VFIXED& dx, VFIXED& dy, int& phase,
        StitchList& stitches) const;
    static void insertCutCommand(bool bastingCut, StitchList& stitches);
    static void setCPIteratorAtNextSharp(std::list<ControlPoint_T>::const_iterator end,
        std::list<ControlPoint_T>::const_iterator& it);
    static void getTotalStitch(StitchList const& stitches, SD_STITCH_UM& total);

private:
    template <bool ZigZag>
    int stitchAlong(VFIXED length, int count, int repeat, bool fitToDistance, bool backAndForth, bool startInPlace,
        VFIXED width, VFIXED& distance, VFIXED& dx, VFIXED& dy, int* phase, StitchList& stitches) const;

    static SDE_BastingHelper* s_theInstance;
};
