#pragma once
// The embroidery editor's document over one engine core: reading every design format
// (machine files become untitled projects named after their file), saving Qh4
// containers, the hoop and the document area, undo over the core's snapshots, the
// change step every edit ends with and the menu validation by name.
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/AppKit/Document.h"
#include "Platform/Foundation/Geometry.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CheckUpdate;
class FontManager;
class SendToSkeinhubCloudHelper;
namespace QorPlatform::AppKit {
class PrintOperation;
}

namespace QorSoftware::Export {
struct Settings;
}
namespace QorSoftware::EmbroideryEditing {
class INameChangerExport;
class NameChangerExportDelegate;
} // namespace QorSoftware::EmbroideryEditing

namespace QorSoftware::Studio {

class DireveData;
class EmbroideryDocument;
class EmbroideryWindowsController;
class NameChangerWC;
namespace NameChangerExporting {
using Exporter = std::shared_ptr<EmbroideryEditing::INameChangerExport>;
using Delegate = std::shared_ptr<EmbroideryEditing::NameChangerExportDelegate>;
using DesignList = std::shared_ptr<EmbroideryEditing::CDesignElementList>;
// The options chosen in the export dialog, read by the Save panel for its one file type.
using OptionsHolder = std::shared_ptr<Export::Settings>;
} // namespace NameChangerExporting

// The editor's own type: read, written and autosaved.
inline constexpr const char* kQh4DocumentType = "net.qorsoftware.files.qh4";
inline constexpr const char* kEmbroideryErrorDomain = "com.skeinhub.dirozarida1.embroidery.error";
// The name of the first snapshot after a read: not empty, so it is recorded, and shown
// as nothing.
inline const std::wstring kOpenedSnapshotName(3, L'\0');
// The document area's margin round the hoop on each side, in 0.1 mm.
inline constexpr double kDocumentMargin = 200;
// Designs placed one after another go round the centre in rings of eight, 40 mm apart.
inline constexpr int32_t kDesignRingStep = 400;
inline constexpr int32_t kDesignsPerRing = 8;
// The defaults key of the last save's folder.
inline constexpr const char* kLastSaveDirectoryKey = "lastSaveDirectoryURL";

// A failure as the user sees it: its recovery suggestion, with domain and code kept.
struct DocumentError {
    std::string domain;
    int64_t code = 0;
    std::string recoverySuggestion;
};
// The domain ends with ".<errorId>" when an id is given.
DocumentError ErrorWithRecoverySuggestion(const std::string& message, int64_t code, const char* errorId);

// The core in its window form: it knows its document, which hears of hoop checks, and
// tells the filmstrip of every change of the document.
class CEmbroideryDocumentOSX : public EmbroideryEditing::CEditingWindowDocument {
public:
    explicit CEmbroideryDocumentOSX(std::weak_ptr<EmbroideryDocument> document) : m_document(std::move(document)) {}
    void UpdateInHoop() override;
    // Notice kind 0 naming the document; nothing once the document is gone.
    void OnDocumentChanged() override;
    // The filmstrip shows the groups' contents while designs are edited individually.
    bool DesignEditIndividually() override;
    // The document's "continueWithCombine:" answers, asked by name; while the document
    // has none, combining goes ahead.
    bool ContinueWithCombine() override;
    std::shared_ptr<EmbroideryDocument> GetOwnerDocument() const { return m_document.lock(); }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
};

// Whether a design just read holds stitches made for an attachment (a thread whose
// maker starts "Embellishment Attachment -" or "Ribbon Attachment").
bool ShouldWarnAboutEmbellishmentsDuringLoad(const EmbroideryEditing::CDesignElementList& list);

class EmbroideryDocument : public QorPlatform::AppKit::Document {
    QOR_OBJECT(EmbroideryDocument, QorPlatform::AppKit::Document)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<EmbroideryDocument>& c);
    EmbroideryDocument();
    ~EmbroideryDocument() override;
    // The steps of creation that need the document held: made by MakeEmbroideryDocument.
    void Init();

    // ---- data, reading and writing
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error) override;
    void DidReadFromUrl(const QorPlatform::Foundation::Url& url, const std::string& type) override;
    std::optional<std::vector<uint8_t>> DataOfType(const std::string& type, std::string& error) override;
    struct SaveResult {
        bool failed = false;
        int32_t code = 0;
    };
    std::optional<std::vector<uint8_t>> getEmbroideryDataToWrite(SaveResult& result);
    bool PrepareSavePanel(QorPlatform::AppKit::SavePanel& panel) override;
    void WillSaveToUrl(const QorPlatform::Foundation::Url& url, QorPlatform::AppKit::SaveOperation operation) override;
    // Autosaves go to the program's autosave folder: the user's file changes only when
    // the user saves, so Revert to Saved returns to the last save.
    bool AutosavesInPlace() const override { return false; }
    void MakeWindowControllers() override;
    // The desktop's print request: printOperationWithSettings without an error out.
    std::shared_ptr<QorPlatform::AppKit::PrintOperation> PrintOperationForPrinting() override
    {
        return printOperationWithSettings(nullptr);
    }
    // The last reading or writing failure.
    const std::optional<DocumentError>& LastError() const { return m_lastError; }

    // ---- state
    std::shared_ptr<QORHoopIdentifier> hoopId() const;
    void setHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop);
    void hoopHasBeenChanged();
    void updateInHoop();
    QorPlatform::Foundation::Size documentSize() const { return m_documentSize; }

    const std::shared_ptr<CEmbroideryDocumentOSX>& getCommonDocument() const { return m_commonDoc; }
    std::shared_ptr<EmbroideryEditing::CDesignElementList> getDesignsList() const;
    std::shared_ptr<EmbroideryEditing::IBaseElement> getCurrentSelection() const;
    int getDesignsSelectedCount() const;
    int getNumberOfSelectedRibbonSubdesigns() const;
    void SetAllDesignsSelected(bool selected);
    void UpdateAllDesigns();
    bool editMode() const;
    // In stitch editing its own steps count too, so edits before it are not lost; an
    // empty project is never edited.
    bool IsDocumentEdited() const override;
    CommonTypes::PointI getDesignScreenPosition() const;
    bool pasteboardContainsImage() const;

    void undoAction();
    void redoAction();
    void undoViaDocUndoManager();
    void undoCheckpoint(const std::string& actionName);
    bool validateUndoAction() const;
    bool validateRedoAction() const;
    std::string undoString() const;
    std::string redoString() const;

    // The end of every edit: 0 checkpoint, view and control panel; 1 checkpoint and
    // control panel; 2 checkpoint and the in-hoop check. No name, no checkpoint.
    void updateDocumentWithOption(int option, const char* actionName);
    int32_t selectionRectangleType() const { return m_selectionRectangleType; }
    void setSelectionRectangleType(int32_t type) { m_selectionRectangleType = type; }
    // The lettering that uses the edited font is regenerated on the main loop.
    void handleIsUpdateWithUuid(const std::string& fontId);
    // The first time the window becomes main, the document's one automatic update check.
    void documentNowActive(bool active);
    const std::shared_ptr<CheckUpdate>& updateCheck() const { return m_check; }
    // Cancels the document's update check, then closes.
    void Close() override;
    // The font manager as a sheet on the document's window, the font preselected; while
    // it is open its font-edited notices reach every document through the editor's centre.
    void showFontManager(const std::string& fontUuid);
    const std::shared_ptr<FontManager>& fontManager() const { return m_fontManager; }

    bool direveMode() const { return m_direveMode; }
    void setDireveMode(bool on) { m_direveMode = on; }
    // The Direve settings, made with the document.
    const std::shared_ptr<DireveData>& direveData() const { return m_direveData; }

    std::shared_ptr<EmbroideryWindowsController> mainWindowController() const { return m_mainWindowController; }

    // Validation by name: "validate_<action>" rules; an item without one is logged.
    bool validateUserInterfaceItem(const QorPlatform::Foundation::Value& item);

    // ---- document actions (EmbroideryDocumentAction*.cpp)
    using SubDesign = std::shared_ptr<Qh4::IEmbSubDesign>;
    using SubDesigns = std::vector<SubDesign>;

    // Checks before sewing: the fixed alerts, the hoop-area check and the designs of one
    // type prepared for the export functions.
    void alertEmbellishmentDesignCannotBeSplit();
    void alertRibbonOutsideAttachmentArea();
    void alertYarnOutsideAttachmentArea();
    void alertPearlsOutsideAttachmentArea();
    void alertEmbellishmentOutsideAttachmentArea();
    void alertDesignIsTooLarge();
    void alertCloseOrCrossingPearlLines();
    void alertForHoopAreaWarning(int32_t kind);
    void alertForPrepareError(int32_t code);
    bool projectHasEmbellishmentSubDesigns() const;
    bool projectHasEmbellishmentSubDesignsAndHoopIsTurnable() const;
    // (failed, warning kind).
    std::pair<bool, int32_t> checkInHoop() const;
    std::optional<SubDesigns> getDesignsForExportFunctionsWithDocument(
        const std::shared_ptr<EmbroideryEditing::CEmbroideryDocument>& document, Qh4::EmbSubDesignType requestedDesignType,
        bool withAlert);

    // Printing and export.
    std::shared_ptr<QorPlatform::AppKit::PrintOperation> printOperationWithSettings(DocumentError* error);
    void printDocument();
    void exportDesign();
    std::shared_ptr<QorPlatform::AppKit::PrintOperation>
    printWithDesigns(const SubDesigns& designs, const SubDesigns& decorations, const SubDesigns& ribbons,
                     const SubDesigns& yarns, const SubDesigns& pearls,
                     const std::vector<std::pair<uint16_t, uint16_t>>& alignmentColourCounts,
                     const ExtraPrintInformation& extra);
    void printOperationDidRun(const std::shared_ptr<QorPlatform::AppKit::PrintOperation>& operation, bool success);
    // What the last print operation was made of (tests).
    struct PrintRequest {
        SubDesigns designs, decorations, ribbons, yarns, pearls;
        ExtraPrintInformation extra;
        size_t worksheetRecords = 0;
        bool combined = false;
        bool picture = false;
        CommonTypes::RectI pictureRect;
    };
    const std::optional<PrintRequest>& lastPrintRequest() const { return m_lastPrintRequest; }
    // The running export's finishing object, held until it reports its end.
    const std::shared_ptr<void>& exportFinishStuff() const { return _exportFinishStuff; }

    // Sending to the file area or a machine: checked and prepared once, the helper's
    // dialog on the document's window; the helper stays until the next send or the close.
    void SendToSkeinhub();
    const std::shared_ptr<SendToSkeinhubCloudHelper>& sendToSkeinhubCloudHelper() const { return m_sendHelper; }
    void setSendToSkeinhubCloudHelper(std::shared_ptr<SendToSkeinhubCloudHelper> helper);

    // The name changer sheet over the one selected ordinary lettering, held while it is up.
    void nameChanger();
    bool canChangeNames() const;
    const std::shared_ptr<NameChangerWC>& nameChangerWC() const { return m_nameChangerWC; }
    void setNameChangerWC(std::shared_ptr<NameChangerWC> wc) { m_nameChangerWC = std::move(wc); }
    // The export of every name: each call runs the exporter's next phase (the delegate is
    // made on the first); every phase after the first is scheduled on the main queue by
    // the delegate's FireNextPhase once the dialog before it has closed.
    void nameChangerExport(NameChangerExporting::Exporter exporter, NameChangerExporting::Delegate delegate,
                           NameChangerExporting::DesignList designListForFirstDesign);
    NameChangerExporting::Delegate delegateFirstTimeSetupWithExport(const NameChangerExporting::Exporter& exporter,
                                                                     NameChangerExporting::DesignList designListForFirstDesign);
    void setupShowSaveAsWithDelegate(EmbroideryEditing::NameChangerExportDelegate& delegate,
                                     NameChangerExporting::OptionsHolder exportOptions);
    void setupExportOptionsWithDelegate(EmbroideryEditing::NameChangerExportDelegate& delegate,
                                        NameChangerExporting::DesignList designListForFirstDesign,
                                        NameChangerExporting::OptionsHolder exportOptions);
    void setupOverwriteWarningWithDelegate(EmbroideryEditing::NameChangerExportDelegate& delegate);
    void setupFileSaveErrorWithDelegate(EmbroideryEditing::NameChangerExportDelegate& delegate);
    void setupOutOfHoopWarningOkCancelWithDelegate(EmbroideryEditing::NameChangerExportDelegate& delegate);
    std::function<void()> makeFireNextPhaseForExporter(NameChangerExporting::Exporter exporter,
                                                       const NameChangerExporting::Delegate& delegate);

    // Another hoop from the catalogue: every design regenerated and checked against it.
    void selectHoop();
    // The bead decorations' placement template, which adds one alignment design, and the
    // appliqué pieces' cutting files or printout.
    bool canExportDecorationTemplate() const;
    bool hasApplique() const;
    void exportDecorationTemplate();
    // The template's alignment design in place of the last one added, as one undo step.
    void insertDecorationAlignmentDesign(std::shared_ptr<Qh4::IEmbSubDesign> alignment);
    void exportAppliquePieces();

    // Inserting designs from files.
    void insertDesign();
    void insertDesignsImpl(const std::vector<std::string>& paths);
    void loadDesignFailedAlert(const std::string& message, const std::string& fileName);
    void insertFromProjectInHoop(const std::vector<uint8_t>& bytes);

    // The clipboard and the design commands.
    void duplicateSelected();
    void combineSelected();
    void combineAll();
    void fixAsStitches();
    void rotateDesignFortyFiveDegrees();
    void centerDesignInHoop();
    void moveDesignInHoop();
    void colorSortDesign();
    void cutAction();
    void deleteAction();
    void copyAction();
    void pasteAction(bool intoCenter);
    void toggleResizeRescale();
    void updateResizeRescaleUI();

    // The design-generating assistants.
    void spiro();
    void monogramAssistant();
    bool canDoEndless() const;
    void endlessAssistant();
    void wordSculptAssistant();
    void quiltBlockAssistant();
    void projectInTheHoopAssistant();
    void quickDesignAssistantHoop();
    void zizidUzavevAssistantHoop();
    void quickDesignAssistantRectangle();
    void zizidUzavevAssistantRectangle();
    void portraitRectangle(QorPlatform::Foundation::Rect rectangle);
    void quickDesignRectangle(QorPlatform::Foundation::Rect rectangle);

    // Viewers, project splitting and sibling programs (EmbroideryDocumentActionViewers.cpp).
    // Segment 0 the 3-D view, 1 the design player.
    void previewControl(int64_t segment);
    bool canDoDesignPlayer() const;
    bool canDoLifeView() const { return canDoDesignPlayer(); }
    void designPlayer();
    void lifeView();
    // The source designs of a finished clone's design elements that lie in the hoop.
    SubDesigns viewerDesigns() const;
    void splitProjectAssistant();
    void insertStitcher();
    void kinweaveAssistant();

private:
    void StepTaken();
    void RegenerateLetteringUsing(const std::string& fontId);
    bool CanEditAsDesigns() const { return !m_direveMode && !editMode(); }
    bool HasDesigns() const;

    std::shared_ptr<EmbroideryEditing::CEmbroiderySettings> m_settings;
    std::shared_ptr<CEmbroideryDocumentOSX> m_commonDoc;
    std::shared_ptr<EmbroideryWindowsController> m_mainWindowController;
    QorPlatform::Foundation::Size m_documentSize{};
    int32_t m_selectionRectangleType = 0;
    bool m_direveMode = false;
    std::shared_ptr<DireveData> m_direveData;
    int32_t m_handleFontToken = 0;
    std::optional<DocumentError> m_lastError;
    std::shared_ptr<CheckUpdate> m_check;
    std::shared_ptr<FontManager> m_fontManager;
    std::shared_ptr<void> _exportFinishStuff;
    std::optional<PrintRequest> m_lastPrintRequest;
    std::shared_ptr<SendToSkeinhubCloudHelper> m_sendHelper;
    std::shared_ptr<NameChangerWC> m_nameChangerWC;

    static void DescribeActions(QorPlatform::Foundation::ClassBuilder<EmbroideryDocument>& c);
    void RunEngineCommand(bool (EmbroideryEditing::CEmbroideryDocument::*command)(), bool recheckHoop);
    void AddDesignInRectangle(SubDesign design, QorPlatform::Foundation::Rect rectangle, const char* actionName);
    bool InsertGroupedInHoopCentre(const SubDesigns& designs, const char* actionName);
    // Added alone selected, as one named step.
    void AddSelectedElement(std::unique_ptr<EmbroideryEditing::IBaseElement> element, const char* actionName);
};

// What the Insert panel offers: the usual ending of each readable format, and "vod".
std::vector<std::string> InsertableFileTypes();
// Sewn in several parts: the catalogue knows exactly one hoop for the id, with parts.
bool HoopIsTurnableInCatalogue(const QORHoopIdentifier* hoop, const Hoops::IDatabase* database);
// The five export switches of the user's preferences, as the worksheet prints them.
ExtraPrintInformation ExportPrintSettings();
// One byte each from the lowest: combine, remove overlap, colour sort, optimise, flip.
int64_t PackExtraPrintInformation(const ExtraPrintInformation& info);
// A new document with its creation steps done, as the document controller makes them.
std::shared_ptr<EmbroideryDocument> MakeEmbroideryDocument();

} // namespace QorSoftware::Studio
