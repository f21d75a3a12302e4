#pragma once
// The document's window: the bar of controls over a row of the work area (the embroidery
// view in a scroll view), the control panel column and the filmstrip column; the hub
// through which views, panels, filmstrip and document ask each other to refresh, and
// the window as a drop target for design files.
#include "Apps/Embroidery/Windows/EmbroideryView.h"
#include "Platform/AppKit/ColumnWidth.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QORConfigureSettingsBase;
class QORHoopIdentifier;

namespace QorPlatform::AppKit {
class Menu;
class PopUpButton;
class ScrollView;
class SegmentedControl;
class Slider;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

class ControlPanelController;
class EmbroideryDocument;
class ViewProtocol;
class FilmstripViewController;

inline constexpr const char* kEmbroideryWindowLayout = "EmbroideryWindow";
inline constexpr const char* kEmbroideryWindowFrameName = "EmbroideryWindowSize";
// The window of a first start, before the user sized one: room for the work area
// beside the control panel and the filmstrip.
inline constexpr QorPlatform::Foundation::Rect kEmbroideryWindowFrame{{60, 40}, {1400, 800}};
// The height of the bar of controls over the work area (points).
inline constexpr double kEmbroideryControlBarHeight = 36;
// The work area's zoom limits at a real-size divider of 1.
inline constexpr float kWorkAreaZoomMin = 0.08f, kWorkAreaZoomMax = 32.0f;
// The zoom slider's integer positions.
inline constexpr double kZoomSliderMin = 1000, kZoomSliderMax = 3000;

// Appends a copy of each item of source to target, in order; whether target then holds
// at least one item.
bool AddItemsToMenu(QorPlatform::AppKit::Menu& target, const QorPlatform::AppKit::Menu& source);

class EmbroideryWindowsController : public QorPlatform::AppKit::WindowController,
                                    public QorPlatform::AppKit::DraggingDestination {
    QOR_OBJECT(EmbroideryWindowsController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<EmbroideryWindowsController>& c);
    explicit EmbroideryWindowsController(std::weak_ptr<EmbroideryDocument> document);
    ~EmbroideryWindowsController() override;

    void WindowDidLoad() override;
    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }
    const std::shared_ptr<EmbroideryView>& EditingView() const { return m_view; }

    // ---- the outlets of the layout
    std::shared_ptr<QorPlatform::AppKit::ScrollView> scrollView() const { return m_scrollView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::View> controlPanelView() const { return m_controlPanelView.lock(); }
    const std::shared_ptr<QorPlatform::AppKit::WidthHolder>& constraintPanelWidth() const { return m_panelWidth; }
    std::shared_ptr<QorPlatform::AppKit::View> filmstripPanelView() const { return m_filmstripPanelView.lock(); }
    const std::shared_ptr<QorPlatform::AppKit::WidthHolder>& filmstripWidthConstraint() const { return m_filmstripWidth; }
    std::shared_ptr<QorPlatform::AppKit::Slider> zoomSlider() const { return m_zoomSlider.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> zoomLabel() const { return m_zoomLabel.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> zoomSegControl() const { return m_zoomSeg.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> backgroundImageCtrl() const { return m_backgroundSeg.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> previewSegControl() const { return m_previewSeg.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> viewSegControl() const { return m_viewSeg.lock(); }
    const std::shared_ptr<QorPlatform::AppKit::SegmentedControl>& panelsToolbarGroup() const { return m_panelsSeg; }
    // The three controls known by their actions only.
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> toolControl() const { return m_toolSeg.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> selectionModeControl() const { return m_selectionModeSeg.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> groupControl() const { return m_groupSeg.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> actions() const { return m_actions.lock(); }
    const std::shared_ptr<QorPlatform::AppKit::Menu>& actionMenu() const { return m_actionMenu; }
    const std::shared_ptr<QorPlatform::AppKit::Menu>& embContextMenu() const { return m_embContextMenu; }
    const std::shared_ptr<QorPlatform::AppKit::Menu>& editContextMenu() const { return m_editContextMenu; }
    // Every control of the bar, each enabled while someone along the responder chain
    // answers its action (the commands arrive later, so until then they are greyed).
    void validateControls();

    // ---- the work area's controller: the design view's or the stitch-edit view's.
    // Asking for the view shown already changes nothing; the view state (zoom, middle,
    // document size) goes from the outgoing controller to the new one.
    void setEmbViewController();
    // The stitch-edit view's controller comes from the maker stitch editing installs;
    // without one the design view stays.
    using EditViewControllerMaker = std::function<std::shared_ptr<ViewProtocol>(EmbroideryWindowsController&)>;
    static void SetEditViewControllerMaker(EditViewControllerMaker maker);
    void setEditViewController();
    const std::shared_ptr<ViewProtocol>& currentViewController() const { return m_currentViewController; }

    // ---- state
    bool embViewControllerSet() const { return m_embViewShown; }
    bool isInZudizoRuzodeMode() const { return m_editViewShown; }
    bool drawGrid() const { return m_drawGrid; }
    void setDrawGrid(bool on) { m_drawGrid = on; }
    bool drawBackgroundImage() const { return m_drawBackgroundImage; }
    const std::shared_ptr<QorPlatform::Graphics::Image>& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<QorPlatform::Graphics::Image> image) { m_backgroundImage = std::move(image); }
    QorPlatform::Foundation::Point backgroundImagePoint() const { return m_backgroundImagePoint; }
    void setBackgroundImagePoint(QorPlatform::Foundation::Point p) { m_backgroundImagePoint = p; }
    QorPlatform::Foundation::Size backgroundSize() const { return m_backgroundSize; }
    void setBackgroundSize(QorPlatform::Foundation::Size s) { m_backgroundSize = s; }
    float backgroundRotation() const { return m_backgroundRotation; }
    void setBackgroundRotation(float degrees) { m_backgroundRotation = degrees; }
    bool backgroundIsTiled() const { return m_backgroundIsTiled; }
    void setBackgroundIsTiled(bool on) { m_backgroundIsTiled = on; }
    bool filmstripIsVisible() const { return m_filmstripIsVisible; }
    // The factor between a view zoom of 1 and the percentage shown; always positive.
    float realSizeDivider() const { return m_realSizeDivider; }
    // A value that is not positive and finite keeps the one held. The work area's zoom
    // range follows.
    void setRealSizeDivider(float divider);
    // The zoom label ("%d%%") and slider from the work area's zoom times 100 times the
    // divider; sent whenever the work area's zoom changes.
    void updateZoomSliderCtrl();
    int32_t viewModeIndex() const { return m_viewModeIndex; }
    void setViewModeIndex(int32_t mode);
    std::optional<bool> resizeNotRescale() const { return m_resizeNotRescale; }
    void setResizeNotRescale(std::optional<bool> value) { m_resizeNotRescale = value; }
    const std::shared_ptr<ControlPanelController>& controlPanelController() const { return m_controlPanel; }
    const std::shared_ptr<FilmstripViewController>& filmstripViewController() const { return m_filmstrip; }

    // ---- the appearance settings the work area draws with, one object per window. A
    // change of any of importantConfigKeys redraws; "realSize" sets the divider first.
    static const std::vector<std::string>& importantConfigKeys();
    const std::shared_ptr<QORConfigureSettingsBase>& configureSettingsBase();

    // ---- panels and filmstrip
    void initControlPanel();
    void initFilmstripViewController();
    void showHideControlPanel();
    bool IsControlPanelShown() const;
    void toggleFilmstripVisibility();
    void bumpFilmstripVisibility();
    void hideFilmstrip();
    void reloadFilmstripItems();
    // Whether the filmstrip lists the designs inside groups (individual editing).
    bool filmstripDisplayGroupContents() const { return m_filmstripGroupContents; }
    void setFilmstripDisplayGroupContents(bool on);
    // The filmstrip's two requests: exactly these designs (indices in sewing order)
    // selected; the selection moved between the designs before and after (-1: none).
    void selectSubdesignsByIndex(const std::vector<uint32_t>& indices);
    void dragSelectedItemsToPreItemPosition(int32_t pre, int32_t post);

    // ---- toolbar enabling
    void enableForEditMode();
    void enableForEmbroideryMode();
    void enableFadeBackgroundImageControl(bool on);
    void enableMoveBackgroundImageControl(bool on);
    void setBackgroundOn(bool on);

    // ---- the actions pop-up: its title item, then fresh copies of actionMenu's items.
    void handlePopupMenu();
    std::shared_ptr<QorPlatform::AppKit::Menu> menuForActions() const;

    // ---- refresh requests
    void updateView();
    void updateEditView() { updateView(); }
    void updateControlPanel();
    void updateDesignPanel() { updateControlPanel(); }
    void onCurrentToolChanged() { updateControlPanel(); }
    void onSelectionChanged();
    // Shows the document area (documentSize, centred on the origin).
    void updateDocumentSize();
    void updateSelectedDesigns();
    void updateInHoop();
    void undoCheckpoint(const std::string& name);
    void updateBackground() { updateView(); }
    void reloadBackgroundImage() { updateView(); }

    // ---- queries
    std::shared_ptr<EmbroideryEditing::CDesignElementList> getDesignsList() const;
    std::shared_ptr<EmbroideryEditing::IBaseElement> getCurrentSelection() const;
    std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> getCommonView() const;
    std::shared_ptr<QORHoopIdentifier> getHoop() const;
    // Null while the background is switched off, even with a picture loaded.
    std::shared_ptr<QorPlatform::Graphics::Image> getBackgroundImage() const;
    bool isStitchesSelected() const { return false; }
    // The current controller's picture opacity is above 0.
    bool isBackgroundImageVisible() const;

    // ---- forwards; the Direve requests answer false unless the design view is shown.
    void setSelectionTool(int32_t tool);
    void deleteAction();
    bool previewDireve(const EmbroideryEditing::DireveProperties& properties);
    bool finishDireve(const EmbroideryEditing::DireveProperties& properties);
    bool cancelDireve();

    // ---- design files dropped on the window open as documents.
    unsigned DraggingEntered(QorPlatform::AppKit::DraggingInfo& info) override;
    bool PerformDragOperation(QorPlatform::AppKit::DraggingInfo& info) override;

    // Redraws and control panel refreshes asked for (tests).
    std::size_t UpdateCount() const { return m_updates; }
    std::size_t ControlPanelUpdateCount() const { return m_controlPanelUpdates; }

    // Builds the window for the layout.
    void BuildWindow(QorPlatform::AppKit::LayoutContext& context);

private:
    void BuildControlBar(QorPlatform::AppKit::View& bar);
    void windowWillClose();
    // The outgoing controller's view state, then the new controller set up with it.
    void SwitchViewController(const std::shared_ptr<ViewProtocol>& made, bool finalizeOutgoing);
    void ObserveConfigureSettings();
    void ConfigureSettingChanged(const std::string& key);
    std::vector<std::shared_ptr<QorPlatform::AppKit::Control>> BarControls() const;

    std::weak_ptr<EmbroideryDocument> m_document;
    std::shared_ptr<EmbroideryView> m_view;

    std::weak_ptr<QorPlatform::AppKit::ScrollView> m_scrollView;
    std::weak_ptr<QorPlatform::AppKit::View> m_controlPanelView, m_filmstripPanelView;
    std::shared_ptr<QorPlatform::AppKit::WidthHolder> m_panelWidth, m_filmstripWidth;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_zoomSlider;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_zoomLabel;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> m_zoomSeg, m_backgroundSeg, m_previewSeg, m_viewSeg;
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> m_panelsSeg;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> m_toolSeg, m_selectionModeSeg, m_groupSeg;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_actions;
    std::shared_ptr<QorPlatform::AppKit::Menu> m_actionMenu, m_embContextMenu, m_editContextMenu;

    std::shared_ptr<ViewProtocol> m_currentViewController;
    std::shared_ptr<ControlPanelController> m_controlPanel;
    std::shared_ptr<FilmstripViewController> m_filmstrip;

    bool m_embViewShown = false;
    bool m_editViewShown = false;
    std::array<bool, 3> m_enabledBackgroundCtrl{true, false, false};
    bool m_filmstripGroupContents = false;
    bool m_drawGrid = true;
    bool m_drawBackgroundImage = false;
    std::shared_ptr<QorPlatform::Graphics::Image> m_backgroundImage;
    QorPlatform::Foundation::Point m_backgroundImagePoint{0, 0};
    QorPlatform::Foundation::Size m_backgroundSize{};
    float m_backgroundRotation = 0;
    bool m_backgroundIsTiled = false;
    bool m_filmstripIsVisible = true;
    float m_realSizeDivider = 2.6f;
    int32_t m_viewModeIndex = 0;
    std::optional<bool> m_resizeNotRescale;

    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_tokens;
    std::shared_ptr<QORConfigureSettingsBase> m_configure;
    std::vector<QorPlatform::Foundation::ObservationToken> m_configureObservations;
    std::size_t m_updates = 0;
    std::size_t m_controlPanelUpdates = 0;
};

// Registers the window's layout; called at start and by tests, repeat calls harmless.
void RegisterEmbroideryWindowLayout();

} // namespace QorSoftware::Studio
