#pragma once
// Large designs that the benchmarks of the design elements build for themselves.
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QorBench {

// A zig-zag of the given number of stitches in colour blocks of 1,000, within
// x -200..199 and y -450..467.
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> ZigZag(size_t stitches)
{
    using namespace QorSoftware;
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    for (size_t i = 0; i < stitches; ++i) {
        const CommonTypes::PointI p{int32_t(i % 400) - 200, int32_t((i / 400) % 300) * 3 - 450 + int32_t(i % 2) * 20};
        if (i % 1000 == 0)
            d->AddColourStitch(Qh4::MakeEmbThread(uint8_t(i / 1000), 50, 90, 40, Qh4::MaterialType::Rayon, "B",
                                                  std::to_string(i / 1000), "b"),
                               p);
        else
            d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

} // namespace QorBench
