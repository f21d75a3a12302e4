/*
 * Renders one given design again and again into the same pixel buffer, reporting stitches a second
 * and the picture size, so that benchmarks with different designs share the same drawing settings.
 */
#pragma once
// A design's realistic picture alone at the print resolution (300 dpi), as a page draws
// it; threads 0: every core, 1: the calling thread alone.
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

inline void RenderAtPrintResolution(benchmark::State& state, const QorSoftware::Qh4::CEmbSubDesign& design,
                                    int32_t threads)
{
    auto params = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams::Make3D(
        QorSoftware::Qh4::Drawing::CutOutFill{}, -1.0f, QorSoftware::Qh4::Drawing::NoFlags, {});
    params.boundsOverride = QorSoftware::Qh4::GetBoundsIncludingOtherDrawables(design, 0);
    params.maxThreads = threads;
    std::vector<uint32_t> pixels;
    QorSoftware::CommonTypes::SizeI size;
    for (auto _ : state) {
        // The scale is 300 dots over the 254 tenths of a millimetre in an inch, about 1.18 pixels
        // a unit: 1,500 units become about 1,772 pixels.
        QorSoftware::Make3dBitmapFromDesigns(QorSoftware::Qh4::COneOrManyDesigns(design), params, 300.0f / 254.0f,
                                             pixels, size, 0u, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels"] = double(size.width) * size.height;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(design.GetStitchCount()));
}
