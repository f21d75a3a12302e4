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

namespace QorSoftware::EmbroideryEditing::Knockdown {
class KnockdownProperties;
enum ECreateKnockdownStatus : int32_t;
} // namespace QorSoftware::EmbroideryEditing::Knockdown

namespace QorSoftware::EmbroideryEditing {

class CEmbroideryViewBase;

// Save's status when the hoop does not fit the container's 16-bit size fields.
inline constexpr int32_t kHoopDoesNotFitQh4 = 3;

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

    // The designs as plain sub-designs ready for sewing, processed with the user's export
    // preferences or with the settings the parameters carry; a multipart hoop of the
    // document gives the sewing areas. Error NoDesigns without a list.
    PrepareDesignsResult PrepareDesignsForSewing(const PrepareDesignsForSewingParams& params,
                                                 const SewingProcessing& processing = SewingProcessing::Default());

    // The context-menu commands that no element or tool carries out itself and that the
    // editing window hands on: grouping, ungrouping, editing group members one by one
    // and leaving the current tool. False, with nothing changed, for any other command
    // and without what the command needs.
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
    // The normal editing view hears of background changes; the stitch-edit view does not.
    template <class Hook>
    void TellEditingView(Hook hook);

    std::shared_ptr<CDesignElementList> m_designList;
    UndoRedoStack m_undo;
    bool m_hasHoop = false;
    Hoops::HoopRef m_hoop;
    CDocumentBackground m_background;
};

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
