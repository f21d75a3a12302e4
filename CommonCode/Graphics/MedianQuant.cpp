/*
 * Reduces a picture to a small palette by repeatedly cutting boxes of colours in two. Pixels, or
 * one sample per block in larger pictures, are counted into a shared list of colours with counts,
 * and each tree node covers a stretch of that list. BuildTree keeps splitting the leaf with the
 * widest channel until enough leaves exist or none can be split. Parents keep their statistics and
 * children record when they were made, so one tree can answer for any smaller palette size without
 * a rebuild. RunMedianQ must therefore come before palettes, errors or colour matches are read.
 */
#include "Graphics/MedianQuant.h"

#include <algorithm>

namespace QorSoftware::Graphics {

namespace {

inline uint32_t Red(ARGBu32le c) { return (c >> 16) & 0xFF; }
inline uint32_t Green(ARGBu32le c) { return (c >> 8) & 0xFF; }
inline uint32_t Blue(ARGBu32le c) { return c & 0xFF; }

// Any channel number other than 0 or 1 selects blue, so callers must rule out the unset value 255
// where it matters.
inline uint32_t ChannelOf(ARGBu32le c, uint32_t channel)
{
    return channel == 0 ? Red(c) : channel == 1 ? Green(c) : Blue(c);
}

// One step of a linear congruential generator; the unsigned overflow is intended and wraps modulo
// 2 to the 32nd.
inline uint32_t Step(uint32_t s) { return s * 1664525u + 1013904223u; }

} // namespace

// ---- statistics ----

void CICRColorStat::AddColorInfo(const ColorRangeEntry& e)
{
    const ARGBu32le c = e.first;
    pixelCount += e.second;
    sumRed += uint64_t(Red(c)) * e.second;
    sumGreen += uint64_t(Green(c)) * e.second;
    sumBlue += uint64_t(Blue(c)) * e.second;
    minRed = std::min<uint8_t>(minRed, uint8_t(Red(c)));
    maxRed = std::max<uint8_t>(maxRed, uint8_t(Red(c)));
    minGreen = std::min<uint8_t>(minGreen, uint8_t(Green(c)));
    maxGreen = std::max<uint8_t>(maxGreen, uint8_t(Green(c)));
    minBlue = std::min<uint8_t>(minBlue, uint8_t(Blue(c)));
    maxBlue = std::max<uint8_t>(maxBlue, uint8_t(Blue(c)));
}

void CICRColorStat::Finalize()
{
    // A splitChannel of 255 marks statistics that are not finalised yet, so a second call does
    // nothing. An empty box keeps 255 and is thereby never split.
    if (pixelCount == 0 || splitChannel != 255)
        return;
    mean = 0xFF000000u | uint32_t(sumRed / pixelCount) << 16 | uint32_t(sumGreen / pixelCount) << 8 |
           uint32_t(sumBlue / pixelCount);
    const unsigned rr = maxRed - minRed, rg = maxGreen - minGreen, rb = maxBlue - minBlue;
    uint32_t channel = 0;
    unsigned widest = rr;
    // Comparing with >= lets the later channel win a tie: blue beats green, and green beats red.
    if (rg >= widest) {
        channel = 1;
        widest = rg;
    }
    if (rb >= widest)
        channel = 2;
    splitChannel = channel;
    const uint8_t lo = channel == 0 ? minRed : channel == 1 ? minGreen : minBlue;
    const uint8_t hi = channel == 0 ? maxRed : channel == 1 ? maxGreen : maxBlue;
    // The cut lies midway through the value range, not at the median pixel. Values 10 to 20 give
    // 15. For 10 and 11 the midpoint rounds down to 10, which would leave nothing below the cut,
    // so it is raised to 11.
    splitValue = uint8_t((lo + hi) >> 1);
    if (splitValue == lo || pixelCount == 1)
        splitValue = hi;
}

// Since the widest channel was chosen, a result of 0 means that all three channels are constant,
// or that the box is empty. FindNextToSplit uses it to pass over such leaves.
unsigned CICRColorStat::SplitRange() const
{
    switch (splitChannel) {
    case 0: return unsigned(maxRed - minRed);
    case 1: return unsigned(maxGreen - minGreen);
    case 2: return unsigned(maxBlue - minBlue);
    default: return 0;
    }
}

unsigned CICRColorStat::SquareColorDistance(ARGBu32le a, ARGBu32le b)
{
    const int dr = int(Red(a)) - int(Red(b)), dg = int(Green(a)) - int(Green(b)), db = int(Blue(a)) - int(Blue(b));
    return unsigned(dr * dr + dg * dg + db * db);
}

// ---- boxes ----

CNodeLocalData::CNodeLocalData(size_t b, size_t e, CNodeGlobalData* g, uint64_t index)
    : global(g), begin(b), end(e), splitIndex(index)
{
    const ColorRange& r = global->range;
    for (size_t i = begin; i < end; ++i)
        stat.AddColorInfo(r[i]);
    stat.Finalize();
    // Needs a second pass because the error is measured against the mean, which exists only after
    // Finalize.
    for (size_t i = begin; i < end; ++i)
        squaredError += uint64_t(r[i].second) * CICRColorStat::SquareColorDistance(r[i].first, stat.mean);
}

// Orders only this box's stretch of the shared list, so other leaves are undisturbed and ancestors
// still cover the same set of colours. The stable sort keeps entries with equal channel values in
// their earlier order.
void CNodeLocalData::SortInMaxRange()
{
    auto first = global->range.begin() + std::ptrdiff_t(begin), last = global->range.begin() + std::ptrdiff_t(end);
    switch (stat.splitChannel) {
    case 0: std::stable_sort(first, last, CICRMedianQuant::SortRed); break;
    case 1: std::stable_sort(first, last, CICRMedianQuant::SortGreen); break;
    case 2: std::stable_sort(first, last, CICRMedianQuant::SortBlue); break;
    default: break;
    }
}

bool CNodeLocalData::SplitInMedian(std::unique_ptr<CNodeLocalData>& lowerBox, std::unique_ptr<CNodeLocalData>& upperBox,
                                   uint64_t index)
{
    if (stat.splitChannel == 255)
        return false;
    const ColorRange& r = global->range;
    size_t boundary = begin;
    // Finds the first entry at or above the cut, which is right only after SortInMaxRange. Channel
    // values 10, 12, 18, 20 with a cut at 15 put two entries in each box.
    while (boundary < end && ChannelOf(r[boundary].first, stat.splitChannel) < stat.splitValue)
        ++boundary;
    lowerBox = std::make_unique<CNodeLocalData>(begin, boundary, global, index);
    upperBox = std::make_unique<CNodeLocalData>(boundary, end, global, index);
    return true;
}

// ---- tree ----

bool CColorBinaryTree::CreateNodeValue(size_t begin, size_t end, CNodeGlobalData* global, uint64_t splitIndex)
{
    data = std::make_unique<CNodeLocalData>(begin, end, global, splitIndex);
    return true;
}

// Walks the leaves with an explicit stack, picking the widest range and, on a tie, the one with
// more pixels; a full tie keeps the leaf visited first. leafCount is added to, so the caller must
// start it at zero and best at null.
CColorBinaryTree* CColorBinaryTree::FindNextToSplit(CColorBinaryTree*& best, uint64_t& leafCount)
{
    std::vector<CColorBinaryTree*> stack{this};
    while (!stack.empty()) {
        CColorBinaryTree* node = stack.back();
        stack.pop_back();
        if (node->lower && node->upper) {
            stack.push_back(node->upper.get());
            stack.push_back(node->lower.get());
            continue;
        }
        ++leafCount;
        if (!node->data)
            continue;
        const unsigned range = node->data->stat.SplitRange();
        if (range == 0)
            continue;
        if (!best) {
            best = node;
            continue;
        }
        const unsigned bestRange = best->data->stat.SplitRange();
        if (range > bestRange || (range == bestRange && node->data->stat.pixelCount > best->data->stat.pixelCount))
            best = node;
    }
    return best;
}

// Keeps this node's own data after the split, since smaller cuts and MatchColor still read it.
// Both children store the number of leaves that existed before the split.
void CColorBinaryTree::Split(uint64_t splitIndex)
{
    if (!data)
        return;
    data->SortInMaxRange();
    std::unique_ptr<CNodeLocalData> lo, hi;
    if (!data->SplitInMedian(lo, hi, splitIndex))
        return;
    lower = std::make_unique<CColorBinaryTree>();
    upper = std::make_unique<CColorBinaryTree>();
    lower->data = std::move(lo);
    upper->data = std::move(hi);
    lower->parent = upper->parent = this;
    lower->depth = upper->depth = depth + 1;
}

bool CColorBinaryTree::Descend(unsigned long n) const
{
    // Splits are numbered by the leaf count before them, so the root's children carry 1 and show
    // up from n = 2, and the next pair carries 2 and shows up from n = 3. A cut at n thus follows
    // the first n - 1 splits.
    return lower && upper && lower->data && uint64_t(n) >= lower->data->splitIndex + 1;
}

template <class Visit>
void CColorBinaryTree::ForEachCutLeaf(unsigned long n, Visit visit) const
{
    std::vector<const CColorBinaryTree*> stack{this};
    while (!stack.empty()) {
        const CColorBinaryTree* node = stack.back();
        stack.pop_back();
        if (node->Descend(n)) {
            stack.push_back(node->upper.get());
            stack.push_back(node->lower.get());
        } else if (node->data) {
            visit(*node->data);
        }
    }
}

void CColorBinaryTree::GetSE(unsigned long n, uint64_t& sum) const
{
    ForEachCutLeaf(n, [&sum](const CNodeLocalData& d) { sum += d.squaredError; });
}

void CColorBinaryTree::FillColorRange(ColorRange& out, unsigned long n, bool withCounts) const
{
    ForEachCutLeaf(n, [&](const CNodeLocalData& d) {
        // Pixel counts are 64 bits wide but an entry holds 32, so larger counts are capped and do
        // not wrap.
        const uint32_t count = uint32_t(std::min<uint64_t>(d.stat.pixelCount, UINT32_MAX));
        out.emplace_back(d.stat.mean, withCounts ? count : 1u);
    });
}

// Follows the cuts down to a final leaf, whatever palette size was asked for elsewhere. The result
// is the mean of the box the colour falls in, which need not be the closest mean. out is left as
// it was if the tree has no data.
void CColorBinaryTree::MatchColor(const ARGBu32le& colour, ColorRangeEntry& out) const
{
    const CColorBinaryTree* node = this;
    while (node->lower && node->upper && node->data) {
        const CICRColorStat& s = node->data->stat;
        // Must use the same comparison as SplitInMedian, or colours would land in a box that does
        // not hold them.
        node = ChannelOf(colour, s.splitChannel) < s.splitValue ? node->lower.get() : node->upper.get();
    }
    if (node->data)
        out = ColorRangeEntry{node->data->stat.mean,
                              uint32_t(std::min<uint64_t>(node->data->stat.pixelCount, UINT32_MAX))};
}

// Replaces any earlier tree. With an empty colour list it returns false and leaves a root without
// data. The tree may end with fewer than n leaves once each remaining leaf holds a single colour,
// and n of 0 or 1 leaves just the root.
bool CNodeGlobalData::BuildTree(unsigned long n)
{
    ResetRoot();
    if (range.empty())
        return false;
    root->CreateNodeValue(0, range.size(), this, 0);
    for (;;) {
        CColorBinaryTree* best = nullptr;
        uint64_t leaves = 0;
        root->FindNextToSplit(best, leaves);
        if (!best || leaves >= n)
            break;
        // The leaf count doubles as the split number, starting at 1 for the root and rising by one
        // each time, which Descend depends on.
        best->Split(leaves);
    }
    return true;
}

// Returns the pixel count and the mean squared error per pixel for a palette of n colours, or
// zeros if nothing was counted.
std::pair<uint64_t, float> CNodeGlobalData::GetSE(unsigned long n) const
{
    if (!root || !root->data || root->data->stat.pixelCount == 0)
        return {0, 0.0f};
    uint64_t sum = 0;
    root->GetSE(n, sum);
    const uint64_t count = root->data->stat.pixelCount;
    return {count, float(double(sum) / double(count))};
}

void CNodeGlobalData::ResetRoot() { root = std::make_unique<CColorBinaryTree>(); }

// ---- quantizer ----

CICRMedianQuant::CICRMedianQuant(const CColourMap32bit* pic, ECICRMedianQuantOptimization mode)
    : optimization(mode), picture(pic)
{
}

CICRMedianQuant::CICRMedianQuant(ECICRMedianQuantOptimization mode) : optimization(mode) {}

uint32_t MedianQuantBlockSize(ECICRMedianQuantOptimization mode, uint32_t w, uint32_t h)
{
    switch (mode) {
    case eAllPixels: return 1;
    case eSample8x8: return 8;
    default: break;
    }
    // Takes the smallest block that leaves fewer than a million samples, up to 8. A 4000 by 3000
    // picture has 3 million at block size 2 and 750,000 at 4, so it gets 4. All results are powers
    // of two, as SampleBlocks requires.
    if (uint64_t(w) * h < 1000000)
        return 1;
    if (uint64_t(w / 2) * (h / 2) < 1000000)
        return 2;
    if (uint64_t(w / 4) * (h / 4) < 1000000)
        return 4;
    return 8;
}

namespace {

template <class Count>
void SampleBlocks(const CColourMap32bit& pic, uint32_t g, Count count)
{
    const SizeI s = pic.GetSize();
    const uint32_t w = uint32_t(s.width), h = uint32_t(s.height);
    uint32_t seed = 1000;
    for (uint32_t y0 = 0; y0 < h; y0 += g)
        for (uint32_t x0 = 0; x0 < w; x0 += g) {
            const uint32_t u = Step(seed);
            seed = Step(u);
            uint32_t x = x0 + ((u >> 28) & (g - 1)), y = y0 + ((seed >> 28) & (g - 1));
            // Blocks at the right and bottom edges may be cut short, so positions are pulled back
            // inside. With a width of 10 and blocks of 8, an x of 15 becomes 9.
            if (x >= w)
                x = w - 1;
            if (y >= h)
                y = h - 1;
            count(x, y);
        }
}

} // namespace

bool CICRMedianQuant::FillRangeFromBitmapABGR(const CColourMap32bit* pic)
{
    CColorCount counter;
    const uint32_t* px = pic ? pic->GetData() : nullptr;
    if (px) {
        const SizeI s = pic->GetSize();
        const uint32_t w = uint32_t(s.width), h = uint32_t(s.height);
        const uint32_t g = MedianQuantBlockSize(optimization, w, h);
        if (g == 1) {
            // Red and blue are swapped before counting, so palette entries come out in swapped
            // order and MatchColor expects its colour in that order too.
            for (size_t i = 0, n = size_t(w) * h; i < n; ++i)
                counter.InsertColor(SwapRedBlue(px[i]), skipTransparent);
        } else {
            SampleBlocks(*pic, g, [&](uint32_t x, uint32_t y) {
                counter.InsertColor(SwapRedBlue(px[size_t(y) * w + x]), skipTransparent);
            });
        }
    }
    // Also runs when there are no pixels, leaving the list empty. The method still returns true,
    // and it is BuildTree that then reports failure.
    global.range.clear();
    counter.FillColorRange(global.range);
    return true;
}

bool CICRMedianQuant::FillRangeFromBitmapABGR(const CColourMap32bit* pic, const int* weights, int weight)
{
    // Without weights, or with a weight that would add nothing, the plain count is used along with
    // its own choice of block size.
    if (!weights || weight <= 1)
        return FillRangeFromBitmapABGR(pic);
    CColorCount counter;
    const uint32_t* px = pic ? pic->GetData() : nullptr;
    if (px) {
        const uint32_t w = uint32_t(pic->GetSize().width);
        // Here blocks are 8 by 8 whatever the optimization mode. weights needs one entry for each
        // pixel of the full picture, since it is indexed by pixel position.
        SampleBlocks(*pic, 8, [&](uint32_t x, uint32_t y) {
            const size_t at = size_t(y) * w + x;
            const ARGBu32le c = SwapRedBlue(px[at]);
            counter.InsertColor(c, skipTransparent);
            // Only whether the entry is non-zero matters. With a weight of 3, a marked sample is
            // counted once above and twice here, three times in all.
            if (weights[at] != 0)
                for (int k = 1; k < weight; ++k)
                    counter.InsertColor(c, skipTransparent);
        });
    }
    global.range.clear();
    counter.FillColorRange(global.range);
    return true;
}

bool CICRMedianQuant::RunMedianQ(unsigned long n)
{
    FillRangeFromBitmapABGR(picture);
    return global.BuildTree(n);
}

bool CICRMedianQuant::RunMedianQ(unsigned long n, const int* weights, int weight)
{
    FillRangeFromBitmapABGR(picture, weights, weight);
    return global.BuildTree(n);
}

// Cuts the existing tree at n, so several sizes can be read after one RunMedianQ. Without a
// picture it returns 0 and leaves out untouched; otherwise out is cleared first.
unsigned long CICRMedianQuant::GetAutoColorRange(ColorRange& out, unsigned long n, bool withCounts) const
{
    if (!picture)
        return 0;
    out.clear();
    if (global.root)
        global.root->FillColorRange(out, n, withCounts);
    return out.size();
}

void CICRMedianQuant::FillMSEPerLevel(std::vector<float>& out, unsigned long n) const
{
    // Appends without clearing, so starting from an empty vector the error for k colours is at
    // index k - 1.
    for (unsigned long k = 1; k <= n; ++k)
        out.push_back(global.GetSE(k).second);
}

void CICRMedianQuant::MatchColor(const ARGBu32le& colour, ColorRangeEntry& out) const
{
    if (global.root)
        global.root->MatchColor(colour, out);
}

// Compares one channel only, so different colours can rank as equal; SortInMaxRange settles those
// ties by sorting stably.
bool CICRMedianQuant::SortRed(const ColorRangeEntry& a, const ColorRangeEntry& b) { return Red(a.first) < Red(b.first); }
bool CICRMedianQuant::SortGreen(const ColorRangeEntry& a, const ColorRangeEntry& b)
{
    return Green(a.first) < Green(b.first);
}
bool CICRMedianQuant::SortBlue(const ColorRangeEntry& a, const ColorRangeEntry& b)
{
    return Blue(a.first) < Blue(b.first);
}

} // namespace QorSoftware::Graphics
