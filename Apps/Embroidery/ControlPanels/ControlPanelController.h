#pragma once
// The document window's control panel: the column beside the work area with the visible
// tab's title, a row of picture segments (one per tab, the titles as tips) and the host
// in which the chosen tab's view is shown. It owns the tabs and talks to them only
// through BasePanelProtocol.
#include "Apps/Embroidery/ControlPanels/BasePanelProtocol.h"
#include "Platform/AppKit/Controllers.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorPlatform::AppKit {
class SegmentedControl;
class TextField;
class View;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

class EmbroideryDocument;

// The column's width (points) before the tabs are measured, and a tab view's width.
inline constexpr unsigned kControlPanelMaxWidth = 260;
inline constexpr const char* kControlPanelLayout = "ControlPanel";

// One tab: the controller held strongly, its protocol side weakly (empty when the
// controller does not conform).
struct Panel {
    std::shared_ptr<QorPlatform::AppKit::ViewController> controller;
    std::weak_ptr<BasePanelProtocol> protocol;
    explicit Panel(std::shared_ptr<QorPlatform::AppKit::ViewController> tab);
};

// A row of the tab table, in segment order. A tab whose issue has not landed has no
// maker and gets no segment.
struct ControlPanelTabRow {
    const char* controllerClass;
    const char* layout;
    const char* title;
    const char* picture;
    std::function<std::shared_ptr<QorPlatform::AppKit::ViewController>()> make;
};
const std::vector<ControlPanelTabRow>& ControlPanelTabTable();

class ControlPanelController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ControlPanelController, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ControlPanelController>& c);
    // The tabs of the table that have landed.
    ControlPanelController();
    // These tabs, in this order (tests).
    explicit ControlPanelController(std::vector<std::shared_ptr<QorPlatform::AppKit::ViewController>> tabs);

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewDidAppear() override;

    // Segment widths from the layout's first segment, the control at least n x w x 1.1
    // and its fitted width; the tabs' views loaded and the widest measured once.
    void initializeButtons();
    // Makes the tab at the index the visible one; false when it refused or there is no
    // such tab (then nothing changes).
    bool setupPanelByIndex(std::size_t index);
    // The segment control's action.
    void panelChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Refreshes the visible tab when it conforms.
    void updateControlPanel();

    const std::vector<Panel>& availablePanels() const { return m_panels; }
    int64_t selectedPanel() const { return m_selectedPanel; }
    std::shared_ptr<QorPlatform::AppKit::View> hostView() const { return m_hostView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> ctrlLabel() const { return m_ctrlLabel.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> ctrlButtons() const { return m_ctrlButtons.lock(); }
    // The widest tab view, in whole points; the column's width before the view loads.
    uint64_t maxWidth() const { return m_maxWidthMeasured ? m_maxWidth : kControlPanelMaxWidth; }
    std::shared_ptr<EmbroideryDocument> currentDocument() const { return m_document.lock(); }
    void setCurrentDocument(const std::shared_ptr<EmbroideryDocument>& document) { m_document = document; }
    std::size_t UpdateCount() const { return m_updates; }

private:
    std::vector<Panel> m_panels;
    int64_t m_selectedPanel = -1;
    std::weak_ptr<QorPlatform::AppKit::View> m_hostView;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_ctrlLabel;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> m_ctrlButtons;
    uint64_t m_maxWidth = 0;
    bool m_maxWidthMeasured = false;
    // A segment chosen while a switch runs (a tab's own call back in) is set back.
    bool m_switching = false;
    std::weak_ptr<EmbroideryDocument> m_document;
    std::size_t m_updates = 0;
};

} // namespace QorSoftware::Studio
