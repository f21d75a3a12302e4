// The three environment switches of the cloud client are read once per process: each
// case runs in a fresh copy of this test program (a re-executed death-test child), sets
// the variable, reads the switch, changes the variable and reads it again.
#include "Skeinhub/CloudRequest.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/Machines.h"

#include "Hoops/UrlRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace QorSoftware::Skeinhub;

namespace {

// The child's verdict as its exit status: 0 when both readings were as expected.
constexpr int kAsExpected = 0, kFirstReadingWrong = 1, kChangeSeen = 2;

// An empty optional removes the variable, which is a different state from setting it to empty
// text; the case tables contain both. An existing value is overwritten, as the second call in
// ReadTwice needs.
void SetOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Has to run inside the child of EXPECT_EXIT, because it ends the process on both paths.
// std::_Exit skips static destructors and atexit handlers, so the exit status is the verdict and
// nothing else.
template <class Read, class T>
[[noreturn]] void ReadTwice(const char* name, const std::optional<std::string>& value, T expected, Read read)
{
    SetOrUnset(name, value);
    if (read() != expected)
        std::_Exit(kFirstReadingWrong);
    // The new value is chosen to give the opposite reading: "1 and more" is followed by "0", while
    // "yes", empty text and an unset variable are followed by "1". A switch that looked at the
    // environment again would therefore be noticed.
    SetOrUnset(name, value && !value->empty() && (*value)[0] == '1' ? std::optional<std::string>("0")
                                                                     : std::optional<std::string>("1"));
    std::_Exit(read() == expected ? kAsExpected : kChangeSeen);
}

struct SwitchCase {
    std::optional<std::string> value;
    bool on;
};
// The first character decides: "10" and "1 and more" are on, "yes" is off. Empty and unset both
// count as off.
const SwitchCase kSwitchCases[] = {
    {"1", true}, {"1 and more", true}, {"10", true}, {"0", false}, {"", false}, {"yes", false}, {std::nullopt, false},
};

class EnvironmentSwitch : public ::testing::Test {
protected:
    // A fresh process per case, so nothing read before counts.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EnvironmentSwitch, VerboseLoggingIsOnForATextBeginningWithOneAndStaysAsFirstRead)
{
    // In the threadsafe style the child runs this test again from its start and passes over the
    // other EXPECT_EXIT statements until it reaches its own, so the loop must produce the same
    // cases in the same order on each run.
    for (const auto& c : kSwitchCases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        EXPECT_EXIT(ReadTwice("Qor_SkeinhubVerboseLogging", c.value, c.on, [] { return VerboseLogging(); }),
                    ::testing::ExitedWithCode(kAsExpected), "");
    }
}

TEST_F(EnvironmentSwitch, StagingIsChosenByATextBeginningWithOneAndStaysAsFirstRead)
{
    for (const auto& c : kSwitchCases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        EXPECT_EXIT(ReadTwice("QOR_SKEINHUB_USE_STAGING", c.value, c.on, [] { return UseStagingAPIs(); }),
                    ::testing::ExitedWithCode(kAsExpected), "");
    }
}

// Answers every GET with the same four machines.
class FourMachines : public IUrlRequest {
public:
    // The machine list is fetched with Get; the other overrides exist to satisfy the interface and
    // hand back a default-constructed result.
    UrlRequestResult<std::string> Post(const std::string&, const std::string&, EUrlContentType, EUrlContentType,
                                       ERequestLogging) override
    {
        return {};
    }
    UrlRequestResult<std::string> Post(const std::string&, const UrlRequestHeaders&, const std::string&,
                                       EUrlContentType, EUrlContentType, ERequestLogging) override
    {
        return {};
    }
    UrlRequestResult<std::string> Delete(const std::string&, const UrlRequestHeaders&, const std::string&,
                                         EUrlContentType, EUrlContentType, ERequestLogging) override
    {
        return {};
    }
    UrlRequestResult<std::string> Get(const std::string&, const UrlRequestHeaders&, ERequestLogging) override
    {
        std::string body = "[";
        // Neither filtered name comes first here, so a filter that had no effect would show up as
        // "Alpha" at the front.
        for (const char* name : {"Alpha", "Studio 1", "Beta", "Studio 2"}) {
            if (body.size() > 1)
                body += ",";
            // An entry has to carry the full set of members, because one incomplete entry makes
            // the whole machine list an unexpected answer.
            body += std::string(R"({"timestamp": "t", "userId": "u", "productId": "P1", "clientUser": "cu", "name": ")") +
                    name + R"(", "clientId": "id", "clientType": "machine", "online": true, "acceptedMessages": []})";
        }
        UrlRequestResult<std::string> r;
        r.value = body + "]";
        r.httpStatus = 200;
        return r;
    }
    UrlRequestResult<BodyAndServerDate> GetEx(const std::string&, const UrlRequestHeaders&, ERequestLogging) override
    {
        return {};
    }
};

// A failed call and an empty list both give an empty name. That matches none of the expected
// names, so the child exits with kFirstReadingWrong.
std::string FirstMachine()
{
    const auto list = Hub_MachineList({"TOKEN"});
    return list.status == ECloudCallStatus::Ok && !list.value.empty() ? list.value.front().name : "";
}

TEST_F(EnvironmentSwitch, TheMachineFilterOrdersTheListAndStaysAsFirstRead)
{
    struct Case {
        std::optional<std::string> filter;
        std::string first;
    };
    const Case cases[] = {{"Studio", "Studio 1"}, {"Beta", "Beta"}, {"", "Alpha"}, {std::nullopt, "Alpha"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.value_or("(unset)"));
        // The factory is installed within the statement, so it is set in the child and the
        // parent's factory stays as it was. For the filter "Studio" both readings must give
        // "Studio 1"; had the second one followed the change to "Beta", the child would exit with
        // 2.
        EXPECT_EXIT(
            {
                InstallUrlRequestFactory([] { return std::make_unique<FourMachines>(); });
                SetOrUnset("Qor_SkeinhubMachineFilter", c.filter);
                if (FirstMachine() != c.first)
                    std::_Exit(kFirstReadingWrong);
                SetOrUnset("Qor_SkeinhubMachineFilter", std::string("Beta"));
                std::_Exit(FirstMachine() == c.first ? kAsExpected : kChangeSeen);
            },
            ::testing::ExitedWithCode(kAsExpected), "");
    }
}

} // namespace
