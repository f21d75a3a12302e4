#pragma once
// The step-by-step assistant window: an ordered list of pages shown one at a time, each
// in the small or the large holder under a step title, with Quit, Go Back, Continue or
// Done, a help button and a save-picture button. Callers show it as a sheet and act on
// the code it ends with: 1 finished, 0 quit.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Box;
class Button;
class TextField;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QorAssistantWindow : public QorPlatform::AppKit::WindowController,
                                                                  public QorAssistantProtocol {
    QOR_OBJECT(QorAssistantWindow, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QorAssistantWindow";
    // The resizable bit of the window's style mask.
    static constexpr unsigned kResizableStyleBit = 8;
    // Close codes callers act on.
    static constexpr long kCodeQuit = 0, kCodeFinished = 1;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorAssistantWindow>& c);
    // The empty title, resizable.
    QorAssistantWindow();
    QorAssistantWindow(std::string title, bool resizable);
    // The current page is deactivated; every page hears it is deleted, the initialised
    // ones are uninitialised.
    ~QorAssistantWindow() override;

    // Pages are added before the window loads.
    void addPage(std::shared_ptr<QorAssistantPage> page) { addPage(std::move(page), false); }
    void addPage(std::shared_ptr<QorAssistantPage> page, bool small) { insertPageAtEnd(std::move(page), small); }
    void insertPageAtEnd(std::shared_ptr<QorAssistantPage> page, bool small);
    // An index outside 0 ... count is clamped to the end.
    void insertPageAtIndex(std::shared_ptr<QorAssistantPage> page, int64_t index, bool small);
    const std::vector<std::shared_ptr<QorAssistantPageInfo>>& assistantPages() const { return m_assistantPages; }
    int64_t currentPageIndex() const { return m_currentPageIndex; }
    const std::string& assistantTitle() const { return m_assistantTitle; }
    bool isAssistantResizable() const { return m_isAssistantResizable; }

    std::shared_ptr<QorAssistantPage> currentPage() const;
    bool isFirstPage() const { return m_currentPageIndex == 0; }
    bool isLastPage() const;

    // Out-of-range indexes and records without a page are ignored.
    void activatePage(int64_t index);
    void activateNextPage() { activatePage(m_currentPageIndex + 1); }
    void activatePreviousPage() { activatePage(m_currentPageIndex - 1); }

    // The assistant protocol.
    int32_t activateInfo() const override { return m_activateInfo; }
    bool activatePageByKey(const std::string& key) override;
    void setButtonSet(uint64_t set) override;
    void setButtoEnabled(uint64_t buttonId, bool enable) override;
    // The block runs on the global queue while this thread keeps the run loop going in
    // the modal-panel mode behind the progress sheet; it returns once the block has.
    void startProcessingBlock(const QorProgressWindow::Block& block, const std::string& infoText) override;

    // The window's size: the largest page plus the holder's borders.
    void recalculateFrameSize();

    void onQuitPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onPrevPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onNextPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool previousPagePressed();
    bool nextPagePressed();
    // Every page hears closeWillBePressed, then the sheet ends with the code (or the
    // window closes).
    void closeWithCode(long code);

    bool savePictureButtonIsVisible() const { return m_savePictureButtonIsVisible; }
    void setSavePictureButtonIsVisible(bool visible);
    void updateSavePictureButtonState();
    void savePicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // "%1$@: %2$@" fills in the assistant's and the page's titles; none: the page's title.
    const std::optional<std::string>& titleFormat() const { return m_titleFormat; }
    void setTitleFormat(std::optional<std::string> format) { m_titleFormat = std::move(format); }
    const std::string& helpIdentifier() const { return m_helpIdentifier; }
    void setHelpIdentifier(std::string id) { m_helpIdentifier = std::move(id); }

    std::shared_ptr<QorPlatform::AppKit::Button> button1() const { return m_button1.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> button2() const { return m_button2.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> button3() const { return m_button3.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> stepTitleLarge() const { return m_stepTitleLarge.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> stepTitleSmall() const { return m_stepTitleSmall.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Box> innerHolderLarge() const { return m_innerHolderLarge.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Box> innerHolderSmall() const { return m_innerHolderSmall.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> helpBtn() const { return m_helpBtn.lock(); }

    // Sizes the window, sets its resizable bit, shows page 0 and the title.
    void WindowDidLoad() override;

private:
    void ShowInHolder(const std::shared_ptr<QorAssistantPage>& page, bool small);

    std::vector<std::shared_ptr<QorAssistantPageInfo>> m_assistantPages;
    int64_t m_currentPageIndex = -1;
    std::string m_assistantTitle;
    bool m_isAssistantResizable = true;
    bool m_savePictureButtonIsVisible = false;
    int32_t m_activateInfo = kShownAgain;
    std::optional<std::string> m_titleFormat;
    std::string m_helpIdentifier;
    // The page that has had activatePage and not yet deactivatePage.
    std::weak_ptr<QorAssistantPage> m_activePage;
    std::weak_ptr<QorPlatform::AppKit::Button> m_button1, m_button2, m_button3, m_helpBtn;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_stepTitleLarge, m_stepTitleSmall;
    std::weak_ptr<QorPlatform::AppKit::Box> m_innerHolderLarge, m_innerHolderSmall;
};

void RegisterAssistantWindowLayout();
