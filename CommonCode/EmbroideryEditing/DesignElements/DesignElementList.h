#pragma once
// The design list of one embroidery document: the ordered tree of elements it owns,
// draws, edits, sends and saves. Elements with a group id stand in the top-level group
// of that id.
#include "EmbroideryEditing/DesignElements/DesignElementListSewing.h"
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/EmbroiderySettings.h"
#include "Maths/ControlPointFitting.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class AppliqueData;
}

namespace QorSoftware::EmbroideryEditing {

class CEmbroidery;
class CYarnPearlElementBase;
class CYarnElement;
class CPearlElement;
struct LetteringProperties;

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
    // Selection, queries, drawing, grouping and ordering. Most walks follow the editing
    // scope: every leaf in individual mode, else the top-level entries with a group as one.
    // A design is hit where its GetTrackerPoints without handles reports its body.

    // A click: the top-most hit design is selected (alone, or toggled with multiple).
    bool SelectDesign(CommonTypes::PointI point, bool multiple, float zoom);
    // Toggles the first top-level entry hit, in list order.
    bool ToggleSelectDesign(CommonTypes::PointI point, float zoom);
    std::shared_ptr<IBaseElement> GetSelectedDesignAtPoint(CommonTypes::PointI point, float zoom) const;
    // The handle or body of a selected, enabled design under the point (0 for none);
    // element is only written when one is found.
    ExtendedEnum GetSelectedDesignTracker(CommonTypes::PointI point, std::shared_ptr<IBaseElement>& element,
                                          float zoom) const;
    // A group matches when every design in it does; entries without a design match.
    // remove deselects matches, add selects unselected ones, neither selects all again.
    void SelectDesignsWithFunc(bool add, bool remove,
                               const std::function<bool(const std::shared_ptr<IDesignElement>&)>& predicate);
    // Designs with every stitch inside (right and bottom edges outside), by the
    // selection mode of the preferences.
    void SelectDesignsWithRectangle(CommonTypes::RectI rectangle);
    // Fewer than three points enclose nothing.
    void SelectDesignsWithPolygon(const CommonTypes::PointI* points, int count);
    void SetAllDesignsSelected(bool selected) override;
    void SetAllDesignsEnabled(bool enabled);
    int DesignsSelected() const override;
    std::shared_ptr<IBaseElement> GetFirstSelectedDesign() const override;
    // The number selected; rectangle is only written when there is one.
    int GetSelectedDesignsRectangle(CommonTypes::RectI& rectangle) const;
    // The first selected lettering only.
    void GetSelectedLetterProperties(LetteringProperties& properties) const;
    void SetSelectedLetterProperties(const LetteringProperties& properties);
    void UpdateSelectedElements();
    void InvalidateDesignsImages();
    void CenterSelectedDesignAtPoint(CommonTypes::PointI point);
    void OffsetSelectedDesigns(int dx, int dy);
    void DeleteSelectedDesigns();
    // Wherever it lies in the tree; false when no entry is the element.
    bool DeleteSubdesign(IBaseElement* element) override;
    void DeleteAll();
    bool HasDesigns() const override { return !m_elements.empty(); }
    size_t DesignCount() const { return m_elements.size(); }
    // Empty past the end.
    std::shared_ptr<IBaseElement> CShDesignAt(size_t position) const;
    // Leaves in individual mode or when asked, else top-level entries.
    size_t NbOfDesigns(bool leaves) const;
    // The leaf at a design index (every leaf counted, whatever the mode); empty for a
    // negative index or one past the end.
    std::shared_ptr<IBaseElement> GetDesignAtIndex(int index) const;
    // Sums over the finished designs of the leaves (the selected ones when asked).
    uint64_t GetDisplayStitchesCount(bool selectedOnly) const;
    uint64_t GetDisplayColorsCount(bool selectedOnly) const;
    bool IsBeadElement(IBaseElement* element) const override;
    bool IsRibbonElement(IBaseElement* element) const override;

    // The top-level entries in list order. An entry that cannot draw is shown as its
    // rectangle and stays in the list.
    void DrawDesign(IDrawContext& context);
    void DrawOverViewDesigns(IDrawContext& context);
    // A drawing of the whole list that holds the entries' own steps, not the list.
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context);

    // Two or more selected entries become one new group where the first stood.
    void GroupSelectedDesigns() override;
    // Selected designs leave their groups and follow them in their order.
    void UngroupSelectedDesigns();
    // A plain embroidery first leaf of type 1, last leaf of type 2; else empty.
    std::shared_ptr<IBaseElement> AlignmentStartDesign() const;
    std::shared_ptr<IBaseElement> AlignmentEndDesign() const;
    void RemoveAlignmentDesigns(bool start, bool end);

    // ---- the hoop, preparing for sewing, appliqué across the list -----------------
    // The in-hoop state of every leaf. Ribbons, yarns and pearls are tested against the
    // attachment area when one is given, everything else against the hoop centred on the
    // origin; edges count as inside.
    void SetInHoop(CommonTypes::SizeI hoopSize, optional<CommonTypes::RectI> attachmentArea);
    // The states summed up; empty when everything fits.
    optional<HoopAreaWarning> CheckInHoop(bool hoopIsTurnable) const;
    bool HasSelectedDesignsOnHoopSide(Qh4::EmbHoopSide side) const;
    // True when some selected design changed side.
    bool SetSelectedDesignsOnHoopSide(Qh4::EmbHoopSide side);

    // Finished clones of the leaves in sewing order, processed for the machine; the
    // list does not change. fillSettings puts the document's hoop into the settings and
    // is called with UseHoop only. A processing that fails fails the whole preparation.
    PrepareDesignsResult PrepareDesignsForSewing(const PrepareDesignsForSewingParams& params,
                                                 Export::Settings& settings,
                                                 const std::function<void(Export::Settings&)>& fillSettings,
                                                 const SewingProcessing& processing = SewingProcessing::Default()) const;
    // The finished clones alone, without processing.
    PrepareDesignsResult PrepareDesignsForExport() const;
    SubDesigns CollectBeadDesigns(const PrepareDesignsForSewingParams& params) const;
    SubDesigns CollectDesignsForCalculatingKnockdownShape(bool selectedOnly) const;
    // insertBefore adds the knockdown element in front of the anchor it is given.
    void InsertKnockdownShape(bool selectedOnly,
                              const std::function<void(std::shared_ptr<IBaseElement>)>& insertBefore);
    bool HasSelectedElements() const;

    // Appliqué pieces are named by a design index (GetDesignAtIndex) and the index of
    // their appliqué stitch in that design; an index that names no embroidery design
    // names no piece. The four vectors are appended to.
    void FindAppliquePieces(std::vector<std::pair<uint64_t, uint64_t>>& pieces,
                            std::vector<CommonTypes::PointI>& points, std::vector<int>& pointFlags,
                            std::vector<int>& pointCounts) const;
    void CreateApplique(const std::shared_ptr<CEmbroidery>& element, int position, const Qh4::AppliqueData& data,
                        const std::vector<CommonTypes::PointI>& points, const std::vector<int>& pointFlags,
                        optional<int32_t> option, Maths::ReduceControlPointsPrecision precision);
    void CreateApplique(uint64_t designIndex, uint64_t pieceReference, const Qh4::AppliqueData& data,
                        const std::vector<CommonTypes::PointI>& points, const std::vector<int>& pointFlags,
                        optional<int32_t> option);
    void ModifyApplique(std::shared_ptr<Qh4::AppliqueData> data, int designIndex, int stitchIndex);
    void DeleteApplique(int designIndex, int stitchIndex);
    std::shared_ptr<Qh4::AppliqueData> GetApplique(int designIndex, int stitchIndex) const;
    // The top-most piece under the point; both indices -1 without one.
    std::shared_ptr<Qh4::AppliqueData> FindApplique(CommonTypes::PointI point, int& designIndex,
                                                    int& stitchIndex) const;
    // The piece after (or before) the one named, wrapping around the project; -1 and -1
    // start from the first (or last).
    std::shared_ptr<Qh4::AppliqueData> FindNextPrevApplique(bool next, int& designIndex, int& stitchIndex) const;
    bool HasApplique(bool selectedOnly, bool editableOnly) const;
    bool CanExportApplique() const;
    bool CanAddApplique() const;

private:
    // Add without the alignment pass, for callers that run it once afterwards.
    std::shared_ptr<IBaseElement> AddEntry(std::shared_ptr<IBaseElement> element);
};

} // namespace QorSoftware::EmbroideryEditing
