#pragma once
// The design list of one embroidery document: the ordered tree of elements it owns,
// draws, edits, sends and saves. Elements with a group id stand in the top-level group
// of that id.
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/EmbroiderySettings.h"

#include <functional>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CYarnPearlElementBase;
class CYarnElement;
class CPearlElement;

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

    // A new empty yarn or pearl element; with a source of that kind, one with its look
    // and settings but no lines, no placement, texts or group, and an id of its own.
    static std::shared_ptr<CYarnElement> CreateYarnElement(const std::shared_ptr<CYarnPearlElementBase>& source);
    static std::shared_ptr<CPearlElement> CreatePearlElement(const std::shared_ptr<CYarnPearlElementBase>& source);

private:
    // Add without the alignment pass, for callers that run it once afterwards.
    std::shared_ptr<IBaseElement> AddEntry(std::shared_ptr<IBaseElement> element);
};

} // namespace QorSoftware::EmbroideryEditing
