#pragma once
// Reading a machine medium (an embroidery stick, a floppy disk or a folder in its place)
// back into VP3 files: the folder sheet, the reading thread and its file names. The
// thread reaches the main thread only through hand-overs its owner can stop, so the
// owner may ask it to stop and join it from the main thread.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2Settings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

namespace QorPlatform::AppKit {
class Button;
class TextField;
class Window;
} // namespace QorPlatform::AppKit

namespace QorSoftware::AtelierI {
class CDMVFolder;
}

inline constexpr const char* kReadStickOrDiskControllerLayout = "ReadStickOrDiskController";

class ReadStickOrDiskController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(ReadStickOrDiskController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ReadStickOrDiskController>& c);
    ReadStickOrDiskController();
    void WindowDidLoad() override;

    void chooseFolder(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::string& saveToPath() const { return m_saveToPath; }
    void setSaveToPath(std::string path) { m_saveToPath = std::move(path); }
    bool useUSB() const { return m_useUSB; }
    void setUseUSB(bool on) { m_useUSB = on; }
    std::shared_ptr<QorPlatform::AppKit::TextField> text() const { return m_text.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> saveToFolder() const { return m_saveToFolder.lock(); }

private:
    void End(long code);
    std::weak_ptr<QorPlatform::AppKit::TextField> m_text, m_saveToFolder;
    std::weak_ptr<QorPlatform::AppKit::Button> m_bnSaveToFolder;
    std::string m_saveToPath;
    bool m_useUSB = true;
};

namespace QorSoftware::ExportEmbroideryOSX {

enum EShvReadStick : int32_t { readUsbStick = 0, readFloppy = 1 };

// The remembered read folder of this run of the program (empty at start).
std::string SavedShvReadPath();
void SetSavedShvReadPath(std::string path);

// The name a node of the medium is saved under, before the folder and ".vp3".
std::wstring ShvReadChildName(const std::wstring& prefix, const std::wstring& name, unsigned index1Based, bool folder, bool dxw);
// One path component that stays inside the folder it is joined to: separators and
// control characters become '_', "." and ".." and empty names become "_", and it is
// cut so that it and the extension fit a file name.
std::string ShvSafeFileName(const std::wstring& name);

// What the reading thread asks the main thread for; each call waits for the answer.
struct ShvReadQuestions {
    std::function<void()> noDesignsFound;
    // True: overwrite this and every later clash of the read.
    std::function<bool()> overwriteAll;
    std::function<void(unsigned failed)> reportFailures;
};

struct ShvReadOutcome {
    bool readFailed = false, stopped = false;
    unsigned found = 0, written = 0, failed = 0;
};

// The medium's designs saved into the folder: the thread's work, without its sheet.
// A stop ends it between two designs.
ShvReadOutcome SaveMediumIntoFolder(AtelierI::CDMVFolder& medium, AtelierI::CDMVFolder* dxwMenu, const std::string& folder,
                                    const ShvReadQuestions& questions, std::stop_token stop = {});

// The path of the current output type; throws the internal error when there is none.
std::string ShvReadPath(const ExportEmbroidery2Settings& settings);

// The reading thread a page holds. Destroying it asks the thread to stop, which makes
// its waiting and later hand-overs fail at once, and then joins it.
class ShvReadThread {
public:
    ShvReadThread() = default;
    ~ShvReadThread();
    ShvReadThread(const ShvReadThread&) = delete;
    ShvReadThread& operator=(const ShvReadThread&) = delete;
    bool HoldsThread() const { return m_thread.joinable(); }
    // The work has returned (the thread may still be ending).
    bool Finished() const { return m_finished->load(); }
    void Start(std::function<void(std::stop_token)> work);
    void RequestStop() { m_thread.request_stop(); }
    void Join();

private:
    std::shared_ptr<std::atomic<bool>> m_finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread m_thread;
};

// Shows the folder sheet on the parent window; on OK starts the reading thread in the
// slot, which must be empty. Returns at once.
void ShvReadDiskWithType(EShvReadStick type, const std::shared_ptr<ExportEmbroidery2Settings>& settings,
                         const std::shared_ptr<QorPlatform::AppKit::Window>& parent, const std::shared_ptr<ShvReadThread>& thread);

} // namespace QorSoftware::ExportEmbroideryOSX

void RegisterReadStickOrDiskLayout();
