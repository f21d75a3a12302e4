#pragma once
// Points $XDG_CONFIG_HOME at a fresh folder for one test and puts it back afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace QorTest {

class ScopedConfigFolder {
public:
    ScopedConfigFolder()
    {
        char pattern[] = "/tmp/qor-config-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_folder = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    ~ScopedConfigFolder()
    {
        if (m_old)
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    ScopedConfigFolder(const ScopedConfigFolder&) = delete;
    ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

    const std::string& path() const { return m_folder; }

private:
    std::string m_folder;
    std::optional<std::string> m_old;
};

} // namespace QorTest
