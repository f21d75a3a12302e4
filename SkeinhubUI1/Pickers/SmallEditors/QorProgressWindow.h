#pragma once
// A progress sheet on the key window while a block of work runs to completion inside the
// call that starts it: a spinner with an information text, or a bar that advances one
// step at a time. The controls are drawn at once from inside the block (the main thread
// is busy), or, for a block run in the background, from the main thread's run loop; the
// sheet closes afterwards from the main queue.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class ProgressIndicator;
}

class __attribute__((visibility("default"))) QorProgressWindow : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QorProgressWindow, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QorProgressWindow";
    using Block = std::function<void(const std::shared_ptr<QorProgressWindow>&)>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorProgressWindow>& c);
    QorProgressWindow();

    // Each makes a new controller and runs the block with it.
    static void startProcessingBlock(const Block& block, const std::string& infoText);
    static void startProcessingBlock(const Block& block, uint64_t numberOfSteps);
    void startProcessingBlockWithText(const Block& block, const std::string& infoText);
    void startProcessingBlockWithSteps(const Block& block, uint64_t numberOfSteps);
    // The block runs once on the global queue while this, the main, thread runs the run
    // loop in the modal-panel mode behind the sheet, so the sheet draws and that mode's
    // timers fire; returns once the block has, rethrowing what it threw. The block may
    // touch no view (debug builds check it): its setInfoText and stepIt reach the sheet
    // through the main queue.
    static void startProcessingBlockInBackground(const Block& block, const std::string& infoText);

    const std::string& infoText() const { return m_infoText; }
    // Redraws the sheet at once.
    void setInfoText(std::string text);
    // False: the spinner; true: the stepped bar.
    bool progressMode() const { return m_progressMode; }
    uint64_t numberOfSteps() const { return m_numberOfSteps; }
    // One step of the bar, drawn at once.
    void stepIt();
    void processingBlockFinished();
    void progressWindowDidEnd(const std::shared_ptr<QorPlatform::AppKit::Window>& window, long returnCode, void* context);

    std::shared_ptr<QorPlatform::AppKit::ProgressIndicator> ctrlProgress() const { return m_ctrlProgress.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ProgressIndicator> ctrlProgressBar() const { return m_ctrlProgressBar.lock(); }

    // Shows the one control of the mode and starts it.
    void WindowDidLoad() override;

private:
    void ShowSheet();
    void Run(const Block& block);
    void RunInBackground(const Block& block);
    void Redraw();
    std::string m_infoText;
    bool m_progressMode = false;
    uint64_t m_numberOfSteps = 0;
    std::weak_ptr<QorPlatform::AppKit::ProgressIndicator> m_ctrlProgress, m_ctrlProgressBar;
};

void RegisterProgressWindowLayout();
