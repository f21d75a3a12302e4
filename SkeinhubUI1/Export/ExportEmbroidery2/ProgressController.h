#pragma once
// The sheet with a line of text and a bar shown while SHV designs are written to or
// read from a machine disk; and the progress object that drives it from any thread.
#include "Platform/AppKit/Controllers.h"

#include <memory>
#include <stop_token>
#include <string>

namespace QorPlatform::AppKit {
class ProgressIndicator;
class TextField;
class Window;
} // namespace QorPlatform::AppKit

inline constexpr const char* kProgressControllerLayout = "ProgressController";

class ProgressController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(ProgressController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ProgressController>& c);
    ProgressController() : WindowController(kProgressControllerLayout) {}
    void WindowDidLoad() override;

    // Before any range is announced the bar's minimum is below 0: the first range
    // replaces the placeholder, later ones add to it.
    void incrementProgressValue(int32_t n);
    void incrementProgressRange(int32_t n);

    // The steps so far; the bar shows them within its range.
    double progressValue() const { return m_value; }
    std::shared_ptr<QorPlatform::AppKit::TextField> text() const { return m_text.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ProgressIndicator> progress() const { return m_progress.lock(); }

private:
    std::weak_ptr<QorPlatform::AppKit::TextField> m_text;
    std::weak_ptr<QorPlatform::AppKit::ProgressIndicator> m_progress;
    double m_value = 0;
};

namespace QorSoftware::ExportEmbroideryOSX {

// Callable from any thread: every change of the sheet is handed to the main thread and
// waited for. The sheet shows on the first call and ends when the object goes.
class IProgressForSHV {
public:
    virtual ~IProgressForSHV() = default;
    virtual void InitUI() = 0;
    virtual void StepProgress(int n) = 0;
    virtual void AddProgressRange(int n) = 0;
    virtual void SetText(const std::string& text) = 0;
};

// Once stop is requested every hand-over fails at once (HandOverStopped) and the sheet
// is ended later by the main queue.
std::unique_ptr<IProgressForSHV> MakeProgressForSHV(const std::shared_ptr<QorPlatform::AppKit::Window>& parent,
                                                    std::stop_token stop = {});

} // namespace QorSoftware::ExportEmbroideryOSX

void RegisterProgressControllerLayout();
