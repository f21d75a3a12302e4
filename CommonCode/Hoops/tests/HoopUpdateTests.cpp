// The hoop catalogue update: index addresses, the check against a fake request and
// against a web server on 127.0.0.1, and the announcement.
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Hoops/HoopsUpdate.h"
#include "Platform/Foundation/HttpGet.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Hoops::Sqlite;

namespace {

const std::string kBuiltInFile = std::string(QOR_HOOP_DATA_DIR) + "/desktop_hoops_01_0001.db";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Status 0: no answer came (a refused connection).
struct Answer {
    int status = 200;
    std::string body;
};

// Serves fixed answers by address and records what was asked.
struct FakeWeb {
    std::map<std::string, Answer> answers;
    std::vector<std::string> asked;
};

// Stands in for the network by answering Get from a FakeWeb. The factories below make a new object
// for each request, so answers and the log live in the FakeWeb, which is held by reference and
// must outlive the request.
class FakeRequest : public Skeinhub::IUrlRequest {
public:
    using Result = Skeinhub::UrlRequestResult<std::string>;
    explicit FakeRequest(FakeWeb& web) : m_web(web) {}
    Result Get(const std::string& url, const Skeinhub::UrlRequestHeaders&, Skeinhub::ERequestLogging) override
    {
        // Logged before the lookup, so that addresses without an answer and refused ones are
        // recorded too.
        m_web.asked.push_back(url);
        const auto it = m_web.answers.find(url);
        // An address nobody serves answers 404, so a test needs to list only the addresses it
        // expects to work.
        const Answer a = it == m_web.answers.end() ? Answer{404, ""} : it->second;
        // A refused connection has no status and carries an exception, while a 404 or 500 is an
        // ordinary answer with a status and no exception. The update has to cope with both forms.
        if (a.status == 0)
            return Result{"", std::nullopt, std::make_exception_ptr(std::runtime_error("connection refused"))};
        return Result{a.body, a.status, nullptr};
    }
    // The update only reads.
    Result Post(const std::string&, const std::string&, Skeinhub::EUrlContentType, Skeinhub::EUrlContentType,
                Skeinhub::ERequestLogging) override
    {
        return {};
    }
    Result Post(const std::string&, const Skeinhub::UrlRequestHeaders&, const std::string&, Skeinhub::EUrlContentType,
                Skeinhub::EUrlContentType, Skeinhub::ERequestLogging) override
    {
        return {};
    }
    Result Delete(const std::string&, const Skeinhub::UrlRequestHeaders&, const std::string&,
                  Skeinhub::EUrlContentType, Skeinhub::EUrlContentType, Skeinhub::ERequestLogging) override
    {
        return {};
    }
    Skeinhub::UrlRequestResult<Skeinhub::BodyAndServerDate> GetEx(const std::string&, const Skeinhub::UrlRequestHeaders&,
                                                                   Skeinhub::ERequestLogging) override
    {
        return {};
    }

private:
    FakeWeb& m_web;
};

// Starts each test with a store that has the built-in catalogue installed and open in the scratch
// folder Hoops, a fake web without answers, and an observer that collects the announced file
// names.
struct HoopUpdate : ::testing::Test {
    QorTest::ScratchFolder folder;
    FakeWeb web;
    CHoopsInSqliteDB store;
    std::vector<std::string> announced;
    unsigned observer = 0;
    std::string catalogue = FileText(kBuiltInFile);

    void SetUp() override
    {
        Skeinhub::InstallUrlRequestFactory([this] { return std::make_unique<FakeRequest>(web); });
        observer = NewHoopDbDownloadedNotification().AddObserver(
            [this](const NewHoopDbInfo& info) { announced.push_back(info.fileName); });
        const auto bytes = reinterpret_cast<const unsigned char*>(catalogue.data());
        ASSERT_EQ(store.Initialize(makeWString(folder.path("Hoops")), 1, bytes, catalogue.size(), ""), kHoopsOpen);
    }
    void TearDown() override
    {
        // The observer and the factory both capture this fixture. Left in place, the next
        // announcement or request in the process would reach a destroyed object.
        NewHoopDbDownloadedNotification().RemoveObserver(observer);
        Skeinhub::InstallUrlRequestFactory(nullptr);
    }
    void Serve(const std::string& url, const std::string& body, int status = 200)
    {
        web.answers[url] = {status, body};
    }
    bool Check(const std::string& current = "desktop_hoops_01_0001.db")
    {
        // The folder is the one the store was initialized with, so a download lands beside the
        // installed file and shows up in Files.
        return CheckForHoopUpdate(store, "http://index", makeWString(folder.path("Hoops")), current);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path("Hoops")))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before comparing. The list takes
        // in every name in the folder, which means a half-written download left behind would fail
        // a comparison too.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A catalogue file whose hoops document names one hoop of that name.
std::string CatalogueWith(const QorTest::ScratchFolder& folder, const std::string& hoopId, bool complete = true)
{
    // The id is part of the file name, so each catalogue made in one folder needs its own id; a
    // repeated one would add its rows to the old table. The file lies beside the Hoops folder, not
    // in it, and so stays out of Files.
    const std::string path = folder.path("made-" + hoopId + ".db");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE files (filename TEXT, size INTEGER, file BLOB)", nullptr, nullptr, nullptr);
    // With complete set to false the result is still a proper SQLite file with all four rows, but
    // its graphics document does not parse. That separates a check of the contents from a check of
    // the file format.
    const std::map<std::string, std::string> rows = {
        {"hoops.json", "{\"" + hoopId + "\": {}}"}, {"manufacturers.json", "{}"}, {"machines.json", "{}"},
        {"graphics.json", complete ? "{}" : "not json"}};
    for (const auto& [name, text] : rows) {
        // The values are pasted between single quotes, so neither an id nor a document may contain
        // one.
        const std::string sql = "INSERT INTO files VALUES ('" + name + "', " + std::to_string(text.size()) + ", '" +
                                text + "')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Closed before the bytes are read back, so that the returned text is the finished file.
    sqlite3_close(db);
    return FileText(path);
}

std::string HoopsDocument(CHoopsInSqliteDB& store)
{
    std::string text;
    store.GetJson("hoops", &text, Hoops::HoopDataCallback);
    return text;
}

} // namespace

TEST(HoopUpdateAddresses, EnvironmentChoosesTheIndex)
{
    // A value inherited from the shell would override the addresses tested here.
    unsetenv("TAMSIN_HOOPS_UPDATE_URL");
    EXPECT_EQ(URLS::hoops_CDN_prod(), ""); // no host configured: no update check
    URLS::SetHosts("https://prod.example", "https://qa.example", "https://dev.example");
    EXPECT_EQ(URLS::hoops_CDN_prod(), "https://prod.example/desktop-hoops/latest-hoops.txt");
    EXPECT_EQ(URLS::hoops_CDN_dev(), "https://dev.example/desktop-hoops/latest-hoops-dev.txt");
    // The short word sends all three addresses to the qa index, whichever one was asked for.
    // Below, a full address is used as it stands, and an empty value counts as not set.
    setenv("TAMSIN_HOOPS_UPDATE_URL", "qa", 1);
    for (auto url : {URLS::hoops_CDN_prod(), URLS::hoops_CDN_qa(), URLS::hoops_CDN_dev()})
        EXPECT_EQ(url, "https://qa.example/desktop-hoops/latest-hoops-qa.txt");
    setenv("TAMSIN_HOOPS_UPDATE_URL", "http://127.0.0.1:1/own.txt", 1);
    EXPECT_EQ(URLS::hoops_CDN_dev(), "http://127.0.0.1:1/own.txt");
    setenv("TAMSIN_HOOPS_UPDATE_URL", "", 1);
    EXPECT_EQ(URLS::hoops_CDN_qa(), "https://qa.example/desktop-hoops/latest-hoops-qa.txt");
    unsetenv("TAMSIN_HOOPS_UPDATE_URL");
    // The hosts are shared by the whole process; clearing them restores the state in which no
    // address is configured.
    URLS::SetHosts("", "", "");

    for (const char* language : {"DE", "de", "xx", "en"}) {
        const auto [title, message] = NewHoopDbDownloaded_Title_Msg(language);
        EXPECT_EQ(title, "FORMAVI");
        EXPECT_EQ(message, "New hoops have been added. Restart FORMAVI Embroidery to access the new hoops.");
    }
}

TEST_F(HoopUpdate, DownloadsTheLastNewerEntryAndSwitchesToIt)
{
    // A usable line has exactly two fields, a well-formed name and an address, with blanks around
    // them ignored. That rules out 0009 for its third word, 0008 for its missing address and
    // 1_0010 for its name. Of the two lines left, the last one wins, so 0003 is taken although
    // 0005 is higher; it only has to be newer than the current 0001.
    Serve("http://index", "desktop_hoops_01_0005.db http://cdn/5\n  desktop_hoops_01_0003.db   http://cdn/3  \n"
                          "desktop_hoops_01_0009.db http://cdn/9 extra\ndesktop_hoops_01_0008.db\n"
                          "desktop_hoops_1_0010.db http://cdn/10\n");
    Serve("http://cdn/3", CatalogueWith(folder, "THREE"));
    ASSERT_TRUE(Check());
    // Just two requests are made: the passed-over 0005 is not downloaded.
    EXPECT_EQ(web.asked, (std::vector<std::string>{"http://index", "http://cdn/3"}));
    EXPECT_EQ(HoopsDocument(store), "{\"THREE\": {}}");
    EXPECT_EQ(announced, std::vector<std::string>{"desktop_hoops_01_0003.db"});
    // The old catalogue stays beside the new one and nothing else is left in the folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"desktop_hoops_01_0001.db", "desktop_hoops_01_0003.db"}));
    struct stat info {};
    ASSERT_EQ(stat(folder.path("Hoops/desktop_hoops_01_0003.db").c_str(), &info), 0);
    // A downloaded catalogue ends up with the same owner-read permission as an installed one.
    EXPECT_EQ(info.st_mode & 0777, 0400u);
}

TEST_F(HoopUpdate, NothingNewerOrNoAnswerChangesNothing)
{
    // The index names the very file in use, and an equal name is not newer.
    Serve("http://index", "desktop_hoops_01_0001.db http://cdn/1\n");
    EXPECT_FALSE(Check());
    web.answers.clear(); // the index answers 404
    EXPECT_FALSE(Check());
    // Here the request reports an exception instead of a status. The check must turn that into
    // false and not let it escape.
    web.answers["http://index"] = {0, ""};
    EXPECT_FALSE(Check());
    EXPECT_NE(HoopsDocument(store).find("UNIVERSAL_200X260"), std::string::npos);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"desktop_hoops_01_0001.db"});
}

TEST_F(HoopUpdate, TruncatedOrForeignDownloadsKeepTheOpenCatalogue)
{
    const std::string good = CatalogueWith(folder, "NEW");
    // Four bodies that all arrive with status 200: half a database, a web page, a database whose
    // graphics document does not parse, and nothing at all. Each must be turned away by its
    // contents, leaving the open catalogue in use and no new file in the folder.
    const std::string cases[] = {good.substr(0, good.size() / 2), "<html>not found</html>",
                                 CatalogueWith(folder, "BROKEN", false), ""};
    for (const std::string& body : cases) {
        Serve("http://index", "desktop_hoops_01_0002.db http://cdn/2\n");
        Serve("http://cdn/2", body);
        EXPECT_FALSE(Check());
        EXPECT_NE(HoopsDocument(store).find("UNIVERSAL_200X260"), std::string::npos);
        EXPECT_EQ(Files(), std::vector<std::string>{"desktop_hoops_01_0001.db"});
    }
    // The body is a good catalogue this time, so only the status 500 can be the reason to refuse
    // it. The index from the loop is still being served.
    Serve("http://cdn/2", good, 500);
    EXPECT_FALSE(Check());
    EXPECT_TRUE(announced.empty());
}

// The platform's GET against python's web server on a loopback port, bounded in time.
TEST_F(HoopUpdate, RealRequestsAgainstALoopbackServer)
{
    // Taking the fake factory away leaves the platform's own request in use.
    Skeinhub::InstallUrlRequestFactory(nullptr);
    const std::string served = folder.path("served");
    std::filesystem::create_directories(served);
    // The unnamed stream is closed at the end of the statement, so the whole file is on disk
    // before the server starts.
    std::ofstream(served + "/desktop_hoops_01_0004.db", std::ios::binary) << CatalogueWith(folder, "FOUR");
    // The port follows from the process id and lies between 20000 and 39999, which keeps parallel
    // runs apart: process 12345 takes 32345 and process 45000 takes 25000. Two processes whose ids
    // differ by a multiple of 20000 would share one.
    const std::string port = std::to_string(20000 + (getpid() % 20000));
    std::ofstream(served + "/index.txt") << "desktop_hoops_01_0004.db http://127.0.0.1:" << port
                                         << "/desktop_hoops_01_0004.db\n";
    // The timeout ends the server after 60 seconds even if an assertion leaves the test before the
    // kill below. The server's own output is discarded, so the echoed process id is all the
    // command prints.
    const std::string command = "timeout 60 " + std::string(QorTest::Python::kInterpreter) + " -m http.server " + port + " --bind 127.0.0.1 --directory '" +
                                served + "' >/dev/null 2>&1 & echo $!";
    const auto server = QorTest::RunCommand(command);
    ASSERT_TRUE(server.ok());
    const std::string& pidText = server.output;
    const std::string base = "http://127.0.0.1:" + port;
    bool up = false;
    // The server needs a moment before it listens, so the index is requested up to 100 times with
    // pauses of 50 ms, which makes 5 seconds of waiting in all if each try is refused at once.
    for (int i = 0; i < 100 && !up; ++i) {
        up = QorPlatform::Foundation::HttpGet(base + "/index.txt", {}, std::chrono::seconds(2)).status == 200;
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(up);
    EXPECT_EQ(QorPlatform::Foundation::HttpGet(base + "/missing.txt", {}).status, 404);
    EXPECT_FALSE(CheckForHoopUpdate(store, base + "/missing.txt", makeWString(folder.path("Hoops")),
                                    "desktop_hoops_01_0001.db"));
    EXPECT_TRUE(CheckForHoopUpdate(store, base + "/index.txt", makeWString(folder.path("Hoops")),
                                   "desktop_hoops_01_0001.db"));
    EXPECT_EQ(HoopsDocument(store), "{\"FOUR\": {}}");
    std::system(("kill " + pidText).c_str());
    // Nothing is expected to listen on port 1. A refused connection shows as no response with an
    // error text, unlike the 404 above, which did get a response.
    const auto refused = QorPlatform::Foundation::HttpGet("http://127.0.0.1:1/x", {}, std::chrono::seconds(2));
    EXPECT_FALSE(refused.responded);
    EXPECT_FALSE(refused.error.empty());
}

// The start-up: the built-in file installed from the install's share folder, the newest
// file opened, the check run in the background and the alert shown on the main run
// loop a moment after the new hoops arrived.
TEST(HoopStartUp, InstallsChecksAndAnnouncesOnTheMainLoop)
{
    // Two separate folders keep the installed share files apart from the user's data, so a
    // catalogue found under data must have been put there by the start-up.
    QorTest::ScratchFolder prefix, data;
    const std::string share = prefix.path("share/Skeinhub/Dirozarida1/Hoops");
    std::filesystem::create_directories(share);
    std::filesystem::copy_file(kBuiltInFile, share + "/desktop_hoops_01_0001.db");
    // The prefix, the data folder and the index address are all read during the start-up, so they
    // have to be in place before InitializeHoopsOnMac is called.
    QorPlatform::Foundation::SetInstallPrefixForTesting(prefix.root().string());
    setenv("XDG_DATA_HOME", data.root().c_str(), 1);
    setenv("TAMSIN_HOOPS_UPDATE_URL", "http://index", 1);

    FakeWeb web;
    web.answers["http://index"] = {200, "desktop_hoops_01_0007.db http://cdn/7\n"};
    web.answers["http://cdn/7"] = {200, CatalogueWith(data, "SEVEN")};
    // The check runs in the background and uses web by reference, as the alert uses alerts. Both
    // must live until the alert has come and the hooks are taken out at the end.
    Skeinhub::InstallUrlRequestFactory([&web] { return std::make_unique<FakeRequest>(web); });
    std::vector<std::string> alerts;
    SetNewHoopsAlert([&alerts](const std::string& title, const std::string& message) {
        alerts.push_back(title + ": " + message);
    });

    InitializeHoopsOnMac();
    // The alert is delivered on the main run loop, so the test has to run that loop itself; merely
    // sleeping would never show it. The loop stops at the first alert, or gives up at the limit,
    // and then shown is false.
    const bool shown = QorPlatform::Foundation::RunLoop::Main().RunUntil(
        QorPlatform::Foundation::RunLoopMode::Default, [&alerts] { return !alerts.empty(); }, 20);
    EXPECT_TRUE(shown);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "FORMAVI: New hoops have been added. Restart FORMAVI Embroidery to access the new hoops.");
    const std::string hoops = data.path("Skeinhub/Dirozarida1/Hoops");
    EXPECT_TRUE(std::filesystem::exists(hoops + "/desktop_hoops_01_0001.db"));
    EXPECT_TRUE(std::filesystem::exists(hoops + "/desktop_hoops_01_0007.db"));
    std::string text;
    // The store of the process has already switched to the downloaded file by the time the alert
    // is shown.
    GetHoopsInSqliteDB()->GetJson("hoops", &text, Hoops::HoopDataCallback);
    EXPECT_EQ(text, "{\"SEVEN\": {}}");

    // The alert, the factory, the index address and the prefix belong to the whole process. The
    // first two also refer to locals of this test, so they must be gone before it returns.
    SetNewHoopsAlert(nullptr);
    Skeinhub::InstallUrlRequestFactory(nullptr);
    unsetenv("TAMSIN_HOOPS_UPDATE_URL");
    QorPlatform::Foundation::SetInstallPrefixForTesting("");
}
