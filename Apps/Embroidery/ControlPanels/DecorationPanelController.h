#pragma once
// The Embellish tab: the four add states (ribbon, yarn, string of beads, decorations),
// the ways of adding a line (freehand, point by point, a shape from the chooser), and the
// commands on selected embellishment lines. Every state the controls show is an observed
// property; the layout binds the controls to them. The add states live in
// DecorationPanelControllerAddControls.cpp, the ribbon, yarn and pearl tools and edits
// in DecorationPanelControllerRibbon.cpp.
#include "Apps/Embroidery/ControlPanels/BasePanelProtocol.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/IO/StreamArchiver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QORShapePopover;

namespace QorPlatform::AppKit {
class Button;
class TextField;
class View;
class Window;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

class EmbroideryDocument;
class CEmbroideryViewOSX;

inline constexpr const char* kDecorationPanelLayout = "DecorationPanelView";
inline constexpr const char* kDecorationPanelIcon = "PanelTabDecorationTemplate";
// The add buttons stand this far apart, in add-state order.
inline constexpr int kAddButtonSpacing = 43;
inline constexpr int kAddStateCount = 4;
// Passes finishDecorationAddTools makes at most over a stack of tools.
inline constexpr int kFinishAddToolPasses = 4;
// Width of a placed embellishment shape (design units).
inline constexpr int kPlacedShapeWidth = 400;

// "Ribbon", "Yarn", "String of Beads" or "Decorations"; empty for another value.
std::string AddStateName(int value);
// The bead settings the tab starts tools with when it has none of its own.
Qh4::RecreationParams::BeadsElement DefaultBeadsElement();

// A horizontal position of an add button: its constant is the offset from the row's start.
struct AddButtonPosition : QorPlatform::Foundation::Object {
    QOR_OBJECT(AddButtonPosition, QorPlatform::Foundation::Object)
public:
    std::weak_ptr<QorPlatform::AppKit::View> button;
    double constant = 0;
    void setConstant(double value);
};

// The undo steps a property sheet recorded while open, so that Cancel takes back exactly
// those: a step counts only when the document took it.
class SheetUndoSteps {
public:
    // AddUndo on the document when there is one; false (nothing counted) otherwise.
    bool Record(const std::shared_ptr<EmbroideryEditing::CEmbroideryDocument>& document, const std::wstring& name);
    uint32_t count() const { return m_steps; }
    // Undoes the counted steps through the platform document's undo manager.
    void TakeBack(const std::shared_ptr<EmbroideryDocument>& document);

private:
    uint32_t m_steps = 0;
};

// The line properties last confirmed in each kind's picker, offered next time; kept for
// the program's run only.
extern const std::shared_ptr<Qh4::RecreationParams::RibbonParameters> g_ribbonProperties;
extern const std::shared_ptr<Qh4::RecreationParams::RibbonParameters> g_yarnProperties;
extern const std::shared_ptr<Qh4::RecreationParams::RibbonParameters> g_pearlProperties;
// The start values of the three records, put back (tests).
void ResetRememberedLineProperties();

// The ribbon stitches of the selected ribbon lines, inside groups too.
float SelectedRibbonStitchTotal(EmbroideryEditing::CDesignElementList& list);
// Every selected ribbon line takes the colour and width; each ribbon element with a
// selected line takes a private record first. `changed` is set when a line differed.
void UpdateSelectedRibbonLines(EmbroideryEditing::CDesignElementList& list, libQh4::Qh4Rgb colour, uint16_t width,
                               bool& changed);
// The shape's points centred on the origin and scaled to `width` design units wide,
// halves away from zero; empty when it has no width or leaves the coordinate range.
std::optional<std::vector<CommonTypes::PointI>> FitShapeToWidth(const std::vector<CommonTypes::PointI>& points, int width);

class DecorationPanelController : public QorPlatform::AppKit::ViewController, public BasePanelProtocol {
    QOR_OBJECT(DecorationPanelController, QorPlatform::AppKit::ViewController)
public:
    using View = EmbroideryEditing::CEmbroideryView;
    using ShapeFn = std::function<void(const std::vector<CommonTypes::PointI>&, const std::vector<int>&)>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<DecorationPanelController>& c);
    DecorationPanelController();
    ~DecorationPanelController() override;
    void LoadView() override;
    void ViewDidLoad() override;
    void ViewDidAppear() override;
    // Only the first call acts (layouts may load further objects).
    void awakeFromNib();

    // ---- BasePanelProtocol
    void updateUI() override;
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document) override { m_document = document; }
    std::string panelTitle() const override;
    std::shared_ptr<QorPlatform::Graphics::Image> panelIcon() override;
    std::optional<bool> beforeSetActive() override { return true; }
    // The tab's view is shown in the window: the window-update hook goes in once.
    bool setActive() override;
    bool killActive() override { return true; }

    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }
    // The document's current view when it is the design view; empty otherwise.
    std::shared_ptr<View> getEmbroideryView() const;

    // ---- add states (AddControls)
    void toggleAddState(int64_t value);
    void selectInitialAddState();
    void enableDisableAddControls();
    void windowDidUpdate_AddControls() { enableDisableAddControls(); }
    void clickAddRibbon(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickAddYarn(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickAddPearls(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickAddDecorations(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void finishDecorationAddTools();
    void updateButtonLayouts();
    void hookupWindowsUpdates();
    void windowDidUpdate(const QorPlatform::Foundation::Notification& notification);

    // ---- shape button
    void clickRibbonShapePopover(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void updateShapeButtonJustUIForPopover(const std::shared_ptr<QORShapePopover>& popover,
                                           const std::shared_ptr<QorPlatform::AppKit::Button>& button, int selectedShape);
    void updateRibbonShapeButtonJustUI();
    void updateRibbonShapeButtonForPopover();
    void awakeFromNib_ShapePopover();

    // ---- commands on selected lines
    void selectDecorations(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void insertPoints(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void deletePoints(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void deleteSelection(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void breakUpLine(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // ---- ribbon, yarn and pearl lines (Ribbon)
    void embellishmentDrawFreehand(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void embellishmentDrawPoint(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void embellishmentPlaceShape(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void startRibbonTool(int style, const std::shared_ptr<View>& view);
    void startYarnTool(int style, const std::shared_ptr<View>& view);
    void startPearlsTool(int style, const std::shared_ptr<View>& view);
    // Calls fn once with the chosen shape, 40 mm wide when the document has a hoop;
    // not at all when the index names no usable shape.
    void withShapePoints(const ShapeFn& fn);
    void editYarnProperties(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void editPearlsProperties(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The property argument is not read: the sheet shows the selection.
    static void editYarnPropertiesWithView(const std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase>& view,
                                           const std::shared_ptr<QorPlatform::AppKit::Window>& documentWindow,
                                           const EmbroideryEditing::CDesignElementList::YarnOrPearlProperty& yarnsProperties);
    static void editPearlsPropertiesWithView(const std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase>& view,
                                             const std::shared_ptr<QorPlatform::AppKit::Window>& documentWindow,
                                             const EmbroideryEditing::CDesignElementList::YarnOrPearlProperty& pearlsProperties);

    // ---- observed state (the layout binds to it)
    int isAddValue = 0;
    bool isAddRibbon = false, isAddYarn = false, isAddPearls = false, isAddDecorations = false;
    bool canPlaceIndividual = false, canDrawLines = false, canMakePointLine = false, canPlaceShape = false,
         canInsertGallery = false;
    bool individualBeadToolActive = false, drawPointToolActive = false, drawFreehandToolActive = false;
    bool selectionModeActive = false, insertPointsModeActive = false, deletePointsModeActive = false;
    bool isPropertiesEnabled = false, insertPointsEnabled = false, deletePointsEnabled = false,
         deleteSelectedEnabled = false, breakupLineEnabled = false;
    bool selectToolEnabled = true;
    int selectedEmbellishmentShape = 0;
    // Sets a flag with its change notice (every set announces, so callers compare first).
    void setFlag(const char* key, bool& field, bool value);
    void setNumber(const char* key, int& field, int value);
    // The mode the availability was last worked out with: 1 delete points, 2 insert, 0 other.
    int availabilityMode() const { return m_availabilityMode; }

    std::shared_ptr<QORShapePopover> ribbonShapePopover;
    std::weak_ptr<QorPlatform::AppKit::Button> btnRibbonShapePopover;
    std::shared_ptr<AddButtonPosition> ribbonButtonX, yarnButtonX, pearlsButtonX, decorationsButtonX;
    std::shared_ptr<QorPlatform::AppKit::View> ribbonView, embellishView, editView;
    std::shared_ptr<QorPlatform::AppKit::Button> helpButton;
    // Names the chosen add state over the add buttons.
    std::weak_ptr<QorPlatform::AppKit::TextField> addStateLabel;

    // Test access to the private state.
    std::size_t windowDidUpdateFnCount() const { return m_windowDidUpdateFns.size(); }
    bool windowUpdatesHooked() const { return hasSetupWindowsUpdates; }
    int awakeFromNibCount() const { return m_awakeFromNibCounter; }

private:
    // Hands the command to the editing document; redraws only when it was handled.
    void RunMenuCommand(EmbroideryEditing::ContextMenuCommand command);
    void PostAddState(int value);
    // The start method of the add state with the input style; nothing in decorations.
    void StartToolOfAddState(int style);
    std::array<std::pair<const char*, bool*>, kAddStateCount> AddStateFlags();

    std::weak_ptr<EmbroideryDocument> m_document;
    std::vector<std::function<void()>> m_windowDidUpdateFns;
    bool hasSetupWindowsUpdates = false;
    int m_awakeFromNibCounter = 0;
    int m_availabilityMode = 0;
    QorPlatform::Foundation::NotificationCenter::Token m_windowUpdates;
    QorPlatform::Foundation::ObservationToken m_shapeObservation;
};

} // namespace QorSoftware::Studio
