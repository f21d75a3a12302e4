#pragma once
// The sheet that waits while another program of the suite edits a picture: it says what
// is going on, can bring the editing program to the front, and ends with Finish (1),
// Cancel (0) or when the editor ends the session (0).
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace QorPlatform::AppKit {
class Button;
}

// Brings the program of the process id to the front; false when the desktop refuses or
// no such program runs. The default asks the desktop for this process's own windows
// only; a program may install a fuller one.
using ProgramActivator = std::function<bool(pid_t pid)>;
__attribute__((visibility("default"))) void InstallProgramActivator(ProgramActivator activator);
__attribute__((visibility("default"))) bool ActivateProgramWithPid(pid_t pid);

class __attribute__((visibility("default"))) EditFileInSheet : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(EditFileInSheet, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "EditFileInSheet";
    static constexpr long kFinishCode = 1, kCancelCode = 0;

    static void Describe(QorPlatform::Foundation::ClassBuilder<EditFileInSheet>& c);
    EditFileInSheet();

    std::string statusLabelText() const;
    void setStatusLabelText(std::string text);
    // At once on the main thread, else queued for it.
    void updateStatusTextOnMainThread(std::string text);
    uint32_t pidOfEditingApplication() const { return m_pid; }
    void setPidOfEditingApplication(uint32_t pid);
    bool hasPidOfEditingApplication() const { return m_pid != 0; }
    const std::string& helpId() const { return m_helpId; }
    void setHelpId(std::string id) { m_helpId = std::move(id); }

    void WindowDidLoad() override;
    void clickShowMe(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickFinish(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void doCancel();
    void finishAsEndingInEditor();

    std::weak_ptr<QorPlatform::AppKit::Button> helpButton;

private:
    mutable std::mutex m_textMutex;
    std::string m_statusLabelText;
    uint32_t m_pid = 0;
    std::string m_helpId;
};
