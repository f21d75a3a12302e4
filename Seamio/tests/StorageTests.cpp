// The size-checking file, the handler registry and the file manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemoryFile.h"
#include "SeamioTestLibrary.h"
#include "TempHome.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_SizeCheckerFile.h"
#include "Seamio/Storage/SDF_Storage.h"

// The size is the highest position ever reached by a write, not the sum of the bytes written, so
// going back to patch a field does not enlarge it. The second argument of Seek picks the origin: 1
// is the start of the file, 0 the current position and 2 the end.
TEST(SizeCheckerFile, CountsTheHighestPositionWritten)
{
    SDF_SizeCheckerFile file;
    unsigned char bytes[10] = {};
    EXPECT_EQ(file.Write(bytes, 10), 10u);
    EXPECT_EQ(file.Seek(4, 1), 0);
    EXPECT_EQ(file.Write(static_cast<unsigned short>(1)), 2u);
    unsigned int size = 0;
    file.GetSize(size);
    EXPECT_EQ(size, 10u);
    // Two bytes written at 4 bring the position to 6, still inside the ten already counted.
    EXPECT_EQ(file.Tell(), 6u);
    EXPECT_EQ(file.Seek(8, 0), 0);
    EXPECT_EQ(file.Write(static_cast<unsigned int>(1)), 4u);
    file.GetSize(size);
    // From 6 the seek goes on by 8 to 14, and four more bytes reach 18. The gap counts as part of
    // the size.
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(file.Seek(-5, 1), 0);
    // A target before the start is held at 0, and the seek still reports success.
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.Seek(3, 1), 0);
    // Seeking from the end is refused with 4, and the position stays at 3.
    EXPECT_EQ(file.Seek(0, 2), 4);
    EXPECT_EQ(file.Tell(), 3u);
    file.GetSize(size);
    EXPECT_EQ(size, 18u);
    int value = 7;
    // Nothing is stored, so a read delivers no bytes and leaves its argument as it was.
    EXPECT_EQ(file.Read(value), 0u);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(file.IsEOF());
    file.Reset();
    file.GetSize(size);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(file.Tell(), 0u);
}

TEST(SizeCheckerFile, EveryWriteWidthAdvancesByItsSize)
{
    SDF_SizeCheckerFile file;
    file.Write('a');
    file.Write(static_cast<unsigned char>(1));
    file.Write(static_cast<short>(1));
    file.Write(static_cast<unsigned short>(1));
    file.Write(1);
    file.Write(1u);
    // The overloads add 1 + 1 + 2 + 2 + 4 + 4 bytes. A call that ended up in an overload of the
    // wrong width would change the sum.
    EXPECT_EQ(file.Tell(), 14u);
}

// The dot belongs to the extension, and nothing is trimmed: a missing dot, a trailing space or a
// shorter prefix does not match.
TEST(ExtensionMatch, IgnoresLetterCaseOnlyOfTheWholeExtension)
{
    struct Case {
        const char* extension;
        bool matches;
    } cases[] = {{".sfx", true}, {".SFX", true}, {".SfX", true}, {"sfx", false}, {".sfx ", false}, {".sf", false},
                 {"", false},    {".sh7", true}};
    for (const Case& c : cases)
        EXPECT_EQ(SDF_ExtensionIsOneOf(OMString(c.extension), {".sfx", ".sh7"}), c.matches) << c.extension;
}

namespace {
// A loader and a saver for one extension whose answers the test decides.
class FakeLoad : public SDF_ExtensionLoad {
public:
    explicit FakeLoad(const char* extension) : m_extension(extension) {}
    bool Handles(const OMString& extension) override { return SDF_ExtensionIsOneOf(extension, {m_extension}); }
    using SDF_ExtensionLoad::Load;
    // This override would hide the base class overloads for the other kinds of file without the
    // using line above. Those overloads stay as inherited, which lets the tests ask for a kind
    // this loader lacks.
    bool Load(ifcVFile* file, ifcSDPattern*& pattern) override
    {
        ++calls;
        if (!succeed) {
            // With code left at 0 this is a silent failure, where the loader says no but gives no
            // reason.
            m_errorCode = code;
            return false;
        }
        unsigned char byte = 0;
        if (file->Read(byte) != 1) return false;
        // Keeps the first byte of the file, so a test can tell that its own file was the one
        // opened and passed on.
        lastByte = byte;
        pattern = ifcSDNormalPatternFactory::Instance()->Create();
        m_errorCode = 0;
        return true;
    }
    const char* m_extension;
    bool succeed = true;
    int code = 0;
    int calls = 0;
    unsigned char lastByte = 0;
};

class FakeSave : public SDF_ExtensionSave {
public:
    explicit FakeSave(const char* extension) : m_extension(extension) {}
    bool Handles(const OMString& extension) override { return SDF_ExtensionIsOneOf(extension, {m_extension}); }
    using SDF_ExtensionSave::Save;
    // The bytes go out before the result is decided, so a failing save has already written to its
    // target. The test of failed saves by path depends on this.
    bool Save(ifcVFile* file, ifcSDPattern*) override
    {
        unsigned char bytes[3] = {'n', 'e', 'w'};
        file->Write(bytes, 3);
        if (!succeed) m_errorCode = code;
        return succeed;
    }
    const char* m_extension;
    bool succeed = true;
    int code = 0;
};
} // namespace

// The library is declared before the storage and so outlives it. This storage is the first one
// made, which makes it the instance that new loaders and savers attach themselves to; being local
// to a test, they are gone before it is destroyed.
class FileManager : public TempHome {
protected:
    SeamioTestLibrary library{true};
    SDF_Storage storage;
};

TEST_F(FileManager, HandlersRegisterInOrderAndLeaveWhenDestroyed)
{
    // Held by pointer so that it can be destroyed halfway through the test.
    auto first = std::make_unique<FakeLoad>(".abc");
    FakeLoad second(".abc");
    FakeSave saver(".abc");
    ASSERT_EQ(storage.getItsSDF_ExtensionLoad().size(), 2u);
    // Two loaders claim the extension and the one registered first wins. The lookup ignores letter
    // case.
    EXPECT_EQ(storage.getExtensionHandlerLoad(".ABC"), first.get());
    EXPECT_EQ(first->getItsSDF_Storage(), &storage);
    first.reset();
    // The destroyed loader took itself out of the list, otherwise the lookup would still return
    // its dangling pointer.
    EXPECT_EQ(storage.getExtensionHandlerLoad(".abc"), &second);
    EXPECT_EQ(storage.getExtensionHandlerSave(".abc"), &saver);
    storage.removeItsSDF_ExtensionSave(&saver);
    // Removal clears the link on both sides, so the saver does not try to leave the storage again
    // when it is destroyed.
    EXPECT_EQ(saver.getItsSDF_Storage(), nullptr);
    EXPECT_EQ(storage.getExtensionHandlerSave(".abc"), nullptr);
}

TEST_F(FileManager, HandlersOutliveTheManagerUnlinked)
{
    auto manager = std::make_unique<SDF_Storage>(); // not the instance: the fixture's came first
    FakeLoad loader(".abc");
    EXPECT_EQ(loader.getItsSDF_Storage(), &storage);
    // Moving to another manager must also take the loader out of the first one's list, as a
    // handler belongs to one manager at a time.
    loader.setItsSDF_Storage(manager.get());
    EXPECT_TRUE(storage.getItsSDF_ExtensionLoad().empty());
    manager.reset();
    // A manager that goes first has to clear this link, or the loader would use a deleted object
    // in its own destructor.
    EXPECT_EQ(loader.getItsSDF_Storage(), nullptr);
}

TEST_F(FileManager, LoadsByPathAndByFileThroughTheHandlerOfTheExtension)
{
    FakeLoad loader(".abc");
    writeHostFile("p.ABC", "Z");
    // Paths under /x/ lead to the fixture's temporary home, where the file was just written. The
    // caller owns the returned pattern.
    std::unique_ptr<ifcSDPattern> pattern(storage.LoadPattern("/x/p.ABC"));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(loader.lastByte, 'Z');
    EXPECT_EQ(storage.GetErrorCode(), 0);

    MemoryFile memory({'Q'});
    // An open file has no name to go by, so the extension is passed separately.
    pattern.reset(storage.LoadPattern(&memory, ".abc"));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(loader.lastByte, 'Q');
}

TEST_F(FileManager, LoadFailuresReportTheirCodes)
{
    FakeLoad loader(".abc");
    writeHostFile("nodot", "Z");
    // The file exists, so code 2 comes from the missing extension and not from opening it.
    EXPECT_EQ(storage.LoadPattern("/x/nodot"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 2);
    // Here it is the other way round: a loader is registered, but there is no file, which gives 1.
    EXPECT_EQ(storage.LoadPattern("/x/missing.abc"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 1);

    writeHostFile("p.abc", "Z");
    loader.succeed = false;
    EXPECT_EQ(storage.LoadPattern("/x/p.abc"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 4); // the loader left 0
    // a kind the loader lacks sets 2, and a later silent failure keeps it
    MemoryFile memory({'Q'});
    EXPECT_EQ(storage.LoadDesign(&memory, ".abc"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 2);
    loader.code = 0;
    // These settings change nothing for effects or shapes, since only the pattern overload looks
    // at them.
    loader.succeed = true;
    EXPECT_EQ(storage.LoadEffect(&memory, ".abc"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 2);
    EXPECT_EQ(storage.LoadEmbroideryShape(&memory, ".abc"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 2);

    EXPECT_EQ(storage.LoadFont("/x/f.none"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 2);
    EXPECT_EQ(storage.LoadFontCreate("/x/p.abc"), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 2);
    // The result comes back by value, so a failure shows only as empty properties together with
    // the error code.
    const SD_DESIGN_PROPERTIES info = storage.LoadInfo("/x/p.abc");
    EXPECT_EQ(info.NumberOfStitches, 0u);
    EXPECT_EQ(storage.GetErrorCode(), 2);
}

TEST_F(FileManager, SavesToAnOpenFileCheckTheirPreconditions)
{
    FakeSave saver(".abc");
    MemoryFile memory;
    std::unique_ptr<ifcSDPattern> pattern(ifcSDNormalPatternFactory::Instance()->Create());
    struct Case {
        ifcVFile* file;
        const char* extension;
        ifcSDPattern* pattern;
        unsigned char status;
        int error;
    } cases[] = {{&memory, ".abc", nullptr, 8, 4},
                 {nullptr, ".abc", pattern.get(), 8, 1},
                 {&memory, ".xyz", pattern.get(), 8, 2},
                 {&memory, ".abc", pattern.get(), 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(storage.SavePattern(c.file, c.extension, c.pattern), c.status) << c.extension;
        EXPECT_EQ(storage.GetErrorCode(), c.error) << c.extension;
    }
    // FakeSave overrides Save for patterns alone, so an effect ends up in the inherited overload,
    // which gives status 13 and code 2.
    EXPECT_EQ(storage.SaveEffect(&memory, ".abc", reinterpret_cast<ifcSDColourEffect*>(pattern.get())), 13);
    EXPECT_EQ(storage.GetErrorCode(), 2);
}

// The saver writes "new" before it reports failure. The old bytes can only survive if a save by
// path writes elsewhere first and replaces the target after success.
TEST_F(FileManager, AFailedSaveByPathLeavesTheOldFileByteForByte)
{
    FakeSave saver(".abc");
    std::unique_ptr<ifcSDPattern> pattern(ifcSDNormalPatternFactory::Instance()->Create());
    writeHostFile("keep.abc", "old bytes");
    writeHostFile("keep.xyz", "old bytes");

    saver.succeed = false;
    EXPECT_EQ(storage.SavePattern("/x/keep.abc", pattern.get()), SD_STATUS_NOT_IMPL);
    EXPECT_EQ(storage.GetErrorCode(), 4);
    EXPECT_EQ(readHostFile("keep.abc"), "old bytes");
    // No saver handles this extension, so the save is refused before the existing file is touched.
    EXPECT_EQ(storage.SavePattern("/x/keep.xyz", pattern.get()), 8);
    EXPECT_EQ(storage.GetErrorCode(), 2);
    EXPECT_EQ(readHostFile("keep.xyz"), "old bytes");
    EXPECT_EQ(storage.SaveFont("/x/keep.abc", nullptr), SD_STATUS_NOT_IMPL);
    EXPECT_EQ(readHostFile("keep.abc"), "old bytes");

    saver.succeed = true;
    EXPECT_EQ(storage.SavePattern("/x/keep.abc", pattern.get()), 0);
    EXPECT_EQ(readHostFile("keep.abc"), "new");
    // nothing of the temporary files is left behind
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(home)) entries += e.is_regular_file() ? 1 : 0;
    // The two files are keep.abc and keep.xyz, both written at the start of the test.
    EXPECT_EQ(entries, 2);
}

// The saver runs against a file that only counts, so the size comes from the real save code and no
// file appears on disk.
TEST_F(FileManager, GetFileSizeRunsTheDesignSaverWithoutWriting)
{
    struct DesignSave : FakeSave {
        using FakeSave::FakeSave;
        using FakeSave::Save;
        bool Save(ifcVFile* file, ifcSDDesign*) override
        {
            unsigned char bytes[20] = {};
            file->Write(bytes, 20);
            file->Seek(4, 1); // patch a size field: counted once
            file->Write(16u);
            file->Seek(20, 1);
            file->Write(static_cast<unsigned short>(1));
            return true;
        }
    } saver(".abc");
    auto* design = reinterpret_cast<ifcSDDesign*>(&saver); // only passed through
    // Starts at 99 so that a result that was never written can be told from a real size.
    unsigned int size = 99;
    EXPECT_EQ(storage.GetFileSize("/x/d.abc", design, size), 0);
    // 20 bytes, then 4 patched over existing ones, then 2 appended at 20 make 22. Adding up all
    // writes would give 26.
    EXPECT_EQ(size, 22u);
    EXPECT_FALSE(hostExists("d.abc"));
    // If the position of the first call were kept, this one would start at 22 and report 42.
    EXPECT_EQ(storage.GetFileSize("/x/d.abc", design, size), 0); // reset between calls
    EXPECT_EQ(size, 22u);
    size = 99;
    EXPECT_EQ(storage.GetFileSize("/x/d.abc", nullptr, size), 8);
    // A null design is refused with status 8, and the caller's variable is not touched.
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(storage.GetErrorCode(), 4);
}

// The lock holds only while both the storage's own flag and the global SDF_BrandLock are true. The
// setter changes the storage's flag alone and returns its earlier value. For embedded shapes the
// two halves work the other way: either one being true is enough.
TEST_F(FileManager, BrandLockNeedsBothHalves)
{
    EXPECT_TRUE(storage.IsBrandLocked());
    EXPECT_TRUE(storage.SetBrandLock(false));
    EXPECT_FALSE(storage.IsBrandLocked());
    EXPECT_FALSE(storage.SetBrandLock(true));
    SDF_BrandLock = false;
    EXPECT_FALSE(storage.IsBrandLocked());
    EXPECT_TRUE(storage.SetBrandLock(true)); // the instance half, not the combined value
    // The global outlives this test, so it has to be put back to true, or later tests would start
    // unlocked.
    SDF_BrandLock = true;
    EXPECT_TRUE(storage.IsBrandLocked());

    EXPECT_FALSE(storage.IsEmbeddedShapeAllowed());
    EXPECT_FALSE(storage.SetEmbeddedShapeAllowed(true));
    EXPECT_TRUE(storage.IsEmbeddedShapeAllowed());
    storage.SetEmbeddedShapeAllowed(false);
    SDF_EmbeddedShapeAllowed = true;
    EXPECT_TRUE(storage.IsEmbeddedShapeAllowed());
    // Restored for the same reason as the brand lock above.
    SDF_EmbeddedShapeAllowed = false;
}

// Codes without a text give null, among them 0 for success and gaps such as 3, so a caller must
// check the pointer before printing it.
TEST(FileManagerTexts, ErrorTextsByCode)
{
    EXPECT_STREQ(SDF_ErrorText(1), "file open error");
    EXPECT_STREQ(SDF_ErrorText(4), "load: failed");
    EXPECT_STREQ(SDF_ErrorText(25), "fpos not relevant");
    EXPECT_EQ(SDF_ErrorText(3), nullptr);
    EXPECT_EQ(SDF_ErrorText(0), nullptr);
    EXPECT_EQ(SDF_ErrorText(26), nullptr);
}
