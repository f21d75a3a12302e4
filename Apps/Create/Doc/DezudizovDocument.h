#pragma once
// The digitizer's document: one VOD design (object list, hoop, background picture,
// notes and settings texts, view settings), its creation and window, its change
// announcement, and its reading and writing as a VOD object file.
#include "Apps/Create/Doc/DocumentValidation.h"
#include "Apps/Create/Tools/BaseTool.h"
#include "Apps/Create/Tools/ToolAnchors.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "Maths/AffineTransform.h"
#include "Platform/AppKit/Document.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "SkeinhubUI1/Core/UndoSnapshots.h"
#include "Qh4Values/EmbThread.h"
#include "VodApp/FilmstripSelection.h"
#include "VodApp/VodList.h"
#include "VodApp/VodListAdd.h"
#include "VodApp/bwd/BwdManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Menu;
class MenuItem;
class Popover;
class PopUpButton;
class Window;
class ScrollView;
} // namespace QorPlatform::AppKit

class HoopPicker;
class MotifPickerWC;
class ThreadSelectorSheet;
class ThreadSelectorViewController;
class QorImageCapture;
class SendToSkeinhubCloudHelper;

namespace QorSoftware::Create {

class AllTools;
class DezudizovView;
class ToolProperties;
struct DesignElement;
struct OtherStuffFromDoc;

// The draw modes of the canvas: outlines only, the realistic stitch picture, flat stitches.
inline constexpr int32_t kDrawModeOutline = 0;
inline constexpr int32_t kDrawMode3D = 1;
inline constexpr int32_t kDrawMode2D = 2;
// The canvas's image interpolation in the flat mode (low), else the platform's default.
inline constexpr int32_t kFlatModeImageInterpolation = 2;
// The action menu's item after which the canvas's context items go, and the first
// item of the send-to-machine submenu.
inline constexpr int64_t kActionMenuCanvasItemsTag = 100;
inline constexpr int64_t kSendToMachineSubmenuTag = 1747;
inline constexpr const char* kSetHoopSizeActionName = "Set Hoop Size";
// The colour map a picture is tested through when the hoop changes.
inline constexpr uint32_t kKeepPictureTestPixels = 1048576;

inline constexpr const char* kVodDocumentType = "net.qorsoftware.files.vod";
inline constexpr const char* kCreateErrorDomain = "com.skeinhub.dirozarida1.create.error";
inline constexpr const char* kOSStatusErrorDomain = "NSOSStatusErrorDomain";
inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* kDezudizovWindowLayout = "DezudizovDocument";
inline constexpr const char* kCreatorText = "Created using Skeinhub™ Dorizazara";
inline constexpr const char* kLoadWarningsMessage = "The file loaded with the following warnings:";
inline constexpr const char* kIncompatibleDataLost = "Some incompatible data was lost.";
inline constexpr const char* kNotCorrectFormat = "The data is not in the correct format.";
inline constexpr const char* kIncompatibleVersion = "The data is from an incompatible version.";
inline constexpr const char* kLastSaveDirectoryKey = "lastSaveDirectoryURL";
// The canvas a picture is rebuilt on without a hoop record, in 0.1 mm.
inline constexpr int32_t kDefaultPictureCanvasSide = 1000;
// The document area round the hoop, in 0.1 mm: this much added to each side's length.
inline constexpr double kDocumentAreaAddition = 300;
// The longest side of the picture made for quick digitizing.
inline constexpr uint32_t kQuickDigitizingPictureSide = 1500;
inline constexpr float kDefaultImageOpacity = 0.5f;

// The background picture: its PNG bytes, the drawing manager when there is one, and the
// platform image shown.
struct PngBytesImageBytes_NSImage {
    std::shared_ptr<const std::vector<uint8_t>> png;
    std::optional<VodApp::CBwdManager> bwd;
    std::shared_ptr<QorPlatform::Graphics::Image> image;
};

// The hoop as the file's hoop record: its id and hint when they are texts, the natural
// flag and the size as turned, rounded; an empty record without a hoop.
ShapeListObjects::HoopInfo VodHoopRecord(const QORHoopIdentifier* hoop);

// What reading a file collects from the container's callbacks.
struct VodInputHandler {
    bool drawingPresent = false;
    std::vector<uint8_t> drawing;
    bool pngPresent = false;
    std::shared_ptr<const std::vector<uint8_t>> png;
    Maths::AffineTransform transform;
    float dpiX = -1, dpiY = -1;
    std::optional<ShapeListObjects::HoopInfo> hoop;
    bool hoopRefused = false; // a record whose size is no hoop
    ShapeListObjects::TextFieldMap texts;
    bool pictureShort = false; // a picture chunk claiming more bytes than it holds
    CommonTypes::SizeI canvas{kDefaultPictureCanvasSide, kDefaultPictureCanvasSide};

    // The drawing wins over the picture; none when neither gives a bitmap.
    std::optional<PngBytesImageBytes_NSImage> GetBwdAndImage(CommonTypes::SizeI canvasSize) const;
};

class DezudizovDocument : public QorPlatform::AppKit::Document, public BaseToolDivivirionPoint, public IToolAnchors {
    QOR_OBJECT(DezudizovDocument, QorPlatform::AppKit::Document)
public:
    using DoAtDealloc = std::function<void(DezudizovDocument&)>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<DezudizovDocument>& c);
    // Class set-up: the validators and category initializers of later issues join here.
    static void initialize();
    DezudizovDocument();
    ~DezudizovDocument() override;
    // Creation steps 1 to 9 (they need the document held); MakeDezudizovDocument runs it.
    void Init();

    // ---- state
    VodApp::CVodList& getVodList() { return m_vodList; }
    const VodApp::CVodList& getVodList() const { return m_vodList; }
    float zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(float percent) { m_zoomPercentage = percent; }
    int32_t drawMode() const { return m_drawMode; }
    bool gridOn() const { return m_gridOn; }
    bool isInEditInDigitizingMode() const { return m_isInEditInDigitizingMode; }
    void setIsInEditInDigitizingMode(bool on) { m_isInEditInDigitizingMode = on; }
    int32_t awakeFromNibCount() const { return m_awakeFromNibCount; }
    const std::string& txNotes() const { return m_txNotes; }
    void setTxNotes(std::string text) { m_txNotes = std::move(text); }
    const std::string& txSettings() const { return m_txSettings; }
    void setTxSettings(std::string text) { m_txSettings = std::move(text); }
    bool insertMode() const;
    std::shared_ptr<QORHoopIdentifier> hoopId() const { return m_hoopId; }
    // Nothing for an equal hoop; else stored with "hoopId" announced, remembered as the
    // default when asked, and (not for an empty hoop) the cache invalidated, the canvas
    // sized to hoop + 300, the picture fitted and the canvas redrawn.
    void setHoopIdEx(const std::shared_ptr<QORHoopIdentifier>& hoop, bool saveToDefaults);
    void setDrawMode(int32_t mode);
    void setGridOn(bool on) { m_gridOn = on; }

    // ---- tools (DezudizovDocument+Tools.cpp)
    const std::shared_ptr<AllTools>& allTools() const { return m_allTools; }
    const std::shared_ptr<ToolProperties>& toolProperties() const { return m_toolProperties; }
    // A tool with this document as its connection point.
    template <class T> std::shared_ptr<T> createTool()
    {
        auto tool = QorPlatform::Foundation::Make<T>();
        tool->setDivivirionPoint(std::static_pointer_cast<DezudizovDocument>(shared_from_this()));
        return tool;
    }
    void initDrawTools();
    // Nothing when the tag is already current.
    void setCurrentToolByTag(int32_t tag);
    int32_t currentToolTag() const;
    std::shared_ptr<QorPlatform::AppKit::Cursor> namedCursor(const std::string& name) const override;
    bool isMetric() const override;
    std::shared_ptr<QorPlatform::AppKit::View> cpView() const override;
    float cpViewScale() const override;
    void cpPopCurrentActionTool() override;
    std::shared_ptr<QorPlatform::AppKit::Window> cpWindow() const override;
    ToolPoint locationInWindowToCoordinate(ToolPoint point) const override;
    ToolPoint eventPointToCoordinate(const ToolEvent& event) const override;
    ToolRect rectFromDocToViewCoordinates(ToolRect rect) const override;
    ToolRect rectFromDocToDeviceCoordinates(ToolRect rect) const override;
    ToolRect rectFromDeviceToViewCoordinates(ToolRect rect) const override;
    // The stitch picture is made again for the new zoom.
    void cpZoomToDocumentRect(ToolRect rect, float dragAreaThreshold);
    void getToolAnchors(std::vector<std::shared_ptr<ToolAnchor>>& anchors) override;

    // ---- tool choice from menus and tool bars (DezudizovDocumentToolMenus.cpp)
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    static void initialize_Tools();
    // Always announces DCF_Tool, also for the current tag.
    void setCurrentToolFromMenuWithTag(int32_t tag);
    void clickToolGeneric(const ObjectPtr& sender);
    void clickToolZoomDrag();
    // The box selection unless a selection tool is current.
    void engageMultiSelectTool();
    void clickSelectToolbarItem_Tools(const ObjectPtr& sender);
    void clickSelectToolbarItem(const ObjectPtr& sender);
    void clickSelectModeToolbarItem(const ObjectPtr& sender);
    void clickSetSelectModeToReplace();
    void clickSetSelectModeToAddTo();
    void clickSetSelectModeToRemoveFrom();
    void actnAppliqueOn();
    void actnAppliqueOff();
    void actnAreaLineTypeByTag(const ObjectPtr& sender);
    void actnAreaFillTypeByTag(const ObjectPtr& sender);
    static ODValidateState validateUserInterfaceItem_Tool(DezudizovDocument& doc, const QorPlatform::Foundation::Object& item);
    static ODValidateState validateMenuItem_Tools(DezudizovDocument& doc, const QorPlatform::AppKit::MenuItem& item);

    // ---- object commands (DezudizovDocumentCanObjs.cpp): each arms the list's
    // checkpointer with its step name, so only a change leaves an undo step.
    // lookUpLate: the name is looked up when the checkpoint is taken.
    void armCheckpointer(const char* actionName, bool lookUpLate);
    static void initialize_CanObjs();
    static ODValidateState validateMenuItem_CanObjs(DezudizovDocument& doc, const QorPlatform::AppKit::MenuItem& item);
    void invalidateAll();
    void invalidateShape2(const std::shared_ptr<const ShapeListObjects::MyObject>& object);
    uint32_t getSelectionCount() const;
    void selectOneObjectByIndex(int64_t index, int32_t selectMode);
    void advanceSelection(int32_t direction);
    void setSelectionForFilmstripChangeWithPreItems(const std::vector<VodApp::Selection::FilmstripItem>& preItems,
                                                   const std::vector<VodApp::Selection::FilmstripItem>& postItems,
                                                   void* sender);
    // The last selected entry when its object takes the kind: 0 emboss line, 1 multi-wave
    // line, 2 hole.
    std::optional<VodApp::VodItems::iterator> objectFor(int32_t kind);
    ShapeListObjects::PointI lastPointForInsertOrAdd();
    void deleteSelected();

    // ---- adding objects (DezudizovDocumentAddObjects.cpp). Point lists come with a count
    // that must not exceed them; types are per point (none: all corner points).
    using PointList = std::span<const ShapeListObjects::PointI>;
    using PointTypeList = std::span<const int32_t>;
    using AreaOverrides = std::set<VodApp::AddAreaOverrides>;
    struct AddCanAreaPart {
        std::vector<ShapeListObjects::PointI> points;
        std::vector<int32_t> types;
    };
    // The core of every area and line: true when the area was added.
    bool _addCanArea(PointList points, PointTypeList types, uint32_t count, int32_t fillType, int32_t lineType,
                     const char* undoText, const std::string& settingsGroup, VodApp::AddCanGrouping grouping,
                     const AreaOverrides& overrides);
    void addCanArea(PointList points, PointTypeList types, uint32_t count, const std::string& settingsGroup,
                    const char* undoText, VodApp::AddCanGrouping grouping, const AreaOverrides& overrides);
    // The holes only after the outline was added.
    void addCanAreaWithOutline(const AddCanAreaPart& outline, const std::vector<AddCanAreaPart>& holes, size_t holeCount,
                               const std::string& settingsGroup, VodApp::AddCanGrouping grouping,
                               const AreaOverrides& overrides);
    void addSatinArea(PointList points, PointTypeList types, uint32_t count, VodApp::AddCanGrouping grouping);
    void addLine(PointList points, PointTypeList types, uint32_t count, const char* undoText,
                 VodApp::AddCanGrouping grouping, const AreaOverrides& overrides);
    using ColumnSide = std::pair<std::vector<ShapeListObjects::PointI>, std::vector<ShapeListObjects::ECurvePointType>>;
    // Groups of three points from each side in turn; the rest dropped. Types 29, 31, 32, 35.
    void addContinuousColumnWithSides(const ColumnSide& side1, const ColumnSide& side2, int32_t columnType,
                                      VodApp::AddCanGrouping grouping);
    void addContinuousColumn(PointList points, PointTypeList types, uint32_t count, int32_t columnType,
                             VodApp::AddCanGrouping grouping);
    // To the last selected area or appliqué drawing; beeps for a hole off its object.
    // A null name: no undo name of its own (holes added with their outline).
    bool addHole(PointList points, PointTypeList types, uint32_t count, const char* undoText);
    bool addHole(PointList points, PointTypeList types, uint32_t count);
    bool addEmbossLine(PointList points, PointTypeList types, uint32_t count);
    bool addVadadaderLine(PointList points, PointTypeList types, uint32_t count);
    // A point group on the object objectFor(kind) finds.
    bool addGuideLine(PointList points, PointTypeList types, uint32_t count, int32_t kind, const char* undoText,
                      VodApp::EGroupForAddLine group);
    void addAlignmentStitchAtPoint(ToolPoint point);
    void addSingleStitchAtPoint(ToolPoint point);
    void clickStop();
    void actnShapeAsFill();
    void actnShapeAsLine();
    // The chosen shape sized to the hoop, then the box selection; a beep when there is none.
    void shapeIntoHoop(int32_t kind);
    // The border shape chosen in the tool properties, centred and sized to a quarter of
    // the hoop; kind 0 fill, 1 line.
    bool CreateShapeAsXyz(int32_t kind, int32_t hoopWidth, int32_t hoopHeight);
    void clickInsertSingleMotifAsRunningStitch();
    void motifPickerDidEnd(long returnCode);
    const std::shared_ptr<MotifPickerWC>& motifPickerWC() const { return m_motifPickerWC; }
    void setMotifPickerWC(std::shared_ptr<MotifPickerWC> picker) { m_motifPickerWC = std::move(picker); }

    // ---- colour changes (DezudizovDocumentColours.cpp). Mode 0 adds after the anchor (or
    // edits an anchor that is a colour change), 1 inserts before the last selected
    // object, any other before the anchor.
    void addEditInsertColour(const Qh4::CEmbThread& thread, int32_t mode);
    void clickAddColour() { clickAddColourForMode(0); }
    void clickAddColourForMode(int32_t mode);
    // The picker's thread accepted with OK: its chart remembered for new colours, then added.
    void colourPickerEnded(const Qh4::CEmbThread& thread, int32_t mode);
    // The thread picker sheet while it is shown, else null.
    std::shared_ptr<ThreadSelectorViewController> colourPicker() const;
    // A colour word 0x00BBGGRR: the nearest thread of the chart for new colours, else of
    // the fallback colour's chart.
    void changeColorByCOLORREF(int64_t colourWord);

    // ---- point edits, reversing, break apart, transforms (DezudizovDocumentPointEdits.cpp)
    void insertPoint(ToolPoint point, int32_t cornerState, VodApp::VodItems::iterator entry);
    void removePointWithIndex(const std::string& pointName, VodApp::VodItems::iterator entry);
    void removeSelectedObjectLine(int32_t lineIndex, const std::string& groupName);
    // "Remove hole", "Remove VadadAder line", "Remove Emboss line" localized; else "Remove ? Line".
    static std::string lineRemovalActionName(const std::string& groupName);
    void clickReverseColumnEndToEnd();
    void clickReverseColumnSideToSide();
    void clickReverseLine();
    void clickBreakApart();
    // The current tool turns its selection when it can; else the selection turns about
    // (0, 0) under "Rotate 45".
    void rotate45();
    using TransformCheckpointer = std::function<void()>;
    // One drag step from the list as the drag began; the caller's checkpoint decides the step.
    void applyTransformToSelected(const std::optional<QorPlatform::Graphics::AffineMatrix>& transform,
                                  const VodApp::CVodList& listAt0, const TransformCheckpointer& checkpointer);
    void applyTransformToSelected(const std::optional<QorPlatform::Graphics::AffineMatrix>& transform,
                                  const TransformCheckpointer& checkpointer);
    // The lettering insertion baseline (two points), absent until lettering sets one.
    const std::optional<std::pair<ToolPoint, ToolPoint>>& insertCharBaseline() const { return m_insertCharBaseline; }
    void setInsertCharBaseline(std::pair<ToolPoint, ToolPoint> baseline) { m_insertCharBaseline = baseline; }
    void removeInsertCharBaseline() { m_insertCharBaseline.reset(); }

    // ---- line conversion and can-add rules (DezudizovDocumentPointEdits.cpp)
    void clickConvertToPointLine();
    void clickConvertToBezierLine();
    using LineConverter = std::function<bool(ShapeListObjects::MyObject&)>;
    // Each selected object converted on a clone: one step for all, nothing without a change.
    void OnConvertToX(const LineConverter& converter, const std::string& undoName);
    void clickBezierMode();
    bool canAddEmbossLine() { return objectFor(0).has_value(); }
    bool canAddVadadAderLine() { return objectFor(1).has_value(); }
    bool canAddHole() { return objectFor(2).has_value(); }
    void bumpCanAddMethods();

    // ---- property edits of chosen objects (DezudizovDocumentCanObjs.cpp)
    void convertContinuousSatinToSatinAreaWithOpMode(int32_t opMode,
                                                     const std::shared_ptr<const ShapeListObjects::MyObject>& area);
    void adjustSatinLikeObjectsToProperty(const std::shared_ptr<const ShapeListObjects::MyObject>& settings,
                                          uint32_t originalSubType, int32_t opMode);
    void adjustAreasToProperty(const std::shared_ptr<const ShapeListObjects::MyObject>& settings, uint32_t originalSubType,
                               int32_t opMode);
    void adjustVodObjectsToProperties(const std::shared_ptr<const ShapeListObjects::MyObject>& settings,
                                      uint32_t expectedType, int32_t opMode);
    void adjustSelectedColours(const Qh4::CEmbThread& thread, int32_t opMode);

    // ---- groups (DezudizovDocumentCanObjs.cpp)
    static void initialize_Groups();
    static ODValidateState validateMenuItem_Groups(DezudizovDocument& doc, const QorPlatform::AppKit::MenuItem& item);
    void group();
    void ungroup();
    void clickToolbarGroupItem(const ObjectPtr& sender);

    // ---- undo: whole-document snapshots
    static std::shared_ptr<const OtherStuffFromDoc> otherStuffFromDoc(const DezudizovDocument& doc);
    void checkpointWithActionName(const std::string& name);
    // The snapshot is taken now and registered at the callback's first call, under its name.
    ObjC::OneShotCheckpoint deferredOneShotCheckpoint();
    // Called by the undo manager only: the snapshot becomes the state, the inverse registered.
    void setToState(const std::shared_ptr<const DesignElement>& snapshot);

    // ---- hoop, view modes and menus
    void clickHoop();
    void hoopPickerDidEnd(long returnCode);
    std::shared_ptr<HoopPicker> hoopPicker() const { return m_hoopPicker; }
    // Pictures from cameras and scanners, bound to the Design menu's import submenu.
    std::shared_ptr<QorImageCapture> importImage() const { return m_importImage; }
    void clickViewGrid();
    void toggleToolbarEx(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The window's action menu: the template's items, the canvas's context items after
    // the item of tag 100 (at the top without one), no send-to-machine submenu, no
    // SendToSkeinhub: item and one sendExpress: at most.
    std::shared_ptr<QorPlatform::AppKit::Menu> actionMenu() const { return m_actionMenu; }
    void setActionMenu(std::shared_ptr<QorPlatform::AppKit::Menu> menu) { m_actionMenu = std::move(menu); }
    std::shared_ptr<QorPlatform::AppKit::Menu> handlePopupMenu() const;
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> actionPopupButton() const { return m_actionPopupButton.lock(); }
    void setActionPopupButton(const std::shared_ptr<QorPlatform::AppKit::PopUpButton>& b) { m_actionPopupButton = b; }
    static std::shared_ptr<QorPlatform::AppKit::Menu> ActionMenuWithContextItems(const QorPlatform::AppKit::Menu* actionMenu,
                                                                                 const QorPlatform::AppKit::Menu* context);
    // The document's validators (registered first at class set-up).
    static ODValidateState validateMenuItem_Doc(DezudizovDocument& doc, const QorPlatform::AppKit::MenuItem& item);
    static ODValidateState validateUserInterfaceItem_DrawMode(DezudizovDocument& doc, const QorPlatform::Foundation::Object& item);
    void addDoAtDealloc(DoAtDealloc action) { m_doAtDealloc.push_back(std::move(action)); }

    // ---- window
    void MakeWindowControllers() override;
    void windowControllerDidLoadNib();
    void windowControllerDidLoadNib_vod();
    void awakeFromNib();
    void panelStateDidChange();
    void Close() override;
    std::shared_ptr<DezudizovView> dezudizovView() const { return m_dezudizovView.lock(); }
    void setDezudizovView(const std::shared_ptr<DezudizovView>& view) { m_dezudizovView = view; }
    std::shared_ptr<QorPlatform::AppKit::ScrollView> mainScrollView() const { return m_mainScrollView.lock(); }
    void setMainScrollView(const std::shared_ptr<QorPlatform::AppKit::ScrollView>& v) { m_mainScrollView = v; }
    std::shared_ptr<QorPlatform::Foundation::Object> docModalController() const { return m_docModalController.lock(); }
    void setDocModalController(const std::shared_ptr<QorPlatform::Foundation::Object>& c) { m_docModalController = c; }
    void dismissModalController(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    std::shared_ptr<QorPlatform::AppKit::Popover> activePopover() const { return m_activePopover; }
    void setActivePopover(std::shared_ptr<QorPlatform::AppKit::Popover> p) { m_activePopover = std::move(p); }
    void setPopoverEndAction(std::function<void()> action) { m_popoverEndAction = std::move(action); }
    void popoverDidClose(const std::shared_ptr<QorPlatform::AppKit::Popover>& popover);

    // ---- validation: the registered validators in order, then the model's rule
    bool validateMenuItem(const QorPlatform::Foundation::Value& item);
    bool validateUserInterfaceItem(const QorPlatform::Foundation::Value& item);

    // ---- change notification
    void docBumped(const QorPlatform::Foundation::Notification& note);

    // ---- reading and writing
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error) override;
    std::optional<std::vector<uint8_t>> DataOfType(const std::string& type, std::string& error) override;
    bool readFromVOD(const std::vector<uint8_t>& data, const std::string& type, QorPlatform::Foundation::Error* error);
    std::optional<std::vector<uint8_t>> dataForVOD(QorPlatform::Foundation::Error* error);
    // The objects of the file alone; true for a complete load or one with losses.
    static bool readVODToShapeList(ShapeListObjects::CShapeList& list, const QorPlatform::Foundation::Url& url);
    bool PrepareSavePanel(QorPlatform::AppKit::SavePanel& panel) override;
    void WillSaveToUrl(const QorPlatform::Foundation::Url& url, QorPlatform::AppKit::SaveOperation operation) override;
    // Save As of an untitled document in an edit session answers saved at once: the
    // session takes the design.
    std::optional<bool> SaveOutcomeWithoutPanel(QorPlatform::AppKit::SaveOperation operation) override;
    void DidRevertToContentsOfUrl(const QorPlatform::Foundation::Url& url, const std::string& type) override;
    // Autosaves go to the program's autosave folder: the user's file changes only when
    // the user saves, so Revert to Saved returns to the last save.
    bool AutosavesInPlace() const override { return false; }
    const std::optional<QorPlatform::Foundation::Error>& LastError() const { return m_lastError; }

    // ---- final design (DezudizovDocumentFinalDesign.cpp)
    // The block gets the final design once, before this returns; an empty list when
    // optimisation failed every try. The settings record, when given, is filled.
    void makeFinalDesignWithDesignSplitting(bool designSplitting, ObjC::ExportSettings* exportSettings,
                                            int alignmentRequest, bool doExportProcessing,
                                            const std::function<void(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>)>& block);
    // The object list's final-quality stitches alone (no VOD bytes, texts or optimisation).
    std::unique_ptr<Qh4::IEmbSubDesign> getExportDesign() const;
    bool sizeCheckAndErrorNoUIWithDesign(const Qh4::IEmbSubDesign& design) const;
    bool sizeCheckAndErrorWithDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs) const;
    bool sizeCheckAndErrorWithDesign(Qh4::IEmbSubDesign& design) const;
    void showSizeCheckAndError() const;

    // ---- outputs (DezudizovDocumentExport.cpp)
    static void DescribeOutputs(QorPlatform::Foundation::ClassBuilder<DezudizovDocument>& c);
    // File > Export Embroidery…: the export design through the suite's export dialog.
    void clickExportEmbroidery();
    // File > Export Appliqué Pieces…: a beep without appliqué stitches, else the sheet.
    void clickExportAppliquePieces();
    // The command's steps after the export design was made.
    // Edit > Copy Embroidery: the final design, unsplit and unprocessed, on the clipboard.
    void copyEmbroidery();
    // View > Design Player…: the whole final design played in a sheet.
    void clickDesignPlayer();
    // View > 3D View…: a copy of the final design's first part in the 3D view as a sheet.
    void clickLifeView();
    // A segmented control: segment 1 the player, any other the 3D view.
    void clickDesignPlayerOrLifeView(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickDesignPlayerOrLifeViewImpl(bool designPlayer);
    // The 3D view's sheet ended: ordered out, the holder (copy and controller) freed.
    static void designPlayerOrLifeViewDidEnd(const std::shared_ptr<QorPlatform::AppKit::Window>& sheet, long returnCode,
                                             std::shared_ptr<void> holder);

    // ---- sending (DezudizovDocumentSend.cpp)
    static void DescribeSend(QorPlatform::Foundation::ClassBuilder<DezudizovDocument>& c);
    // A machine's menu item: the final design as VP3, turned with a copy of the hoop.
    void sendToSkeinhubMachine(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // File > Send to Skeinhub…: the suite's send dialog on the window.
    void SendToSkeinhub();
    std::shared_ptr<SendToSkeinhubCloudHelper> sendToSkeinhubCloudHelper() const { return m_sendToSkeinhubCloudHelper; }
    void exportAppliquePiecesOfDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);
    // The export dialog's finishing state, kept until it reports its result.
    const std::shared_ptr<void>& exportFinishStuff() const { return m_exportFinishStuff; }

    // ---- background picture
    std::shared_ptr<const PngBytesImageBytes_NSImage> image() const { return m_image; }
    void setImage(std::shared_ptr<const PngBytesImageBytes_NSImage> picture) { m_image = std::move(picture); }
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image, std::shared_ptr<const std::vector<uint8_t>> png,
                  std::optional<VodApp::CBwdManager> bwd);
    void clearImage();
    void setDefaultImageOpacity() { m_imageOpacity = kDefaultImageOpacity; }
    float imageOpacity() const { return m_imageOpacity; }
    void setImageTransformToFillHoop();
    const Maths::AffineTransform& imageTransform() const { return m_imageTransform; }
    const VodApp::CBwdManager* getBwdManager() const;
    void setupPngBytesIfMissing();

private:
    void _initSetupNotifications1();
    // Creation step 6: the tool properties, the dispatcher and its draw tools.
    void initTools();
    void _initSetupNotifications2();
    void ApplyReadDocument(ShapeListObjects::CShapeList& read, const VodInputHandler& input);
    std::shared_ptr<const DesignElement> MakeSnapshot() const;
    void RegisterSnapshot(std::shared_ptr<const DesignElement> snapshot, const std::string* name);
    bool KeepsPictureOnHoopChange() const;

    VodApp::CVodList m_vodList;
    float m_zoomPercentage = 100;
    int32_t m_drawMode = 1;
    bool m_gridOn = true;
    bool m_isInEditInDigitizingMode = false;
    int32_t m_awakeFromNibCount = 0;
    std::string m_txNotes;
    std::string m_txSettings = kCreatorText;
    std::shared_ptr<QORHoopIdentifier> m_hoopId;
    std::shared_ptr<SendToSkeinhubCloudHelper> m_sendToSkeinhubCloudHelper;
    std::vector<DoAtDealloc> m_doAtDealloc;
    std::weak_ptr<DezudizovView> m_dezudizovView;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> m_mainScrollView;
    std::weak_ptr<QorPlatform::Foundation::Object> m_docModalController;
    std::shared_ptr<QorPlatform::AppKit::Popover> m_activePopover;
    std::function<void()> m_popoverEndAction;
    std::shared_ptr<const PngBytesImageBytes_NSImage> m_image;
    Maths::AffineTransform m_imageTransform;
    float m_imageOpacity = kDefaultImageOpacity;
    std::optional<QorPlatform::Foundation::Error> m_lastError;
    std::shared_ptr<HoopPicker> m_hoopPicker;
    std::shared_ptr<MotifPickerWC> m_motifPickerWC;
    std::shared_ptr<ThreadSelectorSheet> m_colourSheet;
    std::optional<std::pair<ToolPoint, ToolPoint>> m_insertCharBaseline;
    std::shared_ptr<QorImageCapture> m_importImage;
    std::shared_ptr<QorPlatform::AppKit::Menu> m_actionMenu;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_actionPopupButton;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_observers;
    std::shared_ptr<ToolProperties> m_toolProperties;
    std::shared_ptr<AllTools> m_allTools;
    std::shared_ptr<void> m_exportFinishStuff;
};

// The motif's points scaled to the size in millimetres (an axis without extent keeps
// scale 1), flipped as asked, its first point on the origin.
std::vector<ShapeListObjects::PointI> PlaceSingleMotif(const std::vector<ShapeListObjects::PointI>& motif,
                                                       ShapeListObjects::PointI origin, float widthMm, float heightMm,
                                                       bool reverse, bool mirror);

// A new document with its creation steps done, as the document controller makes them.
std::shared_ptr<DezudizovDocument> MakeDezudizovDocument();

} // namespace QorSoftware::Create
