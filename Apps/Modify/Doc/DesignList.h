#pragma once
// The document's designs in sewing order: one entry per sub-design opened for stitch
// editing, the active index, alignment designs kept at the ends, a draw-state counter
// per entry that tells the drawing caches when an entry's look may have changed, and the
// colour highlight applied to the active design while it is drawn.
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Modify {

// The highlight colours (0x00BBGGRR): orange, or light blue for a thread close to orange.
inline constexpr uint32_t kHighlightColour = 0x0000BAFF;
inline constexpr uint32_t kHighlightAlternativeColour = 0x00FF9B64;
inline constexpr double kHighlightMinDistance = 240.0;

// A machine command stitch (types 1 to 4: colour change, stop, trim, appliqué) of a
// design: where it is, its stitch number and its colour block.
struct CommandPosition {
    QorSoftware::CommonTypes::PointI pt;
    uint32_t index = 0;
    uint32_t block = 0;
    int32_t type = 0;
};

// The command stitches of a design in sewing order, found by walking every stitch.
std::vector<CommandPosition> FindCommandPositions(const QorSoftware::Qh4::IEmbSubDesign& design);

class CModifyDesign {
public:
    CModifyDesign();
    // Its cached pictures go with it.
    ~CModifyDesign();
    CModifyDesign(const CModifyDesign&) = default;
    // Copying into an entry goes through CopyFrom, which drops its pictures.
    CModifyDesign& operator=(const CModifyDesign&) = delete;

    void IncrementDesignDrawState();
    // A change of how the design shows (its visible range, its selection), not of what it
    // holds: the draw state moves, its thumbnail and command index stay.
    void IncrementDrawStateKeepingContent();
    // The caller passes an index below the colour count of an entry holding a design.
    QorSoftware::Qh4::CEmbThread GetThread(uint64_t index) const;
    void SetThread(uint64_t index, const QorSoftware::Qh4::CEmbThread& thread);
    void DesignColourHighLightOn(int32_t index) { m_CachedColour = index; }
    void DesignColourHighLightOff() { m_CachedColour = -1; }
    // The highlight colour written into the cached block's thread; the pair puts it back.
    std::pair<int32_t, uint32_t> SetColourHighLightOn();
    void SetColourHighLightOff(std::pair<int32_t, uint32_t> saved);
    std::shared_ptr<QorSoftware::StitchEditing::CZudizoRuzodeDesign>
    TakeOwnershipOfDesign(std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>&& design);
    // A deep copy that keeps the source's uid (undo snapshots).
    void CopyFrom(const CModifyDesign& other);
    // The sub-design's type; none for an empty entry.
    bool HasSubDesign() const { return zudizoRuzodeDesign && zudizoRuzodeDesign->subDesign; }
    QorSoftware::Qh4::EmbSubDesignType Type() const;
    // FindCommandPositions of the design, kept until its content state, the design or its
    // stitch count changes: the large command markers are drawn at every frame of a
    // design of a million stitches with only thousands of commands.
    const std::vector<CommandPosition>& commandPositions() const;

    std::shared_ptr<QorSoftware::StitchEditing::CZudizoRuzodeDesign> zudizoRuzodeDesign;
    uint32_t designDrawState = 0;
    // Raised with the draw state by every change but those of how the design shows.
    uint32_t designContentState = 0;
    uint32_t uid;
    int32_t m_CachedColour = -1;
    int32_t m_selectableCanIndex = -1;

private:
    bool HoldsColour(int32_t index) const;

    // A copy starts without the index.
    struct CommandIndex {
        CommandIndex() = default;
        CommandIndex(const CommandIndex&) {}
        CommandIndex& operator=(const CommandIndex&) { return *this = CommandIndex(); }
        CommandIndex& operator=(CommandIndex&&) = default;
        bool valid = false;
        const void* design = nullptr;
        uint32_t drawState = 0;
        size_t stitchCount = 0;
        std::vector<CommandPosition> positions;
    };
    mutable CommandIndex m_commandIndex;
};

class CModifyDesignList {
public:
    using Design = std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>;

    bool addDesign(Design&& design, bool allowAlignmentDesigns);
    bool insertDesignAtIndex(uint32_t index, Design&& design);
    bool setDesign(Design&& design);
    bool EraseDesign();
    std::shared_ptr<CModifyDesign> NextDesign() const;
    std::shared_ptr<CModifyDesign> PreviousDesign() const;
    void IncrementDesignDrawState();
    void CopyFrom(const CModifyDesignList& other);

    // The entry at the active index; null when there is none.
    std::shared_ptr<CModifyDesign> ActiveEntry() const;
    void clear() { designs.clear(); }

    std::vector<std::shared_ptr<CModifyDesign>> designs;
    uint32_t activeDesign = 0;
};

// A weighted distance of two colours 0x00BBGGRR: 0 for equal, about 764.8 black to white.
double ColourDistanceBetweenColours(uint32_t a, uint32_t b);

// The sub-design type of an entry, as a number (0 ordinary, 1 and 2 alignment, 3 to 6
// beads, ribbon, yarn, pearls); -1 for an empty entry.
int32_t EntryType(const CModifyDesign* entry);

} // namespace Modify
