/*
 * Serves hoop documents by file name from a read-only SQLite catalogue, falling back to texts
 * compiled into the library when no catalogue is open or the row is missing. Initialize prepares
 * the folder, installs the built-in file if needed, opens the newest catalogue and may queue an
 * update check, which later calls SetDatabaseFilepath from another thread. For that reason Get and
 * SetDatabaseFilepath share one mutex around the connection. Catalogue names have a fixed form, so
 * that comparing them as text orders them by age.
 */
#include "Hoops/hoops-sqlite/HoopsInSqliteDB.h"

#include "Databases/Sqlite3Scope.h"
#include "Databases/UriEncodePath.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Hoops/HoopsUpdate.h"
#include "Hoops/hoops-sqlite/BuiltInHoopTexts.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StandardFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>

namespace QorSoftware::Hoops::Sqlite {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCataloguePrefix = "desktop_hoops_";
constexpr const char* kCatalogueSuffix = ".db";
constexpr std::size_t kSeriesDigits = 2;
constexpr std::size_t kNumberDigits = 4;
constexpr std::uint32_t kBuiltInSeries = 1;
constexpr const char* kReadOnlyQuery = "?mode=ro";
constexpr mode_t kOwnerReadOnly = 0400;

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool AllDigits(const std::string& text, std::size_t at, std::size_t count)
{
    for (std::size_t i = at; i < at + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

// Demands the exact form, 24 characters as in desktop_hoops_01_0001.db. The length is tested
// first, which keeps the fixed positions below inside the name.
bool IsHoopCatalogueFileName(const std::string& name)
{
    const std::string prefix = kCataloguePrefix, suffix = kCatalogueSuffix;
    const std::size_t length = prefix.size() + kSeriesDigits + 1 + kNumberDigits + suffix.size();
    if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::size_t series = prefix.size(), number = series + kSeriesDigits + 1;
    return AllDigits(name, series, kSeriesDigits) && name[series + kSeriesDigits] == '_' &&
           AllDigits(name, number, kNumberDigits) && name.compare(number + kNumberDigits, suffix.size(), suffix) == 0;
}

// Compares bytes, which matches number order because the digits are zero-padded: 0010 beats 0009,
// and series 02 beats any number of series 01. Equal names are not newer. If one name begins with
// the other, the longer is newer.
bool IsNewerCatalogueName(const std::string& name, const std::string& than)
{
    const std::size_t common = std::min(name.size(), than.size());
    const int order = name.compare(0, common, than, 0, common);
    return order > 0 || (order == 0 && name.size() > than.size());
}

std::string GetFallback(const std::string& fileName)
{
    static const std::map<std::string, const char*> texts = {
        {"hoops.json", BuiltIn::kFallback_hoops},
        {"manufacturers.json", BuiltIn::kFallback_manufacturers},
        {"machines.json", BuiltIn::kFallback_machines},
        {"graphics.json", BuiltIn::kFallback_graphics},
        {"version.json", BuiltIn::kFallback_version},
        {BuiltIn::kFallbackOutlineName, BuiltIn::kFallbackOutline},
    };
    const auto it = texts.find(fileName);
    return it == texts.end() ? std::string() : std::string(it->second);
}

CHoopsInSqliteDB::~CHoopsInSqliteDB()
{
    if (m_db != nullptr)
        sqlite3_close(m_db);
}

bool CHoopsInSqliteDB::GetJson(const char* name, void* context, HoopDataCallbackFn callback)
{
    // Lower-cased because the lookup compares names exactly, so catalogue rows need lower-case
    // names. A null name becomes ".json".
    return Get(LowerAscii(std::string(name ? name : "") + ".json"), context, callback);
}

bool CHoopsInSqliteDB::GetXamlTxt(const char* graphicId, void* context, HoopDataCallbackFn callback)
{
    return Get(LowerAscii(std::string(graphicId ? graphicId : "") + ".xaml.txt"), context, callback);
}

// The callback runs under the lock, which keeps SetDatabaseFilepath from closing the connection
// while its bytes are in use. The bytes belong to the statement or to a local string, so the
// callback has to copy what it wants to keep. An unknown name still returns true, after a callback
// with length 0.
bool CHoopsInSqliteDB::Get(const std::string& fileName, void* context, HoopDataCallbackFn callback)
{
    std::lock_guard lock(m_mutex);
    if (m_db != nullptr) {
        Data::Statement row(m_db, "SELECT size, file FROM files WHERE filename=?");
        if (row.Bind({fileName}) && row.Step() == SQLITE_ROW) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row.Get(), 1));
            const std::int64_t available = sqlite3_column_bytes(row.Get(), 1);
            // A size beyond the stored bytes never hands out bytes that are not there.
            const std::int64_t count = std::clamp<std::int64_t>(row.Int(0), 0, available);
            callback(bytes, static_cast<std::uint32_t>(count), context);
            return true;
        }
    }
    const std::string fallback = GetFallback(fileName);
    callback(reinterpret_cast<const unsigned char*>(fallback.data()), static_cast<std::uint32_t>(fallback.size()),
             context);
    return true;
}

bool CHoopsInSqliteDB::SetDatabaseFilepath(const std::wstring& path)
{
    std::lock_guard lock(m_mutex);
    const auto url = UriEncodePath(WidePathToUtf8(path).c_str());
    if (!url)
        return false;
    sqlite3* db = nullptr;
    const std::string address = *url + kReadOnlyQuery;
    if (sqlite3_open_v2(address.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The old connection is closed only once the new one is open, so a failed switch leaves the
    // store reading its present file. Get finishes its statements under the same lock, so none is
    // open on it here.
    if (m_db != nullptr)
        sqlite3_close(m_db);
    m_db = db;
    return true;
}

int CHoopsInSqliteDB::Initialize(const std::wstring& folder, std::uint32_t version, const unsigned char* builtIn,
                                 std::size_t builtInLength, const std::string& indexAddress)
{
    std::error_code error;
    const fs::path dir = fs::path(WidePathToUtf8(folder));
    if (folder.empty() || (!fs::is_directory(dir, error) && (!fs::create_directories(dir, error) || error)))
        return kHoopsNoFolder;
    if (builtIn != nullptr) {
        char name[64];
        // The remainder and the padding keep the number at four digits, so the scan below accepts
        // the name: version 7 gives desktop_hoops_01_0007.db, and 12345 gives 2345.
        std::snprintf(name, sizeof name, "%s%02u_%04u%s", kCataloguePrefix, kBuiltInSeries, version % 10000u,
                      kCatalogueSuffix);
        const fs::path target = dir / name;
        if (!fs::exists(target, error)) {
            // Written whole or not at all, then made read-only.
            if (!QorPlatform::Foundation::WriteFileAtomically(target.string(),
                                                              std::span<const std::uint8_t>(builtIn, builtInLength)) ||
                ::chmod(target.c_str(), kOwnerReadOnly) != 0)
                return kHoopsCannotInstall;
        }
    }
    // The scan covers the installed file and earlier downloads alike, so a downloaded 0005 wins
    // over a built-in 0001. A folder that cannot be read yields no entries and ends in
    // kHoopsNoCatalogue.
    std::string newest;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (IsHoopCatalogueFileName(name) && (newest.empty() || IsNewerCatalogueName(name, newest)))
            newest = name;
    }
    if (newest.empty() || !SetDatabaseFilepath(makeWString((dir / newest).string())))
        return kHoopsNoCatalogue;
    // Comes last because the check needs the name now open to judge what is newer.
    if (!indexAddress.empty())
        StartHoopUpdateCheckOnThread(*this, indexAddress, folder, newest);
    return kHoopsOpen;
}

IHoopsInSqliteDB* GetHoopsInSqliteDB()
{
    // The first call opens whatever catalogue the folder holds; the null bytes and the empty
    // address mean that nothing is installed and no check starts. The result is not tested,
    // because without a catalogue Get still answers from the fallbacks. The object is not deleted,
    // so a queued check can keep its pointer.
    static CHoopsInSqliteDB* const store = [] {
        auto* s = new CHoopsInSqliteDB(); // lives as long as the process
        s->Initialize(GetBaseFolderForMacOS(), 0, nullptr, 0, std::string());
        return s;
    }();
    return store;
}

// An empty result stands for failure, and Initialize answers it with kHoopsNoFolder. A folder that
// already exists is no error.
std::wstring GetBaseFolderForMacOS()
{
    const std::string base = QorPlatform::Foundation::UserDataFolder();
    if (base.empty())
        return {};
    const fs::path folder = fs::path(base) / "Skeinhub" / "Dirozarida1" / "Hoops";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        QorPlatform::Foundation::Log("Error creating directory: %s", error ? error.message().c_str() : "not a folder");
        return {};
    }
    return makeWString(folder.string());
}

} // namespace QorSoftware::Hoops::Sqlite
