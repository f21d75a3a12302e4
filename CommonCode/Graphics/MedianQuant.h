#pragma once
// Median-cut colour quantizer: the distinct colours of a picture are split again and
// again along the widest channel; the tree of splits answers the representative colours
// and the squared error for every colour count up to the size it was built for.
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"

#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

enum ECICRMedianQuantOptimization : uint32_t { eAllPixels = 0, eSample8x8 = 1, eSampleBySize = 2 };

class CNodeGlobalData;

// Box statistics. Sums and errors are 64-bit: photos of many pixels overflow 32 bits.
class CICRColorStat {
public:
    virtual ~CICRColorStat() = default;
    void AddColorInfo(const ColorRangeEntry& entry);
    void Finalize();
    static unsigned SquareColorDistance(ARGBu32le a, ARGBu32le b);

    ARGBu32le mean = 0xFF000000u;
    uint64_t pixelCount = 0;
    uint64_t sumRed = 0, sumGreen = 0, sumBlue = 0;
    uint8_t minRed = 255, maxRed = 0, minGreen = 255, maxGreen = 0, minBlue = 255, maxBlue = 0;
    uint8_t splitValue = 0;
    uint32_t splitChannel = 255;

    // Range of the split channel (0 while not finalized).
    unsigned SplitRange() const;
};

class CNodeLocalData {
public:
    CNodeLocalData(size_t begin, size_t end, CNodeGlobalData* global, uint64_t splitIndex);
    void SortInMaxRange();
    bool SplitInMedian(std::unique_ptr<CNodeLocalData>& lower, std::unique_ptr<CNodeLocalData>& upper,
                       uint64_t splitIndex);

    CNodeGlobalData* global;
    CICRColorStat stat;
    size_t begin, end;
    uint64_t splitIndex;
    uint64_t squaredError = 0;
};

class CColorBinaryTree {
public:
    virtual ~CColorBinaryTree() = default;
    bool CreateNodeValue(size_t begin, size_t end, CNodeGlobalData* global, uint64_t splitIndex);
    CColorBinaryTree* FindNextToSplit(CColorBinaryTree*& best, uint64_t& leafCount);
    void Split(uint64_t splitIndex);
    void GetSE(unsigned long n, uint64_t& sum) const;
    void FillColorRange(ColorRange& out, unsigned long n, bool withCounts) const;
    void MatchColor(const ARGBu32le& colour, ColorRangeEntry& out) const;

    std::unique_ptr<CColorBinaryTree> lower, upper;
    CColorBinaryTree* parent = nullptr;
    uint64_t depth = 0;
    std::unique_ptr<CNodeLocalData> data;

private:
    bool Descend(unsigned long n) const;
    // The leaves of the cut for n colours, lower before upper.
    template <class Visit>
    void ForEachCutLeaf(unsigned long n, Visit visit) const;
};

class CNodeGlobalData {
public:
    bool BuildTree(unsigned long n);
    // (root pixel count, squared error of the cut for n divided by that count).
    std::pair<uint64_t, float> GetSE(unsigned long n) const;
    void ResetRoot();

    ColorRange range;
    std::unique_ptr<CColorBinaryTree> root;
};

class CICRMedianQuant {
public:
    CICRMedianQuant(const CColourMap32bit* picture, ECICRMedianQuantOptimization mode);
    explicit CICRMedianQuant(ECICRMedianQuantOptimization mode);
    virtual ~CICRMedianQuant() = default;

    bool FillRangeFromBitmapABGR(const CColourMap32bit* picture);
    bool FillRangeFromBitmapABGR(const CColourMap32bit* picture, const int* weights, int weight);
    bool RunMedianQ(unsigned long n);
    bool RunMedianQ(unsigned long n, const int* weights, int weight);
    unsigned long GetAutoColorRange(ColorRange& out, unsigned long n, bool withCounts) const;
    void FillMSEPerLevel(std::vector<float>& out, unsigned long n) const;
    ColorRange GetFullColorRange() const { return global.range; }
    void MatchColor(const ARGBu32le& colour, ColorRangeEntry& out) const;

    static bool SortRed(const ColorRangeEntry& a, const ColorRangeEntry& b);
    static bool SortGreen(const ColorRangeEntry& a, const ColorRangeEntry& b);
    static bool SortBlue(const ColorRangeEntry& a, const ColorRangeEntry& b);

    ECICRMedianQuantOptimization optimization;
    bool skipTransparent = false;
    CNodeGlobalData global;
    const CColourMap32bit* picture = nullptr;
};

// The sampling block of eSampleBySize for a picture size.
uint32_t MedianQuantBlockSize(ECICRMedianQuantOptimization mode, uint32_t width, uint32_t height);

} // namespace QorSoftware::Graphics
