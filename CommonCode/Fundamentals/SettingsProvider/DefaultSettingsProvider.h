#pragma once
// The standard provider: a fixed key table resolved against the system data root
// (installed with the suite) and the user data root (the user's own files).
#include "Fundamentals/SettingsProvider/ISettingsProvider.h"

#include <string>

namespace QorSoftware::SettingsProvider {

class DefaultSettingsProvider : public SettingsProviderBase {
public:
    // Finds both roots and creates the user's "System" folder and "user.sqlite".
    explicit DefaultSettingsProvider(bool flag);

    const wchar_t* GetSystemFilePathW(const char* key) override;
    ISettingsProvider* Clone() const override;
    void Release() override;
    bool CheckFileExistsB(const char* key) override;

    const std::wstring& SystemRoot() const { return m_systemRoot; }
    const std::wstring& UserRoot() const { return m_userRoot; }
    const std::wstring& FrameworksFolder() const { return m_frameworksFolder; }
    bool Flag() const { return m_flag; }

private:
    std::wstring m_systemRoot;
    std::wstring m_userRoot;
    std::wstring m_frameworksFolder;
    bool m_flag;
};

// The caller owns the result and frees it with Release.
ISettingsProvider* MakeSettingsProvider(bool flag);

} // namespace QorSoftware::SettingsProvider
