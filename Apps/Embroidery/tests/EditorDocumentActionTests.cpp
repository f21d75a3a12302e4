// The editor's document actions: the checks before sewing, printing and export, Insert,
// the clipboard and design commands, and the design-generating assistants (with fakes).
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Apps/Embroidery/Documents/EditorAssistantSheets.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Printing/WorksheetPicture.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/ColourEffect.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sys/stat.h>

// The using-directives stay in this namespace: the unity build's next file has its own.
namespace EditorDocumentActions {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using QorSoftware::CommonTypes::RectI;
using Services::Testing::Blocks;
namespace fs = std::filesystem;

namespace {

// Every test here runs against an editor launched before its body, drives it through menus, queued
// modal answers or direct document calls, and then reads the counts, undo name and alerts that
// result.
class DocumentActionTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    // The installed sheets are lambdas pointing into a FakeAssistants on the test's stack. They
    // must be out of the slot before a later test could call them with that object gone.
    void TearDown() override { AssistantSheetsSlot().Set({}); }

    // Answers the next alert and keeps its texts.
    void ExpectAlert(std::vector<std::pair<std::string, std::string>>& shown)
    {
        // Only queues the answer. The vector is held by reference, so it must still exist when the
        // alert comes, and calling this twice with the same vector lets the texts pile up in
        // order.
        harness.AnswerModal([&shown](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
            // The kind check above does not stop the handler, so a panel arriving in place of an
            // alert would otherwise be dereferenced here.
            if (r.alert)
                shown.emplace_back(r.alert->MessageText(), r.alert->InformativeText());
            // 1000 is AppKit's code for an alert's first button, whereas a panel's OK is 1.
            return 1000L;
        });
    }
    // With false a group counts as one entry, with true its members are counted instead: one group
    // of two designs gives 1 here and 2 with true.
    static size_t Designs(EmbroideryDocument& doc) { return doc.getDesignsList()->NbOfDesigns(false); }
};

// The assistant sheets as fakes: each answers OK with its result, or Cancel when none is set.
struct FakeAssistants {
    // An empty optional stands for Cancel, because the lambda then never calls its finishing
    // callback. A set but empty list is different: it is an OK that brings no designs.
    std::optional<EditorAssistantSheets::SubDesign> spiro, photo, quick;
    std::optional<EditorAssistantSheets::SubDesigns> endless, quilt, words;
    // Handed back together with the words, so it has no effect while `words` is unset.
    std::shared_ptr<QORHoopIdentifier> wordsHoop;
    std::optional<std::vector<uint8_t>> project;
    // Shared by the photo and quick-create fakes, so a test that uses both has to clear it between
    // calls to know which one asked.
    std::vector<Foundation::Size> askedSizes;
    // Filled before the answer is decided, so a cancelled sheet also leaves a record of what it
    // was offered.
    std::vector<EditorAssistantSheets::SubDesigns> offered;
    std::optional<EditorAssistantSheets::WordSculptSetup> wordSetup;

    // The lambdas keep `this` and read the fields when called, not when built. The object
    // therefore has to stay at its address for as long as the sheets are installed, and changing a
    // field changes the next answer.
    EditorAssistantSheets Sheets()
    {
        EditorAssistantSheets s;
        s.spiro = [this](const auto&, bool, auto finished) {
            if (spiro)
                finished(*spiro);
        };
        // Neither records nor answers, so opening the monogram sheet always behaves like a cancel.
        s.monogram = [](const auto&, auto) {};
        s.endless = [this](const auto&, const auto& designs, const auto&, const auto&, auto finished) {
            offered.push_back(designs);
            if (endless)
                finished(*endless);
        };
        s.wordSculpt = [this](const auto&, const EditorAssistantSheets::WordSculptSetup& setup, auto finished) {
            // Kept before the answer is looked at, which is how a test can inspect the setup of a
            // cancelled call.
            wordSetup = setup;
            if (words)
                finished(wordsHoop, *words);
        };
        s.quiltBlock = [this](const auto&, auto finished) {
            if (quilt)
                finished(*quilt);
        };
        s.projectInTheHoop = [this](const auto&, auto finished) {
            if (project)
                finished(*project);
        };
        s.photoStitch = [this](const auto&, Foundation::Size size, auto finished) {
            askedSizes.push_back(size);
            if (photo)
                finished(*photo);
        };
        s.quickCreate = [this](const auto&, Foundation::Size size, auto finished) {
            askedSizes.push_back(size);
            if (quick)
                finished(*quick);
        };
        return s;
    }
};

// The user interface catalogue, but with `count` records for every id asked, each with
// `parts` sewing parts.
class CountingCatalogue : public Hoops::IDatabase {
public:
    CountingCatalogue(std::shared_ptr<const Hoops::IDatabase> real, size_t count, size_t parts)
        : m_real(std::move(real)), m_count(count), m_parts(parts)
    {
    }
    std::vector<Hoops::Manufacturer> GetManufacturers() const override { return m_real->GetManufacturers(); }
    std::vector<Hoops::Machine> GetMachines(optional<std::string> m) const override { return m_real->GetMachines(m); }
    std::vector<std::string> GetHoopListForMachine(const std::string& id) const override { return m_real->GetHoopListForMachine(id); }
    // Takes the real answer for the ids and repeats its first record `m_count` times. With count 2
    // and parts 2, a known hoop comes back as two equal records of two parts each, and ids the
    // real catalogue does not know give an empty list whatever the count.
    std::vector<Hoops::Hoop> GetHoops(const std::vector<std::string>& ids) const override
    {
        auto known = m_real->GetHoops(ids);
        std::vector<Hoops::Hoop> out;
        // The emptiness test is part of the loop condition because front() on an empty vector is
        // undefined.
        for (size_t i = 0; i < m_count && !known.empty(); ++i) {
            out.push_back(known.front());
            // resize both cuts and fills, so the part count is the requested one however many
            // parts the real hoop has. A count of 0 strips them all.
            out.back().multiparts.resize(m_parts);
        }
        return out;
    }
    // The overload without ids is passed through unchanged, so the faked counts show only to
    // callers that look a hoop up by id.
    std::vector<Hoops::Hoop> GetHoops() const override { return m_real->GetHoops(); }
    Hoops::Graphic GetGraphic(const std::string& id) const override { return m_real->GetGraphic(id); }
    std::string GetXamlTxt(const std::string& id) const override { return m_real->GetXamlTxt(id); }
    std::vector<Hoops::Graphic> GetAllGraphics() const override { return m_real->GetAllGraphics(); }
    Hoops::HoopRef GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const override { return m_real->GetDefaultHoop(self); }
    // Along with the lookup by ids, the one override that does not forward to the real catalogue:
    // it draws nothing and reports false.
    bool Draw(const std::string&, float, float, Hoops::DrawTarget, Hoops::QORHoopDrawType, const Hoops::DbDrawInfo&, void*,
              const Hoops::FRect*, Hoops::HoopOrientation) const override
    {
        return false;
    }
    std::string GetHoopIdFromZoruId(std::uint16_t id) const override { return m_real->GetHoopIdFromZoruId(id); }
    optional<std::uint16_t> GetZoruIdFromHoopId(const std::string& id) const override { return m_real->GetZoruIdFromHoopId(id); }

private:
    std::shared_ptr<const Hoops::IDatabase> m_real;
    size_t m_count, m_parts;
};

} // namespace

// ---- the checks before sewing

TEST_F(DocumentActionTest, HoopAreaKindsAndPreparationCodesShowTheirAlerts)
{
    // No design is needed, since both alert functions work from the number alone.
    auto doc = MakeEmbroideryDocument();
    const std::string tooLarge = "Embroidery is too large or not in the hoop.";
    const struct {
        // Chooses between two separate numberings. Value 0 is "cannot be split" as a hoop area
        // kind but "too large or not in the hoop" as a preparation code, so the two must not be
        // mixed.
        bool prepare;
        int32_t value;
        const char* text; // null: no alert
    } cases[] = {
        {false, 0, "Embellishment design cannot be split."},
        {false, 1, "Ribbon embroidery is not inside the Embroidery Attachment area."},
        {false, 2, "Yarn embroidery is not inside the Embroidery Attachment area."},
        {false, 3, "String of Beads embroidery is not inside the Embroidery Attachment area."},
        {false, 4, "Embellishment is not inside the Embroidery Attachment area."},
        {false, 5, "Embroidery is too large or not in the hoop."},
        {false, 6, nullptr},
        {true, 0, "Embroidery is too large or not in the hoop."},
        {true, 1, "String of Bead lines are overlapping, too close or have sharp angles. Please adjust the lines."},
        {true, 2, "Embroidery is too large or not in the hoop."},
        {true, 3, "Embellishment is not inside the Embroidery Attachment area."},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> shown;
        // An answer is queued only where an alert is expected. Hoop area kind 6 has no text and
        // has to stay silent.
        if (c.text)
            ExpectAlert(shown);
        c.prepare ? doc->alertForPrepareError(c.value) : doc->alertForHoopAreaWarning(c.value);
        // No answer left over means that the alert ran inside the call itself, without the event
        // loop having to turn.
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        // Has to be fatal, because shown[0] is read next.
        ASSERT_EQ(shown.size(), c.text ? 1u : 0u) << c.value;
        if (c.text) {
            EXPECT_EQ(shown[0].first, c.text) << c.prepare << " " << c.value;
        }
    }
}

// A hoop passes only when its lookup yields exactly one record and that record has parts. No
// record, one without parts, and two records that both have parts are all refused, the last
// because the id is then ambiguous.
TEST_F(DocumentActionTest, AHoopIsTurnableOnlyWithOneCatalogueRecordThatHasParts)
{
    auto real = SharedData::Shared().hoopDatabase();
    ASSERT_TRUE(real);
    auto doc = MakeEmbroideryDocument();
    auto hoop = doc->hoopId();
    ASSERT_TRUE(hoop);
    const struct {
        size_t records, parts;
        bool turnable;
    } cases[] = {{0, 0, false}, {1, 0, false}, {1, 2, true}, {2, 2, false}};
    for (const auto& c : cases) {
        // Built anew for each row on the stack and passed as a plain pointer, so the check may use
        // it only during the call.
        CountingCatalogue catalogue(real, c.records, c.parts);
        EXPECT_EQ(HoopIsTurnableInCatalogue(hoop.get(), &catalogue), c.turnable) << c.records << " " << c.parts;
    }
    // A missing hoop or a missing catalogue is an ordinary "not turnable", so callers need not
    // test for null first.
    EXPECT_FALSE(HoopIsTurnableInCatalogue(nullptr, real.get()));
    EXPECT_FALSE(HoopIsTurnableInCatalogue(hoop.get(), nullptr));
    // No embellishments: never the turnable refusal.
    EXPECT_FALSE(doc->projectHasEmbellishmentSubDesigns());
    // The combined question needs both halves to hold, so having no embellishments settles it
    // whatever the hoop is.
    EXPECT_FALSE(doc->projectHasEmbellishmentSubDesignsAndHoopIsTurnable());
}

TEST_F(DocumentActionTest, HoopCheckNamesTheTooLargeKindForEmptyAndOutsideProjects)
{
    auto inside = OpenWith({Blocks(2)});
    ASSERT_TRUE(inside);
    // The first value says whether anything is wrong and the second is the kind for the hoop area
    // alert. As 0 is itself a kind with its own text, the second value means something only when
    // the first is true.
    EXPECT_EQ(inside->checkInHoop(), std::make_pair(false, 0));
    auto outside = OpenWith({Blocks(2, {60000, 60000})}, "Far.qh4");
    ASSERT_TRUE(outside);
    // Kind 5 is the general "too large or not in the hoop" text, used here for ordinary embroidery
    // lying far outside.
    EXPECT_EQ(outside->checkInHoop(), std::make_pair(true, 5));
}

TEST_F(DocumentActionTest, PreparedDesignsOfOneTypeAreClonesOrNothing)
{
    auto doc = OpenWith({Blocks(2), Blocks(3, {300, 0})});
    ASSERT_TRUE(doc);
    // The cast is unchecked: it relies on the editor's common document really being a
    // CEmbroideryDocument.
    auto core = std::static_pointer_cast<EmbroideryEditing::CEmbroideryDocument>(doc->getCommonDocument());
    const auto ordinary = doc->getDesignsForExportFunctionsWithDocument(core, Qh4::EmbSubDesignType::Embroidery, true);
    // The result is a pointer-like answer where "nothing" differs from an empty list, so it is
    // tested before it is opened.
    ASSERT_TRUE(ordinary);
    EXPECT_FALSE(ordinary->empty());
    for (const auto& d : *ordinary)
        EXPECT_EQ(d->GetType(), Qh4::EmbSubDesignType::Embroidery);
    // No beads: nothing, and no alert since the preparation itself worked.
    EXPECT_FALSE(doc->getDesignsForExportFunctionsWithDocument(core, Qh4::EmbSubDesignType::Beads, true));

    auto far = OpenWith({Blocks(2, {60000, 60000})}, "Far.qh4");
    auto farCore = std::static_pointer_cast<EmbroideryEditing::CEmbroideryDocument>(far->getCommonDocument());
    // The last argument switches the alert on. With false the caller gets the same empty answer
    // silently, so no modal answer is queued for this call.
    EXPECT_FALSE(far->getDesignsForExportFunctionsWithDocument(farCore, Qh4::EmbSubDesignType::Embroidery, false));
    std::vector<std::pair<std::string, std::string>> shown;
    ExpectAlert(shown);
    EXPECT_FALSE(far->getDesignsForExportFunctionsWithDocument(farCore, Qh4::EmbSubDesignType::Embroidery, true));
    // Exactly one text, from the second call alone, shows that the flag decides about the alert
    // and not about the refusal.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Embroidery is too large or not in the hoop.");
}

// ---- printing and export

TEST_F(DocumentActionTest, PrintRequestAnswersNothingWithoutDesignsAndTheErrorOutsideTheHoop)
{
    auto empty = MakeEmbroideryDocument();
    DocumentError error;
    // Without designs there is no operation, and a null error pointer is accepted as well.
    EXPECT_FALSE(empty->printOperationWithSettings(&error));
    EXPECT_FALSE(empty->printOperationWithSettings(nullptr));

    auto far = OpenWith({Blocks(2, {60000, 60000})}, "Far.qh4");
    // Here the caller receives the reason through the error object and no alert is queued. The
    // suggestion's wording also differs slightly from the alert the Print command shows.
    EXPECT_FALSE(far->printOperationWithSettings(&error));
    EXPECT_EQ(error.domain, kEmbroideryErrorDomain);
    EXPECT_EQ(error.code, 900);
    EXPECT_EQ(error.recoverySuggestion, "Embroidery is too large or will not fit in hoop.");

    auto doc = OpenWith({Blocks(2)});
    auto operation = doc->printOperationWithSettings(&error);
    ASSERT_TRUE(operation);
    // Options is a set of bits, so each one is masked out and tested on its own. Other options may
    // be set too.
    EXPECT_TRUE(operation->GetPrintPanel()->Options() & kPrintPanelShowsPaperSize);
    EXPECT_TRUE(operation->GetPrintPanel()->Options() & kPrintPanelShowsOrientation);
    // at() throws when the key is missing, so this also requires the flipped entry to be written
    // for a job that is not flipped.
    EXPECT_FALSE(operation->GetPrintInfo()->Dictionary().at(kQorPrintingDesignFlipped).AsBool());
}

TEST_F(DocumentActionTest, PrintCommandRefusesAProjectOutsideTheHoopAndPrintsNoEmptyJob)
{
    auto far = OpenWith({Blocks(2, {60000, 60000})}, "Far.qh4");
    std::vector<std::pair<std::string, std::string>> shown;
    ExpectAlert(shown);
    // The hoop check stops this command before a job is built, which is why no print request is
    // left behind.
    far->printDocument();
    harness.RunUntilIdle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Embroidery is too large or not in the hoop.");
    EXPECT_FALSE(far->lastPrintRequest());
    // An empty project: the preparation's alert, and no job.
    auto empty = MakeEmbroideryDocument();
    // The vector still holds the first alert, so the total expected after the empty project is 2.
    ExpectAlert(shown);
    empty->printDocument();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(empty->lastPrintRequest());
}

TEST_F(DocumentActionTest, ExtraPrintInformationPacksOneByteEach)
{
    ExtraPrintInformation info;
    EXPECT_EQ(PackExtraPrintInformation(info), 0);
    info.bCombineApplied = info.bColorSortApplied = info.bAutoFlipForFelting = true;
    // The value is 1 + 65536 + 4294967296: ones in bytes 0, 2 and 4 counted from the low end, with
    // bytes 1 and 3 still zero. It needs more than 32 bits, so the packed type must not be
    // narrowed.
    EXPECT_EQ(PackExtraPrintInformation(info), 0x0100010001);
}

TEST_F(DocumentActionTest, DesignsPrintFlippedOnlyWithAFeltingNeedleAndTheSwitchOn)
{
    // The needle effect is put on the second colour, so a check that looked only at a design's
    // first colour would miss it.
    auto felted = Blocks(2);
    auto thread = felted->GetColour(1);
    // The thread is changed as a copy and written back with SetColour. Altering `thread` alone
    // would leave the design untouched.
    thread.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    felted->SetColour(1, thread);
    const struct {
        bool felting, flipSwitch, flipped;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        ExtraPrintInformation info;
        info.bAutoFlipForFelting = c.flipSwitch;
        // The felted design comes second in the list, after a plain one, so the search has to
        // cover every design. Neither the needle nor the switch is enough alone.
        EXPECT_EQ(info.designsRequireFlippingForFelting({Blocks(1), c.felting ? felted : Blocks(3)}), c.flipped)
            << c.felting << c.flipSwitch;
    }
}

TEST_F(DocumentActionTest, WorksheetPictureRectIsTruncatedFromTheCentreAndHeldInRange)
{
    // The edges are exact integers and need not lie evenly around the centre: 100 by 50 at (1000,
    // 500) reaches 177 left but 175 right, and 89 up but 88 down. In the second row -55.9 becomes
    // -55, so the cut is towards zero, where rounding down would give -56. A centre that is not a
    // number becomes 0 without disturbing the other axis, which keeps its 7.
    const struct {
        float cx, cy, w, h;
        RectI rect;
    } cases[] = {
        {1000, 500, 100, 50, {823, 411, 1175, 588}},
        // No picture: the truncated centre, repeated.
        {1234.9f, -55.9f, 0, 0, {1234, -55, 1234, -55}},
        {0, 0, 30000, 30000, {-52916, -52917, 52917, 52916}},
        // Past the integer range: held at its ends, never an undefined cast.
        {0, 0, 2e9f, 2e9f, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}},
        {std::numeric_limits<float>::quiet_NaN(), 7, 0, 0, {0, 7, 0, 7}},
    };
    for (const auto& c : cases) {
        const RectI r = WorksheetPictureRect(c.cx, c.cy, c.w, c.h);
        EXPECT_EQ(r, c.rect) << c.cx << " " << c.w << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
    // A hidden picture prints none, at the centre.
    WorksheetBackground hidden;
    hidden.centreX = 10.5f;
    hidden.centreY = -3.2f;
    EXPECT_EQ(WorksheetPictureRect(hidden), (RectI{10, -3, 10, -3}));
    WorksheetBackground shown = hidden;
    shown.picture = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{100, 50});
    // The overload for a background takes its size from the image and must agree with the call
    // that gets the four numbers directly.
    EXPECT_EQ(WorksheetPictureRect(shown), WorksheetPictureRect(10.5f, -3.2f, 100, 50));
}

TEST_F(DocumentActionTest, WorksheetCombinesOnlyMoreThanOneDesignAndOnlyWhenCombineWasApplied)
{
    // A group counts every member: one group of two combines.
    const struct {
        // The combined worksheet needs both conditions: the flag set and more than one design. The
        // third row has two designs but no flag, and the first has the flag but a single design.
        int designs;
        bool grouped, combineApplied, combined;
    } cases[] = {{1, false, true, false}, {2, false, true, true}, {2, false, false, false}, {2, true, true, true}};
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
        // The designs go in at x -300 and -50, so two designs of width 100 do not overlap.
        for (int i = 0; i < c.designs; ++i)
            designs.push_back(Blocks(2, {-300 + 250 * i, -200}, 100, 100));
        // The three values make a separate file name for each row, for example Combine211.qh4 for
        // the grouped one, so no row opens a file written by another.
        auto doc = OpenWith(designs, "Combine" + std::to_string(c.designs) + std::to_string(c.grouped) +
                                         std::to_string(c.combineApplied) + ".qh4");
        ASSERT_TRUE(doc);
        if (c.grouped) {
            // Grouping works on the selection, so everything must be selected first. The two
            // counts afterwards prove that a group was made: one entry at the top, two members
            // inside.
            doc->SetAllDesignsSelected(true);
            doc->getDesignsList()->GroupSelectedDesigns();
            ASSERT_EQ(Designs(*doc), 1u);
            ASSERT_EQ(doc->getDesignsList()->NbOfDesigns(true), 2u);
        }
        ExtraPrintInformation extra;
        extra.bCombineApplied = c.combineApplied;
        auto core = doc->getCommonDocument();
        // The test prepares the designs itself and hands every resulting list to printWithDesigns,
        // so the flag in `extra` is the only thing it varies about combining.
        auto prepared = core->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::UseHoop, true, true);
        ASSERT_TRUE(doc->printWithDesigns(prepared.designs, prepared.decorations, prepared.ribbons, prepared.yarns,
                                          prepared.pearls, prepared.alignmentColourCounts, extra));
        ASSERT_TRUE(doc->lastPrintRequest());
        EXPECT_EQ(doc->lastPrintRequest()->combined, c.combined) << c.designs << c.grouped << c.combineApplied;
        // The window shows no background picture: the worksheet gets none.
        EXPECT_FALSE(doc->lastPrintRequest()->picture);
    }
}

// Only decorations, or 200 designs: a worksheet of that many records, written to a PDF.
TEST_F(DocumentActionTest, AWorksheetOfOnlyDecorationsOrOfTwoHundredDesignsPrints)
{
    auto doc = OpenWith({Blocks(2)}, "Many.qh4");
    ASSERT_TRUE(doc);
    // The designs have one, two or three blocks in turn and are stepped 9 apart, from x -900 to
    // 891 for the last, so that all 200 stay in one narrow row.
    EditorAssistantSheets::SubDesigns many;
    for (int i = 0; i < 200; ++i)
        many.push_back(Blocks(1 + i % 3, {-900 + 9 * i, -300}, 40, 40));
    const struct {
        const char* name;
        EditorAssistantSheets::SubDesigns designs, decorations;
        // One record for each entry in the lists passed in. The two-block design in the open
        // project is not counted, and a decoration counts even when there are no ordinary designs.
        size_t records;
    } cases[] = {{"Decorations.pdf", {}, {Blocks(2)}, 1}, {"Many.pdf", many, {}, 200}};
    for (const auto& c : cases) {
        auto operation = doc->printWithDesigns(c.designs, c.decorations, {}, {}, {}, {}, ExtraPrintInformation{});
        ASSERT_TRUE(operation) << c.name;
        ASSERT_TRUE(doc->lastPrintRequest());
        EXPECT_EQ(doc->lastPrintRequest()->worksheetRecords, c.records) << c.name;
        const std::string pdf = Temp(c.name);
        // With the panel off nothing waits for an answer. The save disposition and the path have
        // to be set before the operation runs, or the job would not go to this file.
        operation->SetShowsPrintPanel(false);
        operation->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        operation->GetPrintInfo()->SetSavePath(pdf);
        EXPECT_TRUE(operation->RunOperation()) << c.name << ": " << operation->Message();
        // file_size throws when the file does not exist, so a job that claims success without
        // writing anything still fails the test.
        EXPECT_GT(std::filesystem::file_size(pdf), 0u) << c.name;
    }
}

// Follows one option through four prints. True is confirmed, so the second print starts with true.
// That one sets false but is cancelled, so the third still starts with true. The third confirms
// false, and the fourth starts with false.
TEST_F(DocumentActionTest, PrintOptionsAreKeptOnlyAfterAPrintThatRan)
{
    auto doc = OpenWith({Blocks(2)}, "Options.qh4");
    ASSERT_TRUE(doc);
    const std::string pdf = Temp("Options.pdf");
    // Each print: what the panel started from, then the grid option set and the answer.
    auto print = [&](bool grid, long answer) {
        std::optional<Foundation::Value> startedWith;
        // The option and the answer are captured by value and the rest by reference. The handler
        // writes to a local of this lambda, so it has to run before the lambda returns, which the
        // idle run below sees to.
        harness.AnswerModal([&, grid, answer](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
            auto& dictionary = r.printPanel->GetPrintInfo()->Dictionary();
            // The starting value is read before it is overwritten on the next lines, since both
            // use the same dictionary entry.
            if (const auto it = dictionary.find(kQorPrintingGridDesign); it != dictionary.end())
                startedWith = it->second;
            dictionary[kQorPrintingGridDesign] = Foundation::Value(grid);
            r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
            r.printPanel->GetPrintInfo()->SetSavePath(pdf);
            return answer;
        });
        doc->printDocument();
        // Lets the print panel come up and take its queued answer before the starting value is
        // returned.
        harness.RunUntilIdle();
        return startedWith;
    };
    const auto first = print(true, kModalResponseOK);
    // Checks only that the grid option is already present for the first print. Its default value
    // is left open.
    ASSERT_TRUE(first);
    EXPECT_TRUE(fs::exists(pdf));
    // The second starts from the first's options; it is cancelled with the option changed.
    const auto second = print(false, kModalResponseCancel);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->AsBool());
    const auto third = print(false, kModalResponseOK);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->AsBool());
    // Answers Cancel because only the starting value matters by now.
    const auto fourth = print(true, kModalResponseCancel);
    ASSERT_TRUE(fourth);
    EXPECT_FALSE(fourth->AsBool());
}

TEST_F(DocumentActionTest, ExportRefusesADesignOutsideTheHoopWithoutASheet)
{
    // The first design fits and only the second lies outside, so a single misplaced design is
    // enough to refuse the whole export.
    auto doc = OpenWith({Blocks(2), Blocks(2, {60000, 0})});
    std::vector<std::pair<std::string, std::string>> shown;
    ExpectAlert(shown);
    doc->exportDesign();
    harness.RunUntilIdle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Embroidery is too large or not in the hoop.");
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    // The finishing object appears only with an export that goes ahead, so a refused one must
    // leave none.
    EXPECT_FALSE(doc->exportFinishStuff());
}

TEST_F(DocumentActionTest, ASecondExportsFinishingObjectReplacesTheFirst)
{
    auto doc = OpenWith({Blocks(2)});
    // Weak pointers let the test watch the finishing objects without keeping them alive. A shared
    // pointer here would stop the first from ever expiring.
    std::vector<std::weak_ptr<void>> finished;
    for (const char* name : {"First.qh4", "Second.qh4"}) {
        ASSERT_TRUE(harness.ChooseMenuItem("File/Export…"));
        // The sheet is attached only once the pending events have run, so it is looked up
        // afterwards.
        harness.RunUntilIdle();
        auto sheet = doc->WindowForSheet()->AttachedSheet();
        ASSERT_TRUE(sheet);
        const std::string target = Temp(name);
        // Answers the save panel that follows the sheet's OK button. It refers to `target`, which
        // lives for one pass of the loop, so the click and the idle run must use it up in the same
        // pass.
        harness.AnswerModal([&](ModalRequest& r) {
            r.panel->SetURLs({target});
            return kModalResponseOK;
        });
        harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
        harness.RunUntilIdle();
        EXPECT_TRUE(fs::exists(target)) << name;
        ASSERT_TRUE(doc->exportFinishStuff());
        finished.push_back(doc->exportFinishStuff());
    }
    // The document owns the finishing object and holds just one: the second export releases the
    // first, while the second's object stays alive after its export has run.
    EXPECT_TRUE(finished[0].expired());
    EXPECT_FALSE(finished[1].expired());
}

// ---- Insert

TEST_F(DocumentActionTest, InsertTypesAreTheFormatTablesReadableEndingsAndVod)
{
    const std::vector<std::string> expected = {"qh4", "vp3", "vip", "hus", "dst", "10o", "pcs", "exp", "pes",
                                               "pec", "sew", "jef", "xxx", "art", "shv", "dxw", "vod"};
    auto types = InsertableFileTypes();
    // Compared as sets because the order of the types is free. The size check after it is still
    // needed, as a set would hide an ending listed twice.
    EXPECT_EQ(std::set<std::string>(types.begin(), types.end()), std::set<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(types.size(), expected.size());
}

TEST_F(DocumentActionTest, InsertGoesOnPastDamagedFilesWithOneAlertEachAndOneStep)
{
    auto doc = OpenWith({Blocks(1)});
    const std::string good1 = Temp("One.dst"), good2 = Temp("Three.qh4"), fifo = Temp("Pipe.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(good1, Blocks(2)));
    ASSERT_TRUE(Services::Testing::WriteQh4(good2, {Blocks(3)}));
    // Five kinds of damage follow: a file of no bytes, a good container cut in half, plain text
    // under an embroidery ending, a folder named like a file, and a named pipe.
    Services::Testing::WriteBytes(Temp("Empty.pes"), {});
    auto truncated = Services::Testing::ReadBytes(good2);
    truncated.resize(truncated.size() / 2);
    Services::Testing::WriteBytes(Temp("Half.qh4"), truncated);
    Services::Testing::WriteBytes(Temp("Text.jef"), std::vector<uint8_t>(300, 'x'));
    fs::create_directories(Temp("Folder.dst"));
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here.
    // The insert has to turn it down without waiting, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> damaged = {Temp("Empty.pes"), Temp("Half.qh4"), Temp("Text.jef"), Temp("Folder.dst"), fifo};
    // Good files stand first and last with all the damaged ones between, so stopping at the first
    // failure would lose the second good design.
    std::vector<std::string> chosen = {good1};
    chosen.insert(chosen.end(), damaged.begin(), damaged.end());
    chosen.push_back(good2);

    std::string startFolder;
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::OpenPanel);
        startFolder = r.panel->DirectoryURL();
        EXPECT_EQ(r.panel->Message(), "Select file to Insert:");
        EXPECT_TRUE(static_cast<OpenPanel*>(r.panel)->AllowsMultipleSelection());
        r.panel->SetURLs(chosen);
        // 1 is the panel's OK code, not the alert's 1000.
        return 1L;
    });
    std::vector<std::pair<std::string, std::string>> shown;
    // Queued after the panel's answer, because answers are used in the order they were added:
    // first the panel, then one alert for each damaged file.
    for (size_t i = 0; i < damaged.size(); ++i)
        ExpectAlert(shown);
    const size_t before = Designs(*doc);
    ASSERT_TRUE(harness.ChooseMenuItem("File/Insert…"));
    harness.RunUntilIdle();
    ASSERT_EQ(shown.size(), damaged.size());
    for (size_t i = 0; i < damaged.size(); ++i) {
        // The alerts come in the order the files were chosen, and each names the file without its
        // folder.
        EXPECT_EQ(shown[i].first, "The document " + fs::path(damaged[i]).filename().string() + " could not be opened.");
        EXPECT_FALSE(shown[i].second.empty());
    }
    // Both good files arrive and none of the five damaged ones does. Undoing once then has to take
    // both away again.
    EXPECT_EQ(Designs(*doc), before + 2);
    EXPECT_EQ(doc->undoString(), "Insert");
    doc->undoAction();
    EXPECT_EQ(Designs(*doc), before); // one step for both files
    // The folder of the last good file is remembered.
    EXPECT_EQ(fs::path(AppDelegate::samplesURLforKey(kLastInsertDirectoryKey).path).lexically_normal(),
              (fs::path(good2).parent_path() / "").lexically_normal());
}

TEST_F(DocumentActionTest, InsertingTheFirstAttachmentThreadWarnsAndAPlainInsertDoesNot)
{
    auto doc = OpenWith({Blocks(2)});
    const std::string plain = Temp("Plain.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(plain, Blocks(1)));
    doc->insertDesignsImpl({plain});
    harness.RunUntilIdle();
    // This counter keeps adding up through the test, so the later checks read 1 as "one so far"
    // and not as "one for this insert".
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 0u);

    // An ordinary block design becomes an embellishment here through its thread: the manufacturer
    // name on the first colour is what marks the ribbon attachment.
    auto ribbon = Blocks(2, {300, 0});
    auto thread = ribbon->GetColour(0);
    thread.manufacturerName = "Embellishment Attachment - Ribbon";
    ribbon->SetColour(0, thread);
    const std::string ribbonPath = Temp("Ribbon.qh4");
    ASSERT_TRUE(Services::Testing::WriteQh4(ribbonPath, {ribbon}));
    // A single answer is queued for the two ribbon inserts that follow, as only the first may ask.
    harness.AnswerModal([](ModalRequest&) { return kAlertFirstButtonReturn; });
    doc->insertDesignsImpl({ribbonPath});
    harness.RunUntilIdle();
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 1u);
    // The project already holds one: no second warning.
    doc->insertDesignsImpl({ribbonPath});
    harness.RunUntilIdle();
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 1u);
}

TEST_F(DocumentActionTest, InsertOfOnlyDamagedFilesRecordsNothing)
{
    auto doc = OpenWith({Blocks(1)});
    Services::Testing::WriteBytes(Temp("Empty.pes"), {});
    std::vector<std::pair<std::string, std::string>> shown;
    ExpectAlert(shown);
    // Taken before the insert, so that an insert which adds nothing can be shown to leave the name
    // of the last step as it was.
    const auto undo = doc->undoString();
    doc->insertDesignsImpl({Temp("Empty.pes")});
    // Checked without running the event loop: insertDesignsImpl shows its alerts before it
    // returns.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(doc->undoString(), undo);
}

TEST_F(DocumentActionTest, TheFailureAlertHasOneOkButtonAndShowsTheMessage)
{
    auto doc = MakeEmbroideryDocument();
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_EQ(r.alert->Style(), AlertStyle::Critical);
        EXPECT_EQ(r.alert->Buttons(), std::vector<std::string>{"OK"});
        EXPECT_EQ(r.alert->MessageText(), "The document X.pes could not be opened.");
        EXPECT_EQ(r.alert->InformativeText(), "???");
        return 1000L;
    });
    // The reason comes first and the file name second. The name goes into the message and the
    // reason into the smaller text below it.
    doc->loadDesignFailedAlert("???", "X.pes");
}

TEST_F(DocumentActionTest, ThousandChosenFilesGiveOneAlertEachAndTheGoodOneGoesIn)
{
    auto doc = OpenWith({Blocks(1)});
    std::vector<std::string> chosen;
    // These files are never written, so every one of them fails to open.
    for (int i = 0; i < 1000; ++i)
        chosen.push_back(Temp("Missing" + std::to_string(i) + ".dst"));
    const std::string good = Temp("Good.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(good, Blocks(2)));
    // The good file is last, so it goes in only if the loop survives all thousand failures before
    // it.
    chosen.push_back(good);
    size_t alerts = 0;
    // The comma expression counts the alert and then yields 1000 as the answer. As one answer is
    // queued for each missing file, an extra alert would find none waiting.
    for (int i = 0; i < 1000; ++i)
        harness.AnswerModal([&](ModalRequest&) { return ++alerts, 1000L; });
    const size_t before = Designs(*doc);
    doc->insertDesignsImpl(chosen);
    EXPECT_EQ(alerts, 1000u);
    EXPECT_EQ(Designs(*doc), before + 1);
    EXPECT_EQ(doc->undoString(), "Insert");
}

// ---- the clipboard and the design commands

TEST_F(DocumentActionTest, DesignCommandsRecordTheEnginesStepAndRefreshTheWindow)
{
    const struct {
        const char* menu;
        const char* undo;
        bool recheck;
    } cases[] = {
        {"Edit/Duplicate", "Duplicate selected", true},       {"Design/Combine Selected", "Combine Selected", true},
        {"Design/Rotate 45°", "Rotate 45", true},             {"Design/Center in Hoop", "Center in Hoop", true},
        {"Design/Combine All", "Combine All", true},
    };
    for (const auto& c : cases) {
        // Each command gets a project of its own, so the undo name read afterwards cannot come
        // from the previous row.
        auto doc = OpenWith({Blocks(2, {-900, -300}), Blocks(3, {600, 200})}, std::string("Cmd") + c.undo + ".qh4");
        ASSERT_TRUE(doc);
        doc->SetAllDesignsSelected(true);
        auto wc = doc->mainWindowController();
        // Read after the selection is made, so that any refresh caused by selecting is not
        // credited to the command.
        const auto panels = wc->ControlPanelUpdateCount(), views = wc->UpdateCount();
        ASSERT_TRUE(harness.ChooseMenuItem(c.menu)) << c.menu;
        EXPECT_EQ(doc->undoString(), c.undo);
        // Only an increase is asked for, as a command may refresh the panels more than once.
        EXPECT_GT(wc->ControlPanelUpdateCount(), panels) << c.menu;
        EXPECT_EQ(wc->UpdateCount() > views, c.recheck) << c.menu;
        // Closes the project so that the next row's menu command cannot land in this one.
        doc->Close();
        harness.RunUntilIdle();
    }
}

TEST_F(DocumentActionTest, MoveIntoHoopBringsAnOutsideDesignBackAsOneStep)
{
    auto doc = OpenWith({Blocks(2, {60000, 0})});
    doc->SetAllDesignsSelected(true);
    // Confirms that the design really starts outside. Otherwise the last check would pass even if
    // the command did nothing.
    EXPECT_TRUE(doc->checkInHoop().first);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Move into Hoop"));
    EXPECT_EQ(doc->undoString(), "Move Designs Into Hoop");
    EXPECT_FALSE(doc->checkInHoop().first);
}

TEST_F(DocumentActionTest, CopyTakesTheSelectionOrEverythingAndPasteIntoCenterIsOneStep)
{
    auto doc = OpenWith({Blocks(2), Blocks(3, {400, 0})});
    // With nothing selected, Copy falls back to the whole project, hence two designs on the
    // pasteboard.
    doc->SetAllDesignsSelected(false);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    ASSERT_TRUE(QORPasteboard::isQorEmbroideryPasteAvailable());
    QORPasteboard::SubDesigns copied;
    std::string title;
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(copied, nullptr, nullptr, nullptr, &title));
    EXPECT_EQ(copied.size(), 2u);
    EXPECT_EQ(title, "Untitled");

    doc->getDesignsList()->CShDesignAt(1)->SetSelected(true);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    // Emptied so that the count below comes from this read alone, even if reading adds to what the
    // list already holds.
    copied.clear();
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(copied, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(copied.size(), 1u);

    // The pasteboard holds one design now, and pasting does not use it up: the count goes from 2
    // to 3 and then to 4, each time as a step with its own name.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    EXPECT_EQ(Designs(*doc), 3u);
    EXPECT_EQ(doc->undoString(), "Paste");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste Into Center"));
    EXPECT_EQ(Designs(*doc), 4u);
    EXPECT_EQ(doc->undoString(), "Paste Into Center");
}

TEST_F(DocumentActionTest, CopyOfAGroupMemberTakesTheMemberOnlyWhenMembersAreEditedOneByOne)
{
    auto doc = OpenWith({Blocks(2), Blocks(3, {400, 0})});
    auto core = doc->getCommonDocument();
    doc->SetAllDesignsSelected(true);
    ASSERT_TRUE(core->DesignGroupSelected());
    // The same single selected member gives two results. Mode 1 copies just that member, and mode
    // 0 widens the copy to the whole group of two.
    const struct {
        int32_t individualMode;
        size_t copied;
    } cases[] = {{1, 1}, {0, 2}};
    for (const auto& c : cases) {
        core->GetEmbroiderySettings()->individualEditMode = c.individualMode;
        // Clears what the previous row selected, so that exactly one member is selected each time.
        doc->SetAllDesignsSelected(false);
        // The first member alone.
        doc->getDesignsList()->EnumerateLeafNodes([](std::shared_ptr<EmbroideryEditing::IBaseElement> e) {
            e->SetSelected(true);
            // False ends the walk after the first leaf. Going on would select both members, and
            // the row for mode 1 would copy two.
            return false;
        });
        doc->copyAction();
        QORPasteboard::SubDesigns copied;
        ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(copied, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(copied.size(), c.copied) << c.individualMode;
    }
    core->GetEmbroiderySettings()->individualEditMode = -1;
}

TEST_F(DocumentActionTest, CutOfASelectionMovesItToThePasteboardAndCutOfNothingLeavesItAlone)
{
    auto empty = MakeEmbroideryDocument();
    // Anything left by an earlier copy would make the check below fail for the wrong reason.
    Pasteboard::General().ClearContents();
    empty->cutAction();
    EXPECT_FALSE(QORPasteboard::isQorEmbroideryPasteAvailable());

    auto doc = OpenWith({Blocks(2), Blocks(3, {400, 0})});
    doc->SetAllDesignsSelected(false);
    doc->getDesignsList()->CShDesignAt(0)->SetSelected(true);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Cut"));
    harness.RunUntilIdle();
    EXPECT_TRUE(QORPasteboard::isQorEmbroideryPasteAvailable());
    // One of the two designs stays, so the cut removes what was selected and nothing else.
    EXPECT_EQ(Designs(*doc), 1u);
}

TEST_F(DocumentActionTest, PasteRefusesWhatIsNoSuiteEmbroideryAndRandomBytes)
{
    auto doc = OpenWith({Blocks(2)});
    Pasteboard::General().ClearContents();
    Pasteboard::General().SetString("just text", kPasteboardTypeString);
    EXPECT_FALSE(QORPasteboard::isQorEmbroideryPasteAvailable());
    const auto undo = doc->undoString();
    doc->pasteAction(false);
    EXPECT_EQ(Designs(*doc), 1u);
    // The suite's type holding bytes that are no container.
    std::vector<uint8_t> noise(4096);
    // A fixed formula in place of a random generator gives the same bytes on every run, so a
    // failure can be repeated. For example, byte 0 is 0 and byte 1 is 187.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 2654435761u >> 13);
    QORPasteboard::sendQorEmbroideryToPasteboardWithBytes(noise, nullptr, "Noise", {});
    doc->pasteAction(true);
    EXPECT_EQ(Designs(*doc), 1u);
    // Neither refused paste may leave a step behind, so the undo name is still the one from before
    // both.
    EXPECT_EQ(doc->undoString(), undo);
}

TEST_F(DocumentActionTest, ResizeRescaleSwitchShowsTheSelectionsAnswer)
{
    auto doc = OpenWith({Blocks(2)});
    auto item = Application::Shared()->MainMenu()->ItemWithTitle("Design")->Submenu()->ItemWithTitle("Resize, Not Rescale");
    ASSERT_TRUE(item);
    // Nothing selected: the mixed answer, shown off.
    doc->SetAllDesignsSelected(false);
    doc->updateResizeRescaleUI();
    // An empty optional means that there is no single answer to show, which is a third state
    // beside true and false.
    EXPECT_EQ(doc->mainWindowController()->resizeNotRescale(), std::nullopt);
    // Validation is what writes the tick into the menu item, so it must run before State is read,
    // here and again after the switch.
    EXPECT_TRUE(doc->validateUserInterfaceItem(Foundation::Value(item)));
    EXPECT_EQ(item->State(), 0);
    doc->SetAllDesignsSelected(true);
    doc->updateResizeRescaleUI();
    const auto before = doc->mainWindowController()->resizeNotRescale();
    // Has to be fatal, since the value is opened below to work out its opposite.
    ASSERT_TRUE(before);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Resize, Not Rescale"));
    EXPECT_EQ(doc->mainWindowController()->resizeNotRescale(), std::optional<bool>(!*before));
    doc->validateUserInterfaceItem(Foundation::Value(item));
    // Compares with the value before the switch: if it was on, the tick must now be gone, and the
    // other way round.
    EXPECT_EQ(item->State(), *before ? 0 : 1);
}

TEST_F(DocumentActionTest, MenusEnableTheActionsByTheirRules)
{
    auto doc = OpenWith({Blocks(2)});
    // Menu commands are routed through the key window, so the project's window must be in front
    // for its rules to apply.
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    Pasteboard::General().ClearContents();
    doc->SetAllDesignsSelected(false);
    // Updating the menu runs the validation, so a state left from earlier is not read. A title
    // that is not in the menu reads as disabled.
    auto enabled = [](const std::string& menu, const std::string& title) {
        auto m = Application::Shared()->MainMenu()->ItemWithTitle(menu)->Submenu();
        m->Update();
        auto item = m->ItemWithTitle(title);
        return item && item->IsEnabled();
    };
    const struct {
        const char* menu;
        const char* title;
        bool on;
    } rows[] = {
        {"File", "Insert…", true},     {"File", "Export…", true},        {"File", "Print…", true},
        {"Edit", "Copy", true},        {"Edit", "Paste", false},         {"Edit", "Paste Into Center", false},
        {"Edit", "Cut", false},        {"Edit", "Duplicate", false},
        {"Assistants", "Spirograph…", true}, {"Assistants", "Endless…", true},
        // No cloud connection here.
        {"File", "Send to Skeinhub…", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(enabled(r.menu, r.title), r.on) << r.menu << "/" << r.title;
    doc->SetAllDesignsSelected(true);
    EXPECT_TRUE(enabled("Edit", "Cut"));
    EXPECT_TRUE(enabled("Edit", "Duplicate"));
    // This copy is what switches both paste commands on, as the pasteboard was emptied at the
    // start.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    EXPECT_TRUE(enabled("Edit", "Paste"));
    EXPECT_TRUE(enabled("Edit", "Paste Into Center"));
}

// ---- the assistants

TEST_F(DocumentActionTest, AssistantsAddTheirResultsAsOneNamedStepAndCancelAddsNothing)
{
    auto doc = OpenWith({Blocks(2)});
    FakeAssistants fakes;
    AssistantSheetsSlot().Set(fakes.Sheets());
    const struct {
        const char* menu;
        const char* undo;
        // Run between the two passes of a row: the first pass finds no result and acts as a
        // cancel, the second finds the one set here.
        std::function<void()> answer;
    } cases[] = {
        {"Assistants/Spirograph…", "Spiro", [&] { fakes.spiro = Blocks(1, {0, 0}); }},
        {"Assistants/Quilt Block…", "Quilt Block", [&] { fakes.quilt = {{Blocks(1), Blocks(2, {300, 0})}}; }},
        {"Assistants/Word Sculpt…", "Word Sculpt", [&] { fakes.words = {{Blocks(1)}}; fakes.wordsHoop = doc->hoopId(); }},
    };
    for (const auto& c : cases) {
        AssistantSheetsSlot().Set(fakes.Sheets());
        const auto count = Designs(*doc);
        const auto undo = doc->undoString();
        ASSERT_TRUE(harness.ChooseMenuItem(c.menu)); // cancelled
        EXPECT_EQ(Designs(*doc), count);
        EXPECT_EQ(doc->undoString(), undo);
        c.answer();
        AssistantSheetsSlot().Set(fakes.Sheets());
        ASSERT_TRUE(harness.ChooseMenuItem(c.menu));
        // Only more than before is asked for, because the number differs by assistant: the quilt
        // block brings two designs, the others one.
        EXPECT_GT(Designs(*doc), count) << c.menu;
        EXPECT_EQ(doc->undoString(), c.undo);
    }
    // Designs without stitches, or none, add nothing.
    fakes.spiro = std::make_shared<Qh4::CEmbSubDesign>();
    // A list with one null entry, not an empty list, so the code that adds the results has to pass
    // over null pointers.
    fakes.quilt = EditorAssistantSheets::SubDesigns{nullptr};
    AssistantSheetsSlot().Set(fakes.Sheets());
    const auto count = Designs(*doc);
    // Called directly on the document. The fakes answer OK here, so it is the empty results that
    // are being refused and not a cancel.
    doc->spiro();
    doc->quiltBlockAssistant();
    EXPECT_EQ(Designs(*doc), count);
}

TEST_F(DocumentActionTest, ProjectInTheHoopInsertsTheBytesOrSaysTheyCouldNotBeRead)
{
    auto doc = OpenWith({Blocks(2)});
    FakeAssistants fakes;
    const std::string bytesFile = Temp("Pith.qh4");
    ASSERT_TRUE(Services::Testing::WriteQh4(bytesFile, {Blocks(3)}));
    // The assistant hands over the bytes of a complete design file, not finished designs, so they
    // still have to be read and can fail.
    fakes.project = Services::Testing::ReadBytes(bytesFile);
    AssistantSheetsSlot().Set(fakes.Sheets());
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Project in the Hoop…"));
    EXPECT_EQ(Designs(*doc), 2u);
    EXPECT_EQ(doc->undoString(), "Insert Project-in-the-Hoop");
    fakes.project = std::vector<uint8_t>{1, 2, 3};
    AssistantSheetsSlot().Set(fakes.Sheets());
    std::vector<std::pair<std::string, std::string>> shown;
    ExpectAlert(shown);
    doc->projectInTheHoopAssistant();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Error loading Project-in-the-Hoop design.");
    // Still the two designs from before: the unreadable bytes added nothing.
    EXPECT_EQ(Designs(*doc), 2u);
}

TEST_F(DocumentActionTest, EndlessOffersTheDesignsInTheHoopAndAnEmptyAnswerKeepsTheProject)
{
    auto doc = OpenWith({Blocks(2), Blocks(2, {60000, 0})});
    ASSERT_TRUE(doc->canDoEndless());
    FakeAssistants fakes;
    // A set but empty list is an OK without any result, which must be as harmless as Cancel
    // although the finishing callback does run.
    fakes.endless = EditorAssistantSheets::SubDesigns{};
    AssistantSheetsSlot().Set(fakes.Sheets());
    doc->SetAllDesignsSelected(true);
    const auto undo = doc->undoString();
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Endless…"));
    ASSERT_EQ(fakes.offered.size(), 1u);
    EXPECT_EQ(fakes.offered[0].size(), 1u); // the outside design is not offered
    // Nothing made: the project, its selection and its history as they were.
    EXPECT_EQ(Designs(*doc), 2u);
    // An endless design replaces the project, so the old designs and their selection may be given
    // up only once there is something to put in their place.
    EXPECT_EQ(doc->getDesignsSelectedCount(), 2);
    EXPECT_EQ(doc->undoString(), undo);

    fakes.endless = EditorAssistantSheets::SubDesigns{Blocks(1), Blocks(1, {300, 0}), Blocks(1, {600, 0})};
    AssistantSheetsSlot().Set(fakes.Sheets());
    doc->endlessAssistant();
    EXPECT_EQ(doc->undoString(), "Endless design");
    // Three members and not five: the result takes the place of both earlier designs, including
    // the one outside the hoop that was never offered.
    EXPECT_EQ(doc->getDesignsList()->NbOfDesigns(true), 3u);
    EXPECT_EQ(Designs(*doc), 1u); // one group
}

TEST_F(DocumentActionTest, EndlessIsUnavailableWhenEveryDesignIsAlignmentOrOutside)
{
    auto alignment = Blocks(2);
    alignment->SetType(Qh4::EmbSubDesignType::AlignmentFirst);
    auto doc = OpenWith({alignment});
    // A design inside the hoop is not enough by itself: alignment designs do not count as
    // something to repeat.
    EXPECT_FALSE(doc->canDoEndless());
    auto far = OpenWith({Blocks(2, {60000, 0})}, "Far.qh4");
    EXPECT_FALSE(far->canDoEndless());
    EXPECT_FALSE(MakeEmbroideryDocument()->canDoEndless());
}

TEST_F(DocumentActionTest, WordSculptGetsTheHoopRoundedAndItsHoopIsKeptOnlyOnOK)
{
    auto doc = OpenWith({Blocks(2)});
    const auto original = doc->hoopId();
    doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(995, 1494));
    // Read back from the document so that the comparisons use the hoop it really holds.
    const auto entered = doc->hoopId();
    FakeAssistants fakes;
    AssistantSheetsSlot().Set(fakes.Sheets());
    doc->wordSculptAssistant();
    // The setup is available although `words` is unset, because the fake stores it before it
    // decides to cancel.
    ASSERT_TRUE(fakes.wordSetup && fakes.wordSetup->hoopSize);
    const auto size = entered->hoopSize();
    // std::lround sends halves away from zero, so 99.5 would become 100 where a plain cast gives
    // 99.
    EXPECT_EQ(fakes.wordSetup->hoopSize->width, int32_t(std::lround(size.width)));
    EXPECT_EQ(fakes.wordSetup->hoopSize->height, int32_t(std::lround(size.height)));
    // The cancelled sheet must leave the entered hoop in place.
    EXPECT_TRUE(doc->hoopId()->isEqualToHoop(*entered)); // cancelled
    // OK with no words: the hoop changes, no design comes.
    fakes.words = EditorAssistantSheets::SubDesigns{};
    fakes.wordsHoop = original;
    AssistantSheetsSlot().Set(fakes.Sheets());
    doc->wordSculptAssistant();
    // The hoop and the words are applied separately: an OK with an empty list still changes the
    // hoop.
    EXPECT_TRUE(doc->hoopId()->isEqualToHoop(*original));
    EXPECT_EQ(Designs(*doc), 1u);
}

TEST_F(DocumentActionTest, QuickCreateAndPhotoStitchRectangles)
{
    auto doc = OpenWith({Blocks(2)});
    doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000));
    FakeAssistants fakes;
    fakes.quick = Blocks(1, {0, 0}, 100, 100);
    fakes.photo = Blocks(1, {0, 0}, 100, 100);
    AssistantSheetsSlot().Set(fakes.Sheets());
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Quick Create in Hoop…"));
    // A hoop entered as 1000 by 1000 is asked for as 100 by 100, a tenth of the document's
    // numbers, as in the table below.
    ASSERT_EQ(fakes.askedSizes.size(), 1u);
    EXPECT_DOUBLE_EQ(fakes.askedSizes[0].width, 100);
    EXPECT_DOUBLE_EQ(fakes.askedSizes[0].height, 100);
    EXPECT_EQ(doc->undoString(), "ZadurUvoduz");
    // The new design sits on the rectangle's centre.
    const RectI placed = doc->getDesignsList()->CShDesignAt(1)->GetDisplayRectangle();
    // Two units of play around the centre allow for whole-number rectangle edges and for stitches
    // that do not fill their area exactly.
    EXPECT_NEAR((placed.left + placed.right) / 2.0, 0, 2);
    EXPECT_NEAR((placed.top + placed.bottom) / 2.0, 0, 2);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool photo;
        Foundation::Rect drawn;
        // Sides are divided by ten, and the photo sheet raises each side to at least 20 on its
        // own: 300 by 50 gives 30 by 5 and so 30 by 20. A width of -50 is still accepted for a
        // photo, but quick create refuses a negative width. Rectangles that are tiny, huge or not
        // a number never reach the sheet.
        std::optional<Foundation::Size> asked; // none: refused
    } cases[] = {
        {true, Foundation::MakeRect(0, 0, 200, 200), Foundation::Size{20, 20}},
        {true, Foundation::MakeRect(10, 10, 100, 50), Foundation::Size{20, 20}},
        {true, Foundation::MakeRect(0, 0, 300, 50), Foundation::Size{30, 20}},
        {true, Foundation::MakeRect(0, 0, 0.5, 0.5), std::nullopt},
        {true, Foundation::MakeRect(0, 0, -50, 100), Foundation::Size{20, 20}},
        {true, Foundation::MakeRect(0, 0, nan, 100), std::nullopt},
        {true, Foundation::MakeRect(0, 0, 1e9, 1e9), std::nullopt},
        {false, Foundation::MakeRect(0, 0, 0, 0), std::nullopt},
        {false, Foundation::MakeRect(0, 0, -40, 80), std::nullopt},
        {false, Foundation::MakeRect(0, 0, 400, 250), Foundation::Size{40, 25}},
    };
    // From here on both sheets act as cancelled. Only the size asked for matters, and no row
    // changes the project.
    fakes.quick.reset();
    fakes.photo.reset();
    for (const auto& c : cases) {
        fakes.askedSizes.clear();
        AssistantSheetsSlot().Set(fakes.Sheets());
        c.photo ? doc->portraitRectangle(c.drawn) : doc->quickDesignRectangle(c.drawn);
        if (!c.asked) {
            // A refused rectangle means that the sheet was not opened at all, so not even a size
            // was recorded.
            EXPECT_TRUE(fakes.askedSizes.empty()) << c.drawn.size.width;
            continue;
        }
        ASSERT_EQ(fakes.askedSizes.size(), 1u) << c.drawn.size.width;
        EXPECT_DOUBLE_EQ(fakes.askedSizes[0].width, c.asked->width);
        EXPECT_DOUBLE_EQ(fakes.askedSizes[0].height, c.asked->height);
    }
}

} // namespace EditorDocumentActions
