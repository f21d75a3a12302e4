// The monogram assistant: its four pages and their routes, the border page's appliqué
// options, and the assistant run as a sheet from the first letter to Done.
#include "SkeinhubUI1/DesignAssistants/Monogram/MonogramAssistant.h"

#include "FontDataManager/FontDatabase.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MABorderVC.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MALetterVC.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAMonogramVC.h"
#include "SkeinhubUI1/DesignAssistants/tests/MonogramFixture.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Controllers.h"
#include "CanFileManager/MyObject.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"
#include "SkeinhubUI1/Viewers/ColorTableView.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace MonogramTests;
using namespace QorPlatform;
using QorSoftware::Lettering::Monogramming::Data;

namespace {

// Runs the monogram assistant in a headless AppKit harness and checks what its pages, model and
// saved file hold afterwards. Shown opens an assistant as a sheet on the document window and
// collects the code it ends with, and Page fetches one page as its own class. The pages share the
// assistant's model, so a test can set values on the model directly and then press real buttons or
// call a page's handlers. After a click the harness must run until idle before results are
// checked, and a preview started by a model change needs the clock moved on by kPreviewDelay.
class MonogramAssistantTest : public MonogramFixture {
protected:
    void SetUp() override
    {
        // The base step writes the fonts, the settings and the defaults domain that an assistant
        // reads, so it has to run before any assistant is made.
        MonogramFixture::SetUp();
        document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 1100, 800));
        document->MakeKeyAndOrderFront();
    }
    std::shared_ptr<MonogramAssistant> Shown(std::shared_ptr<MonogramAssistant> assistant)
    {
        // Codes are appended rather than overwritten, so comparing the whole vector also shows
        // that the sheet ended exactly once: {1} after Done, {0} after Quit. The callback holds
        // this, so the sheet must not outlive the test object.
        document->BeginSheet(assistant->GetWindow(), [this](long code) { codes.push_back(code); });
        return assistant;
    }
    template <class T> std::shared_ptr<T> Page(MonogramAssistant& assistant, const std::string& key)
    {
        // The key must name an existing page, because the index is used unchecked. T may be a base
        // such as MALetterVC; a page of another class gives null.
        return std::dynamic_pointer_cast<T>(assistant.assistantPages()[size_t(assistant.pageIndexByKey(key))]->page);
    }
    static std::string Bytes(const std::filesystem::path& path)
    {
        // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
        // string, so callers make sure that the file is there before they compare.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A font whose letters have stitch-property objects (the fixture's have none).
    std::string InstallFontWithStitchProperties()
    {
        const std::string uuid = "66666666666666666666666666666666";
        auto glyphs = AbcKlm();
        // One extra glyph under the property template code joins the six letters; this is what
        // gives the font its stitch properties. The font goes into the Fonts folder, so
        // setFullFont and setSmallFont take false as second argument for it, where a font in
        // UserFonts takes true.
        glyphs[QorSoftware::kPropertyTemplateCode] = MonogramFonts::BoxGlyph(0, -10, 10, 0, "A");
        FontFixtures::WriteFontItem(m_root / "Fonts", "Props", "Props", uuid, MonogramFonts::FontBytes(glyphs, 0, 10, 30));
        return uuid;
    }
    std::shared_ptr<AppKit::Window> document;
    std::vector<long> codes;
};

// Stands where the program answers the help action: notes the identifiers asked for.
class HelpListener : public AppKit::Responder {
    QOR_OBJECT(HelpListener, AppKit::Responder)
public:
    static void Describe(Foundation::ClassBuilder<HelpListener>& c)
    {
        // The selector text is the key by which the action finds this listener. A sender that is
        // not a view is passed over without a record, so a wrong sender shows up as a missing
        // identifier.
        c.Action("qorUiFrameworkActnShowHelp:", [](HelpListener& h, const std::shared_ptr<Foundation::Object>& sender) {
            if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
                h.asked.push_back(view->Identifier());
        });
    }
    std::vector<std::string> asked;
};

TEST_F(MonogramAssistantTest, FourPagesInOrderOnOneModel)
{
    auto assistant = Shown(MonogramAssistant::init());
    const char* const keys[] = {"MAMonogramVC", "MAFullLetterVC", "MASmallLetterVC", "MABorderVC"};
    const char* const titles[] = {"Monogram", "Full Letter", "Small Letter", "Border"};
    ASSERT_EQ(assistant->assistantPages().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto page = std::dynamic_pointer_cast<MAPageBaseVC>(assistant->assistantPages()[i]->page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->key(), keys[i]);
        EXPECT_EQ(page->title(), titles[i]);
        // The expected help identifier is the key without its first two and last two characters:
        // "MAFullLetterVC" gives "MonogramAssistant_FullLetter".
        EXPECT_EQ(page->helpID(), std::string("MonogramAssistant_") + std::string(keys[i] + 2, keys[i] + std::strlen(keys[i]) - 2));
        // This compares the pointers, so each page must hold the assistant's very own model; one
        // with equal values would not do.
        EXPECT_EQ(page->model(), assistant->model());
    }
    EXPECT_EQ(assistant->helpIdentifier(), "MonogramAssistant");
    EXPECT_EQ(assistant->GetWindow()->Title(), "DididuvAdevezud Assistant");
}

TEST_F(MonogramAssistantTest, LetterAndBorderPagesChooseTheirNeighbours)
{
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    auto full = Page<MAFullLetterVC>(*assistant, "MAFullLetterVC");
    auto small = Page<MASmallLetterVC>(*assistant, "MASmallLetterVC");
    auto border = Page<MABorderVC>(*assistant, "MABorderVC");
    // In these rows Next leads to the small-letter page only for type 84, and then only with the
    // alternative style on or the border off. Back leads there only for type 84 with the
    // alternative style on. The third row shows the difference: without style or border, Next goes
    // on but Back does not.
    const struct {
        bool alternative, useBorder;
        int32_t type;
        bool nextGoesOn;            // Next on the full-letter page lets the small-letter page follow
        bool backGoesOn;            // Back on the border page lets the small-letter page follow
    } cases[] = {{true, true, 84, true, true},   {true, true, 4, false, false}, {false, false, 84, true, false},
                 {false, true, 84, false, false}, {true, false, 4, false, false}};
    for (const auto& c : cases) {
        model->setUseAlternativeSmallStyle(c.alternative);
        model->setUseBorder(c.useBorder);
        model->setMonogramType(c.type);
        ASSERT_TRUE(assistant->activatePageByKey("MAFullLetterVC"));
        // A true result means that the page leaves the move to its caller, so the current page is
        // still the full-letter page. A false result means that the page has already jumped over
        // the small-letter page to the border page itself.
        EXPECT_EQ(full->nextPagePressed(), c.nextGoesOn) << c.type << c.alternative << c.useBorder;
        EXPECT_EQ(assistant->currentPage(), c.nextGoesOn ? std::shared_ptr<QorAssistantPage>(full)
                                                         : std::shared_ptr<QorAssistantPage>(border));
        // The step above ends on either page depending on the row, so the border page is made
        // current again before Back is tried. Back then follows the same rule: true leaves the
        // page where it is, false has already gone to the full-letter page.
        ASSERT_TRUE(assistant->activatePageByKey("MABorderVC"));
        EXPECT_EQ(border->previousPagePressed(), c.backGoesOn) << c.type << c.alternative << c.useBorder;
        EXPECT_EQ(assistant->currentPage(), c.backGoesOn ? std::shared_ptr<QorAssistantPage>(border)
                                                         : std::shared_ptr<QorAssistantPage>(full));
        // The small-letter page lets Next through whatever the row says, and is asked here
        // although it is not the current page.
        EXPECT_TRUE(small->nextPagePressed());
    }
}

TEST_F(MonogramAssistantTest, AppliqueOptionsGoToTheSheetInMillimetresAndBackTruncated)
{
    // Stored lengths are tenths of a millimetre and the sheet's are millimetres, while the sheet's
    // method number is one higher than the stored one. In the second row method 3 shows as 4,
    // margin -15 as -1.5 and running stitch length 120 as 12.0.
    const struct {
        QorSoftware::AppliqueOptions stored;
        int64_t viewMethod;
        double running, margin;
    } shown[] = {{{0, 10, 25, 20, false}, 1, 2.5, 1.0}, {{3, -15, 120, 35, true}, 4, 12.0, -1.5}};
    for (const auto& c : shown) {
        ::AppliqueOptions view;
        MABorderVC::FillAppliqueOptions(view, c.stored);
        EXPECT_EQ(view.Method(), c.viewMethod);
        EXPECT_FLOAT_EQ(float(view.RunningStitchLength()), float(c.running));
        EXPECT_FLOAT_EQ(float(view.PieceMargin()), float(c.margin));
        QorSoftware::AppliqueOptions back = MABorderVC::AppliqueOptionsFromView(view);
        // The flag is taken from the stored options before the comparison, so the equality below
        // speaks for the other fields only.
        back.m_matchPlacementLine = c.stored.m_matchPlacementLine;
        EXPECT_EQ(back, c.stored) << c.stored.m_runningStitchLength;
    }
    // Going back, a length is multiplied by ten and cut towards zero, not rounded: 1.25 becomes
    // 12, and -0.35 becomes -3 where rounding down would give -4. The method number drops by one
    // again.
    const struct {
        int64_t method;
        double margin;
        uint32_t storedMethod;
        int32_t storedMargin;
    } entered[] = {{1, 1.25, 0, 12}, {2, -0.35, 1, -3}, {3, 0.0, 2, 0}};
    for (const auto& c : entered) {
        ::AppliqueOptions view;
        view.SetMethod(c.method);
        view.SetPieceMargin(c.margin);
        const auto stored = MABorderVC::AppliqueOptionsFromView(view);
        EXPECT_EQ(stored.m_method, c.storedMethod);
        EXPECT_EQ(stored.m_pieceMargin, c.storedMargin) << c.margin;
    }
}

TEST_F(MonogramAssistantTest, AMonogramMadeAsASheetReachesTheCallerAndIsTheNextStart)
{
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    model->setFirstLetter("K");
    model->setSecondLetter("L");
    model->setThirdLetter("M");
    const auto names = model->envelopesByCategory(model->envelopeCategory());
    // The second envelope in the category is chosen below, so the list must hold at least two.
    ASSERT_GE(names.size(), 2u);
    model->setEnvelope(names[1], model->envelopeCategory());
    ASSERT_TRUE(model->setFullFont(kOtherFont, false));
    // The height has to follow the font, because choosing a font sets the height to that font's
    // default. For this one that is 5 × (10 + 30) = 200 tenths, so 20 mm would replace the 40 if
    // the two lines changed places.
    model->setFullLetterHeight(40);
    model->setUseBorder(true);
    model->setBorderStitchType(1);
    model->setBorderMargin(5);
    ASSERT_TRUE(assistant->activatePageByKey("MABorderVC"));
    // The button is found by identifier inside the sheet's own window. The cast gives null if the
    // view is missing or is no button, and the assertion stops the test before the click.
    auto done = std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*assistant->GetWindow(), "done"));
    ASSERT_NE(done, nullptr);
    harness.Click(done);
    harness.RunUntilIdle();
    ASSERT_EQ(codes, std::vector<long>{1});

    const auto designs = assistant->monogramDesigns();
    ASSERT_EQ(designs.size(), 4u); // border, the two small letters, the full letter
    // The order of the designs matters to whoever receives them: the settings text travels on the
    // full letter, which comes last, and not on the border, which comes first.
    EXPECT_FALSE(designs[0]->HasTextType(QorSoftware::Qh4::EmbTextType::Settings));
    EXPECT_TRUE(designs[3]->HasTextType(QorSoftware::Qh4::EmbTextType::Settings));
    const Data& description = *assistant->monogramData();
    EXPECT_EQ(description.m_lettering.m_letters, L"KLM");
    // The description keeps tenths of a millimetre where the model takes whole millimetres, so a
    // height of 40 is stored as 400 and a margin of 5 as 50.
    EXPECT_EQ(description.m_monogram.m_largeFont.m_size, 400);
    EXPECT_EQ(description.m_monogram.m_border.m_margin, 50);

    // The file Done wrote reads back as the description the caller got.
    ASSERT_TRUE(std::filesystem::exists(UserFile()));
    EXPECT_TRUE(UseUserSettings());
    Data read;
    ASSERT_EQ(read.Load(UserFile().wstring()), 0);
    // Loading the file and saving it again must give the same bytes. That catches a value lost in
    // reading even when no check here names it. Load and Save return 0 on success.
    const auto again = m_root / "again.emng";
    ASSERT_EQ(read.Save(again.wstring()), 0);
    EXPECT_EQ(Bytes(again), Bytes(UserFile()));
    EXPECT_EQ(read.m_lettering.m_envelopeName, std::wstring(names[1].begin(), names[1].end()));

    // A plain init now starts from the file that Done wrote, because the user settings flag is on.
    // Tenths turn back into millimetres on the way in: 400 gives 40 and 50 gives 5.
    auto next = MonogramAssistant::init();
    EXPECT_EQ(next->model()->lettersText(), L"KLM");
    EXPECT_EQ(next->model()->fullLetterHeight(), 40u);
    EXPECT_EQ(next->model()->borderMargin(), 5u);
    EXPECT_EQ(next->model()->fullFontUUID(), kOtherFont);

    // The saved file still describes KLM at this point, so these values can only come from the
    // description handed in. It takes precedence over the user's settings, and its margin of 80
    // tenths reads as 8 mm.
    Data other;
    other.m_lettering.m_letters = L"ABA";
    other.m_lettering.m_layout = 4;
    other.m_monogram.m_largeFont.m_fontId = MAModel::kDefaultFullFont;
    other.m_monogram.m_border.m_margin = 80;
    auto editing = MonogramAssistant::initWithMonogramData(other);
    EXPECT_EQ(editing->model()->lettersText(), L"ABA");
    EXPECT_EQ(editing->model()->borderMargin(), 8u);
    EXPECT_EQ(editing->model()->monogramType(), 4);
}

TEST_F(MonogramAssistantTest, AnAppliqueBorderFinishedGivesADesignStartingWithTheApplique)
{
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    model->setFirstLetter("K");
    model->setSecondLetter("L");
    model->setThirdLetter("M");
    model->setUseBorder(true);
    ASSERT_TRUE(assistant->activatePageByKey("MABorderVC"));
    harness.RunUntilIdle();
    auto applique = harness.ControlWithTitle(*assistant->GetWindow(), "Appliqué");
    ASSERT_NE(applique, nullptr);
    harness.Click(applique);
    harness.RunUntilIdle();
    // This makes sure that the click reached the model before Done is pressed; otherwise a plain
    // border would fail further down with a less telling message.
    ASSERT_TRUE(model->borderAddApplique());
    auto done = std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*assistant->GetWindow(), "done"));
    ASSERT_NE(done, nullptr);
    harness.Click(done);
    harness.RunUntilIdle();
    ASSERT_EQ(codes, std::vector<long>{1});

    const auto designs = assistant->monogramDesigns();
    ASSERT_FALSE(designs.empty());
    const auto& border = *designs[0];
    ASSERT_GT(border.GetStitchCount(), 2u);
    EXPECT_EQ(border.GetStitchAt(0).stitchType, QorSoftware::Qh4::EmbStitchType::ColourChange);
    // The first colour block holds the appliqué: its fabric piece and the stitches round it.
    bool piece = false;
    size_t sewn = 0;
    // The count starts at 1 because entry 0 is the colour change that opens the first block. The
    // next colour change ends the loop, so an appliqué piece or stitches in a later colour cannot
    // satisfy the checks.
    for (unsigned i = 1; i < border.GetStitchCount(); ++i) {
        const auto s = border.GetStitchAt(i);
        if (s.stitchType == QorSoftware::Qh4::EmbStitchType::ColourChange)
            break;
        piece = piece || s.stitchType == QorSoftware::Qh4::EmbStitchType::Applique;
        // The comparison adds 1 for a plain stitch and 0 for any other type, so the appliqué entry
        // itself is not counted as sewn.
        sewn += s.stitchType == QorSoftware::Qh4::EmbStitchType::Stitch;
    }
    EXPECT_TRUE(piece);
    EXPECT_GT(sewn, 10u);
}

TEST_F(MonogramAssistantTest, QuittingLeavesTheSavedSettingsAsTheyWere)
{
    auto assistant = Shown(MonogramAssistant::init());
    // One letter is changed so that there is something unsaved for Quit to drop.
    assistant->model()->setFirstLetter("K");
    auto quit = std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*assistant->GetWindow(), "quit"));
    ASSERT_NE(quit, nullptr);
    harness.Click(quit);
    harness.RunUntilIdle();
    EXPECT_EQ(codes, std::vector<long>{0});
    // The fixture creates the User folder but no file in it, so a file found here could only have
    // been written during this test.
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
    EXPECT_FALSE(UseUserSettings());
}

TEST_F(MonogramAssistantTest, LetterPagesShowTheirFontAndFollowTheFontList)
{
    FontFixtures::WriteFontItem(m_root / "UserFonts", "Mine", "Mine", "77777777777777777777777777777777",
                                MonogramFonts::FontBytes(AbcKlm(), 0, 10, 12));
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    auto full = Page<MAFullLetterVC>(*assistant, "MAFullLetterVC");
    auto small = Page<MASmallLetterVC>(*assistant, "MASmallLetterVC");
    ASSERT_TRUE(assistant->activatePageByKey("MAFullLetterVC"));
    EXPECT_EQ(full->ctrlFontViewerBtn()->FontUUID(), MAModel::kDefaultFullFont);
    EXPECT_EQ(full->ctrlColorTable()->numberOfRows(), model->fullFontColors().size());
    // The stitch pop-up is enabled only when the font has stitch properties. Its first item is a
    // title with tag -1, which keeps it apart from the property items, whose tags start at 0.
    EXPECT_EQ(full->ctrlFontStitchProperties()->IsEnabled(), model->fullFontPropertiesCount() != 0);
    EXPECT_EQ(full->ctrlFontStitchProperties()->ItemAtIndex(0)->Tag(), -1);

    // A user font in use, then removed from disk: the page goes back to its default font.
    ASSERT_TRUE(model->setFullFont("77777777777777777777777777777777", true));
    // The height follows the new font: 5 × (10 + 12) = 110 tenths, which is 11 mm.
    EXPECT_EQ(model->fullLetterHeight(), 11u);
    full->activatePage();
    EXPECT_EQ(full->ctrlFontViewerBtn()->FontUUID(), "77777777777777777777777777777777");
    std::filesystem::remove_all(m_root / "UserFonts" / "Mine");
    // Lookups of font items are cached, so the cache is cleared to let the page notice that the
    // folder is gone.
    QorSoftware::QorResources::ClearCacheForFindItem();
    full->handleEmbroideryFontsChanged();
    EXPECT_EQ(full->ctrlFontViewerBtn()->FontUUID(), MAModel::kDefaultFullFont);
    EXPECT_EQ(model->fullFontUUID(), MAModel::kDefaultFullFont);
    // Falling back is a full change of font and brings the default font's own height with it: 5 ×
    // (20 + 40) = 300 tenths, so 30 mm instead of 11.
    EXPECT_EQ(model->fullLetterHeight(), 30u);

    // The small letters' height text is made when the page is shown.
    ASSERT_TRUE(assistant->activatePageByKey("MASmallLetterVC"));
    const std::string shown = small->smallLetterHeightStr();
    EXPECT_FALSE(shown.empty());
    // A new full-letter height does not touch the text while the page stays up, even after the
    // preview has had its time. Going to the border page and back shows the page anew, and only
    // then does the text change.
    model->setFullLetterHeight(80);
    harness.Advance(MAModel::kPreviewDelay);
    EXPECT_EQ(small->smallLetterHeightStr(), shown);
    ASSERT_TRUE(assistant->activatePageByKey("MABorderVC"));
    ASSERT_TRUE(assistant->activatePageByKey("MASmallLetterVC"));
    EXPECT_NE(small->smallLetterHeightStr(), shown);
}

TEST_F(MonogramAssistantTest, AFontThatCannotBeOpenedIsToldAndLeavesTheLettersAsTheyWere)
{
    // A font item whose file is no font database, and a font nobody installed.
    const std::string broken = "55555555555555555555555555555555";
    const std::string garbage = "not a font database at all";
    FontFixtures::WriteFontItem(m_root / "Fonts", "Broken", "Broken", broken,
                                std::vector<uint8_t>(garbage.begin(), garbage.end()));
    // Both roles start from a font with stitch properties, so that keeping them shows.
    const std::string withProperties = InstallFontWithStitchProperties();
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    ASSERT_TRUE(model->setFullFont(withProperties, false));
    ASSERT_TRUE(model->setSmallFont(withProperties, false));
    // Both letter pages meet both failures: an item that is found but cannot be read, and an
    // identifier that leads to no item.
    const struct {
        const char* key;
        std::string uuid;
    } cases[] = {{"MAFullLetterVC", broken},
                 {"MAFullLetterVC", "44444444444444444444444444444444"},
                 {"MASmallLetterVC", broken},
                 {"MASmallLetterVC", "44444444444444444444444444444444"}};
    for (const auto& c : cases) {
        const bool full = std::string(c.key) == "MAFullLetterVC";
        auto page = Page<MALetterVC>(*assistant, c.key);
        ASSERT_TRUE(assistant->activatePageByKey(c.key));
        const std::string uuid = full ? model->fullFontUUID() : model->smallFontUUID();
        const size_t colours = (full ? model->fullFontColors() : model->smallFontColors()).size();
        const size_t properties = full ? model->fullFontPropertiesCount() : model->smallFontPropertiesCount();
        // Colours and properties must not be zero beforehand, or a model that had wrongly emptied
        // them would still pass the comparisons below.
        ASSERT_NE(colours, 0u);
        ASSERT_NE(properties, 0u);
        const uint32_t height = model->fullLetterHeight();
        const uint64_t regenerations = model->regenerationCount();
        std::string told;
        // The answer is queued before the font is chosen, because the alert comes up while the
        // choice is handled. Each case queues one answer and uses it; none may be left over after
        // the loop.
        harness.AnswerModal([&told](AppKit::ModalRequest& r) {
            EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::Alert);
            EXPECT_TRUE(r.asSheet);
            told = r.alert ? r.alert->MessageText() : "";
            return 1000L;
        });
        // Setting the viewer and then calling its handler stands for the user's choice. The viewer
        // holds the bad font at that moment while the model still has the old one, so the page
        // must put the viewer back after the failure.
        page->ctrlFontViewerBtn()->SetFontUUID(c.uuid);
        page->onFontViewerPressed(page->ctrlFontViewerBtn());
        harness.RunUntilIdle();
        EXPECT_EQ(told, "The font could not be opened.") << c.key << " " << c.uuid;
        // The model keeps its font with its colours and stitch properties; the page shows it.
        EXPECT_EQ(full ? model->fullFontUUID() : model->smallFontUUID(), uuid);
        EXPECT_EQ((full ? model->fullFontColors() : model->smallFontColors()).size(), colours);
        EXPECT_EQ(full ? model->fullFontPropertiesCount() : model->smallFontPropertiesCount(), properties);
        EXPECT_EQ(model->fullLetterHeight(), height);
        // An unchanged count shows that the refused font did not even start a new preview.
        EXPECT_EQ(model->regenerationCount(), regenerations);
        EXPECT_EQ(page->ctrlFontViewerBtn()->FontUUID(), uuid);
        EXPECT_EQ(page->ctrlColorTable()->numberOfRows(), colours);
        EXPECT_TRUE(page->ctrlFontStitchProperties()->IsEnabled());
        EXPECT_EQ(page->GetView()->GetWindow()->AttachedSheet(), nullptr);
    }

    // The font in use removed while its page is hidden, and the page's default font too:
    // nobody chose, nobody is told, and the model keeps the font it has.
    auto full = Page<MAFullLetterVC>(*assistant, "MAFullLetterVC");
    // With Block gone as well there is no default to fall back on, unlike the case where only the
    // font in use disappears. The last row of the loop left the small-letter page current, so the
    // full-letter page is hidden here.
    std::filesystem::remove_all(m_root / "Fonts" / "Props");
    std::filesystem::remove_all(m_root / "Fonts" / "Block");
    QorSoftware::QorResources::ClearCacheForFindItem();
    full->handleEmbroideryFontsChanged();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_EQ(model->fullFontUUID(), withProperties);
    EXPECT_EQ(full->ctrlFontViewerBtn()->FontUUID(), withProperties);
    EXPECT_NE(full->ctrlColorTable()->numberOfRows(), 0u);
}

TEST_F(MonogramAssistantTest, APreviewOverAFontWithACutGlyphRecordIsToldAndLeavesNoDesign)
{
    // Every letter of the font but B reads; B's record is cut short.
    const std::string damaged = "77777777777777777777777777777777";
    FontFixtures::WriteFontItem(m_root / "Fonts", "Damaged", "Damaged", damaged,
                                MonogramFonts::FontBytesWithCutGlyph(AbcKlm(), 'B'));
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    harness.RunUntilIdle();
    // A preview must exist first, so that the empty list further down is the result of the damaged
    // font and not of a preview that never ran.
    ASSERT_FALSE(model->currentDesigns().empty());
    std::vector<std::string> told;
    harness.AnswerModal([&told](AppKit::ModalRequest& r) {
        EXPECT_TRUE(r.asSheet);
        told.push_back(r.alert ? r.alert->MessageText() : "");
        return 1000L;
    });
    model->setFirstLetter("B");
    // Choosing the font succeeds, since the damage lies in a single glyph record. It comes to
    // light only when a preview needs that letter, which is why the first letter is set to B.
    ASSERT_TRUE(model->setFullFont(damaged, false));
    // The preview runs from its timer, as the user's typing starts it.
    harness.Advance(MAModel::kPreviewDelay);
    harness.RunUntilIdle();
    // Comparing with a list of one also proves that the message came once, not once for each
    // letter or each run.
    EXPECT_EQ(told, std::vector<std::string>{MAModel::kFontDamagedMessage});
    EXPECT_EQ(model->fontErrorMessage(), MAModel::kFontDamagedMessage);
    EXPECT_TRUE(model->currentDesigns().empty());
    EXPECT_EQ(model->stitchCount(), 0u);

    // A sound font makes a preview again, and nothing more is told.
    ASSERT_TRUE(model->setFullFont(MAModel::kDefaultFullFont, false));
    harness.Advance(MAModel::kPreviewDelay);
    harness.RunUntilIdle();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(model->fontErrorMessage(), "");
    EXPECT_FALSE(model->currentDesigns().empty());
}

TEST_F(MonogramAssistantTest, BorderSheetsChangeTheModelOnlyWhenConfirmed)
{
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    auto border = Page<MABorderVC>(*assistant, "MABorderVC");
    ASSERT_TRUE(assistant->activatePageByKey("MABorderVC"));
    model->setBorderAppliqueOptions({1, 10, 25, 20, false});
    // The sheet is looked up at each call because every round opens a new one; it must be open
    // when the lambda is used.
    const auto button = [&](const std::string& title) { return harness.ControlWithTitle(*border->sheet(), title); };

    struct Case {
        const char* answer;
        QorSoftware::AppliqueOptions stored;
    } cases[] = {{"Cancel", {1, 10, 25, 20, false}}, {"OK", {1, 12, 25, 20, false}}};
    for (const auto& c : cases) {
        border->onAppliqueOptions(nullptr);
        ASSERT_NE(border->sheet(), nullptr);
        harness.RunUntilIdle();
        // The sheet shows 1 mm; 1.25 mm entered is stored as 12 when confirmed.
        ASSERT_NE(border->optionsView(), nullptr);
        EXPECT_DOUBLE_EQ(border->optionsView()->PieceMargin(), 1.0);
        EXPECT_EQ(border->optionsView()->Method(), 2);
        border->optionsView()->SetPieceMargin(1.25);
        harness.Click(button(c.answer));
        harness.RunUntilIdle();
        EXPECT_EQ(border->sheet(), nullptr) << c.answer;
        EXPECT_EQ(model->borderAppliqueOptions(), c.stored) << c.answer;
    }

    for (const char* answer : {"Cancel", "OK"}) {
        const uint64_t before = model->regenerationCount();
        border->onChooseAppliqueFabric(nullptr);
        ASSERT_NE(border->fabricChooser(), nullptr);
        EXPECT_FALSE(border->fabricChooser()->HasAppliquePieceMarginControls());
        border->fabricChooser()->SetOkEnabled(true); // as after the user picked a fabric
        harness.RunUntilIdle();
        harness.Click(harness.ControlWithTitle(*border->sheet(), answer));
        harness.RunUntilIdle();
        EXPECT_EQ(border->sheet(), nullptr) << answer;
        // Confirming a fabric regenerates the monogram exactly once, and cancelling does not
        // regenerate it at all.
        EXPECT_EQ(model->regenerationCount(), before + (std::string(answer) == "OK" ? 1 : 0)) << answer;
    }

    const auto blue = model->borderColor()->embThread();
    border->onThreadColorPressed(nullptr);
    ASSERT_NE(border->sheet(), nullptr);
    harness.Click(harness.ControlWithTitle(*border->sheet(), "Cancel"));
    harness.RunUntilIdle();
    EXPECT_EQ(border->sheet(), nullptr);
    EXPECT_TRUE(QorSoftware::Qh4::Equal_Simple(model->borderColor()->embThread(), blue, true));
}

TEST_F(MonogramAssistantTest, StitchPropertySheetsRegenerateOnlyWhenConfirmed)
{
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    auto border = Page<MABorderVC>(*assistant, "MABorderVC");
    ASSERT_TRUE(assistant->activatePageByKey("MABorderVC"));
    for (const char* answer : {"Cancel", "OK"}) {
        const uint64_t before = model->regenerationCount();
        border->onStitchOptionsPressed(nullptr);
        auto controller = border->stitchPropertiesController();
        ASSERT_NE(controller, nullptr) << answer;
        // The border's sheet must open with the mitred ends option disabled.
        EXPECT_TRUE(controller->CovFlags().Contains(ECanObjViewsFlags::MiteredEndsDisabled));
        harness.RunUntilIdle();
        harness.Click(harness.ControlWithTitle(*controller->GetWindow(), answer));
        harness.RunUntilIdle();
        // The page lets go of its controller when the sheet ends by either button, so a null here
        // tells that no sheet is open.
        EXPECT_EQ(border->stitchPropertiesController(), nullptr) << answer;
        EXPECT_EQ(model->regenerationCount(), before + (std::string(answer) == "OK" ? 1 : 0)) << answer;
        // Confirming the sheet edits the border's properties but must not change its stitch type.
        EXPECT_EQ(model->monogramData().m_monogram.m_border.m_type, 1u);
    }

    // The title item of a letter page's stitch pop-up opens nothing.
    auto full = Page<MAFullLetterVC>(*assistant, "MAFullLetterVC");
    ASSERT_TRUE(assistant->activatePageByKey("MAFullLetterVC"));
    full->ctrlFontStitchProperties()->SelectItemAtIndex(0);
    full->onStitchTypeChanged(full->ctrlFontStitchProperties());
    EXPECT_EQ(full->stitchPropertiesController(), nullptr);
}

TEST_F(MonogramAssistantTest, StitchPropertySheetsAskForHelpUpTheResponderChain)
{
    const std::string withProperties = InstallFontWithStitchProperties();
    auto listener = Foundation::Make<HelpListener>();
    auto documentController = Foundation::Make<AppKit::WindowController>();
    documentController->SetWindow(document);
    // This puts the listener behind the document window's controller. A help request from a sheet
    // on that window has to climb past the window and its controller to reach it, so the chain is
    // built before any sheet opens.
    documentController->SetNextResponder(listener);
    auto assistant = Shown(MonogramAssistant::init());
    auto model = assistant->model();
    // The fixture's own fonts have no stitch properties and would leave the pop-ups disabled, so
    // both roles get the font that has them.
    ASSERT_TRUE(model->setFullFont(withProperties, false));
    ASSERT_TRUE(model->setSmallFont(withProperties, false));
    for (const char* key : {"MABorderVC", "MAFullLetterVC", "MASmallLetterVC"}) {
        auto page = Page<MAPageBaseVC>(*assistant, key);
        ASSERT_TRUE(assistant->activatePageByKey(key));
        std::string expected;
        if (auto border = std::dynamic_pointer_cast<MABorderVC>(page)) {
            // The expected identifier is worked out from the same object that the sheet is about
            // to edit, so the test does not fix any identifier text of its own.
            expected = QorCanObjectEditController::HelpIdentifierForType(ShapeListObjects::ObjectType(
                *model->borderStitchProperties(), ShapeListObjects::EObjectType::SubType));
            border->onStitchOptionsPressed(nullptr);
        } else {
            auto letters = std::dynamic_pointer_cast<MALetterVC>(page);
            auto popup = letters->ctrlFontStitchProperties();
            ASSERT_TRUE(popup->IsEnabled()) << key;
            // Tag 0 belongs to the first property, the same one that index 0 fetches from the
            // model below.
            popup->SelectItemWithTag(0);
            auto object = letters->isFull() ? model->fullFontPropertyAtIndex(0) : model->smallFontPropertyAtIndex(0);
            ASSERT_NE(object, nullptr) << key;
            expected = QorCanObjectEditController::HelpIdentifierForType(
                ShapeListObjects::ObjectType(*object, ShapeListObjects::EObjectType::SubType));
            letters->onStitchTypeChanged(popup);
        }
        ASSERT_FALSE(expected.empty()) << key;
        auto controller = page->stitchPropertiesController();
        ASSERT_NE(controller, nullptr) << key;
        harness.RunUntilIdle();
        // The list is emptied for each page, so the comparison below accepts exactly one request
        // and none from an earlier round.
        listener->asked.clear();
        harness.Click(harness.ControlWithTitle(*controller->GetWindow(), "?"));
        EXPECT_EQ(listener->asked, std::vector<std::string>{expected}) << key;
        // Asking for help leaves the sheet open; cancelling it changes nothing.
        EXPECT_EQ(page->stitchPropertiesController(), controller) << key;
        const uint64_t regenerations = model->regenerationCount();
        harness.Click(harness.ControlWithTitle(*controller->GetWindow(), "Cancel"));
        harness.RunUntilIdle();
        EXPECT_EQ(page->stitchPropertiesController(), nullptr) << key;
        EXPECT_EQ(model->regenerationCount(), regenerations) << key;
    }
}

TEST_F(MonogramAssistantTest, SnapshotsOfTheFourTabsArePictures)
{
    auto assistant = Shown(MonogramAssistant::init());
    const char* const keys[] = {"MAMonogramVC", "MAFullLetterVC", "MASmallLetterVC", "MABorderVC"};
    for (const char* key : keys) {
        ASSERT_TRUE(assistant->activatePageByKey(key));
        harness.RunUntilIdle();
        const std::string png = ::testing::TempDir() + "/Monogram_" + key + ".png";
        ASSERT_TRUE(harness.WriteSnapshotPng(*assistant->GetWindow(), png)) << key;
        // The check of the picture's contents is optional. Without pngcheck on the machine the
        // test still requires that each snapshot could be written. Error output is joined to the
        // normal output so that a failure message shows it.
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
    }
}

} // namespace
