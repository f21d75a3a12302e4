#pragma once
// The design list of one embroidery document: the ordered tree of elements it owns,
// draws, edits, sends and saves. Elements with a group id stand in the top-level group
// of that id.
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/EmbroiderySettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CBeads;
class CEmbroidery;

class CDesignElementList : public CElementsContainer,
                           public CWithEmbroiderySettings,
                           public IDesignElementListDelegate {
public:
    CDesignElementList();
    ~CDesignElementList() override;

    // At the end of the list, or into the group of the element's group id. Returns the
    // entry that now stands for it: the group, or in individual mode the element.
    std::shared_ptr<IBaseElement> Add(std::shared_ptr<IBaseElement> element);
    // Takes ownership of the element.
    std::shared_ptr<IBaseElement> Add(IBaseElement* element);
    // Next to the anchor anywhere in the tree; false when it was not found and the
    // element was added at the end instead.
    bool AddBefore(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor) override;
    bool AddAfter(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor) override;
    void MoveForwards(bool toEnd) override;
    void MoveBackwards(bool toStart) override;

    // Dissolves top-level groups of one member (the member takes the group's place) and
    // removes empty ones.
    void DeleteEmptyGroups();
    void UpdateAllElements();
    // Only the first and the last leaf keep an alignment type.
    void UpdateAlignmentDesignsTypes();

    void EnumerateLeafNodes(std::function<bool(std::shared_ptr<IBaseElement>)> fn) const override;
    void EnumerateLeafNodesReverse(std::function<bool(std::shared_ptr<IBaseElement>)> fn) const override;

    // Clones of the top-level entries, all or the selected ones, sharing the settings.
    std::unique_ptr<CDesignElementList> CloneDesigns(bool deep, bool selectedOnly) const;

    // The stitch rectangle of the designs (the selected ones when asked); all zero
    // without designs.
    CommonTypes::RectI GetDisplayStitchesRectangle(bool selectedOnly) const;

    // Converting and merging. Walks visit the leaves in sewing order, entering groups.
    //
    // Appends the elements that are to take the element's place; none keeps it.
    using ElementConverter = std::function<bool(const std::shared_ptr<IBaseElement>& element,
                                                std::vector<std::shared_ptr<IBaseElement>>& replacements)>;
    // Replacements stand in their leaf's place, inside its group, with its selection. A
    // lambda without captures is passed as an ElementConverter (it also converts to bool).
    void CovertToDesigns(const ElementConverter& converter);
    // Lettering, monogram and object-file elements (the selected ones when asked) become
    // plain designs; true when any did.
    bool CovertToDesigns(bool selectedOnly);
    bool CovertToDesigns(const std::vector<std::shared_ptr<IBaseElement>>& elements);
    // True when replacements were appended. An element whose fixed form cannot be made
    // (no stitches) gets none and stays as it was.
    bool ConvertToDesign(const std::shared_ptr<IBaseElement>& element,
                         std::vector<std::shared_ptr<IBaseElement>>& replacements);
    // A monogram, or every monogram of a group, becomes plain designs.
    void FixMonogramDesignsAsStitches(const std::shared_ptr<IBaseElement>& element);
    // The top-level entry at the index; out of range does nothing.
    void FlipDesignAt(int32_t index, bool leftToRight);
    void CreateFinishedDesigns(bool selectedOnly);
    // The embroidery leaves and the bead leaves taking part become one of each at the end
    // of the list, and only they leave it; ribbons are deselected and move behind them.
    // False, with only the ribbons deselected, when there is nothing to merge.
    bool MergeDesigns(bool selectedOnly, bool mergeTexts);
    // New elements for the caller, made from a converted and finished clone of the list;
    // empty when fewer than two take part. The list does not change.
    std::shared_ptr<CEmbroidery> MergeEmbroideryDesigns(bool selectedOnly, bool removeOverlaps);
    std::shared_ptr<CBeads> MergeDecorationDesigns(bool selectedOnly);

    // Used above; stand-ins in DesignElementListStandIns.cpp until the selection,
    // grouping and factory code of the list lands, then these three lines and that file go.
    void UpdateSelectedElements();
    void GroupSelectedDesigns();
    static std::unique_ptr<IBaseElement> CreateDesignElement(std::shared_ptr<Qh4::IEmbSubDesign> design);

private:
    // Add without the alignment pass, for callers that run it once afterwards.
    std::shared_ptr<IBaseElement> AddEntry(std::shared_ptr<IBaseElement> element);
};

} // namespace QorSoftware::EmbroideryEditing
