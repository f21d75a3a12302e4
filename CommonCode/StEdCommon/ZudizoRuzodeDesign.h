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

class CZudizoRuzodeDesign {
public:
    struct canObject {
        int32_t startStitch = 0;
        int32_t endStitch = 0; // equal to startStitch for a colour change
        std::shared_ptr<ShapeListObjects::MyObject> object; // shared with clones: read only
        Qh4::CEmbThread thread;
        bool selected = false;
        std::string selectedPointPath;

        canObject() = default;
        canObject(int32_t start, int32_t end, std::shared_ptr<ShapeListObjects::MyObject> o, Qh4::CEmbThread t,
                  bool isSelected, std::string path)
            : startStitch(start), endStitch(end), object(std::move(o)), thread(std::move(t)), selected(isSelected),
              selectedPointPath(std::move(path))
        {
        }
        // A copy shares the object.
        canObject(const canObject&) = default;
        canObject& operator=(const canObject&) = default;
        canObject(canObject&& other) noexcept { *this = std::move(other); }
        // The source is left without object and path.
        canObject& operator=(canObject&& other) noexcept
        {
            if (this == &other)
                return *this;
            startStitch = other.startStitch;
            endStitch = other.endStitch;
            object = std::move(other.object);
            other.object.reset();
            thread = std::move(other.thread);
            selected = other.selected;
            selectedPointPath = std::move(other.selectedPointPath);
            other.selectedPointPath.clear();
            return *this;
        }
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
    // Through the stitch-to-object conversion; a failed conversion leaves the list.
    static void CreateCanObjectsFromDesign(const Qh4::IEmbSubDesign& design, std::vector<canObject>& list);
    // The list made from the conversion's records: objects and colour changes only, each
    // with a private copy of its object and the thread of its colour block.
    static void CanObjectsFromRecords(const Qh4::IEmbSubDesign& design, const StitchToCan::S2CObjects& records,
                                      std::vector<canObject>& list);

    std::shared_ptr<Qh4::IEmbSubDesign> subDesign;
    std::vector<canObject> canObjects;
    std::pair<uint32_t, uint32_t> drawRange{0, 0}; // both ends inclusive
    std::deque<bool> colourVisibility;
    bool canObjectsOutOfDate = true;
};

} // namespace QorSoftware::StitchEditing
