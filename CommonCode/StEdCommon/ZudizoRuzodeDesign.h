#pragma once
// One sub-design opened for stitch-by-stitch editing: the stitches with their draw
// range, one visibility flag per colour block and the stitch objects recognised in
// them. Selection lives in the stitches' own selected flags. Every editing operation
// is a free function over this class; the class only builds, copies and refreshes
// its recognised objects.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/StitchToObject/S2CObject.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::StitchEditing {

// Fills the records of the objects found in a sub-design, in stitch order; false when
// nothing could be recognised. The stitch-object editing installs one; none is installed
// by default, so designs list no objects until then.
using CanObjectRecogniser = std::function<bool(const Qh4::IEmbSubDesign&, StitchToCan::S2CObjects&)>;
void SetCanObjectRecogniser(CanObjectRecogniser recogniser);

class CZudizoRuzodeDesign {
public:
    struct canObject {
        int32_t startStitch = 0;
        int32_t endStitch = 0; // equal to startStitch for a colour change
        std::shared_ptr<ShapeListObjects::MyObject> object; // shared with clones: read only
        Qh4::CEmbThread thread;
        bool selected = false;
        std::string selectedPointPath;
    };

    CZudizoRuzodeDesign() = default;
    // Takes the sub-design over; the holder is left empty.
    explicit CZudizoRuzodeDesign(std::unique_ptr<Qh4::IEmbSubDesign>&& design);
    // Copies go through Clone, which says what is deep and what is shared.
    CZudizoRuzodeDesign(const CZudizoRuzodeDesign&) = delete;
    CZudizoRuzodeDesign& operator=(const CZudizoRuzodeDesign&) = delete;
    CZudizoRuzodeDesign(CZudizoRuzodeDesign&&) = default;
    CZudizoRuzodeDesign& operator=(CZudizoRuzodeDesign&&) = default;

    void ResetForNewDesign(std::unique_ptr<Qh4::IEmbSubDesign>&& design);
    std::unique_ptr<CZudizoRuzodeDesign> Clone() const;
    void CopyInto(CZudizoRuzodeDesign& target) const;

    // Rebuilds the objects only when they are out of date.
    void CreateCanObjectsFromDesign();
    static void CreateCanObjectsFromDesign(const Qh4::IEmbSubDesign& design, std::vector<canObject>& list);

    std::shared_ptr<Qh4::IEmbSubDesign> subDesign;
    std::vector<canObject> canObjects;
    std::pair<uint32_t, uint32_t> drawRange{0, 0}; // both ends inclusive
    std::deque<bool> colourVisibility;
    bool canObjectsOutOfDate = true;
};

} // namespace QorSoftware::StitchEditing
