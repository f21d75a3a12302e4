/*
 * Checks the virtual file system from the calls on the broker down to real files in a temporary
 * host folder. The broker takes the drive letter from a path, finds the device mounted under it
 * and passes the call on, so many cases are about letters that are invalid, unmounted or in use.
 * The numeric results are part of the contract, and the same cause can give different numbers in
 * different calls. The last tests use bare device and file classes to check what the base classes
 * do by themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "TempHome.h"
#include "Seamio/Services/VFileBroker.h"
#include "Seamio/Services/VFileIterator.h"

namespace {
// Returns the file still open, or null if it cannot be opened; the caller has to close it. Tests
// pass the result straight to CloseFile, which answers 1 for null, so a failed open fails their
// check for 0.
ifcVFile* writeFile(ifcVFileSystem* fs, const char* path, const std::string& content)
{
    ifcVFile* file = fs->OpenFile(path, 0x0105);
    if (!file) return nullptr;
    std::vector<unsigned char> bytes(content.begin(), content.end());
    file->Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return file;
}

class Recorder : public ifcVFileProgressReceiver {
public:
    int ReportProgress(unsigned int copied, unsigned int total) override
    {
        calls.push_back({copied, total});
        if (onCall) onCall();
        // The call is recorded before it is judged, so allowed = 2 accepts two reports and refuses
        // the third, and 0 refuses the first.
        return static_cast<int>(calls.size()) <= allowed ? 1 : 0;
    }
    std::vector<std::pair<unsigned, unsigned>> calls;
    int allowed = 1000;
    std::function<void()> onCall;
};
} // namespace

using VFileSystem = TempHome;

TEST_F(VFileSystem, DriveLettersComeFromAOneCharacterShare)
{
    // The letter comes from the share, and the share must be one character long. The answer is in
    // upper case whatever the path uses, or 0 if there is no such letter.
    EXPECT_EQ(VFileBroker::GetDriveLetter("/x/dir/file.spx"), 'X');
    EXPECT_EQ(VFileBroker::GetDriveLetter("x:/dir/file.spx"), 0); // its share is "dir"
    EXPECT_EQ(VFileBroker::GetDriveLetter("//host"), 0);
    EXPECT_EQ(VFileBroker::VerifyDriveLetter('q'), 'Q');
    EXPECT_EQ(VFileBroker::VerifyDriveLetter('1'), 0);

    ifcVFile* file = writeFile(fs, "/X/upper.txt", "abc");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getName().str(), "/X/upper.txt");
    EXPECT_EQ(file->getFlags(), 0x0105);
    EXPECT_EQ(fs->CloseFile(file), 0);
    EXPECT_EQ(readHostFile("upper.txt"), "abc");
    // Fails although x is mounted: "x" is read as the protocol here, and the share "dir" is no
    // drive letter.
    EXPECT_EQ(fs->OpenFile("x:/dir/upper.txt", 0x0204), nullptr);

    EXPECT_EQ(fs->GetStatus('x'), 0);
    EXPECT_EQ(fs->GetStatus('q'), 3);
    EXPECT_EQ(fs->GetStatus('%'), 3);
    unsigned int caps = 0;
    EXPECT_EQ(fs->GetDeviceCaps("/x/a", nullptr), 4);
    EXPECT_EQ(fs->GetDeviceCaps("/q/a", &caps), 3);
    EXPECT_EQ(fs->GetDeviceCaps("/x/a", &caps), 0);
    EXPECT_EQ(caps, 0x13u);
    unsigned int freeKiB = 0;
    unsigned int totalKiB = 0;
    // GetDriveUsage tells a bad letter, 4, from an unmounted drive, 17, where GetStatus answers 3
    // to both.
    EXPECT_EQ(fs->GetDriveUsage('%', freeKiB, totalKiB), 4);
    EXPECT_EQ(fs->GetDriveUsage('q', freeKiB, totalKiB), 17);
    EXPECT_EQ(fs->GetDriveUsage('x', freeKiB, totalKiB), 0);
    EXPECT_GT(totalKiB, 0u);
    EXPECT_EQ(fs->MakeDir("/q/dir"), 4);
    // RemoveFile answers 0 for a drive that is not mounted, while MakeDir on the same drive
    // answers 4.
    EXPECT_EQ(fs->RemoveFile("/q/file"), 0);
}

TEST_F(VFileSystem, MountRefusesBadLettersTakenDrivesAndUnknownProtocols)
{
    EXPECT_EQ(fs->Mount('1', "MacOS:/x"), 3);
    // Letters are compared without regard to case, so X is the drive the fixture has already
    // mounted as x.
    EXPECT_EQ(fs->Mount('X', "MacOS:/y"), 3); // x is taken, the first device stays
    // The protocol name has to match exactly, and the refused mount leaves the letter free.
    EXPECT_EQ(fs->Mount('m', "macos:/x"), 3);
    EXPECT_EQ(fs->GetStatus('m'), 3);
    EXPECT_EQ(fs->Mount('m', "MacOS:/x"), 0); // another letter may serve the same folder
    EXPECT_EQ(fs->UnMount('m'), 0);
    EXPECT_EQ(fs->UnMount('m'), 3);
    EXPECT_EQ(fs->UnMount('!'), 3);
}

TEST_F(VFileSystem, UnMountWaitsForOpenFilesAndRunningCopies)
{
    ifcVFile* file = writeFile(fs, "/x/open.txt", "data");
    ASSERT_NE(file, nullptr);
    // A drive in use is not unmounted; the call returns 15 at once and works after the file is
    // closed.
    EXPECT_EQ(fs->UnMount('x'), 15);
    EXPECT_EQ(fs->CloseFile(file), 0);
    ASSERT_EQ(fs->Mount('z', "MacOS:/x"), 0);
    Recorder receiver;
    unsigned short duringCopy = 0;
    // Runs inside the copy, from its first progress report, so the attempt is made while z is the
    // target in use. The variable keeps the first refusal.
    receiver.onCall = [&] {
        if (!duringCopy) duringCopy = fs->UnMount('z');
    };
    EXPECT_EQ(fs->CopyFiles("/x/open.txt", "/z/copy.txt", &receiver), 0);
    EXPECT_EQ(duringCopy, 15);
    EXPECT_EQ(readHostFile("copy.txt"), "data");
    EXPECT_EQ(fs->UnMount('z'), 0);
    EXPECT_EQ(fs->UnMount('x'), 0);
}

TEST_F(VFileSystem, RenameStaysOnOneDrive)
{
    ASSERT_EQ(fs->Mount('z', "MacOS:/x"), 0);
    ASSERT_EQ(fs->CloseFile(writeFile(fs, "/x/old.txt", "1")), 0);
    // Both letters stand for the same host folder, but the drives are compared, not the folders.
    // The call fails with 1 and the file stays where it is.
    EXPECT_EQ(fs->Rename("/x/old.txt", "/z/new.txt"), 1);
    EXPECT_TRUE(hostExists("old.txt"));
    EXPECT_EQ(fs->Rename("/x/old.txt", "/1/new.txt"), 3);
    EXPECT_EQ(fs->Rename("/q/old.txt", "/q/new.txt"), 3);
    EXPECT_EQ(fs->Rename("/x/old.txt", "/x/new.txt"), 0);
    EXPECT_FALSE(hostExists("old.txt"));
    EXPECT_EQ(readHostFile("new.txt"), "1");
    EXPECT_EQ(fs->Rename("/x/missing.txt", "/x/other.txt"), 8);
}

TEST_F(VFileSystem, TemporaryFilesAreNumberedCreatedExclusivelyAndRemovedOnClose)
{
    VFileBroker* broker = gTheVFileBroker;
    ASSERT_EQ(fs->MakeDir("/x/tmp"), 0);
    EXPECT_EQ(fs->OpenTempFile(), nullptr); // no temporary folder yet
    // Here 1 means success and 0 failure, unlike the calls that return 0 when they succeed.
    EXPECT_EQ(fs->SetTempPath("/q/tmp"), 0);
    ASSERT_EQ(fs->SetTempPath("/x/tmp"), 1);

    // Sets the counter so that the names can be predicted. Each name takes the counter in five
    // digits, and the counter then moves on, from 7 to 8.
    broker->setM_Id(7);
    ifcVFile* temp = fs->OpenTempFile();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->getName().str(), "/x/tmp/T00007.tmp");
    EXPECT_EQ(temp->getFlags(), 0x8301);
    EXPECT_EQ(broker->getM_Id(), 8);
    EXPECT_TRUE(hostExists("tmp/T00007.tmp"));
    unsigned char byte = 5;
    EXPECT_EQ(temp->Write(&byte, 1), 1u);
    EXPECT_EQ(fs->CloseFile(temp), 0);
    EXPECT_FALSE(hostExists("tmp/T00007.tmp"));

    // Only the last five digits go into the name: 123456 gives T23456.
    broker->setM_Id(123456);
    temp = fs->OpenTempFile();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->getName().str(), "/x/tmp/T23456.tmp");
    EXPECT_EQ(fs->CloseFile(temp), 0);

    // A file that already has the next name is kept, and so is the target of a
    // planted link: both names are passed over.
    writeHostFile("tmp/T00040.tmp", "keep me");
    writeHostFile("victim.txt", "precious");
    // The link would lead a plain create to victim.txt. Creation must fail for any name that
    // exists, links included, so 40 and 41 are skipped and T00042 is used.
    ASSERT_EQ(symlink(hostPath("victim.txt").c_str(), hostPath("tmp/T00041.tmp").c_str()), 0);
    broker->setM_Id(40);
    temp = fs->OpenTempFile();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->getName().str(), "/x/tmp/T00042.tmp");
    EXPECT_EQ(fs->CloseFile(temp), 0);
    EXPECT_EQ(readHostFile("tmp/T00040.tmp"), "keep me");
    EXPECT_EQ(readHostFile("victim.txt"), "precious");
    // The temporary folder must give no permissions to other users of the host.
    EXPECT_EQ(std::filesystem::perms::none, std::filesystem::status(hostPath("tmp")).permissions() &
                                                 std::filesystem::perms::others_all);
}

TEST_F(VFileSystem, CopyReportsProgressPerBlockAndCleansUpWhenCancelled)
{
    std::string content(2500, 'q');
    ASSERT_EQ(fs->CloseFile(writeFile(fs, "/x/source.bin", content)), 0);
    Recorder receiver;
    EXPECT_EQ(fs->CopyFiles("/x/source.bin", "/x/copy.bin", &receiver), 0);
    // One report comes before the first block and one after each block: 1024, another 1024 and the
    // remaining 452 bytes. An empty file therefore gives just the first report.
    std::vector<std::pair<unsigned, unsigned>> expected = {{0, 2500}, {1024, 2500}, {2048, 2500}, {2500, 2500}};
    EXPECT_EQ(receiver.calls, expected);
    EXPECT_EQ(readHostFile("copy.bin"), content);

    ASSERT_EQ(fs->CloseFile(writeFile(fs, "/x/empty.bin", "")), 0);
    Recorder once;
    EXPECT_EQ(fs->CopyFiles("/x/empty.bin", "/x/empty2.bin", &once), 0);
    EXPECT_EQ(once.calls.size(), 1u);

    Recorder cancel;
    // The third report, at 2048 bytes, is refused. By then part of the target has been written,
    // and the copy has to remove it before it returns 18.
    cancel.allowed = 2;
    EXPECT_EQ(fs->CopyFiles("/x/source.bin", "/x/cancelled.bin", &cancel), 18);
    EXPECT_FALSE(hostExists("cancelled.bin"));
    Recorder refuseAtOnce;
    refuseAtOnce.allowed = 0;
    EXPECT_EQ(fs->CopyFiles("/x/source.bin", "/x/never.bin", &refuseAtOnce), 18);
    EXPECT_FALSE(hostExists("never.bin"));

    // Three failures with their own results: the source is missing, the target folder is missing,
    // or the target drive is not mounted.
    EXPECT_EQ(fs->CopyFiles("/x/missing.bin", "/x/out.bin", nullptr), 17);
    EXPECT_EQ(fs->CopyFiles("/x/source.bin", "/x/nofolder/out.bin", nullptr), 10);
    EXPECT_EQ(fs->CopyFiles("/x/source.bin", "/q/out.bin", nullptr), 3);
}

TEST_F(VFileSystem, NullFilesAndIterators)
{
    EXPECT_EQ(fs->CloseFile(nullptr), 1);
    EXPECT_EQ(fs->CloseFileIterator(nullptr), 1);
    ifcVFileIterator* it = fs->OpenFileIterator("/x/");
    // Null also means an empty folder, so a caller cannot take it as a sign of an error.
    ASSERT_EQ(it, nullptr); // empty folder: no first entry
    writeHostFile("one.txt", "1");
    it = fs->OpenFileIterator("/x/");
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(fs->CloseFileIterator(it), 0);
    FILE* native = std::tmpfile();
    ifcVFile* wrapped = fs->GetVFileFromNativeFile(native, "MacOS:/x");
    ASSERT_NE(wrapped, nullptr);
    // The wrapper was not opened through a device, so CloseFile refuses it. The test deletes the
    // wrapper itself and closes the native file afterwards.
    EXPECT_EQ(fs->CloseFile(wrapped), 3); // belongs to no device
    EXPECT_EQ(fs->GetVFileFromNativeFile(native, "Other:/x"), nullptr);
    EXPECT_EQ(fs->GetVFileFromNativeFile(nullptr, "MacOS:/x"), nullptr);
    delete wrapped;
    std::fclose(native);
}

TEST(VFileSystemLifecycle, StartUpTearDownStartUpLeavesNothingBehind)
{
    const QorTest::TempFolder folder("seamio_life");
    VFile_MacOS_FileDevice::SetHomeFolder(folder.path().c_str());
    EXPECT_EQ(theVFileSystem(), nullptr);
    // Several rounds, because leftovers in the global pointers or the shared mutex would show up
    // only when the system is started again.
    for (int round = 0; round < 3; ++round) {
        auto factory = std::make_unique<VFile_MacOS_Factory>();
        ASSERT_NE(theVFileSystem(), nullptr);
        EXPECT_EQ(factory->getItsVFileBroker(), gTheVFileBroker);
        EXPECT_EQ(gIFCVFileSystem, static_cast<ifcVFileSystem*>(gTheVFileBroker));
        ASSERT_EQ(theVFileSystem()->Mount('x', "MacOS:/x"), 0);
        EXPECT_NE(VFile_MacOS_FileDevice::getS_mutex(), nullptr);
        ifcVFile* file = theVFileSystem()->OpenFile("/x/round.txt", 0x0001);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(theVFileSystem()->CloseFile(file), 0);
        // Destroyed with x still mounted, so the teardown has to release the drive as well as
        // clear the globals checked next.
        factory.reset(); // the mounted drive goes with the file system
        EXPECT_EQ(theVFileSystem(), nullptr);
        EXPECT_EQ(gTheVFileBroker, nullptr);
        EXPECT_EQ(gIFCVFileSystem, nullptr);
        EXPECT_EQ(VFile_MacOS_FileDevice::getS_mutex(), nullptr);
    }
    // The home folder is a setting for the whole process, so it is cleared before the temporary
    // folder goes.
    VFile_MacOS_FileDevice::SetHomeFolder(nullptr);
}

namespace {
// The smallest device: nothing on it but the base behaviour.
class BareDevice : public VFileDevice {
public:
    unsigned short CloseFile(ifcVFile*) override { return 0; }
    unsigned short GetStatus() override { return 0; }
    unsigned short MakeDir(const char*) override { return 6; }
    ifcVFile* OpenFile(const char*, unsigned short) override { return nullptr; }
    ifcVFileIterator* OpenFileIterator(const char*) override { return nullptr; }
    unsigned short RemoveDir(const char*) override { return 6; }
    unsigned short RemoveFile(const char*) override { return 6; }
    unsigned short Rename(const char*, const char*) override { return 6; }
    // The three use-count methods pass straight to the base, so the limits tested below are those
    // of VFileDevice.
    unsigned int UserAdd() override { return baseUserAdd(); }
    unsigned int UserGet() override { return baseUserGet(); }
    unsigned int UserRemove() override { return baseUserRemove(); }
    int VerifyDriveIsOperational() override { return 1; }
};

// A file that is always at its end. The overrides of Read and Write would hide the typed overloads
// of the base, so the using lines bring those back; the call Read(byte) in the last test needs
// them.
class BareFile : public VFile {
public:
    int Flush() override { return 1; }
    void GetSize(unsigned int& size) override { size = 0; }
    int IsEOF() override { return 1; }
    unsigned int Read(unsigned char*, unsigned int) override { return 0; }
    unsigned short Seek(int, unsigned short) override { return 0; }
    unsigned int Tell() override { return 0; }
    unsigned int Write(unsigned char*, unsigned int count) override { return count; }
    using VFile::Read;
    using VFile::Write;
};
} // namespace

TEST(VFileBases, UseCountsStopAtTheirLimits)
{
    BareDevice device;
    // Removing a user from an unused device stays at 0 instead of wrapping round to the largest
    // number.
    EXPECT_EQ(device.UserRemove(), 0u);
    EXPECT_EQ(device.UserAdd(), 1u);
    // At the upper limit the count stays put; one more would wrap to 0 and make a busy device look
    // unused.
    device.setM_users(0xFFFFFFFFu);
    EXPECT_EQ(device.UserAdd(), 0xFFFFFFFFu);
    unsigned int freeKiB = 0;
    unsigned int totalKiB = 0;
    // The base has no usage figures: it answers 6 and sets the free space to the largest value.
    // GetFileAttributes answers 0 and leaves the caller's variable alone.
    EXPECT_EQ(device.GetDriveUsage(freeKiB, totalKiB), 6);
    EXPECT_EQ(freeKiB, 0xFFFFFFFFu);
    unsigned int attributes = 5;
    EXPECT_EQ(device.GetFileAttributes("a", attributes), 0);
    EXPECT_EQ(attributes, 5u);
}

TEST(VFileBases, FilesBelongToOneDeviceAtATime)
{
    BareDevice first;
    BareDevice second;
    auto file = std::make_unique<BareFile>();
    first.addItsVFile(file.get());
    EXPECT_EQ(first.getItsVFileCount(), 1u);
    // Setting the device from the file's side also takes the file off the list of the first
    // device, so it is never on both.
    file->setItsVFileDevice(&second);
    EXPECT_EQ(first.getItsVFileCount(), 0u);
    EXPECT_EQ(second.getItsVFileCount(), 1u);
    EXPECT_EQ(file->getItsVFileDevice(), &second);
    file.reset(); // a destroyed file leaves its device's list
    EXPECT_EQ(second.getItsVFileCount(), 0u);

    auto orphan = std::make_unique<BareFile>();
    {
        BareDevice shortLived;
        // Adding the file sets its back pointer too. When the device goes out of scope it must
        // clear that pointer, as the file lives on.
        shortLived.addItsVFile(orphan.get());
    }
    EXPECT_EQ(orphan->getItsVFileDevice(), nullptr); // a destroyed device lets its files go
    unsigned char byte = 0;
    EXPECT_EQ(orphan->Read(byte), 0u); // a typed read at the end moves nothing
}
