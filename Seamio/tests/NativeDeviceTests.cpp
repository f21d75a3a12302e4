/*
 * Exercises the native file device through the virtual file system and checks the effects on the
 * host's real folders. Paths, mounts, typed and cached input and output, open modes, folder
 * listings and attributes each get a test built on a shared temporary home. Files opened through
 * the file system go back through CloseFile, whose result matters because cached data may reach
 * the disk only then. Return conventions differ: MakeDir, Mount and CloseFile answer 0 for
 * success, while RemoveFile, RemoveDir and GetFileAttributes answer 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "TempHome.h"
#include "Seamio/Services/VFileIterator.h"

namespace {
// Reads from the current position, so callers seek to the start first if they want the whole file.
// A short read does not end the loop; only a read of 0 bytes does.
std::vector<unsigned char> readAll(ifcVFile* file)
{
    std::vector<unsigned char> bytes;
    unsigned char buffer[64];
    for (;;) {
        unsigned int n = file->Read(buffer, sizeof buffer);
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

struct Entry {
    std::string name;
    unsigned int size;
    bool folder;
    // Ordering by name alone means that a set keeps one entry per name, whatever its size or kind.
    bool operator<(const Entry& o) const { return name < o.name; }
};

std::set<Entry> list(ifcVFileSystem* fs, const char* path)
{
    std::set<Entry> entries;
    ifcVFileIterator* it = fs->OpenFileIterator(path);
    if (!it) return entries;
    // A freshly opened iterator already stands on its first entry, so that entry is taken before
    // FindNext is called. A null iterator gives an empty set.
    do {
        entries.insert({it->GetCurrentName(), it->GetCurrentSize(), it->IsCurrentDir() != 0});
    } while (it->FindNext());
    fs->CloseFileIterator(it);
    return entries;
}
} // namespace

using NativeDevice = TempHome;

TEST_F(NativeDevice, PathsStayInsideTheDrivesFolder)
{
    // The folder lies beside home and its path begins with the same text, so a bare prefix
    // comparison would mistake it for something inside.
    std::string outside = home + "_outside";
    std::filesystem::create_directory(outside);
    std::ofstream(outside + "/secret.txt") << "secret";
    std::string escape = "/x/../" + std::filesystem::path(outside).filename().string() + "/secret.txt";

    EXPECT_EQ(fs->OpenFile(escape.c_str(), 0x0204), nullptr);
    EXPECT_EQ(fs->OpenFile("/x/../../etc/passwd", 0x0204), nullptr);
    EXPECT_EQ(fs->OpenFile("/x/a/../../b.txt", 0x0001), nullptr);
    EXPECT_EQ(fs->MakeDir("/x/../escaped"), 4);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(home).parent_path() / "escaped"));
    EXPECT_EQ(fs->RemoveFile(escape.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(outside + "/secret.txt"));
    // Leaving the drive's folder and coming back in is refused too, with the same 4.
    EXPECT_EQ(fs->Rename("/x/../x/a", "/x/b"), 4);
    EXPECT_EQ(fs->OpenFileIterator("/x/../"), nullptr);
    unsigned int attributes = 0;
    EXPECT_EQ(fs->GetFileAttributes("/x/../", attributes), 0);

    // Climbing that stays inside is resolved.
    ASSERT_EQ(fs->MakeDir("/x/dir"), 0);
    ifcVFile* file = fs->OpenFile("/x/dir/./../dir/inside.txt", 0x0001);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fs->CloseFile(file), 0);
    EXPECT_TRUE(hostExists("dir/inside.txt"));
    // This folder was made beside home, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

TEST_F(NativeDevice, OnlyDrivesWithAFolderOfTheirOwnMount)
{
    // Every letter but x and y used to serve the host's root folder.
    EXPECT_EQ(fs->Mount('c', "MacOS:/X"), 3);
    EXPECT_EQ(fs->Mount('c', "MacOS:/c"), 3);
    EXPECT_EQ(fs->Mount('c', "MacOS:/"), 3);
    ASSERT_EQ(fs->Mount('y', "MacOS:/y"), 0);
    // Drive y keeps its files in the host folder StichData, which has to exist before a file can
    // be created there.
    std::filesystem::create_directory(hostPath("StichData"));
    ifcVFile* file = fs->OpenFile("/y/pattern.spx", 0x0105);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fs->CloseFile(file), 0);
    EXPECT_TRUE(hostExists("StichData/pattern.spx"));
    EXPECT_EQ(fs->UnMount('y'), 0);
}

TEST_F(NativeDevice, TypedValuesAreBigEndian)
{
    ifcVFile* file = fs->OpenFile("/x/typed.bin", 0x0105);
    ASSERT_NE(file, nullptr);
    // The argument's type selects the width, hence the casts below. 258 is 0x00000102 and is
    // written as 0, 0, 1, 2.
    EXPECT_EQ(file->Write(258), 4u);
    EXPECT_EQ(file->Write(static_cast<short>(-2)), 2u);
    EXPECT_EQ(file->Write(static_cast<unsigned char>(0x7F)), 1u);
    EXPECT_EQ(file->Write(static_cast<char>(-1)), 1u);
    EXPECT_EQ(file->Write(static_cast<unsigned int>(0xA1B2C3D4)), 4u);
    EXPECT_EQ(file->Write(static_cast<unsigned short>(0xBEEF)), 2u);
    // The second argument picks the origin: 1 is the start, 2 the end and 0 the current position.
    // Another value, such as the 7 further down, is refused with 4.
    EXPECT_EQ(file->Seek(0, 1), 0);
    EXPECT_EQ(readAll(file), (std::vector<unsigned char> {0, 0, 1, 2, 0xFF, 0xFE, 0x7F, 0xFF, 0xA1, 0xB2, 0xC3, 0xD4, 0xBE, 0xEF}));
    EXPECT_EQ(file->Seek(0, 1), 0);
    int i = 0;
    short s = 0;
    unsigned char b = 0;
    char c = 0;
    unsigned int u = 0;
    unsigned short us = 0;
    EXPECT_EQ(file->Read(i), 4u);
    EXPECT_EQ(i, 258);
    EXPECT_EQ(file->Read(s), 2u);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(file->Read(b), 1u);
    EXPECT_EQ(file->Read(c), 1u);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(file->Read(u), 4u);
    EXPECT_EQ(u, 0xA1B2C3D4u);
    EXPECT_EQ(file->Read(us), 2u);
    EXPECT_EQ(us, 0xBEEF);
    // Seven bytes before the end of 14 is offset 7, so this read straddles two of the values
    // written earlier.
    EXPECT_EQ(file->Seek(-7, 2), 0);
    EXPECT_EQ(file->Read(us), 2u);
    EXPECT_EQ(us, 0xFFA1); // -1 then the first byte of the u32
    EXPECT_EQ(file->Seek(-1, 2), 0);
    EXPECT_EQ(file->Read(i), 1u); // short at the end
    // An incomplete read reports the one byte it got and leaves the variable at its earlier value.
    EXPECT_EQ(i, 258);
    EXPECT_EQ(file->Seek(0, 7), 4);
    EXPECT_EQ(fs->CloseFile(file), 0);
}

TEST_F(NativeDevice, CachedWritesReachTheDiskBeforeCloseSucceeds)
{
    ifcVFile* file = fs->OpenFile("/x/cached.bin", 0x0201);
    ASSERT_NE(file, nullptr);
    auto* native = dynamic_cast<VFile_MacOS_File*>(file);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->getCached(), 1);
    std::string text(5000, 'c');
    std::vector<unsigned char> bytes(text.begin(), text.end());
    EXPECT_EQ(file->Write(bytes.data(), 5000), 5000u);
    unsigned int size = 0;
    file->GetSize(size);
    // The size comes out right before any flush, with the data still in the cached copy.
    EXPECT_EQ(size, 5000u);
    EXPECT_EQ(file->Seek(-10, 0), 0);
    EXPECT_EQ(file->Tell(), 4990u);
    EXPECT_EQ(file->Seek(-6000, 0), 1); // before the start: refused
    EXPECT_EQ(file->Tell(), 4990u);
    EXPECT_EQ(file->Seek(100, 2), 0); // beyond the end stops there
    EXPECT_EQ(file->Tell(), 5000u);
    EXPECT_EQ(file->IsEOF(), 1);
    EXPECT_EQ(file->Flush(), 1);
    EXPECT_EQ(readHostFile("cached.bin"), text);
    file->Seek(0, 1);
    unsigned char tail[] = {'E', 'N', 'D'};
    // These three bytes are not flushed by hand, so closing has to carry them to the disk. They
    // replace the first three and leave the rest.
    file->Write(tail, 3);
    EXPECT_EQ(fs->CloseFile(file), 0);
    EXPECT_EQ(readHostFile("cached.bin"), "END" + text.substr(3));
}

TEST_F(NativeDevice, CloseReportsWritesThatCannotReachTheDisk)
{
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // On Linux, /dev/full accepts an open but fails writes for lack of space; the link makes it
    // look like a file on the drive.
    ASSERT_EQ(symlink("/dev/full", hostPath("full").c_str()), 0);
    std::vector<unsigned char> bytes(100, 1);
    for (unsigned short mode : {static_cast<unsigned short>(0x0201), static_cast<unsigned short>(0x0001)}) {
        ifcVFile* file = fs->OpenFile("/x/full", mode);
        ASSERT_NE(file, nullptr) << mode;
        file->Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
        EXPECT_EQ(fs->CloseFile(file), 1) << mode;
        // The file stays linked without a stream; a second close cannot succeed.
        EXPECT_EQ(fs->CloseFile(file), 1) << mode;
        // The failed close leaves the file attached to the drive, so unmounting answers 15. After
        // the delete it succeeds, and the drive is mounted again for the next mode.
        ASSERT_EQ(fs->UnMount('x'), 15);
        delete file;
        ASSERT_EQ(fs->UnMount('x'), 0);
        ASSERT_EQ(fs->Mount('x', "MacOS:/x"), 0);
    }
}

TEST_F(NativeDevice, OpenModesSizesAndMissingFiles)
{
    // Neither of these modes creates a missing file.
    EXPECT_EQ(fs->OpenFile("/x/none.txt", 0x0000), nullptr);
    EXPECT_EQ(fs->OpenFile("/x/none.txt", 0x0204), nullptr);
    writeHostFile("grow.txt", "12345");
    // This mode appends: the 6 and 7 land after the existing 12345.
    ifcVFile* file = fs->OpenFile("/x/grow.txt", 0x0002);
    ASSERT_NE(file, nullptr);
    unsigned int size = 0;
    file->GetSize(size);
    EXPECT_EQ(size, 5u);
    unsigned char more[] = {'6', '7'};
    file->Write(more, 2);
    file->Flush();
    file->GetSize(size);
    EXPECT_EQ(size, 5u); // the first size is remembered
    EXPECT_EQ(fs->CloseFile(file), 0);
    EXPECT_EQ(readHostFile("grow.txt"), "1234567");

    // This mode keeps the content and starts at the beginning, so one byte replaces the 1.
    file = fs->OpenFile("/x/grow.txt", 0x0100);
    ASSERT_NE(file, nullptr);
    unsigned char x = 'x';
    file->Write(&x, 1);
    EXPECT_EQ(fs->CloseFile(file), 0);
    EXPECT_EQ(readHostFile("grow.txt"), "x234567");

    file = fs->OpenFile("/x/grow.txt", 0x0204);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write(&x, 1), 0u); // read only
    EXPECT_EQ(readAll(file).size(), 7u);
    EXPECT_EQ(file->IsEOF(), 1);
    EXPECT_EQ(fs->CloseFile(file), 0);
}

TEST_F(NativeDevice, FoldersAndTheirListings)
{
    // The codes tell the causes apart: 7 for a folder that exists, 8 for a missing parent and 4
    // for a name that is not allowed, such as NUL in either case.
    EXPECT_EQ(fs->MakeDir("/x/dir"), 0);
    EXPECT_EQ(fs->MakeDir("/x/dir"), 7);
    EXPECT_EQ(fs->MakeDir("/x/none/dir"), 8);
    EXPECT_EQ(fs->MakeDir("/x/dir/NUL"), 4);
    EXPECT_EQ(fs->MakeDir("/x/dir/nul"), 4);
    EXPECT_FALSE(hostExists("dir/NUL"));
    writeHostFile("dir/a.spx", "abc");
    writeHostFile("dir/empty.spx", "");
    writeHostFile("dir/.hidden", "h");
    std::filesystem::create_directory(hostPath("dir/sub"));
    writeHostFile("top.txt", "t");

    // An empty file is listed with size 0xFFFFFFFF, not 0, and .hidden is left out.
    std::set<Entry> dir = {{"a.spx", 3, false}, {"empty.spx", 0xFFFFFFFF, false}, {"sub", 0, true}};
    auto strip = [](std::set<Entry> entries) {
        std::set<Entry> out;
        for (Entry e : entries) {
            // A folder's reported size is not part of the expectation, so it is set to 0 before
            // comparing.
            if (e.folder) e.size = 0;
            out.insert(e);
        }
        return out;
    };
    // Entry has an ordering but no equality, so sets are compared as text, such as "sub/:0".
    auto names = [](const std::set<Entry>& entries) {
        std::set<std::string> out;
        for (const Entry& e : entries) out.insert(e.name + (e.folder ? "/" : "") + ":" + std::to_string(e.size));
        return out;
    };
    EXPECT_EQ(names(strip(list(fs, "/x/dir/"))), names(dir));
    EXPECT_EQ(names(strip(list(fs, "/x/dir/*.spx"))), names(dir)); // the pattern does not filter
    std::set<std::string> homeNames;
    for (const Entry& e : list(fs, "/x/dir")) homeNames.insert(e.name);
    EXPECT_EQ(homeNames, (std::set<std::string> {"dir", "top.txt"})); // the last element is dropped

    unsigned int attributes = 0;
    EXPECT_EQ(fs->GetFileAttributes("/x/dir", attributes), 1);
    // Folders report 0x0100, and a name starting with a dot reports 0x0002.
    EXPECT_EQ(attributes, 0x0100u);
    attributes = 0;
    EXPECT_EQ(fs->GetFileAttributes("/x/.hidden-none", attributes), 0);
    writeHostFile(".profile", "p");
    EXPECT_EQ(fs->GetFileAttributes("/x/.profile", attributes), 1);
    EXPECT_EQ(attributes, 0x0002u);
    EXPECT_EQ(fs->SetFileAttributes("/x/.profile", 1), 1);

    EXPECT_EQ(fs->RemoveDir("/x/dir"), 0); // not empty
    EXPECT_EQ(fs->RemoveFile("/x/dir/a.spx"), 1);
    EXPECT_EQ(fs->RemoveFile("/x/dir/a.spx"), 0);
    EXPECT_EQ(fs->RemoveDir("/x/dir/sub"), 1);
}

TEST_F(NativeDevice, ListingFoldersWithLongPaths)
{
    // The folder path used to be copied into a 1024-byte buffer.
    std::string relative;
    for (int i = 0; i < 6; ++i) {
        // Each round adds one name of 200 characters and creates just that level, as MakeDir needs
        // an existing parent. Six names and five slashes make 1205 characters before home is
        // added.
        relative += (i ? "/" : "") + std::string(200, static_cast<char>('a' + i));
        ASSERT_EQ(fs->MakeDir(("/x/" + relative).c_str()), 0);
    }
    ASSERT_GT(hostPath(relative).size(), 1200u);
    writeHostFile(relative + "/deep.txt", "deep");
    // The closing slash is needed: the last path element is dropped, so without it the parent
    // would be listed.
    std::set<Entry> entries = list(fs, ("/x/" + relative + "/").c_str());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->name, "deep.txt");
    EXPECT_EQ(entries.begin()->size, 4u);
}
