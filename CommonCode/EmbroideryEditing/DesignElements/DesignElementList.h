#pragma once
// The design list of one embroidery document: the ordered tree of elements it owns,
// draws, edits, sends and saves. Elements with a group id stand in the top-level group
// of that id.
#include "EmbroideryEditing/DesignElements/DesignElementListLoadResult.h"
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/EmbroiderySettings.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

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

    // Sub-designs into elements, loading and saving.
    //
    // The element kind that can edit the sub-design again; empty without a sub-design.
    // A record that no element takes leaves a plain element that saves the record again,
    // moved along when the element is only moved; any other edit saves the edits instead.
    static std::unique_ptr<IBaseElement> CreateDesignElement(std::shared_ptr<Qh4::IEmbSubDesign> design);
    // New group ids for the sub-designs; those that shared an id still share one.
    static void RecalculateGroupIds(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);
    // Takes the sub-design (which must not be null) and adds its element selected, moved
    // by the offset.
    std::shared_ptr<IBaseElement> Add(Qh4::IEmbSubDesign* design, CommonTypes::PointI offset);
    // A loaded or pasted design, selected and moved by the offset; the group ids of the
    // sub-designs are rewritten in place.
    void AddDesigns(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, CommonTypes::PointI offset,
                    bool includeAlignmentDesigns, bool asOneGroup);
    // A failed load leaves the list, hoop and background as they were.
    DesignElementListLoadResult Load(const std::vector<unsigned char>& bytes, std::wstring name,
                                     CommonTypes::PointI offset, std::shared_ptr<libQh4::Hoop>& hoop,
                                     std::shared_ptr<libQh4::Background>& background, bool includeAlignmentDesigns,
                                     bool asOneGroup);
    DesignElementListLoadResult Load(std::wstring path, CommonTypes::PointI offset,
                                     std::shared_ptr<libQh4::Hoop>& hoop,
                                     std::shared_ptr<libQh4::Background>& background, bool includeAlignmentDesigns,
                                     bool asOneGroup);
    // The finished designs of a deep clone in sewing order; empty without designs. The
    // list does not change.
    optional<Qh4::Qh4DesignData> SaveToQh4dd(std::shared_ptr<libQh4::Hoop> hoop,
                                             std::shared_ptr<libQh4::Background> background) const;
    // Empty on success, 2 when nothing was written.
    optional<int32_t> Save(const std::wstring& path, std::shared_ptr<libQh4::Hoop> hoop,
                           std::shared_ptr<libQh4::Background> background) const;
    optional<int32_t> Save(std::vector<unsigned char>& bytes, std::shared_ptr<libQh4::Hoop> hoop,
                           std::shared_ptr<libQh4::Background> background) const;

private:
    using GroupIndex = std::unordered_map<std::string, std::shared_ptr<IBaseElement>>;
    using LiveIDs = std::unordered_map<uint64_t, const IBaseElement*>;

    // Add without the alignment pass, for callers that run it once afterwards. With an
    // index, groups are looked up and entered there instead of searched for.
    std::shared_ptr<IBaseElement> AddEntry(std::shared_ptr<IBaseElement> element, GroupIndex* groups = nullptr);
    // The ids of every entry of the tree, groups included.
    LiveIDs CollectLiveIDs() const;
    // A new id for every entry of the element's tree whose id another live entry holds;
    // the tree's ids join the live ones.
    static void GiveUnusedIDs(IBaseElement& element, LiveIDs& live);
};

} // namespace QorSoftware::EmbroideryEditing
