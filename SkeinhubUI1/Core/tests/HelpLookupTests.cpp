/*
 * Checks how a help key becomes a page address: the lookup table is downloaded and parsed, the key
 * is mapped to a number, and the page or the start page is opened. FakeSite takes the place of
 * network, browser and preferences through the functions in HelpEnvironment and records what was
 * asked of it. RecordingRequest sits one level lower and shows which request the default
 * environment makes. The text helpers for the version and FAQ address are checked at the end.
 */
#include "SkeinhubUI1/Core/HelpLookup.h"
#include "SkeinhubUI1/Core/ProgramHelp.h"

#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware::Services;
using QorSoftware::Skeinhub::UrlRequestResult;

namespace {

// Sets just the status and body; everything else in the result keeps its default.
UrlRequestResult<std::string> Answer(int status, std::string body)
{
    UrlRequestResult<std::string> r;
    r.httpStatus = status;
    r.value = std::move(body);
    return r;
}

struct FakeSite {
    std::map<std::string, std::string> preferences;
    UrlRequestResult<std::string> answer = Answer(200, "");
    std::vector<std::string> downloads, opened;
    bool browser = true; // whether the page could be shown
    // Empty means the generic help domain says nothing about logging.
    std::optional<long long> generic;

    // The functions hold a pointer to this object, so it must outlive the HelpLookup and stay
    // where it is. In return a test can change the answer, the browser flag or the preferences
    // later, and the next call sees it.
    HelpEnvironment Environment()
    {
        HelpEnvironment e;
        e.download = [this](const std::string& url) {
            downloads.push_back(url);
            return answer;
        };
        e.open = [this](const std::string& url) {
            opened.push_back(url);
            return browser;
        };
        e.preference = [this](const std::string& key) -> std::optional<std::string> {
            const auto it = preferences.find(key);
            return it == preferences.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        e.genericHelpLogging = [this] { return generic; };
        return e;
    }
};

// Collects log lines for as long as it lives. The sink points at this object, so the destructor
// has to take it out before the lines are gone.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture()
    {
        QorPlatform::Foundation::SetLogSinkForTesting([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { QorPlatform::Foundation::SetLogSinkForTesting({}); }
};

// Records the GETs made through the installed request object; the rest is not used.
class RecordingRequest : public QorSoftware::Skeinhub::IUrlRequest {
public:
    using Logging = QorSoftware::Skeinhub::ERequestLogging;
    using Type = QorSoftware::Skeinhub::EUrlContentType;
    using Headers = QorSoftware::Skeinhub::UrlRequestHeaders;
    // Static because the factory makes the request object out of the test's reach, and the record
    // must still be there once that object is destroyed.
    static inline std::vector<std::pair<std::string, Logging>> gets;

    UrlRequestResult<std::string> Post(const std::string&, const std::string&, Type, Type, Logging) override { return {}; }
    UrlRequestResult<std::string> Post(const std::string&, const Headers&, const std::string&, Type, Type, Logging) override
    {
        return {};
    }
    UrlRequestResult<std::string> Delete(const std::string&, const Headers&, const std::string&, Type, Type, Logging) override
    {
        return {};
    }
    UrlRequestResult<std::string> Get(const std::string& url, const Headers& headers, Logging logging) override
    {
        EXPECT_TRUE(headers.empty());
        gets.emplace_back(url, logging);
        return Answer(200, "Start,3\n");
    }
    UrlRequestResult<QorSoftware::Skeinhub::BodyAndServerDate> GetEx(const std::string&, const Headers&, Logging) override
    {
        return {};
    }
};

TEST(HelpLookup, TheTableIsFetchedThroughTheInstalledRequestObject)
{
    QorSoftware::Skeinhub::InstallUrlRequestFactory([] { return std::make_unique<RecordingRequest>(); });
    const auto r = DefaultHelpEnvironment("com.skeinhub.test.help").download("https://help.test/lookups.csv");
    // The factory is taken out before the first check, so an ASSERT that leaves the test early
    // cannot leave it installed for others.
    QorSoftware::Skeinhub::InstallUrlRequestFactory(nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value, "Start,3\n");
    ASSERT_EQ(RecordingRequest::gets.size(), 1u);
    EXPECT_EQ(RecordingRequest::gets[0].first, "https://help.test/lookups.csv");
    EXPECT_EQ(RecordingRequest::gets[0].second, RecordingRequest::Logging::None);
}

} // namespace

TEST(HelpLookup, TableLinesAreTrimmedSplitAtTheFirstCommaAndTheLastOneWins)
{
    // " Start , 12 " gives "Start" and "12", a line without a comma gives an empty value, and the
    // later "a , 2" replaces what the earlier line stored for "a".
    const auto t = ParseHelpLookups(" Start , 12 \r\nLonely\n\n a,1,extra\na , 2\r\n   \n");
    EXPECT_EQ(t.at("Start"), "12");
    EXPECT_EQ(t.at("Lonely"), "");
    EXPECT_EQ(t.at("a"), "2");
    EXPECT_EQ(t.count("   "), 1u); // a blank field is left as it is
}

TEST(HelpLookup, OpensTheMappedPageOrTheStartPage)
{
    FakeSite site;
    site.answer.value = "Clipcast_Start,55\n";
    HelpLookup help(ELaunchSkeinhubHelpApplication::Clipcast, site.Environment());
    const std::string base = BuiltInHelpBaseUrl(ELaunchSkeinhubHelpApplication::Clipcast);
    EXPECT_EQ(base.substr(0, 8), "https://");
    EXPECT_EQ(base.substr(base.size() - 20), "/WQX/180/Embroidery/");
    // The table maps the key to 55, which goes into the fragment behind index.html. An unknown or
    // null key falls back to the bare base address.
    EXPECT_EQ(help.ShowHelp("Clipcast_Start").address, base + "index.html#rhmapid=55");
    EXPECT_EQ(help.ShowHelp("Unknown").address, base);
    EXPECT_EQ(help.ShowHelp(nullptr).address, base);
    // Three pages have been asked for by now, so a single download means the table was kept after
    // the first.
    EXPECT_EQ(site.downloads, std::vector<std::string>{base + "lookups.csv"}); // once per process
    EXPECT_EQ(site.opened.size(), 3u);
    EXPECT_TRUE(help.ShowHelp("Clipcast_Start").opened);
    site.browser = false; // nothing to show it with: the caller learns so
    EXPECT_FALSE(help.ShowHelp("Clipcast_Start").opened);
    const std::string convert = BuiltInHelpBaseUrl(ELaunchSkeinhubHelpApplication::Convert);
    EXPECT_EQ(convert.substr(convert.size() - 19), "/WQX/180/Configure/");
    const std::string create = BuiltInHelpBaseUrl(ELaunchSkeinhubHelpApplication::Create);
    EXPECT_EQ(create.substr(create.size() - 20), "/WQX/180/Dorizazara/");
}

TEST(HelpLookup, AFailedDownloadOpensTheStartPageLogsAndIsTriedAgain)
{
    FakeSite site;
    // The body holds a perfectly good table on purpose: the status alone must decide that it is
    // not used.
    site.answer = Answer(404, "Start,1\n");
    LogCapture log;
    HelpLookup help(ELaunchSkeinhubHelpApplication::SendToSkeinhub, site.Environment());
    const std::string base = BuiltInHelpBaseUrl(ELaunchSkeinhubHelpApplication::SendToSkeinhub);
    EXPECT_EQ(help.ShowHelp("Start").address, base);
    ASSERT_EQ(log.lines.size(), 1u); // logged with logging off
    EXPECT_EQ(log.lines[0], "QOR_HELP: Failed to load lookups.csv at - " + base + "lookups.csv\n");
    // The failure was not remembered, so the next call downloads again, making two downloads in
    // all, and now finds the key.
    site.answer = Answer(200, "Start,1\n");
    EXPECT_EQ(help.ShowHelp("Start").address, base + "index.html#rhmapid=1");
    EXPECT_EQ(site.downloads.size(), 2u);
}

TEST(HelpLookup, PreferencesMoveTheSiteAndTheTableAndSwitchLogging)
{
    FakeSite site;
    // Moving the site moves the table along with it, as long as no address for the table itself is
    // given.
    site.preferences = {{"helpURL", "https://example.test/help/"}, {"QorEnableHelpLogging", "1"}};
    site.answer.value = "X,7";
    LogCapture log;
    HelpLookup help(ELaunchSkeinhubHelpApplication::Clipcast, site.Environment());
    EXPECT_TRUE(help.IsLoggingEnabled());
    EXPECT_EQ(help.ShowHelp("X").address, "https://example.test/help/index.html#rhmapid=7");
    EXPECT_EQ(site.downloads[0], "https://example.test/help/lookups.csv");
    // The size is asserted first because the next line reads the second entry.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1], "QOR_HELP: X -> https://example.test/help/index.html#rhmapid=7\n");

    FakeSite other;
    // Only the table moves here; the page still opens on an https address. No logging preference
    // is set, so the generic value has to switch logging on.
    other.preferences = {{"helpLookupsURL", "https://tables.test/t.csv"}};
    other.generic = 1;
    HelpLookup second(ELaunchSkeinhubHelpApplication::Clipcast, other.Environment());
    EXPECT_TRUE(second.IsLoggingEnabled()); // from the generic help domain
    second.ShowHelp("X");
    EXPECT_EQ(other.downloads[0], "https://tables.test/t.csv");
    EXPECT_EQ(other.opened[0].substr(0, 8), "https://");
}

TEST(ProgramHelp, AboutVersionAndFaqAddressTexts)
{
    // Quotation marks are dropped wherever they stand, so a text of nothing but quotes becomes
    // empty.
    EXPECT_EQ(AboutVersionText("build \"42\" of \"today\""), "build 42 of today");
    EXPECT_EQ(AboutVersionText("\"\""), "");
    // The ampersand in the version is encoded as %26, since a bare one would begin another
    // parameter.
    EXPECT_EQ(FAQAddressForProgram("https://faq.test/FAQ/", "Lumarin Create", "1.0 beta&x"),
              "https://faq.test/FAQ/?App=Lumarin%20Create&Version=1.0%20beta%26x");
    // The address already has a query, so the parameters are joined on with "&" and no second "?"
    // is added.
    EXPECT_EQ(FAQAddressForProgram("https://faq.test/?lang=en", "A", "1"), "https://faq.test/?lang=en&App=A&Version=1");
}
