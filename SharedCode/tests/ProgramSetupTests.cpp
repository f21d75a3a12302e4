/*
 * Checks the argument helpers of ProgramSetup and the document factory that InstallProgramServices
 * sets up. ParseAll imitates a program's argument loop, so the cases compare positional arguments,
 * exit status and error text together.
 */
#include "SharedCode/ProgramSetup.h"

#include "EmbroideryEditing/EmbroideryDocument.h"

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
    // The pointers refer to the strings in arguments, a copy owned by this call, so they stay
    // valid throughout the loop.
    std::vector<char*> argv = {const_cast<char*>("qor-test")};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    const int argc = int(argv.size());
    Parsed parsed;
    testing::internal::CaptureStderr();
    // The loop stops at the first status, which is why "b" is missing from the positionals after
    // the unknown -x.
    for (int i = 1; i < argc && !parsed.status; ++i)
        parsed.status = TakePositionalArgument("qor-test", argv[i], argc, argv.data(), i, parsed.positional);
    parsed.error = testing::internal::GetCapturedStderr();
    return parsed;
}

} // namespace

TEST(ProgramArguments, DoubleDashMakesTheRestPositionalAndOtherDashesAreUnknownOptions)
{
    // A lone "-" is an ordinary argument. Only the first "--" is dropped; a second one is kept as
    // a positional.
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

TEST(ProgramArguments, AnOptionsValueFollowsItsEqualsSignElseIsTheNextArgument)
{
    std::string words[] = {"qor-test", "--note=a=b", "-o", "folder", "--note"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), words[4].data()};
    const int argc = 5;
    int i = 1;
    // The split is at the first equals sign, so the value may contain more of them.
    EXPECT_EQ(TakeOptionValue(SplitOption(argv[i]), argc, argv, i), "a=b");
    EXPECT_EQ(i, 1);
    i = 2;
    EXPECT_EQ(TakeOptionValue(SplitOption(argv[i]), argc, argv, i), "folder");
    // The index moves on only when the value was the next argument, so the caller's loop does not
    // read "folder" again. With no argument left there is no value and the index stays.
    EXPECT_EQ(i, 3);
    i = 4;
    EXPECT_EQ(TakeOptionValue(SplitOption(argv[i]), argc, argv, i), std::nullopt);
    EXPECT_EQ(i, 4);
}

TEST(ProgramSetup, InstallsTheWindowlessEmbroideryDocument)
{
    InstallProgramServices();
    const auto factory = QorSoftware::EmbroideryEditing::GetWindowlessDocumentFactory();
    ASSERT_TRUE(factory);
    const auto document = factory();
    ASSERT_TRUE(document);
    // The factory's document has no view, so code that asks for one must accept null.
    EXPECT_EQ(document->GetCurrentView(), nullptr);
}
