#pragma once
// A scratch folder per test for descriptor files, and a settings provider that maps
// keys to folders of the test's choosing.
#include "Fundamentals/SettingsProvider/ISettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace QorTest {

class ScratchFolder {
public:
    ScratchFolder() : m_folder("qor-resources"), m_root(m_folder.path()) {}

    const std::filesystem::path& root() const { return m_root; }
    std::string path(const std::string& relative) const { return (m_root / relative).string(); }
    std::wstring wpath(const std::string& relative) const { return (m_root / relative).wstring(); }

    // Writes the file, creating its folders.
    std::string write(const std::string& relative, const std::string& content) const
    {
        const auto p = m_root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    void mkdir(const std::string& relative) const { std::filesystem::create_directories(m_root / relative); }

private:
    TempFolder m_folder;
    std::filesystem::path m_root;
};

// A descriptor of the given kind text with display name, UUID and associated files
// (each written as an empty file beside it unless missing is set).
inline std::string Descriptor(const std::string& type, const std::string& uuid, const std::string& name,
                              const std::map<std::string, std::string>& files = {}, const std::string& extra = {})
{
    std::string text = "{\n\"qorres\":{\n\"displayName\":{\n\"en\":\"" + name + "\"\n}\n,\"UUID\":\"" + uuid + "\"\n";
    if (!type.empty())
        text += ",\"type\":\"" + type + "\"\n";
    if (!files.empty()) {
        text += ",\"associatedFiles\":{\n";
        bool first = true;
        for (const auto& [k, v] : files) {
            text += std::string(first ? "" : ",") + "\"" + k + "\":\"" + v + "\"\n";
            first = false;
        }
        text += "}\n";
    }
    text += extra;
    text += "}\n}\n";
    return text;
}

class MapSettingsProvider : public QorSoftware::SettingsProvider::ISettingsProvider {
public:
    explicit MapSettingsProvider(std::map<std::string, std::wstring> paths) : m_paths(std::move(paths)) {}
    const wchar_t* GetSystemFilePathW(const char* key) override
    {
        const auto it = m_paths.find(key);
        return it == m_paths.end() ? nullptr : it->second.c_str();
    }
    ISettingsProvider* Clone() const override { return new MapSettingsProvider(m_paths); }
    void Release() override { delete this; }
    bool CheckFileExistsB(const char*) override { return false; }

private:
    std::map<std::string, std::wstring> m_paths;
};

inline void InstallSettings(std::map<std::string, std::wstring> paths)
{
    QorSoftware::SettingsProvider::Singleton::Lock lock;
    lock.set(MapSettingsProvider(std::move(paths)));
}

} // namespace QorTest
