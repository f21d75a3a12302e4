#pragma once
// The stitch editor's document: its design list, the hoop, the edit modes, the derived
// state panels bind to, the document-changed notice, the colour highlight of the thread
// table, reading every design format and writing Qh4 containers, and its tools, whose
// connection point it is.
#include "Apps/Modify/Doc/DesignList.h"
#include "Apps/Modify/Doc/SplitterProperties.h"
#include "Apps/Modify/Doc/UndoRedoHelper.h"
#include "Apps/Modify/Miscellaneous/Factoid.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/BaseToolWithCP.h"
#include "Maths/AffineTransform.h"
#include "Platform/AppKit/Document.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/UndoSnapshots.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Alert;
class Menu;
class PopUpButton;
class ScrollView;
class View;
} // namespace QorPlatform::AppKit

namespace QorSoftware::libQh4 {
struct Background;
struct Hoop;
struct Splitting;
} // namespace QorSoftware::libQh4

class ThreadSelectorViewController;
enum QORConfigureSettingsBaseImportManufacturer : int64_t;
class HoopPicker;
class QORSplitterAssistant;

namespace Modify {

class ModifyWindowControllerBase;
class ModifyBlock;
class ControlPanel;
class ControlStrip;
class ThreadVisibilityView;
class ModifyRulerViewH;
class GlobalMorphing;
class DensityAdvisor;

class View;
class DrawStitchesTool;
class IEditSession;

inline constexpr const char* kQh4DocumentType = "net.qorsoftware.files.qh4";
inline constexpr const char* kReadErrorDomain = "net.qorsoftware.vorn4.edoappsupport.readembroidery.error";
inline constexpr const char* kLastSaveDirectoryKey = "lastSaveDirectoryURL";
inline constexpr const char* kDocumentLayout = "Document";
// The action menu's item after which the view's context items go.
inline constexpr int64_t kActionMenuAnchorTag = 100;
// The hoop's margin round the document area, on both sides together (0.1 mm).
inline constexpr double kDocumentSizeMargin = 300.0;

// Change flags of "DezudizovDocBumped".
enum DocumentChangeFlags : uint32_t {
    kChangedThreadColours = 1,
    kChangedColourVisibility = 2,
    kChangedEditModeOrTool = 4,
    kChangedDesignList = 8,
    kChangedStitches = 16,
    kChangedVisibleRange = 32,
    kChangedSelection = 64,
    kChangedObjectSelection = 128,
};
inline constexpr const char* kDocBumpedNotification = "DezudizovDocBumped";
inline constexpr const char* kHighLightColourNotification = "QorHighLightDesignColour";
inline constexpr const char* kNormalColourNotification = "QorNormalDesignColour";
inline constexpr const char* kColourIndexKey = "QorColourIndex";
inline constexpr const char* kHoverDocumentKey = "QorHoverDocumentKey";

// The control strip's sliders as last drawn: low and high end (1-based), range (stitch
// count + 1) and the active index; all -1 without an active design.
struct DocumentSliderState {
    int32_t lo = -1, hi = -1, range = -1, active = -1;
    friend bool operator==(const DocumentSliderState&, const DocumentSliderState&) = default;
};

// The undo names of the document's commands.
inline constexpr const char* kUndoEditStitch = "Edit Stitch";
inline constexpr const char* kUndoInsertStitches = "Insert Stitches";
inline constexpr const char* kUndoInsertColour = "Insert Color Change";
inline constexpr const char* kUndoInsertStop = "Insert Stop Command";
inline constexpr const char* kUndoEditStop = "Edit Stop Command";
inline constexpr const char* kUndoInsertTrim = "Insert Trim Command";
inline constexpr const char* kUndoInsertTie = "Insert Tie";
inline constexpr const char* kUndoInsertTieOn = "Insert Tie-On Stitch";
inline constexpr const char* kUndoInsertTieOff = "Insert Tie-Off Stitch";
inline constexpr const char* kUndoDeleteCommand = "Delete Command";
inline constexpr const char* kUndoDelete = "Delete";
inline constexpr const char* kUndoMoveColourDown = "Move Color Down";
inline constexpr const char* kUndoMoveColourUp = "Move Color Up";
inline constexpr const char* kUndoMergeColourToAbove = "Merge Color To Above";
inline constexpr const char* kUndoColorSort = "ColorSort";
inline constexpr const char* kUndoMoveDesignDown = "Move Design Down";
inline constexpr const char* kUndoMoveDesignUp = "Move Design Up";
inline constexpr const char* kUndoCombineWithPrevious = "Combine with Previous";
inline constexpr const char* kUndoCenterInHoop = "Center In Hoop";
inline constexpr const char* kUndoRemoveAllTrims = "Remove All Trims";
inline constexpr const char* kUndoCompensateStitches = "Compensate Stitches";
inline constexpr const char* kUndoBreakUpStitches = "Break Up Stitches";
inline constexpr const char* kUndoReduceDensity = "Reduce Density";
inline constexpr const char* kUndoMonochrome = "Monochrome Stitches";
inline constexpr const char* kUndoBastingLine = "Automatic Basting Line";
inline constexpr const char* kUndoDesignSeparator = "Design Separator";
inline constexpr const char* kUndoSetHoopSize = "Set Hoop Size";
inline constexpr const char* kUndoRotate45 = "Rotate 45";
inline constexpr const char* kUndoModifyBlock = "Modify Block";
inline constexpr const char* kUndoChangeColour = "Change Color";
inline constexpr const char* kUndoColorTone = "Color Tone";
inline constexpr const char* kUndoRemoveShortStitches = "Remove Short Stitches";
inline constexpr const char* kUndoAddTrimsAutomatically = "Add Trims Automatically";
inline constexpr const char* kUndoAlignmentOn = "Turn on Alignment Stitches";
inline constexpr const char* kUndoAlignmentOff = "Turn off Alignment Stitches";
inline constexpr const char* kUndoReverseSelected = "Reverse Selected Stitches";
inline constexpr const char* kUndoCut = "Cut";
inline constexpr const char* kUndoPaste = "Paste";
inline constexpr const char* kUndoPasteAsDesign = "Paste As Design";
inline constexpr const char* kUndoDuplicateSelected = "Duplicate Selected";
inline constexpr const char* kUndoInsertDesign = "Insert Design";
inline constexpr const char* kUndoInsertDesigns = "Insert Design(s)";
inline constexpr const char* kLastInsertDirectoryKey = "lastInsertDirectoryURL";
// Duplicate Selected puts the copy 1 mm right and down (0.1 mm units).
inline constexpr int32_t kDuplicateOffset = 10;
// The endings the insert panel offers.
inline constexpr const char* kInsertFileTypes[] = {"qh4", "vp3", "vip", "10o", "art", "dst", "exp", "hus",
                                                   "jef", "pcs", "pec", "pes", "sew", "xxx", "shv", "dxw"};

// Whether a design list holds a thread of an embellishment attachment in a design that
// is not itself a ribbon, yarn or pearl design: the caution after opening or inserting.
class ShouldWarnAboutEmbellishmentsDuringLoad {
public:
    explicit ShouldWarnAboutEmbellishmentsDuringLoad(const CModifyDesignList* list) : m_list(list) {}
    bool Impl() const;

private:
    const CModifyDesignList* m_list;
};
// Selection types of the selection tools.
enum SelectionType : int32_t {
    kSelectReplace = 0,
    kSelectAdd = 1,
    kSelectRemove = 2,
    kSelectToggle = 3,
    kSelectExtend = 4,
};

// A failure as the platform presents it: domain, code and the recovery suggestion.
struct DocumentError {
    std::string domain;
    int64_t code = 0;
    std::string recoverySuggestion;
};
// The message and domain suffix of a read status code.
DocumentError ReadError(int32_t statusCode);
// The message of a save error kind.
DocumentError SaveError(int32_t kind);
// The extension the reader is handed for a document type: the table's, else the type.
std::string ExtensionForType(const std::string& type);

class Document : public QorPlatform::AppKit::Document, public BaseToolDivivirionPoint {
    QOR_OBJECT(Modify::Document, QorPlatform::AppKit::Document)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<Document>& c);
    Document();
    ~Document() override;
    // The steps of creation that need the document held (tools take it as their
    // connection point); MakeModifyDocument runs them.
    void init();

    // ---- the design list and derived state
    CModifyDesignList& designList() { return m_designList; }
    const CModifyDesignList& designList() const { return m_designList; }
    std::shared_ptr<CModifyDesign> ActiveEntry() const { return m_designList.ActiveEntry(); }

    std::shared_ptr<QORHoopIdentifier> hoopId() const { return m_hoopId; }
    void setHoopIdEx(const std::shared_ptr<QORHoopIdentifier>& hoop, bool saveToDefaults);
    bool changeHoop(const std::shared_ptr<QorSoftware::libQh4::Hoop>& hoop);

    bool ghostMode() const { return m_ghostMode; }
    void setGhostMode(bool on);
    int32_t drawMode() const { return m_drawMode; }
    void setDrawMode(int32_t mode);
    bool showCommands() const { return m_showCommands; }
    void setShowCommands(bool on);
    bool resizeMode() const { return m_resizeMode; }
    void setResizeMode(bool on);
    int32_t gridState() const { return m_gridState; }
    void setGridState(int32_t state) { m_gridState = state; }
    int32_t editMode() const { return m_editMode; }
    bool hasStops() const { return m_hasStops; }
    bool designIsEditable() const { return m_designIsEditable; }
    bool designIsSplitable() const { return m_designIsSplitable; }
    bool documentIsForEditSession() const { return m_documentIsForEditSession; }
    void setDocumentIsForEditSession(bool on) { m_documentIsForEditSession = on; }
    // ---- the edit session with the embroidery editor (DocumentEditSession.cpp)
    // The first untitled document of an edit-session process calls it.
    void beginEditEmbInZudizoRuzodeSession();
    // A session exists, its design arrived and the embroidery editor has not finished it.
    bool isInEditSession() const;
    void maybeScheduleSendUpdatedDocumentToInstigator();
    void sendEditUpdate();
    void maybeFinishEditSession();
    // True: show the save panel. False: the save was answered as done without one.
    bool maybeSkipRunModalSavePanelForSaveOperation(QorPlatform::AppKit::SaveOperation operation);
    const std::shared_ptr<IEditSession>& editSession() const { return m_editSession; }
    void WillUpdateChangeCount(QorPlatform::AppKit::DocumentChange change) override;
    std::optional<bool> SaveOutcomeWithoutPanel(QorPlatform::AppKit::SaveOperation operation) override;
    void Close() override;

    // ---- the embroidery clipboard and inserting designs (DocumentCopyPaste.cpp)
    using SubDesignList = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using ClipboardDesigns = std::vector<std::shared_ptr<QorSoftware::StitchEditing::CZudizoRuzodeDesign>>;
    static bool canPaste();
    static bool containsDecorations(const SubDesignList& designs);
    bool cannotCopyOrDuplicate() const;
    int32_t validateMenuItem_CopyPaste(const std::shared_ptr<QorPlatform::Foundation::Object>& item);
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> makeDesignFromSelectionOrVisible() const;
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> makeDesignFromSelection() const;
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> makeDesignFromVisible() const;
    void sendDesignsToClipboard(const ClipboardDesigns& designs,
                                const std::shared_ptr<QorSoftware::libQh4::Background>& background);
    void copy();
    void cut();
    void deleteSelectedOrDesign();
    void mdfyActnCopyAll();
    void mdfyActnDuplicateSelected();
    void paste();
    void mdfyActnPasteAsDesign();
    void pasteDesigns(const SubDesignList& designs, const std::shared_ptr<QorSoftware::libQh4::Background>& background,
                      const std::shared_ptr<QORHoopIdentifier>& hoop, bool forNewDocument);
    // The open panel as a sheet; its files go in as one undo step.
    void mdfyActnInsert();
    void insertUrls(const std::vector<QorPlatform::Foundation::Url>& urls);
    bool insertFromUrl(const QorPlatform::Foundation::Url& url);
    bool insertDesignsFromURL(const QorPlatform::Foundation::Url& url);
    void loadDesignFailedAlert(const std::string& message, const std::string& fileName);
    std::optional<std::string> txNotes() const { return m_txNotes; }
    void setTxNotes(std::optional<std::string> text);
    std::optional<std::string> txSettings() const { return m_txSettings; }
    void setTxSettings(std::optional<std::string> text);
    // ---- the control strip: visible stitches and the active design
    int32_t sliderLo() const { return m_sliderLo; }
    int32_t sliderHi() const { return m_sliderHi; }
    int32_t sliderRange() const { return m_sliderRange; }
    // The properties only (observed), then the selection confined to what is visible.
    void setSlidersWithLo(int32_t lo, int32_t hi, int32_t range);
    // A user's slider move: the draw range takes the clamped value at once, and a
    // deferred call snaps the control back when it passed the other slider.
    void setSliderLo(int32_t lo);
    void setSliderHi(int32_t hi);
    void ensureGoodLoSlider() { setSliderLo(m_sliderLo); }
    void ensureGoodHiSlider() { setSliderHi(m_sliderHi); }
    void setSliderRange(int32_t range);
    DocumentSliderState currentSliderState() const;
    const DocumentSliderState& lastSliderState() const { return m_lastSliderState; }
    void setLastSliderState() { m_lastSliderState = currentSliderState(); }
    void redrawWithSliderOptimization();
    void setActiveDesign(uint32_t index, bool forcedRefresh = false);
    void mdfyActnDisplayNextDesign();
    void mdfyActnDisplayPreviousDesign();
    void changeRangesToMatchColours();
    void setColourVisibilityForIndex(int32_t index, bool visible);
    void setColourVisibilityOneThread(int32_t thread);

    // ---- undo: whole snapshots of the design list and the hoop
    std::string getCheckpointActionNameWithFallbackName(const std::string& fallback) const
    {
        return m_nextCheckpointActionName.NameWithFallback(fallback);
    }
    void setNextCheckpointActionName(const std::string& name) { m_nextCheckpointActionName.Push(name); }
    void unsetNextCheckpointActionName() { m_nextCheckpointActionName.Pop(); }
    static OtherStuff otherStuffFromDoc(const Document& document);
    void checkpointWithActionName(const std::string& name);
    // The undo manager's action: restores the snapshot, registering the present state.
    void setToState(const std::shared_ptr<const DesignElement>& snapshot);

    // ---- stitch operations
    // The active entry when it is an ordinary sub-design held for editing; else null.
    std::shared_ptr<CModifyDesign> EligibleActiveEntry() const;
    void adjustSelectedForVisibleStitches();
    void clearSelection();
    void selectAllVisibleStitches();
    // Design coordinates (0.1 mm); a point that is no design position selects nothing.
    void selectUsingPolygon(const std::vector<QorPlatform::Foundation::Point>& points, int32_t type);
    // Kinds: 1 marks a corner.
    void selectUsingCurve(const std::vector<QorPlatform::Foundation::Point>& points, const std::vector<int32_t>& kinds,
                          int32_t type);
    void selectUsingRect(QorPlatform::Foundation::Rect rect, int32_t type);
    void selectStitchUsingCoordinate(QorPlatform::Foundation::Point p, int32_t type, float tolerance, float radius);
    void selectColourUsingCoordinate(QorPlatform::Foundation::Point p, int32_t type, float tolerance);
    bool hasSelection() const;

    // ---- insertion and deletion at a clicked point (design coordinates, tolerance in
    // design units); a point that is no design position or a tolerance that is not
    // positive hits nothing.
    bool getInsertStitchesStartPoint(QorPlatform::Foundation::Point p, double tolerance,
                                     QorPlatform::Foundation::Point& point, QorPlatform::Foundation::Point& next,
                                     QorSoftware::Qh4::CEmbThread& thread) const;
    void insertStitchesAtPoint(QorPlatform::Foundation::Point p, const std::vector<QorPlatform::Foundation::Point>& points,
                               double tolerance);
    // The same step after the segment that runs exactly from `from` to `next` (the one
    // nearest to `near` of several), whatever the zoom: the stitch insertion tool finds
    // again the segment whose line it showed.
    void insertStitchesAfterSegment(QorPlatform::Foundation::Point from, QorPlatform::Foundation::Point next,
                                    QorPlatform::Foundation::Point near,
                                    const std::vector<QorPlatform::Foundation::Point>& points);
    // A thread picker sheet on the document window, starting at the hit block's thread;
    // OK with a thread chosen inserts the colour change (or gives a hit colour change
    // that thread). False without an eligible active design.
    bool insertColourAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    // The thread picker while its sheet shows.
    std::shared_ptr<ThreadSelectorViewController> colourPicker() const { return m_colourPicker.lock(); }
    // A comment sheet on the document window; OK inserts or changes the stop.
    void insertStopAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    void editStopAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    bool findStopsNearPoint(QorPlatform::Foundation::Point p, double tolerance, std::vector<uint32_t>& stops) const;
    // "<number> <text>" of the stop at the index.
    bool getStopAtStitchIndex(uint32_t index, std::string& text) const;
    // The same for several stops from one walk of the design; "" where there is no stop.
    std::vector<std::string> getStopsAtStitchIndices(const std::vector<uint32_t>& indices) const;
    void insertTrimAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    // Kind 0 tie-on, 1 tie-off; a stitch that cannot take a tie says so.
    bool insertTieAtPoint(QorPlatform::Foundation::Point p, int32_t kind, double tolerance);
    bool insertTieOnAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    bool insertTieOffAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    // The colour block, -1 when none.
    int32_t findNearestColourCommand(QorPlatform::Foundation::Point p, double tolerance, uint32_t& index) const;
    bool findNearestStopCommand(QorPlatform::Foundation::Point p, double tolerance, uint32_t& index) const;
    bool canAddApplique(QorPlatform::Foundation::Point p, double tolerance, uint32_t& index) const;
    void deleteCommandAtPoint(QorPlatform::Foundation::Point p, double tolerance);
    // The selected stitches, or every visible one when none is; false without an
    // editable active design.
    bool deleteSelectedOrVisible(const std::string& undoName);
    void deleteDesignWithUndoString(const std::string& undoName);
    // Millimetres; relative: the step from the previous stitch, the rest of the design
    // moving with the stitch. Nothing for an index past the end or an unusable value.
    void editStitchIndex(uint32_t index, float x, float y, bool absolute);
    // After a stitch change: long stitches, sliders, and the change posted (flags 51).
    void PostOp(const std::shared_ptr<CModifyDesign>& entry);
    // One undo step on the active design when it may be edited: drawn anew, checkpointed
    // under the name, changed, measured again (PostOp), the further change flags bumped
    // (none for 0) and the view redrawn.
    void editEligibleActiveDesign(const char* undoName, uint32_t bumpFlags,
                                  const std::function<void(QorSoftware::StitchEditing::CZudizoRuzodeDesign&)>& change);

    // ---- splitting over several hoopings (shared with the splitter assistant)
    std::shared_ptr<CSplitterProperties> getSplitterData() const { return m_splittingData; }
    void setSplitterData(std::shared_ptr<CSplitterProperties> data) { m_splittingData = std::move(data); }
    void restoreSplitterData(const std::shared_ptr<const QorSoftware::libQh4::Splitting>& record);
    std::shared_ptr<QorSoftware::libQh4::Splitting> saveSplitterData() const;
    bool enable_mdfyActnSplitter() const;
    bool isHoopMultipart() const;
    bool documentHasEmbellishment() const;
    // What the splitter assistant is handed: the one sub-design itself, or the merge of
    // several; empty when no entry holds a design.
    std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designsToSplit() const;

    // ---- colour blocks and the design list
    void adjustColourAtColourIndex(int32_t index, const QorSoftware::Qh4::CEmbThread& thread, const std::string& undoName);
    // Called with test true it answers whether it can act and changes nothing.
    using WholeColourBlock = std::function<bool(const std::shared_ptr<CModifyDesign>& entry, bool test)>;
    bool performWholeColourOperationWithBlock(const WholeColourBlock& block, const std::string& undoName);
    bool moveColourDown(int32_t index);
    bool moveColourUp(int32_t index);
    bool mergeColourToAbove(int32_t index);
    void colorSort();
    bool swapDesignsWithIndex(int32_t a, int32_t b, const std::string& undoName);
    bool moveDesignDown(int32_t index);
    bool moveDesignUp(int32_t index);
    bool mergeDesignToAbove(int32_t index);
    // Every colour block shown and the whole design drawn.
    void mdfyActnDisplayAll();

    // ---- transforms, trims, morphing and pasting; no undo name takes no checkpoint
    // A transform that is not finite or folds the plane onto a line changes nothing.
    void applyTransformToVisibleOrSelected(const QorSoftware::Maths::AffineTransform* transform,
                                           const std::optional<std::string>& undoName);
    void centerVisibleInHoop();
    void reverseSelectedStitchesWithUndoString(const std::optional<std::string>& undoName);
    void removeAllTrimsInVisible();
    int32_t autoAddTrimInDesign(const std::shared_ptr<CModifyDesign>& entry, const std::optional<std::string>& undoName);
    int32_t autoAddTrimWithUndoString(const std::optional<std::string>& undoName);
    void performMorphingOperationWithUndoText(const std::string& undoName,
                                              const std::function<void(QorSoftware::StitchEditing::CZudizoRuzodeDesign&)>& block);
    void morphingPinchWithPercentage(int32_t percentage);
    void morphingRippleWithPercentage(int32_t percentage, int32_t frequency);
    void morphingSkewHorizWithPercentage(int32_t percentage);
    void morphingSkewVertWithPercentage(int32_t percentage);
    void morphingSpherizeWithPercentage(int32_t percentage);
    void morphingTwirlWithPercentage(int32_t percentage);
    void morphingWaveHorizWithPercentage(int32_t percentage, int32_t frequency);
    void morphingWaveVertWithPercentage(int32_t percentage, int32_t frequency);
    void pasteDesigns(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs,
                      const QorSoftware::CommonTypes::PointI& offset, const std::string& undoName);
    // Marks the design rectangle, grown by the largest marker, for redrawing.
    void finishBoundsRect(const QorSoftware::CommonTypes::RectI& rect);

    // ---- whole-design stitch modifications (lengths in 0.1 mm)
    void compensateStitches(int32_t amount);
    void breakUpStitches(int32_t length);
    void reduceDensityTo(int32_t level, bool light, bool dense, bool veryDense, bool superDense);
    int32_t stitchOptimizerWithSensitivity(int32_t sensitivity, int32_t minSignificantLength,
                                           const std::optional<std::string>& undoName, int32_t scope);
    int32_t stitchOptimizerDefaultWithUndoString(const std::optional<std::string>& undoName, int32_t scope);
    bool changeVisibleStitchesToOneColour(QORConfigureSettingsBaseImportManufacturer chart);
    bool addBastingLineWithStitchLength(int32_t length, int32_t margin);
    bool addBastingLineForAllDesignsWithStitchLength(int32_t length, int32_t margin);
    void separateDesignWithPoints(const std::vector<QorSoftware::CommonTypes::PointI>& points,
                                  const std::vector<int32_t>& corners);

    // ---- the Design menu's commands
    void mdfyActnHoop();
    void hoopPickerDidEnd(long returnCode);
    std::shared_ptr<HoopPicker> hoopPicker() const { return m_hoopPicker; }
    bool modifyBlockWithRotateDegrees(float degrees, float scaleX, float scaleY, float skewX, float skewY,
                                      bool use00AsOrigin, const std::string& undoName);
    void editNthColour(int32_t index);
    // The colour tone sheet over a copy of the active design; OK with one design puts it in.
    void mdfyActnColorTone();
    int32_t mdfyActnStitchOptimizer();
    int32_t mdfyActnAddTrimsAutomatically();
    void mdfyActnAlignmentStitches();
    bool mdfyActnAutomaticBastingLine();
    bool mdfyActnAutomaticBasteAllDesigns();
    // The splitter assistant as a sheet over the document's splitting record.
    void mdfyActnSplitter();
    void splitterDidEnd(long returnCode);
    std::shared_ptr<QORSplitterAssistant> splitterAssistant() const { return m_splitterAssistant; }
    // ---- the parameter sheets (DocumentSheets.cpp): each reads its values on OK only
    void mdfyActnBreakUpStitches();
    void mdfyActnCompensateStitches();
    void mdfyActnModifyBlock();
    void modifyBlockDidEnd(long returnCode);
    std::shared_ptr<ModifyBlock> modifyBlockWC() const { return m_modifyBlockWC; }
    void mdfyActnGlobalMorphing();
    void mdfyActnDensityAdvisor();
    // The advisor's Reduce: its target and classes, then its map shows the result.
    void reduceDensityFromDensityAdvisorSettings(const std::shared_ptr<DensityAdvisor>& advisor);
    void globalMorphingDidEnd(long returnCode);
    std::shared_ptr<GlobalMorphing> globalMorphingWC() const { return m_globalMorphingWC; }
    // The parameter sheet showing now, if any.
    std::shared_ptr<ModifyWindowControllerBase> sheetController() const { return m_sheetWC.lock(); }
    // The alert a command showed last (tests read it); shown as a sheet when it is one.
    std::shared_ptr<QorPlatform::AppKit::Alert> lastAlert() const { return m_lastAlert; }

    // ---- validation: the rule table, then the validators the categories registered
    static void registerValidateMenuItemSelector(QorPlatform::Foundation::Selector validator);
    static void registerValidateUserInterfaceItemSelector(QorPlatform::Foundation::Selector validator);
    int32_t validateGeneric(const std::shared_ptr<QorPlatform::Foundation::Object>& item, bool menuList);
    bool validateMenuItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item);
    bool validateUserInterfaceItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item);
    bool validateToolbarItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item);
    int32_t validateMenuItem_ObjectEditing(const std::shared_ptr<QorPlatform::Foundation::Object>& item) const;

    void enterStitchMode();
    void enterAppliqueMode();
    void enterObjectMode();
    int32_t selectionMode() const { return m_allTools ? m_allTools->selectionMode() : 0; }

    bool isAlignmentDesign() const;
    bool canMoveDesignForwards() const;
    bool canMoveDesignBackwards() const;
    bool canCombineDesignWithPrevious() const;
    bool isEndDesign() const;
    bool canMoveThreadUp(int32_t index) const;
    bool canMoveThreadDown(int32_t index) const;

    // Posts "DezudizovDocBumped" for this document.
    void bumpForDocumentChange(const QorPlatform::Foundation::Notification& note);
    void handleColourHighLight(const QorPlatform::Foundation::Notification& note);
    void handleColourNormal(const QorPlatform::Foundation::Notification& note);
    // The action pop-up's menu: the action menu with the view's context items after the
    // item tagged 100 (at the top without it), cleaned of repeated and absent commands.
    std::shared_ptr<QorPlatform::AppKit::Menu> MakeActionPopupMenu();
    void dismissModalController(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void doStuffAfterDocumentLoads();

    // ---- window parts (filled by the "Document" layout)
    std::shared_ptr<View> mainView() const { return m_mainView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ScrollView> mainScrollView() const { return m_mainScrollView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Menu> actionMenu() const { return m_actionMenu; }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> actionPopupButtonCell() const { return m_actionPopup.lock(); }
    // The window's control panel and control strip (made when the window loads).
    const std::shared_ptr<ControlPanel>& controlPanel() const { return m_controlPanel; }
    const std::shared_ptr<ControlStrip>& controlStrip() const { return m_controlStrip; }
    std::shared_ptr<ThreadVisibilityView> threadVisibilityView() const;
    std::shared_ptr<QorPlatform::AppKit::View> controlPanelView() const { return m_controlPanelView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::View> controlStripView() const { return m_controlStripView.lock(); }
    std::shared_ptr<ModifyRulerViewH> topRuler() const;
    std::shared_ptr<ModifyRulerViewH> btmRuler() const;
    std::shared_ptr<ModifyRulerViewH> lftRuler() const;
    std::shared_ptr<ModifyRulerViewH> rhtRuler() const;
    void setDocModalController(std::weak_ptr<QorPlatform::Foundation::Object> c) { m_docModalController = std::move(c); }
    // After the layout: observers, the view's document and size, the grid.
    void awakeFromNib();
    void windowControllerDidLoadNib();

    // ---- reading and writing
    using ReadHandler = std::function<bool(bool success, QorSoftware::StitchEditing::OpenResult& result)>;
    // error null: no error out-parameter.
    bool readFromQh4Data(const std::vector<uint8_t>& data, const std::string& type, const ReadHandler& handler,
                         DocumentError* error);
    bool readFromData(const std::vector<uint8_t>& data, const std::string& type, DocumentError* error);
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error) override;
    void DidReadFromUrl(const QorPlatform::Foundation::Url& url, const std::string& type) override;
    std::optional<std::vector<uint8_t>> qh4DataWithError(DocumentError* error) const;
    std::optional<std::vector<uint8_t>> DataOfType(const std::string& type, std::string& error) override;
    std::vector<std::string> WritableExtensions() const override { return {"qh4"}; }
    bool PrepareSavePanel(QorPlatform::AppKit::SavePanel& panel) override;
    void WillSaveToUrl(const QorPlatform::Foundation::Url& url, QorPlatform::AppKit::SaveOperation operation) override;
    // Autosaves go to the program's own folder: the user's file changes only when the
    // user saves, so Revert and the last save stay.
    bool AutosavesInPlace() const override { return false; }
    // An empty document is never edited.
    bool IsDocumentEdited() const override;
    void MakeWindowControllers() override;
    const std::optional<DocumentError>& LastError() const { return m_lastError; }
    static bool designNeedsFixing(const std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>& design);
    // "Yes" answers true.
    static bool doNeedsFixingAlert();
    static bool fixDesignsIfNecessary(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs);
    // The container record of the document without its designs: the hoop, the given
    // background and the splitting data.
    QorSoftware::Qh4::Qh4DesignData designRecordWithBackground(
        const std::shared_ptr<QorSoftware::libQh4::Background>& background) const;
    const std::shared_ptr<QorSoftware::libQh4::Background>& background() const { return m_background; }

    // ---- tools
    void initTools();
    void initDrawTools();
    std::shared_ptr<QorPlatform::Foundation::Object> createTool(const QorPlatform::Foundation::ClassInfo& c);
    const std::shared_ptr<AllTools>& allTools() const { return m_allTools; }
    std::shared_ptr<DrawStitchesTool> drawStitchesTool() const { return m_drawStitchesTool; }
    // Only a tag that differs switches; the flag resets the selection mode either way.
    // A tag without a tool is set silently.
    void setCurrentToolByTag(int32_t tag, bool resetSelectionMode);
    int32_t currentToolTag() const { return m_allTools ? m_allTools->actionToolTag() : 0; }
    // The user's pick: a tag without a tool says so.
    void setCurrentToolFromMenuWithTag(int32_t tag, bool resetSelectionMode);
    void engageSelectionTool();
    // -1 leaves the item to other validators.
    int32_t validateUserInterfaceItem_Tool(const std::shared_ptr<QorPlatform::Foundation::Object>& item);

    // BaseToolDivivirionPoint
    std::shared_ptr<QorPlatform::AppKit::View> cpView() const override;
    float cpViewScale() const override;
    std::shared_ptr<QorPlatform::AppKit::Window> cpWindow() const override { return WindowForSheet(); }
    void cpPopCurrentActionTool() override;
    // Zooms the view to a rectangle in document coordinates, or one step in for one whose
    // area at the present zoom lies under the threshold; nothing for one that is not finite.
    void cpZoomToDocumentRect(QorPlatform::Foundation::Rect rect, float dragAreaThreshold);
    bool isMetric() const override;
    QorPlatform::Foundation::Point locationInWindowToCoordinate(QorPlatform::Foundation::Point inWindow) const override;
    QorPlatform::Foundation::Point eventPointToCoordinate(const QorPlatform::AppKit::Event& e) const override;
    QorPlatform::Foundation::Rect rectToDeviceCoordinates(QorPlatform::Foundation::Rect design) const override;
    std::shared_ptr<QorPlatform::AppKit::Cursor> namedCursor(const std::string& name) const override;

private:
    std::weak_ptr<ThreadSelectorViewController> m_colourPicker;
    friend class DocumentWindowController;
    static void InitializeClassValidators();
    static void DescribeDesignMenu(QorPlatform::Foundation::ClassBuilder<Document>& c);
    static void DescribeSheetActions(QorPlatform::Foundation::ClassBuilder<Document>& c);
    // Begins the sheet on the document window; done gets the code and the controller.
    void BeginParameterSheet(const std::shared_ptr<ModifyWindowControllerBase>& sheet,
                             std::function<void(Document&, long)> done);
    void UpdateDerivedState();
    void SetTextOfKind(int kind, const std::optional<std::string>& text);
    void RedrawMainView();
    void InsertStitchesAfter(const std::shared_ptr<CModifyDesign>& entry, std::optional<uint32_t> stitch,
                             const std::vector<QorPlatform::Foundation::Point>& points);
    // The comment sheet; done runs on OK with the comment as valid UTF-8.
    void RunStopCommentSheet(const std::string& comment, std::function<void(const std::string&)> done);
    void ResizeViewForHoop();

    std::shared_ptr<QorSoftware::libQh4::Background> m_background;
    std::shared_ptr<CSplitterProperties> m_splittingData;
    std::shared_ptr<QORSplitterAssistant> m_splitterAssistant;
    std::shared_ptr<HoopPicker> m_hoopPicker;
    std::shared_ptr<ModifyBlock> m_modifyBlockWC;
    std::shared_ptr<GlobalMorphing> m_globalMorphingWC;
    std::weak_ptr<ModifyWindowControllerBase> m_sheetWC;
    std::shared_ptr<QorPlatform::AppKit::Alert> m_lastAlert;
    void ShowAlert(const std::string& message, const std::string& informative, int style, bool asSheet);
    CModifyDesignList m_designList;
    std::shared_ptr<AllTools> m_allTools;
    std::weak_ptr<View> m_mainView;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> m_mainScrollView;
    std::shared_ptr<QORHoopIdentifier> m_hoopId;
    bool m_ghostMode = false;
    int32_t m_drawMode = 0;
    bool m_showCommands = true;
    bool m_resizeMode = false;
    int32_t m_sliderLo = 1, m_sliderHi = 1, m_sliderRange = 1;
    DocumentSliderState m_lastSliderState;
    QorSoftware::ObjC::CheckpointNameStack m_nextCheckpointActionName;
    std::shared_ptr<QorPlatform::AppKit::Menu> m_actionMenu;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_actionPopup;
    bool m_designIsEditable = false;
    bool m_designIsSplitable = false;
    bool m_hasStops = false;
    bool m_controlPanelVisible = true;
    bool m_documentIsForEditSession = false;
    std::shared_ptr<IEditSession> m_editSession;
    int m_insertingFiles = 0; // files of one insert panel going in
    Factoid<signed char> _fHasDesigns, _fHasSelection, _fCanPaste;
    int32_t m_editMode = 0;
    int32_t m_gridState = 0;
    std::weak_ptr<QorPlatform::AppKit::View> m_controlPanelView, m_controlStripView, m_threadVisibilityView;
    std::weak_ptr<QorPlatform::AppKit::View> m_topRuler, m_btmRuler, m_lftRuler, m_rhtRuler;
    std::optional<std::string> m_txNotes, m_txSettings;
    std::weak_ptr<QorPlatform::Foundation::Object> m_docModalController;
    std::shared_ptr<DrawStitchesTool> m_drawStitchesTool;
    std::shared_ptr<ControlPanel> m_controlPanel;
    std::shared_ptr<ControlStrip> m_controlStrip;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_tokens;
    std::optional<DocumentError> m_lastError;
};

// Whether the action is one of the named ones (the validators' rules).
bool ActionIn(QorPlatform::Foundation::Selector action, std::initializer_list<const char*> names);

// A new document with its creation steps done, as the document controller makes them.
std::shared_ptr<Document> MakeModifyDocument();

} // namespace Modify
