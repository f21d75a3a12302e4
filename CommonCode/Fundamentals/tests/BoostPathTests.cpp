#include "Fundamentals/BoostPath.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QorSoftware;

namespace {
std::string native(const BoostPath& p) { return p.ToNative(); }

void ExpectThrowsWithMessage(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}
} // namespace

TEST(BoostPath, ConvertsBetweenTextForms)
{
    const std::wstring wide{L'/', L'a', 0xD83D, 0xDE00, L'/', 0xE9};
    const BoostPath fromWide = BoostPath::FromUtf16(wide);
    EXPECT_EQ(native(fromWide), "/a\xF0\x9F\x98\x80/\xC3\xA9");
    EXPECT_EQ(native(BoostPath::FromUtf16(wide.c_str())), native(fromWide));
    EXPECT_EQ(fromWide.ToNativeUtf16(), wide);
    EXPECT_EQ(BoostPath::FromUtf8("x/y").ToNativeUtf8(), "x/y");
    EXPECT_FALSE(BoostPath::FromCurrentDirectory().ToNative().empty());
}

TEST(BoostPath, FromTakesTheFirstPresentFormOfTheView)
{
    BoostPath::StrView view;
    view.utf16CString = L"wide";
    view.utf8String = "narrow";
    EXPECT_EQ(native(BoostPath::From(view)), "wide");
    view.utf8CString = "first";
    EXPECT_EQ(native(BoostPath::From(view)), "first");
    EXPECT_EQ(native(BoostPath::From(BoostPath::StrView(std::wstring(L"w")))), "w");

    const BoostPath::StrView empty{std::string()};
    ExpectThrowsWithMessage([&] { BoostPath::From(empty); }, "Error in BoostPath::From");
    const BoostPath base("a");
    ExpectThrowsWithMessage([&] { (void)(base / empty); }, "Error in BoostPath::operator/");
    BoostPath target("a");
    ExpectThrowsWithMessage([&] { target /= empty; }, "Error in BoostPath::operator/=");
    EXPECT_EQ(native(target), "a");
}

TEST(BoostPath, JoinsByTheLibraryRules)
{
    const BoostPath rel("dir/sub");
    EXPECT_EQ(native(rel / rel), "dir/sub/dir/sub");
    EXPECT_EQ(native(BoostPath("/base") / BoostPath("/abs")), "/base/abs"); // absolute does not replace
    EXPECT_EQ(native(BoostPath("a/") / BoostPath("b")), "a/b");
    EXPECT_EQ(native(BoostPath("a") / BoostPath("")), "a");
    EXPECT_EQ(native(BoostPath("a") / "b.txt"), "a/b.txt");
    EXPECT_EQ(native(BoostPath("a") / L"w"), "a/w");

    BoostPath self("x/y");
    const BoostPath& alias = self; // appending a path to itself
    self /= alias;
    EXPECT_EQ(native(self), "x/y");
    self /= BoostPath::StrView(std::string("z"));
    EXPECT_EQ(native(self), "x/y/z");
}

TEST(BoostPath, CopiesAreDeepAndMovesEmptyTheSource)
{
    BoostPath a("one");
    BoostPath b(a);
    b /= BoostPath("two");
    EXPECT_EQ(native(a), "one");
    BoostPath c(std::move(b));
    EXPECT_EQ(native(c), "one/two");
    b = a; // a moved-from path may be assigned to
    EXPECT_EQ(native(b), "one");
    c = boost::filesystem::path("three");
    EXPECT_EQ(native(c), "three");
}

TEST(BoostPath, ExtensionAndSlashHelpers)
{
    const BoostPath archive("folder/name.tar.gz");
    EXPECT_EQ(native(archive.filename()), "name.tar.gz");
    EXPECT_EQ(native(archive.stem()), "name.tar");
    EXPECT_EQ(native(archive.stem_all()), "name");
    EXPECT_EQ(native(BoostPath("folder/plain").stem_all()), "folder/plain");
    EXPECT_EQ(native(archive.with_extensions_stripped(1)), "folder/name.tar");
    EXPECT_EQ(native(archive.with_extensions_stripped(5)), "folder/name");
    EXPECT_EQ(native(archive.with_extensions_stripped(0)), "folder/name.tar.gz");

    EXPECT_EQ(native(BoostPath("a/b///").with_slash()), "a/b/");
    EXPECT_EQ(native(BoostPath("a/b").with_slash()), "a/b/");
    EXPECT_EQ(native(BoostPath("/").with_slash()), "/");
    EXPECT_EQ(native(BoostPath("").with_slash()), "");
}
