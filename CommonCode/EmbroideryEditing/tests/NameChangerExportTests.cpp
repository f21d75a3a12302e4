/*
 * Drives the name changer's export, a state machine that asks its delegate for settings, a target
 * file and answers to warnings, then writes one file for each usable item. FakeDelegate supplies
 * canned answers and counts the questions, and its Run steps the machine until it finishes. Most
 * tests feed hand-made items into a temporary folder and compare the planned paths, the folder's
 * content and the reported errors. The last two start from a real name changer, export five names
 * as VP3 and read the files back, which also covers the way from template and names to finished
 * designs.
 */
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/Knockdown/KnockdownProperties.h"
#include "EmbroideryEditing/Knockdown/KnockdownShapes.h"
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "EmbroideryEditing/NameChanger/NameChangerExport.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/NameChangerDesigns.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using Delegate = NameChangerExportDelegate;
namespace fs = std::filesystem;

namespace {

// A delegate that answers from its fields and records what it was asked; continuations
// are kept so that the test decides when they run.
struct FakeDelegate : Delegate {
    // An empty optional stands for a cancelled options dialog and ends the export.
    optional<Export::Settings> settings = Export::Settings{};
    // Answers to successive save-as questions; the last one repeats when the machine asks more
    // often. A test that gets as far as this question must put at least one entry here or replace
    // showSaveAs.
    std::vector<optional<std::string>> saveAs;
    size_t saveAsAsked = 0;
    Delegate::EOkCancel overwrite = eOk, outOfHoop = eOk;
    int overwriteAsked = 0, outOfHoopAsked = 0;
    std::vector<SaveError> errors;
    // Far larger than the test elements, so the hoop warning stays out of the way unless a test
    // makes the hoop smaller.
    CommonTypes::SizeI hoop{20000, 20000};
    int fired = 0;

    // The callbacks capture this, so a FakeDelegate has to be used where it was created; a copy's
    // callbacks would still read and count in the original. They answer at once, inside the call,
    // so the machine must cope with a continuation that runs before the question has returned.
    FakeDelegate()
    {
        showExportOptions = [this](auto k) { k(settings); };
        showSaveAs = [this](auto k) {
            // With two answers, the first question gets entry 0, the second entry 1, and a third
            // would get entry 1 again.
            const size_t i = std::min(saveAsAsked++, saveAs.size() - 1);
            k(saveAs[i]);
        };
        showOverwriteWarning = [this](auto k) {
            ++overwriteAsked;
            k(overwrite);
        };
        showOutOfHoopWarning = [this](auto k) {
            ++outOfHoopAsked;
            k(outOfHoop);
        };
        showSaveError = [this](SaveError e, auto k) {
            errors.push_back(e);
            k();
        };
        pathLess = CaseInsensitivePathLess;
        hoopSize = [this] { return hoop; };
        fireNextPhase = [this] { ++fired; };
    }

    // Runs the machine as the editor does, one step per fired job.
    void Run(INameChangerExport& exporter)
    {
        // The limit of 100 steps keeps a machine that waits forever from hanging the test; the
        // IsFinished checks then report it.
        for (int guard = 0; guard < 100 && !exporter.IsFinished(); ++guard)
            exporter.NextPhase(*this);
    }
};

// Gives each name a list of its own with one test element at the given position. Names are passed
// on raw, since cleaning them for use in file names is the exporter's work.
std::vector<NameChangerExportItem> Items(const std::vector<std::string>& names,
                                         CommonTypes::PointF position = {0, 0})
{
    std::vector<NameChangerExportItem> items;
    for (const std::string& n : names) {
        auto list = std::make_shared<CDesignElementList>();
        list->Add(QorTest::TestEmbroidery(position));
        items.push_back({list, n});
    }
    return items;
}

std::vector<std::string> FileNames(const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    for (const auto& p : paths)
        out.push_back(fs::path(p).filename().string());
    return out;
}

// Sorted because the order of directory_iterator is unspecified. The result also shows leftovers
// such as temporary files, which the exporter's own path list would not reveal.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(NameChangerExport, FileNamesFromTheBaseAndEachName)
{
    const QorTest::TempFolder folder{"nc-names"};
    const std::string dir = folder.path().string();
    // The base ends at the first dot and the extension starts at the last: "Class.2024.vp3" with
    // Anna gives "Class Anna.vp3". Runs of spaces shrink to one, characters unfit for file names
    // vanish, and a name with nothing left yields the base alone. Path order explains the listing:
    // "C Ann (2).vp3" comes before "C Ann.vp3" because a space sorts before a dot.
    const struct {
        std::vector<std::string> names;
        std::string saveAs;
        std::vector<std::string> files; // in path order
    } cases[] = {
        {{"Anna", "Ben:Lee"}, "Class.2024.vp3", {"Class Anna.vp3", "Class BenLee.vp3"}},
        {{"  Ben   Lee  ", "a/b\\c*d\"e<f>g|h\ti"}, "C.vp3", {"C abcdefghi.vp3", "C Ben Lee.vp3"}},
        {{"***"}, "Class.vp3", {"Class.vp3"}},
        {{"Anna"}, "Class", {"Class Anna"}},
        // Names that meet after removing characters or under the case-insensitive order
        // each keep a file of their own, the first in line order the plain name.
        {{"Ann", "Ann*", "ann"}, "C.vp3", {"C Ann (2).vp3", "C ann (3).vp3", "C Ann.vp3"}},
        {{"anna", "Anna"}, "C.vp3", {"C Anna (2).vp3", "C anna.vp3"}},
        // Nothing climbs out of the folder.
        {{"..", "../../x", std::string("a\0b", 3)}, "C.vp3", {"C ....x.vp3", "C ...vp3", "C ab.vp3"}},
    };
    for (const auto& c : cases) {
        FakeDelegate d;
        d.saveAs = {dir + "/" + c.saveAs};
        // The callback is optional: without it the machine must still advance when it is stepped
        // from outside.
        d.fireNextPhase = nullptr;
        auto exporter = MakeNameChangerExport(Items(c.names));
        d.Run(*exporter);
        EXPECT_TRUE(exporter->IsFinished());
        EXPECT_EQ(FileNames(exporter->GetPathsForItems()), c.files) << c.saveAs;
        for (const auto& p : exporter->GetPathsForItems())
            EXPECT_EQ(fs::path(p).parent_path(), folder.path()) << p;
        EXPECT_TRUE(d.errors.empty());
        // Several cases share the base "C", so the folder is emptied to let each start without
        // files from the one before.
        for (const auto& e : fs::directory_iterator(folder.path()))
            fs::remove(e.path());
    }
}

TEST(NameChangerExport, AnOrderThatCallsEveryPathTheSameStillEnds)
{
    const QorTest::TempFolder folder{"nc-order"};
    FakeDelegate d;
    // Under this order no numbered name ever counts as different from one already taken, so a
    // search for a free name could go on without end. The three items have to fall together into
    // the single path of the first.
    d.pathLess = [](const std::string&, const std::string&) { return false; };
    d.saveAs = {(folder.path() / "S.vp3").string()};
    auto exporter = MakeNameChangerExport(Items({"A", "B", "C"}));
    d.Run(*exporter);
    EXPECT_TRUE(exporter->IsFinished());
    EXPECT_EQ(FileNames(exporter->GetPathsForItems()), std::vector<std::string>{"S A.vp3"});
}

TEST(NameChangerExport, ANameTooLongForAFileIsASaveError)
{
    const QorTest::TempFolder folder{"nc-long"};
    FakeDelegate d;
    d.saveAs = {(folder.path() / "L.vp3").string()};
    // No usual file system takes a name of 10000 characters. The short name sorts first and is
    // written before the failure, and the long one must end in a save error, not in an overwrite
    // question.
    auto exporter = MakeNameChangerExport(Items({"A", std::string(10000, 'x')}));
    d.Run(*exporter);
    EXPECT_TRUE(exporter->IsFinished());
    EXPECT_EQ(d.overwriteAsked, 0);
    ASSERT_EQ(d.errors.size(), 1u);
    // "L .vp3" counts the base, the space and the extension; the 10000 characters of the name come
    // on top, so the error carries the name uncut.
    EXPECT_EQ(d.errors[0].fileName.size(), std::string("L .vp3").size() + 10000);
    EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{"L A.vp3"});
}

TEST(NameChangerExport, CaseInsensitivePathOrder)
{
    // Two paths count as the same when neither is less than the other, which is why the case
    // variants appear in both directions. The UTF-8 pair shows that folding goes beyond ASCII, and
    // "/d/a" before "/d/ab" that a prefix comes first.
    const struct {
        std::string a, b;
        bool less;
    } cases[] = {
        {"/d/anna.vp3", "/d/Anna.vp3", false}, {"/d/Anna.vp3", "/d/anna.vp3", false},
        {"/d/Anna.vp3", "/d/ben.vp3", true},   {"/d/ben.vp3", "/d/Anna.vp3", false},
        {"/d/\xC3\x84rger", "/d/\xC3\xA4rger", false}, // Ä and ä
        {"/d/a", "/d/ab", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaseInsensitivePathLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

TEST(NameChangerExport, BareDotNamesBecomeFilesInTheFolder)
{
    const QorTest::TempFolder folder{"nc-dots"};
    FakeDelegate d;
    // No base and no extension: the name alone would be the parent folder.
    d.saveAs = {(folder.path() / ".").string()};
    auto exporter = MakeNameChangerExport(Items({".."}));
    d.Run(*exporter);
    for (const auto& p : exporter->GetPathsForItems()) {
        EXPECT_EQ(fs::path(p).parent_path(), folder.path()) << p;
        // The parent check alone would not catch this: the parent path of "folder/.." is "folder"
        // as well, although the path itself leads out of it.
        EXPECT_NE(fs::path(p).filename(), "..");
    }
}

TEST(NameChangerExport, PhasesAndTheirTexts)
{
    FakeDelegate d;
    // Empties the optional, so the first question is answered with a cancel and a single step
    // finishes the machine. It still fires the next phase once.
    d.settings = {};
    auto exporter = MakeNameChangerExport(Items({"A"}));
    EXPECT_EQ(exporter->GetNextPhaseAsString(), "showExportOptions");
    exporter->NextPhase(d);
    EXPECT_TRUE(exporter->IsFinished());
    EXPECT_EQ(exporter->GetNextPhaseAsString(), "finished");
    EXPECT_EQ(d.fired, 1);

    // A continuation kept by the caller: the machine waits in its awaiting phase.
    FakeDelegate w;
    std::function<void(optional<std::string>)> pending;
    // Stores the continuation instead of calling it, as a real dialog that stays open would.
    w.showSaveAs = [&](auto k) { pending = k; };
    auto waiting = MakeNameChangerExport(Items({"A"}));
    // The options are answered at once, so this step already leads to the save-as phase. The next
    // one asks the question and moves to awaiting, and a further step changes nothing until the
    // continuation runs.
    waiting->NextPhase(w);
    EXPECT_EQ(waiting->GetNextPhaseAsString(), "showSaveAs");
    waiting->NextPhase(w);
    EXPECT_EQ(waiting->GetNextPhaseAsString(), "showSaveAs_awaiting");
    waiting->NextPhase(w);
    EXPECT_EQ(waiting->GetNextPhaseAsString(), "showSaveAs_awaiting");
    // Answering with nothing is a cancel and finishes the machine directly, without another
    // NextPhase.
    pending(nullopt);
    EXPECT_TRUE(waiting->IsFinished());
}

TEST(NameChangerExport, OutOfHoopItemsAreLeftOutAfterTheWarning)
{
    const QorTest::TempFolder folder{"nc-hoop"};
    // The test element spans -100 to 100 around its position; an odd hoop of 1001 reaches
    // from -500 to 501.
    auto items = Items({"In"}, {401, 0});
    auto out = Items({"Out"}, {402, 0});
    auto none = Items({"Empty"});
    // An item whose design list is empty must also be left out, without an error and without a
    // file of its own.
    none[0].design = std::make_shared<CDesignElementList>();
    items.push_back(out[0]);
    items.push_back(none[0]);
    {
        FakeDelegate d;
        d.hoop = {1001, 1001};
        d.saveAs = {(folder.path() / "H.vp3").string()};
        auto exporter = MakeNameChangerExport(items);
        d.Run(*exporter);
        EXPECT_EQ(d.outOfHoopAsked, 1);
        EXPECT_EQ(FileNames(exporter->GetPathsForItems()), std::vector<std::string>{"H In.vp3"});
        EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{"H In.vp3"});
    }
    {
        FakeDelegate d;
        d.hoop = {1001, 1001};
        // Cancelling the warning ends the whole export, so even the item that fits is not written
        // and the folder still holds only the first run's file.
        d.outOfHoop = Delegate::eCancel;
        d.saveAs = {(folder.path() / "K.vp3").string()};
        auto exporter = MakeNameChangerExport(items);
        d.Run(*exporter);
        EXPECT_TRUE(exporter->IsFinished());
        EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{"H In.vp3"});
    }
}

TEST(NameChangerExport, ExistingFilesAskAndNoAsksForTheFileAgain)
{
    const QorTest::TempFolder folder{"nc-overwrite"};
    std::ofstream(folder.path() / "O A.vp3") << "old";
    FakeDelegate d;
    d.overwrite = Delegate::eCancel;
    // Refusing to overwrite leads back to the save-as question, which takes the second entry. "P
    // A.vp3" does not exist yet, so no second warning follows and the old file remains.
    d.saveAs = {(folder.path() / "O.vp3").string(), (folder.path() / "P.vp3").string()};
    auto exporter = MakeNameChangerExport(Items({"A"}));
    d.Run(*exporter);
    EXPECT_EQ(d.overwriteAsked, 1);
    EXPECT_EQ(d.saveAsAsked, 2u);
    EXPECT_EQ(Listing(folder.path()), (std::vector<std::string>{"O A.vp3", "P A.vp3"}));

    FakeDelegate yes;
    yes.saveAs = {(folder.path() / "O.vp3").string()};
    auto again = MakeNameChangerExport(Items({"A"}));
    yes.Run(*again);
    EXPECT_EQ(yes.overwriteAsked, 1);
    // The old content was three bytes, so a larger file shows that it was replaced.
    EXPECT_GT(fs::file_size(folder.path() / "O A.vp3"), 3u);
}

TEST(NameChangerExport, FoldersThatCannotTakeTheFilesAreReported)
{
    const QorTest::TempFolder folder{"nc-bad"};
    std::ofstream(folder.path() / "file") << "x";
    const fs::path readOnly = folder.path() / "ro";
    fs::create_directory(readOnly);
    // Can be listed and entered but not written to, so creating a file inside has to fail.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::string> targets = {(folder.path() / "missing" / "M.vp3").string(),
                                        (folder.path() / "file" / "F.vp3").string()};
    if (geteuid() != 0) // the superuser writes anywhere
        targets.push_back((readOnly / "R.vp3").string());
    for (const auto& target : targets) {
        FakeDelegate d;
        d.saveAs = {target};
        auto exporter = MakeNameChangerExport(Items({"A", "B"}));
        d.Run(*exporter);
        EXPECT_TRUE(exporter->IsFinished()) << target;
        // Two items but one error: the export stops at the first failure. The error carries a
        // non-zero status and a file name that matches the end of its path.
        ASSERT_EQ(d.errors.size(), 1u) << target;
        ASSERT_TRUE(d.errors[0].status) << target;
        EXPECT_NE(*d.errors[0].status, 0);
        EXPECT_EQ(d.errors[0].fileName, fs::path(d.errors[0].path).filename().string());
    }
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(readOnly));
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

TEST(NameChangerExport, TheFirstFailedFileStopsTheExportAndLeavesNothingHalfWritten)
{
    const QorTest::TempFolder folder{"nc-fail"};
    // A folder where the second file should go: replacing it fails, even for the superuser.
    fs::create_directory(folder.path() / "D B.vp3");
    FakeDelegate d;
    d.saveAs = {(folder.path() / "D.vp3").string()};
    // Given in reverse on purpose: if the files were written in item order, C would exist and A
    // would not.
    auto exporter = MakeNameChangerExport(Items({"C", "B", "A"}));
    d.Run(*exporter);
    EXPECT_EQ(d.overwriteAsked, 1);
    EXPECT_TRUE(exporter->IsFinished());
    ASSERT_EQ(d.errors.size(), 1u);
    EXPECT_EQ(d.errors[0].fileName, "D B.vp3");
    EXPECT_EQ(d.errors[0].path, (folder.path() / "D B.vp3").string());
    ASSERT_TRUE(d.errors[0].status);
    EXPECT_NE(*d.errors[0].status, 0);
    // Written in path order: A before the failure stays, C after it is not written, and no
    // temporary file is left beside them.
    EXPECT_EQ(Listing(folder.path()), (std::vector<std::string>{"D A.vp3", "D B.vp3"}));
    EXPECT_TRUE(fs::is_directory(folder.path() / "D B.vp3"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "D B.vp3"));
}

namespace {

class NameChangerScenario : public LetteringFonts::LetteringFolder {};

// Returns an empty string when the file cannot be opened, so the caller's check for empty bytes
// also catches a missing file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

namespace {

// Exports the changer's valid names as VP3 into a temporary folder through the fake
// delegate and reads every file back: its name, its own stitch count and, when asked, a
// count near the preview's (the export's processing changes the count of layered designs).
void ExportNamesAndReadBack(INameChanger& changer, const char* folderName, bool nearPreview)
{
    // Maps each expected file name to the preview's stitch count. Indexes that give no item are
    // skipped. The names used here need no cleaning, so the base "Names", a space and the name
    // make up the file name directly.
    std::map<std::string, int> expected;
    for (size_t i = 0; i < changer.GetNameEmbroideriesCount(); ++i)
        if (const auto item = changer.GetEmbroideryAtIndex(i))
            expected["Names " + Utf16ToUtf8(item->name.c_str()) + ".vp3"] =
                changer.GenerateDesignsForPreview(*item, {}).stitchCount;

    const QorTest::TempFolder folder{folderName};
    FakeDelegate d;
    Export::Settings settings;
    settings.format = Export::FormatVp3;
    d.settings = settings;
    d.saveAs = {(folder.path() / "Names.vp3").string()};
    auto exporter = changer.MakeNameChangerExport();
    d.Run(*exporter);
    ASSERT_TRUE(exporter->IsFinished());
    EXPECT_TRUE(d.errors.empty());
    // Both callers supply exactly five valid names; a caller with another number would need this
    // and the final count changed.
    ASSERT_EQ(Listing(folder.path()).size(), 5u);

    std::set<int> counts;
    for (const auto& [file, previewCount] : expected) {
        const std::string bytes = ReadFile(folder.path() / file);
        ASSERT_FALSE(bytes.empty()) << file;
        Vp3Lib::CVP3ReadWrite reader;
        Vp3Lib::DesignList back;
        ASSERT_EQ(reader.ReadFromMemory(Vp3Lib::CDesignHolder(back), reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size(), CommonTypes::PointI{0, 0}, true),
                  Vp3Lib::Vp3Ok)
            << file;
        ASSERT_FALSE(back.empty()) << file;
        int stitches = 0;
        // One VP3 file may come back as several designs, so their stitches are added up before
        // comparing.
        for (const auto& design : back)
            stitches += int(design->GetStitchCount());
        EXPECT_GT(stitches, 0) << file;
        if (nearPreview) {
            // Allows a fifth of the preview's count either way: for 500 stitches, anything from
            // 400 to 600.
            EXPECT_NEAR(stitches, previewCount, previewCount / 5) << file;
        }
        // A set keeps equal counts only once, so two files with the same lettering would leave
        // fewer than five entries.
        counts.insert(stitches);
    }
    // Every name has its own lettering: five different stitch counts.
    EXPECT_EQ(counts.size(), 5u);
}

} // namespace

TEST_F(NameChangerScenario, FiveNamesBecomeFiveFilesThatReadBack)
{
    auto t = NameChangerDesigns::MakeTemplate(L"Abc", 1);
    auto changer = MakeNameChanger();
    changer->SetTextLineEndingCharacters({L"\u2028", L"\u2029", L"\n", L"\r", L"\r\n"});
    changer->SetLineDelimiters(L",");
    changer->SetTemplateDesign(t.list);
    changer->SetLetteringInTemplate(t.lettering);
    // Six lines but five names, since the blank one does not count. Each name is one letter longer
    // than the last, which gives the files different stitch counts.
    changer->SetNamesText(L"A\nAb\nAbc\n\nAbcb\nAbcbc");
    ASSERT_EQ(changer->GetNumberOfValidEmbroideries(), 5u);

    ExportNamesAndReadBack(*changer, "nc-scenario", true);
}

// Through a windowless document: a knockdown under the sample design as one undo step,
// sewn first and inside the hoop, then the name changer over a lettering added to it.
TEST_F(NameChangerScenario, KnockdownUnderTheSampleThenFiveNamesExported)
{
    const auto doc = MakeWindowlessDocument();
    ASSERT_TRUE(doc->Open(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring()).Succeeded());
    doc->SetHoop(Hoops::HoopRef::MakeEnterSizeHoop(2000, 2000, "", nullptr));
    doc->AddUndo(L"Open", false);
    // Taken after the undo entry for opening, so that the knockdown has to raise the level by
    // exactly one.
    const int level = doc->History().Level();

    Knockdown::KnockdownProperties p;
    p.SetFillType(Knockdown::KnockdownProperties::FillType::Decorative);
    p.knockdownType = Knockdown::KnockdownProperties::KnockdownType::Trace;
    // With grouping off, the knockdown is expected as an element of its own; the check below casts
    // the list's first entry directly to CVodElement.
    p.group = false;
    auto status = Knockdown::NoHoop;
    ASSERT_TRUE(doc->CreateKnockdown(p, &status)) << status;
    EXPECT_EQ(doc->History().Level(), level + 1);
    EXPECT_EQ(doc->UndoString(), L"Create Knockdown Stitches");
    const auto first = doc->GetDesignList()->GetDesignAtIndex(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(dynamic_cast<CVodElement*>(first.get()));
    // Brings the hoop state up to date before IsInHoop is read on the new element.
    doc->SetInHoop();
    EXPECT_EQ(first->IsInHoop(), IBaseElement::InHoop);

    const auto lettering = NameChangerDesigns::BlockLettering(L"Abc", 1);
    // The same lettering object goes into the document's list and to the changer, so the lettering
    // to be replaced is an element of the template itself.
    doc->GetDesignList()->Add(lettering);
    auto changer = MakeNameChanger();
    changer->SetTextLineEndingCharacters({L"\n"});
    changer->SetTemplateDesign(doc->GetDesignList());
    changer->SetLetteringInTemplate(lettering);
    changer->SetNamesText(L"A\nAb\nAbc\nAbcb\nAbcbc");
    ASSERT_EQ(changer->GetNumberOfValidEmbroideries(), 5u);
    // The knockdown under the sample makes this a layered design, so only the files, their
    // stitches and their differences are checked, not how near they are to the preview.
    ExportNamesAndReadBack(*changer, "nc-document-scenario", false);
}
