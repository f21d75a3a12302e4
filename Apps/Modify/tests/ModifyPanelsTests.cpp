// The editor window's panels: the control panel's pages, tool buttons and tool tips, the
// Design page (design list, facts, thread table, notes), the hover highlight of a thread
// row, the thread bar along the range slider and the rulers; a scenario driving them as
// a user does, saved and read back.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/Panels/ControlPanel.h"
#include "Apps/Modify/Panels/DesignPanel.h"
#include "Apps/Modify/Panels/HoverThreadTableView.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tooltips.h"
#include "Apps/Modify/View/ModifyRulerView.h"
#include "Apps/Modify/View/ThreadVisibilityView.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Canvas2D.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbIO.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Pickers/SmallEditors/EditNotesController.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

using namespace QorPlatform;
using namespace QorSoftware;
using namespace Modify;
using CommonTypes::PointI;

namespace {

// `n` stitches with colour starts at the given 1-based running numbers.
std::unique_ptr<Qh4::IEmbSubDesign> WithColourStarts(unsigned n, const std::vector<unsigned>& starts)
{
    // Only the next entry of `starts` is compared with the running number, so the list must be
    // ascending and begin at 1 or later; an entry out of order would hold back those after it.
    // With {1, 5001}, stitch 1 starts thread colour 0x102030 and stitch 5001 starts 0x204060.
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    size_t next = 0;
    for (unsigned i = 1; i <= n; ++i) {
        // Neighbouring stitches get different points, in rows of a hundred: stitch 5001 lies at
        // (1, 50).
        const PointI p{int32_t(i % 100), int32_t(i / 100)};
        if (next < starts.size() && starts[next] == i) {
            d->AddColourStitch(Services::Testing::Thread(0x102030u * unsigned(next + 1), "T"), p, false, true);
            ++next;
        } else {
            d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, false, true));
        }
    }
    return d;
}

TEST(ModifyTooltips, EveryTaggedButtonHasItsTextAndTheWalkGoesLevelByLevel)
{
    struct Case {
        int64_t tag;
        const char* text;
    };
    const Case cases[] = {{8501, "Box Select"},        {8545, "Insert Points"}, {8571, "Insert Points"},
                          {8550, nullptr},             {8570, nullptr},         {10024, nullptr},
                          {10066, "Draw All Stitches"}, {10030, "Express Appliqu\u00e9"}, {0, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        const auto text = GetTooltip(c.tag);
        // Whether there is a text is checked apart from what it says, so a tag that should have
        // none fails here if it gains one.
        EXPECT_EQ(text.has_value(), c.text != nullptr) << c.tag;
        if (c.text && text) {
            EXPECT_EQ(*text, c.text) << c.tag;
        }
    }
    EXPECT_EQ(TooltipTags().size(), 84u);
    // Every page button and strip button has a text, except the two tools without one.
    for (std::size_t page = 0; page < kControlPanelPageCount; ++page)
        for (const auto& tags : {ButtonsOfPage(page).tools, ButtonsOfPage(page).commands})
            for (int64_t tag : tags)
                EXPECT_TRUE(GetTooltip(tag) || tag == 8550 || tag == 8570) << tag;
    for (int64_t tag : ControlStripCommandTags())
        EXPECT_TRUE(GetTooltip(tag)) << tag;

    // A box holding a button beside a view: the box and its sibling before the button.
    auto root = Foundation::Make<AppKit::View>();
    auto box = Foundation::Make<AppKit::View>();
    auto beside = Foundation::Make<AppKit::View>();
    auto button = Foundation::Make<AppKit::Button>();
    root->SetTag(1);
    box->SetTag(2);
    beside->SetTag(3);
    button->SetTag(4);
    root->AddSubview(box);
    root->AddSubview(beside);
    box->AddSubview(button);
    std::vector<int64_t> seen;
    // Going down into the box first would give 1, 2, 4, 3; the expected order has the box's
    // sibling before the box's own button.
    EnumerateTaggedViewsWithBlock({root}, [&](const auto&, int64_t tag) {
        seen.push_back(tag);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4}));
    seen.clear();
    // Returning false at the box must keep its button, tag 4, from being visited, and the null
    // among the roots must add nothing.
    EnumerateTaggedViewsWithBlock({box, nullptr}, [&](const auto&, int64_t tag) {
        seen.push_back(tag);
        return tag != 2;
    });
    EXPECT_EQ(seen, (std::vector<int64_t>{2}));
}

TEST(ModifyDesignPanel, LabelsScalesAndThreadTipsFollowTheirRules)
{
    struct Label {
        int32_t type, ordinal;
        const char* text;
    };
    // Types 0 and 7 show the running number they are given, the others a letter that depends on
    // the type alone; types 1 and 2 share the A.
    for (const Label& l : {Label{0, 1, "1"}, Label{0, 2, "2"}, Label{1, 0, "A"}, Label{2, 0, "A"}, Label{3, 0, "D"},
                           Label{4, 0, "R"}, Label{5, 0, "Y"}, Label{6, 0, "B"}, Label{7, 3, "3"}})
        EXPECT_EQ(DesignListLabel(l.type, l.ordinal), l.text) << l.type;
    struct Scale {
        double width;
        float scale;
    };
    // The finite rows fit 60 / (width + 10), held at no less than 0.1: 50 gives 60 / 60, 590 gives
    // 60 / 600 and 0 gives 60 / 10. An endless width and one that is not a number take the lowest
    // scale as well.
    for (const Scale& s : {Scale{50, 1.0f}, Scale{590, 0.1f}, Scale{10'000'000, 0.1f}, Scale{0, 6.0f},
                           Scale{std::numeric_limits<double>::infinity(), 0.1f}, Scale{std::nan(""), 0.1f}})
        EXPECT_FLOAT_EQ(ThumbnailScaleForWidth(s.width), s.scale) << s.width;

    Qh4::CEmbThread thread;
    thread.manufacturerName = "Lumarin";
    thread.serialNumber = "1042";
    // The byte 0xFF cannot occur in UTF-8, so the tip must carry the replacement character, the
    // bytes EF BF BD, in its place. A thread without any names still keeps the separators, as the
    // second check shows.
    thread.nickName = "Navy\xff";
    EXPECT_EQ(ThreadToolTip(thread), "Lumarin;\n1042; Navy\xEF\xBF\xBD");
    thread = {};
    EXPECT_EQ(ThreadToolTip(thread), ";\n; ");
}

TEST(ModifyThreadBar, ColumnsFollowTheColourStartsOfTheStitches)
{
    struct Case {
        const char* name;
        unsigned n;
        std::vector<unsigned> starts;
        // (first column, last column, colour) runs; other columns hold -1.
        std::vector<std::array<int, 3>> runs;
    };
    // The first column of a run fits start * 1000 / n + 2, cut to a whole number. Of 10,000
    // stitches, start 1 gives 2.1 and so column 2, and start 5001 gives 502.1 and so column 502.
    // Start 9970 gives 999, past the last coloured column 998, so the colour before it runs on to
    // the end. Start 1 of 10 stitches gives 102.
    const Case cases[] = {
        {"two blocks of 10,000", 10000, {1, 5001}, {{2, 501, 0}, {502, 998, 1}}},
        {"a start too late changes nothing", 10000, {1, 9970}, {{2, 998, 0}}},
        {"one colour: c = 100", 10, {1}, {{102, 998, 0}}},
        {"no colour start", 10, {}, {}},
    };
    for (const Case& c : cases) {
        auto d = WithColourStarts(c.n, c.starts);
        const auto columns = ThreadBarColumnColours(*d);
        std::vector<int32_t> expected;
        // A design without a colour start must give an empty list, not a full one of -1, so the
        // expected list is only sized when there are runs.
        if (!c.runs.empty()) {
            expected.assign(kThreadBarColumns, -1);
            for (const auto& r : c.runs)
                for (int x = r[0]; x <= r[1]; ++x)
                    expected[size_t(x)] = r[2];
        }
        EXPECT_EQ(columns, expected) << c.name;
        // The bar: a colour change where the colour changes, then two stitches a column.
        auto bar = MakeThreadBarDesign(*d);
        size_t coloured = 0;
        for (int32_t v : expected)
            coloured += v >= 0;
        // For the two blocks, columns 2 to 998 are coloured: 997 columns at two stitches each, and
        // one colour change for each of the two runs, make 1996.
        EXPECT_EQ(bar->GetStitchCount(), coloured * 2 + c.runs.size()) << c.name;
        EXPECT_EQ(bar->GetColourCount(), c.runs.size()) << c.name;
    }
}

TEST(ModifyRulers, StoredGridSizesOutsideTheLimitsReadAsTheDefault)
{
    struct Case {
        float stored, used;
    };
    // Sizes from 2 to 50 are used as stored, both limits included. Anything outside, and infinity
    // or a value that is not a number, reads as 5.
    for (const Case& c : {Case{10, 10}, Case{2, 2}, Case{50, 50}, Case{0, 5}, Case{-3, 5}, Case{1.9f, 5}, Case{50.5f, 5},
                          Case{std::nanf(""), 5}, Case{std::numeric_limits<float>::infinity(), 5}})
        EXPECT_FLOAT_EQ(RulerGridSize(c.stored), c.used) << c.stored;
}

TEST(ModifyRulers, NumbersCountGridSquaresAtALegibleStep)
{
    // "99" 14 points wide: a step of 15 points doubles, one of 20 stays.
    EXPECT_EQ(RulerLegibilityFactor(14 * kRulerLegibleSpacing, 15), 2);
    // The direction of the step does not matter, only its length.
    EXPECT_EQ(RulerLegibilityFactor(14 * kRulerLegibleSpacing, -15), 2);
    EXPECT_EQ(RulerLegibilityFactor(14 * kRulerLegibleSpacing, 20), 1);
    // A step of no length has no finite factor. The table below passes such values on to
    // RulerValues as `k` and expects no numbers for them.
    EXPECT_FALSE(std::isfinite(RulerLegibilityFactor(14, 0)));
    struct Case {
        const char* name;
        float extent, k0;
        double k;
        std::vector<float> positions;
        std::vector<long> values;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Numbers stand k0 * k apart, out from the centre to half the extent, and count 2 * k to a
    // step. An extent of 1000 with k0 200 reaches 500 each way, so 400 is the last position, with
    // the value 4. At k = 2 and an extent of 2000 the step is 400 and the values go by 4. An
    // extent of 400 ends exactly on 200, which still counts.
    const Case cases[] = {
        {"grid 10, K 200", 400, 200, 1, {-200, 0, 200}, {-2, 0, 2}},
        {"hoop 1000", 1000, 200, 1, {-400, -200, 0, 200, 400}, {-4, -2, 0, 2, 4}},
        {"k = 2 counts by 4", 2000, 200, 2, {-800, -400, 0, 400, 800}, {-8, -4, 0, 4, 8}},
        {"k = 0 as 1", 400, 200, 0, {-200, 0, 200}, {-2, 0, 2}},
        {"no extent", 0, 200, 1, {}, {}},
        {"negative extent", -10, 200, 1, {}, {}},
        {"endless extent", inf, 200, 1, {}, {}},
        {"not a number extent", std::nanf(""), 200, 1, {}, {}},
        {"no step", 1000, 0, 1, {}, {}},
        {"step of no length on screen", 1000, 200, double(inf), {}, {}},
        {"not a number", 1000, 200, std::nan(""), {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> positions;
        std::vector<long> values;
        for (const RulerValue& v : RulerValues(c.extent, c.k0, c.k)) {
            positions.push_back(v.position);
            values.push_back(v.value);
        }
        EXPECT_EQ(positions, c.positions) << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
    // Bounded whatever the hoop.
    EXPECT_LE(RulerValues(1e7f, 40, 1).size(), 10'000u);
    // Taken at its word, the extent of 1e7 above would ask for about 250,000 numbers 40 apart, so
    // the bound of 10,000 does real work there. An extent as large as 1e30 gives none at all.
    EXPECT_TRUE(RulerValues(1e30f, 40, 1).empty());
}

// Holds the design file and the short cuts the window tests share. Panel, Design, ToolButton and
// PressedTools go through the first open document without checking that there is one, so a test
// has to call Launch before any of them.
class ModifyPanelsTest : public Modify::Testing::ModifyTest {
protected:
    // A file of three designs of 3, 1 and 4 colours, the middle one an alignment design,
    // which the list puts first.
    std::string ThreeDesigns()
    {
        Qh4::EmbIO::RegisterExtraChunks();
        const std::string path = Temp("three.qh4");
        auto alignment = Services::Testing::Blocks(1, {200, -200}, 100, 100);
        alignment->SetType(Qh4::EmbSubDesignType::AlignmentFirst);
        EXPECT_TRUE(Services::Testing::WriteQh4(
            path, {Services::Testing::Blocks(3, {-300, -200}, 100, 200, true), alignment, Services::Testing::Blocks(4, {-300, 100}, 80, 100, true)},
            "first notes"));
        return path;
    }
    // How many pixels of a view (the design view for none) show `colour` (0x00BBGGRR, as threads hold it),
    // shaded as thread is: within 90 over the three channels. A ghost is paler.
    size_t ViewPixelsShowing(uint32_t colour, const AppKit::View* in = nullptr)
    {
        // The picture is taken afresh at each call, so two calls around a step show what the step
        // changed. A failed snapshot counts as 0 pixels, so a check that a colour has shrunk needs
        // an earlier count that found plenty of it.
        auto window = Doc()->WindowForSheet();
        const auto shot = Modify::Testing::TakeSnapshot(harness, *window, Temp("view.png"));
        if (!shot)
            return 0;
        const int r0 = int(colour & 0xFF), g0 = int((colour >> 8) & 0xFF), b0 = int((colour >> 16) & 0xFF);
        return shot->Count(in ? in : Doc()->mainView().get(), [&](int r, int g, int b) {
            // The three differences are added up: a pixel off by 30, 30 and 29 makes 89 and
            // counts, one off by 30 on every channel makes 90 and does not.
            return std::abs(r - r0) + std::abs(g - g0) + std::abs(b - b0) < 90;
        });
    }
    std::shared_ptr<ControlPanel> Panel() { return Doc()->controlPanel(); }
    // The Design page is page 0. The cast gives null if something else stands there, which is why
    // tests assert it before use.
    std::shared_ptr<DesignPanel> Design() { return std::dynamic_pointer_cast<DesignPanel>(Panel()->availablePanels().at(0)); }
    std::shared_ptr<AppKit::Button> ToolButton(int64_t tag)
    {
        for (const auto& b : Panel()->toolButtons())
            if (b->Tag() == tag)
                return b;
        return nullptr;
    }
    // Gives every button that is down, in the panel's order, so comparing with a list of one tag
    // also proves that no second button stayed pressed.
    std::vector<int64_t> PressedTools()
    {
        std::vector<int64_t> pressed;
        for (const auto& b : Panel()->toolButtons())
            if (b->State() == 1)
                pressed.push_back(b->Tag());
        return pressed;
    }
    void ShowPage(std::size_t page)
    {
        auto segments = Panel()->ctrlButtons();
        // A failed assertion leaves only this helper, not the test that called it. The click goes
        // through the segment control, as a user's would, so the new page still gets its chance to
        // refuse.
        ASSERT_TRUE(segments);
        segments->PerformClickOnSegment(page);
        harness.RunUntilIdle();
    }
};

TEST_F(ModifyPanelsTest, ToolButtonsFollowTheCurrentToolHoweverItWasChosen)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    auto panel = Panel();
    ASSERT_TRUE(panel);
    ShowPage(1);
    // Buttons of tools the registry holds are enabled, the others not; all have tips.
    ASSERT_TRUE(ToolButton(8507));
    EXPECT_TRUE(ToolButton(8507)->IsEnabled());
    EXPECT_FALSE(ToolButton(8501)->IsEnabled());
    EXPECT_EQ(ToolButton(8507)->ToolTip(), "Insert Stop Command");
    EXPECT_EQ(ToolButton(8550)->ToolTip(), "");
    // The click has to reach the document as its current tool and come back as the pressed button,
    // so both ends are checked.
    harness.Click(ToolButton(8507));
    harness.RunUntilIdle();
    EXPECT_EQ(doc->currentToolTag(), 8507);
    EXPECT_EQ(PressedTools(), (std::vector<int64_t>{8507}));
    // A menu choice (flag 4) moves the pressed button.
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Get Length"));
    harness.RunUntilIdle();
    EXPECT_EQ(PressedTools(), (std::vector<int64_t>{8560}));
    EXPECT_EQ(panel->selectedTool(), 8560);
    // A tag no button carries releases them all.
    doc->setCurrentToolByTag(17492, false);
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, doc, nullptr);
    EXPECT_TRUE(PressedTools().empty());
    // Flag 64 refreshes the page without touching the buttons.
    doc->setCurrentToolByTag(8560, false);
    // From here the document's tool is 8560 while no button is pressed. The gap is deliberate: if
    // any of the notices below reached the buttons, 8560 would show as pressed. The last one, with
    // the right flag, type and sender, closes it and proves the buttons were still listening.
    ObjC::BumpForDocumentChange(kChangedSelection, doc, nullptr);
    EXPECT_TRUE(PressedTools().empty());
    // Another document's notice changes nothing; a notice of flags of another type neither.
    auto other = MakeModifyDocument();
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, other, nullptr);
    EXPECT_TRUE(PressedTools().empty());
    // The flags are the text "4" where a number is expected; the panel has to pass over the notice
    // and not read it as the tool flag.
    Foundation::ValueDictionary odd{{ObjC::kChangedFlagsKey, Foundation::Value(std::string("4"))}};
    Foundation::NotificationCenter::Default().Post(kDocBumpedNotification, doc, Foundation::Value(odd));
    EXPECT_TRUE(PressedTools().empty());
    // Nor one without a sender.
    Foundation::ValueDictionary tool{{ObjC::kChangedFlagsKey, Foundation::Value(int64_t(kChangedEditModeOrTool))}};
    Foundation::NotificationCenter::Default().Post(kDocBumpedNotification, nullptr, Foundation::Value(tool));
    EXPECT_TRUE(PressedTools().empty());
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, doc, nullptr);
    EXPECT_EQ(PressedTools(), (std::vector<int64_t>{8560}));
}

// Records the page calls in order.
class RecordingPage : public ControlPage {
    QOR_OBJECT(RecordingPage, Modify::ControlPage)
public:
    RecordingPage(std::string name, std::vector<std::string>& log, std::optional<bool> allow)
        : ControlPage("BorderPanel", name), m_log(log), m_allow(allow)
    {
    }
    // Three answers are possible. As the page test below uses them, no value and true both let the
    // page open, and false refuses it.
    std::optional<bool> beforeSetActive() override { return m_allow; }
    void setActive() override { m_log.push_back(panelTitle() + " setActive"); }
    void killActive() override { m_log.push_back(panelTitle() + " killActive"); }
    void updateUI() override { m_log.push_back(panelTitle() + " updateUI"); }

private:
    std::vector<std::string>& m_log;
    std::optional<bool> m_allow;
};

TEST(ModifyToolButtons, EveryToolOfThePagesHasAPictureOfItsOwn)
{
    std::set<std::string> names;
    for (std::size_t page = 0; page < kControlPanelPageCount; ++page)
        for (int64_t tag : ButtonsOfPage(page).tools) {
            const auto picture = ToolButtonPicture(tag);
            ASSERT_TRUE(picture) << tag;
            EXPECT_EQ(picture->Size().width, 24) << tag;
            EXPECT_EQ(picture->Size().height, 24) << tag;
            // The insert reports false for a name already in the set, so two tools sharing one
            // picture name fail at the second of them. The count of 37 afterwards also notices a
            // tool being added or dropped.
            EXPECT_TRUE(names.insert(ToolButtonPictureName(tag)).second) << tag;
        }
    EXPECT_EQ(names.size(), 37u);
    // Tags of the tool range that no tool holds have none.
    for (int64_t tag : {8500, 8530, 8576, 10001})
        EXPECT_FALSE(ToolButtonPicture(tag)) << tag;
}

TEST_F(ModifyPanelsTest, SnapshotsShowThePagesThePressedToolTheThreadBarAndTheRulerNumbers)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    ASSERT_TRUE(doc && doc->WindowForSheet());
    auto window = doc->WindowForSheet();
    struct Shot {
        QorPlatform::Graphics::RgbaImage image;
        // The pixels of a view's visible part, rows from the top.
        std::vector<uint32_t> Of(const AppKit::View& view, AppKit::Window& w) const
        {
            // The view's visible part is taken in window points, which count from the bottom, and
            // turned into picture rows, which count from the top. With a height of 600 and a scale
            // of 1, a view from 100 up to 150 covers rows 450 to 499. Pixels outside the picture
            // are skipped.
            const auto inWindow = view.ConvertRectToView(view.VisibleRect(), nullptr);
            const double scale = double(image.width) / w.ContentView()->Bounds().size.width;
            const double height = w.ContentView()->Bounds().size.height;
            std::vector<uint32_t> out;
            for (int y = int((height - inWindow.origin.y - inWindow.size.height) * scale); y < int((height - inWindow.origin.y) * scale); ++y)
                for (int x = int(inWindow.origin.x * scale); x < int((inWindow.origin.x + inWindow.size.width) * scale); ++x)
                    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                        out.push_back(image.pixels[size_t(y) * size_t(image.width) + size_t(x)]);
            return out;
        }
    };
    int shots = 0;
    auto snapshot = [&] {
        // The running number gives every snapshot a file of its own, so one that could not be
        // written is not hidden by an earlier picture under the same name.
        const std::string png = Temp("panels" + std::to_string(shots++) + ".png");
        EXPECT_TRUE(harness.WriteSnapshotPng(*window, png));
        auto image = QorPlatform::Graphics::LoadPng(png);
        EXPECT_TRUE(image && image->width > 0 && image->height > 0);
        // A picture that could not be read becomes an empty one of width 0. Its views then give no
        // pixels, and the check for an empty host below ends the test.
        return Shot{image ? *image : QorPlatform::Graphics::RgbaImage{}};
    };
    auto panel = Panel();
    // Each page shows its own picture in the host, every tool button its picture and no title.
    std::set<std::vector<uint32_t>> pages;
    for (std::size_t i = 0; i < kControlPanelPageCount; ++i) {
        // The page must be opened before the snapshot. The set holds the host's pixels for the
        // pages seen so far, so a page that looks exactly like an earlier one fails at the insert.
        ShowPage(i);
        const auto shot = snapshot();
        const auto host = shot.Of(*panel->hostView(), *window);
        ASSERT_FALSE(host.empty());
        EXPECT_TRUE(pages.insert(host).second) << i;
        for (int64_t tag : ButtonsOfPage(i).tools) {
            auto button = ToolButton(tag);
            ASSERT_TRUE(button) << tag;
            EXPECT_EQ(button->Image(), ToolButtonPicture(tag)) << tag;
            EXPECT_TRUE(button->Title().empty()) << tag;
        }
    }
    // The pressed tool's button looks different; its neighbour stays as it was.
    ShowPage(1);
    // Taken with the page already open, so that pressing the button is the only step between this
    // picture and the next.
    const auto before = snapshot();
    harness.Click(ToolButton(8507));
    harness.RunUntilIdle();
    ASSERT_EQ(PressedTools(), (std::vector<int64_t>{8507}));
    const auto after = snapshot();
    EXPECT_NE(before.Of(*ToolButton(8507), *window), after.Of(*ToolButton(8507), *window));
    EXPECT_EQ(before.Of(*ToolButton(8506), *window), after.Of(*ToolButton(8506), *window));

    // The strip's thread bar carries the active design's thread colours, not one flat fill.
    auto bar = doc->threadVisibilityView();
    ASSERT_TRUE(bar);
    const auto barPixels = after.Of(*bar, *window);
    const std::set<uint32_t> barColours(barPixels.begin(), barPixels.end());
    EXPECT_GT(barColours.size(), 3u);
    // Each of the active design's threads shows in it.
    for (uint64_t i = 0; i < doc->ActiveEntry()->zudizoRuzodeDesign->subDesign->GetColourCount(); ++i)
        EXPECT_GT(ViewPixelsShowing(doc->ActiveEntry()->GetThread(i).colours.front().rgb, bar.get()), 20u) << i;
    // The rulers' numbers are inked in blue.
    auto top = doc->topRuler();
    ASSERT_TRUE(top);
    const auto rulerPixels = after.Of(*top, *window);
    // Red is in the low byte and blue in the third. Grey, black and white have equal channels, so
    // asking for blue to lead red by more than 60 finds ink of a blue tone and not the ruler's
    // plain ground or ticks in grey.
    const bool blueInk = std::any_of(rulerPixels.begin(), rulerPixels.end(), [](uint32_t p) {
        const int r = int(p & 0xFF), b = int((p >> 16) & 0xFF);
        return b > r + 60;
    });
    EXPECT_TRUE(blueInk);
}

TEST_F(ModifyPanelsTest, PagesSwitchWithTheirTitlesAndARefusedPageLeavesTheOldOne)
{
    Launch({ThreeDesigns()});
    auto panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->selectedPanel(), 0);
    const char* titles[] = {"Design", "Modify", "Border", "Appliqu\u00e9", "Object"};
    // Page 0 is open at the start, so it comes last: each click is then a real change of page, and
    // the loop ends where it began, which the swap of pages 2 and 3 further down relies on.
    for (std::size_t i : {1u, 2u, 3u, 4u, 0u}) {
        ShowPage(i);
        EXPECT_EQ(panel->selectedPanel(), int64_t(i));
        EXPECT_EQ(panel->ctrlLabel()->StringValue(), titles[i]);
        EXPECT_EQ(panel->ctrlButtons()->ToolTipForSegment(i), titles[i]);
        // Exactly one view in the host shows that the old page was taken out and not merely
        // covered.
        ASSERT_EQ(panel->hostView()->Subviews().size(), 1u);
        EXPECT_EQ(panel->hostView()->Subviews()[0], panel->availablePanels()[i]->GetView());
    }
    // Each page carries its buttons, with their tool tips.
    auto strip = Doc()->controlStripView();
    for (int64_t tag : {10003, 10021, 10030, 10041, 10051, 10060, 10066}) {
        // The tags are spread over the strip and the pages, so both are searched. Pages that are
        // not on show are searched through their own views, as the host holds only the current
        // one.
        std::shared_ptr<AppKit::View> found = strip->ViewWithTag(tag);
        for (const auto& page : panel->availablePanels())
            if (auto v = page->GetView()->ViewWithTag(tag))
                found = v;
        ASSERT_TRUE(found) << tag;
        EXPECT_EQ(found->ToolTip(), *GetTooltip(tag)) << tag;
    }

    // killActive of the old page comes before setActive of the new; a refusal keeps the old.
    std::vector<std::string> log;
    // The panel gives out its page list as constant; the cast lets the test put recorders in it.
    // Page 0 is on show, so neither of the pages replaced is the active one, and no real page
    // misses its closing call.
    auto& pages = const_cast<std::vector<std::shared_ptr<AppKit::ViewController>>&>(panel->availablePanels());
    pages[2] = Foundation::Make<RecordingPage>("Two", log, std::nullopt);
    pages[3] = Foundation::Make<RecordingPage>("Three", log, false);
    ShowPage(2);
    ShowPage(3);
    // After the refusal the segment control must be back on 2 as well, although the click had
    // landed on 3; otherwise the control and the page on show would disagree.
    EXPECT_EQ(panel->selectedPanel(), 2);
    EXPECT_EQ(panel->ctrlButtons()->SelectedSegment(), 2);
    pages[3] = Foundation::Make<RecordingPage>("Three", log, true);
    ShowPage(3);
    // The refused attempt leaves no trace in the log: page Two gets no killActive until Three
    // agrees. So the new page has to be asked before the old one is closed.
    EXPECT_EQ(log, (std::vector<std::string>{"Two setActive", "Two updateUI", "Two killActive", "Three setActive", "Three updateUI"}));
}

TEST_F(ModifyPanelsTest, EveryCommandButtonShowsItsWholeTitle)
{
    Launch({ThreeDesigns()});
    auto panel = Panel();
    ASSERT_TRUE(panel);
    // The walk starts from the strip and from all the pages, open or not, so buttons of pages that
    // are not on show are measured too.
    std::vector<std::shared_ptr<AppKit::View>> roots{Doc()->controlStripView()};
    for (const auto& page : panel->availablePanels())
        roots.push_back(page->GetView());
    std::set<int64_t> seen;
    EnumerateTaggedViewsWithBlock(roots, [&](const std::shared_ptr<AppKit::View>& v, int64_t tag) {
        auto button = std::dynamic_pointer_cast<AppKit::Button>(v);
        // Views that are not buttons and tags outside 10000 to 10067 are passed over. Returning
        // true keeps the walk going; false here would cut it short, and the comparison of the two
        // sets at the end would then fail.
        if (!button || tag < 10000 || tag > 10067)
            return true;
        seen.insert(tag);
        const std::string title = button->Title();
        EXPECT_FALSE(title.empty()) << tag;
        // The title has the button's width less the inset on both sides; a wider one would be cut
        // off.
        const double room = button->Frame().size.width - 2 * AppKit::Theme::kTitleInset;
        EXPECT_LE(AppKit::Theme::MeasureText(title, button->GetTextStyle()).width, room) << tag << " " << title;
        // Whole inside its page or strip.
        const auto frame = button->Frame();
        // The part shared with the parent equals the button's frame only if the button lies wholly
        // inside. A button from 90 to 110 in a parent 100 wide shares just 10 and fails.
        EXPECT_EQ(Foundation::Intersection(button->Superview()->Bounds(), frame), frame) << tag;
        return true;
    });
    std::set<int64_t> expected;
    for (std::size_t page = 0; page < kControlPanelPageCount; ++page)
        expected.insert(ButtonsOfPage(page).commands.begin(), ButtonsOfPage(page).commands.end());
    expected.insert(ControlStripCommandTags().begin(), ControlStripCommandTags().end());
    // Equality works both ways: a listed command without a button fails, and so does a button
    // whose tag no list names.
    EXPECT_EQ(seen, expected);
}

TEST_F(ModifyPanelsTest, TheDesignPageListsFactsAndThreadsAndKeepsAnOpenEditorThroughRefreshes)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    auto design = Design();
    ASSERT_TRUE(design);
    // The second design as a beads design (the writer keeps no attachment without its record).
    doc->designList().designs.at(1)->zudizoRuzodeDesign->subDesign->SetType(Qh4::EmbSubDesignType::Beads);
    // The type was changed directly on the entry, so the page is refreshed by hand.
    design->updateUI();
    ASSERT_EQ(design->designs().size(), 3u);
    EXPECT_EQ(design->designs()[0].userIndex, "A");
    EXPECT_EQ(design->designs()[1].userIndex, "D");
    // The beads design takes a letter and uses up no number, so the last design is now 1. With the
    // file as written it is 2, as the user scenario at the end shows.
    EXPECT_EQ(design->designs()[2].userIndex, "1");
    EXPECT_EQ(doc->designList().activeDesign, 2u);
    EXPECT_EQ(design->colourCount(), 4);
    EXPECT_EQ(design->stitchCount(), int32_t(doc->ActiveEntry()->zudizoRuzodeDesign->subDesign->GetStitchCount()));
    EXPECT_EQ(design->threads().size(), 4u);
    EXPECT_GT(design->width(), 0);
    // A unit switch changes the width text at the next refresh.
    auto& settings = SharedData::configureSettings();
    // Both units are set outright, so the comparison does not depend on what the settings held
    // before. Each switch needs a refresh before the text is read. The setting goes back to metric
    // once the texts are compared.
    settings.SetIsMetric(Foundation::Value(true));
    design->updateUI();
    const std::string metric = design->widthString();
    settings.SetIsMetric(Foundation::Value(false));
    design->updateUI();
    EXPECT_NE(design->widthString(), metric);
    EXPECT_NE(design->widthTooltip(), "");
    settings.SetIsMetric(Foundation::Value(true));
    // The thread tool tip names the thread of that row.
    EXPECT_EQ(design->toolTipForCell("thread", 1), ThreadToolTip(doc->ActiveEntry()->GetThread(1)));
    // A column without tips and a row past the four threads both give an empty tip.
    EXPECT_EQ(design->toolTipForCell("effect", 1), "");
    EXPECT_EQ(design->toolTipForCell("thread", 9), "");
    // The first row's moves up and merge are disabled and do nothing; the last row's move
    // down neither.
    auto table = design->threadsTable();
    const auto before = doc->ActiveEntry()->GetThread(0).colours;
    // A tag that is not found, or is no button, also reads as disabled. That is why each of the
    // three tags is expected enabled on one row and disabled on another.
    auto enabled = [&](int64_t tag) {
        auto button = std::dynamic_pointer_cast<AppKit::Button>(design->GetView()->ViewWithTag(tag));
        return button && button->IsEnabled();
    };
    design->selectColourTableRow(0);
    EXPECT_FALSE(enabled(10058));
    EXPECT_FALSE(enabled(10059));
    EXPECT_TRUE(enabled(10057));
    design->selectColourTableRow(3);
    EXPECT_FALSE(enabled(10057));
    EXPECT_TRUE(enabled(10058));
    EXPECT_TRUE(enabled(10059));
    design->selectColourTableRow(0);
    // The actions are called directly, past their disabled buttons, so it is the actions' own
    // check of the row that is tested. Selection, first colour and number of colours must all stay
    // as they were.
    design->panelActnSelectedColourMoveUp(nullptr);
    design->panelActnSelectedColourMergeToAboveUp(nullptr);
    EXPECT_EQ(table->SelectedRow(), 0);
    design->selectColourTableRow(3);
    design->panelActnSelectedColourMoveDown(nullptr);
    EXPECT_EQ(table->SelectedRow(), 3);
    EXPECT_EQ(doc->ActiveEntry()->GetThread(0).colours, before);
    EXPECT_EQ(doc->ActiveEntry()->zudizoRuzodeDesign->subDesign->GetColourCount(), 4u);

    // The notes editor stays open through a change with flag 16, with what was typed.
    design->editNotesOrSettings();
    auto editor = design->editNotesController();
    ASSERT_TRUE(editor);
    // A megabyte of notes, in lines as a user keeps them.
    std::string typed;
    for (int line = 0; typed.size() < (1u << 20); ++line)
        typed += "Line " + std::to_string(line) + ": rethread with the blue rayon after the third stop.\n";
    editor->setNotes(typed);
    // The notice arrives while the editor holds text that has not been confirmed. The page must
    // keep the same editor, since a new one would start without what was typed.
    ObjC::BumpForDocumentChange(kChangedStitches, doc, nullptr);
    harness.RunUntilIdle();
    ASSERT_EQ(design->editNotesController(), editor);
    EXPECT_EQ(editor->notes(), typed);
    // Confirming closes the editor and carries the text on: into the document, into the page's
    // text field and into an undo step under its own name.
    editor->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(design->editNotesController());
    EXPECT_EQ(doc->txNotes().value_or(""), typed);
    EXPECT_EQ(design->notes()->StringValue(), typed);
    EXPECT_EQ(doc->GetUndoManager()->UndoActionName(), "Edit Notes");
    // The settings editor through the matrix's cells.
    auto matrix = design->ctrlNotesAndSettings();
    // Which cell is chosen first decides what the edit cell opens next: after the settings cell it
    // is the settings editor, not the notes editor. Once confirmed, the matrix must stand on the
    // settings cell again, so that the text shown and the cell agree.
    matrix->SelectCellWithTag(kSettingsCellTag);
    design->notesAndSettingsAction(matrix);
    EXPECT_FALSE(design->isEditNotesSelected());
    matrix->SelectCellWithTag(kEditNotesCellTag);
    design->notesAndSettingsAction(matrix);
    ASSERT_TRUE(design->editSettingsWC());
    // The first line makes the settings text differ from the notes, so a mix-up of the two would
    // show.
    const std::string settingsText = "hoop 2\n" + typed;
    design->editSettingsWC()->setText(settingsText);
    design->editSettingsWC()->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(doc->txSettings().value_or(""), settingsText);
    EXPECT_EQ(design->notes()->StringValue(), settingsText);
    EXPECT_EQ(doc->GetUndoManager()->UndoActionName(), "Edit Settings");
    EXPECT_EQ(matrix->SelectedTag(), kSettingsCellTag);
}

TEST_F(ModifyPanelsTest, ThumbnailsAreKeptPerEntryAndDrawStateAndEqualFreshOnes)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    auto design = Design();
    ASSERT_TRUE(design);
    // The count so far is the base for the checks below: a refresh with nothing changed must add
    // 0, a change of one entry exactly 1.
    const int made = design->thumbnailsMade();
    design->updateUI();
    EXPECT_EQ(design->thumbnailsMade(), made);
    const auto& entries = doc->designList().designs;
    ASSERT_EQ(design->designs().size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto kept = design->designs()[i].image;
        const auto fresh = DesignPanel::makeImageForDesignPlain(entries[i].get());
        ASSERT_TRUE(kept && fresh) << i;
        // Wider than 1 shows that it is not the blank picture, which would make the comparison of
        // two equal pictures worthless.
        EXPECT_GT(fresh->Size().width, 1) << i;
        // Compares the encoded pictures, so a kept thumbnail that no longer matches its design
        // fails even though it is another object anyway.
        EXPECT_EQ(kept->TIFFRepresentation(), fresh->TIFFRepresentation()) << i;
    }
    // A change of one entry makes its picture again, and only its.
    entries[2]->IncrementDesignDrawState();
    design->updateUI();
    EXPECT_EQ(design->thumbnailsMade(), made + 1);
    // The sliders show fewer stitches (and keep the selection to them): the whole-design
    // pictures stay, the command index too.
    const auto* positions = &doc->ActiveEntry()->commandPositions();
    // The draw state is noted so that the test can show it really moved with the sliders. Only
    // then does the unchanged thumbnail count mean that slider changes are told apart from changes
    // of the design. The command positions must also stay at the same address and agree in number
    // with a fresh search.
    const uint32_t drawState = doc->ActiveEntry()->designDrawState;
    doc->setSliderHi(doc->sliderRange() / 2);
    doc->setSliderLo(2);
    design->updateUI();
    EXPECT_NE(doc->ActiveEntry()->designDrawState, drawState);
    EXPECT_EQ(design->thumbnailsMade(), made + 1);
    EXPECT_EQ(&doc->ActiveEntry()->commandPositions(), positions);
    EXPECT_EQ(doc->ActiveEntry()->commandPositions().size(), FindCommandPositions(*doc->ActiveEntry()->zudizoRuzodeDesign->subDesign).size());
    // Nothing to draw: the blank 1 x 1 picture.
    CModifyDesign empty;
    empty.TakeOwnershipOfDesign(std::make_unique<Qh4::CEmbSubDesign>());
    // The list's type is spelled out because none can be deduced from a pointer and nullptr
    // together.
    for (const CModifyDesign* entry : std::initializer_list<const CModifyDesign*>{&empty, nullptr}) {
        const auto blank = DesignPanel::makeImageForDesignPlain(entry);
        ASSERT_TRUE(blank);
        EXPECT_EQ(blank->Size().width, 1);
        EXPECT_EQ(blank->Size().height, 1);
    }
}

TEST_F(ModifyPanelsTest, RestingOnAThreadRowHighlightsItsColourAfterHalfASecond)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    auto table = Design()->threadsTable();
    ASSERT_TRUE(table);
    auto window = table->GetWindow();
    ASSERT_TRUE(window);
    const auto threadColumn = uint64_t(table->ColumnWithIdentifier(kThreadColumn));
    // The middle of a cell in the table's own coordinates, so a small nudge stays inside the same
    // cell.
    auto cell = [&](uint64_t column, uint64_t row) {
        const auto r = table->FrameOfCellAtColumnRow(column, row);
        return Foundation::Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    };
    auto highlighted = [&] { return doc->ActiveEntry()->m_CachedColour; };
    std::vector<std::string> posted;
    // Notes each notice as four letters of its name, after the first three characters, and the
    // colour index, as in High2. Both observers write to one list, which keeps the order between
    // the two kinds.
    auto record = [&](const char* name) {
        return Foundation::NotificationCenter::Default().AddObserver(name, nullptr, [&posted, name](const Foundation::Notification& n) {
            const auto* info = n.userInfo.Dictionary();
            posted.push_back(std::string(name).substr(3, 4) + std::to_string(info->at(kColourIndexKey).AsInteger()));
        });
    };
    auto t1 = record(kHighLightColourNotification), t2 = record(kNormalColourNotification);
    // Entering, then moving inside row 2.
    harness.MoveMouseTo(table, cell(threadColumn, 2));
    // The nudge stays inside row 2 and must not give a second notice: the list checked further
    // down holds High2 just once.
    harness.MoveMouseTo(table, {cell(threadColumn, 2).x + 1, cell(threadColumn, 2).y});
    EXPECT_TRUE(table->mouseOverTable());
    // 0.3 seconds is short of the half second, and 0.25 more makes 0.55, just past it.
    harness.Advance(0.3);
    EXPECT_EQ(highlighted(), -1);
    harness.Advance(0.25);
    EXPECT_EQ(highlighted(), 2);
    // Row 3: the highlight of 2 ends first.
    harness.MoveMouseTo(table, cell(threadColumn, 3));
    harness.Advance(0.6);
    EXPECT_EQ(highlighted(), 3);
    EXPECT_EQ(posted, (std::vector<std::string>{"High2", "Norm2", "High3"}));
    // Another column is ignored: the highlight stays.
    harness.MoveMouseTo(table, cell(0, 1));
    harness.Advance(0.6);
    EXPECT_EQ(highlighted(), 3);
    // Below the last row: the highlight ends and nothing else lights.
    const auto last = table->RectOfRow(3);
    // Eight points under the last row but still in the thread column, so it is the missing row
    // that ends the highlight and not the column.
    harness.MoveMouseTo(table, {cell(threadColumn, 0).x, last.origin.y + last.size.height + 8});
    harness.Advance(0.6);
    EXPECT_EQ(highlighted(), -1);
    // A quick sweep and leaving highlights nothing.
    posted.clear();
    // Each row is left after 0.1 seconds, well before its half second is up. The full second after
    // leaving the window gives any wait that was not called off the time to show itself.
    for (uint64_t r : {0u, 1u, 2u}) {
        harness.MoveMouseTo(table, cell(threadColumn, r));
        harness.Advance(0.1);
    }
    harness.MoveMouse(window, {1, 1});
    harness.Advance(1);
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(table->mouseOverTable());
    // Another document's notice leaves this document alone.
    auto other = MakeModifyDocument();
    // The table now speaks for the other document, while the highlight read below is still that of
    // the first one.
    table->setDocument(other);
    table->sendHighLightDesignColourNotification(1);
    EXPECT_EQ(highlighted(), -1);
}

TEST_F(ModifyPanelsTest, TheThreadBarSplitsAtTheVisibleRangeAndRebuildsOnceAfterABurst)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    auto bar = doc->threadVisibilityView();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->buddySlider());
    EXPECT_EQ(bar->buddySlider()->Tag(), kStitchRangeSliderTag);
    auto window = doc->WindowForSheet();
    // The fractions are noted when the bar draws, so the window is drawn before they are read,
    // here and after each change of the range.
    window->Display();
    const auto& z = *doc->ActiveEntry()->zudizoRuzodeDesign;
    const float n = float(z.subDesign->GetStitchCount());
    ASSERT_TRUE(bar->lastFractions());
    // The range is divided by one more than the number of stitches: with 9 stitches, the first at
    // 1 and the last at 9 give 0.1 and 0.9.
    EXPECT_FLOAT_EQ(bar->lastFractions()->first, 1 / (n + 1));
    EXPECT_FLOAT_EQ(bar->lastFractions()->second, n / (n + 1));
    // The bar spans the slider's first to last tick.
    const auto r = bar->rectForStitchDisplay();
    ASSERT_TRUE(r);
    auto slider = bar->buddySlider();
    const auto lastTick = bar->ConvertRectFromView(slider->RectOfTickMarkAtIndex(slider->NumberOfTickMarks() - 1), slider.get());
    EXPECT_DOUBLE_EQ(r->origin.x + r->size.width, lastTick.origin.x + lastTick.size.width);
    // The sliders show the document's range; a drag of the upper one moves its end.
    EXPECT_DOUBLE_EQ(slider->MaxValue(), double(doc->sliderRange()));
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), double(doc->sliderHi()));
    const auto b = slider->Bounds();
    // Starts 9 points in from the right end, where the upper knob stands while the whole range is
    // shown, and ends in the middle. The checks only bound the result, as the exact stitch depends
    // on the slider's measurements.
    harness.Drag(slider, {b.size.width - 9, b.size.height / 2}, {b.size.width / 2, b.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_LT(doc->sliderHi(), int32_t(n));
    EXPECT_GT(doc->sliderHi(), 1);
    window->Display();
    EXPECT_LT(bar->lastFractions()->second, n / (n + 1));
    // First equal to last.
    doc->setSliderHi(doc->sliderLo());
    window->Display();
    EXPECT_FLOAT_EQ(bar->lastFractions()->second - bar->lastFractions()->first, 0.0f);
    // Two changes within half a second give one redraw.
    const int made = bar->impl().cachesMade, scheduled = bar->redrawsScheduled();
    doc->ActiveEntry()->IncrementDesignDrawState();
    // The second change starts the wait again. At 0.6 seconds the first change is more than half a
    // second old, but the second only 0.4, so nothing is scheduled yet. At 0.8 the second is 0.6
    // old, and one redraw stands for both.
    harness.Advance(0.2);
    doc->ActiveEntry()->IncrementDesignDrawState();
    harness.Advance(0.4);
    EXPECT_EQ(bar->redrawsScheduled(), scheduled);
    harness.Advance(0.2);
    EXPECT_EQ(bar->redrawsScheduled(), scheduled + 1);
    window->Display();
    EXPECT_EQ(bar->impl().cachesMade, made + 1);
    // An entry without its stitch-editor design shows the kept picture whole, half transparent.
    {
        auto entry = doc->ActiveEntry();
        // This reference keeps the design alive while the entry is without it. It is put back
        // straight after the drawing and before the checks, so an assertion that ends the test
        // early leaves the entry whole.
        const auto held = entry->zudizoRuzodeDesign;
        entry->zudizoRuzodeDesign.reset();
        auto rep = QorPlatform::Graphics::BitmapImageRep::Create(int(bar->Bounds().size.width), int(bar->Bounds().size.height), 8, 4, true,
                                                                 false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
        auto context = QorPlatform::Graphics::GraphicsContext::WithBitmapImageRep(rep);
        // Only the bar is drawn, into a bitmap of its own, so no other view has to cope with an
        // entry that has no design.
        bar->DrawRect(bar->Bounds(), *context);
        entry->zudizoRuzodeDesign = held;
        ASSERT_TRUE(bar->lastFractions());
        // Both fractions at 1 put the split at the far end, which is how the bar records that it
        // drew the picture in one piece.
        EXPECT_EQ(*bar->lastFractions(), std::make_pair(1.0f, 1.0f));
    }
    // A beads design has no bar picture; a slider with fewer than two ticks no bar.
    doc->designList().designs.at(1)->zudizoRuzodeDesign->subDesign->SetType(Qh4::EmbSubDesignType::Beads);
    doc->setActiveDesign(1);
    window->Display();
    EXPECT_FALSE(bar->impl().image);
    for (int ticks : {0, 1}) {
        slider->SetNumberOfTickMarks(ticks);
        EXPECT_FALSE(bar->rectForStitchDisplay()) << ticks;
    }
    // Nor one whose tick mark 1 stands at 1.0.
    slider->SetNumberOfTickMarks(11);
    // With the lowest and the highest value both 1, all eleven tick marks stand at 1, so there are
    // enough ticks but no length to lay a bar along.
    slider->SetMinValue(1);
    slider->SetMaxValue(1);
    EXPECT_FALSE(bar->rectForStitchDisplay());
}

TEST_F(ModifyPanelsTest, RulersCountGridSquaresFromTheHoopCentreAndRedrawForTheirOwnView)
{
    Launch({ThreeDesigns()});
    auto doc = Doc();
    auto top = doc->topRuler(), left = doc->lftRuler();
    ASSERT_TRUE(top && left);
    auto window = doc->WindowForSheet();
    auto& settings = SharedData::configureSettings();
    auto texts = [](const ModifyRulerViewH& ruler) {
        std::vector<std::string> t;
        for (const auto& n : ruler.lastNumbers())
            t.push_back(n.text);
        return t;
    };
    // 10 is a usable grid size; the other three are among those RulerGridSize reads as 5. A ruler
    // that used them as stored would have no usable step and draw no numbers.
    for (float grid : {10.0f, 0.0f, -3.0f, std::nanf("")}) {
        settings.SetNumberForKey("gridSize", Foundation::Value(double(grid)));
        window->Display();
        // RulerValues counts -2, 0, 2, but the texts have to read the same from both ends, so they
        // are 2, 0, 2: numbers left of the centre are drawn without a minus sign.
        const auto numbers = texts(*top);
        ASSERT_FALSE(numbers.empty()) << grid;
        // Symmetric round the centre, 0 in the middle, every value even.
        EXPECT_EQ(numbers, std::vector<std::string>(numbers.rbegin(), numbers.rend())) << grid;
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), "0"), numbers.end()) << grid;
        for (const auto& n : top->lastNumbers())
            EXPECT_TRUE(Foundation::Contains(top->Bounds(), n.frame.origin)) << grid;
        EXPECT_FALSE(texts(*left).empty()) << grid;
    }
    // A number the ruler's edge would cut is left out; the ones wholly inside stay put.
    settings.SetNumberForKey("gridSize", Foundation::Value(10.0));
    window->Display();
    const auto whole = top->lastNumbers();
    ASSERT_GE(whole.size(), 3u);
    const Foundation::Rect cut = whole.back().frame;
    // Puts the ruler's right edge through the middle of its last number. If that number starts at
    // 300 and is 14 wide, with bounds from 0, the ruler becomes 307 wide: the number would end at
    // 314 and has to go, those ending by 307 stay.
    top->SetFrameSize({cut.origin.x + cut.size.width / 2 - top->Bounds().origin.x, top->Frame().size.height});
    // The size is cut to a whole number, so one pixel more is added to hold a ruler of broken
    // width.
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(int(top->Bounds().size.width) + 1, int(top->Bounds().size.height) + 1, 8,
                                                             4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = QorPlatform::Graphics::GraphicsContext::WithBitmapImageRep(rep);
    top->DrawRect(top->Bounds(), *context);
    std::vector<std::string> inside;
    for (const auto& n : whole)
        if (n.frame.origin.x + n.frame.size.width <= top->Bounds().origin.x + top->Bounds().size.width)
            inside.push_back(n.text);
    EXPECT_EQ(texts(*top), inside);
    // Exactly one number may go missing, which shows that the cut really fell inside the last one
    // and touched no other.
    EXPECT_EQ(inside.size(), whole.size() - 1);
    // Another view's zoom notice is ignored; the ruler's own view redraws it.
    const int redraws = top->zoomRedraws();
    auto stranger = Foundation::Make<AppKit::View>();
    Notifications::g_ViewDidZoomOrScroll.Notify(stranger.get());
    EXPECT_EQ(top->zoomRedraws(), redraws);
    doc->mainView()->ZoomInWithDefault();
    EXPECT_GT(top->zoomRedraws(), redraws);
}

TEST_F(ModifyPanelsTest, AUserChoosesADesignHidesMovesAndMergesColoursEditsNotesAndSaves)
{
    const std::string path = ThreeDesigns();
    Launch({path});
    auto doc = Doc();
    auto design = Design();
    ASSERT_TRUE(design);
    // The list numbers the designs and marks the alignment design; the facts are the active one's.
    ASSERT_EQ(design->designs().size(), 3u);
    EXPECT_EQ(design->designs()[0].userIndex, "A");
    EXPECT_EQ(design->designs()[1].userIndex, "1");
    EXPECT_EQ(design->designs()[2].userIndex, "2");
    EXPECT_EQ(design->colourCount(), 4);
    EXPECT_EQ(design->threads().size(), 4u);
    EXPECT_FALSE(design->widthString().empty());
    EXPECT_FALSE(design->heightString().empty());
    EXPECT_EQ(design->notes()->StringValue(), "");
    // A click on the second item makes it active.
    auto list = design->collectionView();
    // The click lands in the middle of the item's frame, as a user's would, so the list's own hit
    // testing chooses the design and no setter is called.
    const auto frame = list->FrameForItemAtIndex(1);
    harness.ClickAt(list, {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    harness.RunUntilIdle();
    ASSERT_EQ(doc->designList().activeDesign, 1u);
    EXPECT_EQ(design->colourCount(), 3);
    EXPECT_EQ(design->notes()->StringValue(), "first notes");
    // A check box hides its colour at once: it leaves the view.
    auto table = design->threadsTable();
    ASSERT_EQ(design->threads().size(), 3u);
    const uint32_t hidden = design->threads()[1].threadData.colours.front().rgb;
    const size_t shown = ViewPixelsShowing(hidden);
    // Enough pixels must show at first for the comparison with half of them to mean something.
    ASSERT_GT(shown, 100u);
    // Column 0 holds the check boxes. The same spot is clicked again later to bring the colour
    // back, so the steps after it work on a design with all colours visible.
    const auto box = table->FrameOfCellAtColumnRow(0, 1);
    harness.ClickAt(table, {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->ActiveEntry()->zudizoRuzodeDesign->colourVisibility.at(1));
    // The document and the page keep the state separately, so both are checked.
    EXPECT_FALSE(design->threads().at(1).isChecked);
    // The last design has a block of the same colour, smaller; the hidden one is gone.
    EXPECT_LT(ViewPixelsShowing(hidden), shown / 2);
    harness.ClickAt(table, {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_TRUE(doc->ActiveEntry()->zudizoRuzodeDesign->colourVisibility.at(1));
    // Resting on a thread row lights its colour in the view.
    const size_t unlit = ViewPixelsShowing(kHighlightColour);
    const auto swatch = table->FrameOfCellAtColumnRow(uint64_t(table->ColumnWithIdentifier(kThreadColumn)), 2);
    harness.MoveMouseTo(table, {swatch.origin.x + swatch.size.width / 2, swatch.origin.y + swatch.size.height / 2});
    harness.Advance(0.6);
    harness.RunUntilIdle();
    EXPECT_EQ(doc->ActiveEntry()->m_CachedColour, 2);
    EXPECT_GT(ViewPixelsShowing(kHighlightColour), unlit + 100);
    // Leaving the table ends the highlight, which clears the view before the colours are moved.
    harness.MoveMouse(table->GetWindow(), {1, 1});
    harness.Advance(0.6);
    harness.RunUntilIdle();
    EXPECT_EQ(doc->ActiveEntry()->m_CachedColour, -1);
    // Move the first colour down with its button, then merge the last into the one above.
    const auto colours = [&] {
        std::vector<uint32_t> c;
        for (const auto& t : design->threads())
            c.push_back(t.threadData.colours.front().rgb);
        return c;
    };
    // Calling the three colours a, b and c: moving the first one down gives b, a, c, and the
    // selection follows it to row 1. Merging row 2 into the one above gives b, a; the upper row's
    // colour stays and c is gone.
    const auto start = colours();
    design->selectColourTableRow(0);
    harness.RunUntilIdle();
    auto page = design->GetView();
    harness.Click(std::dynamic_pointer_cast<AppKit::View>(page->ViewWithTag(10057)));
    harness.RunUntilIdle();
    EXPECT_EQ(colours(), (std::vector<uint32_t>{start[1], start[0], start[2]}));
    EXPECT_EQ(table->SelectedRow(), 1);
    design->selectColourTableRow(2);
    harness.RunUntilIdle();
    harness.Click(std::dynamic_pointer_cast<AppKit::View>(page->ViewWithTag(10059)));
    harness.RunUntilIdle();
    EXPECT_EQ(colours(), (std::vector<uint32_t>{start[1], start[0]}));
    // Notes through their sheet.
    auto matrix = design->ctrlNotesAndSettings();
    matrix->SelectCellWithTag(kEditNotesCellTag);
    design->notesAndSettingsAction(matrix);
    ASSERT_TRUE(design->editNotesController());
    design->editNotesController()->setNotes("rethreaded");
    design->editNotesController()->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(design->notes()->StringValue(), "rethreaded");
    // Through the five pages; a tool button presses its tool and a menu choice moves it.
    const char* titles[] = {"Design", "Modify", "Border", "Appliqu\u00e9", "Object"};
    // The round ends on page 1, because the tool button clicked next belongs to that page.
    for (std::size_t i : {1u, 2u, 3u, 4u, 1u}) {
        ShowPage(i);
        EXPECT_EQ(Panel()->ctrlLabel()->StringValue(), titles[i]);
    }
    harness.Click(ToolButton(8507));
    harness.RunUntilIdle();
    EXPECT_EQ(PressedTools(), (std::vector<int64_t>{8507}));
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Get Length"));
    harness.RunUntilIdle();
    EXPECT_EQ(PressedTools(), (std::vector<int64_t>{8560}));
    ShowPage(0);
    EXPECT_EQ(Panel()->ctrlLabel()->StringValue(), titles[0]);
    // Saved and read back.
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Reads the file from disk apart from the open document, so what is checked is what was saved.
    // The alignment design was written second but comes back first, as in the list, which puts the
    // edited design at index 1.
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(path).wstring(), {});
    ASSERT_FALSE(saved.failed);
    ASSERT_EQ(saved.designs.size(), 3u);
    EXPECT_EQ(saved.designs[0].design->GetType(), Qh4::EmbSubDesignType::AlignmentFirst);
    const auto& edited = *saved.designs[1].design;
    ASSERT_EQ(edited.GetColourCount(), 2u);
    EXPECT_EQ(edited.GetColour(0).colours.front().rgb, start[1]);
    EXPECT_EQ(edited.GetColour(1).colours.front().rgb, start[0]);
    // The edited notes must be on the design that was active, in place of the "first notes" the
    // file began with.
    EXPECT_EQ(edited.GetDesignText(Qh4::EmbTextType::Notes, {}), "rethreaded");
}

} // namespace
