#pragma once
// The tapered-motifs generator: CTaperedMotifs holds the column, the motif and the
// settings a column object hands it; GetTaperedMotifs forwards to the installed
// implementation, by default this library's own (MakeTaperedMotifs on a copy), which
// repeats the motif along the column's centre line, each copy stretched to the local width.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

class CTaperedMotifs {
public:
    // A corner-flag column: side points alternating, flag 1 a corner.
    void SetShapeData(const CommonTypes::PointI* points, const int32_t* flags, int32_t count);
    // Kept as given; the generator reverses and mirrors.
    void SetMotif(const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& flags, bool reverse,
                  bool mirror);
    // The needle points of every copy in order, copies at least the gap apart; out is
    // emptied first and stays empty when nothing fits.
    void GetTaperedMotifs(double minGap, std::vector<CommonTypes::PointI>& out) const;
    // The same with that many copies.
    void GetTaperedMotifs(int32_t count, std::vector<CommonTypes::PointI>& out) const;

    // The generator itself, on a working copy (PrepareMotif first): out emptied and
    // filled, or untouched without a column, a usable motif or (count) a count above 0.
    void MakeTaperedMotifs(double minGap, std::vector<CommonTypes::PointI>& out);
    void MakeTaperedMotifs(int32_t count, std::vector<CommonTypes::PointI>& out);
    // Reverses and mirrors motifPoints within their bounds as asked; sets motifBounds.
    void PrepareMotif();
    // False for fewer than 2 points or equal ends; levels the motif's ends otherwise.
    bool VerifyMotifPoints();
    static int32_t LocateIndexOnCentreLine(const std::vector<CommonTypes::PointI>& line, int32_t index,
                                           double distance);
    int32_t FitMotifsToShapeOnGivenGap(double gap, std::vector<int32_t>& starts, std::vector<double>& lengths,
                                       double& leftover, const int32_t* wantedCount, double factor) const;
    void MakeMotifGapEven(double leftover, std::vector<int32_t>& starts, std::vector<double>& lengths,
                          double factor) const;
    // Centre points spanned by a proportional copy from index, with its length; -1
    // (and the length to the end) when the line ends first.
    int32_t GetNewFitMotifWidth(const std::vector<CommonTypes::PointI>& centre,
                                const std::vector<CommonTypes::PointI>& sideA,
                                const std::vector<CommonTypes::PointI>& sideB, int32_t index, double& length,
                                double factor) const;
    void MakeStretchedMotifOfFixedWidth(int32_t start, double width, std::vector<CommonTypes::PointI>& out) const;
    static CommonTypes::PointI RotatePoint(CommonTypes::PointI p, double sine, double cosine);
    static bool UseFlipMotif(CommonTypes::PointI a, CommonTypes::PointI b, CommonTypes::PointI c,
                             CommonTypes::PointI d);

    std::vector<CommonTypes::PointI> shapePoints;
    std::vector<int32_t> shapeFlags;
    std::vector<CommonTypes::PointI> motifPoints;
    std::vector<int32_t> motifFlags;
    bool motifReverse = false;
    bool motifMirror = false;
    int32_t stitchLength = 60;
    bool tripleStitch = false;
    bool proportional = true;
    int32_t fixedWidth = 150;
    bool fitToLine = false;
    // Set by the generator.
    CommonTypes::RectI motifBounds;
    std::vector<CommonTypes::PointI> centreLine, sideAPoints, sideBPoints;

private:
    bool BuildCentreLine();
    void PlaceCopies(const std::vector<int32_t>& starts, const std::vector<double>& lengths,
                     std::vector<CommonTypes::PointI>& out) const;
};

class ITaperedMotifsGenerator {
public:
    virtual ~ITaperedMotifsGenerator() = default;
    virtual void GetTaperedMotifs(const CTaperedMotifs& g, double minGap, std::vector<CommonTypes::PointI>& out) = 0;
    virtual void GetTaperedMotifs(const CTaperedMotifs& g, int32_t count, std::vector<CommonTypes::PointI>& out) = 0;
};

// The installed generator (not owned), else this library's own; null restores it.
ITaperedMotifsGenerator* GetTaperedMotifsGenerator();
void SetTaperedMotifsGenerator(ITaperedMotifsGenerator* generator);

} // namespace QorSoftware
