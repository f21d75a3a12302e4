#pragma once
// The design list of one embroidery document: the ordered tree of elements it owns,
// draws, edits, sends and saves. Elements with a group id stand in the top-level group
// of that id.
#include "EmbroideryEditing/DesignElements/DesignElementListLoadResult.h"
#include "EmbroideryEditing/DesignElements/DesignElementListSewing.h"
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentHitTest.h"
#include "EmbroideryEditing/EmbroiderySettings.h"
#include "Maths/ControlPointFitting.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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
    // Direve: each element as Add would place it, in one pass over the list (Add walks
    // the whole list for every element).
    void AddElements(std::vector<std::shared_ptr<IBaseElement>> elements);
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

    // ---- lines of bead, ribbon, yarn and pearl elements ------------------------------
    // Points and offsets are in display coordinates. Walks that delete elements collect
    // them first and delete after the walk; groups left empty go with them. Ribbon
    // parameters and yarn and pearl states are copied before a change, so undo copies
    // keep what they hold.

    // The elements wherever they stand, then the groups left empty; false when none was
    // found.
    bool DeleteElementsAndEmptyGroups(const std::vector<const IBaseElement*>& elements);

    // The line and handle under the point (pointIndex -1: the line itself); the indices
    // are written only on a hit.
    EmbellishmentLineHit EmbellishmentLineHitTest(bool selectedOnly, CommonTypes::PointI point, int& lineIndex,
                                                  int& pointIndex, float zoom);
    void UnselectedAllEmbellishmentLinesExcept(EEmbellishmentTypes kind);
    // Alone, or toggled with multiple.
    void SelectLineInEmbellishment(IBaseElement* element, int lineIndex, bool multiple);

    bool HasBeads() const;
    // A bead element not outside the hoop.
    bool CanExportBeads() const;
    int BeadsSelected(bool countSingles, bool countLines) const;
    void SetAllBeadsSelected(bool selected);
    // True when the click changed the selection of a line.
    bool SelectBeads(CommonTypes::PointI point, bool multiple, float zoom);
    bool GetFirstSelectedBeadsElement(Qh4::RecreationParams::BeadsElement& record) const;
    void UpdateSelectedBeadsProperties(Qh4::RecreationParams::BeadsElement record);
    void IncreaseSelectedBeadsProperties(short spacingStep, short angleStep);
    void OffsetSelectedBeadsLine(CommonTypes::SizeI offset);
    void OffsetBeadsLineHandle(const std::shared_ptr<CBeads>& element, int line, int handle,
                               CommonTypes::SizeI offset, bool cornerPoint);
    void InsertBeadsLineHandle(CommonTypes::PointI point, bool cornerPoint);
    void DeleteBeadsLineHandle(const std::shared_ptr<CBeads>& element, int line, int handle);
    void DeleteSelectedBeadsLines();
    void BreakUpSelectedBeadsLines();

    // Only ribbon elements at the top level stay.
    void DeleteAllElementsExceptRibbons();
    void SetAllRibbonElementsSelected(bool selected);
    void SetAllRibbonsSelected(bool selected);
    int CountOfRibbonLinesSelected() const;
    bool AnyRibbonsSelected() const;
    bool SelectRibbons(CommonTypes::PointI point, bool multiple, float zoom);
    // A copy of the element sharing its parameters, and its first selected line.
    bool GetFirstSelectedRibbonsElement(CRibbonElement& element, uint64_t& lineIndex) const;
    // Every selected line takes the parameters.
    void UpdateSelectedRibbonsProperties(const Qh4::RecreationParams::RibbonParameters& parameters);
    void OffsetSelectedRibbonsLine(CommonTypes::SizeI offset);
    void OffsetRibbonsLineHandle(std::shared_ptr<CRibbonElement> element, int line, int handle,
                                 CommonTypes::SizeI offset, bool cornerPoint);
    void InsertRibbonsLineHandle(CommonTypes::PointI point, bool cornerPoint);
    void DeleteRibbonsLineHandle(const std::shared_ptr<CRibbonElement>& element, int line, int handle);
    void DeleteSelectedRibbonLines();

    struct YarnOrPearlProperty {
        uint16_t width = 0;
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        // Stitched length of the selected lines in 0.1 mm; only read.
        int32_t length = 0;
    };
    enum ECalculateLength : int32_t { SelectedLines = 0 };
    struct RibbonYarnPearlCounts {
        uint32_t ribbonCount = 0;
        uint32_t yarnCount = 0;
        uint32_t pearlCount = 0;
        uint32_t otherCount = 0;
    };
    enum CombineKind : int32_t { CannotCombine = 0, CombineDesigns = 1, CombineRibbons = 2, CombineYarns = 3, CombinePearls = 4 };
    enum DeleteHandleResult : int32_t { HandleNotDeleted = 0, HandleDeleted = 1, ElementDeleted = 2 };

    bool HasRibbons() const;
    bool HasYarns() const;
    bool HasPearls() const;
    // Ribbons, yarns or pearls; beads do not count.
    bool HasEmbellishment() const;
    RibbonYarnPearlCounts GetCountOfRibbonYarnAndPearls(bool selectedOnly);
    CombineKind CanCombine(bool selectedOnly);
    void SetAllYarnsSelected(bool selected);
    void SetAllPearlsSelected(bool selected);
    optional<YarnOrPearlProperty> GetFirstSelectedYarnLineProperty() const;
    optional<YarnOrPearlProperty> GetFirstSelectedPearlLineProperty() const;
    void UpdateSelectedYarnLinesToProperty(const YarnOrPearlProperty& property);
    void UpdateSelectedPearlLinesToProperty(const YarnOrPearlProperty& property);
    uint32_t GetCountOfSelectedYarnLines() const;
    uint32_t GetCountOfSelectedPearlLines() const;
    // Only when exactly one line of the kind is selected.
    bool InsertYarnLineHandle(CommonTypes::PointI point, bool cornerPoint);
    bool InsertPearlLineHandle(CommonTypes::PointI point, bool cornerPoint);
    DeleteHandleResult DeleteYarnOrPearlHandle(const std::shared_ptr<IBaseElement>& element, int lineIndex,
                                               int handleIndex);
    bool DeleteSelectedYarnLines();
    bool DeleteSelectedPearlLines();
    int32_t CalculateLengthOfYarnLines(ECalculateLength mode) const;
    int32_t CalculateLengthOfPearlLines(ECalculateLength mode) const;

    // One new ribbon element holding the lines of the ribbon elements (the selected
    // ones); the list does not change. Empty with fewer than two.
    std::shared_ptr<CRibbonElement> MergeRibbonDesigns(bool selectedOnly);
    // The yarn (pearl) elements are replaced by one selected element at the end of the
    // list; with fewer than two nothing changes and the answer is false.
    bool MergeYarnDesigns(bool selectedOnly);
    bool MergePearlDesigns(bool selectedOnly);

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
    // of the list, and only they leave it; ribbons, yarns and pearls are deselected and
    // move behind them. False, with only those deselected, when there is nothing to merge.
    bool MergeDesigns(bool selectedOnly, bool mergeTexts);
    // New elements for the caller, made from a converted and finished clone of the list;
    // empty when fewer than two take part. The list does not change.
    std::shared_ptr<CEmbroidery> MergeEmbroideryDesigns(bool selectedOnly, bool removeOverlaps);
    std::shared_ptr<CBeads> MergeDecorationDesigns(bool selectedOnly);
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
