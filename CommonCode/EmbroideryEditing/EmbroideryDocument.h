#pragma once
// The editing document of the embroidery editor: the design list in sewing order, the
// hoop, the background picture and the undo history. It has no window: a platform
// subclass supplies the selection and the view and hears about changes. Engine code
// that opens, changes and saves a design without a window gets one from the installed
// windowless-document factory.
#include "Databases/HoopCatalogue.h"
#include "EmbroideryEditing/DesignElements.h"
#include "EmbroideryEditing/DocumentBackground.h"
#include "EmbroideryEditing/EmbroiderySettings.h"
#include "EmbroideryEditing/UndoRedoStack.h"
#include "Fundamentals/Optional.h"
#include "Qh4/IO/chunks/InfoRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class AppliqueData;
namespace RecreationParams {
struct BeadsElement;
struct RibbonParameters;
} // namespace RecreationParams
} // namespace QorSoftware::Qh4

namespace QorSoftware::StitchEditing {
class CZudizoRuzodeDesign;
}

namespace QorSoftware::EmbroideryEditing::Knockdown {
class KnockdownProperties;
enum ECreateKnockdownStatus : int32_t;
} // namespace QorSoftware::EmbroideryEditing::Knockdown

namespace QorSoftware::EmbroideryEditing {

class CEmbroideryViewBase;
class CBeads;
class CEmbroidery;
class CRibbonElement;
class CLettering;
struct LetteringProperties;
struct SuperDesignProperties;
struct BorderProperties;
struct MotifProperties;
struct FrameProperties;
struct FlourishProperties;

// Save's status when the hoop does not fit the container's 16-bit size fields.
inline constexpr int32_t kHoopDoesNotFitQh4 = 3;
// Save's status when the design edited stitch by stitch could not be written back.
inline constexpr int32_t kEditedDesignNotWritten = 4;

class CEmbroideryDocument : public CWithEmbroiderySettings {
public:
    CEmbroideryDocument();
    ~CEmbroideryDocument() override;

    // The window hooks.
    virtual std::shared_ptr<IBaseElement> GetCurrentSelection() = 0;
    // May be empty.
    virtual std::shared_ptr<CEmbroideryViewBase> GetCurrentView() = 0;
    // The new level, or -1 when nothing was recorded. A window override hands the level
    // to its undo manager.
    virtual int AddUndo(const std::wstring& text, bool clearHistory);
    virtual void OnDocumentChanged() {}
    virtual void UpdateInHoop() {}
    // Switches between editing group members one by one and groups as one; entering it, a
    // selected group hands its selection to its first member. False without a list.
    virtual bool DesignEditIndividually();

    // On the document and its list; a null pointer is ignored.
    void SetEmbroiderySettings(std::shared_ptr<CEmbroiderySettings> settings);
    // Changes identity on undo, redo and a successful open.
    virtual std::shared_ptr<CDesignElementList> GetDesignList() { return m_designList; }

    void SetHoop(const Hoops::HoopRef& hoop);
    optional<Hoops::HoopRef> GetHoop() const;
    // False, with the hoop unchanged, for no record, no hoop catalogue or one that fails.
    bool ChangeHoop(std::shared_ptr<libQh4::Hoop> hoop);
    // Empty without a hoop, and for a hoop whose size does not fit the record (which
    // HoopFitsQh4 tells).
    std::shared_ptr<libQh4::Hoop> GetHoopQh4() const;
    bool HoopFitsQh4() const;
    // The area embellishment lines must stay in: none for a hoop shorter than 200 mm
    // along its tested side, else 20 mm inside on three sides.
    optional<CommonTypes::RectI> EmbellishmentLimit() const;
    // Every element's in-hoop state from the hoop and the embellishment area, for the
    // window's UpdateInHoop; nothing without a hoop or a list.
    void SetInHoop();

    // The designs of the file replace the document's, and its history is cleared, only
    // when it loads; a failed open leaves the document as it was.
    virtual DesignElementListLoadResult Open(const std::wstring& path);
    virtual DesignElementListLoadResult Open(const std::vector<unsigned char>& bytes, const std::wstring& name);
    // The designs of the file as one new group; the file's hoop and background are ignored.
    DesignElementListLoadResult InsertDesignsFromFile(const std::wstring& path);
    DesignElementListLoadResult InsertDesignsFromFileBytes(const std::vector<unsigned char>& bytes,
                                                           const std::wstring& name);
    // Copies at their own positions, selected. False without a list, and in any view
    // other than the two editing views.
    bool InsertDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);
    bool InsertDesignsInCenterOfHoop(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);

    // Empty on success.
    virtual optional<int32_t> Save(std::vector<unsigned char>& bytes);
    optional<Qh4::Qh4DesignData> SaveToQh4dd();

    // A knockdown under the designs, sewn first, as one undo step. False, with the list
    // as it was and no step recorded, when the knockdown engine makes no element (the
    // status tells why).
    bool CreateKnockdown(const Knockdown::KnockdownProperties& properties, Knockdown::ECreateKnockdownStatus* status);

    // Designs generated from a panel's settings (EmbroideryDocumentCreation.cpp). Each
    // command that answers true has added its designs, selected, as one undo step; one
    // that answers false has left the list as it was and recorded nothing.
    //
    // The text without its outer spaces as one lettering, on a circle through the
    // selection's corners or 0.5 mm below the selection when the envelope asks for it.
    bool CreateLettering(const LetteringProperties& properties);
    // One lettering per letter, in a row centred on the origin on the first letter's
    // baseline.
    bool CreateIndividualLettering(const LetteringProperties& properties);
    bool CreateSuperDesign(const SuperDesignProperties& properties);
    // A closed line round the selected designs, or just inside the hoop when nothing is
    // selected, sewn before the designs, optionally over an appliqué.
    bool CreateBorder(const BorderProperties& properties);
    // A straight motif line below the selected designs, or at the hoop centre.
    bool CreateMotif(const MotifProperties& properties);
    // A frame of the set in the hoop, or fitted round the selected designs.
    bool CreateFrame(const FrameProperties& properties);
    // Take the frame over when they answer true. The margin is in millimetres; the cut
    // line fit does not use it, and does its converting on a copy of the list, which
    // becomes the document's list only when the fit succeeds.
    bool FitFrameAroundDesigns(std::unique_ptr<CLettering>& frame, float margin, bool group);
    bool FitFrameAroundDesignsWithCutLine(std::unique_ptr<CLettering>& frame, float margin, bool group);
    // One or two flourishes of the set above or below the selected designs, as wide as
    // the size percent of theirs; in the hoop when nothing is selected.
    bool CreateFlourish(const FlourishProperties& properties);
    bool HandleFlourishOnly(const FlourishProperties& properties, std::unique_ptr<CLettering>& flourish);

    // The designs as plain sub-designs ready for sewing, processed with the user's export
    // preferences or with the settings the parameters carry; a multipart hoop of the
    // document gives the sewing areas. Error NoDesigns without a list.
    PrepareDesignsResult PrepareDesignsForSewing(const PrepareDesignsForSewingParams& params,
                                                 const SewingProcessing& processing = SewingProcessing::Default());
    // The short form the editor's commands call: hide decoration stitches, the hoop
    // handling, ribbons, yarns and pearls apart, decorations apart.
    PrepareDesignsResult PrepareDesignsForSewing(bool hideDecorationStitches, HoopHandling hoopHandling,
                                                 bool separateRibbonsYarnsPearls, bool separateDecorations)
    {
        PrepareDesignsForSewingParams params;
        params.hideDecorationStitches = hideDecorationStitches;
        params.hoopHandling = hoopHandling;
        params.separateRibbonsYarnsPearls = separateRibbonsYarnsPearls;
        params.separateDecorations = separateDecorations;
        return PrepareDesignsForSewing(params);
    }

    // ---- arranging, combining and embellishing designs -------------------------------
    // A command that changes the list records one undo step under its English name and
    // answers true; one that cannot do its work answers false, changes nothing and
    // records nothing. Walks follow the editing scope: group members one by one in
    // individual mode, else each group as one design.

    // Only the selection changes; false for an empty list.
    bool SelectPreviousDesign();
    bool SelectNextDesign();
    bool DesignCenterInHoop();
    // A single design that is not a group has nothing to align with.
    bool DesignAlignLeft();
    bool DesignAlignCenter();
    bool DesignAlignRight();
    bool DesignAlignTop();
    bool DesignAlignMiddle();
    bool DesignAlignBottom();
    // Equal gaps need at least three designs.
    bool DesignDistributeHoriz();
    bool DesignDistributeVert();
    bool DesignMoveIntoHoop();
    // Exactly the designs at the indices (groups are not counted) are selected; true
    // when the selection changed. Indices past the designs are ignored.
    bool DesignSelectByIndex(const std::vector<uint32_t>& indices, bool forceNotify);
    // The first argument is not used.
    bool DragSelectedItems(int, int targetIndex);
    bool DesignMoveForwards();
    bool DesignMoveBackwards();
    bool DesignMoveFront();
    bool DesignMoveBack();
    bool DesignSelectAll(bool select);
    bool DesignCombineSelected();
    bool DesignCombineAll();
    bool DesignColorSort();
    bool DesignRotate45();
    bool DesignFixAsStitches();
    bool DesignDuplicateSelected();
    bool DesignGroupSelected();
    bool DesignUngroupSelected();

    bool CanPrint();
    bool CanFixAsStitches();
    bool CanColorSort();
    bool CanColorTone();
    bool CanRotate45();
    bool CanCenterInHoop();
    bool CanMoveIntoHoop();
    bool CanModify();
    bool CanGroup();
    bool CanUngroup();
    bool CanCombineSelected();
    bool CanCombineAll();

    // Asked before the selected designs are combined; false stops the command. The
    // window asks the user.
    virtual bool ContinueWithCombine() { return true; }

    // Lines go into the element the handle names while it stands in the list; an empty
    // handle, or one whose element undo or redo replaced, gets a new element, so that no
    // line goes into an element outside the list. The handle is left naming the element
    // the line went into.
    bool CreateRibbon(std::shared_ptr<CRibbonElement>& element, const Qh4::RecreationParams::RibbonParameters& params,
                      const std::vector<CommonTypes::PointI>& points, const std::vector<int>& kinds);
    bool CreateDecorations(std::shared_ptr<CBeads>& element, const Qh4::RecreationParams::BeadsElement& settings,
                           const std::vector<CommonTypes::PointI>& points, const std::vector<int>& kinds);
    // Only the selected beads take the new settings, or every bead matching from.
    bool UpdateSelectedDecorations(const Qh4::RecreationParams::BeadsElement& from,
                                   const Qh4::RecreationParams::BeadsElement& to, bool selectedBeadsOnly);
    // False when no piece was added.
    bool CreateApplique(std::shared_ptr<CEmbroidery> element, int position, const Qh4::AppliqueData& data,
                        const std::vector<CommonTypes::PointI>& points, const std::vector<int>& kinds,
                        optional<int32_t> extra);
    // Piece a is the next counts[a] points and kinds at position pieces[a].second of the
    // design at index pieces[a].first; later pieces of that design shift along, in the
    // caller's vector. False, with nothing added, when the counts do not match the
    // pieces or run past the points, and when no piece was added.
    bool CreateQuickApplique(std::vector<std::pair<size_t, size_t>>& pieces, const Qh4::AppliqueData& data,
                             const std::vector<CommonTypes::PointI>& points, const std::vector<int>& kinds,
                             const std::vector<int>& counts, optional<int32_t> extra);
    bool ModifyApplique(std::shared_ptr<Qh4::AppliqueData> data, std::shared_ptr<CEmbroidery> element, int position);
    // The piece the current tool of the editing view holds.
    bool DeleteSelectedAppliquePiece();
    // The context-menu commands that no element or tool carries out itself and that the
    // editing window and the panels hand on: combining, fixing, grouping, the point
    // modes of the embellishment and appliqué tools, leaving the current tool, the line
    // commands and the appliqué piece's. False, with nothing changed, for any other
    // command and without what the command needs.
    virtual bool HandleMenuCommand(ContextMenuCommand command);

    optional<bool> GetResizeRescaleFromSelection();
    void ToggleResizeRescaleForSelection();

    // The history.
    void UndoAction();
    void RedoAction();
    bool IsUndoValid();
    bool IsRedoValid();
    std::wstring UndoString();
    std::wstring RedoString();
    // One step toward the level: a redo when the document stands below it, else an undo.
    void SetUndoLvl(int level);
    const UndoRedoStack& History() const { return m_undo; }
    // The storage the history may keep; its oldest steps go beyond it.
    void SetHistoryBudget(size_t bytes) { m_undo.SetBudgetBytes(bytes); }

    // Stitch-edit mode, while the current view is the stitch-edit view.
    bool IsStitchEditMode();
    bool InitializeEditMode();
    bool FinalizeEditMode();
    // A copy of the one selected design's finished stitches, and its resize flag; empty,
    // with resize unchanged, without exactly one selected design.
    std::unique_ptr<Qh4::IEmbSubDesign> GetEditDesign(bool& resize);
    // The edited stitches into the selected design, which becomes one plain embroidery
    // element; an empty design deletes the selection. False, with the list unchanged,
    // when the selection does not end in one plain embroidery element.
    bool SetEditDesign(const std::shared_ptr<Qh4::IEmbSubDesign>& design, bool resize);
    // The stitch-edit view's design holder, or an empty one outside the mode.
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>& GetStEditorDesign();

    // A copy of the background record saved with the document; empty without one.
    std::shared_ptr<libQh4::Background> GetBackground() const { return m_background.CloneBackground(); }
    bool HasBackground() const { return m_background.HasBackground(); }
    // Keeps a copy, so that the caller's record can change without changing the
    // document. An empty record keeps the background there is and tells no view.
    void SetBackground(const std::shared_ptr<libQh4::Background>& background);
    void DeleteBackground();
    // Each changes nothing, and tells no view, without a background.
    bool SetBackgroundRotation(float degrees);
    bool OffsetBackground(short dx, short dy);
    bool SetBackgroundAlph(float alpha);
    const CDocumentBackground& Background() const { return m_background; }

private:
    template <class LoadFn>
    DesignElementListLoadResult OpenWith(const LoadFn& load);
    void ReplaceList(std::shared_ptr<CDesignElementList> list);
    void StepHistory(bool back);
    // Where the history calls go: in stitch-edit mode to the stitch-edit view's own
    // history, otherwise to the document's (own is given the current view).
    template <class InMode, class Own>
    auto WithHistory(const InMode& inMode, const Own& own);
    // The normal editing view hears of background changes; the stitch-edit view does not.
    template <class Hook>
    void TellEditingView(Hook hook);

    std::shared_ptr<CDesignElementList> m_designList;
    UndoRedoStack m_undo;
    bool m_hasHoop = false;
    Hoops::HoopRef m_hoop;
    CDocumentBackground m_background;
};

// Greys a menu entry the document cannot carry out (Combine Selected); every other
// entry is left as it is.
void AdjustMenuItemEnableState(CContextMenuBuilder::_Item& item, const std::shared_ptr<CEmbroideryDocument>& document);

// Makes a document with no selection and no view.
using WindowlessDocumentFactory = std::function<std::unique_ptr<CEmbroideryDocument>()>;

// Empty until installed.
void SetWindowlessDocumentFactory(WindowlessDocumentFactory factory);
WindowlessDocumentFactory GetWindowlessDocumentFactory();
// A document without window hooks.
std::unique_ptr<CEmbroideryDocument> MakeWindowlessDocument();
// Installs MakeWindowlessDocument as the factory.
void InstallWindowlessEmbroideryDocument();

} // namespace QorSoftware::EmbroideryEditing
