#pragma once
// The final design every output of the digitizer starts from: the object list stitched
// at final quality with its VOD bytes and texts, optimised with the suite's export
// preferences and split over a multi-position hoop; and the hoop check with its alert.
#include "StitchFormatsExport/ExportProcessing.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Create {

class DezudizovDocument;

inline constexpr const char* kDesignTooLargeMessage = "Embroidery is too large or will not fit in hoop";
// Optimisation is tried this often, one step switched off after each failure.
inline constexpr int kFinalDesignOptimizeTries = 4;

using FinalDesignList = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;
using FinalDesignBlock = std::function<void(FinalDesignList)>;

// The engine steps the pipeline runs; tests put fakes in their place.
struct FinalDesignSteps {
    std::function<int(const std::vector<const Qh4::IEmbSubDesign*>&, StitchFormats::SubDesignList&,
                      const StitchFormats::OptimizeOptions&)>
        optimize;
    std::function<bool(const StitchFormats::SubDesignList&, StitchFormats::SubDesignList&,
                       const StitchFormats::OptimizeOptions&, const StitchFormats::SplitOptions&,
                       const std::vector<CommonTypes::RectI>&)>
        exportProcessing;
};
FinalDesignSteps DefaultFinalDesignSteps();
// Replaces the steps until the returned previous ones are put back.
FinalDesignSteps SetFinalDesignSteps(FinalDesignSteps steps);

// Notes as text 0 and settings as text 1, both always present.
void WriteDocumentTexts(Qh4::IEmbSubDesign& design, const DezudizovDocument& doc);

// The fit of bounds (0.1 mm, centred on the hoop's centre) in a hoop of this size:
// touching the edge fits.
bool BoundsFitHoop(const CommonTypes::RectI& bounds, double width, double height);

} // namespace QorSoftware::Create
