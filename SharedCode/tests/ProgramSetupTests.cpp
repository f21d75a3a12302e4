#include "SharedCode/ProgramSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware::Services;

namespace {

// What an argument loop that left everything to TakePositionalArgument ends with.
struct Parsed {
    std::vector<std::string> positional;
    std::optional<int> status;
    std::string error;
};

Parsed ParseAll(std::vector<std::string> arguments)
{
    std::vector<char*> argv = {const_cast<char*>("qor-test")};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    const int argc = int(argv.size());
    Parsed parsed;
    testing::internal::CaptureStderr();
    for (int i = 1; i < argc && !parsed.status; ++i)
        parsed.status = TakePositionalArgument("qor-test", argv[i], argc, argv.data(), i, parsed.positional);
    parsed.error = testing::internal::GetCapturedStderr();
    return parsed;
}

} // namespace

TEST(ProgramArguments, DoubleDashMakesTheRestPositionalAndOtherDashesAreUnknownOptions)
{
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> positional;
        bool unknown;
    } cases[] = {
        {{"a", "-", "b"}, {"a", "-", "b"}, false},
        {{"a", "--", "-x", "--", "b"}, {"a", "-x", "--", "b"}, false},
        {{"--"}, {}, false},
        {{"a", "-x", "b"}, {"a"}, true},
    };
    for (const auto& c : cases) {
        const Parsed p = ParseAll(c.arguments);
        EXPECT_EQ(p.positional, c.positional);
        if (c.unknown) {
            EXPECT_EQ(p.status, 2);
            EXPECT_EQ(p.error, "qor-test: unknown option -x\nTry 'qor-test --help' for more information.\n");
        } else {
            EXPECT_FALSE(p.status);
            EXPECT_EQ(p.error, "");
        }
    }
}
