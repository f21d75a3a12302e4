#pragma once
// A stitch editor document of one large design in a headless application, for the
// stitch editor's benchmarks.
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Platform/AppKit/Headless/Harness.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <cstddef>
#include <memory>

namespace Modify::Bench {

// A zigzag of the stitches in the colours, each colour block as long as the others.
inline std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> ColouredZigZag(size_t stitches, size_t colours)
{
    auto design = QorBench::ZigZag(stitches);
    design->SetColourCount(colours);
    auto reader = design->GetStitchReader();
    size_t i = 0;
    for (reader->First(); !reader->IsDone(); reader->Next(), ++i)
        if (i % (stitches / colours) == 0) {
            auto s = reader->GetCurrentItem();
            s.stitchType = QorSoftware::Qh4::EmbStitchType::ColourChange;
            reader->SetCurrentItem(s);
        }
    return design->Clone();
}

struct EditingBench {
    QorPlatform::AppKit::Headless::Harness harness;
    std::shared_ptr<Document> doc;
    EditingBench(size_t stitches, size_t colours)
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareModifyApplication({});
        doc = MakeModifyDocument();
        doc->designList().addDesign(ColouredZigZag(stitches, colours), true);
        doc->setActiveDesign(0, true);
    }
    ~EditingBench()
    {
        doc->Close();
        harness.Advance(1.0); // what the document scheduled runs before it goes
    }
};

} // namespace Modify::Bench
