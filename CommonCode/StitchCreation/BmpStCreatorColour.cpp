// The colour photo stitch: the picture dithered to the threads cell by cell, one
// dotted layer per thread, darkest thread first.
#include "Graphics/ImageEnhance.h"
#include "Maths/Rounding.h"
#include "StitchCreation/BmpStCreator.h"

#include <algorithm>

namespace QorSoftware::StitchCreation {

using Maths::RoundHalfAwayFromZero;

namespace {

// Only the low three bytes count, so alpha in a picture pixel has no effect, and neither does
// swapping red and blue.
int LargestByte(unsigned c) { return int(std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF})); }
int SmallestByte(unsigned c) { return int(std::min({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF})); }

} // namespace

// The halving drops the remainder: bytes 255, 128 and 0 give 127. MakeIntensityMap rounds the same
// quantity and gets 128, so the two can differ by one for the same colour.
int CBmpStCreator::ThreadLightness(unsigned colour) { return (LargestByte(colour) + SmallestByte(colour)) / 2; }

// Sorts by the largest byte alone, not by ThreadLightness, so a red of 255 ranks level with white.
// Threads that tie come out in no guaranteed order, because std::sort is not stable.
void CBmpStCreator::DecideStitchingOrder(const ColourData* palette, int count, std::vector<int>& order,
                                         std::vector<int>& intensities)
{
    if (count <= 0 || !palette)
        return;
    std::vector<ColourOrder> threads(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        threads[size_t(i)] = ColourOrder{i, LargestByte(palette[i].colours[0])};
    std::sort(threads.begin(), threads.end(), CompareIntensity);
    order.clear();
    intensities.clear();
    for (const ColourOrder& t : threads) {
        order.push_back(t.index);
        intensities.push_back(t.intensity);
    }
}

void CBmpStCreator::MakeIntensityMap(const CColourMap32bit* image, std::vector<int>& intensities)
{
    intensities.clear();
    if (!image)
        return;
    const SizeI s = image->GetSize();
    const size_t n = size_t(std::max(0, s.width)) * size_t(std::max(0, s.height));
    const uint32_t* px = image->GetData();
    intensities.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double l = (SmallestByte(px[i]) / 255.0 + LargestByte(px[i]) / 255.0) * 0.5;
        intensities[i] = RoundHalfAwayFromZero(l * 255);
    }
}

// Only lightness is compared, and a difference of one still counts as a match. Pure red and pure
// blue both have lightness 127, so blue fabric counts as in use when the palette holds red.
bool CBmpStCreator::IsFabricColourInUse(const ColourData* palette, int count, unsigned fabricColour)
{
    const int fabric = ThreadLightness(fabricColour);
    for (int i = 0; i < count && palette; ++i)
        if (std::abs(ThreadLightness(palette[i].colours[0]) - fabric) < 2)
            return true;
    return false;
}

// Dithers one shared grid to all the threads, then stitches it thread by thread and merges the
// layers. A stop request, checked between the stages, gives null and discards the layers made so
// far.
std::unique_ptr<IDesign> CBmpStCreator::CreateMultiColourDesign(const CColourMap32bit* picture, SizeI designSize,
                                                                bool keepAspect, const ColourData* palette, int count,
                                                                const unsigned* fabricColour)
{
    if (!picture || count <= 0 || !palette || ToStop())
        return nullptr;
    std::vector<int> order, threadIntensities;
    DecideStitchingOrder(palette, count, order, threadIntensities);
    ReportProgress(10);
    if (ToStop())
        return nullptr;
    // At least 1 because it divides the design size below; a design 400 wide with cells of 4 asks
    // for 100 columns.
    const int cell = std::max(1, m_cellSize);
    auto image = Graphics::CImageEnhance::ResampleBitmap(
        picture, SizeI{designSize.width / cell, designSize.height / cell}, keepAspect, true);
    // No image: a picture beyond the resampler's limit or a design smaller than a cell.
    if (!image || ToStop())
        return nullptr;
    Graphics::CImageEnhance::ApplyConvolutionFilters(image.get(), Graphics::CImageEnhance::eConvMediumSharpen, true);
    if (ToStop())
        return nullptr;
    const SizeI grid = image->GetSize();
    std::vector<int> intensities;
    MakeIntensityMap(image.get(), intensities);
    if (ToStop())
        return nullptr;
    std::vector<uint32_t> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(palette[i].colours[0]);
    // The fabric goes after the threads, so its index equals count and no layer asks for it: cells
    // dithered to it stay 255 throughout. A fabric that matches a thread is not added; that
    // thread's layer is left blank instead.
    if (fabricColour && !IsFabricColourInUse(palette, count, *fabricColour))
        colours.push_back(*fabricColour);
    std::vector<int32_t> indices;
    Graphics::CImageEnhance::ColourErrorDiffusion(image.get(), colours.data(), int32_t(colours.size()),
                                                  m_skipTransparent, &indices);
    image.reset();
    ReportProgress(30);
    if (ToStop())
        return nullptr;
    const int fabricLightness = fabricColour ? ThreadLightness(*fabricColour) : -1;
    const std::vector<int> cellColours(indices.begin(), indices.end());
    std::unique_ptr<IDesign> result;
    const size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        ReportProgress(RoundHalfAwayFromZero((0.3 + 0.7 * double(i) / double(n)) * 100));
        if (ToStop())
            return nullptr;
        auto layer = CreateDesignForOneColourLayer2(palette, order[i], designSize, cellColours, grid, keepAspect,
                                                    intensities, fabricLightness);
        if (!layer)
            continue;
        if (!result)
            result = std::move(layer);
        else
            CSimpleDesign::MergeDesign(*result, *layer, false, false);
    }
    if (!result || result->GetStitchCount() == 0)
        return nullptr;
    // Moves the middle of the design area to the origin; an odd width of 401 shifts by 200.
    CSimpleDesign::Offset(*result, -(designSize.width / 2), -(designSize.height / 2));
    return result;
}

std::unique_ptr<IDesign> CBmpStCreator::CreateDesignForOneColourLayer2(const ColourData* palette, int layer,
                                                                       SizeI designSize,
                                                                       const std::vector<int>& colourIndices,
                                                                       SizeI grid, bool keepAspect,
                                                                       const std::vector<int>& intensities,
                                                                       int fabricLightness)
{
    const int t = ThreadLightness(palette[layer].colours[0]);
    const size_t n = size_t(std::max(0, grid.width)) * size_t(std::max(0, grid.height));
    m_grey.assign(n, 255);
    // The same limit as in IsFabricColourInUse. It also keeps the divisor below at least two away
    // from zero.
    const bool empty = fabricLightness >= 0 && std::abs(t - fabricLightness) < 2;
    if (!empty) {
        for (size_t i = 0; i < n && i < colourIndices.size() && i < intensities.size(); ++i) {
            if (colourIndices[i] != layer)
                continue;
            // With fabric, the scale runs from 0 at the thread's lightness to 255 at the fabric's.
            // For thread 50 and fabric 200, a cell of 125 gives -75 * 255 / -150 = 127. The signs
            // cancel, so light thread on dark fabric follows the same scale.
            const int v = fabricLightness < 0 ? t - intensities[i]
                                              : (t - intensities[i]) * 255 / (t - fabricLightness);
            m_grey[i] = std::clamp(v, 0, 255);
        }
    }
    // The overload called here takes neither cells nor grid, so m_grey and m_gridSize must both be
    // set first; the next layer overwrites them.
    m_gridSize = grid;
    SizeI size = designSize;
    return CreateSingleColourDesign(size, keepAspect, palette[layer]);
}

// Works from a plain mask, 1 where the cell belongs to this thread, so the shading from the
// intensity map plays no part. Cells beyond the end of colourIndices stay 0.
std::unique_ptr<IDesign> CBmpStCreator::CreateDesignForOneColourLayer(const ColourData* palette, int layer,
                                                                      SizeI designSize,
                                                                      const std::vector<int>& colourIndices,
                                                                      SizeI grid)
{
    const size_t n = size_t(std::max(0, grid.width)) * size_t(std::max(0, grid.height));
    std::vector<int> mask(n, 0);
    for (size_t i = 0; i < n && i < colourIndices.size(); ++i)
        mask[i] = colourIndices[i] == layer ? 1 : 0;
    return CreateSingleColourDesignToFit(mask, grid, designSize, palette[layer]);
}

} // namespace QorSoftware::StitchCreation
