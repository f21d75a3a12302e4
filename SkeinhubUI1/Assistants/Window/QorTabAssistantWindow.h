#pragma once
// The assistant whose pages are the tabs of one tab view, for pages that edit one model
// in any order: the user moves by the tabs or by Go Back and Continue, and ends with Done
// or Quit. The pages are the assistant window's pages with the same life cycle, except
// that closing tells them nothing.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TabView.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
}

class __attribute__((visibility("default"))) QorTabAssistantWindow : public QorPlatform::AppKit::WindowController,
                                                                     public QorPlatform::AppKit::TabViewDelegate,
                                                                     public QorAssistantProtocol {
    QOR_OBJECT(QorTabAssistantWindow, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QorTabAssistantWindow";
    static constexpr unsigned kResizableStyleBit = 8;
    static constexpr long kCodeQuit = 0, kCodeFinished = 1;
    // What pageIndexByKey answers for a key no page has.
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorTabAssistantWindow>& c);
    // The empty title, not resizable.
    QorTabAssistantWindow();
    QorTabAssistantWindow(std::string title, bool resizable);
    // The page last activated is deactivated; every page hears it is deleted, the
    // initialised ones are uninitialised.
    ~QorTabAssistantWindow() override;

    // Pages are added before the window loads; all show large.
    void addPage(std::shared_ptr<QorAssistantPage> page) { insertPageAtEnd(std::move(page)); }
    void insertPageAtEnd(std::shared_ptr<QorAssistantPage> page);
    // An index outside 0 ... count is clamped to the end.
    void insertPageAtIndex(std::shared_ptr<QorAssistantPage> page, int64_t index);
    const std::vector<std::shared_ptr<QorAssistantPageInfo>>& assistantPages() const { return m_assistantPages; }

    // The page whose key is the selected tab's identifier.
    std::shared_ptr<QorAssistantPage> currentPage() const;
    int64_t pageIndexByKey(const std::string& key) const;

    // The assistant protocol. The tabs are reached in any order, so activateInfo stays 0;
    // button states follow the two properties below, and long work is the pages' own.
    int32_t activateInfo() const override { return kShownAgain; }
    bool activatePageByKey(const std::string& key) override;
    void setButtonSet(uint64_t set) override;
    void setButtoEnabled(uint64_t, bool) override {}
    void startProcessingBlock(const QorProgressWindow::Block&, const std::string&) override {}

    // The window frame that fits the largest page; the zero rectangle without pages.
    QorPlatform::Foundation::Rect calculateFrameSize();
    // The sheet parent ends the sheet with the code, else the window closes.
    void closeWithCode(long code);

    void onQuitPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onDonePressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onPrevPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onNextPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    bool firstPageSelected() const { return m_firstPageSelected; }
    bool lastPageSelected() const { return m_lastPageSelected; }
    const std::string& helpIdentifier() const { return m_helpIdentifier; }
    void setHelpIdentifier(std::string id) { m_helpIdentifier = std::move(id); }
    const std::string& assistantTitle() const { return m_assistantTitle; }
    void setAssistantTitle(std::string title) { m_assistantTitle = std::move(title); }
    bool isAssistantResizable() const { return m_isAssistantResizable; }

    std::shared_ptr<QorPlatform::AppKit::Button> helpBtn() const { return m_helpBtn.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TabView> tabView() const { return m_tabView.lock(); }

    // One tab per page, the window sized for the largest, its resizable bit and title.
    void WindowDidLoad() override;

    // A page that will not give up first-responder status keeps its tab.
    bool ShouldSelectTabViewItem(QorPlatform::AppKit::TabView& tabView, QorPlatform::AppKit::TabViewItem& item) override;
    void WillSelectTabViewItem(QorPlatform::AppKit::TabView& tabView, QorPlatform::AppKit::TabViewItem& item) override;
    void DidSelectTabViewItem(QorPlatform::AppKit::TabView& tabView, QorPlatform::AppKit::TabViewItem& item) override;

private:
    void SetSelectedFlags(bool first, bool last);

    std::vector<std::shared_ptr<QorAssistantPageInfo>> m_assistantPages;
    bool m_isAssistantResizable = false;
    bool m_firstPageSelected = false, m_lastPageSelected = false;
    std::string m_helpIdentifier, m_assistantTitle;
    // The page that has had activatePage and not yet deactivatePage.
    std::weak_ptr<QorAssistantPage> m_activePage;
    std::weak_ptr<QorPlatform::AppKit::Button> m_helpBtn;
    std::weak_ptr<QorPlatform::AppKit::TabView> m_tabView;
};

void RegisterTabAssistantWindowLayout();
