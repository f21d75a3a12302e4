#pragma once
// The document window's control panel (a segmented control over five pages, the page
// title and the host of the shown page; tool buttons wired and kept pressed for the
// current tool, every button's tool tip) and its control strip (the stitch range
// sliders, their commands and the thread visibility bar). Layouts "ControlPanel",
// "ControlStrip", "ModifyPanel", "BorderPanel", "AppliquePanel" and "ObjectPanel".
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class SegmentedControl;
class Slider;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorPlatform::Graphics {
class Image;
} // namespace QorPlatform::Graphics

namespace Modify {

class Document;
class ThreadVisibilityView;

inline constexpr const char* kControlPanelLayout = "ControlPanel";
inline constexpr const char* kControlStripLayout = "ControlStrip";
// The stitch range slider whose tick marks the thread bar follows.
inline constexpr int64_t kStitchRangeSliderTag = 3000;
inline constexpr int64_t kLowRangeSliderTag = 3001;
inline constexpr std::size_t kControlPanelPageCount = 5;

// The control panel's page protocol; pages answer the optional operations by overriding.
class BasePanelProtocol {
public:
    virtual ~BasePanelProtocol() = default;
    virtual void updateUI() = 0;
    virtual std::string panelTitle() const = 0;
    virtual void setDocument(const std::shared_ptr<Document>& document) = 0;
    // Whether the page may be shown now; nothing when the page does not ask.
    virtual std::optional<bool> beforeSetActive() { return std::nullopt; }
    virtual void setActive() {}
    virtual void killActive() {}
    virtual void setupToolButtons() {}
};

// A page's view: laid out from the top.
class ControlPageView : public QorPlatform::AppKit::View {
    QOR_OBJECT(Modify::ControlPageView, QorPlatform::AppKit::View)
public:
    using View::View;
    bool IsFlipped() const override { return true; }
};

// A page of tool and command buttons under its title, until its settings come.
class ControlPage : public QorPlatform::AppKit::ViewController, public BasePanelProtocol {
    QOR_OBJECT(Modify::ControlPage, QorPlatform::AppKit::ViewController)
public:
    ControlPage(std::string layoutName, std::string title);
    void updateUI() override {}
    std::string panelTitle() const override { return m_title; }
    void setDocument(const std::shared_ptr<Document>& document) override { m_document = document; }
    std::shared_ptr<Document> document() const { return m_document.lock(); }

private:
    std::string m_title;
    std::weak_ptr<Document> m_document;
};

class ModifyPanel : public ControlPage {
    QOR_OBJECT(Modify::ModifyPanel, Modify::ControlPage)
public:
    ModifyPanel();
};
class BorderPanel : public ControlPage {
    QOR_OBJECT(Modify::BorderPanel, Modify::ControlPage)
public:
    BorderPanel();
};
class AppliquePanel : public ControlPage {
    QOR_OBJECT(Modify::AppliquePanel, Modify::ControlPage)
public:
    AppliquePanel();
};
class ObjectPanel : public ControlPage {
    QOR_OBJECT(Modify::ObjectPanel, Modify::ControlPage)
public:
    ObjectPanel();
};

// The tool and command tags a page carries, in layout order.
struct ControlPageButtons {
    std::vector<int64_t> tools, commands;
};
const ControlPageButtons& ButtonsOfPage(std::size_t page);
// The strip's commands.
const std::vector<int64_t>& ControlStripCommandTags();
// The action a command button sends (to the first responder unless the page answers it).
std::string ActionOfCommandTag(int64_t tag);
// The short title of a command button.
std::string TitleOfCommandTag(int64_t tag);
// A tool button's picture (24 x 24, named after the tool of its tag), read once; none
// for a tag without one or when its file is missing or no picture.
std::string ToolButtonPictureName(int64_t tag);
std::shared_ptr<QorPlatform::Graphics::Image> ToolButtonPicture(int64_t tag);

class ControlPanel : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(Modify::ControlPanel, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ControlPanel>& c);
    ControlPanel();
    ~ControlPanel() override;

    void ViewDidLoad() override;
    void ViewDidAppear() override;
    void setCurrentDocument(const std::shared_ptr<Document>& document);
    std::shared_ptr<Document> currentDocument() const { return m_currentDocument.lock(); }

    const std::vector<std::shared_ptr<QorPlatform::AppKit::ViewController>>& availablePanels() const { return m_availablePanels; }
    int64_t selectedPanel() const { return m_selectedPanel; }
    int32_t selectedTool() const { return m_selectedTool; }
    std::vector<std::shared_ptr<QorPlatform::AppKit::Button>> toolButtons() const;
    std::shared_ptr<QorPlatform::AppKit::SegmentedControl> ctrlButtons() const { return m_ctrlButtons.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> ctrlLabel() const { return m_ctrlLabel.lock(); }
    std::shared_ptr<QorPlatform::AppKit::View> hostView() const { return m_hostView.lock(); }

    void setupToolButtons();
    void setupNonToolButtons();
    static void setupToolTooltip(QorPlatform::AppKit::View& view, int64_t tag);
    void clickMainPanelFilterButton(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void bumpSelectedTool();
    void setSelectedTool(int32_t tag, bool withDocUpdate);
    void panelChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool setupPanelByIndex(std::size_t index);
    void updateControlPanel();
    void respondToNewDocument();
    void bumpForDocumentChange(const QorPlatform::Foundation::Notification& note);
    // Tool buttons whose tag has no registered tool are disabled.
    void enableToolButtonsForRegistry();

private:
    BasePanelProtocol* ShownPage() const;
    std::vector<std::shared_ptr<QorPlatform::AppKit::View>> PageViews();

    std::vector<std::shared_ptr<QorPlatform::AppKit::ViewController>> m_availablePanels;
    int64_t m_selectedPanel = -1;
    std::optional<std::vector<std::weak_ptr<QorPlatform::AppKit::Button>>> m_toolButtons;
    int32_t m_selectedTool = 0;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> m_ctrlButtons;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_ctrlLabel;
    std::weak_ptr<QorPlatform::AppKit::View> m_hostView;
    std::weak_ptr<Document> m_currentDocument;
    QorPlatform::Foundation::NotificationCenter::Token m_bumpToken;
};

class ControlStrip : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(Modify::ControlStrip, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ControlStrip>& c);
    ControlStrip();
    std::shared_ptr<Document> document() const { return m_document.lock(); }
    // Binds the sliders to the document's range and hands it to the thread bar.
    void setDocument(const std::shared_ptr<Document>& document);
    int32_t sliderLo() const { return m_sliderLo; }
    void setSliderLo(int32_t v) { m_sliderLo = v; }
    int32_t sliderHi() const { return m_sliderHi; }
    void setSliderHi(int32_t v) { m_sliderHi = v; }
    int32_t sliderRange() const { return m_sliderRange; }
    void setSliderRange(int32_t v) { m_sliderRange = v; }
    std::shared_ptr<ThreadVisibilityView> threadVisibilityView() const { return m_threadVisibilityView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Slider> loSlider() const { return m_loSlider.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Slider> hiSlider() const { return m_hiSlider.lock(); }

private:
    std::weak_ptr<Document> m_document;
    int32_t m_sliderLo = 1, m_sliderHi = 1, m_sliderRange = 1;
    std::weak_ptr<ThreadVisibilityView> m_threadVisibilityView;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_loSlider, m_hiSlider;
};

// Registers the layouts of the panel, its pages and the strip; repeat calls are harmless.
void RegisterControlPanelLayouts();

} // namespace Modify
