#pragma once
// The hoop catalogue file: an SQLite file "desktop_hoops_NN_NNNN.db" of the user's hoop
// folder whose table `files` holds the catalogue's JSON documents and one outline text
// per graphic. The store keeps the newest such file open read-only and answers from
// built-in fallback texts for what the file lacks. One store per process.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace QorSoftware::Hoops::Sqlite {

// Receives the bytes (valid during the call only) exactly once per request.
using HoopDataCallbackFn = void (*)(const unsigned char* bytes, std::uint32_t count, void* context);

enum InitializeResult : int { kHoopsOpen = 0, kHoopsNoFolder = 1, kHoopsCannotInstall = 2, kHoopsNoCatalogue = 3 };

class IHoopsInSqliteDB {
public:
    virtual ~IHoopsInSqliteDB() = default;
    // "<name>.json", lower-cased, from the open file or the fallback; always true.
    virtual bool GetJson(const char* name, void* context, HoopDataCallbackFn callback) = 0;
    // "<graphic id>.xaml.txt", lower-cased, the same way.
    virtual bool GetXamlTxt(const char* graphicId, void* context, HoopDataCallbackFn callback) = 0;
    // Opens the file read-only and switches to it; false keeps the open one.
    virtual bool SetDatabaseFilepath(const std::wstring& path) = 0;
    // Prepares the folder, installs the built-in file when missing, opens the newest
    // file and, with an index address, starts the update check.
    virtual int Initialize(const std::wstring& folder, std::uint32_t version, const unsigned char* builtIn,
                           std::size_t builtInLength, const std::string& indexAddress) = 0;
};

class CHoopsInSqliteDB : public IHoopsInSqliteDB {
public:
    CHoopsInSqliteDB() = default;
    ~CHoopsInSqliteDB() override;
    CHoopsInSqliteDB(const CHoopsInSqliteDB&) = delete;
    CHoopsInSqliteDB& operator=(const CHoopsInSqliteDB&) = delete;

    bool GetJson(const char* name, void* context, HoopDataCallbackFn callback) override;
    bool GetXamlTxt(const char* graphicId, void* context, HoopDataCallbackFn callback) override;
    bool SetDatabaseFilepath(const std::wstring& path) override;
    int Initialize(const std::wstring& folder, std::uint32_t version, const unsigned char* builtIn,
                   std::size_t builtInLength, const std::string& indexAddress) override;

private:
    bool Get(const std::string& fileName, void* context, HoopDataCallbackFn callback);

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

// Whether the whole name is desktop_hoops_, two digits, "_", four digits and ".db".
bool IsHoopCatalogueFileName(const std::string& name);
// Whether a catalogue file name sorts after another: bytewise over the common length,
// the longer one after when that part is equal.
bool IsNewerCatalogueName(const std::string& name, const std::string& than);

// The process-wide store, made (and initialised with the hoop folder) on first use.
IHoopsInSqliteDB* GetHoopsInSqliteDB();
// $XDG_DATA_HOME (default ~/.local/share) + "Skeinhub/Dirozarida1/Hoops", created when
// missing; empty when it cannot be made.
std::wstring GetBaseFolderForMacOS();
// The built-in text of a file name; empty for a name without one.
std::string GetFallback(const std::string& fileName);

} // namespace QorSoftware::Hoops::Sqlite
