// The library's file path value and the working folder.
#include "Brushwise/OS/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using QorSoftware::Brushwise::current_path;
using QorSoftware::Brushwise::path;

TEST(PathValue, JoiningAddsOneSeparatorAndExaminesNothing)
{
    struct Case {
        path base;
        std::string name;
        std::string joined;
    };
    // Joining is plain text: base, one slash, name. An empty base gives /n, a trailing slash is
    // doubled, dots are not resolved, and an empty name still leaves the slash.
    const Case cases[] = {
        {path(), "n", "/n"},
        {path::from_native_utf8("/tmp/"), "a", "/tmp//a"},
        {path::from_native_utf8("x"), "../y/z", "x/../y/z"},
        {path::from_native_utf8("d"), "", "d/"},
        {path::from_native_utf8("\xC3\xA9t\xC3\xA9"), "\xE2\x82\xAC", "\xC3\xA9t\xC3\xA9/\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((c.base / c.name).get(), c.joined);
        EXPECT_EQ((c.base / path::from_native_utf8(c.name)).to_native_utf8(), c.joined);
    }
    const path a = path::from_native_utf8("keep");
    const path copy = a;
    const path joined = a / "more";
    EXPECT_EQ(a.get(), "keep");
    EXPECT_EQ(copy.get(), "keep");
    EXPECT_EQ(&copy.get(), &a.get()); // copies share the record
    EXPECT_EQ(joined.get(), "keep/more");
    EXPECT_EQ(path().get(), "");
}

TEST(PathValue, TheWorkingFolderOrEmptyWhenItIsGone)
{
    // With a null buffer getcwd allocates the text itself, so it is copied and then freed here.
    char* here = getcwd(nullptr, 0);
    ASSERT_NE(here, nullptr);
    const std::string before = here;
    std::free(here);
    EXPECT_EQ(current_path().get(), before);

    // A writable array is needed because mkdtemp replaces the trailing X characters in place.
    char folder[] = "/tmp/qor-path-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    ASSERT_EQ(rmdir(folder), 0);
    const std::string gone = current_path().get();
    // The old folder is restored before the result is checked, so later tests do not run in a
    // removed one.
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(gone, "");
}
