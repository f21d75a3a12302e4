// The thread colour pages of the photo-stitch and quick-create assistants, each inside a
// real assistant window with stand-in pages under the other keys, over a picture of four
// flat colours and thread charts made here: the first extraction, colours picked by
// clicking the shown picture, remove, reorder, edit, apply and reset, manufacturers
// (one without threads), the background options, the picture options sheet, the forward
// button and where each page's Continue and Go Back lead; a picture of each page.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseThreadColorsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAChooseThreadColorsPage.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/PictureOptionWinController.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/Assistants/tests/PageTestScreen.h"

#include "Databases/ThreadLookup.h"
#include "Graphics/ColourWords.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ImageToDesignTest {
// Found by the comparisons of gtest and of the standard library.
inline bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
// Converting each channel to int makes a byte-sized channel print as a number rather than as a
// character, so a failed comparison shows yellow as 230/230/20.
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << int(c.r) << "/" << int(c.g) << "/" << int(c.b); }
} // namespace ImageToDesignTest

namespace {

using namespace QorPlatform::AppKit;
using PictureAssistantTest::Bitmap;
using namespace ImageToDesignTest;
using AssistantTests::RecordingPage;
using QorPlatform::Foundation::IndexSet;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Value;
using Image = QorPlatform::Graphics::Image;

// The chart the assistants start with: both manufacturer tests expect it as the selected title of
// a freshly opened page. The thread sheet helper also picks its threads from this chart.
constexpr const char* kChart = "Robison-Anton Rayon 40";
constexpr const char* kSecondChart = "Second Chart 40";
// Installed without a single thread. The two pages treat it differently: photo stitch falls back
// to the first chart, while quick create keeps the list it had.
constexpr const char* kEmptyChart = "Empty Chart 40";
constexpr QorPlatform::Foundation::Size kPageSize{560, 400};

// Four saturated colours, each a quarter of the picture from the left: yellow, green,
// red, blue, which is also their order lightest first.
const std::vector<Rgb>& Four()
{
    // A function-local static, so the returned reference stays valid between calls. The order
    // matters in three ways: it places the stripes, it is the expected order of an extraction, and
    // it is what the Colour values index.
    static const std::vector<Rgb> colours = {{230, 230, 20}, {20, 200, 20}, {230, 20, 20}, {20, 20, 230}};
    return colours;
}
// Four stripes of 200 pixels each. The 4:3 shape is also that of the 100 by 75 design size the
// tests use.
constexpr uint32_t kW = 800, kH = 600;
// Each value is an index into Four() and, as long as a freshly extracted list is unedited, also
// the row of that colour in the table. Tests use it in both roles, so the values must stay in step
// with Four().
enum Colour { kYellow = 0, kGreen = 1, kRed = 2, kBlue = 3 };

// A window pixel of the shown picture: strongly coloured, unlike the checkerboard.
bool OfPicture(uint32_t argb)
{
    // The spread between the strongest and weakest channel separates colour from grey. Yellow, red
    // and blue give 230 - 20 = 210 and green gives 200 - 20 = 180, while a grey pixel gives 0. A
    // new test colour needs a spread above 150 to be found.
    const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 150;
}

// Only the first colour of a thread counts here. A thread without colours gives 0, which equals
// none of the four test colours and so fails a comparison instead of crashing on front().
uint32_t ThreadRgb(const QorSoftware::Qh4::CEmbThread& t) { return t.colours.empty() ? 0 : t.colours.front().rgb; }
// Threads keep red in the lowest byte, so red {230, 20, 20} becomes 0x1414E6. The colour range of
// the helper has red on top instead and is compared without this function.
uint32_t Bgr(const Rgb& c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

// The picture's colours of a photo-stitch row, read back as bytes.
Rgb OriginalOf(const I2DThreadItem& item)
{
    const auto c = QorSoftware::Graphics::NSColorToRGBA(&item.originalColor());
    return {c.red, c.green, c.blue};
}

// Shared ground for the tests of both pages. A document window carries the assistant as a sheet;
// Open builds that assistant around one real page, and the other helpers reach its controls by
// identifier. A test may open several assistants in turn if it ends each sheet before the next
// Open.
class ThreadColorsTest : public Headless::HeadlessTest {
protected:
    ThreadColorsTest()
    {
        // The members are constructed before this body runs, so the test home and the thread
        // database are already there when the lookup is installed.
        QorSoftware::Data::InstallThreadLookup();
        document = Make<Window>(MakeRect(40, 40, 1000, 760));
        document->MakeKeyAndOrderFront();
    }
    ~ThreadColorsTest() override
    {
        // Tests that loop over cases end their sheet themselves, and a test that stops early may
        // not have an assistant yet. Only a sheet still attached is ended here.
        if (assistant && document->AttachedSheet() == assistant->GetWindow())
            document->EndSheet(assistant->GetWindow(), 0);
        // Work queued by the ended sheet runs while the assistant still exists; releasing it comes
        // after.
        harness.RunUntilIdle();
        assistant.reset();
        // The lookup factory is set through a free function and not held by the fixture, so it
        // must be cleared by hand. This happens before the database member is destroyed, which
        // follows once this body is done.
        QorSoftware::Data::SetThreadLookupFactory({});
    }

    // The assistant on the document with a stand-in for each key and the page at its
    // place, showing the page.
    void Open(const std::shared_ptr<QorAssistantPage>& page, const std::vector<const char*>& keys)
    {
        // Replaces the assistant of an earlier call. The caller has to end the earlier sheet
        // first, because the destructor knows only the latest assistant.
        assistant = Make<QorAssistantWindow>("Assistant", false);
        // Stays -1 when the page's key is not in the list, which the assertion below the loop
        // turns into a failure instead of an activation of a wrong page.
        int64_t index = -1;
        for (const char* key : keys) {
            if (key == page->key()) {
                // The number of pages before adding is the zero-based place of the new one: 1 in
                // the photo-stitch keys and in the given-picture keys, 4 in the normal
                // quick-create keys.
                index = int64_t(assistant->assistantPages().size());
                assistant->addPage(page);
            } else {
                assistant->addPage(Make<RecordingPage>(log, key, kPageSize), true);
            }
        }
        // ASSERT_ macros return from the function they stand in, which is why this helper and the
        // others using them return void.
        ASSERT_GE(index, 0);
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        // Activation follows BeginSheet, so the assistant's window is already up on the document
        // when the page starts its first extraction and shows a progress sheet of its own.
        assistant->activatePage(index);
        // The progress sheet of an extraction ends on the next passes.
        harness.RunUntilIdle();
        ASSERT_EQ(assistant->currentPage(), page);
    }
    Window& Sheet() { return *assistant->GetWindow(); }
    // Searches the assistant's window only; controls of a sheet on top of it, such as the picture
    // options, are looked up through the harness with that sheet's window. Buttons carry their
    // action as identifier, fields and check boxes the name of the page value they show.
    std::shared_ptr<View> Find(const char* identifier) { return harness.ViewWithIdentifier(Sheet(), identifier); }
    void Press(const char* action)
    {
        // The cast gives null both for a missing view and for one that is not a button, and the
        // message names the action in either case.
        auto button = std::dynamic_pointer_cast<Button>(Find(action));
        ASSERT_TRUE(button) << action;
        harness.Click(button);
        // A command may start an extraction, which finishes on later passes of the run loop.
        // Checks right after the click would otherwise see the old list.
        harness.RunUntilIdle();
    }
    // The third button is the way forward and the second the way back; the tests click them under
    // these numbers.
    bool ForwardEnabled() { return assistant->button3()->IsEnabled(); }
    // Presses where the source preview shows the middle of a colour's stripe.
    void ClickColour(ChooseThreadColorsPage& page, Colour colour)
    {
        auto source = page.sourcePreview();
        ASSERT_TRUE(source);
        // The preview may scale and centre the picture, so its place is measured from what the
        // window really shows. A width of 0 means that no picture pixel was found.
        const auto shown = PageTests::ShownPicture(Sheet(), *source, OfPicture);
        ASSERT_GT(shown.size.width, 0);
        // The middle of a stripe is as far from its neighbours as possible. In picture pixels that
        // is x = 100, 300, 500 or 700 for yellow, green, red and blue, at y = 300, and this is
        // then turned into a point of the view.
        harness.ClickAt(source, PageTests::ShownPicturePoint(*source, shown, kW, kH, (int(colour) + 0.5) * kW / 4, kH / 2.0));
        harness.RunUntilIdle();
    }
    void ChooseManufacturer(const std::string& name)
    {
        auto popUp = std::dynamic_pointer_cast<PopUpButton>(Find("ctrlManufacturer"));
        ASSERT_TRUE(popUp);
        ASSERT_TRUE(popUp->SelectItemWithTitle(name)) << name;
        // The item is selected from code and not by a user's click, so the action that tells the
        // page is sent explicitly.
        popUp->SendAction();
        harness.RunUntilIdle();
    }
    // Picks the chart's thread of the serial number in the open selector sheet and ends it.
    void EndSelector(ChooseThreadColorsPage& page, const char* serial, long code)
    {
        // The code is the result the sheet ends with: 1 stands for OK and 0 for Cancel. A null
        // serial leaves the selector without a choice, which lets a test press OK with nothing
        // picked.
        auto selector = page.threadSelector();
        ASSERT_TRUE(selector);
        if (serial) {
            selector->setSelectedManufacturerByName(std::string(kChart));
            selector->setThreadIndexBySerialNumber(serial);
            // Fails at once if the chart has no thread of that number. Otherwise an OK that
            // changes nothing could not be told from a wrong serial.
            ASSERT_TRUE(selector->selectedThread());
        }
        Sheet().EndSheet(Sheet().AttachedSheet(), code);
        harness.RunUntilIdle();
        // The page must have let go of both the sheet and its selector, so that the next Edit
        // opens a new one.
        EXPECT_FALSE(Sheet().AttachedSheet());
        EXPECT_FALSE(page.threadSelector());
    }
    std::vector<std::string> WritePng(const char* name)
    {
        // Written into the harness's own folder first, so the test leaves nothing elsewhere unless
        // the environment variable asks for a copy.
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / name).string();
        EXPECT_TRUE(harness.WriteSnapshotPng(Sheet(), path));
        // The folder named by the variable has to exist: copy_file creates no folders, and this
        // overload reports a failure by throwing. An earlier copy of the same name is replaced.
        if (const char* keep = std::getenv("QOR_PICTUREASSISTANTS_SNAPSHOT_DIR"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return {path};
    }

    // Declaration order is construction order, so the test home comes before the database and is
    // destroyed after it.
    PictureAssistantTest::TestHome home{"thread-colors"};
    // The first two charts hold threads made from the same four colours, so each stripe has an
    // exact match in both. Changing between them alters only the manufacturer name of a thread,
    // not its colour.
    PickersTest::ThreadDbFixture db{{{kChart, false, ChartThreads(kChart, Four())},
                                    {kSecondChart, false, ChartThreads(kSecondChart, Four())},
                                    {kEmptyChart, false, {}}}};
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<Window> document;
    // Null until Open; the destructor relies on that.
    std::shared_ptr<QorAssistantWindow> assistant;
};

// ---- photo stitch

const std::vector<const char*> kPhotoStitchKeys = {"PSADesignSizePage", "PSAChooseThreadColorsPage", "PSAOptionsPage",
                                                   "PSAColorTileOptionsPage", "PSALinearOptionsPage"};

// Builds a photo-stitch model that already has its picture and shows the colour page on it. The
// picture is given as the effects output, so none of the earlier steps has to run.
class PSAThreadColorsTest : public ThreadColorsTest {
protected:
    // Makes a new model, page and assistant with each call. Without a picture the four stripes are
    // used; the type decides between the picture's own colours and a fixed palette.
    void Show(uint64_t type = PSAModel::kColour, const Bitmap* picture = nullptr)
    {
        model = Make<PSAModel>(PSAModel::Size{100, 75});
        model->setType(type);
        const auto stripes = Stripes(Four(), kW, kH);
        model->setPictureEffectsOutput(ImageOf(picture ? *picture : *stripes));
        // The extraction works from the design size preview, so a model without one would leave
        // the list empty and later checks would fail far from the cause.
        ASSERT_NE(model->designSizePreviewImage(), nullptr);
        page = Make<PSAChooseThreadColorsPage>(model);
        Open(page, kPhotoStitchKeys);
    }
    // Reads the colours the rows were made from, not those of their threads. The two part ways
    // once a row's thread has been edited.
    std::vector<Rgb> Originals()
    {
        std::vector<Rgb> out;
        for (const auto& item : model->threadList())
            out.push_back(OriginalOf(*item));
        return out;
    }
    std::shared_ptr<PSAModel> model;
    std::shared_ptr<PSAChooseThreadColorsPage> page;
};

TEST_F(PSAThreadColorsTest, NamesItselfAndLinksBothPreviewsForZooming)
{
    Show();
    EXPECT_EQ(page->key(), "PSAChooseThreadColorsPage");
    EXPECT_EQ(page->nibName(), "PSAChooseThreadColorsPage");
    EXPECT_EQ(page->title(), QorSoftware::Localization::ProgramLocalizedString("Choose Thread Colors"));
    EXPECT_EQ(page->helpID(), std::optional<std::string>("ZizidUzavevAssistant_ChooseThreadColors"));
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "ZizidUzavevAssistant_ChooseThreadColors");
    // Both previews carry the same identifier, which is what ties them together for zooming.
    for (const auto& view : {page->sourcePreview(), page->outputPreview()}) {
        ASSERT_TRUE(view);
        EXPECT_EQ(view->ZoomBuddyIdentifier(), "PSAChooseThreadColorsPageZoomBuddy");
    }
    std::vector<std::string> names;
    for (const auto& m : page->manufacturers())
        names.push_back(m->description());
    // Checks that the test charts are among the manufacturers and leaves room for others in the
    // list.
    for (const char* chart : {kChart, kSecondChart, kEmptyChart})
        EXPECT_NE(std::find(names.begin(), names.end(), chart), names.end()) << chart;
    auto popUp = std::dynamic_pointer_cast<PopUpButton>(Find("ctrlManufacturer"));
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->TitleOfSelectedItem(), kChart);
}

TEST_F(PSAThreadColorsTest, FirstActivationExtractsTheColoursOnceAndAgainAfterANewPicture)
{
    Show();
    EXPECT_EQ(Originals(), Four()) << "the picture's colours, lightest first";
    ASSERT_EQ(page->threadsAC()->ArrangedObjects().size(), 4u);
    // The table row holds the very object of the model's list and not a copy, so a changed item is
    // seen from both sides.
    EXPECT_EQ(page->threadsAC()->ArrangedObjects()[2].As<I2DThreadItem>(), model->threadList()[2]);
    // Exact equality is possible because the chart was made from these colours; with a real chart
    // the nearest thread would differ a little.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ThreadRgb(model->threadList()[i]->ti()->embThread()), Bgr(Four()[i])) << i;
    EXPECT_EQ(page->colorCount(), 4);
    // Unlike the quick-create page, which selects its first row, this page starts without a
    // selection.
    EXPECT_TRUE(page->selectedThreadIndex().Empty());
    ASSERT_NE(model->threadColorsImage(), nullptr);
    EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
    EXPECT_EQ(page->sourcePreview()->photoInput(), model->designSizePreviewImage());
    EXPECT_TRUE(ForwardEnabled());

    // Away and back: the list is kept.
    const auto first = model->threadList();
    Press("onRemoveColorPressed:"); // nothing selected: nothing happens
    harness.Click(assistant->button2());
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), page);
    EXPECT_EQ(model->threadList(), first);

    // A new picture upstream drops the thread colours picture: extracted again.
    model->rotatedImageHasChanged();
    const auto two = Stripes({Four()[kGreen], Four()[kBlue]}, kW, kH);
    model->setPictureEffectsOutput(ImageOf(*two));
    // The new picture does not reach the list by itself in this test; leaving and entering the
    // page is what starts the second extraction.
    harness.Click(assistant->button2());
    harness.Click(assistant->button3());
    harness.RunUntilIdle();
    EXPECT_EQ(Originals(), (std::vector<Rgb>{Four()[kGreen], Four()[kBlue]}));
    EXPECT_EQ(page->colorCount(), 2);
    EXPECT_EQ(page->threadsAC()->ArrangedObjects().size(), 2u);
}

TEST_F(PSAThreadColorsTest, PickingAListedColourSelectsItsRowAndAnotherAddsItsThread)
{
    Show();
    EXPECT_FALSE(page->isPickingColor());
    Press("onPickColorPressed:");
    ASSERT_TRUE(page->isPickingColor());
    // Picking works by making the page the controller of the source preview, through which clicks
    // on the picture arrive. Switching it off takes the controller away again.
    EXPECT_EQ(page->sourcePreview()->controller(), page);
    EXPECT_EQ(Sheet().FirstResponder(), page->sourcePreview());

    ClickColour(*page, kRed);
    // The list is still in the order of Four(), so the colour's value is its row: red is row 2.
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(kRed)));
    EXPECT_EQ(model->threadList().size(), 4u) << "nothing added";
    ClickColour(*page, kGreen);
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(kGreen)));

    // Removed, then picked again: appended with its nearest thread.
    const auto before = model->threadColorsImage();
    // Row 1, green, is selected from the click before. After the removal red moves up from row 2
    // to row 1, and the selection stays on index 1.
    Press("onRemoveColorPressed:");
    EXPECT_EQ(Originals(), (std::vector<Rgb>{Four()[kYellow], Four()[kRed], Four()[kBlue]}));
    EXPECT_EQ(page->threadsAC()->ArrangedObjects().size(), 3u);
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(1))) << "the row that took its place";
    EXPECT_EQ(page->colorCount(), 3);
    // A different image object shows that the picture in thread colours was made anew for the
    // shorter list.
    EXPECT_NE(model->threadColorsImage(), before);
    EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
    ClickColour(*page, kGreen);
    // A picked colour goes to the end and is not sorted in by lightness: green was row 1 and is
    // now row 3.
    EXPECT_EQ(Originals(), (std::vector<Rgb>{Four()[kYellow], Four()[kRed], Four()[kBlue], Four()[kGreen]}));
    EXPECT_EQ(ThreadRgb(model->threadList()[3]->ti()->embThread()), Bgr(Four()[kGreen]));
    EXPECT_EQ(page->colorCount(), 4);

    // Picking off: a click adds and selects nothing.
    Press("onPickColorPressed:");
    EXPECT_FALSE(page->isPickingColor());
    EXPECT_EQ(page->sourcePreview()->controller(), nullptr);
    // Cleared by hand, since the row selected by the last pick would hide whether the click
    // selected something.
    page->setSelectedThreadIndex(IndexSet());
    ClickColour(*page, kRed);
    EXPECT_TRUE(page->selectedThreadIndex().Empty());
    EXPECT_EQ(model->threadList().size(), 4u);
}

TEST_F(PSAThreadColorsTest, RemoveAllNeedsExactlyOneSelectedRowAndEmptyListStopsTheAssistant)
{
    Show();
    // Both remove commands are tried against the same two selected rows, and neither may touch the
    // list.
    page->setSelectedThreadIndex(IndexSet{0, 2});
    Press("onRemoveAllColorsPressed:");
    Press("onRemoveColorPressed:");
    EXPECT_EQ(model->threadList().size(), 4u) << "two rows selected: nothing happens";
    // One selected row is enough to enable Remove All, which then clears the whole list and not
    // just row 3.
    page->setSelectedThreadIndex(IndexSet(uint64_t(3)));
    Press("onRemoveAllColorsPressed:");
    EXPECT_TRUE(model->threadList().empty());
    EXPECT_TRUE(page->threadsAC()->ArrangedObjects().empty());
    EXPECT_EQ(page->colorCount(), 0);
    EXPECT_FALSE(ForwardEnabled());
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage(), page) << "no way on without thread colours";
    // Reset brings the colours and the way on back.
    Press("onResetPressed:");
    EXPECT_EQ(model->threadList().size(), 4u);
    EXPECT_TRUE(ForwardEnabled());
}

TEST_F(PSAThreadColorsTest, ApplyReducesToTheCountExceptForTheFixedPalettesAndResetExtractsAgain)
{
    // The colour type extracts the picture's four colours and can be reduced, here to 2. Sepia and
    // monochrome bring 7 and 11 entries of their own whatever the picture holds, so Apply with 3
    // or 2 leaves them at 7 and 11.
    const struct {
        uint64_t type;
        size_t activated;
        int64_t applied;
        size_t afterApply;
    } cases[] = {{PSAModel::kColour, 4, 2, 2}, {PSAModel::kSepia, 7, 3, 7}, {PSAModel::kMonochrome, 11, 2, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Show(c.type);
        EXPECT_EQ(model->threadList().size(), c.activated);
        EXPECT_EQ(page->colorCount(), int64_t(c.activated)) << "whatever the field showed";
        auto field = std::dynamic_pointer_cast<TextField>(Find("colorCount"));
        ASSERT_TRUE(field);
        ASSERT_TRUE(Sheet().MakeFirstResponder(field));
        // Command-A selects the old number so that typing replaces it. Without this, the typed
        // digit would join the number already there.
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(std::to_string(c.applied));
        Press("onApplyPressed:");
        EXPECT_EQ(model->threadList().size(), c.afterApply);
        // The field shows the real length of the list afterwards, not what was typed: for sepia
        // the typed 3 turns back into 7.
        EXPECT_EQ(page->colorCount(), int64_t(c.afterApply));
        EXPECT_EQ(page->threadsAC()->ArrangedObjects().size(), c.afterApply);
        EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
        Press("onResetPressed:");
        EXPECT_EQ(model->threadList().size(), c.activated);
        EXPECT_EQ(page->colorCount(), int64_t(c.activated));
        // Show builds another assistant for the next type, and the document's sheet has to be free
        // for it.
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

TEST_F(PSAThreadColorsTest, AnotherManufacturerMatchesEveryColourAgainAndOneWithoutThreadsFallsBack)
{
    Show();
    // The order of the cases counts. The second chart is in use when the empty one is chosen, yet
    // the threads then come from the first chart, so this is a real fallback and not the old list
    // left standing.
    const struct {
        const char* chosen;
        const char* matched;
    } cases[] = {{kSecondChart, kSecondChart}, {kEmptyChart, kChart}, {kChart, kChart}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ChooseManufacturer(c.chosen);
        ASSERT_TRUE(model->imageToDesignHelper()->defaultManufacturer());
        // The helper remembers the chosen manufacturer even when its threads could not be used and
        // another chart supplied them.
        EXPECT_EQ(model->imageToDesignHelper()->defaultManufacturer()->description(), c.chosen);
        ASSERT_EQ(model->threadList().size(), 4u);
        // Only the threads are matched anew; the picture colours and their order stay.
        EXPECT_EQ(Originals(), Four());
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(model->threadList()[i]->ti()->embThread().manufacturerName, c.matched) << i;
            EXPECT_EQ(ThreadRgb(model->threadList()[i]->ti()->embThread()), Bgr(Four()[i])) << i;
        }
        EXPECT_EQ(page->threadsAC()->ArrangedObjects()[0].As<I2DThreadItem>(), model->threadList()[0]);
        EXPECT_EQ(page->colorCount(), 4);
        EXPECT_TRUE(ForwardEnabled());
    }
}

TEST_F(PSAThreadColorsTest, EditSheetChangesTheThreadOnlyOnOKAndTheRowKeepsItsColour)
{
    Show();
    // A row clicked in the table, then Edit.
    auto table = std::dynamic_pointer_cast<TableView>(Find("threadTableView"));
    ASSERT_TRUE(table);
    // The point is taken from the row's own rectangle, 9 below its upper edge, so it follows the
    // table's layout instead of a fixed position.
    harness.ClickAt(table, QorPlatform::Foundation::Point{20, table->RectOfRow(1).origin.y + 9});
    harness.RunUntilIdle();
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(1)));
    EXPECT_FALSE(page->threadSelector()) << "a double click is the quick-create page's";
    Press("onEditColorPressed:");
    ASSERT_TRUE(page->threadSelector());
    ASSERT_TRUE(page->threadSelector()->initialThread());
    // Green is the second colour and was matched to the second thread of the chart, so the sheet
    // must open with that one.
    EXPECT_EQ(page->threadSelector()->initialThread()->serialNumber, "1002");
    // A thread is chosen here, but the sheet ends with 0, so the choice has to be dropped.
    EndSelector(*page, "1010", 0); // Cancel
    EXPECT_EQ(model->threadList()[1]->ti()->embThread().serialNumber, "1002");
    Press("onEditColorPressed:");
    EndSelector(*page, nullptr, 1); // OK without a chosen thread
    EXPECT_EQ(model->threadList()[1]->ti()->embThread().serialNumber, "1002");

    Press("onEditColorPressed:");
    EndSelector(*page, "1010", 1);
    EXPECT_EQ(model->threadList()[1]->ti()->embThread().serialNumber, "1010");
    // An edit replaces the thread and leaves the picture colour alone. Picking relies on that
    // colour to find the row again.
    EXPECT_EQ(OriginalOf(*model->threadList()[1]), Four()[kGreen]);
    EXPECT_EQ(model->threadList().size(), 4u);
    // The row is still found by the colour it was made from.
    page->setSelectedThreadIndex(IndexSet());
    Press("onPickColorPressed:");
    ClickColour(*page, kGreen);
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(1)));
    EXPECT_EQ(model->threadList().size(), 4u);
}

TEST_F(PSAThreadColorsTest, ContinueLeadsToTheOptionPageOfTheTypeAndGoBackToTheDesignSize)
{
    const struct {
        uint64_t type;
        const char* forward;
    } cases[] = {{PSAModel::kColour, "PSAOptionsPage"},
                 {PSAModel::kSepia, "PSAOptionsPage"},
                 {PSAModel::kMonochrome, "PSAOptionsPage"},
                 {PSAModel::kColourTile, "PSAColorTileOptionsPage"},
                 // Never shown for linear stitching: the window would go on in order.
                 {PSAModel::kLinear, "PSAOptionsPage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Show(c.type);
        // False means the page leads on by itself, true leaves the next step to the window. For
        // linear stitching the window then takes the following key in the list, which is
        // PSAOptionsPage.
        EXPECT_EQ(page->nextPagePressed(), c.type == PSAModel::kLinear);
        // The direct call above may already have moved the assistant on, so the page is shown
        // again before the real button is tried. Index 1 is its place in the photo-stitch keys.
        assistant->activatePage(1);
        harness.Click(assistant->button3());
        harness.RunUntilIdle();
        ASSERT_TRUE(assistant->currentPage());
        EXPECT_EQ(assistant->currentPage()->key(), c.forward);
        assistant->activatePage(1);
        harness.RunUntilIdle();
        harness.Click(assistant->button2());
        EXPECT_EQ(assistant->currentPage()->key(), "PSADesignSizePage");
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

// ---- quick create

const std::vector<const char*> kNormalKeys = {"QCASelectMethodPage",       "QorPageChoosePicture",
                                              "QorPageRotateCropPicture",  "QCADesignSizePage",
                                              "QCAChooseThreadColorsPage", "QCAStitchOptionsPage",
                                              "QCAOutlinePage",            "QCAMonochromeTresholdPage",
                                              "QCATraceOptionsPage",       "QCABorderOptionsPage"};
// With the picture given there is nothing to choose, crop or size, so those three pages are left
// out and the colour page directly follows the method page.
const std::vector<const char*> kGivenPictureKeys = {"QCASelectMethodPage",       "QCAChooseThreadColorsPage",
                                                    "QCAStitchOptionsPage",      "QCAOutlinePage",
                                                    "QCAMonochromeTresholdPage", "QCATraceOptionsPage",
                                                    "QCABorderOptionsPage"};

// Builds the quick-create model and shows its colour page. This page keeps a list of its own,
// which the model's helper and the table copy, so the fixture also has a check that the copies
// agree.
class QCAThreadColorsTest : public ThreadColorsTest {
protected:
    // Meant for the mode with a given picture. It sets no crop rectangle, which the normal mode
    // needs to have a picture at all; the test of the page order prepares that mode itself.
    void Show(const Bitmap* picture = nullptr, int32_t mode = QCAModel::kModeGivenPicture)
    {
        model = QCAModel::Create(mode);
        model->setInitialOutputDesignSize({100, 75});
        model->setType(QCAModel::kEmbroidery);
        const auto stripes = Stripes(Four(), kW, kH);
        model->pictureModel()->setOriginalImage(ImageOf(picture ? *picture : *stripes));
        page = Make<QCAChooseThreadColorsPage>(model);
        // The keys must suit the mode, since the two modes have different pages before this one.
        Open(page, mode == QCAModel::kModeGivenPicture ? kGivenPictureKeys : kNormalKeys);
    }
    // The list as colours, in order.
    std::vector<Rgb> Colours()
    {
        std::vector<Rgb> out;
        for (const auto& entry : page->threadCollection().m_threads)
            out.push_back({entry->color.r, entry->color.g, entry->color.b});
        return out;
    }
    // Lets a test write an expected list by name. The order of the arguments is the order of the
    // rows.
    std::vector<Rgb> ColoursOf(std::initializer_list<Colour> colours)
    {
        std::vector<Rgb> out;
        for (Colour c : colours)
            out.push_back(Four()[c]);
        return out;
    }
    // The rows, the model's copy and the helper's colour range all follow the list.
    void ExpectCopiesFollowTheList()
    {
        // Called after edits of the list to catch a copy that was not updated. The page's
        // collection is the reference, and table rows, helper list and colour range are compared
        // with it entry by entry.
        const auto& entries = page->threadCollection().m_threads;
        const auto& rows = page->threadsAC()->ArrangedObjects();
        const auto& list = model->imageToDesignHelper()->threadList();
        const auto& range = model->imageToDesignHelper()->colorRange();
        // The sizes are asserted first because the loop indexes the other lists with the length of
        // this one.
        ASSERT_EQ(rows.size(), entries.size());
        ASSERT_EQ(list.size(), entries.size());
        ASSERT_EQ(range.size(), entries.size());
        ASSERT_EQ(page->threads().size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto row = rows[i].As<QCAThreadColourRow>();
            ASSERT_TRUE(row);
            // Compares the entry itself, so a row that wraps an equal but outdated entry fails.
            EXPECT_EQ(row->colour().threadColour(), entries[i]);
            EXPECT_EQ(OriginalOf(*list[i]), (Rgb{entries[i]->color.r, entries[i]->color.g, entries[i]->color.b}));
            EXPECT_EQ(list[i]->ti()->embThread().serialNumber, entries[i]->thread.serialNumber);
            EXPECT_EQ(list[i]->ti()->imageSize().width, 10);
            // The mask drops the top byte, leaving red in bits 16 to 23: red {230, 20, 20} is
            // 0xE61414 here. This is the reverse of the byte order of the threads.
            EXPECT_EQ(range[i].first & 0xFFFFFFu,
                      uint32_t(entries[i]->color.r) << 16 | uint32_t(entries[i]->color.g) << 8 | entries[i]->color.b);
        }
        // Ties the forward button to the list: an empty one closes the way on, any entry opens it.
        EXPECT_EQ(ForwardEnabled(), !entries.empty());
    }
    std::shared_ptr<QCAModel> model;
    std::shared_ptr<QCAChooseThreadColorsPage> page;
};

TEST_F(QCAThreadColorsTest, NamesItselfAndStartsWithTheBackgroundRemoved)
{
    // A page that was never opened in an assistant, so these are the values it is constructed
    // with, before an activation changes the count or the selection.
    auto fresh = Make<QCAChooseThreadColorsPage>(QCAModel::Create());
    EXPECT_TRUE(fresh->removeBackground());
    EXPECT_EQ(fresh->removeBackgroundTag(), 0);
    EXPECT_TRUE(fresh->bgOptionsEnabled());
    EXPECT_EQ(fresh->colorCount(), 1);
    EXPECT_TRUE(fresh->selectedThreadIndex().Empty());
    EXPECT_EQ(fresh->tooltipForTableView(), "");
    EXPECT_EQ(fresh->key(), "QCAChooseThreadColorsPage");
    EXPECT_EQ(fresh->nibName(), "QCAChooseThreadColorsPage");
    EXPECT_EQ(fresh->title(), QorSoftware::Localization::ProgramLocalizedString("Choose Thread Colors"));
    EXPECT_EQ(fresh->helpID(), std::optional<std::string>("ZadurUvoduzAssistant_ChooseThreadColors"));

    Show();
    for (const auto& view : {page->sourcePreview(), page->outputPreview()})
        EXPECT_EQ(view->ZoomBuddyIdentifier(), "QCAChooseThreadColorsPageZoomBuddy");
    EXPECT_FALSE(page->manufacturers().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<PopUpButton>(Find("ctrlManufacturer"))->TitleOfSelectedItem(), kChart);
}

TEST_F(QCAThreadColorsTest, FirstActivationSortsTheColoursLightestFirstAndHandsTheModelItsCopy)
{
    Show();
    EXPECT_EQ(Colours(), ColoursOf({kYellow, kGreen, kRed, kBlue}));
    for (const auto& entry : page->threadCollection().m_threads) {
        EXPECT_EQ(entry->thread.manufacturerName, kChart);
        EXPECT_EQ(ThreadRgb(entry->thread), Bgr({entry->color.r, entry->color.g, entry->color.b}));
    }
    ExpectCopiesFollowTheList();
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(0)));
    EXPECT_EQ(page->colorCount(), 4);
    // The value combines check box and choice: 1 keeps the background, 2 removes it with tag 0 and
    // 3 with tag 1. The page starts with removal on and tag 0, hence 2.
    EXPECT_EQ(model->ValueForKey("pictureOptionsRemoveBackground").AsInteger(), 2);
    ASSERT_NE(model->threadColorsImage(), nullptr);
    EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
    EXPECT_EQ(page->sourcePreview()->photoInput(), model->designSizePreviewImage());
    EXPECT_TRUE(page->bgOptionsEnabled());
    EXPECT_TRUE(std::dynamic_pointer_cast<Control>(Find("onSetBgColorPressed:"))->IsEnabled());

    // Shown again: the user's list stays.
    Press("onMoveDownColorPressed:");
    const auto edited = Colours();
    harness.Click(assistant->button2());
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), page);
    EXPECT_EQ(Colours(), edited);
    EXPECT_TRUE(ForwardEnabled());
}

TEST_F(QCAThreadColorsTest, PickedColoursAreAddedOnceAndSelected)
{
    Show();
    Press("onPickColorPressed:");
    ASSERT_TRUE(page->isPickingColor());
    // Listed already: nothing changes, not even the selection.
    ClickColour(*page, kRed);
    EXPECT_EQ(Colours(), ColoursOf({kYellow, kGreen, kRed, kBlue}));
    // The photo-stitch page selects the row of a listed colour; this page leaves the selection on
    // row 0.
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(0)));

    // Red is removed first, while its value still equals its row. Yellow then goes from row 0, and
    // green and blue are left.
    page->setSelectedThreadIndex(IndexSet(uint64_t(kRed)));
    Press("onRemoveColorPressed:");
    page->setSelectedThreadIndex(IndexSet(uint64_t(0)));
    Press("onRemoveColorPressed:");
    EXPECT_EQ(Colours(), ColoursOf({kGreen, kBlue}));
    const auto before = model->threadColorsImage();
    ClickColour(*page, kRed);
    ClickColour(*page, kYellow);
    // Red was added two clicks earlier, so this click is refused and the selection stays on row 3,
    // the yellow just appended.
    ClickColour(*page, kRed);
    EXPECT_EQ(Colours(), ColoursOf({kGreen, kBlue, kRed, kYellow})) << "appended, each once";
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(3)));
    ExpectCopiesFollowTheList();
    EXPECT_NE(model->threadColorsImage(), before);
    EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
    EXPECT_EQ(page->colorCount(), 4) << "the field waits for the next extraction";
}

TEST_F(QCAThreadColorsTest, RowCommandsChangeTheListAndTheSelectionAsInTheTable)
{
    Show();
    // Each case starts from yellow, green, red, blue. A moved row takes the selection along: red
    // moved up from row 2 is selected on row 1. After a removal the index stays, unless it was the
    // last row, where 3 becomes 2.
    const struct {
        uint64_t selected;
        const char* action;
        std::initializer_list<Colour> after;
        uint64_t selectedAfter;
    } cases[] = {
        {2, "onMoveUpColorPressed:", {kYellow, kRed, kGreen, kBlue}, 1},
        {1, "onMoveDownColorPressed:", {kYellow, kRed, kGreen, kBlue}, 2},
        {0, "onMoveUpColorPressed:", {kYellow, kGreen, kRed, kBlue}, 0},   // refused on the first row
        {3, "onMoveDownColorPressed:", {kYellow, kGreen, kRed, kBlue}, 3}, // and on the last
        {1, "onRemoveColorPressed:", {kYellow, kRed, kBlue}, 1},
        {3, "onRemoveColorPressed:", {kYellow, kGreen, kRed}, 2}, // the new last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.selected));
        // Undoes the previous case, so the cases do not depend on one another.
        Press("onResetPressed:");
        ASSERT_EQ(Colours(), ColoursOf({kYellow, kGreen, kRed, kBlue}));
        page->setSelectedThreadIndex(IndexSet(c.selected));
        const auto image = model->threadColorsImage();
        // Worked out from the expected order: a refused move must leave the image object as it is,
        // while a real change must produce a new one.
        const bool changes = Colours() != ColoursOf(c.after);
        Press(c.action);
        EXPECT_EQ(Colours(), ColoursOf(c.after));
        EXPECT_EQ(page->selectedThreadIndex(), IndexSet(c.selectedAfter));
        ExpectCopiesFollowTheList();
        EXPECT_EQ(model->threadColorsImage() != image, changes);
    }

    // The only row removed: no selection, and no way on.
    page->setColorCount(1);
    Press("onApplyPressed:");
    ASSERT_EQ(Colours().size(), 1u);
    Press("onRemoveColorPressed:");
    EXPECT_TRUE(Colours().empty());
    EXPECT_TRUE(page->selectedThreadIndex().Empty());
    ExpectCopiesFollowTheList();
    EXPECT_FALSE(ForwardEnabled());
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage(), page);
    // The picture in thread colours is then blank, of the picture's size.
    ASSERT_TRUE(model->threadColorsImage());
    // With no thread left an image of full size is still expected, so the output preview keeps the
    // measures of the source beside it.
    EXPECT_EQ(model->threadColorsImage()->Size().width, model->designSizePreviewImage()->Size().width);
    EXPECT_EQ(model->threadColorsImage()->Size().height, model->designSizePreviewImage()->Size().height);
    // Without a selection the row commands do nothing.
    for (const char* action : {"onRemoveColorPressed:", "onMoveUpColorPressed:", "onEditColorPressed:"})
        Press(action);
    EXPECT_FALSE(page->threadSelector());
}

TEST_F(QCAThreadColorsTest, ApplyTakesTheFieldsCountAndZeroOrResetExtractsAutomatically)
{
    Show();
    // A count of 0 asks for the automatic extraction, which finds 4. A count above what the
    // picture holds is cut down, so 9 gives 4 as well. Reset ignores the field: 1 is set and 4
    // come back.
    const struct {
        const char* action;
        int64_t field;
        size_t colours;
    } cases[] = {{"onApplyPressed:", 2, 2}, {"onApplyPressed:", 0, 4}, {"onApplyPressed:", 3, 3},
                 {"onResetPressed:", 1, 4},  {"onApplyPressed:", 9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.field));
        page->setColorCount(c.field);
        Press(c.action);
        EXPECT_EQ(Colours().size(), c.colours);
        // The field is rewritten with the number of colours found, so the 0 and the 9 both turn
        // into 4.
        EXPECT_EQ(page->colorCount(), int64_t(c.colours));
        EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(0)));
        ExpectCopiesFollowTheList();
        // Lightest first.
        for (std::size_t i = 1; i < Colours().size(); ++i) {
            // Weighted sum of the channels as a measure of lightness, in thousandths: yellow gives
            // 206060, green 125660, red 82790 and blue 43940. Only the order is checked, because
            // with 2 or 3 colours the extraction may yield other colours than the four stripes.
            const auto l = [](const Rgb& x) { return 299 * x.r + 587 * x.g + 114 * x.b; };
            EXPECT_GE(l(Colours()[i - 1]), l(Colours()[i]));
        }
    }
    // A field whose editing is refused stops Apply.
    auto field = std::dynamic_pointer_cast<TextField>(Find("colorCount"));
    // Stands in as the field's delegate and decides whether editing may end.
    auto gate = Make<AssistantTests::FieldGate>();
    field->SetDelegate(gate);
    ASSERT_TRUE(Sheet().MakeFirstResponder(field));
    harness.Type("2");
    // Set only after typing, so the 2 is in the field but cannot be committed. Had Apply gone on,
    // the list would have shrunk from 4 to 2.
    gate->accept = false;
    Press("onApplyPressed:");
    EXPECT_EQ(Colours().size(), 4u);
    // Lets the field end its editing again before the fixture closes the sheet.
    gate->accept = true;
}

TEST_F(QCAThreadColorsTest, ManufacturerChangeMatchesAgainOrKeepsTheListWhenAColourFindsNoThread)
{
    Show();
    Press("onMoveDownColorPressed:"); // the order is kept through a change
    const auto order = Colours();
    // The middle case differs from photo stitch: the empty chart leaves the threads of the second
    // chart in place, because that was the list before, and does not go back to the first chart.
    const struct {
        const char* chosen;
        const char* matched;
    } cases[] = {{kSecondChart, kSecondChart}, {kEmptyChart, kSecondChart}, {kChart, kChart}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A copy of the entry pointers taken before the change. Comparing it afterwards shows that
        // the refused list was not even rebuilt with equal entries.
        const auto entries = page->threadCollection().m_threads;
        ChooseManufacturer(c.chosen);
        // The model takes the chosen manufacturer even when the list keeps the old threads, so a
        // later extraction works with the new choice.
        EXPECT_EQ(model->ValueForKey("pictureOptionsManufacturer").As<Manufacturer>()->description(), c.chosen);
        EXPECT_EQ(Colours(), order);
        for (const auto& entry : page->threadCollection().m_threads)
            EXPECT_EQ(entry->thread.manufacturerName, c.matched);
        if (std::string(c.chosen) == kEmptyChart) {
            EXPECT_EQ(page->threadCollection().m_threads, entries) << "the previous list, as it was";
        }
        ExpectCopiesFollowTheList();
    }
    // An extraction for the chart without threads finds no colour: no way on.
    ChooseManufacturer(kEmptyChart);
    // Matching again may fall back on the previous list, but Reset starts over, and without
    // threads nothing can be matched to the extracted colours.
    Press("onResetPressed:");
    EXPECT_TRUE(Colours().empty());
    ExpectCopiesFollowTheList();
    EXPECT_FALSE(ForwardEnabled());
    EXPECT_EQ(page->colorCount(), 0);
}

TEST_F(QCAThreadColorsTest, EditSheetSetsTheThreadAndThePictureColourStaysADuplicate)
{
    Show();
    // A double click on a row opens the sheet for it.
    auto table = std::dynamic_pointer_cast<TableView>(Find("threadTableView"));
    ASSERT_TRUE(table);
    // The last argument is the number of clicks. The double click both selects row 2 and opens the
    // sheet, so no button is pressed here.
    harness.ClickAt(table, QorPlatform::Foundation::Point{20, table->RectOfRow(2).origin.y + 9}, 2);
    harness.RunUntilIdle();
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(2)));
    ASSERT_TRUE(page->threadSelector());
    EXPECT_EQ(page->threadSelector()->initialThread()->serialNumber, "1003");
    EndSelector(*page, "1010", 0);
    EXPECT_EQ(page->threadCollection().m_threads[2]->thread.serialNumber, "1003");
    // The selection has survived the cancelled sheet, so Edit opens again for row 2.
    Press("onEditColorPressed:");
    EndSelector(*page, "1010", 1);
    EXPECT_EQ(page->threadCollection().m_threads[2]->thread.serialNumber, "1010");
    EXPECT_EQ(Colours(), ColoursOf({kYellow, kGreen, kRed, kBlue}));
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(2)));
    ExpectCopiesFollowTheList();
    Press("onPickColorPressed:");
    // The row now has another thread, yet a pick of red is still compared with the picture colour
    // of the entry.
    ClickColour(*page, kRed);
    EXPECT_EQ(Colours().size(), 4u) << "refused as a duplicate";
}

TEST_F(QCAThreadColorsTest, BackgroundColourAndRemovalGoToTheModel)
{
    Show();
    page->setSelectedThreadIndex(IndexSet(uint64_t(kGreen)));
    Press("onSetBgColorPressed:");
    const Value background = model->ValueForKey("pictureOptionsBackgroundColor");
    const auto* rgba = background.Array();
    // The model stores the colour as an array of four numbers. The first three are red, green and
    // blue from 0 to 1, so green's 200 is kept as 200 / 255 and is scaled back for the comparison.
    ASSERT_TRUE(rgba && rgba->size() == 4);
    EXPECT_NEAR((*rgba)[0].AsDouble() * 255, Four()[kGreen].r, 1e-6);
    EXPECT_NEAR((*rgba)[1].AsDouble() * 255, Four()[kGreen].g, 1e-6);
    EXPECT_NEAR((*rgba)[2].AsDouble() * 255, Four()[kGreen].b, 1e-6);
    EXPECT_EQ(Colours().size(), 4u);
    EXPECT_EQ(page->selectedThreadIndex(), IndexSet(uint64_t(kGreen)));

    // The last case depends on the one before it: tag 7 belongs to no choice, so the model keeps
    // the 1 that the fourth case left there.
    const struct {
        bool remove;
        int64_t tag;
        int64_t modelValue;
    } cases[] = {{false, 0, 1}, {true, 0, 2}, {true, 1, 3}, {false, 1, 1}, {true, 7, 1}}; // tag 7: nothing set
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remove) + "/" + std::to_string(c.tag));
        page->setRemoveBackground(c.remove);
        page->setRemoveBackgroundTag(c.tag);
        // The setters are called from code here, so the action that carries both values to the
        // model is called by hand as well, without a sender.
        page->onRemoveBackgroundChanged(nullptr);
        EXPECT_EQ(model->ValueForKey("pictureOptionsRemoveBackground").AsInteger(), c.modelValue);
        EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
    }
    // The picture in thread colours shows the choice: the background colour's area (the
    // yellow stripe at the picture's edge) is kept without removal and removed with it.
    const auto yellowAlpha = [&] {
        auto pixels = PictureAssistantTest::PixelsOf(*model->threadColorsImage());
        const auto size = pixels->GetSize();
        // Reads the alpha byte of one pixel at half the height and an eighth of the width, which
        // is the middle of the first quarter and thus of the yellow stripe; for a width of 800
        // that is x = 100.
        return pixels->GetData()[size_t(size.height / 2) * size.width + size.width / 8] >> 24;
    };
    // Yellow touches the edge of the picture, so its stripe counts as background once the colour
    // is set. Green, chosen earlier, lies inside.
    page->setSelectedThreadIndex(IndexSet(uint64_t(kYellow)));
    Press("onSetBgColorPressed:");
    // Keeping comes both before and after removing, which shows that removal does not destroy the
    // area and can be taken back.
    for (const auto& [remove, alpha] : {std::pair{false, 255u}, {true, 0u}, {false, 255u}}) {
        page->setRemoveBackground(remove);
        page->setRemoveBackgroundTag(0);
        page->onRemoveBackgroundChanged(nullptr);
        EXPECT_EQ(yellowAlpha(), alpha) << remove;
    }

    // Through the controls: the check box and the choice write the page's values.
    auto box = std::dynamic_pointer_cast<Button>(Find("removeBackground"));
    auto matrix = std::dynamic_pointer_cast<Matrix>(Find("removeBackgroundTag"));
    ASSERT_TRUE(box && matrix);
    // A known start for the clicks below: the box is off, so one click turns removal on, and tag 0
    // then gives the model value 2.
    page->setRemoveBackgroundTag(0);
    page->setRemoveBackground(false);
    harness.Click(box);
    EXPECT_TRUE(page->removeBackground());
    EXPECT_EQ(model->ValueForKey("pictureOptionsRemoveBackground").AsInteger(), 2);
    const auto f = matrix->CellFrameAtRowColumn(1, 0);
    // Aims at the left part of the second cell, at half its height. The click changes the tag to 1
    // with removal still on, which makes the model value 3.
    harness.ClickAt(matrix, {f.origin.x + 8, f.origin.y + f.size.height / 2});
    EXPECT_EQ(page->removeBackgroundTag(), 1);
    EXPECT_EQ(model->ValueForKey("pictureOptionsRemoveBackground").AsInteger(), 3);
}

TEST_F(QCAThreadColorsTest, APictureWithTransparencyDisablesTheBackgroundControls)
{
    // On a transparent border, so that the picture's background is transparent.
    const auto picture = Stripes(Four(), kW, kH, 20);
    Show(picture.get());
    EXPECT_FALSE(page->bgOptionsEnabled());
    for (const char* identifier : {"onSetBgColorPressed:", "removeBackground", "removeBackgroundTag"}) {
        auto control = std::dynamic_pointer_cast<Control>(Find(identifier));
        ASSERT_TRUE(control) << identifier;
        EXPECT_FALSE(control->IsEnabled()) << identifier;
    }
    // Transparency only locks the background controls; the colours are still extracted.
    EXPECT_FALSE(Colours().empty());
}

TEST_F(QCAThreadColorsTest, PictureOptionsSheetIsPresetFromTheModelAndWritesBackWhenItEnds)
{
    Show();
    // Both values are set before the sheet opens, so finding them in its controls proves that they
    // came from the model.
    model->SetValueForKey(Value(int64_t(2)), "pictureOptionsBlackLines");
    model->SetValueForKey(Value(int64_t(0)), "pictureOptionsAreaSensitivity");
    const auto before = model->threadColorsImage();
    Press("onPictureOptionsPressed:");
    // Held by the test so that the sheet's window can still be asked after the page has let go of
    // it.
    auto sheet = page->pictureOptions();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(Sheet().AttachedSheet(), sheet->GetWindow());
    EXPECT_EQ(sheet->blackLineSel(), 2u);
    EXPECT_EQ(sheet->sensitySel(), 0u);
    auto lines = std::dynamic_pointer_cast<Matrix>(harness.ViewWithIdentifier(*sheet->GetWindow(), "blackLineMatrix"));
    ASSERT_TRUE(lines);
    const auto f = lines->CellFrameAtRowColumn(0, 0);
    // Choosing the first row changes the lines from 2 to 0, while the sensitivity is left alone.
    // One value has to change in the model and the other to come back as it was.
    harness.ClickAt(lines, {f.origin.x + 8, f.origin.y + f.size.height / 2});
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "closeButton"));
    harness.RunUntilIdle();
    EXPECT_FALSE(Sheet().AttachedSheet());
    EXPECT_FALSE(page->pictureOptions());
    EXPECT_FALSE(sheet->GetWindow()->IsVisible());
    EXPECT_EQ(model->ValueForKey("pictureOptionsBlackLines").AsInteger(), 0);
    EXPECT_EQ(model->ValueForKey("pictureOptionsAreaSensitivity").AsInteger(), 0);
    // Closing the sheet must also make the picture in thread colours again, as the options take
    // part in it.
    EXPECT_NE(model->threadColorsImage(), before);
    EXPECT_EQ(page->outputPreview()->photoInput(), model->threadColorsImage());
}

TEST_F(QCAThreadColorsTest, ContinueAndGoBackFollowTheQuickCreateOrderInBothModes)
{
    const struct {
        int32_t mode;
        const char* forward;
        const char* back;
    } cases[] = {{QCAModel::kModeNormal, "QCAStitchOptionsPage", "QCADesignSizePage"},
                 {QCAModel::kModeGivenPicture, "QCAStitchOptionsPage", "QCASelectMethodPage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The normal mode's picture is the cut-out of the whole picture.
        auto stripes = Stripes(Four(), kW, kH);
        if (c.mode == QCAModel::kModeNormal) {
            model = QCAModel::Create(c.mode);
            model->setInitialOutputDesignSize({100, 75});
            model->pictureModel()->setOriginalImage(ImageOf(*stripes));
            // The rectangle covers the whole 800 by 600 picture, so the same four colours are
            // found as in the other mode.
            model->pictureModel()->setCropRect(MakeRect(0, 0, kW, kH));
            page = Make<QCAChooseThreadColorsPage>(model);
            Open(page, kNormalKeys);
        } else {
            Show(stripes.get(), c.mode);
        }
        EXPECT_EQ(Colours().size(), 4u);
        EXPECT_TRUE(ForwardEnabled());
        harness.Click(assistant->button3());
        EXPECT_EQ(assistant->currentPage()->key(), c.forward);
        harness.Click(assistant->button2());
        ASSERT_EQ(assistant->currentPage(), page);
        harness.Click(assistant->button2());
        EXPECT_EQ(assistant->currentPage()->key(), c.back);
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

// ---- no picture

TEST_F(ThreadColorsTest, WithoutAPictureNeitherPageHasColoursOrAWayOn)
{
    // The pages are described by functions, so each model and page is made only when its case
    // runs, after the sheet of the case before has ended.
    const struct {
        const char* name;
        std::function<std::shared_ptr<ChooseThreadColorsPage>()> make;
        std::vector<const char*> keys;
    } cases[] = {
        {"photo stitch", [] { return Make<PSAChooseThreadColorsPage>(Make<PSAModel>(PSAModel::Size{100, 75})); },
         kPhotoStitchKeys},
        // The normal mode without a crop rectangle has no picture to show.
        {"quick create", [] { return Make<QCAChooseThreadColorsPage>(QCAModel::Create(QCAModel::kModeNormal)); },
         kNormalKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = c.make();
        Open(page, c.keys);
        EXPECT_TRUE(page->threadsAC()->ArrangedObjects().empty());
        EXPECT_FALSE(ForwardEnabled());
        EXPECT_EQ(page->sourcePreview()->photoInput(), nullptr);
        // The photo-stitch model's placeholder, or nothing.
        const auto psa = std::dynamic_pointer_cast<PSAChooseThreadColorsPage>(page);
        EXPECT_EQ(page->outputPreview()->photoInput(), psa ? psa->model()->threadColorsImage() : nullptr);
        // The buttons have nothing to work on.
        for (const char* action : {"onApplyPressed:", "onResetPressed:", "onRemoveColorPressed:", "onEditColorPressed:",
                                   "onRemoveAllColorsPressed:", "onPickColorPressed:"})
            Press(action);
        EXPECT_TRUE(page->threadsAC()->ArrangedObjects().empty());
        EXPECT_FALSE(ForwardEnabled());
        EXPECT_FALSE(page->threadSelector());
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

// ---- pictures of both pages

TEST_F(ThreadColorsTest, PicturesOfBothPagesAreWritten)
{
    std::vector<std::string> paths;
    auto psaModel = Make<PSAModel>(PSAModel::Size{100, 75});
    psaModel->setPictureEffectsOutput(ImageOf(*Stripes(Four(), kW, kH)));
    auto psa = Make<PSAChooseThreadColorsPage>(psaModel);
    Open(psa, kPhotoStitchKeys);
    // Gives the picture a selected row; photo stitch would otherwise show its table without one.
    psa->setSelectedThreadIndex(IndexSet(uint64_t(1)));
    for (const auto& p : WritePng("psa-choose-thread-colors-page.png"))
        paths.push_back(p);
    // The second assistant needs the document free of a sheet, as Open attaches it to the same
    // window.
    document->EndSheet(assistant->GetWindow(), 0);
    harness.RunUntilIdle();

    auto qcaModel = QCAModel::Create(QCAModel::kModeGivenPicture);
    qcaModel->setInitialOutputDesignSize({100, 75});
    qcaModel->pictureModel()->setOriginalImage(ImageOf(*Stripes(Four(), kW, kH)));
    auto qca = Make<QCAChooseThreadColorsPage>(qcaModel);
    Open(qca, kGivenPictureKeys);
    for (const auto& p : WritePng("qca-choose-thread-colors-page.png"))
        paths.push_back(p);
    for (const auto& path : paths) {
        // Nothing compares the pixels; the size only rules out an empty or barely started file.
        EXPECT_GT(std::filesystem::file_size(path), 100u) << path;
        // The format is checked only where the tool is installed, so the test also passes on
        // machines without it. Error output is joined to the normal output to appear in the
        // failure message.
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
    }
}

} // namespace
