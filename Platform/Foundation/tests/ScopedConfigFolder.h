/*
 * Saves the variable's value on entry and restores it on exit, so nested scopes must end in
 * reverse order; the environment belongs to the whole process.
 */
#pragma once
// Points $XDG_CONFIG_HOME at a fresh folder for one test and puts it back afterwards.
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace QorTest {

class ScopedConfigFolder {
public:
    ScopedConfigFolder()
    {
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
    }
    ScopedConfigFolder(const ScopedConfigFolder&) = delete;
    ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

    const std::string& path() const { return m_folder; }

private:
    TempFolder m_temp{"qor-config"};
    // Must stay below m_temp: members are initialised in declaration order, and this one reads its
    // path.
    std::string m_folder = m_temp.path().string();
    // Empty when the variable was unset, which differs from set but blank.
    std::optional<std::string> m_old;
};

} // namespace QorTest
