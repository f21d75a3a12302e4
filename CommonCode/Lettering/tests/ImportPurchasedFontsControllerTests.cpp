/*
 * Drives the font import controller through its interface and checks what ends up on disk. A test
 * feeds it characters as stitches or objects, the controller announces a save and writes it on a
 * worker thread, and an Observer waits for the result before the font file is opened and its glyph
 * points are compared. Without that wait the test would race with the save. Further tests load a
 * written or prepared font back into a new controller and check the return code, the characters
 * and the UUIDs.
 */
#include "Lettering/ImportPurchasedFonts/ImportPurchasedFontsController.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "Lettering/ImportPurchasedFonts/ImportedFontDatabases.h"
#include "ImportFontFixture.h"
#include "LetterFonts.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace QorSoftware::Lettering {
namespace {

namespace fs = std::filesystem;
using namespace ShapeListObjects;
using CommonTypes::PointI;

// A red design through the points.
Qh4::CEmbSubDesign Design(const std::vector<PointI>& points)
{
    Qh4::CEmbSubDesign design;
    // The colour change sits on the first point, which the loop then adds again as a stitch, so a
    // design of n points holds n + 1 entries and its first point appears twice. An empty list is
    // not allowed, as front() needs an element.
    design.AddColourStitch(Qh4::MakeEmbThread(255, 0, 0, 40, Qh4::MaterialType::Rayon, "M", "1", "Red"), points.front());
    for (const auto& p : points)
        design.AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, false, true));
    return design;
}

// Collects the notifications of one controller; phase 1 arrives on the save worker.
struct Observer {
    struct Seen {
        std::mutex mutex;
        std::vector<SaveNotification> list;
    };
    std::shared_ptr<Seen> state = std::make_shared<Seen>();
    // These references bind to the record made just above, so state has to stay declared before
    // them.
    std::mutex& mutex = state->mutex;
    std::vector<SaveNotification>& seen = state->list;
    // The callback shares the record: a save still running after the test sees it alive.
    void Attach(IImportPurchasedFontsController& c)
    {
        c.AddSaveObserver([state = state](SaveNotification n) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->list.push_back(n);
        });
    }
    // Phase 0 counts announced saves, phase 1 finished ones. An announced save need not get a
    // result of its own, so the two can differ.
    int Count(int phase)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(std::count_if(seen.begin(), seen.end(), [phase](const auto& n) { return n.phase == phase; }));
    }
    // Waits for the result of the newest queued save.
    optional<uint8_t> WaitForLast()
    {
        // Gives up after 30 seconds with an empty optional, so a lost save fails the comparison in
        // the test instead of hanging it. The same happens if no save was announced.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // The newest announcement is looked up again in each round, since more may arrive
                // during the wait. Matching by identifier passes over older results: with saves 1,
                // 2 and 3 announced and a result for 1, the loop goes on until 3 has its own.
                unsigned last = 0;
                bool any = false;
                for (const auto& n : seen)
                    if (n.phase == 0) {
                        last = n.saveIdentifier;
                        any = true;
                    }
                for (const auto& n : seen)
                    if (any && n.phase == 1 && n.saveIdentifier == last)
                        return n.result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
};

class ImportController : public Testing::ImportFontTest {
protected:
    fs::path MyFonts(const std::string& file) const { return UsrRoot() / kImportedFontsFolder / file; }
    // Gathers the geometry points of the objects in the first of the four lists, in stored order.
    // A failed load is recorded as a test failure but does not stop the function, so the result
    // can be empty.
    static std::vector<PointI> GlyphPoints(CFontDatabase& db, uint32_t code)
    {
        CShapeList lists[4];
        CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        EXPECT_TRUE(db.LoadGlyph(quad, code));
        std::vector<PointI> points;
        for (const auto& entry : lists[0].entries())
            entry->object->EnumPointDataRO(
                [&](const std::string&, const EnumData& data, const MyObject*) {
                    if ((data.flags & EnumData::kFlagGeometry) && data.points)
                        points.insert(points.end(), data.points, data.points + data.count);
                },
                nullptr, EnumPointParameters{});
        return points;
    }
};

TEST(ImportControllerModel, CharacterTextsSetsAndNames)
{
    auto c = MakeImportPurchasedFontsController();
    EXPECT_EQ(c->GetTextRepresentationForCharacter(65), "65 - U+0041");
    EXPECT_EQ(c->GetTextRepresentationForCharacter(128512), "128512 - U+1F600");
    EXPECT_EQ(c->GetTextRepresentationForCharacter(0), "0 - U+0000");
    const CharSetChoice choice = c->GetCharSets();
    ASSERT_EQ(choice.sets.size(), 14u);
    EXPECT_EQ(choice.sets.front(), Extended);
    EXPECT_EQ(choice.sets.back(), Hebrew1);
    EXPECT_EQ(choice.initialIndex, 1u);
    EXPECT_EQ(c->EnglishNameOfCharSet(SuperExtended), "Super Extended");
    EXPECT_EQ(c->EnglishNameOfCharSet(SpecialCharacters), "Special Characters");
    EXPECT_EQ(c->EnglishNameOfCharSet(EImportCharSets(99)), "???");
    EXPECT_TRUE(c->GetUnicodeValuesForCharSet(EImportCharSets(0)).empty());

    const auto all = c->GetUnicodeValuesForCharSet(Latin1);
    ASSERT_FALSE(all.empty());
    // The range starts at the given character and runs to the end of the set: the first character
    // gives the whole list, the second one entry fewer. A start that is not in the set gives
    // nothing.
    EXPECT_EQ(c->GetUnicodeRange(all.front(), Latin1), all);
    EXPECT_EQ(c->GetUnicodeRange(all[1], Latin1).size(), all.size() - 1);
    EXPECT_TRUE(c->GetUnicodeRange(0x10FFFF, Latin1).empty());
    // A new controller starts out creating a font, so it has a creating UUID and no editing one. A
    // successful SetupFromExistingFont turns this round.
    const auto uuid = c->GetUuidIfCreatingFont();
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->size(), 32u);
    EXPECT_FALSE(c->GetUuidIfEditingFont());
}

TEST(ImportControllerModel, CharacterEntriesBaselinesAndMeasures)
{
    auto c = MakeImportPurchasedFontsController();
    EXPECT_TRUE(c->GetCharacterProperty(66).empty());
    EXPECT_FALSE(c->GetCharacterBaseline(66));
    EXPECT_FALSE(c->GuessBaselineForCharacter(66));
    EXPECT_FALSE(c->GetALineOffset());

    c->SetEmbroideryForCharacter(65, Design({{0, 100}, {300, 100}, {300, 400}}), 400);
    EXPECT_EQ(c->GetCharacterProperty(65), std::set<EImportUCPProperty>{HasContent});
    // The design spans y 100 to 400: the guess equals its largest y, and the offset equals 400 -
    // 100 = 300.
    EXPECT_EQ(c->GuessBaselineForCharacter(65), optional<int>(400));
    EXPECT_EQ(c->GetALineOffset(), optional<int>(300));

    // Objects, then stitches: the objects go.
    CShapeList shapes;
    LetterFonts::FillGlyph(shapes, LetterFonts::Stroke());
    auto rendering = std::make_shared<const Qh4::CEmbSubDesign>(Design({{0, 0}, {40, 200}}));
    c->SetVodForCharacter(66, shapes, rendering, 7);
    EXPECT_EQ(c->GetCharacterBaseline(66), optional<int>(7));
    EXPECT_EQ(c->GetEmbroideryForCharacter(66), rendering.get());
    c->SetEmbroideryForCharacter(66, Design({{5, 5}}), 9);
    EXPECT_NE(c->GetEmbroideryForCharacter(66), rendering.get());
    EXPECT_EQ(c->GetCharacterBaseline(66), optional<int>(9));

    // Clearing keeps the baseline.
    c->ClearContentInCharacter(66);
    EXPECT_TRUE(c->GetCharacterProperty(66).empty());
    EXPECT_EQ(c->GetEmbroideryForCharacter(66), nullptr);
    EXPECT_EQ(c->GetCharacterBaseline(66), optional<int>(9));
    c->ClearContentInCharacter(99); // no entry: nothing
    c->SetEmbroideryForCharacter(67, Qh4::CEmbSubDesign{}, 0);
    EXPECT_FALSE(c->GuessBaselineForCharacter(67));
}

TEST_F(ImportController, FontNamesAreCheckedAgainstTheFilesTheSuiteWrites)
{
    auto c = MakeImportPurchasedFontsController();
    EXPECT_FALSE(c->IsFontNameValid(""));
    EXPECT_TRUE(c->IsFontNameValid("Mine"));
    fs::create_directories(MyFonts(""));
    // The description file alone takes the name; no .efnt file is needed.
    std::ofstream(MyFonts("Mine.qorres")) << "{}";
    EXPECT_FALSE(c->IsFontNameValid("Mine"));
    // "Mine.B" would be written as Mine.efnt and replace the font "Mine".
    EXPECT_FALSE(c->IsFontNameValid("Mine.B"));
    EXPECT_FALSE(c->IsFontNameValid("../Mine"));
    EXPECT_TRUE(c->IsFontNameValid("Other.B"));
}

TEST_F(ImportController, BurstOfChangesIsAnnouncedEachTimeAndWrittenAtMostTwice)
{
    Observer observer;
    {
        auto c = MakeImportPurchasedFontsController();
        observer.Attach(*c);
        // Nothing to save yet: nothing announced.
        c->SetEmbroideryForCharacter(65, Design({{0, 0}, {300, 0}, {300, -300}}), 0);
        c->SetCharacterBaseline(65, 0); // unchanged: no save
        EXPECT_EQ(observer.Count(0), 0);
        // Naming the font makes the first announcement, since a character with content is already
        // there. The loop then alternates the baseline 1, 0, 1 and so on from its start value 0,
        // so each of the nine calls is a real change: 1 + 9 = 10.
        c->SetFontInfo("Burst", 20);
        for (int i = 1; i <= 9; ++i)
            c->SetCharacterBaseline(65, i % 2);
        EXPECT_EQ(observer.Count(0), 10);
        EXPECT_EQ(observer.WaitForLast(), optional<uint8_t>(kIPFWritten));
        // Announcements that pile up during a write are merged and the newest identifier gets the
        // result, so ten announcements may lead to no more than two results.
        EXPECT_LE(observer.Count(1), 2);
        // The first call announces one more save although nothing changed since the burst; the
        // second adds none, so 10 becomes 11.
        c->EnqueueLastSave();
        c->EnqueueLastSave();
        EXPECT_EQ(observer.Count(0), 11);
        EXPECT_EQ(observer.WaitForLast(), optional<uint8_t>(kIPFWritten));
    }
    // Destruction after the last save queues nothing more.
    EXPECT_EQ(observer.Count(0), 11);
    EXPECT_TRUE(fs::exists(MyFonts("Burst.efnt")));
    EXPECT_TRUE(fs::exists(MyFonts("Burst.qorres")));
}

TEST_F(ImportController, ControllerThatNeverSavedWritesNothing)
{
    Observer observer;
    {
        auto c = MakeImportPurchasedFontsController();
        observer.Attach(*c);
        // A name and characters without content are not enough for a save: 65 is merely queried
        // and 66 has just a baseline. Neither these calls nor the destructor may announce or write
        // anything.
        c->SetFontInfo("Empty", 20);
        c->GetCharacterProperty(65); // an empty entry is skipped
        c->SetCharacterBaseline(66, 5);
    }
    EXPECT_EQ(observer.Count(0), 0);
    EXPECT_FALSE(fs::exists(MyFonts("Empty.efnt")));
}

TEST_F(ImportController, CharactersReachTheFontOnItsBaselineWithSpacing)
{
    Observer observer;
    {
        auto c = MakeImportPurchasedFontsController();
        observer.Attach(*c);
        c->SetFontInfo("Placed", 25);
        // Stitches from x = -120 with baseline 350: moved by (170, 450).
        c->SetEmbroideryForCharacter(65, Design({{-120, 50}, {180, 50}, {180, 350}}), 350);
        // Objects with offset 0 and baseline 0: moved by (0, 800); 400 and 400: unmoved.
        CShapeList shapes;
        // The glyph comes from these objects. The rendering passed with them has a single stitch
        // at (0, 0), and no trace of it is expected in the file.
        LetterFonts::FillGlyph(shapes, {{{0, 0}, {40, 200}}});
        c->SetVodForCharacter(66, shapes, std::make_shared<const Qh4::CEmbSubDesign>(Design({{0, 0}})), 0);
        c->SetVodForCharacter(67, shapes, std::make_shared<const Qh4::CEmbSubDesign>(Design({{0, 0}})), 400);
        c->EnqueueLastSave();
        EXPECT_EQ(observer.WaitForLast(), optional<uint8_t>(kIPFWritten));
    }
    CFontDatabase db;
    db.OpenFontDatabase(MyFonts("Placed.efnt").wstring(), true);
    EXPECT_EQ(db.header.minLetterSize, 25);
    EXPECT_EQ(db.header.baselineOffset, 800);
    const auto a = GlyphPoints(db, 'A');
    ASSERT_FALSE(a.empty());
    // The shift is 50 - (-120) = 170 to the right and 800 - 350 = 450 down, so (-120, 50) becomes
    // (50, 500) and (180, 350) becomes (350, 800), on the baseline named in the header.
    EXPECT_EQ(a.front(), (PointI{50, 500}));
    EXPECT_EQ(a.back(), (PointI{350, 800}));
    // Objects keep their x. The move in y fits 800 less twice the number passed: 800 for 0, and
    // 800 - 2 * 400 = 0 for 400.
    EXPECT_EQ(GlyphPoints(db, 'B'), (std::vector<PointI>{{0, 800}, {40, 1000}}));
    EXPECT_EQ(GlyphPoints(db, 'C'), (std::vector<PointI>{{0, 0}, {40, 200}}));
    // The space: 0.4 of the capital A's 300.
    const auto space = GlyphPoints(db, 32);
    ASSERT_FALSE(space.empty());
    // The width is 0.4 * 300 = 120, and the spacing path runs 3 * 120 / 2 = 180 on from x 20, so
    // it ends at x 200 on the baseline.
    EXPECT_EQ(space.back(), (PointI{20 + 3 * 120 / 2, 800}));
}

TEST_F(ImportController, CapitalAWithoutWidthGivesTheFallbackSpace)
{
    Observer observer;
    {
        auto c = MakeImportPurchasedFontsController();
        observer.Attach(*c);
        c->SetFontInfo("Narrow", 20);
        // Both points have x 10, so the capital A is 0 wide and 0.4 of that would give no space. A
        // width of 40 is used instead, which ends the space at 20 + 60 = 80.
        c->SetEmbroideryForCharacter(65, Design({{10, 0}, {10, 300}}), 300);
        c->EnqueueLastSave();
        EXPECT_EQ(observer.WaitForLast(), optional<uint8_t>(kIPFWritten));
    }
    CFontDatabase db;
    db.OpenFontDatabase(MyFonts("Narrow.efnt").wstring(), true);
    EXPECT_EQ(GlyphPoints(db, 32).back(), (PointI{20 + 3 * 40 / 2, 800}));
}

TEST_F(ImportController, ListWithoutCapitalAReportsInvalidInput)
{
    Observer observer;
    auto c = MakeImportPurchasedFontsController();
    observer.Attach(*c);
    c->SetFontInfo("NoA", 20);
    c->SetEmbroideryForCharacter(66, Design({{0, 0}, {10, 10}}), 10);
    // The save is announced as usual; the missing capital A shows up in its result, so watch phase
    // 1 to learn of it.
    c->EnqueueLastSave();
    EXPECT_EQ(observer.WaitForLast(), optional<uint8_t>(kIPFInvalid));
}

// The stitch points of a design, colour changes included.
std::vector<PointI> DesignPoints(const Qh4::CEmbSubDesign* design)
{
    std::vector<PointI> points;
    if (design)
        for (size_t i = 0; i < design->GetStitchCount(); ++i)
            points.push_back(design->GetStitchAt(unsigned(i)).pt);
    return points;
}

TEST_F(ImportController, SavedFontReopensForEditingAndSavesBackUnchanged)
{
    Observer first;
    {
        auto c = MakeImportPurchasedFontsController();
        first.Attach(*c);
        c->SetFontInfo("Edit", 30);
        c->SetEmbroideryForCharacter(65, Design({{0, 100}, {300, 100}, {300, 400}}), 400);
        c->SetEmbroideryForCharacter(66, Design({{0, 200}, {100, 400}}), 400);
        c->EnqueueLastSave();
        ASSERT_EQ(first.WaitForLast(), optional<uint8_t>(kIPFWritten));
    }
    std::vector<PointI> before;
    {
        CFontDatabase db;
        db.OpenFontDatabase(MyFonts("Edit.efnt").wstring(), true);
        before = GlyphPoints(db, 'A');
    }
    Observer second;
    auto c = MakeImportPurchasedFontsController();
    second.Attach(*c);
    // The pair holds 0 for success and the letter size read back from the font.
    EXPECT_EQ(c->SetupFromExistingFont("Edit", kImportedFontsFolder, true), (std::pair<int, int>{0, 30}));
    EXPECT_EQ(second.Count(0), 0); // the replay saves nothing
    EXPECT_FALSE(c->GetUuidIfCreatingFont());
    ASSERT_TRUE(c->GetUuidIfEditingFont());
    EXPECT_EQ(c->GetUuidIfEditingFont()->size(), 32u);
    // Glyphs come back moved by (0, -800); the private property glyph is no character.
    EXPECT_EQ(c->GetCharacterBaseline('A'), optional<int>(0));
    EXPECT_EQ(c->GetCharacterProperty('A'), std::set<EImportUCPProperty>{HasContent});
    EXPECT_EQ(c->GetEmbroideryForCharacter(GlyphonCreation::kPropertiesGlyphCode), nullptr);
    const auto a = DesignPoints(c->GetEmbroideryForCharacter('A'));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().y, 0);
    // The space is a colour change one above its start and one stitch at its end.
    EXPECT_EQ(DesignPoints(c->GetEmbroideryForCharacter(32)),
              (std::vector<PointI>{{20, -1}, {20 + 3 * 120 / 2, 0}}));
    // Saved again unchanged: the same glyph coordinates in place of the font.
    c->SetCharacterBaseline('B', 1);
    // Going to 1 and back to 0 makes two real changes and so asks for saves, yet leaves the loaded
    // state as it was. Writing adds the 800 again, and the left edge already lies at x 50, so the
    // points match those of the first file.
    c->SetCharacterBaseline('B', 0);
    EXPECT_EQ(second.WaitForLast(), optional<uint8_t>(kIPFWritten));
    CFontDatabase db;
    db.OpenFontDatabase(MyFonts("Edit.efnt").wstring(), true);
    EXPECT_EQ(GlyphPoints(db, 'A'), before);
    EXPECT_EQ(db.header.minLetterSize, 30);
}

TEST_F(ImportController, SetupFailsOnBadDescriptionsAndFonts)
{
    fs::create_directories(MyFonts(""));
    const std::vector<std::pair<std::string, std::string>> cases{
        {"NoFile", ""},
        {"BadJson", "{\"qorres\": {"},
        {"NoFont", "{\"qorres\": {\"UUID\": \"u\"}}"},
        {"Missing", "{\"qorres\": {\"UUID\": \"u\", \"associatedFiles\": {\"font\": \"none.efnt\"}}}"},
        {"Climbs", "{\"qorres\": {\"UUID\": \"u\", \"associatedFiles\": {\"font\": \"../Other.efnt\"}}}"},
        {"Absolute", "{\"qorres\": {\"UUID\": \"u\", \"associatedFiles\": {\"font\": \"/etc/passwd\"}}}"},
        {"Object", "{\"qorres\": {\"UUID\": \"u\", \"associatedFiles\": {\"font\": {\"a\": \"b\"}}}}"},
        {"Damaged", "{\"qorres\": {\"UUID\": \"u\", \"associatedFiles\": {\"font\": \"Damaged.efnt\"}}}"},
    };
    // The file exists and begins with %FNT, so this case has to fail on the contents of the font
    // and not on its absence.
    std::ofstream(MyFonts("Damaged.efnt")) << "%FNT this is no font";
    LetterFonts::WriteFontFile((UsrRoot() / "Other.efnt").wstring(), {{65, LetterFonts::Stroke()}});
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        if (!text.empty())
            std::ofstream(MyFonts(name + ".qorres")) << text;
        auto c = MakeImportPurchasedFontsController();
        EXPECT_EQ(c->SetupFromExistingFont(name, kImportedFontsFolder, true), (std::pair<int, int>{1, 0}));
        EXPECT_EQ(c->GetEmbroideryForCharacter(65), nullptr);
        EXPECT_FALSE(c->GetUuidIfEditingFont());
    }
    // Without a UUID the characters stay but editing is not entered.
    LetterFonts::WriteFontFile(MyFonts("NoUuid.efnt").wstring(), {{65, LetterFonts::Stroke()}});
    std::ofstream(MyFonts("NoUuid.qorres")) << "{\"qorres\": {\"associatedFiles\": {\"font\": \"NoUuid.efnt\"}}}";
    auto c = MakeImportPurchasedFontsController();
    // The code is the same as for the failures above, though here the font was read first. A
    // caller can't take 1 to mean that the controller is still empty.
    EXPECT_EQ(c->SetupFromExistingFont("NoUuid", kImportedFontsFolder, true), (std::pair<int, int>{1, 0}));
    EXPECT_NE(c->GetEmbroideryForCharacter(65), nullptr);
    EXPECT_TRUE(c->GetUuidIfCreatingFont());
}

TEST_F(ImportController, ReadOnlySystemFontWithoutBaselineIsReadUnmoved)
{
    const fs::path folder = SysRoot() / "Fonts";
    fs::create_directories(folder);
    LetterFonts::WriteFontFile((folder / "Sys.efnt").wstring(), {{65, LetterFonts::Stroke()}});
    std::ofstream(folder / "Sys.qorres") << "{\"qorres\": {\"UUID\": \"sys-1\", \"associatedFiles\": {\"font\": \"Sys.efnt\"}}}";
    fs::permissions(folder / "Sys.efnt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto c = MakeImportPurchasedFontsController();
    // The last argument picks the root: false looks under the system folder, true in the tests
    // above under the user's.
    EXPECT_EQ(c->SetupFromExistingFont("Sys", "Fonts", false).first, 0);
    EXPECT_EQ(c->GetUuidIfEditingFont(), optional<std::string>("sys-1"));
    const auto a = DesignPoints(c->GetEmbroideryForCharacter(65));
    ASSERT_FALSE(a.empty());
    // No 800 is taken off here, unlike with the imported font above; otherwise y would be 200 -
    // 800 = -600.
    EXPECT_EQ(a.back(), (PointI{40, 200}));
}

} // namespace
} // namespace QorSoftware::Lettering
