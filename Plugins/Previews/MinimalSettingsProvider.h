#pragma once
// The settings provider of the previews: every key answers an empty path and no keyed
// file exists, so a preview reads nothing of the user's folders.
#include "Fundamentals/SettingsProvider/ISettingsProvider.h"

#include <string>

namespace QorSoftware::Previews {

class MinimalSettingsProvider final : public SettingsProvider::ISettingsProvider {
public:
    const wchar_t* GetSystemFilePathW(const char*) override { return m_empty.c_str(); }
    ISettingsProvider* Clone() const override { return new MinimalSettingsProvider(*this); }
    void Release() override { delete this; }
    bool CheckFileExistsB(const char*) override { return false; }

private:
    std::wstring m_empty;
};

// Installs it as the process's provider, once per process (concurrent first calls
// wait for the one installation).
void InitSettingsProvider_Once();

} // namespace QorSoftware::Previews
