#pragma once
// The sheet that edits an area (type 30): a fill tab with the fill type's property view,
// a line tab with the line type's view and the line colour, and an appliqué tab. The
// window grows to fit each property view; an area always keeps a fill or a line.
#include "Apps/Create/OtherUI/SettingsPanelBase.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "Platform/AppKit/TabView.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AppliqueAreaOptions;
class AppliqueSelectionWC;
class QORThreadDisplayView;

namespace QorPlatform::AppKit {
class PopUpButton;
}

namespace EditAreaSettingsTables {
struct TagHelp {
    int32_t tag;
    const char* title;
    const char* helpIdentifier;
};
// The fill and line types the pop-ups offer, with their help pages.
const std::vector<TagHelp>& FillTags();
const std::vector<TagHelp>& LineTags();
// Null for a tag without a page.
const char* FillHelp(int32_t tag);
const char* LineHelp(int32_t tag);
inline constexpr const char* kAppliqueHelp = "EditApplique";
} // namespace EditAreaSettingsTables

// The margin the fabric selection window holds: tenths, halves away from zero.
ShapeListObjects::AppliquePieceMarginEx AppliquePieceMarginExFrom(const AppliqueSelectionWC& selection);

class EditAreaSettings : public SettingsPanelBase, public QorPlatform::AppKit::TabViewDelegate {
    QOR_OBJECT(EditAreaSettings, SettingsPanelBase)
public:
    static constexpr const char* kLayoutName = "EditAreaSettings";
    static constexpr const char* kSatinLayoutName = "EditSatinAreaSettings";
    static constexpr const char* kFillTab = "fillTVI";
    static constexpr const char* kLineTab = "lineTVI";
    static constexpr const char* kAppliqueTab = "areaTVI";
    static constexpr int32_t kFallbackLineTag = 16, kFallbackFillTag = 18;
    static constexpr int32_t kAreaType = 30;
    using CEmbThread = QorSoftware::Qh4::CEmbThread;

    static void Describe(QorPlatform::Foundation::ClassBuilder<EditAreaSettings>& c);
    // The area sheet.
    EditAreaSettings();
    // Another layout; the line starts red (weight 40, rayon).
    explicit EditAreaSettings(std::string nibName);
    ~EditAreaSettings() override;

    void WindowDidLoad() override;
    std::shared_ptr<QorPlatform::AppKit::TabViewItem> tabViewItemWithIdentifier(const char* identifier) const;

    void fillTagChanged(const ObjectPtr& sender);
    void lineTagChanged(const ObjectPtr& sender);
    void appliqueOptionChanged(const ObjectPtr&) {}
    // Refits the window (top edge kept) and places the view over its tab's placeholder;
    // type 0 fill, 1 line.
    void replaceView(const std::shared_ptr<QorPlatform::AppKit::View>& view, int type);
    void calculateDxDy();
    void areaPropsToView();
    void areaPropsFromView();

    bool ShouldSelectTabViewItem(QorPlatform::AppKit::TabView&, QorPlatform::AppKit::TabViewItem&) override;
    void DidSelectTabViewItem(QorPlatform::AppKit::TabView&, QorPlatform::AppKit::TabViewItem& item) override;

    void clickOK(const ObjectPtr& sender);
    void clickCancel(const ObjectPtr& sender);
    void clickHelp(const ObjectPtr& sender);
    // The page clickHelp shows for the selected tab; null for none.
    const char* helpIdentifierForSelectedTab() const;

    // Throw std::runtime_error "Mismatch in enum list sizes." when a table pair differs.
    static std::optional<QorSoftware::Qh4::AppliqueData> appliqueDataFromArea(const ShapeListObjects::SArea& area);
    static void appliqueData(const QorSoftware::Qh4::AppliqueData& data, ShapeListObjects::SArea& area,
                             std::optional<ShapeListObjects::AppliquePieceMarginEx> margin);

    int32_t fillTag() const { return m_fillTag; }
    void setFillTag(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "fillTag", m_fillTag, v); }
    int32_t lineTag() const { return m_lineTag; }
    void setLineTag(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "lineTag", m_lineTag, v); }
    bool insertColorChange() const { return m_insertColorChange; }
    void setInsertColorChange(bool on) { QorPlatform::Foundation::SetObserved(*this, "insertColorChange", m_insertColorChange, on); }
    bool closedBorder() const { return m_closedBorder; }
    void setClosedBorder(bool on) { QorPlatform::Foundation::SetObserved(*this, "closedBorder", m_closedBorder, on); }
    CEmbThread colourForLine() const;
    void setColourForLine(const CEmbThread& thread);

    bool fillTabIsDisabled = false, lineTabIsDisabled = false, appliqueTabIsDisabled = false;
    bool appliqueTabNoneIsDisabled = false, allowTabRemoval = false;
    bool threadColorControlsAvailable() const { return true; }
    const std::shared_ptr<AppliqueAreaOptions>& aao() const { return m_aao; }
    // The property views shown now (null for none).
    const std::shared_ptr<QorPlatform::AppKit::View>& fillView() const { return m_fillView; }
    const std::shared_ptr<QorPlatform::AppKit::View>& lineView() const { return m_lineView; }
    // The appliqué record's minimum size, for tests of the refit.
    struct TabViewsInfo {
        std::optional<float> dx, dy, minWidth, minHeight;
    };
    const std::array<TabViewsInfo, 3>& tabInfo() const { return m_info; }

    std::weak_ptr<QorPlatform::AppKit::View> fillPlaceholderView, linePlaceholderView, areaSizerView;
    std::weak_ptr<QorPlatform::AppKit::TabViewItem> fillTabView, lineTabView, appliqueTvi;
    std::weak_ptr<QorPlatform::AppKit::TabView> tabView;
    std::weak_ptr<QORThreadDisplayView> threadDisplayView;

private:
    void SelectTab(const char* identifier);
    void TagChanged(int k);
    bool TabEnabled(int k) const;
    std::shared_ptr<QorPlatform::AppKit::TabViewItem> TabItemOf(int k) const;

    int32_t m_fillTag = 0, m_lineTag = 0, m_lastFillTag = 0, m_lastLineTag = 0;
    bool m_insertColorChange = false, m_closedBorder = false, m_aaoPlaced = false;
    mutable std::mutex m_colourLock;
    CEmbThread m_colourForLine;
    std::shared_ptr<AppliqueAreaOptions> m_aao;
    std::shared_ptr<QorPlatform::AppKit::View> m_fillView, m_lineView;
    std::vector<std::shared_ptr<QorPlatform::AppKit::TabViewItem>> m_removedTabs;
    std::array<TabViewsInfo, 3> m_info;
};

// The sheet's layouts, registered once.
void RegisterEditAreaSettingsLayouts();
