/*
 * Keeps one settings provider for the whole process behind a critical section. A Lock enters the
 * section for its lifetime, and its methods then use the shared state without locking again. The
 * first get() installs a default provider through set(), which stores a clone, and later calls
 * return that one until set() replaces it.
 */
#include "Fundamentals/SettingsProvider/Singleton.h"

#include "Fundamentals/CriticalSection.h"
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/TextConversions.h"

#include <memory>

namespace QorSoftware::SettingsProvider {

namespace {

// Function-local statics: built on first use even from another file's static
// initializer, destroyed at exit in reverse order (provider first, then the lock).
CriticalSection& section()
{
    static CriticalSection cs("SettingsProviderCS");
    return cs;
}

// Both members change together in set(), so raw is the pointer that owner holds. A null raw means
// that nothing has been installed yet.
struct Installed {
    std::shared_ptr<ISettingsProvider> owner;
    ISettingsProvider* raw = nullptr;
};

Installed& installed()
{
    // Called only for its effect: the section is complete before the state is built, which gives
    // the order of destruction described above.
    section();
    static Installed state;
    return state;
}

// Builds the section when the library is loaded, as the suite does.
const bool s_sectionBuilt = (installed(), true);

} // namespace

namespace Singleton {

Lock::Lock() { section().enter(); }

Lock::~Lock() { section().leave(); }

ISettingsProvider* Lock::get()
{
    // The temporary dies at the end of this block; what stays installed is the clone made by
    // set().
    if (installed().raw == nullptr) {
        DefaultSettingsProvider temporary(true);
        set(temporary);
    }
    return installed().raw;
}

ISettingsProvider* Lock::get_no_init() { return installed().raw; }

void Lock::set(const ISettingsProvider& provider)
{
    // Cloning comes before the swap, so an exception here leaves the installed provider in place,
    // and passing the installed provider itself also works.
    ISettingsProvider* clone = provider.Clone();
    std::shared_ptr<ISettingsProvider> owner(clone, [](ISettingsProvider* p) {
        if (p != nullptr)
            p->Release();
    });
    installed().owner.swap(owner);
    installed().raw = clone;
    // `owner` now holds the previous provider and releases it here.
}

} // namespace Singleton

// Kept by hand beside the default provider's key table, so a new key has to be added to both to be
// listed. The two SysProjITH keys resolve there but are not in this list.
std::vector<std::string> ListOfQorSettingsProviderKeys()
{
    return {"SystemMotifsDb",
            "UserMotifsDb",
            "SystemThreadsDb",
            "UserThreadsDb",
            "BorderShapes",
            "DireveShapes",
            "SystemFills",
            "UserFillsDb",
            "SysFillsIconify",
            "SysFontsRootFolder",
            "UsrFontsRootFolder",
            "SysFramesRootFolder",
            "SysFlourishesRootFolder",
            "SysSuperDesignsRootFolder",
            "SysBackgroundRootFolder",
            "UsrBackgroundRootFolder",
            "SysAlternativeColours",
            "SysMonogramDefault",
            "UserMonogramUserDefault",
            "UsrSystemRootFolder",
            "BeadsSystemRootFolder",
            "BeadsDesignsSystemRootFolder",
            "RibbonDesignsSystemRootFolder",
            "YarnDesignsSystemRootFolder",
            "PearlDesignsSystemRootFolder",
            "SysMiniPicsFolder",
            "SysTapestrixFontsRootFolder",
            "UsrTapestrixFontsRootFolder",
            "SysTapestrixPatternsRootFolder",
            "UsrTapestrixPatternsRootFolder",
            "SysPocoHttpsCertificatesFilePath"};
}

std::string NSSettingsProviderPath(const char* key)
{
    std::wstring path;
    {
        // The text belongs to the provider, which another thread may replace once the lock is
        // gone, so it is copied inside this block.
        Singleton::Lock lock;
        const wchar_t* p = lock.get()->GetSystemFilePathW(key);
        if (p != nullptr)
            path = p;
    }
    std::string utf8;
    for (wchar_t c : path)
        AppendUtf8(static_cast<unsigned int>(c), utf8);
    return utf8;
}

} // namespace QorSoftware::SettingsProvider
