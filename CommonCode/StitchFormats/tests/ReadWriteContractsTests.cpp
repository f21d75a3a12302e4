/*
 * Pins down the behaviour at the edges of the helpers that the stitch formats rely on: text
 * encoding, compression, splitting of notes, file names from paths and the in-memory stream.
 */
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchList/DesignNotes.h"

#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

TEST(ReadWriteContracts, Win1252EncodingBothWays)
{
    auto enc = MakeWin1252Encoding();
    // Byte 0x81 has no character in Windows-1252.
    EXPECT_EQ(enc->ConvertToWChars("\x81"), L"?");
    // The literal is split because the hex escape would otherwise take in the a.
    EXPECT_EQ(enc->ConvertToWChars("\x80" "a"), (std::wstring{0x20AC, L'a'}));
    // The surrogate pair is one character and gives a single question mark.
    EXPECT_EQ(enc->ConvertToChars(std::wstring{0x20AC, 0xD83D, 0xDE00, L'x'}), "\x80?x");
}

TEST(ReadWriteContracts, ZLibRoundTripAndFailure)
{
    auto z = MakeCustomZLib();
    const std::vector<std::uint8_t> plain(1000, 'q');
    std::vector<std::uint8_t> packed(2000);
    // Holds the capacity on entry and the packed length afterwards, which Uncompress needs.
    unsigned long n = packed.size();
    ASSERT_TRUE(z->Compress(packed.data(), &n, plain.data(), static_cast<std::uint32_t>(plain.size())));
    std::vector<std::uint8_t> back(1000);
    unsigned long m = back.size();
    ASSERT_TRUE(z->Uncompress(back.data(), &m, packed.data(), static_cast<std::uint32_t>(n)));
    EXPECT_EQ(back, plain);
    m = 10; // too small a destination
    EXPECT_FALSE(z->Uncompress(back.data(), &m, packed.data(), static_cast<std::uint32_t>(n)));
}

TEST(DesignNotes, SplitsAtTheFirstMarker)
{
    // Filled beforehand to show that a missing marker clears the settings.
    std::wstring notes = L"x", settings = L"y";
    SplitIntoNotesAndSettings(L"abc", notes, settings);
    EXPECT_EQ(notes, L"abc");
    EXPECT_EQ(settings, L"");
    SplitIntoNotesAndSettings(L"n Settings:a Settings:b", notes, settings);
    EXPECT_EQ(notes, L"n ");
    EXPECT_EQ(settings, L"a Settings:b");
}

TEST(DesignNotes, FilenameFromPath)
{
    // Only the last dot starts the extension, so .hidden leaves an empty name.
    EXPECT_EQ(GetFilenameFromPath(L"/a/b.c/d.e.f"), L"d.e");
    EXPECT_EQ(GetFilenameFromPath(L"/a/"), L"");
    EXPECT_EQ(GetFilenameFromPath(L"name"), L"name");
    EXPECT_EQ(GetFilenameFromPath(L".hidden"), L"");
}

TEST(ArchiverStreams, MemoryStreamReadsWritesAndGrows)
{
    Archivers::MemoryStreamRW s;
    EXPECT_TRUE(s.IsEOF());
    EXPECT_EQ(s.Write("abcd", 4), 4u);
    s.SetPos(2);
    EXPECT_EQ(s.Write("XYZ", 3), 3u); // overwrites two, appends one
    EXPECT_EQ(s.GetSize(), 5u);
    s.SetPos(0);
    // Zero-filled, so the five bytes read are already terminated.
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 5u);
    EXPECT_EQ(std::string(buf), "abXYZ");
    EXPECT_TRUE(s.IsEOF());
    // Seeking past the end is allowed; the read then returns 0.
    s.SetPos(100);
    EXPECT_EQ(s.Read(buf, 1), 0u);
}
