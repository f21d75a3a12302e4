// Named pasteboards shared through the runtime folder: written by one program, read by
// another; owner-only; bounded; a damaged file reads as nothing.
#include "Platform/AppKit/SharedPasteboard.h"
#include "Platform/Foundation/tests/FileText.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace QorPlatform::AppKit;

namespace {

// Points XDG_RUNTIME_DIR at a temporary folder, so the tests never touch the user's own
// pasteboards. The variable belongs to the whole process, so it is put back after each test.
class SharedPasteboardTest : public ::testing::Test {
protected:
    SharedPasteboardTest()
    {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            m_old = old;
        ::setenv("XDG_RUNTIME_DIR", m_folder.path().c_str(), 1);
    }
    ~SharedPasteboardTest() override
    {
        if (m_old)
            ::setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    // Members are destroyed after the destructor's body, so the variable is restored before this
    // folder goes away.
    QorTest::TempFolder m_folder{"qor-shared-pasteboard"};
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> m_old;
};

} // namespace

TEST_F(SharedPasteboardTest, AnotherHolderOfTheNameReadsWhatWasWritten)
{
    auto writer = SharedPasteboard::WithName("com.example.pasteboard");
    auto reader = SharedPasteboard::WithName("com.example.pasteboard");
    ASSERT_TRUE(writer && reader);
    EXPECT_FALSE(reader->StringForType());
    // The explicit length 4 keeps the leading zero byte, which a plain literal would end at.
    // Newlines and zero bytes must both survive the trip.
    ASSERT_TRUE(writer->SetStrings({"first\nline", std::string("\0two", 4)}));
    EXPECT_EQ(reader->Strings(), (std::vector<std::string>{"first\nline", std::string("\0two", 4)}));
    struct stat st {};
    ASSERT_EQ(::stat(writer->Path().c_str(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(writer->ClearContents());
    EXPECT_FALSE(reader->StringForType());
    EXPECT_TRUE(writer->ClearContents()); // nothing to clear
}

TEST_F(SharedPasteboardTest, NamesThatAreNoFileNamesAndNoRuntimeFolderGiveNone)
{
    for (const char* name : {"", ".", "..", "a/b", "tab\tname"})
        EXPECT_FALSE(SharedPasteboard::WithName(name)) << name;
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(SharedPasteboard::WithName("fine"));
}

TEST_F(SharedPasteboardTest, OversizedAndDamagedContentsReadAsNothing)
{
    auto board = SharedPasteboard::WithName("board");
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->SetString("kept"));
    // The text alone already has as many bytes as the limit.
    EXPECT_FALSE(board->SetString(std::string(kMaxSharedPasteboardBytes, 'x')));
    EXPECT_EQ(board->StringForType(), "kept"); // the refused write changed nothing
    // In turn: a length of 99 with far fewer bytes behind it, an X where the closing newline
    // belongs, a negative length, no header, and a length too large for 64 bits.
    for (const std::string& damaged : {std::string("QSP1\n99\nshort\n"), std::string("QSP1\n4\nabcdX"),
                                      std::string("QSP1\n-1\n\n"), std::string("other"),
                                      std::string("QSP1\n123456789012345678901234567890\nx\n")}) {
        QorTest::WriteFileText(board->Path(), damaged);
        EXPECT_TRUE(board->Strings().empty()) << damaged;
    }
}
