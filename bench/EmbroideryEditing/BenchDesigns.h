#pragma once
// Large designs that the benchmarks of the design elements build for themselves.
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

// Each element holds two gently waved lines 60 mm long, 2 mm pearls for the pearls,
// spread over a 300 x 200 mm area so that no two elements meet.
inline std::vector<std::unique_ptr<QorSoftware::EmbroideryEditing::CYarnPearlElementBase>> HundredYarnAndPearlElements()
{
    std::vector<std::unique_ptr<QorSoftware::EmbroideryEditing::CYarnPearlElementBase>> elements;
    for (int i = 0; i < 100; ++i) {
        std::unique_ptr<QorSoftware::EmbroideryEditing::CYarnPearlElementBase> e;
        if (i % 2 == 0)
            e = std::make_unique<QorSoftware::EmbroideryEditing::CYarnElement>();
        else
            e = std::make_unique<QorSoftware::EmbroideryEditing::CPearlElement>();
        const int x = (i % 10) * 700 - 3500, y = (i / 10) * 400 - 2000;
        for (int line = 0; line < 2; ++line) {
            const int ly = y + line * 150;
            e->AddLine(QorSoftware::EmbroideryEditing::CYarnPearlProperties{200, 80, 40, 20},
                       {{x, ly}, {x + 150, ly + 40}, {x + 300, ly}, {x + 450, ly - 40}, {x + 600, ly}},
                       {1, 0, 0, 0, 1});
        }
        elements.push_back(std::move(e));
    }
    return elements;
}

} // namespace QorBench
