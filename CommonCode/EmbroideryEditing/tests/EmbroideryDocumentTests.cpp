/*
 * Tests the document core: design list, hoop, background, undo history, opening, saving, knockdown
 * and preparation for sewing. FakePlatformDocument plays the window side and decides which view
 * the document sees, since the document acts differently for an editing view, a stitch-edit view,
 * another view or none. The fake views count or log what they are told, and tests compare this
 * with the document's state. Files are built in memory and read back through Open. Open and undo
 * install a new list object, so a list pointer fetched earlier no longer shows the document's
 * designs.
 */
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/Knockdown/KnockdownProperties.h"
#include "EmbroideryEditing/Knockdown/KnockdownShapes.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Qh4/Emb/EmbIO.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::RectI;

namespace {

using Bytes = std::vector<unsigned char>;
using Designs = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

// Counts each kind of notification separately, so a test can tell a changed background from a new
// one, and hands out whatever selection the test has set.
class FakeEditingView : public CEmbroideryView {
public:
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return selection; }
    void ResetToolToPreviousOrSelection(bool) override { ++toolResets; }
    void OnSelectionChanged() override { ++selectionChanges; }
    void OnNewBackgroundLoaded() override { ++newBackgrounds; }
    void OnBackgroundChanged() override { ++backgroundChanges; }
    int selectionChanges = 0;
    int newBackgrounds = 0;
    int backgroundChanges = 0;
    std::shared_ptr<IBaseElement> selection;
    int toolResets = 0;
};

// Records what the document hands over while a design is edited stitch by stitch.
class FakeStitchEditView : public CEmbroideryStitchEditView {
public:
    // The comma operator runs log first and then yields the value to return, which keeps each
    // override to one line.
    bool ReplaceEditedDesign() override { return log(L"replace"), true; }
    // 7 is no level the document's own history reaches in the test, so getting it back proves that
    // the view's result was passed on.
    int AddUndo(const std::wstring& text) override { return log(L"add " + text), 7; }
    void UndoAction() override { log(L"undo"); }
    void RedoAction() override { log(L"redo"); }
    bool IsUndoValid() override { return log(L"can undo"), true; }
    bool IsRedoValid() override { return log(L"can redo"), true; }
    // The text, level and resize queries are not logged, so they do not appear in the expected
    // call list.
    std::wstring UndoString() override { return L"stitch undo"; }
    std::wstring RedoString() override { return L"stitch redo"; }
    int CurrentUndoLvl() override { return level; }
    bool InsertDesigns(const Designs& designs) override { return log(L"insert"), !designs.empty(); }
    bool GetResizeRescale() override { return true; }
    void ToggleResizeRescaleForSelection() override { log(L"toggle"); }
    void log(const std::wstring& call) { calls.push_back(call); }
    std::vector<std::wstring> calls;
    // Stays at 3 whatever undo or redo is called; SetUndoLvl is compared with this number.
    int level = 3;
};

// The window side of a document, as the editor's windows would supply it.
class FakePlatformDocument : public CEmbroideryDocument {
public:
    // Installs settings as a platform does. A document that installs none reports -1 for
    // individualEditMode, while here the mode starts at 0 and can be toggled to 1.
    FakePlatformDocument() { SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0})); }
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return view ? view->selection : nullptr; }
    std::shared_ptr<CEmbroideryViewBase> GetCurrentView() override
    {
        // The stitch-edit view wins over the other view, and that one over the editing view. A
        // test can therefore switch views by setting one pointer while view stays in place and its
        // counters can still be read.
        if (stitchEdit)
            return stitchEdit;
        if (other)
            return other;
        return view;
    }
    std::shared_ptr<CEmbroideryViewBase> other;
    std::shared_ptr<CDesignElementList> GetDesignList() override
    {
        // Lets a test see how the document copes with having no list at all, which differs from an
        // empty list.
        return withoutList ? nullptr : CEmbroideryDocument::GetDesignList();
    }
    bool withoutList = false;
    void OnDocumentChanged() override { ++changes; }
    std::shared_ptr<FakeStitchEditView> stitchEdit;
    std::shared_ptr<FakeEditingView> view = std::make_shared<FakeEditingView>();
    int changes = 0;
};

// A container with one design spanning the rectangle, and the hoop when given.
Bytes Qh4File(RectI r, std::shared_ptr<libQh4::Hoop> hoop = nullptr)
{
    Qh4::Qh4DesignData record;
    // Two stitches at opposite corners are enough to make the design's bounds equal the rectangle.
    record.subDesigns.push_back(QorTest::TestDesign({{r.left, r.top}, {r.right, r.bottom}}));
    record.hoop = std::move(hoop);
    std::vector<uint8_t> bytes;
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(bool(Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds)));
    return bytes;
}

// Orientation is left at its default; a test that needs a turned hoop sets it on the record
// afterwards.
std::shared_ptr<libQh4::Hoop> HoopRecord(const std::string& id, uint16_t width, uint16_t height)
{
    auto hoop = std::make_shared<libQh4::Hoop>();
    hoop->ID = id;
    hoop->Width = width;
    hoop->Height = height;
    return hoop;
}

// The hoop database is global, so a mock is installed before each test and removed after it. The
// doc member is constructed before SetUp runs, so its constructor does not yet see the mock.
class EmbroideryDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { Hoops::MockHoopDatabaseForPlatform::Setup(); }
    void TearDown() override { Hoops::MockHoopDatabaseForPlatform::Set(nullptr); }
    FakePlatformDocument doc;
};

} // namespace

TEST_F(EmbroideryDocumentTest, NewDocumentIsEmptyWithoutHoopOrHistory)
{
    EXPECT_FALSE(doc.GetHoop());
    EXPECT_EQ(doc.GetHoopQh4(), nullptr);
    ASSERT_TRUE(doc.GetDesignList());
    EXPECT_FALSE(doc.GetDesignList()->HasDesigns());
    EXPECT_EQ(doc.GetDesignList()->GetEmbroiderySettings(), doc.GetEmbroiderySettings());
    EXPECT_FALSE(doc.IsUndoValid());
    EXPECT_FALSE(doc.IsRedoValid());
    EXPECT_EQ(doc.UndoString(), L"");
    // Level -1 means that no step is recorded; the first recorded step, the base, is level 0.
    EXPECT_EQ(doc.History().Level(), -1);
    // The core's own settings are not set until the platform installs its own.
    EXPECT_EQ(MakeWindowlessDocument()->GetEmbroiderySettings()->individualEditMode, -1);
}

TEST_F(EmbroideryDocumentTest, HoopRecordConversionRefusesSizesBeyondSixteenBits)
{
    doc.SetHoop(Hoops::HoopRef::Make("H1", Hoops::HoopOrientation::Rotated, 1300, 1800, "m", nullptr));
    ASSERT_TRUE(doc.GetHoop());
    EXPECT_EQ(doc.GetHoop()->id, "H1");
    const auto record = doc.GetHoopQh4();
    ASSERT_TRUE(record);
    // The rotated orientation becomes 1, and width and height go over as given, without being
    // swapped.
    EXPECT_EQ(*record, (libQh4::Hoop{"H1", "m", 1, 1300, 1800}));

    // Kept to 16 bits, 70,000 would be saved as 4,464.
    doc.SetHoop(Hoops::HoopRef::Make("Big", Hoops::HoopOrientation::Natural, 70000, 1000, "", nullptr));
    EXPECT_FALSE(doc.HoopFitsQh4());
    EXPECT_EQ(doc.GetHoopQh4(), nullptr);
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    Bytes bytes;
    // Save returns an optional error code: empty means success. The design added above makes sure
    // that the hoop is the only reason to fail.
    EXPECT_EQ(doc.Save(bytes), optional<int32_t>(kHoopDoesNotFitQh4));
    EXPECT_FALSE(doc.SaveToQh4dd());
}

// A null record is refused and leaves the current hoop alone, both when there is none and when
// there is one.
TEST_F(EmbroideryDocumentTest, ChangeHoopTakesTheRecordAndKeepsTheHoopWithout)
{
    EXPECT_FALSE(doc.ChangeHoop(nullptr));
    EXPECT_FALSE(doc.GetHoop());
    auto record = HoopRecord("H2", 1000, 1200);
    record->Orientation = 1;
    ASSERT_TRUE(doc.ChangeHoop(record));
    EXPECT_EQ(doc.GetHoop()->orientation, Hoops::HoopOrientation::Rotated);
    EXPECT_EQ(doc.GetHoop()->width, 1000u);
    // The record carries no database, so the document has to attach one when it makes the hoop.
    EXPECT_TRUE(doc.GetHoop()->database);
    EXPECT_FALSE(doc.ChangeHoop(nullptr));
    EXPECT_EQ(doc.GetHoop()->id, "H2");
}

TEST_F(EmbroideryDocumentTest, EmbellishmentLimitByHoopSizeAndOrientation)
{
    struct Case {
        std::string id;
        Hoops::HoopOrientation orientation;
        uint32_t width, height;
        optional<RectI> limit;
    };
    const auto upright = Hoops::HoopOrientation::Natural, turned = Hoops::HoopOrientation::Rotated;
    // An upright hoop needs a height of 2000, a turned one a width of 2000. The limit is the hoop
    // centred on the origin, less 200 on three sides: 1000 x 2000 gives -500 + 200 = -300 on the
    // left, 300 on the right and 1000 - 200 = 800 at the bottom, with the top kept at -1000. For a
    // turned hoop the side kept is the left one.
    const std::vector<Case> cases = {
        {"H", upright, 1000, 1999, {}},
        {"H", upright, 1000, 2000, RectI{-300, -1000, 300, 800}},
        {"H", turned, 2000, 1000, RectI{-1000, -300, 800, 300}},
        {"H", turned, 1999, 1000, {}},
        {"ENTER_SIZE_HOOP", turned, 3000, 1000, {}}, // treated as upright: its height is tested
        {"ENTER_SIZE_HOOP", turned, 1000, 2000, RectI{-300, -1000, 300, 800}},
        {"H", upright, 2001, 2000, RectI{-800, -1000, 800, 800}}, // halves truncate
    };
    for (const Case& c : cases) {
        doc.SetHoop(Hoops::HoopRef::Make(c.id, c.orientation, c.width, c.height, "", nullptr));
        EXPECT_EQ(doc.EmbellishmentLimit(), c.limit) << c.id << " " << c.width << " x " << c.height;
    }
}

TEST_F(EmbroideryDocumentTest, InHoopStatesFollowTheHoop)
{
    const auto inside = QorTest::TestEmbroidery({0, 0});
    const auto across = QorTest::TestEmbroidery({450, 0}); // reaches x = 550
    doc.GetDesignList()->Add(inside);
    doc.GetDesignList()->Add(across);
    // Marked as outside first, so that the later change to InHoop can only come from SetInHoop.
    inside->SetInHoop(IBaseElement::OutsideHoop);
    doc.SetInHoop(); // no hoop: nothing changes
    EXPECT_EQ(inside->IsInHoop(), IBaseElement::OutsideHoop);

    doc.SetHoop(Hoops::HoopRef::Make("H", Hoops::HoopOrientation::Natural, 1000, 1000, "", nullptr));
    doc.SetInHoop();
    EXPECT_EQ(inside->IsInHoop(), IBaseElement::InHoop);
    // The hoop reaches from -500 to 500, so a design that ends at x = 550 counts as outside
    // although part of it lies within.
    EXPECT_EQ(across->IsInHoop(), IBaseElement::OutsideHoop);
}

// Opening replaces the designs in a new list that still uses the document's settings, and drops
// the history: the step recorded before is gone and the level is back at -1.
TEST_F(EmbroideryDocumentTest, OpenReplacesDesignsAndTakesTheFilesHoop)
{
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    doc.AddUndo(L"Before", false);
    const auto before = doc.GetDesignList();
    const auto result = doc.Open(Qh4File({-10, -20, 30, 40}, HoopRecord("FileHoop", 1500, 1500)), L"a.qh4");
    ASSERT_TRUE(result.Succeeded());
    EXPECT_NE(doc.GetDesignList(), before);
    EXPECT_EQ(doc.GetDesignList()->GetEmbroiderySettings(), doc.GetEmbroiderySettings());
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 1u);
    EXPECT_EQ(doc.GetDesignList()->GetDisplayStitchesRectangle(false), (RectI{-10, -20, 30, 40}));
    EXPECT_EQ(doc.History().Level(), -1); // the caller records the first step
    ASSERT_TRUE(doc.GetHoop());
    EXPECT_EQ(doc.GetHoop()->id, "FileHoop");

    // A file without a hoop keeps the document's.
    ASSERT_TRUE(doc.Open(Qh4File({0, 0, 5, 5}), L"b.qh4").Succeeded());
    EXPECT_EQ(doc.GetHoop()->id, "FileHoop");
}

// Opening must either succeed or change nothing. The document is given a hoop, two designs and two
// steps first, so that a partial change to any of them would show.
TEST_F(EmbroideryDocumentTest, FailedOpenLeavesTheDocumentAsItWas)
{
    doc.SetHoop(Hoops::HoopRef::Make("Mine", Hoops::HoopOrientation::Natural, 1000, 1000, "", nullptr));
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    doc.AddUndo(L"Base", false);
    doc.GetDesignList()->Add(QorTest::TestEmbroidery({300, 0}));
    doc.AddUndo(L"Add", false);
    const auto list = doc.GetDesignList();
    const Bytes good = Qh4File({0, 0, 100, 100});
    const std::vector<std::pair<Bytes, std::wstring>> bad = {
        {{}, L"empty.qh4"},
        {Bytes(good.begin(), good.begin() + long(good.size() / 2)), L"truncated.qh4"},
        {Bytes(64, 0xFF), L"noise.qh4"},
        {Bytes(good.begin(), good.begin() + 8), L"x.vod"},
    };
    // The cases are no bytes, a container cut in half, bytes that are all 0xFF, and the first 8
    // bytes of a good container under another extension. One document serves all of them, so harm
    // done by one case would also show in the next.
    for (const auto& [bytes, name] : bad) {
        const auto result = doc.Open(bytes, name);
        EXPECT_FALSE(result.Succeeded()) << Utf16ToUtf8(name);
        EXPECT_EQ(doc.GetDesignList(), list);
        EXPECT_EQ(list->DesignCount(), 2u);
        EXPECT_EQ(doc.History().Level(), 1);
        EXPECT_EQ(doc.UndoString(), L"Add");
        EXPECT_EQ(doc.GetHoop()->id, "Mine");
    }
    // This overload reads the file itself; a path that cannot be read must fail in the same way as
    // bad bytes.
    EXPECT_FALSE(doc.Open(L"/nonexistent/folder/design.qh4").Succeeded());
    EXPECT_EQ(doc.GetDesignList(), list);
}

// A hoop of 0 x 0 must not block opening or saving; it merely gives no embellishment limit.
TEST_F(EmbroideryDocumentTest, FileWithAHoopOfNoSizeOpensAndSaves)
{
    const auto result = doc.Open(Qh4File({-10, -10, 10, 10}, HoopRecord("Zero", 0, 0)), L"zero.qh4");
    ASSERT_TRUE(result.Succeeded());
    ASSERT_TRUE(doc.GetHoop());
    EXPECT_FALSE(doc.EmbellishmentLimit());
    Bytes bytes;
    EXPECT_FALSE(doc.Save(bytes));
    EXPECT_FALSE(bytes.empty());
}

// Round trip through bytes into a second document. Bounds and hoop are checked there, since the
// first document would hold them even if they were never written.
TEST_F(EmbroideryDocumentTest, SaveWritesAContainerThatOpensAgain)
{
    doc.SetHoop(Hoops::HoopRef::Make("H3", Hoops::HoopOrientation::Natural, 1260, 1100, "hint", nullptr));
    ASSERT_TRUE(doc.InsertDesigns({QorTest::TestDesign({{-50, -50}, {50, 60}})}));
    Bytes bytes;
    ASSERT_FALSE(doc.Save(bytes));
    FakePlatformDocument back;
    ASSERT_TRUE(back.Open(bytes, L"saved.qh4").Succeeded());
    EXPECT_EQ(back.GetDesignList()->GetDisplayStitchesRectangle(false), (RectI{-50, -50, 50, 60}));
    ASSERT_TRUE(back.GetHoop());
    EXPECT_EQ(back.GetHoop()->id, "H3");
    EXPECT_EQ(back.GetHoop()->height, 1100u);
    const auto record = doc.SaveToQh4dd();
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->hoop);
    EXPECT_EQ(record->hoop->UIHint, "hint");
}

// The two designs of the file become one group. DesignCount counts entries at the top level, 1 + 1
// = 2, while NbOfDesigns(true) also counts inside the group, 1 + 2 = 3.
TEST_F(EmbroideryDocumentTest, InsertingAFileAddsOneGroupAndIgnoresItsHoop)
{
    Qh4::Qh4DesignData record;
    record.subDesigns.push_back(QorTest::TestDesign({{0, 0}, {10, 10}}));
    record.subDesigns.push_back(QorTest::TestDesign({{100, 0}, {110, 10}}));
    record.hoop = HoopRecord("Ignored", 1000, 1000);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(bool(Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds)));
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    ASSERT_TRUE(doc.InsertDesignsFromFileBytes(bytes, L"two.qh4").Succeeded());
    EXPECT_FALSE(doc.GetHoop());
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u); // the old design and one group
    EXPECT_EQ(doc.GetDesignList()->NbOfDesigns(true), 3u);
    // A file that does not load leaves the list alone.
    EXPECT_FALSE(doc.InsertDesignsFromFileBytes(Bytes(10, 0), L"bad.qh4").Succeeded());
    EXPECT_EQ(doc.GetDesignList()->NbOfDesigns(true), 3u);
}

TEST_F(EmbroideryDocumentTest, InsertDesignsCopiesAndSelectsOnlyInTheEditingView)
{
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    doc.GetDesignList()->SetAllDesignsSelected(true);
    const auto design = QorTest::TestDesign({{0, 0}, {20, 20}});
    const size_t stitches = design->stitches.size();
    ASSERT_TRUE(doc.InsertDesigns({design}));
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u);
    // The existing design was selected before. Inserting clears that and selects the new design
    // alone.
    EXPECT_EQ(doc.GetDesignList()->DesignsSelected(), 1);
    EXPECT_TRUE(doc.GetDesignList()->GetAt(1)->IsSelected(AnySelected));
    // The caller's sub-design keeps its stitches, so the same object can be inserted again or used
    // elsewhere.
    EXPECT_EQ(design->stitches.size(), stitches);

    // The sub-design's notes and settings texts reach the element.
    const auto withTexts = QorTest::TestDesign({{0, 0}, {5, 5}});
    withTexts->SetDesignText(Qh4::EmbTextType::Notes, optional<std::string>("line 1\nline 2"));
    withTexts->SetDesignText(Qh4::EmbTextType::Settings, optional<std::string>("Stitch: \xC3\xA9"));
    ASSERT_TRUE(doc.InsertDesigns({withTexts}));
    const auto* texts = dynamic_cast<IEmbTextElement*>(doc.GetDesignList()->GetAt(2).get());
    ASSERT_TRUE(texts);
    // The line feed in the notes becomes U+2028, the line separator the element uses. In the
    // settings text the two UTF-8 bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(texts->GetDesignNotes(), L"line 1\u2028line 2");
    EXPECT_EQ(texts->GetDesignSettings(), L"Stitch: \u00E9");

    // Another view, or none, inserts nothing and says so.
    struct OtherView : CEmbroideryViewBase {};
    // The other view hides the editing view until it is reset. Removing view as well leaves the
    // document with none, and neither case may change the count of 3.
    doc.other = std::make_shared<OtherView>();
    EXPECT_FALSE(doc.InsertDesigns({design}));
    doc.other = nullptr;
    doc.view = nullptr;
    EXPECT_FALSE(doc.InsertDesigns({design}));
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 3u);
}

TEST_F(EmbroideryDocumentTest, InsertInCenterOfHoopMovesTheCommonBoundsToTheCentre)
{
    const auto a = QorTest::TestDesign({{-7, 0}, {0, 4}});
    const auto b = QorTest::TestDesign({{1, 2}, {2, 10}});
    ASSERT_TRUE(doc.InsertDesignsInCenterOfHoop({a, b}));
    // Bounds {-7, 0, 2, 10}: -5 / 2 truncates to -2, so the move is (2, -5).
    EXPECT_EQ(doc.GetDesignList()->GetDisplayStitchesRectangle(false), (RectI{-5, -5, 4, 5}));
    // The move is applied to the document's copies, so the design passed in keeps its bounds.
    EXPECT_EQ(Qh4::GetBounds(*a, Qh4::EGetBounds::Stitches), (RectI{-7, 0, 0, 4}));

    doc.GetDesignList()->SetAllDesignsSelected(true);
    // Inserting an empty set succeeds and still clears the selection.
    EXPECT_TRUE(doc.InsertDesignsInCenterOfHoop({}));
    EXPECT_EQ(doc.GetDesignList()->DesignsSelected(), 0);
}

// The result is true for Resize, false for Rescale, and empty when nothing is selected or the
// selected designs differ.
TEST_F(EmbroideryDocumentTest, ResizeModeOfTheSelectionAndItsToggle)
{
    auto one = QorTest::TestEmbroidery();
    auto two = QorTest::TestEmbroidery({300, 0});
    one->SetSizeMode(IResizableDesignElement::Resize);
    two->SetSizeMode(IResizableDesignElement::Rescale);
    doc.GetDesignList()->Add(one);
    doc.GetDesignList()->Add(two);
    EXPECT_FALSE(doc.GetResizeRescaleFromSelection()); // nothing selected
    doc.view->selection = one;
    EXPECT_EQ(doc.GetResizeRescaleFromSelection(), optional<bool>(true));
    doc.ToggleResizeRescaleForSelection();
    EXPECT_EQ(doc.GetResizeRescaleFromSelection(), optional<bool>(false));

    // A group whose designs disagree has no shared mode, before and after the toggle.
    one->SetSizeMode(IResizableDesignElement::Resize);
    doc.GetDesignList()->SetAllDesignsSelected(true);
    doc.GetDesignList()->GroupSelectedDesigns();
    doc.view->selection = doc.GetDesignList()->GetAt(0);
    // Grouping puts copies in the group.
    auto modes = [&] {
        std::vector<int> out;
        doc.GetDesignList()->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
            // The cast result is used unchecked, which holds here because both leaves are
            // embroideries.
            out.push_back(std::dynamic_pointer_cast<CEmbroidery>(e)->GetSizeMode());
            return true;
        });
        return out;
    };
    EXPECT_EQ(modes(), (std::vector<int>{IResizableDesignElement::Resize, IResizableDesignElement::Rescale}));
    EXPECT_FALSE(doc.GetResizeRescaleFromSelection());
    // The toggle flips each member by itself and does not make them equal: Resize and Rescale
    // become Rescale and Resize, so there is still no shared mode.
    doc.ToggleResizeRescaleForSelection();
    EXPECT_FALSE(doc.GetResizeRescaleFromSelection());
    EXPECT_EQ(modes(), (std::vector<int>{IResizableDesignElement::Rescale, IResizableDesignElement::Resize}));
}

TEST_F(EmbroideryDocumentTest, UndoAndRedoReplaceTheListAndTellTheWindow)
{
    // An empty text records no step and returns -1, yet the window is told. Undo and redo on an
    // empty history tell it as well, which makes 3 changes, but the tool is not reset since
    // nothing was restored.
    EXPECT_EQ(doc.AddUndo(L"", false), -1);
    EXPECT_EQ(doc.changes, 1);
    doc.UndoAction();
    doc.RedoAction();
    EXPECT_EQ(doc.changes, 3);
    EXPECT_EQ(doc.view->toolResets, 0);

    // The first step is the state to return to, not something to undo, so undo only becomes valid
    // with the second.
    EXPECT_EQ(doc.AddUndo(L"Open", false), 0);
    EXPECT_FALSE(doc.IsUndoValid());
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    EXPECT_EQ(doc.AddUndo(L"A", false), 1);
    doc.GetDesignList()->Add(QorTest::TestEmbroidery({300, 0}));
    EXPECT_EQ(doc.AddUndo(L"B", false), 2);
    EXPECT_EQ(doc.UndoString(), L"B");

    const auto before = doc.GetDesignList();
    doc.UndoAction();
    // Undo installs a restored list instead of editing the current one. The new list must be given
    // the document's settings again, and the tool is reset because it may refer to elements of the
    // old list.
    EXPECT_NE(doc.GetDesignList(), before);
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 1u);
    EXPECT_EQ(doc.GetDesignList()->GetEmbroiderySettings(), doc.GetEmbroiderySettings());
    EXPECT_EQ(doc.view->toolResets, 1);
    EXPECT_EQ(doc.RedoString(), L"B");
    EXPECT_EQ(doc.UndoString(), L"A");
    doc.RedoAction();
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u);
    EXPECT_FALSE(doc.IsRedoValid());

    // Stepping to a level: equal or above undoes, below redoes.
    doc.SetUndoLvl(2);
    // The history stood at level 2, so asking for 2 undoes one step to 1. Asking for 2 again is
    // now above the current level and redoes one step.
    EXPECT_EQ(doc.History().Level(), 1);
    doc.SetUndoLvl(2);
    EXPECT_EQ(doc.History().Level(), 2);

    for (int i = 0; i < 3; ++i)
        doc.AddUndo(L"More", false);
    // With true the history is cleared before the step is added, so X becomes level 0 and the only
    // entry, whatever came before.
    EXPECT_EQ(doc.AddUndo(L"X", true), 0);
    EXPECT_EQ(doc.History().Count(), 1u);
}

// Switching to individual editing moves the selection from the group to its first member, so that
// exactly one design is selected. The setting goes from 0 to 1 and back, and the view hears of the
// changed selection.
TEST_F(EmbroideryDocumentTest, EditIndividuallyTogglesAndHandsAGroupsSelectionToItsFirstMember)
{
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    doc.GetDesignList()->Add(QorTest::TestEmbroidery({300, 0}));
    doc.GetDesignList()->SetAllDesignsSelected(true);
    doc.GetDesignList()->GroupSelectedDesigns();
    doc.GetDesignList()->SetAllDesignsSelected(true);
    const auto group = std::dynamic_pointer_cast<CGroupElement>(doc.GetDesignList()->GetAt(0));
    ASSERT_TRUE(group);
    ASSERT_TRUE(doc.DesignEditIndividually());
    EXPECT_EQ(doc.GetEmbroiderySettings()->individualEditMode, 1);
    EXPECT_TRUE(group->GetAt(0)->IsSelected(AnySelected));
    EXPECT_FALSE(group->GetAt(1)->IsSelected(AnySelected));
    EXPECT_EQ(doc.view->selectionChanges, 1);
    EXPECT_EQ(doc.History().Level(), -1); // no undo step
    ASSERT_TRUE(doc.DesignEditIndividually());
    EXPECT_EQ(doc.GetEmbroiderySettings()->individualEditMode, 0);
}

// While stitches are edited, the view keeps its own history and the document passes undo, redo,
// inserting and the resize toggle on to it. The document's own list and history must stay as they
// were.
TEST_F(EmbroideryDocumentTest, StitchEditViewTakesOverHistoryInsertingAndSaving)
{
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    doc.AddUndo(L"Base", false);
    doc.stitchEdit = std::make_shared<FakeStitchEditView>();
    // Refers to the log inside the view, so later calls show up here without fetching it again.
    auto& calls = doc.stitchEdit->calls;
    EXPECT_EQ(doc.AddUndo(L"Move Stitches", true), 7);
    EXPECT_EQ(doc.History().Count(), 1u); // the document's own history is not cleared
    doc.UndoAction();
    doc.RedoAction();
    EXPECT_TRUE(doc.IsUndoValid());
    EXPECT_TRUE(doc.IsRedoValid());
    EXPECT_EQ(doc.UndoString(), L"stitch undo");
    EXPECT_EQ(doc.RedoString(), L"stitch redo");
    // 4 is above the view's fixed level of 3 and gives a redo; 3 equals it and gives an undo.
    doc.SetUndoLvl(4); // the view stands at 3: one redo
    doc.SetUndoLvl(3);
    EXPECT_FALSE(doc.InsertDesigns({}));
    EXPECT_EQ(doc.GetResizeRescaleFromSelection(), optional<bool>(true));
    doc.ToggleResizeRescaleForSelection();
    Bytes bytes;
    // Saving first asks the view to put the edited design back, which is the last entry in the
    // log. An empty result means success.
    EXPECT_FALSE(doc.Save(bytes));
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"add Move Stitches", L"undo", L"redo", L"can undo", L"can redo",
                                                L"redo", L"undo", L"insert", L"toggle", L"replace"}));
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 1u);
    // Base, the added step, undo, redo and two level changes make 6. Inserting, toggling and
    // saving do not count.
    EXPECT_EQ(doc.changes, 6); // every step, also the two of SetUndoLvl, and the base
}

// A document made without windows has no view but can still open and save. Commands that need a
// view must refuse instead of failing on the null pointer.
TEST(WindowlessDocument, InstalledFactoryOpensAndSavesTheSample)
{
    InstallWindowlessEmbroideryDocument();
    // The factory is global. The test keeps a copy and clears the installed one at once, so other
    // tests do not find it even if a check below ends this test early.
    const WindowlessDocumentFactory factory = GetWindowlessDocumentFactory();
    SetWindowlessDocumentFactory({});
    ASSERT_TRUE(factory);
    const auto doc = factory();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetCurrentView(), nullptr);
    ASSERT_TRUE(doc->Open(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring()).Succeeded());
    EXPECT_TRUE(doc->GetDesignList()->HasDesigns());
    // Without a view, sub-designs are not inserted.
    EXPECT_FALSE(doc->InsertDesigns({QorTest::TestDesign({{0, 0}, {1, 1}})}));
    Bytes bytes;
    ASSERT_FALSE(doc->Save(bytes));
    EXPECT_FALSE(bytes.empty());
}

// The knockdown command through the document: with nothing selected the knockdown goes
// in front of the designs and is sewn first, selected with them when grouping and alone
// otherwise, as one undo step.
TEST_F(EmbroideryDocumentTest, CreateKnockdownPutsTheKnockdownFirstAsOneUndoStep)
{
    using Knockdown::KnockdownProperties;
    // A new document for each pass, so history levels and change counts start from nothing both
    // times.
    for (const bool group : {true, false}) {
        FakePlatformDocument d;
        d.GetDesignList()->Add(QorTest::DesignOf({{-100, -100, 0, 0}}));
        d.GetDesignList()->Add(QorTest::DesignOf({{50, 50, 150, 150}}));
        d.SetHoop(Hoops::HoopRef::MakeEnterSizeHoop(2000, 2000, "", nullptr));
        d.AddUndo(L"Base", false);
        KnockdownProperties p;
        p.SetFillType(KnockdownProperties::FillType::Decorative);
        p.knockdownType = KnockdownProperties::KnockdownType::Trace;
        p.group = group;
        // Starts as a failure, so the later check for Success proves that the call wrote the
        // status.
        auto status = Knockdown::NoHoop;
        ASSERT_TRUE(d.CreateKnockdown(p, &status)) << status;
        EXPECT_EQ(status, Knockdown::Success);

        std::vector<std::shared_ptr<IBaseElement>> leaves;
        // Enumerating leaves looks into groups, so the three elements appear in the same order
        // whether or not they were grouped.
        d.GetDesignList()->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
            leaves.push_back(leaf);
            return true;
        });
        ASSERT_EQ(leaves.size(), 3u) << group;
        EXPECT_TRUE(dynamic_cast<CVodElement*>(leaves[0].get())) << group;
        EXPECT_TRUE(leaves[0]->IsSelected(AnySelected)) << group;
        EXPECT_EQ(leaves[1]->IsSelected(AnySelected), group);
        EXPECT_EQ(leaves[2]->IsSelected(AnySelected), group);
        // With grouping, the knockdown and both designs sit in one top-level group; without it,
        // the list has three entries.
        EXPECT_EQ(d.GetDesignList()->GetCount(), group ? 1u : 3u);
        EXPECT_EQ(d.UndoString(), L"Create Knockdown Stitches");
        EXPECT_EQ(d.History().Level(), 1);
        // One change for Base and one for the knockdown: however many edits the command makes, the
        // window is told once.
        EXPECT_EQ(d.changes, 2);

        d.UndoAction();
        EXPECT_EQ(d.GetDesignList()->GetCount(), 2u);
        // Undo leads back to Base, which is level 0 and cannot be undone, so the text is empty.
        EXPECT_EQ(d.UndoString(), L"");
    }
}

// A knockdown the engine refuses adds nothing and records no step; the document's hoop
// is the one the engine checks.
TEST_F(EmbroideryDocumentTest, RefusedKnockdownLeavesListAndHistory)
{
    using Knockdown::KnockdownProperties;
    struct Case {
        const char* what;
        bool designs;
        optional<Hoops::HoopRef> hoop;
        Knockdown::ECreateKnockdownStatus expected;
    };
    // Each case lacks one thing only. The first has a hoop but no designs to outline; the second
    // has a design but no hoop.
    const Case cases[] = {
        {"no designs", false, Hoops::HoopRef::MakeEnterSizeHoop(2000, 2000, "", nullptr), Knockdown::NoDesignOutline},
        {"shape without a hoop", true, {}, Knockdown::NoHoop},
    };
    for (const Case& c : cases) {
        FakePlatformDocument d;
        if (c.designs)
            d.GetDesignList()->Add(QorTest::DesignOf({{-300, -300, 300, 300}}));
        if (c.hoop)
            d.SetHoop(*c.hoop);
        KnockdownProperties p;
        p.SetFillType(KnockdownProperties::FillType::Decorative);
        // The type follows the case: Trace where a hoop is given, Shape where the hoop is missing.
        p.knockdownType = c.hoop ? KnockdownProperties::KnockdownType::Trace : KnockdownProperties::KnockdownType::Shape;
        // Starts as Success, so the expected error can only come from the call.
        auto status = Knockdown::Success;
        EXPECT_FALSE(d.CreateKnockdown(p, &status)) << c.what;
        EXPECT_EQ(status, c.expected) << c.what;
        EXPECT_EQ(d.GetDesignList()->GetCount(), c.designs ? 1u : 0u) << c.what;
        EXPECT_EQ(d.History().Level(), -1) << c.what;
        // The window is not told either, since nothing was added or recorded.
        EXPECT_EQ(d.changes, 0) << c.what;
    }
}

namespace {

// Processing that passes the designs through and keeps the settings it was given.
struct RecordingProcessing {
    // One entry for each time the processing runs, so its size also shows whether it ran at all.
    std::vector<Export::Settings> seen;
    SewingProcessing Make()
    {
        SewingProcessing p;
        // The callback captures this object, which must therefore live until the preparation is
        // finished. Copying the input to the output leaves the number of designs unchanged, so the
        // tests can look at the settings alone.
        p.process = [this](const SubDesigns& in, SubDesigns& out, const Export::Settings& s) {
            seen.push_back(s);
            out = in;
            return true;
        };
        return p;
    }
};

// Preferences whose export processing can be told from the defaults.
class PreferenceSettings : public ConfigureSettings {
public:
    void LoadExportProcessingSettings(Export::ProcessingSettings& p) override
    {
        // Changes four members and leaves the rest of the passed settings alone. The values differ
        // from the defaults, where combine is true and decoration is createAsCenterMarkers.
        p.combine = false;
        p.decoration = Export::ProcessingSettings::removeAllDecorations;
        p.atelierIOptions.folderPath = L"preferences";
        p.optimizerOptions.minLength = 3;
    }
};

std::shared_ptr<const Hoops::IDatabase> MultipartCatalogue()
{
    // Each part is written as x, y, width, height and then a colour, separated by semicolons. The
    // second part, -100,-1500,200,3000, therefore becomes the rectangle from (-100, -1500) to
    // (100, 1500). PLAIN has no parts, to test a known hoop that gives no areas.
    return Hoops::MakeHoopsDb(R"({
"PARTS": {"nameMm": "p", "nameInch": "p", "naturalWidth": "2000", "naturalHeight": "3000",
  "multiparts": "0,0,100,50;#FF0000;-100,-1500,200,3000;#0000FF;"},
"PLAIN": {"nameMm": "q", "nameInch": "q", "naturalWidth": "1000", "naturalHeight": "1000"}
})",
                              "{}", "{}", "{}", [](const std::string&) { return std::string(); });
}

} // namespace

// The document's hoop gives the sewing areas, turned with a turned hoop, and only when
// the hoop is used.
TEST_F(EmbroideryDocumentTest, PreparingForSewingTakesTheMultipartAreasOfTheHoop)
{
    const auto catalogue = MultipartCatalogue();
    const auto natural = Hoops::HoopOrientation::Natural, turned = Hoops::HoopOrientation::Rotated;
    struct Case {
        const char* what;
        optional<Hoops::HoopRef> hoop;
        HoopHandling handling;
        std::vector<RectI> areas;
    };
    // A turned hoop turns its areas by mapping (x, y) to (y, -x): the rectangle 0, 0, 100, 50
    // becomes 0, -100, 50, 0. In the cases after it the areas stay empty because the hoop is
    // ignored, has no parts, is unknown to the catalogue or comes without one.
    const Case cases[] = {
        {"no hoop", {}, HoopHandling::UseHoop, {}},
        {"natural", Hoops::HoopRef::Make("PARTS", natural, 2000, 3000, "", catalogue), HoopHandling::UseHoop,
         {{0, 0, 100, 50}, {-100, -1500, 100, 1500}}},
        {"turned", Hoops::HoopRef::Make("PARTS", turned, 3000, 2000, "", catalogue), HoopHandling::UseHoop,
         {{0, -100, 50, 0}, {-1500, -100, 1500, 100}}},
        {"ignored", Hoops::HoopRef::Make("PARTS", natural, 2000, 3000, "", catalogue), HoopHandling::IgnoreHoop,
         {}},
        {"no parts", Hoops::HoopRef::Make("PLAIN", natural, 1000, 1000, "", catalogue), HoopHandling::UseHoop, {}},
        {"unknown", Hoops::HoopRef::Make("NONE", natural, 1000, 1000, "", catalogue), HoopHandling::UseHoop, {}},
        {"no catalogue", Hoops::HoopRef::Make("PARTS", natural, 2000, 3000, "", nullptr), HoopHandling::UseHoop, {}},
    };
    for (const Case& c : cases) {
        // A document for each case, as the case without a hoop must not inherit one from the case
        // before.
        FakePlatformDocument d;
        d.GetDesignList()->Add(QorTest::TestEmbroidery());
        if (c.hoop)
            d.SetHoop(*c.hoop);
        PrepareDesignsForSewingParams params;
        params.hoopHandling = c.handling;
        RecordingProcessing recording;
        const PrepareDesignsResult result = d.PrepareDesignsForSewing(params, recording.Make());
        EXPECT_FALSE(result.error) << c.what;
        EXPECT_EQ(result.designs.size(), 1u) << c.what;
        ASSERT_EQ(recording.seen.size(), 1u) << c.what;
        EXPECT_EQ(recording.seen[0].hoop.hoopAreas, c.areas) << c.what;
        // The multipart flag is set exactly when there are areas.
        EXPECT_EQ(recording.seen[0].hoop.multipart, !c.areas.empty()) << c.what;
    }
}

// The processing of the preferences, unless the parameters carry their own, which then
// wins in every member.
TEST_F(EmbroideryDocumentTest, PreparingForSewingUsesPreferencesOrGivenProcessing)
{
    // The settings are global, so the default must be put back for later tests. The shared_ptr
    // below does this: it runs its deleter at the end of the scope even though it holds null, and
    // so also when an ASSERT leaves the test early.
    ConfigureSettings::set(std::make_shared<PreferenceSettings>());
    // The defaults come back however the test ends.
    const std::shared_ptr<void> restore(nullptr, [](void*) { ConfigureSettings::set(nullptr); });
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());

    RecordingProcessing fromPreferences;
    EXPECT_FALSE(doc.PrepareDesignsForSewing({}, fromPreferences.Make()).error);
    ASSERT_EQ(fromPreferences.seen.size(), 1u);
    const Export::ProcessingSettings& prefs = fromPreferences.seen[0].processing;
    EXPECT_FALSE(prefs.combine);
    EXPECT_EQ(prefs.decoration, Export::ProcessingSettings::removeAllDecorations);
    EXPECT_EQ(prefs.atelierIOptions.folderPath, L"preferences");
    EXPECT_EQ(prefs.optimizerOptions.minLength, 3);

    PrepareDesignsForSewingParams params;
    // Starts from the default processing settings, not from the preferences; two members are then
    // changed.
    params.processingSettings.emplace();
    params.processingSettings->atelierIOptions.folderPath = L"given";
    params.processingSettings->flipDesign = true;
    RecordingProcessing given;
    EXPECT_FALSE(doc.PrepareDesignsForSewing(params, given.Make()).error);
    ASSERT_EQ(given.seen.size(), 1u);
    const Export::ProcessingSettings& p = given.seen[0].processing;
    // True is the default, while the preferences say false, so nothing from the preferences has
    // been mixed in. The same holds for decoration and minLength, which the parameters did not
    // touch either.
    EXPECT_TRUE(p.combine);
    EXPECT_EQ(p.decoration, Export::ProcessingSettings::createAsCenterMarkers);
    EXPECT_EQ(p.atelierIOptions.folderPath, L"given");
    EXPECT_EQ(p.optimizerOptions.minLength, Export::ProcessingSettings{}.optimizerOptions.minLength);
    EXPECT_TRUE(p.flipDesign);
}

TEST_F(EmbroideryDocumentTest, PreparingNothingForSewingIsErrorNoDesigns)
{
    RecordingProcessing recording;
    // An empty list and, further down, a missing list give the same error. In both cases the
    // processing must not run, so nothing is recorded.
    EXPECT_EQ(doc.PrepareDesignsForSewing({}, recording.Make()).error, PrepareDesignsError::NoDesigns);
    doc.withoutList = true;
    const PrepareDesignsResult result = doc.PrepareDesignsForSewing({}, recording.Make());
    EXPECT_EQ(result.error, PrepareDesignsError::NoDesigns);
    EXPECT_TRUE(result.designs.empty());
    EXPECT_TRUE(recording.seen.empty());
}

namespace {

// Builds a new record with the same content on each call. Tests use it both as input and as the
// expected value, so changing one does not affect the other.
std::shared_ptr<libQh4::Background> BackgroundRecord()
{
    auto record = std::make_shared<libQh4::Background>();
    record->ImageFormat = 1;
    record->ImageData = {1, 2, 3};
    record->ImageID = "uuid";
    record->ImageOffset = {100, -100};
    record->Alpha = 255;
    return record;
}

} // namespace

// The document keeps its own copy of the background: neither the record handed in nor
// the one handed out changes it, and saving writes what the document holds.
TEST_F(EmbroideryDocumentTest, BackgroundIsTheDocumentsOwnCopy)
{
    EXPECT_FALSE(doc.HasBackground());
    EXPECT_EQ(doc.GetBackground(), nullptr);
    const auto record = BackgroundRecord();
    doc.SetBackground(record);
    EXPECT_EQ(doc.view->newBackgrounds, 1);
    // Changes the caller's record after it was handed in; the document must still return the old
    // ID.
    record->ImageID = "changed by the caller";
    auto out = doc.GetBackground();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->ImageID, "uuid");
    out->Alpha = 0;
    // Compares contents, and shows that setting Alpha on the returned copy did not reach the
    // document.
    EXPECT_EQ(*doc.GetBackground(), *BackgroundRecord());
    // Compares pointers: each call makes a new copy, so two callers never share one.
    EXPECT_NE(doc.GetBackground(), doc.GetBackground());

    // An empty record keeps the background and tells no view.
    doc.SetBackground(nullptr);
    EXPECT_TRUE(doc.HasBackground());
    EXPECT_EQ(doc.view->newBackgrounds, 1);

    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    const auto saved = doc.SaveToQh4dd();
    // Checks the pointer and the background in it first, as the next line dereferences both.
    ASSERT_TRUE(saved && saved->background);
    EXPECT_EQ(*saved->background, *BackgroundRecord());
    Bytes bytes;
    ASSERT_FALSE(doc.Save(bytes));
    FakePlatformDocument back;
    ASSERT_TRUE(back.Open(bytes, L"with background.qh4").Succeeded());
    ASSERT_TRUE(back.GetBackground());
    EXPECT_EQ(*back.GetBackground(), *BackgroundRecord());
}

// Moving, turning and fading tell the editing view the picture changed; replacing and
// removing tell it a new one is there; nothing is told without a background or in the
// stitch-edit view.
TEST_F(EmbroideryDocumentTest, BackgroundChangesAreToldToTheEditingView)
{
    EXPECT_FALSE(doc.OffsetBackground(1, 1));
    EXPECT_FALSE(doc.SetBackgroundRotation(10));
    EXPECT_FALSE(doc.SetBackgroundAlph(0.5f));
    EXPECT_EQ(doc.view->backgroundChanges, 0);
    // Deleting with no background present still tells the editing view, unlike the three changes
    // above, which return false and tell nothing. The next count is therefore 2 and not 1.
    doc.DeleteBackground();
    EXPECT_EQ(doc.view->newBackgrounds, 1);

    doc.SetBackground(BackgroundRecord());
    EXPECT_EQ(doc.view->newBackgrounds, 2);
    EXPECT_TRUE(doc.OffsetBackground(-20, 15));
    // The offset is added to the record's position: 100 - 20 = 80 and -100 + 15 = -85.
    EXPECT_EQ(doc.Background().BackgroundCenter(), (CommonTypes::PointI{80, -85}));
    EXPECT_TRUE(doc.SetBackgroundRotation(12.34f));
    // Rotation is stored in whole tenths, so 12.34 becomes 123.
    EXPECT_EQ(doc.GetBackground()->Rotation, 123);
    EXPECT_TRUE(doc.SetBackgroundAlph(0.5f));
    // Half of 255 is 127.5, which is cut to 127 and not rounded up.
    EXPECT_EQ(doc.GetBackground()->Alpha, 127);
    EXPECT_EQ(doc.view->backgroundChanges, 3);

    // Undo snapshots hold the designs only.
    doc.AddUndo(L"Base", false);
    doc.AddUndo(L"Next", false);
    // Returns to Base, yet the faded background stays as it is, because it is not part of a step.
    doc.UndoAction();
    EXPECT_EQ(doc.GetBackground()->Alpha, 127);

    // In the stitch-edit view the background still changes and can be deleted, but the editing
    // view behind it hears nothing, so its counts stay at 3 and 2.
    doc.stitchEdit = std::make_shared<FakeStitchEditView>();
    EXPECT_TRUE(doc.OffsetBackground(1, 1));
    doc.DeleteBackground();
    EXPECT_FALSE(doc.HasBackground());
    EXPECT_EQ(doc.view->backgroundChanges, 3);
    EXPECT_EQ(doc.view->newBackgrounds, 2);
}
