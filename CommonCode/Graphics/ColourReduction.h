#pragma once
// Reducing a picture's colours to a handful of thread colours: how many colours it
// needs (clip art or photo), which ones, and repainting with a chosen set.
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/MedianQuant.h"

#include <memory>
#include <vector>

namespace QorSoftware::Graphics {

// The largest count from 11 upwards whose mean squared error is above 500, or 10
// (the error list itself when it has at most 10 entries).
int RecommendedColourCount(const std::vector<float>& errors);

bool FillAutoColourRange(const CColourMap32bit* picture, const int* weights, int weight, CICRMedianQuant* quantizer,
                         int& recommended, int& levels, ColorRange& out);
ColorRange GetRecommendedColourRangeOfPhoto(const CColourMap32bit& picture, bool skipTransparent);
ColorRange GetRecommendedColourRangeOfClipArt(const CColourMap32bit& picture);
ColorRange CollectMainColoursOfClipArt(CICRMedianQuant& quantizer);
void ReduceColourCountByMerging(ColorRange& list);

std::unique_ptr<CColourMap32bit> RemapToNewPalette(const CColourMap32bit& picture, bool onlyOpaque,
                                                   const ColorRange& palette, bool writeColours);
std::unique_ptr<CColourMap32bit> RemapToColourRangeMedianQuant(const CColourMap32bit* picture, const ColorRange& range,
                                                               ECICRMedianQuantOptimization unused, bool onlyOpaque);
std::unique_ptr<CColourMap32bit> RemapToColourRangeMedianQuant(CICRMedianQuant* quantizer, const ColorRange& range);
std::unique_ptr<CColourMap32bit> RemapToColourRangeErrorDiffusion(const CColourMap32bit* picture,
                                                                  const unsigned* palette, int count,
                                                                  SizeI* maximumSize);
std::unique_ptr<CColourMap32bit> RemapToColourRangeErrorDiffusion(const CColourMap32bit* picture,
                                                                  const ColorRange& range, SizeI* maximumSize);
std::unique_ptr<CColourMap32bit> RemapSrcBmpToDestBmpWithColourBlending(const CColourMap32bit& source,
                                                                        const ColorRange& range);
std::unique_ptr<CColourMap32bit> RemapSrcBmpToDestBmpByNearestColour(const CColourMap32bit& source,
                                                                     const ColorRange& mapping);
std::unique_ptr<CColourMap32bit> ReduceImageColoursForStitching(const CColourMap32bit& picture,
                                                                std::vector<unsigned>& colours);

} // namespace QorSoftware::Graphics
