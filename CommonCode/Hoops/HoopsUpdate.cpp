/*
 * Fetches an index, downloads a newer hoop catalogue named in it, checks the file and switches the
 * running store to it. InitializeHoopsOnMac picks the index address, registers the alert observer
 * and hands the built-in bytes to the store, whose Initialize queues CheckForHoopUpdate in the
 * background. The check notifies observers on its own thread, so the alert has to move to the main
 * queue. The hosts and the alert are process-wide state; hosts have to be set before start-up,
 * because the address is read there once.
 */
#include "Hoops/HoopsUpdate.h"

#include "Fundamentals/InstalledSlot.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Synchronized.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/UriEncodePath.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StandardFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace QorSoftware::Hoops::Sqlite {

namespace {

namespace fs = std::filesystem;

constexpr const char* kIndexVariable = "TAMSIN_HOOPS_UPDATE_URL";
constexpr const char* kProdPath = "/desktop-hoops/latest-hoops.txt";
constexpr const char* kQaPath = "/desktop-hoops/latest-hoops-qa.txt";
constexpr const char* kDevPath = "/desktop-hoops/latest-hoops-dev.txt";
constexpr const char* kBuiltInCatalogue = "desktop_hoops_01_0001.db";
// Initialize forms the installed file name from this number: 1 gives desktop_hoops_01_0001.db. A
// name already present is left alone, so new built-in content needs a higher number.
constexpr std::uint32_t kBuiltInVersion = 1;
constexpr double kAlertDelaySeconds = 0.2;
constexpr mode_t kOwnerReadOnly = 0400;
constexpr int kHttpOk = 200;
// The documents a downloaded catalogue file must hold, each readable as JSON.
constexpr const char* kRequiredDocuments[] = {"hoops.json", "manufacturers.json", "machines.json", "graphics.json"};

struct Hosts {
    std::string prod, qa, dev;
};
Synchronized<Hosts>& ConfiguredHosts()
{
    static Synchronized<Hosts> hosts;
    return hosts;
}
InstalledSlot<NewHoopsAlert>& Alert()
{
    static InstalledSlot<NewHoopsAlert> alert;
    return alert;
}

// An empty host stays an empty address instead of a bare path; Initialize starts no check for an
// empty address.
std::string Address(const std::string& host, const char* path) { return host.empty() ? std::string() : host + path; }

// Calls own only while the variable is unset or empty. Otherwise the variable decides for all
// three callers: with "qa", hoops_CDN_prod() returns the qa address too, and a value that is none
// of the three words is taken as the whole address.
std::string Chosen(std::string (*own)())
{
    const char* value = std::getenv(kIndexVariable);
    if (value == nullptr || value[0] == '\0')
        return own();
    const Hosts hosts = ConfiguredHosts()([](const Hosts& h) { return h; });
    const std::string v = value;
    if (v == "qa")
        return Address(hosts.qa, kQaPath);
    if (v == "prod")
        return Address(hosts.prod, kProdPath);
    if (v == "dev")
        return Address(hosts.dev, kDevPath);
    return v;
}

// The bool conversion proves that httpStatus is present before it is dereferenced. Refusing other
// statuses keeps an error page from being read as an index or a catalogue.
bool Ok(const Skeinhub::UrlRequestResult<std::string>& r) { return r && *r.httpStatus == kHttpOk; }

// Every write, the flush and the close checked.
bool WriteWhole(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // From here ok stands to the right of &&, so the flush, the sync and the close still run after
    // an earlier failure and the file does not stay open. The sync comes ahead of the caller's
    // rename.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// Opens read-only and finds the four documents, each parsing as JSON.
bool IsHoopCatalogue(const std::string& path)
{
    const auto url = UriEncodePath(path.c_str());
    if (!url)
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((*url + "?mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const char* name : kRequiredDocuments) {
        // Declared inside the loop so that it is gone before sqlite3_close, which refuses to close
        // a connection with unfinalized statements.
        Data::Statement row(db, "SELECT file FROM files WHERE filename=?");
        if (!row.Bind({std::string(name)}) || row.Step() != SQLITE_ROW) {
            ok = false;
            break;
        }
        try {
            Json::Parse(row.Text(0));
        } catch (const std::exception&) {
            ok = false;
            break;
        }
    }
    sqlite3_close(db);
    return ok;
}

} // namespace

std::string URLS::hoops_CDN_prod()
{
    return Chosen([] { return Address(ConfiguredHosts()([](const Hosts& h) { return h.prod; }), kProdPath); });
}
std::string URLS::hoops_CDN_qa()
{
    return Chosen([] { return Address(ConfiguredHosts()([](const Hosts& h) { return h.qa; }), kQaPath); });
}
std::string URLS::hoops_CDN_dev()
{
    return Chosen([] { return Address(ConfiguredHosts()([](const Hosts& h) { return h.dev; }), kDevPath); });
}

void URLS::SetHosts(std::string prod, std::string qa, std::string dev)
{
    ConfiguredHosts()([&](Hosts& h) { h = {std::move(prod), std::move(qa), std::move(dev)}; });
}

unsigned NewHoopDbNotificationCentre::AddObserver(Observer observer)
{
    std::lock_guard lock(m_mutex);
    m_observers.emplace_back(m_nextId, std::move(observer));
    return m_nextId++;
}

void NewHoopDbNotificationCentre::RemoveObserver(unsigned id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

// Copies the list under the lock and calls the observers after releasing it, so an observer may
// add or remove observers without deadlock. One removed during the round can therefore still be
// called, and one added waits for the next.
void NewHoopDbNotificationCentre::Notify(const NewHoopDbInfo& info)
{
    std::vector<std::pair<unsigned, Observer>> observers;
    {
        std::lock_guard lock(m_mutex);
        observers = m_observers;
    }
    for (const auto& [id, observer] : observers)
        observer(info);
}

NewHoopDbNotificationCentre& NewHoopDbDownloadedNotification()
{
    static NewHoopDbNotificationCentre centre;
    return centre;
}

std::pair<std::string, std::string> NewHoopDbDownloaded_Title_Msg(const std::string&)
{
    // Every language shows the English texts for now.
    return {"FORMAVI", "New hoops have been added. Restart FORMAVI Embroidery to access the new hoops."};
}

bool CheckForHoopUpdate(IHoopsInSqliteDB& store, const std::string& indexAddress, const std::wstring& folder,
                        const std::string& currentName)
{
    const auto index = Skeinhub::MakeUrlRequest()->Get(indexAddress, {}, Skeinhub::ERequestLogging::None);
    if (!Ok(index))
        return false;
    std::string name, address;
    for (std::string line : Tokenize(index.value, "\n", true)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto words = Tokenize(line, " ", false);
        // Newness is measured against currentName, not against the best line so far: with 0003
        // current, lines for 0005 and then 0004 pick 0004. The name test also keeps path
        // separators out of a name that becomes part of a path below.
        if (words.size() == 2 && IsHoopCatalogueFileName(words[0]) && IsNewerCatalogueName(words[0], currentName)) {
            name = words[0];
            address = words[1];
        }
    }
    if (name.empty() || address.empty())
        return false;
    const auto download = Skeinhub::MakeUrlRequest()->Get(address, {}, Skeinhub::ERequestLogging::None);
    if (!Ok(download))
        return false;
    // Written beside its final place under a name no scan takes for a catalogue, checked,
    // then moved into place: a truncated or foreign download never replaces the catalogue.
    const fs::path dir(WidePathToUtf8(folder));
    const fs::path target = dir / name;
    // In the same folder as the target, so the rename stays within one file system. The dot and
    // the suffix make IsHoopCatalogueFileName reject a leftover.
    const fs::path temporary = dir / ("." + name + ".download");
    std::error_code ignored;
    if (!WriteWhole(temporary.string(), download.value) || !IsHoopCatalogue(temporary.string())) {
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, ignored);
        return false;
    }
    ::chmod(target.c_str(), kOwnerReadOnly);
    // Switching comes before announcing, so observers run when the store already reads the new
    // file. If switching fails, the file stays in the folder for the next Initialize to find.
    if (!store.SetDatabaseFilepath(makeWString(target.string())))
        return false;
    NewHoopDbDownloadedNotification().Notify({name});
    return true;
}

void StartHoopUpdateCheckOnThread(IHoopsInSqliteDB& store, const std::string& indexAddress,
                                  const std::wstring& folder, const std::string& currentName)
{
    IHoopsInSqliteDB* const s = &store; // the process-wide store outlives the queue's work
    QorPlatform::Foundation::DispatchAsyncGlobal(
        [s, indexAddress, folder, currentName] { CheckForHoopUpdate(*s, indexAddress, folder, currentName); });
}

void SetNewHoopsAlert(NewHoopsAlert alert)
{
    Alert().Set(std::move(alert));
}

void InitializeHoopsOnMac()
{
    // The first call already opens the newest catalogue in the folder, if there is one. The early
    // returns below keep that state but skip both the built-in file and the update check.
    IHoopsInSqliteDB* store = GetHoopsInSqliteDB();
    const std::string indexAddress = URLS::hoops_CDN_prod();
    const std::wstring folder = GetBaseFolderForMacOS();
    if (folder.empty())
        return;
    const fs::path builtIn =
        fs::path(QorPlatform::Foundation::InstallDataFolder()) / "Skeinhub" / "Dirozarida1" / "Hoops" / kBuiltInCatalogue;
    std::ifstream in(builtIn, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof())
        return;
    if (bytes.empty())
        return;
    // The static keeps repeated calls from adding a second observer, and so a second alert. It is
    // registered before Initialize, which may start a check that notifies at once.
    static const unsigned observer = NewHoopDbDownloadedNotification().AddObserver([](const NewHoopDbInfo&) {
        QorPlatform::Foundation::DispatchAsyncMain([] {
            QorPlatform::Foundation::Timer::Scheduled(kAlertDelaySeconds, false, [](QorPlatform::Foundation::Timer&) {
                // Read when the timer fires, so an alert set after start-up still counts and an
                // empty one shows nothing.
                const NewHoopsAlert alert = Alert().Get();
                if (alert) {
                    const auto [title, message] = NewHoopDbDownloaded_Title_Msg("en");
                    alert(title, message);
                }
            });
        });
    });
    (void)observer;
    store->Initialize(folder, kBuiltInVersion, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      indexAddress);
}

} // namespace QorSoftware::Hoops::Sqlite
