/*
 * Builds floppies in memory, writes them to temporary folders and reads them back, checking free
 * space, refused designs, byte-exact font disks and what a copy accepts. The second half
 * interrupts saves: PrepareReplacement leaves an old disk on file and a new one in memory, then
 * SaveInChild lays the old disk down again, forks, and lets the child save through a SaveFileCalls
 * subclass that kills it at a chosen count. The parent raises that count until a save runs to its
 * end, and after each kill inspects the folder through Snapshot and CDMVFDD::ReadFrom.
 */
#include "StitchFormatsAtelierI/DMVFDD.h"

#include "MediaTestSupport.h"
#include "StitchFormats/tests/StitchFormatsTestSupport.h"

#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/MenuFiles.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
using StitchFormatsTest::Colour;
using StitchFormatsTest::Stitch;

namespace {

// A design of n stitches, all on (0, 0) but the last, which is at (far, far).
CSimpleDesign Heavy(int n, int far)
{
    CSimpleDesign d;
    // The colour stitch is the first of the n, the loop adds n - 2 and the far one completes the
    // sum: Heavy(657185, 10) loops 657183 times. n must be at least 2, as a smaller one still
    // gives two stitches.
    d.AddColourStitch(Colour(1), PointI{0, 0}, false);
    for (int i = 0; i < n - 2; ++i)
        d.AddStitch(Stitch(0, 0));
    d.AddStitch(Stitch(far, far));
    return d;
}

std::vector<std::string> Files(const fs::path& root)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FloppyNode, FreeSpaceKeepsAReserveOf5000Bytes)
{
    CDMVFDD floppy;
    floppy.DeleteData();
    EXPECT_EQ(floppy.GetFreeFDDSpace(), 1319936);
    // 550 + 14 + 2 n (+ 1 for a 1 x 1 mm box): 1314935 bytes leave 5001.
    ASSERT_EQ(floppy.Menu(0).ReadObjFromDesignToIndex(Heavy(657185, 10), 0, nullptr), 1);
    EXPECT_EQ(floppy.GetFreeFDDSpace(), 5001);
    // Emptying the disk gives back the whole 1319936 bytes, so the second design is measured from
    // the same start.
    floppy.DeleteData();
    // 1314936 bytes leave exactly 5000: not enough, the design goes again.
    EXPECT_EQ(floppy.Menu(3).ReadObjFromDesignToIndex(Heavy(657186, 0), 0, nullptr), 4);
    EXPECT_EQ(floppy.m_ErrorFlags & CDMVObject::FloppyFull, std::uint64_t{CDMVObject::FloppyFull});
    EXPECT_EQ(floppy.GetFreeFDDSpace(), 1319936);
}

TEST(FloppyNode, DesignDiskRoundTrip)
{
    TempFolder tmp;
    CDMVFDD floppy;
    floppy.DeleteData();
    floppy.m_Name = L"Garden";
    // Menus and slots count from 0 in memory and from 1 on disk: Menu(1) becomes MENU_02, and its
    // slots 0 and 4 become DES02_01.SHV and DES02_05.SHV.
    ASSERT_EQ(floppy.Menu(1).ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
    const std::wstring rose = L"Rose";
    ASSERT_EQ(floppy.Menu(1).ReadObjFromDesignToIndex(SmallDesign(400), 4, &rose), 1);
    floppy.Menu(1).m_Name = L"Flowers";
    // A file of the user's on the target stays; files of an earlier disk go.
    WriteBytes(tmp.path() / "disk/notes.txt", "mine");
    WriteBytes(tmp.path() / "disk/MENU_03/DES03_01.SHV", "stale");
    WriteBytes(tmp.path() / "disk/MENU_02/photo.jpg", "mine too");
    ASSERT_EQ(floppy.WriteTo(tmp.wide("disk")), 1);
    // All four menu folders get a picture, even the three without designs. Names are ordered by
    // character value, digits before capitals before small letters: MENU_04, MENU_SEL.PHV,
    // notes.txt.
    EXPECT_EQ(Files(tmp.path() / "disk"), (std::vector<std::string>{"MENU_01", "MENU_01/MENU_01.MHV", "MENU_02", "MENU_02/DES02_01.SHV",
                                                                     "MENU_02/DES02_05.SHV", "MENU_02/MENU_02.MHV", "MENU_02/photo.jpg",
                                                                     "MENU_03", "MENU_03/MENU_03.MHV", "MENU_04", "MENU_04/MENU_04.MHV",
                                                                     "MENU_SEL.PHV", "notes.txt"}));
    EXPECT_EQ(CDMVFDD::GetFileCount(tmp.wide("disk")), 2u);

    CDMVObject root;
    int range = 0, steps = 0;
    // The root keeps pointers to these two callbacks, so they have to outlive the read below; the
    // floppy reaches them through its parent.
    const CDMVObject::ProgressCallback add = [&](int n) { range += n; }, step = [&](int n) { steps += n; };
    root.m_pAddProgressRange = &add;
    root.m_pStepProgress = &step;
    CDMVFDD back(&root);
    ASSERT_EQ(back.ReadFrom(tmp.wide("disk"), 0), 1);
    // The announced range covers the menus alone, 16 x 4 = 64, so the two designs read push the
    // steps past it to 66.
    EXPECT_EQ(range, 64);
    EXPECT_EQ(steps, 64 + 2); // 16 menus of 4, and one per design read
    EXPECT_EQ(back.m_Name, L"Garden");
    EXPECT_FALSE(back.m_IsFontDisk);
    EXPECT_TRUE(back.CheckStatus(CDMVObject::HasData));
    EXPECT_TRUE(back.Menu(1).CheckStatus(CDMVObject::HasData));
    EXPECT_FALSE(back.Menu(0).CheckStatus(CDMVObject::HasData));
    EXPECT_EQ(back.Menu(1).m_Name, L"Flowers");
    EXPECT_EQ(back.Menu(1).Slot(4).m_Name, L"Rose");
    // The disk holds only four menu folders, so Menu(5) has the default name, made from its index
    // plus one.
    EXPECT_EQ(back.Menu(5).m_Name, L"Menu06");

    CDMVFDD none;
    EXPECT_EQ(none.ReadFrom(tmp.wide("nothing"), 0), 0);
    // A disk menu without menu folders beside it is not accepted as a disk: reading answers 0 and
    // HasData stays off.
    fs::create_directories(tmp.path() / "bare");
    fs::copy_file(tmp.path() / "disk/MENU_SEL.PHV", tmp.path() / "bare/MENU_SEL.PHV");
    EXPECT_EQ(none.ReadFrom(tmp.wide("bare"), 0), 0);
    EXPECT_FALSE(none.CheckStatus(CDMVObject::HasData));
}

TEST(FloppyNode, DesignsBeyondTheFourthMenuAreRefusedNotDropped)
{
    TempFolder tmp;
    CDMVFDD floppy;
    floppy.DeleteData();
    // Index 4 is the fifth menu. Memory takes the design, but a written disk has folders for four,
    // so the save is refused before the disk menu is written.
    ASSERT_EQ(floppy.Menu(4).ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
    EXPECT_EQ(floppy.WriteTo(tmp.wide("disk")), CDMVFDD::kTooManyMenus);
    EXPECT_FALSE(fs::exists(tmp.path() / "disk/MENU_SEL.PHV"));
}

TEST(FloppyNode, FontDisksAreCopiedByteForByte)
{
    TempFolder tmp;
    // Each pair is a disk type and whether it makes a font disk. 0x7FFF lies below 0x8123 and
    // 0x9000 above it, and both read as ordinary disks, so a single limit could not tell them
    // apart.
    for (const auto& [type, font] : std::vector<std::pair<int, bool>>{{0x8123, true}, {0x9000, false}, {0x7FFF, false}}) {
        const fs::path disk = tmp.path() / ("font" + std::to_string(type));
        CDMVFDD maker;
        maker.DeleteData();
        ASSERT_EQ(maker.Menu(0).ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
        maker.m_DiskType = static_cast<std::uint32_t>(type);
        ASSERT_EQ(maker.WriteTo(makeWString(disk.string())), 1);

        CDMVFDD floppy;
        ASSERT_EQ(floppy.ReadFrom(makeWString(disk.string()), 0), 1) << type;
        EXPECT_EQ(floppy.m_IsFontDisk, font) << type;
        if (!font)
            continue;
        EXPECT_FALSE(floppy.CheckStatus(CDMVObject::NoFontData));
        // A font disk takes no designs, so the flag is off in its menu and a slot of another disk
        // is refused as a source.
        EXPECT_FALSE(floppy.Menu(0).CheckStatus(CDMVObject::AcceptsDesigns));
        EXPECT_FALSE(floppy.CanInitFrom({&maker.Menu(0).Slot(0)}));
        EXPECT_FALSE(floppy.CanInitFrom({&floppy}));

        CDMVFDD copy;
        copy.DeleteData();
        ASSERT_EQ(copy.InitFrom(static_cast<const CDMVObject&>(floppy)), 1);
        const fs::path out = tmp.path() / "copy";
        ASSERT_EQ(copy.WriteTo(makeWString(out.string())), 1);
        for (const char* file : {"MENU_SEL.PHV", "MENU_01/MENU_01.MHV", "MENU_01/DES01_01.SHV"})
            EXPECT_EQ(ReadBytes(out / file), ReadBytes(disk / file)) << file;
    }
}

TEST(FloppyNode, WhatAFloppyTakes)
{
    CDMVFDD a, b;
    a.DeleteData();
    b.DeleteData();
    ASSERT_EQ(b.Menu(2).ReadObjFromDesignToIndex(SmallDesign(), 1, nullptr), 1);
    b.SetStatus(CDMVObject::HasData);
    EXPECT_TRUE(a.CanInitFrom({&b}));
    EXPECT_TRUE(a.CanInitFrom({&b.Menu(2)}));
    // The same slot may be named twice, but one null entry or an empty list makes the whole
    // request fail.
    EXPECT_TRUE(a.CanInitFrom({&b.Menu(2).Slot(1), &b.Menu(2).Slot(1)}));
    EXPECT_FALSE(a.CanInitFrom({&b.Menu(2).Slot(1), nullptr}));
    EXPECT_FALSE(a.CanInitFrom({}));
    // A menu is copied to its own index, Menu(2) to Menu(2), while a single slot goes to the first
    // free place, here Menu(0).Slot(0).
    ASSERT_EQ(a.InitFrom(std::vector<CDMVObject*>{&b.Menu(2)}), 1);
    EXPECT_TRUE(a.Menu(2).Slot(1).CheckStatus(CDMVObject::HasData));
    ASSERT_EQ(a.InitFrom(std::vector<CDMVObject*>{&b.Menu(2).Slot(1)}), 1);
    EXPECT_TRUE(a.Menu(0).Slot(0).CheckStatus(CDMVObject::HasData));
    a.SetStatus(CDMVObject::ReadOnly);
    EXPECT_FALSE(a.CanInitFrom({&b}));

    // Groups of four menus share the larger side of their largest design and their count.
    ASSERT_EQ(b.Menu(5).ReadObjFromDesignToIndex(SmallDesign(900), 0, nullptr), 1);
    // Both results are stored in the menus: 0 to 3 see the design of size 200 in Menu(2), 4 to 7
    // the one of size 900 in Menu(5), and a group without designs gets scale 0 and count 0.
    b.RWHelpCalculateFontScale();
    b.RWHelpSetGroupCount();
    EXPECT_EQ(b.Menu(0).m_FontScale, 200.0);
    EXPECT_EQ(b.Menu(3).m_GroupCount, 1);
    EXPECT_EQ(b.Menu(4).m_FontScale, 900.0);
    EXPECT_EQ(b.Menu(7).m_GroupCount, 1);
    EXPECT_EQ(b.Menu(12).m_FontScale, 0.0);
    EXPECT_EQ(b.Menu(12).m_GroupCount, 0);
    EXPECT_EQ(a.GetNumberOfObjectsWithFlag(CDMVObject::HasData, 3), 2u + 2u);
}

namespace {

// Kills its own process at the n-th call of a save; a write there is cut in half first,
// as a kill in the middle of writing a temporary file leaves it. Without links the
// volume is a FAT medium's, where old files are renamed aside for the swap.
class KillingCalls : public QorPlatform::Foundation::SaveFileCalls {
public:
    KillingCalls(int n, bool links) : m_n(n), m_links(links) {}
    // Step comes before the real call, so the n-th call itself never takes effect.
    int MakeTemporary(std::vector<char>& t) override { return Step(), SaveFileCalls::MakeTemporary(t); }
    ssize_t Write(int fd, const void* d, std::size_t n) override
    {
        // Counted here rather than through Step, because the half write has to happen before the
        // kill.
        if (++m_count == m_n) {
            SaveFileCalls::Write(fd, d, n / 2);
            ::raise(SIGKILL);
        }
        return SaveFileCalls::Write(fd, d, n);
    }
    int Fsync(int fd) override { return Step(), SaveFileCalls::Fsync(fd); }
    int Close(int fd) override { return Step(), SaveFileCalls::Close(fd); }
    int Link(const char* a, const char* b) override
    {
        // A link that is about to be refused still counts as a call. EPERM is the error link gives
        // on a file system without hard links.
        Step();
        if (!m_links) {
            errno = EPERM;
            return -1;
        }
        return SaveFileCalls::Link(a, b);
    }
    int Rename(const char* a, const char* b) override { return Step(), SaveFileCalls::Rename(a, b); }
    int Unlink(const char* p) override { return Step(), SaveFileCalls::Unlink(p); }

private:
    void Step()
    {
        // SIGKILL cannot be caught, so no destructor or handler tidies up and the folder stays as
        // the last call left it. The count rises before the comparison, so n = 1 stops at the
        // first call.
        if (++m_count == m_n)
            ::raise(SIGKILL);
    }
    int m_n;
    bool m_links;
    int m_count = 0;
};

// Maps relative paths to contents. Folders are left out, so trees that differ only in empty
// folders compare equal.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
    return files;
}

void Restore(const fs::path& root, const std::map<std::string, std::string>& files)
{
    fs::remove_all(root);
    for (const auto& [name, bytes] : files)
        WriteBytes(root / name, bytes);
}

// Broken covers a failed fork or wait and a save that answered something other than 1.
enum class ChildSave { Done, Stopped, Broken };

// Lays the old files on the disk again, then saves `design` there in a child process
// whose save goes through a Calls(n, links): Done when the save ran through and
// succeeded, Stopped when the calls killed the child.
template <class Calls>
ChildSave SaveInChild(const fs::path& disk, const std::map<std::string, std::string>& oldFiles, CDMVFDD& design,
                      int n, bool links)
{
    Restore(disk, oldFiles);
    const pid_t child = ::fork();
    if (child < 0)
        return ChildSave::Broken;
    // The child ends by _exit, which skips exit handlers and the flushing of buffers inherited
    // from the parent, and keeps it from running on into the test.
    if (child == 0) {
        Calls calls(n, links);
        // Installed after the fork, so this changes the child's memory alone and the parent's own
        // saves keep using the ordinary calls.
        CDMVHelpers::CMediumSave::SetCallsForTesting(&calls);
        ::_exit(design.WriteTo(QorSoftware::makeWString(disk.string())) == 1 ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return ChildSave::Broken;
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? ChildSave::Done : ChildSave::Broken;
    return WIFSIGNALED(status) ? ChildSave::Stopped : ChildSave::Broken;
}

// What both replacement tests start from: the disk "Old" (two designs in the first
// menu) written at diskPath, and the disk "New" with one design there, not yet written.
void PrepareReplacement(const std::wstring& diskPath, CDMVFDD& after)
{
    // A failed ASSERT returns from this helper only, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    CDMVFDD before;
    before.DeleteData();
    before.m_Name = L"Old";
    ASSERT_EQ(before.Menu(0).ReadObjFromDesignToIndex(SmallDesign(200), 0, nullptr), 1);
    // This second design has no counterpart on the new disk, so the replacement must also delete
    // DES01_02.SHV.
    ASSERT_EQ(before.Menu(0).ReadObjFromDesignToIndex(SmallDesign(300), 1, nullptr), 1);
    ASSERT_EQ(before.WriteTo(diskPath), 1);
    after.DeleteData();
    after.m_Name = L"New";
    ASSERT_EQ(after.Menu(0).ReadObjFromDesignToIndex(SmallDesign(400), 0, nullptr), 1);
}

} // namespace

TEST(FloppyNode, AKilledReplacementLeavesTheOldDiskOrTheNewOne)
{
    TempFolder tmp;
    const fs::path disk = tmp.path() / "disk";
    CDMVFDD after;
    ASSERT_NO_FATAL_FAILURE(PrepareReplacement(tmp.wide("disk"), after));
    const auto oldFiles = Snapshot(disk);
    // An undisturbed save to another folder supplies the bytes to compare with. The two checks
    // after it make sure that the new disk drops a file and that the disk menus differ; with equal
    // menus, newMenu below could not tell the disks apart.
    ASSERT_EQ(after.WriteTo(tmp.wide("model")), 1);
    const auto newFiles = Snapshot(tmp.path() / "model");
    ASSERT_EQ(newFiles.count("MENU_01/DES01_02.SHV"), 0u);
    ASSERT_NE(oldFiles.at("MENU_SEL.PHV"), newFiles.at("MENU_SEL.PHV"));

    for (const bool links : {true, false}) {
        int kills = 0;
        // The number of calls in a save is not known beforehand, so n has no upper bound: once it
        // exceeds that number the child finishes and the loop ends.
        for (int n = 1;; ++n) {
            SCOPED_TRACE("killed at call " + std::to_string(n) + (links ? "" : ", no hard links"));
            const ChildSave end = SaveInChild<KillingCalls>(disk, oldFiles, after, n, links);
            ASSERT_NE(end, ChildSave::Broken);
            if (end == ChildSave::Done) {
                EXPECT_EQ(Snapshot(disk), newFiles);
                break;
            }
            ++kills;
            // The next save into these folders clears what the killed one left.
            const auto later = std::chrono::system_clock::now() + std::chrono::seconds(1);
            // The time lies one second ahead so that temporaries the child made a moment ago count
            // as stale. The folders below the disk are cleaned one by one after it.
            QorPlatform::Foundation::SaveTransaction::RemoveStaleTemporaries(disk.string(), later);
            for (const auto& e : fs::directory_iterator(disk))
                if (e.is_directory())
                    QorPlatform::Foundation::SaveTransaction::RemoveStaleTemporaries(e.path().string(), later);
            const auto now = Snapshot(disk);
            // Every file is whole, old or new; the disk menu, written last, is new only
            // when every other new file is in place.
            for (const auto& [name, bytes] : now) {
                const bool isOld = oldFiles.count(name) && oldFiles.at(name) == bytes;
                const bool isNew = newFiles.count(name) && newFiles.at(name) == bytes;
                EXPECT_TRUE(isOld || isNew) << name;
            }
            // An old file may be missing only when the new disk has none of that name, as with
            // DES01_02.SHV.
            for (const auto& [name, bytes] : oldFiles)
                EXPECT_TRUE(now.count(name) || newFiles.count(name) == 0) << name << " lost";
            const bool newMenu = now.count("MENU_SEL.PHV") && now.at("MENU_SEL.PHV") == newFiles.at("MENU_SEL.PHV");
            if (newMenu) {
                for (const auto& [name, bytes] : newFiles)
                    EXPECT_EQ(now.count(name) ? now.at(name) : "", bytes) << name;
            }
            CDMVFDD back;
            ASSERT_EQ(back.ReadFrom(QorSoftware::makeWString(disk.string()), 0), 1);
            EXPECT_TRUE(back.Menu(0).Slot(0).CheckStatus(CDMVObject::HasData));
            // Until the new MENU_SEL.PHV is in place the disk still calls itself Old, even if some
            // designs are new already.
            EXPECT_EQ(back.m_Name, newMenu ? L"New" : L"Old");
        }
        // Fails when hardly any call was counted, in which case the loop would have ended almost
        // without testing.
        EXPECT_GT(kills, 20);
    }
}

namespace {

// Stops its own process right after the n-th rename of a save (optionally on a volume
// without hard links, where each old file is renamed aside before its swap).
class StoppingCalls : public QorPlatform::Foundation::SaveFileCalls {
public:
    StoppingCalls(int n, bool links) : m_n(n), m_links(links) {}
    int Link(const char* a, const char* b) override
    {
        if (!m_links) {
            errno = EPERM;
            return -1;
        }
        return SaveFileCalls::Link(a, b);
    }
    int Rename(const char* a, const char* b) override
    {
        // Unlike in KillingCalls, the rename is carried out before the count is checked, so the
        // stop falls just after its effect. Links are not counted here.
        const int result = SaveFileCalls::Rename(a, b);
        if (++m_count == m_n)
            ::raise(SIGKILL);
        return result;
    }

private:
    int m_n;
    bool m_links;
    int m_count = 0;
};

bool IsPicture(const std::string& name)
{
    // The length test keeps size() - 4 from wrapping below zero.
    return name.size() > 4 && (name.substr(name.size() - 4) == ".MHV" || name.substr(name.size() - 4) == ".PHV");
}

} // namespace

// Stopped after any one of its renames, a save leaves a disk that reads back whole and
// whose menu pictures and disk menu show the designs its folders hold: what the disk
// read back would write afresh.
TEST(FloppyNode, ASaveStoppedAfterAnyRenameReadsBackConsistent)
{
    TempFolder tmp;
    const fs::path disk = tmp.path() / "disk";
    CDMVFDD after;
    ASSERT_NO_FATAL_FAILURE(PrepareReplacement(tmp.wide("disk"), after));
    const auto oldFiles = Snapshot(disk);
    // Slot 1 is now replaced rather than deleted, and the second menu gains a design, so the save
    // changes designs in two menu folders.
    ASSERT_EQ(after.Menu(0).ReadObjFromDesignToIndex(SmallDesign(500), 1, nullptr), 1);
    ASSERT_EQ(after.Menu(1).ReadObjFromDesignToIndex(SmallDesign(600), 0, nullptr), 1);

    for (const bool links : {true, false}) {
        int stops = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("stopped after rename " + std::to_string(n) + (links ? "" : ", no hard links"));
            const ChildSave end = SaveInChild<StoppingCalls>(disk, oldFiles, after, n, links);
            ASSERT_NE(end, ChildSave::Broken);
            if (end == ChildSave::Done)
                break;
            ++stops;
            CDMVFDD back;
            // Nothing is cleaned up before this read, unlike in the kill test. The snapshot below
            // is taken after it, so no temporary or backup name may be left once ReadFrom has run.
            ASSERT_EQ(back.ReadFrom(QorSoftware::makeWString(disk.string()), 0), 1)
                << ::testing::PrintToString(Files(disk));
            const fs::path fresh = tmp.path() / "fresh";
            fs::remove_all(fresh);
            // Writing the disk just read into an empty folder yields the pictures that belong to
            // its designs; only these are compared with the stopped disk.
            ASSERT_EQ(back.WriteTo(QorSoftware::makeWString(fresh.string())), 1);
            const auto expected = Snapshot(fresh);
            const auto now = Snapshot(disk);
            for (const auto& [name, bytes] : now) {
                const std::string file = fs::path(name).filename().string();
                EXPECT_FALSE(QorPlatform::Foundation::SaveTransaction::IsTemporaryName(file)) << name;
                EXPECT_FALSE(QorPlatform::Foundation::SaveTransaction::IsBackupName(file)) << name;
            }
            for (const auto& [name, bytes] : expected)
                if (IsPicture(name)) {
                    EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " disagrees with the designs";
                }
        }
        EXPECT_GT(stops, 3);
    }
}
