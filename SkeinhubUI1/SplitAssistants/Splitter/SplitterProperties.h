#pragma once
// The split state of one design: the hoop of a hooping, the grid of hoopings, the cut
// lines between them and the split options. The stitch editor's document keeps it, the
// splitter assistant and its view change it in place, so an edited split outlives the
// assistant's sheet.
#include "Databases/HoopCatalogue.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"
#include "StitchAlgorithms/Splitting/Cuts.h"
#include "StitchAlgorithms/Splitting/MultiHoops.h"

#include <memory>
#include <optional>

class QORHoopIdentifier;

namespace QorSoftware::SplitAssistants {

// Hoops across or down at most: the options' steppers stop here, and every layout
// (also one read from a document) is held to it, so the cut buffers stay bounded.
inline constexpr int kMaxSplitterHoopsAlong = 40;

// The layout and the reference of the hoop it was made for.
struct SplitterMultiHoops : StitchAlgorithms::Splitting::CMultiHoops {
    std::optional<Hoops::HoopRef> m_hoopRef;
};

struct __attribute__((visibility("default"))) CSplitterProperties {
    bool splitActive = false;
    std::shared_ptr<QORHoopIdentifier> hoop;
    StitchAlgorithms::Splitting::CCuts cuts;
    SplitterMultiHoops multiHoops;
    OtherParams otherParams{1, 1, 0, 200};

    // Stores the hoop and its reference together (none clears both).
    void setHoop(std::shared_ptr<QORHoopIdentifier> identifier);
};

// Counts held into 1 ... kMaxSplitterHoopsAlong.
int ClampedSplitterHoopCount(long long count);

} // namespace QorSoftware::SplitAssistants
