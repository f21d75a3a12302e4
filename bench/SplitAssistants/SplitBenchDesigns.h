#pragma once
// The split benchmarks' design: rows of stitches 5 units apart filling width x height
// round the origin, about `count` stitches.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <memory>

inline std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> SplitBenchDesign(int width, int height, int count)
{
    namespace Qh4 = QorSoftware::Qh4;
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    const int perRow = width / 5 + 1, rows = std::max(1, count / perRow);
    d->AddColourStitch(Qh4::MakeSoldierBlue(), {-width / 2, -height / 2});
    for (int r = 0; r < rows; ++r) {
        const int y = -height / 2 + int(int64_t(r) * height / rows);
        for (int i = 0; i < perRow; ++i) {
            const int x = (r % 2 == 0) ? -width / 2 + 5 * i : width / 2 - 5 * i;
            d->AddStitch(Qh4::CEmbStitch({x, y}, Qh4::EmbStitchType::Stitch, false, true));
        }
    }
    return d;
}
