#pragma once
// The stitch editor started headless as its program starts it, in a home,
// configuration and data folder of the test's own.
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Doc/DocumentController.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Modify::Testing {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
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

class ModifyTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ModifyTest();
    ~ModifyTest() override;
    // The program's launch with these files.
    void Launch(const std::vector<std::string>& files);
    std::shared_ptr<Document> Doc(size_t i = 0);
    std::vector<std::shared_ptr<Document>> Docs();
    std::string Home(const std::string& below) const { return m_home.path().string() + below; }
    std::string Temp(const std::string& name) const { return m_files.path().string() + "/" + name; }
    // The sample copied into the test's folder.
    std::string Flower();

    std::shared_ptr<ProgramDelegate> delegate;

private:
    QorTest::TempFolder m_home{"qor-modify-home"};
    QorTest::TempFolder m_files{"qor-modify-files"};
    ScopedVariable m_homeVariable{"HOME", m_home.path().string()};
    ScopedVariable m_dataVariable{"XDG_DATA_HOME", m_home.path().string() + "/data"};
    ScopedVariable m_stateVariable{"XDG_STATE_HOME", m_home.path().string() + "/state"};
};

} // namespace Modify::Testing
