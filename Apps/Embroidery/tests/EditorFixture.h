#pragma once
// The editor started headless as its program starts it, in a home, configuration and
// data folder of the test's own.
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/AppDocumentController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Studio::Testing {

// Sets an environment variable for the fixture's life.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The editor's settings provider, put back after a test that installs its own.
class KeptSettingsProviderForEditor {
public:
    KeptSettingsProviderForEditor()
    {
        QorSoftware::SettingsProvider::Singleton::Lock lock;
        m_kept = lock.get()->Clone();
    }
    ~KeptSettingsProviderForEditor()
    {
        QorSoftware::SettingsProvider::Singleton::Lock lock;
        lock.set(*m_kept);
        m_kept->Release();
    }
    KeptSettingsProviderForEditor(const KeptSettingsProviderForEditor&) = delete;
    KeptSettingsProviderForEditor& operator=(const KeptSettingsProviderForEditor&) = delete;

private:
    QorSoftware::SettingsProvider::ISettingsProvider* m_kept = nullptr;
};

// The saved file read back through the engine, null when it does not open.
std::shared_ptr<EmbroideryEditing::CEditingWindowDocument> ReadBackThroughTheEngine(const std::string& path);

// A user font of three files in the folder, as the suite writes them.
void WriteUserFont(const std::filesystem::path& folder, const std::string& name, const std::string& uuid);

class EditorTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    EditorTest();
    ~EditorTest() override;
    // The program's launch with these arguments (files and options as on its command line).
    void Launch(const std::vector<std::string>& arguments);
    // A copy of the file in the test's folder, launched with and settled; its window.
    std::shared_ptr<EmbroideryWindowsController> LaunchWithCopyOf(const std::string& sample);
    std::shared_ptr<EmbroideryDocument> Document(size_t i = 0);
    std::vector<std::shared_ptr<EmbroideryDocument>> Documents();
    std::shared_ptr<AppDocumentController> Controller();
    // The file opened and shown through the document controller, as Open… does.
    std::shared_ptr<EmbroideryDocument> OpenFile(const std::string& path);
    // A project of the designs written as a file of the test's and opened.
    std::shared_ptr<EmbroideryDocument> OpenWith(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                                 const std::string& name = "Project.qh4");
    // The Edit menu's first item as the user reads it; empty while it is disabled.
    static std::string UndoTitle();
    std::string Home(const std::string& below) const { return m_home.path().string() + below; }
    std::string Temp(const std::string& name) const { return m_files.path().string() + "/" + name; }
    // A help table of one entry (KeyboardShortcuts, 77); pages opened and tables loaded
    // are kept; the generic logging switch as given, nothing in the program's domain.
    static Services::HelpEnvironment RecordingHelpEnvironment(std::vector<std::string>& opened,
                                                              std::vector<std::string>* downloads, bool logging);

    std::shared_ptr<AppDelegate> delegate;

private:
    QorTest::TempFolder m_home{"qor-editor-home"};
    QorTest::TempFolder m_files{"qor-editor-files"};
    ScopedEnvironment m_homeVariable{"HOME", m_home.path().string()};
    ScopedEnvironment m_dataVariable{"XDG_DATA_HOME", m_home.path().string() + "/data"};
    ScopedEnvironment m_stateVariable{"XDG_STATE_HOME", m_home.path().string() + "/state"};
    ScopedEnvironment m_runtimeVariable{"XDG_RUNTIME_DIR", m_home.path().string()};
};

} // namespace QorSoftware::Studio::Testing
