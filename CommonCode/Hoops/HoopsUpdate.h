#pragma once
// Keeping the hoop catalogue file current: the start-up that installs the built-in file
// and opens the newest, the index addresses, the check that downloads a newer
// catalogue file named in the index, and the announcement of one.
#include "Hoops/UrlRequest.h"
#include "Hoops/hoops-sqlite/HoopsInSqliteDB.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Hoops::Sqlite {

// The hosts of the three index addresses come from the settings of the suite; the
// environment variable TAMSIN_HOOPS_UPDATE_URL ("qa", "prod", "dev" or an address)
// overrides them. Empty when nothing is configured: no update check runs then.
struct URLS {
    static std::string hoops_CDN_prod();
    static std::string hoops_CDN_qa();
    static std::string hoops_CDN_dev();
    // The hosts (scheme and host, such as "https://example.org"); empty by default.
    static void SetHosts(std::string prod, std::string qa, std::string dev);
};

struct NewHoopDbInfo {
    std::string fileName;
};

// Observers are called in the order they were added, on the notifying thread.
class NewHoopDbNotificationCentre {
public:
    using Observer = std::function<void(const NewHoopDbInfo&)>;
    unsigned AddObserver(Observer observer);
    void RemoveObserver(unsigned id);
    void Notify(const NewHoopDbInfo& info);

private:
    std::mutex m_mutex;
    unsigned m_nextId = 1;
    std::vector<std::pair<unsigned, Observer>> m_observers;
};

NewHoopDbNotificationCentre& NewHoopDbDownloadedNotification();

// The alert's title and message for a language code (compared in lower case).
std::pair<std::string, std::string> NewHoopDbDownloaded_Title_Msg(const std::string& language);

// Reads the index and, when it names a newer catalogue file than the current one (the
// last such line wins), downloads it beside the folder, checks that it is a catalogue,
// moves it into the folder, switches the store to it and announces it. True when it
// switched.
bool CheckForHoopUpdate(IHoopsInSqliteDB& store, const std::string& indexAddress, const std::wstring& folder,
                        const std::string& currentName);

// Runs the check on the platform's background queue.
void StartHoopUpdateCheckOnThread(IHoopsInSqliteDB& store, const std::string& indexAddress,
                                  const std::wstring& folder, const std::string& currentName);

// Shows the alert about new hoops; the user-interface model installs it, headless
// programs show nothing.
using NewHoopsAlert = std::function<void(const std::string& title, const std::string& message)>;
void SetNewHoopsAlert(NewHoopsAlert alert);

// The start-up of every program that uses hoops.
void InitializeHoopsOnMac();

} // namespace QorSoftware::Hoops::Sqlite
