#pragma once
// The one place where the user picks a thread from the thread charts: a range, then a
// thread of it by list, number search or nearest colour, in a sheet or a popover, and in
// its larger form with a sewing effect attached.
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::AppKit {
class PopUpButton;
class Window;
} // namespace QorPlatform::AppKit
class QorColorDataView;

inline constexpr const char* kThreadSelectorLayout = "ThreadSelectorView";
inline constexpr const char* kThreadEffectsSelectorLayout = "ThreadEffectsSelectorView";
// The thread stock program.
inline constexpr const char* kSpooleryDesktopId = "com.skeinhub.dirozarida1.spoolery";
inline constexpr const char* kSpooleryProgramName = "qor-spoolery";
inline constexpr const char* kSpooleryLaunchFailed = "Cannot launch Skeinhub Spoolery.";
// The special needle ranges of the thread database.
inline constexpr const char* kFeltingNeedleRange = "Quendra Felting Needle";
inline constexpr const char* kCutworkNeedleRange = "Quendra Cutwork Needle";
// The wing needle's width in 0.1 mm when it is switched on.
inline constexpr int16_t kWingNeedleWidth = 20;

// The localized material name of the thread's material type ("Cotton" ... "Wool"), empty
// for any other value; the weight as text for the usual weights, empty otherwise.
__attribute__((visibility("default"))) std::string ThreadMaterialNameFromEmbThread(const QorSoftware::Qh4::CEmbThread& thread);
__attribute__((visibility("default"))) std::string ThreadWeightNameFromEmbThread(const QorSoftware::Qh4::CEmbThread& thread);

// A menu of ranges: the separator entry becomes a dividing line.
class ThreadSelectorPopupMenu : public QorPlatform::AppKit::Menu {
    QOR_OBJECT(ThreadSelectorPopupMenu, QorPlatform::AppKit::Menu)
public:
    using Menu::Menu;
    void addItem(const std::shared_ptr<QorPlatform::AppKit::MenuItem>& item);
    std::shared_ptr<QorPlatform::AppKit::MenuItem> insertItemWithTitle(const std::string& title,
                                                                     QorPlatform::Foundation::Selector action,
                                                                     const std::string& keyEquivalent, std::size_t index);
};

class __attribute__((visibility("default"))) ThreadSelectorViewController : public QorPlatform::AppKit::ViewController,
                                                                            public QorPlatform::AppKit::TableViewDelegate,
                                                                            public QorPlatform::AppKit::ToolTipOwner {
    QOR_OBJECT(ThreadSelectorViewController, QorPlatform::AppKit::ViewController)
public:
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    using OptionalThread = QorSoftware::optional<CEmbThread>;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ThreadSelectorViewController>& c);

    // Without effects, metric.
    ThreadSelectorViewController();
    ThreadSelectorViewController(bool withEffects, bool isMetric);
    ~ThreadSelectorViewController() override;
    // A selector registered for the colour panel's changes.
    static std::shared_ptr<ThreadSelectorViewController> initWithEffects(bool withEffects, bool isMetric);
    // A window of the view's size holding it, for a sheet.
    std::shared_ptr<QorPlatform::AppKit::Window> makeSheetWindow();

    void ViewDidLoad() override;
    void ViewWillAppear() override;

    // Set-up by the caller.
    OptionalThread initialThread() const;
    void setInitialThread(const OptionalThread& thread);
    bool isPopoverStyle() const { return m_isPopoverStyle; }
    void setIsPopoverStyle(bool on) { QorPlatform::Foundation::SetObserved(*this, "isPopoverStyle", m_isPopoverStyle, on); }
    OptionalThread selectedThread() const;
    bool withEffects() const { return m_withEffects; }
    bool isMetric() const { return m_isMetric; }
    const std::shared_ptr<ThreadCollections>& threadCollections() const { return m_collections; }

    // Ranges.
    ThreadCollections::ManufacturerList threadManufacturers();
    int selectedManufacturerIndex();
    void setSelectedManufacturerIndex(int index);
    int isAllThreadRanges() const { return m_isAllThreadRanges; }
    void setIsAllThreadRanges(int on) { QorPlatform::Foundation::SetObserved(*this, "isAllThreadRanges", m_isAllThreadRanges, on); }
    bool isMyThreadRangesAvailable() const { return m_isMyThreadRangesAvailable; }
    std::string manufacturerFilterText();
    void setManufacturerFilterText(const std::string& text);
    std::string threadFilterText();
    void setThreadFilterText(const std::string& text);
    // The range shown now, or null.
    std::shared_ptr<Manufacturer> selectedManufacturer();
    const std::string& lastSelectedManufacturer() const { return m_strLastSelectedManufacturer; }

    // Selection by program.
    void setSelectedManufacturerByName(const QorSoftware::optional<std::string>& name);
    void setThreadIndexFromColourData(const CEmbThread* thread);
    void setThreadIndexFromColourWithRed(uint8_t red, uint8_t green, uint8_t blue);
    void setThreadIndexBySerialNumber(const std::string& serialNumber);
    void setupForInitialThread();
    void doTableViewSelectionDidChange();
    // The thread item chosen in the list, or null.
    std::shared_ptr<ThreadItem> selectedThreadItem() const;

    // Texts under the list.
    const std::string& strThreadNumber() const { return m_strThreadNumber; }
    const std::string& strThreadName() const { return m_strThreadName; }
    const std::string& strThreadMaterial() const { return m_strThreadMaterial; }
    const std::string& strThreadWeight() const { return m_strThreadWeight; }

    // Actions.
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickManage(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickColourButton(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void threadRangesDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The range pop-up's choice.
    void chooseManufacturer(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool isOkAvailable() const { return true; }
    std::string cancelButtonText() const;

    // Effects (the larger form).
    void clickPuffyFoam(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickTwinNeedle(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickTwinNeedleColor(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickDualThread(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickDualThreadColor(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickWingNeedle(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickFeltingNeedle(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCutworkNeedle(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void updateThreadEffect(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void initEffectControls();
    void updateEffectControls();
    const std::shared_ptr<const QorSoftware::Qh4::IColourEffect>& threadEffect() const { return m_threadEffect; }
    bool isPuffyFoam() const { return m_flags[0]; }
    bool isTwinNeedle() const { return m_flags[1]; }
    bool isDualThread() const { return m_flags[2]; }
    bool isWingNeedle() const { return m_flags[3]; }
    bool isFeltingNeedle() const { return m_flags[4]; }
    bool isCutworkNeedle() const { return m_flags[5]; }
    uint64_t cutworkNeedleType() const { return m_cutworkNeedleType; }
    void setCutworkNeedleType(uint64_t type);
    // The second-thread sheet while it is up.
    const std::shared_ptr<ThreadSelectorViewController>& secondThreadSelector() const { return m_secondSelector; }

    // Outlets.
    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& threadsArrayController() const { return m_threadsController; }
    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& manufacturersArrayController() const
    {
        return m_manufacturersController;
    }
    std::shared_ptr<QorPlatform::AppKit::TableView> tableView() const { return m_tableView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> threadRangeSelector() const { return m_threadRangeSelector.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> manufacturerPopup() const { return m_manufacturerPopup.lock(); }
    std::shared_ptr<QorColorDataView> ctrlThreadPreview() const { return m_ctrlThreadPreview.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> ctrlPuffyFoamPopup() const { return m_ctrlPuffyFoamPopup.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> ctrlTwinNeedlePopup() const { return m_ctrlTwinNeedlePopup.lock(); }
    std::shared_ptr<QorColorDataView> ctrlTwinNeedleColor() const { return m_ctrlTwinNeedleColor.lock(); }
    std::shared_ptr<QorColorDataView> ctrlDualThreadColor() const { return m_ctrlDualThreadColor.lock(); }

    // Table delegate and the thread list's tool tips.
    void SelectionDidChange(QorPlatform::AppKit::TableView& table, const QorPlatform::Foundation::IndexSet& selection) override;
    std::string toolTipForRow(int64_t row) const;
    std::string StringForToolTip(QorPlatform::AppKit::View& view, int64_t tag, QorPlatform::Foundation::Point point,
                                 const QorPlatform::Foundation::Value& userData) override;

private:
    void Init(bool withEffects, bool isMetric);
    void ObserveColorPanel();
    void ReloadManufacturerPopup();
    void SelectThreadRow(uint64_t arrangedIndex);
    void ArrangeManufacturers(const std::shared_ptr<Manufacturer>& keep);
    void SwitchEffect(QorSoftware::Qh4::ColourEffectType type);
    void SwitchNeedleRange(QorSoftware::Qh4::ColourEffectType type);
    void ChooseSecondThread(const std::shared_ptr<QorColorDataView>& view);
    CEmbThread MergeEffect(CEmbThread thread);
    void SetFlag(int index, bool on);
    void SetText(const char* key, std::string& field, std::string value);

    std::recursive_mutex m_lock; // the controller's own monitor
    mutable std::mutex m_threadLock; // initialThread and selectedThread are copied whole
    bool m_withEffects = false, m_isMetric = true;
    std::shared_ptr<ThreadCollections> m_collections;
    std::shared_ptr<const QorSoftware::Qh4::IColourEffect> m_threadEffect;
    std::string m_strLastSelectedManufacturer;
    int m_selectedManufacturerIndex = -1;
    int m_isAllThreadRanges = 1;
    bool m_isMyThreadRangesAvailable = false, m_isPopoverStyle = false;
    std::string m_manufacturerFilterText, m_threadFilterText;
    OptionalThread m_initialThread, m_selectedThread;
    std::string m_strThreadNumber, m_strThreadName, m_strThreadMaterial, m_strThreadWeight;
    bool m_flags[6] = {};
    uint64_t m_cutworkNeedleType = 0;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> m_threadsController, m_manufacturersController;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_tableView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_threadRangeSelector, m_manufacturerPopup, m_ctrlPuffyFoamPopup,
        m_ctrlTwinNeedlePopup;
    std::weak_ptr<QorColorDataView> m_ctrlThreadPreview, m_ctrlTwinNeedleColor, m_ctrlDualThreadColor;
    QorPlatform::Foundation::NotificationCenter::Token m_colorPanelToken;
    std::shared_ptr<ThreadSelectorViewController> m_secondSelector;
    std::shared_ptr<QorPlatform::AppKit::Window> m_secondSheet;
    int64_t m_toolTipTag = -1;
    bool m_selectingRow = false;
};

// The selector run as a sheet over a window, one at a time for its owner: the sheet is ordered
// out and the selector dropped when it ends, and `chosen` runs only on OK with a chosen thread.
class __attribute__((visibility("default"))) ThreadSelectorSheet {
public:
    using Chosen = std::function<void(const QorSoftware::Qh4::CEmbThread&)>;
    ThreadSelectorSheet();
    ~ThreadSelectorSheet();
    ThreadSelectorSheet(const ThreadSelectorSheet&) = delete;
    ThreadSelectorSheet& operator=(const ThreadSelectorSheet&) = delete;

    // False without a window or while this sheet is open. The larger form (with effects) also
    // follows the colour panel.
    bool begin(const std::shared_ptr<QorPlatform::AppKit::Window>& window, bool withEffects, bool isMetric,
               const ThreadSelectorViewController::OptionalThread& initial, Chosen chosen);
    bool isOpen() const;
    // The selector and its window while the sheet is open, else null.
    std::shared_ptr<ThreadSelectorViewController> selector() const;
    std::shared_ptr<QorPlatform::AppKit::Window> window() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The library's selector in the colour table and the effect icons beside its rows.
__attribute__((visibility("default"))) void InstallThreadSelector();
