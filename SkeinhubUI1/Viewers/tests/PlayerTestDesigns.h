#pragma once
// Small designs for the design player's tests and benchmarks: rows of zig-zag stitches
// in a few colours over a known extent.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>

namespace QorPlayerTest {

// `stitches` stitches (besides one colour stitch per colour) over width x height units
// (for two stitches or more, and four or more) with its top left at (0, 0); colours
// change evenly along the rows.
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> ZigZag(int stitches, int colours = 2, int width = 400,
                                                                 int height = 300)
{
    using namespace QorSoftware::Qh4;
    auto d = std::make_shared<CEmbSubDesign>();
    const int rows = std::max(1, stitches / 2 - 1); // the last row lies on the bottom edge
    const int perColour = std::max(1, stitches / std::max(1, colours));
    for (int i = 0; i < stitches; ++i) {
        if (i % perColour == 0 && i / perColour < colours) {
            const int c = i / perColour;
            d->AddColourStitch(MakeEmbThread(uint8_t(200 - 60 * c), uint8_t(40 + 70 * c), 90, 40, MaterialType::Rayon,
                                             "Maker", std::to_string(c), "Thread"),
                               {0, int32_t(i / 2) * height / rows});
        }
        const int32_t y = int32_t(i / 2) * height / rows;
        const int32_t x = i % 2 == 0 ? width : 0;
        d->AddStitch(CEmbStitch({x, y}, EmbStitchType::Stitch, false, true));
    }
    return d;
}

// A sub-design of beads: one colour stitch carrying a record of `count` single beads.
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> Beads(int count, const std::string& kind)
{
    using namespace QorSoftware::Qh4;
    auto record = std::make_shared<RecreationParams::CEmbBeadParam>();
    for (int i = 0; i < count; ++i) {
        RecreationParams::BeadsElement e;
        e.PtIndividual = {float(10 * i), 0};
        e.BeadType = kind;
        e.Size = 30;
        record->elements.push_back(e);
    }
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddColourStitch(MakeEmbThread(0, 0, 0, 40, MaterialType::Rayon, "", "", ""), {0, 0});
    d->SetType(EmbSubDesignType::Beads);
    d->SetRecreationParams(record);
    return d;
}

} // namespace QorPlayerTest
