// The SHV page over a fake mount table: the media it lists (never the system's own),
// the stored choice, the reformat question that names the stick and its outcome, and
// the two tabs as pictures.
#include "SkeinhubUI1/Export/ExportEmbroidery2/RemovableDrives.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvPage.h"
#include "SkeinhubUI1/Export/tests/ExportDialogFixture.h"
#include "SkeinhubUI1/Export/tests/MemoryStore.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvReadBack.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchFormatsAtelierI/DMVFDD.h"
#include "StitchFormatsAtelierI/DMVUSB.h"
#include "StitchFormatsAtelierI/tests/MediaTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/PngSamples.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Window.h"
#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UDisks2.h"
#include "Platform/Foundation/Volumes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace QorSoftware::ExportEmbroideryOSX;
using ExportHoopTest::MemoryStore;
namespace fs = std::filesystem;
namespace pf = QorPlatform::Foundation;
using QorPlatform::AppKit::ModalRequest;
using QorSoftware::Utf8PathToWide;

namespace {

// Creates the parent folders first, because an output stream does not make them. The temporary
// stream closes at the end of its statement, so the text is in the file when the function returns.
void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Stands in for the drive service: it touches no disk, notes each remount and reformat with its
// path, and answers with whatever result holds at that moment. The comma in the return statements
// records the call first and then yields the result.
class RecordingDrives : public IRemovableDrives {
public:
    RemovableDriveResult Remount(const std::string& path) override { return calls.push_back("remount " + path), result; }
    RemovableDriveResult Reformat(const std::string& path) override { return calls.push_back("reformat " + path), result; }
    std::string Label(const std::string&) override { return "SKEINSTICK"; }
    std::vector<std::string> calls;
    RemovableDriveResult result = RemovableDriveResult::Done;
};

class ShvPage : public ExportDialogTest::Fixture {
protected:
    // The store is in place before a page opens, since a page reads its stored choice on opening.
    ShvPage()
    {
        dialog->setPersistentSettings(store);
        InstallRemovableDrives(drives);
    }
    // Both replacements reach beyond this object, so they are undone here; a later test would
    // otherwise find this one's drives and mount table. The body runs before the members are
    // destroyed.
    ~ShvPage() override
    {
        InstallRemovableDrives(nullptr);
        pf::SetVolumeRootsForTesting({});
    }
    // A removable disk sdb: a stick, a floppy, and one on a system folder.
    void Mount(bool stick, bool floppy, const fs::path& mountRoot = {})
    {
        const fs::path sys = media.path() / "sys";
        // The removable flag sits on the disk sdb, and the partition sdb1 is a folder below it. A
        // lookup from a partition has to go up one level to find the flag.
        WriteFile(sys / "devices/usb/block/sdb/removable", "1\n");
        WriteFile(sys / "devices/usb/block/sdb/sdb1/partition", "1\n");
        fs::create_directories(sys / "dev/block");
        std::error_code ec;
        // Links device 8:17 to the partition sdb1; the relative target is resolved from dev/block.
        // A test may call Mount twice, and the error code then takes the complaint that the link
        // exists already.
        fs::create_symlink("../../devices/usb/block/sdb/sdb1", sys / "dev/block/8:17", ec);
        const fs::path root = mountRoot.empty() ? media.path() : mountRoot;
        stickPath = (root / "STICK").string();
        floppyPath = (root / "FLOPPY").string();
        fs::create_directories(stickPath);
        fs::create_directories(floppyPath);
        std::ofstream table(media.path() / "mountinfo");
        // The root file system is on 8:0, for which the sys tree has no entry. The one on
        // /boot/efi has the same device number as the stick, so only its mount point can keep it
        // off the list.
        table << "20 1 8:0 / / rw - ext4 /dev/sda1 rw\n"
              << "21 20 8:17 / /boot/efi rw - vfat /dev/sdb1 rw\n";
        if (stick)
            table << "30 20 8:17 / " << stickPath << " rw - vfat /dev/sdb1 rw\n";
        // Stick and floppy also share the device number 8:17, so it is their size that tells them
        // apart.
        if (floppy)
            table << "31 20 8:17 / " << floppyPath << " rw - vfat /dev/sdb2 rw\n";
        // Closed so that the whole table is in the file before the roots are switched to it.
        table.close();
        pf::VolumeRootsForTesting roots;
        roots.mountInfoPath = (media.path() / "mountinfo").string();
        roots.sysfsRoot = sys.string();
        // A copy for the lambda to own, so the size lookup does not depend on the fixture's
        // member.
        const std::string floppyAt = floppyPath;
        roots.sizeOfPath = [floppyAt](const std::string& p) -> std::optional<std::uint64_t> {
            // 1474560 bytes are 1440 x 1024, the capacity of a 1.44 MB floppy. Any other path gets
            // 16777216 bytes, which the reformat question shows as 16.0 MB.
            return p == floppyAt ? 1474560 : 16 * 1024 * 1024;
        };
        pf::SetVolumeRootsForTesting(roots);
    }
    // Takes the page through the steps that precede its use: the dialog and its settings first,
    // then the view, then activation. After this the lists, the tab and the model can be checked.
    std::shared_ptr<QorExpEmb2_SHV> Open()
    {
        auto page = std::make_shared<QorExpEmb2_SHV>();
        page->setEe2(dialog);
        page->setEe2stgs(dialog->ee2stgs());
        page->GetView();
        page->activateView();
        return page;
    }
    // The same settings object that Open hands to the page, so the page's choices can be read
    // here.
    ExportEmbroidery2Settings& Model() { return *dialog->ee2stgs(); }

    QorTest::TempFolder media{"shvmedia"};
    // Mount sets both paths and creates both folders whatever its flags say. A medium that is left
    // out is missing from the mount table only.
    std::string stickPath, floppyPath;
    std::shared_ptr<RecordingDrives> drives = std::make_shared<RecordingDrives>();
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<ExportEmbroidery2> dialog = std::make_shared<ExportEmbroidery2>();
};

TEST_F(ShvPage, ListsOnlyRemovableMediaOffTheSystemFolders)
{
    Mount(true, true);
    auto page = Open();
    // One entry, although the table has two mounts of a stick's size on this device.
    ASSERT_EQ(page->usbSticks().size(), 1u);
    EXPECT_EQ(*page->usbSticks()[0].String(), stickPath); // not /boot/efi
    ASSERT_EQ(page->floppies().size(), 1u);
    EXPECT_EQ(*page->floppies()[0].String(), floppyPath);
    // With an empty store, the single entry of each list becomes the chosen device.
    EXPECT_EQ(Model().shvUsbStickDevice, stickPath);
    EXPECT_EQ(Model().shvFloppyDevice, floppyPath);
    EXPECT_TRUE(page->isNextButtonAvailable());
    EXPECT_TRUE(page->isReadUSBStickAvailable());
    EXPECT_TRUE(page->isFormatUsbAvailable());
}

TEST_F(ShvPage, WithoutAStickTheListIsNoneAndNothingProceeds)
{
    Mount(false, true);
    auto page = Open();
    // The list is never left empty: without a stick it holds one placeholder, a dictionary where a
    // real entry is a path string.
    ASSERT_EQ(page->usbSticks().size(), 1u);
    const auto* none = page->usbSticks()[0].Dictionary();
    ASSERT_TRUE(none);
    EXPECT_EQ(*none->at("description").String(), "None");
    EXPECT_TRUE(page->noUsbStick());
    EXPECT_FALSE(page->noFloppy());
    // The placeholder must not reach the model as a device.
    EXPECT_FALSE(Model().shvUsbStickDevice);
    EXPECT_EQ(page->selectedTab(), 0);
    // A floppy is mounted, but the stick tab is selected, and Next goes by the selected tab.
    EXPECT_FALSE(page->isNextButtonAvailable());
    EXPECT_FALSE(page->isReadUSBStickAvailable());
    EXPECT_FALSE(page->isFormatUsbAvailable());
    page->formatUsb(nullptr); // no stick chosen: nothing asked, nothing run
    EXPECT_TRUE(drives->calls.empty());
    // Changing the tab also changes the output type in the model, and the mounted floppy then
    // makes Next available.
    page->setSelectedTab(1);
    EXPECT_EQ(Model().shvOutputType, floppyDevice);
    EXPECT_TRUE(page->isNextButtonAvailable());
}

TEST_F(ShvPage, TheStoredChoiceOpensItsTabAndIsStoredAgain)
{
    Mount(true, false);
    const std::string folder = (media.path() / "designs").string();
    // One row: the type and folder found in the store, and the type, tab, floppy option and Next
    // state that should follow.
    struct Case {
        int64_t stored;
        std::string storedFolder;
        int32_t type;
        int64_t tab, option;
        bool next;
    };
    fs::create_directories(folder);
    // A stored 2 opens the floppy tab with the folder option, and Next then depends on the path
    // being a real folder. A stored 1 selects the floppy itself, which is not mounted. The unknown
    // 7 leaves the stick tab, where a stick is ready.
    const Case cases[] = {
        {2, folder, floppyToFolder, 1, 1, true},
        {2, (media.path() / "mountinfo").string(), floppyToFolder, 1, 1, false}, // a file, not a folder
        {1, folder, floppyDevice, 1, 0, false},                                   // no floppy
        {7, folder, usbStickDevice, 0, 0, true},                                  // ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->ints[kQorEE2ShvOutputType] = c.stored;
        store->texts[kQorEE2ShvSaveToFolder] = c.storedFolder;
        // The dialog is shared by all the rows, so the type is cleared to keep the previous row's
        // choice from passing for this one's.
        Model().shvOutputType = 0;
        auto page = Open();
        EXPECT_EQ(Model().shvOutputType, c.type);
        EXPECT_EQ(page->selectedTab(), c.tab);
        // The control is checked as well as the page's own value, since the two could drift apart.
        EXPECT_EQ(page->usbFloppyTabView()->IndexOfSelectedTabViewItem(), c.tab);
        EXPECT_EQ(page->floppyOption(), c.option);
        EXPECT_EQ(page->isNextButtonAvailable(), c.next);
        // Leaving the page is what writes the choice back. For the last row this replaces the
        // unknown 7 with the type that the page fell back to.
        page->ViewWillDisappear();
        EXPECT_EQ(store->ints[kQorEE2ShvOutputType], c.type);
        EXPECT_EQ(store->texts[kQorEE2ShvSaveToFolder], c.storedFolder);
    }
}

TEST_F(ShvPage, ReformatAsksNamingTheStickRunsOnlyOnOKAndReportsTheOutcome)
{
    Mount(true, false);
    auto page = Open();
    std::vector<std::string> messages;
    std::string question;
    // Queues the answer to one alert. The code is captured by value because the handler runs after
    // this lambda has returned; the messages and the question belong to the test and outlive it.
    const auto answer = [&](long code) {
        harness.AnswerModal([&, code](ModalRequest& r) {
            messages.push_back(r.alert ? r.alert->MessageText() : "");
            // Keeps the text of the first alert only, so later outcome messages do not overwrite
            // the question.
            if (r.alert && question.empty())
                question = r.alert->InformativeText();
            return code;
        });
    };
    answer(QorPlatform::AppKit::kAlertSecondButtonReturn); // Cancel
    page->formatUsb(nullptr);
    EXPECT_TRUE(drives->calls.empty());
    // The three parts come from different places: the label from the recording drives, the size
    // from the size lookup in Mount, and the device from the mount table.
    EXPECT_NE(question.find("\u201CSKEINSTICK\u201D, 16.0 MB, /dev/sdb1"), std::string::npos) << question;

    for (const auto result : {RemovableDriveResult::Done, RemovableDriveResult::Failed}) {
        drives->result = result;
        messages.clear();
        // Two answers are needed for each round, one for the question and one for the message with
        // the outcome.
        answer(QorPlatform::AppKit::kAlertFirstButtonReturn);
        answer(QorPlatform::AppKit::kAlertFirstButtonReturn);
        page->formatUsb(nullptr);
        EXPECT_EQ(drives->calls.back(), "reformat " + stickPath);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "Format USB Embroidery Stick.");
        EXPECT_EQ(messages[1], result == RemovableDriveResult::Done ? "The USB Embroidery Stick was formatted."
                                                                    : "The USB Embroidery Stick could not be formatted.");
    }
    // One call for each confirmed round; the cancelled one added none.
    EXPECT_EQ(drives->calls.size(), 2u);
    // The lists are read again: the stick has gone meanwhile.
    Mount(false, false);
    // The table has changed but the page still holds its old choice, so the question and the
    // outcome are both shown again before the list is found empty.
    answer(QorPlatform::AppKit::kAlertFirstButtonReturn);
    answer(QorPlatform::AppKit::kAlertFirstButtonReturn);
    page->formatUsb(nullptr);
    EXPECT_TRUE(page->noUsbStick());
}

// The real drives over a fake disk service on the test's session bus: the reformat keeps
// the label and waits for each step, then the stick gets its own disk images.
TEST_F(ShvPage, TheDiskServiceReformatsUnderTheSameLabelThenWritesTheStickImages)
{
    if (!pf::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "no dbus-daemon for a private session bus";
    // UDisks2 is normally reached on the system bus. This sends the calls to the test's session
    // bus, where the fake service listens.
    pf::SetUDisksOnSessionBusForTesting(true);
    Mount(true, false);
    const std::string stick = stickPath;
    std::ofstream(stick + "/old.txt") << "old";
    const std::string object = "/org/freedesktop/UDisks2/block_devices/sdb1";
    {
        // The block ends the service before the bus setting is taken back. Its one device is
        // mounted at the stick's path, and 64ull << 20 is 64 MiB.
        pf::FakeUDisks2 service({{object, "/dev/sdb1", "SKEIN", "vfat", 64ull << 20, stick}});
        ASSERT_TRUE(service.IsServing());
        const auto real = MakeUDisksRemovableDrives();
        EXPECT_EQ(real->Label(stick), "SKEIN");
        EXPECT_EQ(real->Remount(stick), RemovableDriveResult::Done);
        EXPECT_EQ(real->Reformat(stick), RemovableDriveResult::Done);
        // A path that is no mount point is refused before the service is called, so it leaves no
        // entry in the list below.
        EXPECT_EQ(real->Reformat(stick + "/elsewhere"), RemovableDriveResult::NotAvailable);
        // The first two calls are the remount and the other three the reformat, which unmounts,
        // formats under the old label and mounts again. The order matters: a file system is
        // formatted while unmounted.
        EXPECT_EQ(service.Calls(), (std::vector<std::string>{"Unmount " + object, "Mount " + object, "Unmount " + object,
                                                             "Format " + object + " vfat label=SKEIN", "Mount " + object}));
    }
    pf::SetUDisksOnSessionBusForTesting(false);
    // The fake formats nothing: the stick's images are what the reformat wrote.
    EXPECT_TRUE(fs::exists(stick + "/VFD.bin"));
    EXPECT_TRUE(fs::exists(stick + "/VFD01.bin"));
}

// The dialog on SHV with one stick mounted: the page lists it, the save writes under its
// progress sheet, the disk service remounts the stick, and mtools finds the designs in
// the stick's first disk image.
TEST_F(ShvPage, ExportToTheStickWritesItsImageAndRemountsIt)
{
    using namespace MediaTest;
    // The tests for tools and bus come before any shared state is switched, so a skipped run has
    // only the fixture's own set-up to undo.
    if (!HaveTool("mdir"))
        GTEST_SKIP() << "mdir is not installed (tools/deps.txt: mtools)";
    if (!pf::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "no dbus-daemon for a private session bus";
    Mount(true, false);
    // Gives the stick its disk images first, because the export is to write into a stick that has
    // been formatted.
    ASSERT_TRUE(QorSoftware::AtelierI::CDMVUSB::Format(Utf8PathToWide(stickPath), true));
    const std::string object = "/org/freedesktop/UDisks2/block_devices/sdb1";
    pf::FakeUDisks2 service({{object, "/dev/sdb1", "SKEIN", "vfat", 16ull << 20, stickPath}});
    ASSERT_TRUE(service.IsServing());
    // The bus is switched before the real drives are made and installed in place of the recording
    // ones. The fixture's destructor removes them again.
    pf::SetUDisksOnSessionBusForTesting(true);
    InstallRemovableDrives(MakeUDisksRemovableDrives());

    auto document = std::make_shared<QorPlatform::AppKit::Window>(pf::MakeRect(100, 100, 900, 700));
    document->MakeKeyAndOrderFront();
    auto exportDialog = std::make_shared<ExportEmbroidery2>();
    exportDialog->setPersistentSettings(store);
    SetupEE2(exportDialog, {nullptr, {ExportDialogTest::Rose(0), ExportDialogTest::Rose(400)}}, "Rose", 1, nullptr);
    // The format is chosen before the sheet opens, so the SHV page is the current one when it is
    // looked up below.
    SelectEE2Format(exportDialog, eShv);
    // Starts at a value other than the expected 1, so a sheet that never ended would be noticed.
    long code = -1;
    auto sheet = exportDialog->BeginSheetOn(document, [&](long c) { code = c; });
    harness.RunUntilIdle();
    auto page = std::dynamic_pointer_cast<QorExpEmb2_SHV>(exportDialog->currentVC());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->usbSticks().size(), 1u);
    EXPECT_EQ(exportDialog->ee2stgs()->shvUsbStickDevice, stickPath);
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    ASSERT_EQ(code, 1);

    // The save begins after the options sheet has ended, which leaves the document free to take
    // the progress sheet.
    auto handle = ExportLogic::finishExportWithHandler(*exportDialog, nullptr, document);
    ASSERT_TRUE(document->AttachedSheet()); // the progress sheet
    // Waits for both the closed sheet and the two service calls, since either may come first, and
    // gives up after a minute.
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return !document->AttachedSheet() && service.Calls().size() >= 2; }, std::chrono::seconds(60)));
    // An export remounts the stick but must not format it, which would take the new designs away.
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"Unmount " + object, "Mount " + object}));

    // The stick's first design disk is its image VFD00.bin; the two designs go as one.
    const fs::path plain = media.path() / "disk1.img";
    // The stick's image is in a track format, so it is turned into a plain one that mtools can
    // read.
    ASSERT_TRUE(TrackImageToPlain(fs::path(stickPath) / "VFD00.bin", plain));
    // MTOOLSRC set to /dev/null keeps the user's own mtools configuration out of the result.
    const auto listing = RunTool("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null mdir -i " + Quote(plain) + " ::MENU_01");
    ASSERT_EQ(listing.status, 0) << listing.output;
    // mdir prints the name and the extension in columns, so DES01_01.SHV appears with a space
    // instead of the dot.
    EXPECT_NE(listing.output.find("DES01_01 SHV"), std::string::npos) << listing.output;
    pf::SetUDisksOnSessionBusForTesting(false);
    document->Close();
}

// A stick whose first disk image dosfstools and mtools made from a design disk, read
// back through the page into a folder that holds one of the names already.
TEST_F(ShvPage, ReadingAStickBackAsksOnceAndWritesEveryDesignAsVp3)
{
    using namespace MediaTest;
    for (const char* tool : {"mkfs.fat", "mcopy", "mdir", "fsck.fat"})
        if (!HaveTool(tool))
            GTEST_SKIP() << tool << " is not installed (tools/deps.txt: dosfstools, mtools)";
    const auto mtools = [](const std::string& c) { return RunTool("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + c); };
    Mount(true, false);
    ASSERT_TRUE(QorSoftware::AtelierI::CDMVUSB::Format(Utf8PathToWide(stickPath), true));
    QorSoftware::AtelierI::CDMVFDD disk;
    disk.DeleteData();
    disk.m_Name = L"Garden";
    const std::wstring names[] = {L"Rose", L"Tulip", L"Fern"};
    // Fills places 0 to 2 of the first menu with designs of different sizes; each must report 1
    // before the disk is written.
    for (unsigned i = 0; i < 3; ++i)
        ASSERT_EQ(disk.Menu(0).ReadObjFromDesignToIndex(SmallDesign(200 + 100 * int(i)), i, &names[i]), 1);
    const fs::path folder = media.path() / "disk", plain = media.path() / "plain.img";
    ASSERT_EQ(disk.WriteTo(Utf8PathToWide(folder.string())), 1);
    // Makes a FAT12 image of 1440 blocks of 1024 bytes, which is the 1474560 bytes of a 1.44 MB
    // floppy.
    ASSERT_EQ(RunTool(Tool("mkfs.fat") + " -C -F 12 " + Quote(plain) + " 1440 >/dev/null").status, 0);
    for (const auto& entry : fs::directory_iterator(folder))
        ASSERT_EQ(mtools("mcopy -s -i " + Quote(plain) + " " + Quote(entry.path()) + " ::").status, 0);
    // With -n the check changes nothing, so status 0 means that the copied files left a consistent
    // file system.
    ASSERT_EQ(RunTool(Tool("fsck.fat") + " -n " + Quote(plain)).status, 0);
    EXPECT_NE(mtools("mdir -i " + Quote(plain) + " ::MENU_01").output.find("SHV"), std::string::npos);
    ASSERT_TRUE(PlainToTrackImage(plain, fs::path(stickPath) / "VFD01.bin"));

    auto page = Open();
    // The page's view needs a window, because the folder question and the progress are shown as
    // sheets on it.
    auto window = std::make_shared<QorPlatform::AppKit::Window>(pf::MakeRect(0, 0, 700, 300));
    window->ContentView()->AddSubview(page->GetView());
    window->MakeKeyAndOrderFront();
    const fs::path out = media.path() / "out";
    fs::create_directories(out);
    // The folder is saved beforehand, so the test can confirm the sheet without choosing one.
    SetSavedShvReadPath(out.string());
    // One whole read: queues the expected answers, confirms the sheet, waits for the thread and
    // the progress sheet to finish, and compares the number of questions. A failed ASSERT in here
    // leaves only the lambda, not the test.
    const auto read = [&](int expectedQuestions) {
        int questions = 0;
        for (int i = 0; i < expectedQuestions; ++i)
            harness.AnswerModal([&](ModalRequest& r) {
                ++questions;
                EXPECT_EQ(r.alert ? r.alert->MessageText() : "", "Overwriting all embroideries with same name. Is this OK?");
                return QorPlatform::AppKit::kAlertFirstButtonReturn;
            });
        page->shvUsbReadStick(nullptr);
        auto sheet = window->AttachedSheet();
        ASSERT_TRUE(sheet);
        harness.Click(harness.ViewWithIdentifier(*sheet, "ok"));
        ASSERT_TRUE(page->readThread());
        ASSERT_TRUE(pf::RunMainLoopUntil([&] { return page->readThread()->Finished() && !window->AttachedSheet(); }, std::chrono::seconds(60)));
        // Called once the thread has finished, so that the next read starts without the old one.
        page->cleanupThread();
        harness.RunUntilIdle();
        EXPECT_EQ(questions, expectedQuestions);
    };
    read(0);
    std::vector<fs::path> written;
    for (const auto& e : fs::directory_iterator(out))
        written.push_back(e.path());
    ASSERT_EQ(written.size(), 3u);
    // A directory is listed in no fixed order, so the paths are sorted before they are checked by
    // index.
    std::sort(written.begin(), written.end());
    // The name is made of disk, menu, design and the design's own name. Menus and designs count
    // from 1 here, so index 0 becomes Des01 and index 2 becomes Des03.
    EXPECT_EQ(written[0].filename(), "Garden-Menu01-Des01-Rose.vp3");
    EXPECT_EQ(written[2].filename(), "Garden-Menu01-Des03-Fern.vp3");
    // Leaves Rose in place and removes the other two, so the next read meets one existing name.
    // The list still names all three files, which the second read has to provide again.
    fs::remove(written[1]);
    fs::remove(written[2]);
    read(1);
    for (const auto& file : written) {
        QorSoftware::Vp3Lib::DesignList designs;
        QorSoftware::Vp3Lib::CVP3ReadWrite reader;
        // A result of 0 means that the file was read without an error, and each file must then
        // hold exactly one design.
        EXPECT_EQ(reader.ReadFromFile(QorSoftware::Vp3Lib::CDesignHolder(designs), Utf8PathToWide(file.string()).c_str(),
                                      QorSoftware::PointI{0, 0}, false),
                  0u)
            << file;
        EXPECT_EQ(designs.size(), 1u);
    }
    window->Close();
}

// The stick goes between listing and reading: the read ends without a message, the
// progress sheet closes and nothing is written.
TEST_F(ShvPage, AStickThatVanishedEndsTheReadQuietly)
{
    Mount(true, false);
    auto page = Open();
    auto window = std::make_shared<QorPlatform::AppKit::Window>(pf::MakeRect(0, 0, 700, 300));
    window->ContentView()->AddSubview(page->GetView());
    window->MakeKeyAndOrderFront();
    const fs::path out = media.path() / "out";
    fs::create_directories(out);
    SetSavedShvReadPath(out.string());
    // Removed after the page has listed it, while the mount table still names it, so the read
    // starts with a path that has gone.
    fs::remove_all(stickPath);
    page->shvUsbReadStick(nullptr);
    auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    harness.Click(harness.ViewWithIdentifier(*sheet, "ok"));
    ASSERT_TRUE(page->readThread());
    // No answer to an alert has been queued; the read has to finish and close its sheet without
    // one.
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return page->readThread()->Finished() && !window->AttachedSheet(); }, std::chrono::seconds(60)));
    page->cleanupThread();
    EXPECT_FALSE(page->readThread());
    EXPECT_TRUE(fs::is_empty(out));
    window->Close();
}

TEST_F(ShvPage, TabSnapshotsEqualTheirGoldens)
{
    // The popups show the mount paths: the pictures need the same ones every run.
    const fs::path fixed = fs::temp_directory_path() / "qor-shv-snapshot-media";
    // Only the mount folders move to the fixed path. The sys tree and the mount table stay in the
    // test's own folder.
    Mount(true, true, fixed);
    store->texts[kQorEE2ShvSaveToFolder] = "/Designs/For the machine";
    auto page = Open();
    auto window = std::make_shared<QorPlatform::AppKit::Window>(pf::MakeRect(0, 0, 700, 300));
    window->ContentView()->AddSubview(page->GetView());
    window->MakeKeyAndOrderFront();
    const char* write = std::getenv("QOR_WRITE_GOLDENS");
    // Only the exact value 1 switches to writing, so an empty variable or a 0 still compares.
    const bool writing = write && std::string(write) == "1";
    const std::pair<int64_t, const char*> tabs[] = {{0, "ShvPageStick"}, {1, "ShvPageFloppy"}};
    for (const auto& [tab, name] : tabs) {
        page->setSelectedTab(tab);
        // Lets the tab change finish its layout and drawing before the picture is taken.
        harness.RunUntilIdle();
        const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/" + name + ".png";
        const std::string shot = harness.ConfigFolder() + "/" + name + ".png";
        // When writing, the snapshot replaces the golden itself and the comparison is left out, so
        // such a run says nothing about whether the pictures match.
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, writing ? golden : shot));
        if (!writing) {
            EXPECT_TRUE(QorTest::SamePngPictures(golden, shot)) << name;
        }
    }
    window->Close();
    std::error_code ec;
    // The fixed folder lies outside the test's own one and has to be removed separately. With the
    // error code, a failed removal does not throw.
    fs::remove_all(fixed, ec);
}

} // namespace
