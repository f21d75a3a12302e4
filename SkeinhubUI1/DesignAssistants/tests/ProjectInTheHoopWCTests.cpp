// The project-in-the-hoop assistant over catalogue folders made here: the first category
// and style on opening, the dimension prompt and fields, the page each style leads to,
// Done and Quit, a generation failure that keeps the fields bound, the card choices with
// their delayed picture, and the instructions handed to the desktop's opener.
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopWC.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Qh4/Emb/EmbIO.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/tests/PithFixture.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
namespace EE = QorSoftware::EmbroideryEditing;
namespace PITH = QorSoftware::EmbroideryEditing::ProjectInTheHoop;

// What the fake documents saw and answer.
struct DocumentLog {
    // Counts over all documents of a test, because the factory makes a new document for each
    // request while this log stays.
    int opened = 0;
    // Consulted at each opening, so a test can let one attempt fail and the next succeed.
    bool failOpen = false;
};

// Stands in for the document that generation opens and saves. It ignores the path it is given,
// which lets the catalogue's design files hold a placeholder.
class FakeDocument : public EE::CEmbroideryDocument {
public:
    explicit FakeDocument(DocumentLog& log) : m_log(log) {}
    std::shared_ptr<EE::IBaseElement> GetCurrentSelection() override { return nullptr; }
    std::shared_ptr<EE::CEmbroideryViewBase> GetCurrentView() override { return nullptr; }
    using EE::CEmbroideryDocument::Open;
    // The using-declaration above keeps the base's other overloads visible, which this override
    // would otherwise hide. An untouched result stands for success, a nonzero stitchFileError for
    // failure.
    EE::DesignElementListLoadResult Open(const std::wstring&) override
    {
        ++m_log.opened;
        EE::DesignElementListLoadResult r;
        if (m_log.failOpen)
            r.stitchFileError = 1;
        return r;
    }
    std::shared_ptr<EE::CDesignElementList> GetDesignList() override { return m_list; }
    QorSoftware::optional<int32_t> Save(std::vector<unsigned char>& bytes) override
    {
        // Fixed bytes that a test can recognise when they come out as the assistant's result; the
        // empty return value reports no error.
        bytes = {'Q', 'H', '4'};
        return {};
    }

private:
    // Held by reference, so the log must outlive the documents made from it.
    DocumentLog& m_log;
    std::shared_ptr<EE::CDesignElementList> m_list = std::make_shared<EE::CDesignElementList>();
};

// The catalogue's own controller, with the dimensions of each generation recorded.
class RecordingController : public PITH::IProjectInTheHoopController {
public:
    // Takes over the inner controller but only refers to the log, which the fixture owns. A test
    // can therefore read it after the assistant has gone.
    RecordingController(std::unique_ptr<PITH::IProjectInTheHoopController> inner,
                        std::vector<QorSoftware::optional<PITH::Dimensions>>& log)
        : m_inner(std::move(inner)), m_log(log)
    {
    }
    std::vector<PITH::Category> GetCategories(const PITH::LanguageCode& l) const override { return m_inner->GetCategories(l); }
    std::vector<PITH::Style> GetStylesForCategory(const std::string& c, const PITH::LanguageCode& l) const override
    {
        return m_inner->GetStylesForCategory(c, l);
    }
    std::vector<PITH::Style> GetStylesWithSubStyleFilteringForCategory(const std::string& c,
                                                                       const PITH::LanguageCode& l) const override
    {
        return m_inner->GetStylesWithSubStyleFilteringForCategory(c, l);
    }
    QorSoftware::optional<std::vector<uint8_t>> GetQh4ResultBytes(
        const PITH::Style& style, const QorSoftware::optional<PITH::Dimensions>& d) const override
    {
        // Recorded before the call is passed on, so a generation that then fails still leaves an
        // entry. The retry test relies on this when it expects two.
        m_log.push_back(d);
        return m_inner->GetQh4ResultBytes(style, d);
    }

private:
    std::unique_ptr<PITH::IProjectInTheHoopController> m_inner;
    // A reference member, which is what lets the const method above append to the list.
    std::vector<QorSoftware::optional<PITH::Dimensions>>& m_log;
};

// Sets up what each window test needs: a scratch catalogue root, a parent window for the sheet,
// and logs of what generation did. A test first writes its catalogue with Item or Catalogue, then
// calls Open, then drives the buttons and reads `code` for how the sheet ended.
class PithWindow : public Headless::HeadlessTest {
protected:
    PithWindow()
    {
        // Copied into a string at once, since a later setlocale call may overwrite the text the
        // returned pointer refers to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The "C" locale makes the decimal sign a point, so that "2.756" and "0.5" mean the same
        // on each machine.
        std::setlocale(LC_NUMERIC, "C");
        // Only names the root; the folder comes into being when the first Item is written. A test
        // that writes none thus runs without a catalogue.
        QorTest::InstallSettings({{"SysProjITH_QorresRootFolder", dir.wpath("pith")}});
        parent = Foundation::Make<Window>(Foundation::MakeRect(40, 40, 900, 600));
        parent->MakeKeyAndOrderFront();
    }
    ~PithWindow() override
    {
        // Settings and locale belong to the whole process, so both are put back for the tests that
        // follow.
        QorTest::InstallSettings({});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }

    // One catalogue item with its pictures (PNGs of the given grey), design and PDF.
    void Item(const std::string& name, const std::string& category, const std::string& categoryName,
              const std::string& styleId, const std::string& styleName, const std::string& extra = {},
              uint8_t grey = 100)
    {
        const std::string folder = "pith/" + name + "/";
        // Keys are the roles the descriptor gives its files, values the file names inside the
        // item's folder.
        std::map<std::string, std::string> files = {{"categoryImage", name + "-category.png"},
                                                    {"styleImage", name + "-style.png"},
                                                    {"qh4", name + ".qh4"},
                                                    {"instructionsPdf", name + ".pdf"}};
        // Must come before the pictures, because WritePng does not create folders.
        dir.mkdir(folder);
        PithTest::WritePng(dir.path(folder + files["categoryImage"]), 8, 6, grey);
        PithTest::WritePng(dir.path(folder + files["styleImage"]), 5, 5, grey);
        // A placeholder is enough while FakeDocument is used. The full scenario replaces it with a
        // real design.
        dir.write(folder + files["qh4"], "x");
        dir.write(folder + files["instructionsPdf"], "%PDF-1.4\n");
        // The body starts with a comma because it continues fields already in the descriptor. Text
        // passed as `extra` has to follow the same pattern: a leading comma and a closing line
        // break.
        const std::string body = ",\"categoryId\":\"" + category + "\"\n,\"categoryName\":{\"en\":\"" + categoryName +
                                 "\"}\n,\"styleId\":\"" + styleId + "\"\n,\"styleName\":{\"en\":\"" + styleName +
                                 "\"}\n" + extra;
        // The uuid derives from the item's name, so "c1" becomes "uuid-c1". Tests use it to tell
        // which item was chosen.
        dir.write(folder + name + ".qorres", QorTest::Descriptor("projectInTheHoop", "uuid-" + name, name, files, body));
    }
    void Catalogue()
    {
        // Three kinds of category: the phone case has dimensions with stored values, the book
        // cover has dimensions without stored values, and the coaster has none.
        Item("phone", "Phone Case", "Phone Case", "p1", "Slim", ",\"width\":\"70\",\"height\":\"140\",\"thickness\":\"10\"\n");
        Item("book", "Book Cover", "Book Cover", "b1", "Plain");
        Item("other", "Coaster", "Coasters", "o1", "Round");
    }
    std::shared_ptr<ProjectInTheHoopWC> Open(bool metric = true)
    {
        // The real catalogue controller does the work, with two seams: fake documents underneath
        // and a recorder around it.
        auto controller = std::make_unique<RecordingController>(
            PITH::MakeProjectInTheHoopController([this] { return std::make_unique<FakeDocument>(log); }), dimensions);
        auto wc = Foundation::Make<ProjectInTheHoopWC>(std::move(controller));
        wc->setIsMetric(metric);
        // Reset at each opening, so -1 means the sheet has not ended. Quit gives 0 and Done gives
        // 1.
        code = -1;
        parent->BeginSheet(wc->GetWindow(), [this](long c) { code = c; });
        return wc;
    }
    std::shared_ptr<ProjectInTheHoopItem> CategoryNamed(ProjectInTheHoopWC& wc, const std::string& name)
    {
        for (const auto& c : wc.categories())
            if (c->description() == name)
                return c;
        // Records a failure but does not stop the test, so the caller goes on with a null item.
        ADD_FAILURE() << name;
        return nullptr;
    }
    // Typed over the whole text, then the editing ends (the field may refuse it).
    void Enter(const std::shared_ptr<Window>& window, const std::shared_ptr<TextField>& box, const std::string& text)
    {
        // An ASSERT in a helper leaves only the helper; the calling test continues.
        ASSERT_TRUE(window->MakeFirstResponder(box));
        auto editor = box->CurrentEditor();
        ASSERT_TRUE(editor);
        // Selecting everything first makes the inserted text replace the old value instead of
        // joining it.
        editor->SelectAll();
        editor->InsertText(text);
        // Moving the focus to the window itself ends the editing, and that is when the typed value
        // is taken or refused.
        window->MakeFirstResponder(window);
    }
    // Needs a live button: the locked pointer is used without a check.
    static std::string Title(const std::weak_ptr<Button>& b) { return b.lock()->Title(); }

    QorTest::ScratchFolder dir;
    // This log and the dimensions list are declared before `parent`, so they are destroyed after
    // it and outlive a sheet it may still hold.
    DocumentLog log;
    std::vector<QorSoftware::optional<PITH::Dimensions>> dimensions;
    std::shared_ptr<Window> parent;
    long code = -1;

private:
    std::string m_locale;
};

TEST_F(PithWindow, OpensOnTheFirstCategoryAndStyleOnPageOne)
{
    Catalogue();
    auto wc = Open();
    ASSERT_EQ(wc->categories().size(), 3u);
    // Opening selects without a click: the first category, and with it the first style of that
    // category.
    EXPECT_EQ(wc->selectedCategory(), wc->categories().front());
    ASSERT_FALSE(wc->styles().empty());
    EXPECT_TRUE(wc->selectedStyle()->isEqual(wc->styles().front()));
    EXPECT_EQ(wc->selectedStyleIndex(), 0);
    EXPECT_TRUE(wc->imageForCategory());
    EXPECT_EQ(wc->shownPage(), wc->homePage);
    // The buttons change roles with the page. Here the first is hidden, the second quits and the
    // third continues; on the second page they are Quit, Go Back and Done.
    EXPECT_TRUE(wc->btn1IsHidden());
    EXPECT_TRUE(wc->pithBtn1.lock()->IsHidden());
    EXPECT_EQ(Title(wc->pithBtn2), "Quit");
    EXPECT_EQ(Title(wc->pithBtn3), "Continue");
    EXPECT_EQ(wc->pageCounter(), 1);
}

TEST_F(PithWindow, PhoneCaseStyleFillsTheDimensionsAndOtherCategoriesKeepThem)
{
    Catalogue();
    auto wc = Open();
    wc->setSelectedCategory(CategoryNamed(*wc, "Phone Case"));
    // Choosing the category also chose its first style, and that style's stored "70", "140" and
    // "10" fill the three values.
    EXPECT_EQ(wc->selectedStyle()->description(), "Slim");
    EXPECT_EQ(wc->width(), 70.0f);
    EXPECT_EQ(wc->height(), 140.0f);
    EXPECT_EQ(wc->thickness(), 10.0f);
    EXPECT_TRUE(wc->isDimensionsEnabled());
    EXPECT_EQ(wc->stringForDimensionsLabel(), "Enter the dimensions of your phone or device.");
    EXPECT_TRUE(wc->tfWidth.lock()->IsEnabled());
    // The same Continue button leads to different pages: this style takes dimensions, so it goes
    // to the dimensions page, while the coaster further down goes to the simple one.
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(wc->shownPage(), wc->finishPageDimensions);
    EXPECT_FALSE(wc->pithBtn1.lock()->IsHidden());
    EXPECT_EQ(Title(wc->pithBtn1), "Quit");
    EXPECT_EQ(Title(wc->pithBtn2), "Go Back");
    EXPECT_EQ(Title(wc->pithBtn3), "Done");
    Enter(wc->GetWindow(), wc->tfWidth.lock(), "75");
    EXPECT_EQ(wc->width(), 75.0f);
    // Going back keeps the typed 75, as the checks after the next category change confirm.
    harness.Click(wc->pithBtn2.lock());
    EXPECT_EQ(wc->shownPage(), wc->homePage);

    // A category whose first style takes no dimensions: disabled, no prompt, values kept.
    wc->setSelectedCategory(CategoryNamed(*wc, "Coasters"));
    EXPECT_FALSE(wc->isDimensionsEnabled());
    EXPECT_EQ(wc->stringForDimensionsLabel(), "");
    EXPECT_FALSE(wc->tfWidth.lock()->IsEnabled());
    EXPECT_EQ(wc->width(), 75.0f);
    EXPECT_EQ(wc->thickness(), 10.0f);
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(wc->shownPage(), wc->finishPageSimple);

    // The book cover's prompt; it has no stored size, so the typed one stays.
    wc->setSelectedCategory(CategoryNamed(*wc, "Book Cover"));
    EXPECT_EQ(wc->stringForDimensionsLabel(), "Enter the dimensions of your book.");
    EXPECT_EQ(wc->width(), 75.0f);
}

TEST_F(PithWindow, ReselectingTheSelectedCategoryKeepsTheStyleList)
{
    Catalogue();
    auto wc = Open();
    // A copy of the list taken beforehand. Rebuilding would create new items, and the comparison
    // at the end would then fail.
    const auto styles = wc->styles();
    wc->setSelectedCategory(wc->selectedCategory());
    // Another item of the same category counts as the same.
    const auto record = as<pith_item<PITH::Category>>(wc->selectedCategory());
    ASSERT_TRUE(record.has_value());
    // A different object with the same identifier, so this passes only if the setter compares with
    // item equality, not by address.
    wc->setSelectedCategory(ProjectInTheHoopItem::MakeCategoryItem(record->record));
    EXPECT_EQ(wc->styles(), styles);
}

TEST_F(PithWindow, DoneHandsOverTheBytesWithDimensionsOnlyWhereTheStyleTakesThem)
{
    Catalogue();
    auto wc = Open();
    wc->setSelectedCategory(CategoryNamed(*wc, "Coasters"));
    harness.Click(wc->pithBtn3.lock());
    // The first click was Continue; the same button is Done on the second page.
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(code, 1);
    ASSERT_EQ(dimensions.size(), 1u);
    // There is one entry and it is empty: generation ran, but was told of no dimensions.
    EXPECT_FALSE(dimensions[0].has_value());
    ASSERT_TRUE(wc->resultQh4Bytes());
    EXPECT_EQ(*wc->resultQh4Bytes(), (std::vector<uint8_t>{'Q', 'H', '4'}));
}

TEST_F(PithWindow, QuitOnEitherPageEndsWithZeroAndNoBytes)
{
    Catalogue();
    // Quit sits on the second button of page one and on the first button of page two.
    for (int page : {1, 2}) {
        auto wc = Open();
        if (page == 2)
            harness.Click(wc->pithBtn3.lock());
        harness.Click(page == 1 ? wc->pithBtn2.lock() : wc->pithBtn1.lock());
        EXPECT_EQ(code, 0) << page;
        EXPECT_FALSE(wc->resultQh4Bytes()) << page;
        EXPECT_TRUE(dimensions.empty());
    }
}

TEST_F(PithWindow, AFailedGenerationKeepsTheSheetAndTheFieldsBound)
{
    Catalogue();
    auto wc = Open();
    wc->setSelectedCategory(CategoryNamed(*wc, "Phone Case"));
    harness.Click(wc->pithBtn3.lock());
    // Set only now, so that the failure strikes the generation started by Done.
    log.failOpen = true;
    std::string alert;
    // The answer has to be in place before the click, because the alert is raised while the click
    // is being handled.
    harness.AnswerModal([&alert](ModalRequest& r) {
        alert = r.alert ? r.alert->MessageText() : std::string();
        return 1000L;
    });
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(alert, "Error. Couldn't create the Project-in-the-Hoop.");
    // Still the reset value: the sheet's completion has not been called, so the user stays on the
    // page.
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(wc->resultQh4Bytes());

    // The user corrects the size and tries again: the edit still reaches the controller.
    log.failOpen = false;
    Enter(wc->GetWindow(), wc->tfHeight.lock(), "150");
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(code, 1);
    // One entry from the failed attempt and one from the retry. In the second, only the height
    // differs from the stored 70, 140 and 10.
    ASSERT_EQ(dimensions.size(), 2u);
    ASSERT_TRUE(dimensions[1].has_value());
    EXPECT_EQ(dimensions[1]->width, 70.0f);
    EXPECT_EQ(dimensions[1]->height, 150.0f);
    EXPECT_EQ(dimensions[1]->thickness, 10.0f);
}

TEST_F(PithWindow, InchFieldsShowThreeDecimalsOverMillimetres)
{
    Catalogue();
    auto wc = Open(false);
    wc->setSelectedCategory(CategoryNamed(*wc, "Phone Case"));
    harness.Click(wc->pithBtn3.lock());
    const auto field = wc->tfWidth.lock();
    // The value stays in millimetres and only its display is converted: 70 / 25.4 is 2.7559, shown
    // as 2.756.
    EXPECT_NE(field->DisplayedText().find("2.756"), std::string::npos) << field->DisplayedText();
    Enter(wc->GetWindow(), field, "3");
    // 3 inches times 25.4 gives 76.2 mm.
    EXPECT_NEAR(wc->width(), 76.2f, 0.01f);
    // Beyond the table's range in either unit, or not a number: refused.
    for (const char* bad : {"0", "-2", "nan", "20", "0.5"}) {
        Enter(wc->GetWindow(), field, bad);
        EXPECT_NEAR(wc->width(), 76.2f, 0.01f) << bad;
    }
    const auto stepper = wc->stThickness.lock();
    // The stepper works in the displayed unit, so its limits of 1 and 100 mm become about 0.039
    // and 3.937 inches.
    EXPECT_NEAR(stepper->MinValue(), 1.0 / 25.4, 1e-4);
    EXPECT_NEAR(stepper->MaxValue(), 100.0 / 25.4, 1e-4);
}

TEST_F(PithWindow, CardChoicesFollowTheStyleAndLoadOnePictureAfterABurst)
{
    // Three catalogue items with the same category and style identifiers appear as one style, with
    // their variation pairs as its sub-styles.
    Item("c1", "Card", "Cards", "card", "Greeting", ",\"variation1\":\"Postcard\",\"variation2\":\"Landscape\"\n", 10);
    Item("c2", "Card", "Cards", "card", "Greeting", ",\"variation1\":\"Folding Card\",\"variation2\":\"Portrait\"\n", 20);
    Item("c3", "Card", "Cards", "card", "Greeting", ",\"variation1\":\"Folding Card\",\"variation2\":\"Square\"\n", 30);
    auto wc = Open();
    // Display order, not the order written: Folding Card ranks before Postcard although the
    // Postcard item came first.
    EXPECT_EQ(wc->cardTypes(), (std::vector<std::string>{"Folding Card", "Postcard"}));
    EXPECT_EQ(wc->selectedCardType(), "Folding Card");
    // Only the orientations that exist for Folding Card; Landscape belongs to the Postcard.
    EXPECT_EQ(wc->cardOrientations(), (std::vector<std::string>{"Portrait", "Square"}));
    EXPECT_EQ(wc->selectedCardOrientation(), "Portrait");
    EXPECT_FALSE(wc->imageForStyle()); // not yet: the card picture follows the delay
    // Time in these tests moves only by such steps, so the delay is tested without real waiting.
    harness.Advance(0.25);
    harness.RunUntilIdle();
    EXPECT_EQ(wc->cardPicturesRead(), 1u);
    ASSERT_TRUE(wc->imageForStyle());
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(wc->shownPage(), wc->finishPageCardVariations);

    // Three choices, each within the delay of the last: one picture, of the last.
    wc->setSelectedCardOrientation(std::string("Square"));
    // The setter changes the choice and the action call stands for the control's own message. Both
    // are needed to imitate a user's pick.
    wc->orientationForCardsWasSelected(nullptr);
    harness.Advance(0.1);
    harness.RunUntilIdle();
    wc->setSelectedCardType(std::string("Postcard"));
    wc->cardTypeForCardsWasSelected(nullptr);
    harness.Advance(0.1);
    harness.RunUntilIdle();
    EXPECT_EQ(wc->selectedCardOrientation(), "Landscape"); // moved to the only one offered
    wc->styleForCardsWasSelected(nullptr);
    harness.Advance(0.1);
    harness.RunUntilIdle();
    // The choices fell at 0, 0.1 and 0.2 seconds and it is now 0.3. That is longer than the wait
    // that sufficed on opening, yet nothing was read, so each choice restarts the delay.
    EXPECT_EQ(wc->cardPicturesRead(), 1u);
    harness.Advance(0.15);
    harness.RunUntilIdle();
    // Now 0.25 seconds after the last choice. The count includes the picture from opening, so 2
    // means a single read for the whole burst.
    EXPECT_EQ(wc->cardPicturesRead(), 2u);
    const auto effective = wc->selectedStyleAfterSubStyles();
    ASSERT_TRUE(effective.has_value());
    // Item c1 is the Postcard in Landscape, so the effective style comes from the chosen pair and
    // not from the outer style.
    EXPECT_EQ(effective->uuid, "uuid-c1");

    // Re-selecting the same style keeps the choices still offered.
    wc->setSelectedStyle(wc->selectedStyle());
    EXPECT_EQ(wc->selectedCardType(), "Postcard");
    EXPECT_EQ(wc->selectedCardOrientation(), "Landscape");

    // Done generates the chosen variation.
    harness.Click(wc->pithBtn3.lock());
    EXPECT_EQ(code, 1);
    // One document was opened, so only the chosen variation was generated, not all three.
    EXPECT_EQ(log.opened, 1);
}

TEST_F(PithWindow, AWindowClosedWithinTheDelayIsNotKeptAlive)
{
    // A card style is needed here, since its picture is the one loaded after a delay.
    Item("c1", "Card", "Cards", "card", "Greeting", ",\"variation1\":\"Postcard\",\"variation2\":\"Landscape\"\n");
    std::weak_ptr<ProjectInTheHoopWC> weak;
    {
        auto wc = Open();
        weak = wc;
        // Quits while the picture is still pending, with no time advanced since opening.
        harness.Click(wc->pithBtn2.lock());
        EXPECT_EQ(code, 0);
    }
    // Checked before the delay runs out: a pending load that owned the window would still hold it
    // here.
    EXPECT_TRUE(weak.expired());
    // Passes the moment the picture was due, when the load must cope with its window being gone.
    harness.Advance(0.3);
    harness.RunUntilIdle();
}

TEST_F(PithWindow, NoCatalogueGivesEmptyListsAndDoneDoesNothing)
{
    auto wc = Open();
    EXPECT_TRUE(wc->categories().empty());
    EXPECT_TRUE(wc->styles().empty());
    EXPECT_FALSE(wc->selectedCategory());
    EXPECT_FALSE(wc->imageForCategory());
    harness.Click(wc->pithBtn3.lock());
    // With no style selected, Continue still works and falls to the simple page.
    EXPECT_EQ(wc->shownPage(), wc->finishPageSimple);
    harness.Click(wc->pithBtn3.lock());
    // Done neither ended the sheet nor started a generation; the empty log below confirms the
    // latter.
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(dimensions.empty());
}

// A fake opener on PATH that writes its arguments, one a line, beside itself.
class PithInstructions : public PithWindow {
protected:
    PithInstructions()
    {
        // Copied before PATH is changed, because setenv may invalidate the pointer from getenv. An
        // unset PATH is treated as empty.
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The arguments go to a temporary name first and are then renamed, so a reader polling for
        // the final name cannot catch a half-written file.
        const std::string script = dir.write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
        // The script must be executable to be found on PATH. Its folder goes in front so it is
        // found before an installed opener, and the old entries stay because the script itself
        // needs mv.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", (dir.path("bin") + ":" + m_savedPath).c_str(), 1);
        argsFile = script + ".args";
    }
    ~PithInstructions() override { ::setenv("PATH", m_savedPath.c_str(), 1); }
    // The opener's arguments once it has run; empty when it did not run within a while.
    std::string Arguments(std::chrono::milliseconds wait = std::chrono::milliseconds(3000))
    {
        // The opener runs as a process of its own, so the result has to be polled for. A steady
        // clock keeps the limit right if the system time is changed.
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            // The file is not removed after reading, so a second call within one test would return
            // the first run's arguments again.
            if (std::filesystem::exists(argsFile)) {
                std::ifstream in(argsFile);
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    std::string argsFile;

private:
    std::string m_savedPath;
};

TEST_F(PithInstructions, ThePdfOpensAsOneArgument)
{
    Item("with space", "Coaster", "Coasters", "o1", "Round");
    auto wc = Open();
    harness.Click(wc->pithBtn3.lock());
    wc->viewPdf(nullptr);
    // The path must arrive as a single line. Split at its spaces, "with space/with space.pdf"
    // would come out as three.
    EXPECT_EQ(Arguments(), dir.path("pith/with space/with space.pdf") + "\n");
}

TEST_F(PithInstructions, OnlyAPdfFileInsideTheCatalogueOpens)
{
    Item("a", "Coaster", "Coasters", "o1", "Round");
    const std::string outside = dir.write("elsewhere.pdf", "%PDF");
    // The cases build on each other and must keep this order: the file is removed, a folder takes
    // its name, and the folder then gives way to a link.
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(dir.path("pith/a/a.pdf")); }},
        {"a folder", [&] { dir.mkdir("pith/a/a.pdf"); }},
        {"outside the root", [&] {
             // remove_all, because at this point the name belongs to a folder.
             std::filesystem::remove_all(dir.path("pith/a/a.pdf"));
             // The link's own path lies inside the catalogue and only its target lies outside, so
             // comparing the unresolved path would not be enough.
             std::filesystem::create_symlink(outside, dir.path("pith/a/a.pdf"));
         }},
    };
    for (const auto& c : cases) {
        c.change();
        auto wc = Open();
        wc->viewPdf(nullptr);
        // Showing that nothing ran costs the full wait, hence 200 ms for each case instead of the
        // default three seconds.
        EXPECT_EQ(Arguments(std::chrono::milliseconds(200)), "") << c.name;
        harness.Click(wc->pithBtn2.lock());
    }
}

// From opening to the design in the caller's hands, through the installed document core.
TEST_F(PithInstructions, ScenarioPhoneCaseInInches)
{
    Catalogue();
    Item("card", "Card", "Cards", "c1", "Greeting", ",\"variation1\":\"Postcard\",\"variation2\":\"Square\"\n");
    // The phone case's design: 100 by 50 mm.
    QorSoftware::Qh4::Qh4DesignData record;
    // Coordinates are in 0.1 mm, so 1000 by 500 is the 100 by 50 mm named above.
    record.subDesigns.push_back(QorTest::TestDesign({{0, 0}, {500, 250}, {1000, 500}}));
    // Overwrites the placeholder written by Item, since a real document is going to open this
    // file.
    ASSERT_TRUE(bool(QorSoftware::Qh4::EmbIO::Save(dir.wpath("pith/phone/phone.qh4"), record,
                                                   QorSoftware::Qh4::EmbIO::OverwriteCountsAndBounds)));
    EE::InstallWindowlessEmbroideryDocument();
    // Built without a controller argument and not through Open, so neither the fake documents nor
    // the recorder take part.
    auto wc = Foundation::Make<ProjectInTheHoopWC>();
    wc->setIsMetric(false);
    parent->BeginSheet(wc->GetWindow(), [this](long c) { code = c; });
    const auto window = wc->GetWindow();
    const std::string snapshots = ::testing::TempDir();
    const auto snapshot = [&](const std::string& name) {
        const std::string png = snapshots + "/ProjectInTheHoopWC-" + name + ".png";
        // An ASSERT inside the lambda ends only the lambda, so a failed snapshot does not stop the
        // scenario.
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, png));
        // The extra check of the PNG runs only where the tool is installed.
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
    };
    harness.RunUntilIdle();
    snapshot("home");

    // The gallery's phone-case cell, chosen as the user would.
    const auto gallery = wc->categoryGalleryView.lock();
    // Goes through the gallery rather than the controller's setter, so the link from the view back
    // to the selected category is tested as well.
    gallery->SetSelectedItemNow(Foundation::Value(CategoryNamed(*wc, "Phone Case")), true);
    harness.Advance(0.3);
    harness.RunUntilIdle();
    ASSERT_EQ(wc->selectedCategory()->description(), "Phone Case");
    wc->setSelectedStyleIndex(0);
    harness.Click(wc->pithBtn3.lock());
    ASSERT_EQ(wc->shownPage(), wc->finishPageDimensions);
    Enter(window, wc->tfWidth.lock(), "3");      // 76.2 mm
    Enter(window, wc->tfHeight.lock(), "6");     // 152.4 mm
    Enter(window, wc->tfThickness.lock(), "0.5"); // 12.7 mm
    EXPECT_NEAR(wc->width(), 76.2f, 1e-3f);
    EXPECT_NEAR(wc->height(), 152.4f, 1e-3f);
    EXPECT_NEAR(wc->thickness(), 12.7f, 1e-3f);
    snapshot("dimensions");
    wc->viewPdf(nullptr);
    EXPECT_EQ(Arguments(), dir.path("pith/phone/phone.pdf") + "\n");

    harness.Click(wc->pithBtn3.lock());
    // The factory is shared by the process. It is cleared right after the generation, ahead of the
    // asserts below that could leave the test early.
    EE::SetWindowlessDocumentFactory({});
    EXPECT_NEAR(wc->thickness(), 12.7f, 1e-3f);
    ASSERT_EQ(code, 1);
    ASSERT_TRUE(wc->resultQh4Bytes());
    EE::CDesignElementList back;
    std::shared_ptr<QorSoftware::libQh4::Hoop> hoop;
    std::shared_ptr<QorSoftware::libQh4::Background> background;
    ASSERT_TRUE(back.Load(*wc->resultQh4Bytes(), L"result.qh4", {0, 0}, hoop, background, true, false).Succeeded());
    const auto r = back.GetDisplayStitchesRectangle(false);
    // (width + thickness + 2) x 10 by (height + thickness) x 10, in 0.1 mm; with sizes
    // in inches the reloaded stitches land within 0.2 mm of it.
    EXPECT_NEAR(r.right - r.left, (76.2 + 12.7 + 2) * 10, 2.0);
    EXPECT_NEAR(r.bottom - r.top, (152.4 + 12.7) * 10, 2.0);

    // The card page, and Quit on a second run leaving no bytes.
    auto again = Open();
    again->setSelectedCategory(CategoryNamed(*again, "Cards"));
    harness.Click(again->pithBtn3.lock());
    // Lets the card picture's delay pass, so that the snapshot is taken after the load was due.
    harness.Advance(0.3);
    harness.RunUntilIdle();
    {
        // The snapshot lambda is tied to the first window, so the path for this one is built by
        // hand.
        const std::string png = snapshots + "/ProjectInTheHoopWC-card.png";
        ASSERT_TRUE(harness.WriteSnapshotPng(*again->GetWindow(), png));
    }
    // On the second page Quit is the first button.
    harness.Click(again->pithBtn1.lock());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(again->resultQh4Bytes());
}

} // namespace
