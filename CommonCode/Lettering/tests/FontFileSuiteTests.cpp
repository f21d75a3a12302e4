/*
 * Exercises the code that creates, replaces, copies and deletes a font's three files: the .efnt
 * font, its .qorres JSON description and its _200x45.png preview. The first fixture drives
 * CreateFontFileSuite through one helper and compares the returned code with what is left on disk;
 * the second does the same for the calls that copy and delete a user's font. Known text is put
 * into the files beforehand, so a later read tells an old file from a new one. Failures come from
 * a fill that throws, from m_previewFails, or from replaced file calls that stay installed until
 * nullptr is installed.
 */
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"

#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonWriter.h"
#include "ImportFontFixture.h"
#include "LetterFonts.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

namespace QorSoftware::Lettering {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison, not as an exception. Binary mode keeps PNG bytes unchanged.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the text can be read back at
// once. Earlier content is replaced. The parent folder must already exist, because a failed open
// is not reported here.
void WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// The smallest fill that gives a usable font: a single glyph, stored under 'A', with shapes in the
// first of its four lists and nothing in the other three.
void FillOneLetter(CFontDatabase& db)
{
    ShapeListObjects::CShapeList lists[4];
    // The quad holds the addresses of the four lists, so they have to stay alive until SaveGlyph
    // has returned.
    CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
    LetterFonts::FillGlyph(lists[0], LetterFonts::Stroke());
    db.SaveGlyph(quad, 'A');
}

class FontFileSuite : public Testing::ImportFontTest {
protected:
    fs::path Usr(const std::string& name) const { return UsrRoot() / "Sub" / name; }
    // Writes the files anew on each call, so a loop can start every pass from the same state. With
    // withPreview false an existing preview is not removed; the caller must start from a folder
    // without one.
    void MakeOldSuite(bool withPreview = true)
    {
        fs::create_directories(Usr(""));
        WriteText(Usr("Ab.efnt"), "old font");
        WriteText(Usr("Ab.qorres"), "old description");
        if (withPreview)
            WriteText(Usr("Ab_200x45.png"), "old preview");
    }
    // Compares content, not mere existence, so a suite that was rewritten instead of restored
    // fails. Without a preview the file must be absent: one made during a failed run has to be
    // gone again.
    void ExpectOldSuite(bool withPreview = true) const
    {
        EXPECT_EQ(ReadText(Usr("Ab.efnt")), "old font");
        EXPECT_EQ(ReadText(Usr("Ab.qorres")), "old description");
        if (withPreview)
            EXPECT_EQ(ReadText(Usr("Ab_200x45.png")), "old preview");
        else
            EXPECT_FALSE(fs::exists(Usr("Ab_200x45.png")));
    }
    // Searches the whole test root, not just "Sub", so a temporary file left in another folder
    // counts too. Each path adds 0 or 1, depending on whether it ends in "_tmp".
    int TemporaryFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(m_root))
            count += entry.path().string().ends_with("_tmp");
        return count;
    }
    // Fixes the arguments that the tests do not vary. The description test relies on the two sizes
    // of 20 and on "uuid-1", so a change here must be repeated there.
    int Create(const std::string& name, ECreateFontFileSuiteAction action, ECreateFontAtomicity atomicity,
               const FontFill& fill = FillOneLetter, const std::string& sub = "Sub")
    {
        return CreateFontFileSuite(true, sub, name, fill, action, 20, 20, {}, std::string("uuid-1"), atomicity);
    }
};

// The name is treated like a file name with an extension: in "A.B" the part from the last dot is
// dropped, which gives A.efnt and A_200x45.png. An empty or a nested subfolder is accepted.
TEST(FontFileSuiteNames, DottedNameReplacesTheLastExtension)
{
    const auto files = MakeFilenames("/r", "S", "A.B");
    ASSERT_TRUE(files);
    EXPECT_EQ(files->folder, "/r/S");
    EXPECT_EQ(files->fontFile, "/r/S/A.efnt");
    EXPECT_EQ(files->resFile, "/r/S/A.qorres");
    EXPECT_EQ(files->previewFile, "/r/S/A_200x45.png");
    EXPECT_EQ(files->Paths()[1], "/r/S/A_200x45.png");
    EXPECT_TRUE(MakeFilenames("/r", "", "Ab"));
    EXPECT_TRUE(MakeFilenames("/r", "a/b", "Ab"));
}

TEST(FontFileSuiteNames, NamesLeavingTheRootAreRefused)
{
    // Each pair has one bad half, so both the subfolder and the name are checked. "a/../../b" goes
    // one folder down and two up, which ends above the root. Backslashes are refused as well,
    // although they do not separate folders on every platform.
    for (const auto& [sub, name] : std::vector<std::pair<std::string, std::string>>{
             {"S", ""}, {"S", ".."}, {"S", "."}, {"S", "../x"}, {"S", "a/b"}, {"S", "a\\b"}, {"S", "/etc/x"},
             {"..", "x"}, {"a/../../b", "x"}, {"/tmp", "x"}, {"a\\..", "x"}}) {
        EXPECT_FALSE(MakeFilenames("/r", sub, name)) << sub << " " << name;
    }
}

TEST_F(FontFileSuite, AtomicCreationWritesTheSuiteWithItsDescription)
{
    // The dotted name shows the two uses of a name: the files are called A.*, while displayName
    // below keeps the full "A.B".
    ASSERT_EQ(Create("A.B", CreateNew, Atomic), kSuiteWritten);
    EXPECT_TRUE(fs::exists(Usr("A.efnt")));
    EXPECT_TRUE(fs::exists(Usr("A.qorres")));
    EXPECT_TRUE(fs::exists(Usr("A_200x45.png")));
    EXPECT_EQ(TemporaryFiles(), 0);

    // Opening the written file through the database shows that it is a readable font that holds
    // the glyph from FillOneLetter, which its mere existence would not prove.
    CFontDatabase db;
    db.OpenFontDatabase(Usr("A.efnt").wstring(), true);
    EXPECT_TRUE(db.IsLetterAvailable('A'));

    // The sizes were passed as numbers but are stored as strings, hence the comparison with "20".
    const auto res = Json::Parse(ReadText(Usr("A.qorres")))["qorres"];
    EXPECT_EQ(res["displayName"]["en"].asString(), "A.B");
    EXPECT_EQ(res["UUID"].asString(), "uuid-1");
    EXPECT_EQ(res["type"].asString(), "font");
    EXPECT_EQ(res["associatedFiles"]["font"].asString(), "A.efnt");
    EXPECT_EQ(res["associatedFiles"]["preview"].asString(), "A_200x45.png");
    EXPECT_EQ(res["minimumSize"].asString(), "20");
    EXPECT_EQ(res["maximumSize"].asString(), "20");
}

// The preview alone is enough to block CreateNew in both atomicity modes, and it must be noticed
// before anything is written: no font file may appear beside it.
TEST_F(FontFileSuite, CreateNewRefusesWhenOneFileExists)
{
    fs::create_directories(Usr(""));
    WriteText(Usr("Ab_200x45.png"), "old preview");
    EXPECT_EQ(Create("Ab", CreateNew, Atomic), kSuiteExistsOrWriteFailed);
    EXPECT_EQ(Create("Ab", CreateNew, Direct), kSuiteExistsOrWriteFailed);
    EXPECT_EQ(ReadText(Usr("Ab_200x45.png")), "old preview");
    EXPECT_FALSE(fs::exists(Usr("Ab.efnt")));
}

TEST_F(FontFileSuite, AtomicReplacementReplacesAllThreeAndLeavesNoTemporaryFile)
{
    MakeOldSuite();
    ASSERT_EQ(Create("Ab", CreateOrReplace, Atomic), kSuiteWritten);
    EXPECT_NE(ReadText(Usr("Ab.efnt")), "old font");
    // The old text has no "minimumSize", so finding the word proves that the atomic mode wrote a
    // new description. The direct mode keeps the old one, as a later test shows.
    EXPECT_NE(ReadText(Usr("Ab.qorres")).find("minimumSize"), std::string::npos);
    EXPECT_EQ(ReadText(Usr("Ab_200x45.png")), Testing::kStandInPreview);
    EXPECT_EQ(TemporaryFiles(), 0);
}

// Atomic replacement is all or nothing. An exception from the fill must not reach the caller; it
// becomes the same return code as a failed preview.
TEST_F(FontFileSuite, FailedAtomicReplacementRestoresThePreviousFiles)
{
    const std::vector<std::pair<std::string, bool>> cases{{"fill throws", false}, {"preview fails", true}};
    for (const auto& [what, previewFails] : cases) {
        SCOPED_TRACE(what);
        MakeOldSuite();
        m_previewFails = previewFails;
        // One failure at a time: when the preview is to fail, the fill is a good one, so the run
        // gets past the font before it breaks.
        const FontFill fill = previewFails ? FontFill(FillOneLetter)
                                           : FontFill([](CFontDatabase&) { throw std::runtime_error("no"); });
        EXPECT_EQ(Create("Ab", CreateOrReplace, Atomic, fill), kSuiteExistsOrWriteFailed);
        ExpectOldSuite();
        EXPECT_EQ(TemporaryFiles(), 0);
    }
    // Without a previous suite nothing is left.
    fs::remove_all(Usr(""));
    // m_previewFails is still true from the last case, so this call fails as well, although its
    // fill is good.
    EXPECT_EQ(Create("Ab", CreateOrReplace, Atomic), kSuiteExistsOrWriteFailed);
    // is_empty throws for a missing path, so the folder itself has to be there still.
    EXPECT_TRUE(fs::is_empty(Usr("")));
}

TEST_F(FontFileSuite, SuiteWithoutPreviewCanBeReplacedAndIsRestoredOnFailure)
{
    // The failing run has to come first: the successful one creates a preview, and after that the
    // state without one could no longer be tested.
    MakeOldSuite(false);
    m_previewFails = true;
    EXPECT_EQ(Create("Ab", CreateOrReplace, Atomic), kSuiteExistsOrWriteFailed);
    ExpectOldSuite(false);
    m_previewFails = false;
    EXPECT_EQ(Create("Ab", CreateOrReplace, Atomic), kSuiteWritten);
    EXPECT_EQ(ReadText(Usr("Ab_200x45.png")), Testing::kStandInPreview);
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(FontFileSuite, DirectCreationWithFailedPreview)
{
    // Without a previous suite nothing remains.
    m_previewFails = true;
    // The direct mode has its own code for a failed preview, whereas the atomic mode reports the
    // same failure as kSuiteExistsOrWriteFailed.
    EXPECT_EQ(Create("Ab", CreateOrReplace, Direct), kSuitePreviewFailed);
    EXPECT_TRUE(fs::is_empty(Usr("")));
    // Over an existing suite the previous font comes back.
    MakeOldSuite();
    // The preview still fails here, so the new font has been given up and all three old files must
    // be back.
    EXPECT_EQ(Create("Ab", CreateOrReplace, Direct), kSuitePreviewFailed);
    ExpectOldSuite();
    EXPECT_EQ(TemporaryFiles(), 0);
}

// Direct replacement renews the font but leaves a description that is already there, so the new
// sizes and UUID do not reach it. Atomic replacement writes it anew.
TEST_F(FontFileSuite, DirectReplacementKeepsAnExistingDescription)
{
    MakeOldSuite();
    ASSERT_EQ(Create("Ab", CreateOrReplace, Direct), kSuiteWritten);
    EXPECT_EQ(ReadText(Usr("Ab.qorres")), "old description");
    EXPECT_NE(ReadText(Usr("Ab.efnt")), "old font");
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(FontFileSuite, FolderIsCreatedOrReported)
{
    EXPECT_EQ(Create("Ab", CreateNew, Atomic, FillOneLetter, "Deep/er"), kSuiteWritten);
    EXPECT_TRUE(fs::exists(UsrRoot() / "Deep" / "er" / "Ab.efnt"));
    WriteText(UsrRoot() / "File", "x");
    // "File" is a regular file, so no folder can be made below it.
    EXPECT_EQ(Create("Ab", CreateNew, Atomic, FillOneLetter, "File/x"), kSuiteFolderMissing);
    // A name leaving the root writes nothing.
    EXPECT_EQ(Create("../Ab", CreateNew, Atomic), kSuiteFolderMissing);
    EXPECT_EQ(Create("Ab", CreateNew, Atomic, FillOneLetter, "../../x"), kSuiteFolderMissing);
    // From "Sub", the name "../Ab" would lead to exactly this path, so its absence shows that the
    // refused call wrote nothing there.
    EXPECT_FALSE(fs::exists(UsrRoot() / "Ab.efnt"));
}

// Refuses to remove descriptions and passes all other removals on, which gives a delete that fails
// for one file out of three. The refusal follows the std::error_code style: false is returned and
// ec is set.
class RefusingCalls : public FontSuiteFileCalls {
public:
    bool Remove(const std::string& path, std::error_code& ec) override
    {
        if (path.ends_with(".qorres")) {
            ec = std::make_error_code(error);
            return false;
        }
        return FontSuiteFileCalls::Remove(path, ec);
    }
    // Can be changed between calls, so one installed object serves several kinds of failure.
    std::errc error = std::errc::permission_denied;
};

// CreateFontFileSuite with Delete does not stop or roll back when a file is refused: the other two
// go, and the result still reports the failure. DeleteUserFont, tested further down, stops
// instead.
TEST_F(FontFileSuite, DeleteRemovesWhatItCanAndReportsEveryFailure)
{
    EXPECT_EQ(Create("Ab", Delete, Direct), kSuiteWritten); // nothing there
    RefusingCalls calls;
    // Installs the address of a local object, so it has to be taken out again before the test
    // returns.
    InstallFontSuiteFileCalls(&calls);
    for (std::errc error : {std::errc::permission_denied, std::errc::operation_not_permitted, std::errc::io_error}) {
        MakeOldSuite();
        calls.error = error;
        EXPECT_EQ(Create("Ab", Delete, Atomic), kSuiteBackupOrRemovalFailed);
        EXPECT_FALSE(fs::exists(Usr("Ab.efnt")));
        EXPECT_FALSE(fs::exists(Usr("Ab_200x45.png")));
        EXPECT_TRUE(fs::exists(Usr("Ab.qorres")));
    }
    InstallFontSuiteFileCalls(nullptr);
    // Only the description is left from the last pass. The two files that are already missing do
    // not count as failures, so the delete succeeds.
    EXPECT_EQ(Create("Ab", Delete, Direct), kSuiteWritten);
    EXPECT_TRUE(fs::is_empty(Usr("")));
    // A name leaving the root removes nothing.
    WriteText(UsrRoot() / "Ab.efnt", "outside");
    // Seen from "Sub", this name points to the file just written one folder up.
    EXPECT_EQ(Create("../Ab", Delete, Direct), kSuiteBackupOrRemovalFailed);
    EXPECT_TRUE(fs::exists(UsrRoot() / "Ab.efnt"));
}

TEST_F(FontFileSuite, RealPreviewIsMadeFromTheWrittenFont)
{
    // With an empty maker installed, the preview is drawn from the font file, which is why the
    // fill below supplies more than one letter.
    InstallFontPreviewMaker({});
    const FontFill fill = [](CFontDatabase& db) {
        for (wchar_t c : std::wstring(L"ABCabc")) {
            ShapeListObjects::CShapeList lists[4];
            // The lists are new for each letter, so a glyph does not collect the shapes of those
            // before it.
            CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
            LetterFonts::FillGlyph(lists[0], {{{0, 0}, {0, 200}, {60, 200}, {60, 0}}}, true);
            db.SaveGlyph(quad, uint32_t(c));
        }
    };
    ASSERT_EQ(Create("Ab", CreateOrReplace, Atomic, fill), kSuiteWritten);
    const std::string png = ReadText(Usr("Ab_200x45.png"));
    // A PNG signature is 8 bytes long and has its letters at offsets 1 to 3. The size check also
    // keeps substr from throwing on an empty file.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(TemporaryFiles(), 0);
}


// The user's fonts as the font manager copies and deletes them, in one category folder.
class UserFontFiles : public Testing::ImportFontTest {
protected:
    std::string Folder(const std::string& category = "Cat") const { return (UsrRoot() / category).string(); }
    // Each file's text names its font, so after a copy the content tells which source it came
    // from.
    void MakeFont(const std::string& name, bool withPreview = true, const std::string& category = "Cat")
    {
        fs::create_directories(Folder(category));
        WriteText(fs::path(Folder(category)) / (name + ".efnt"), "font of " + name);
        WriteText(fs::path(Folder(category)) / (name + ".qorres"), "description of " + name);
        if (withPreview)
            WriteText(fs::path(Folder(category)) / (name + "_200x45.png"), "preview of " + name);
    }
    std::vector<std::string> Files(const std::string& category = "Cat") const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Folder(category)))
            out.push_back(e.path().filename().string());
        // The order of a directory_iterator is unspecified; sorting lets the tests compare with a
        // fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // jq's verdict on the description, or its complaint.
    static bool Jq(const std::string& filter, const fs::path& file, std::string& output)
    {
        // With -e, jq's exit status follows its last output, so false or null makes ok() false.
        // Filter and path stand in single quotes for the shell and must not contain one
        // themselves; double quotes are fine.
        const auto r = QorTest::RunCommand("jq -e '" + filter + "' '" + file.string() + "' 2>&1");
        output = r.output;
        return r.ok();
    }
};

// Unlike MakeFilenames, these functions do not cut at the last dot: "My.Font" becomes
// My.Font.efnt. A refused name gives an empty path, or false from the calls that act on files.
TEST_F(UserFontFiles, PathsKeepTheWholeNameAndRefuseNamesThatLeaveTheFolder)
{
    EXPECT_EQ(UserFontFilePath("/f", "My.Font"), "/f/My.Font.efnt");
    EXPECT_EQ(UserFontPreviewFilePath("/f", "My.Font"), "/f/My.Font_200x45.png");
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a\\b"}) {
        EXPECT_EQ(UserFontFilePath("/f", bad), "") << bad;
        EXPECT_FALSE(CopyUserFont("/f", "x", "/f", bad, "u", 0, 0)) << bad;
        EXPECT_FALSE(DeleteUserFont("/f", bad)) << bad;
    }
}

TEST_F(UserFontFiles, CopyWritesTheDescriptionThenTheFontAndItsPreview)
{
    if (!QorTest::HaveTool("jq"))
        GTEST_SKIP() << "jq is not installed";
    // The size keys come as a pair: 10 and 40 write both, while 0 and 12 write neither. The third
    // name has quotes and a non-ASCII letter, to test both the JSON escaping and the file names.
    struct Case {
        const char* name;
        int lo, hi;
        const char* sizes; // jq test of the size keys
    } cases[] = {
        {"My.Font", 10, 40, R"(.qorres.minimumSize == "10" and .qorres.maximumSize == "40")"},
        {"Sizes 0 12", 0, 12, R"(.qorres | has("minimumSize") or has("maximumSize") | not)"},
        {"Quote \"q\" \xc3\xa9", 12, 12, R"(.qorres.minimumSize == "12")"},
    };
    MakeFont("Script");
    fs::create_directories(Folder("Other")); // the caller makes the category folder
    for (const auto& c : cases) {
        ASSERT_TRUE(CopyUserFont(Folder(), "Script", Folder("Other"), c.name, "uuid-2", c.lo, c.hi)) << c.name;
        const fs::path desc = fs::path(Folder("Other")) / (std::string(c.name) + ".qorres");
        EXPECT_EQ(ReadText(fs::path(Folder("Other")) / (std::string(c.name) + ".efnt")), "font of Script");
        EXPECT_EQ(ReadText(fs::path(Folder("Other")) / (std::string(c.name) + "_200x45.png")), "preview of Script");
        std::string out;
        // The name goes into a jq string literal, which needs the same escaping as JSON.
        const std::string n = Json::EscapizeForJson(c.name);
        // keys_unsorted keeps the order of the document, so this checks the order in which the
        // keys were written, with the sizes last.
        EXPECT_TRUE(Jq(R"(.qorres | keys_unsorted == ["displayName","UUID","type","associatedFiles"] + )"
                       R"((if has("minimumSize") then ["minimumSize","maximumSize"] else [] end))",
                       desc, out)) << out;
        EXPECT_TRUE(Jq(".qorres.displayName.en == \"" + n + "\" and .qorres.UUID == \"uuid-2\" and .qorres.type == \"font\""
                       " and .qorres.associatedFiles.font == \"" + n + ".efnt\""
                       " and .qorres.associatedFiles.preview == \"" + n + "_200x45.png\"",
                       desc, out)) << out;
        EXPECT_TRUE(Jq(c.sizes, desc, out)) << c.name << out;
    }
    // The source is untouched.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Script.efnt", "Script.qorres", "Script_200x45.png"}));
}

TEST_F(UserFontFiles, CopyFailsOnAnExistingDescriptionOrAMissingPreview)
{
    MakeFont("Script");
    MakeFont("Taken");
    // The existing description stops the copy before the font file of "Taken" is touched.
    EXPECT_FALSE(CopyUserFont(Folder(), "Script", Folder(), "Taken", "u", 0, 0));
    EXPECT_EQ(ReadText(fs::path(Folder()) / "Taken.efnt"), "font of Taken");
    EXPECT_EQ(ReadText(fs::path(Folder()) / "Taken.qorres"), "description of Taken");

    MakeFont("Bare", false);
    // The preview is copied last, so when it is missing the description and the font have already
    // been written and are not taken back.
    EXPECT_FALSE(CopyUserFont(Folder(), "Bare", Folder(), "Bare 2", "u", 0, 0));
    // The description and the font file are left for the caller's delete.
    EXPECT_TRUE(fs::exists(fs::path(Folder()) / "Bare 2.qorres"));
    EXPECT_FALSE(CopyUserFontAssociatedFiles(Folder(), "Missing", Folder(), "Else"));
    // The delete reports false because "Bare 2" has no preview, yet the font file is already gone
    // by then.
    EXPECT_FALSE(DeleteUserFont(Folder(), "Bare 2"));
    EXPECT_FALSE(fs::exists(fs::path(Folder()) / "Bare 2.efnt"));
}

// The files go in the order font, preview, description, and the first failure ends the delete. The
// description therefore outlasts the others, and what remains shows how far the delete came.
TEST_F(UserFontFiles, DeleteStopsAtTheFirstFileThatIsNotRemoved)
{
    MakeFont("Script");
    EXPECT_TRUE(DeleteUserFont(Folder(), "Script"));
    EXPECT_TRUE(Files().empty());

    // A missing preview: the font file goes, the description stays.
    MakeFont("Bare", false);
    EXPECT_FALSE(DeleteUserFont(Folder(), "Bare"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Bare.qorres"}));

    RefusingCalls calls;
    InstallFontSuiteFileCalls(&calls);
    MakeFont("Held");
    EXPECT_FALSE(DeleteUserFont(Folder(), "Held"));
    // Bare.qorres is left over from the step before. For "Held" the font and the preview went
    // first, and the refused description stayed.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Bare.qorres", "Held.qorres"}));
    InstallFontSuiteFileCalls(nullptr);
}

} // namespace
} // namespace QorSoftware::Lettering
