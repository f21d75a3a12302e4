// The monogram model over fonts in a temporary font folder: the built-in defaults and
// the envelope they choose, letters, the delayed regeneration, fonts and their sizes,
// the unit conversions, the border kinds, the finished designs and the settings files.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"

#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/DesignAssistants/tests/MonogramFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Lettering::Monogramming;
using namespace MonogramTests;

namespace {

using MonogramModel = MonogramFixture;

// Takes the monogram model through its life: start, edits, font changes, finished designs and a
// new start from saved settings. init begins with the saved user settings and falls back to the
// built-in defaults when that file is damaged, while initWithMonogramData begins with a given
// description. Changed letters and heights are stored at once but the designs are remade after a
// delay, so the tests move the harness clock and watch regenerationCount. What saveUserData writes
// is what the next init reads; Bytes reads that file whole to show that a refused one stays
// untouched.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MonogramModel, BuiltInDefaultsChooseTheFirstClassicEnvelopeAndATypeChangeResetsIt)
{
    auto model = MAModel::init();
    EXPECT_EQ(model->monogramType(), 84);
    EXPECT_EQ(model->envelopeCategory(), "Classic1");
    EXPECT_EQ(model->envelopeName(), "SFS_Classic01");
    EXPECT_EQ(model->firstLetter() + model->secondLetter() + model->thirdLetter(), "ABC");
    EXPECT_EQ(model->fullLetterHeight(), 30u);
    EXPECT_EQ(model->fullLetterWidthPercent(), 100u);
    EXPECT_EQ(model->fullLetterSpacing1(), 2);
    EXPECT_TRUE(model->useAlternativeSmallStyle());
    EXPECT_TRUE(model->useBorder());
    EXPECT_EQ(model->borderStitchType(), 1u);
    EXPECT_EQ(model->monogramData().m_monogram.m_border.m_type, 1u);
    EXPECT_EQ(model->borderMargin(), 6u);
    // Millimetres in the model are tenths in the description: 6 becomes 60.
    EXPECT_EQ(model->monogramData().m_monogram.m_border.m_margin, 60);
    EXPECT_TRUE(model->hasSecondLetter() && model->hasThirdLetter() && model->hasSmallLetters());
    EXPECT_FALSE(UseUserSettings());
    EXPECT_FALSE(model->currentDesigns().empty());
    EXPECT_GT(model->stitchCount(), 0u);
    EXPECT_NE(model->previewImage(), nullptr);

    const uint64_t before = model->regenerationCount();
    model->setMonogramType(1);
    EXPECT_EQ(model->envelopeCategory(), "Classic1");
    EXPECT_EQ(model->envelopeName(), "F_Classic01");
    // The new type and the reset envelope cost one regeneration together, done at once and not
    // after the delay that letters have.
    EXPECT_EQ(model->regenerationCount(), before + 1);
    EXPECT_FALSE(model->hasSecondLetter());
}

TEST_F(MonogramModel, LettersKeepOneCharacterAndRegenerateOnceAfterTheLastChange)
{
    auto model = MAModel::init();
    const uint64_t before = model->regenerationCount();
    model->setFirstLetter("KLM");
    harness.Advance(0.5);
    model->setSecondLetter("L");
    model->setFullLetterHeight(20);
    harness.Advance(0.5);
    EXPECT_EQ(model->regenerationCount(), before);
    harness.Advance(0.4);
    // The regeneration has come by 0.9 seconds after the last change. It had not come 1.0 seconds
    // after the first one, so a later change starts the wait again.
    EXPECT_EQ(model->regenerationCount(), before + 1);
    EXPECT_EQ(model->firstLetter(), "K");
    EXPECT_EQ(model->monogramData().m_lettering.m_letters, L"KLC");

    struct Case {
        const char* first;
        const char* second;
        const char* third;
        const wchar_t* text;
    } cases[] = {{"K", "", "", L"K??"}, {"", "", "", L"???"}, {"\xC3\xA9", "L", "M", L"\u00E9LM"}};
    // lettersText gives three characters even for a type that shows one letter, with a question
    // mark for each empty field. The accented letter is two bytes in UTF-8 but counts as one
    // character.
    model->setMonogramType(1);
    for (const auto& c : cases) {
        model->setFirstLetter(c.first);
        model->setSecondLetter(c.second);
        model->setThirdLetter(c.third);
        EXPECT_EQ(model->lettersText(), c.text) << c.first;
    }
}

TEST_F(MonogramModel, FontsKeepOrTakeTheirSizeAndAFontThatDoesNotOpenChangesNothing)
{
    auto model = MAModel::init();
    // 44 is neither the default 30 nor the other font's 20, so keeping and replacing the height
    // can be told apart.
    model->setFullLetterHeight(44);
    EXPECT_TRUE(model->setFullFont(MAModel::kDefaultFullFont, false));
    EXPECT_EQ(model->fullLetterHeight(), 44u);
    EXPECT_TRUE(model->setFullFont(kOtherFont, false));
    EXPECT_EQ(model->fullLetterHeight(), 20u);
    EXPECT_EQ(model->fullFontUUID(), kOtherFont);

    const auto colours = model->fullFontColors();
    const size_t properties = model->fullFontPropertiesCount();
    ASSERT_FALSE(colours.empty());
    const uint64_t before = model->regenerationCount();
    for (const char* bad : {"44444444444444444444444444444444", "", "f046"}) {
        EXPECT_FALSE(model->setFullFont(bad, false)) << bad;
        EXPECT_FALSE(model->setSmallFont(bad, true)) << bad;
    }
    // A refused font must leave the id, colours, properties and designs of the open one, not a
    // half-changed mixture.
    EXPECT_EQ(model->fullFontUUID(), kOtherFont);
    EXPECT_EQ(model->fullFontColors().size(), colours.size());
    EXPECT_EQ(model->fullFontPropertiesCount(), properties);
    EXPECT_EQ(model->regenerationCount(), before);
}

TEST_F(MonogramModel, UnitsAreWholeMillimetresTruncatedFromTheDescription)
{
    Data data;
    data.m_lettering.m_layout = 4;
    data.m_monogram.m_largeFont.m_fontId = MAModel::kDefaultFullFont;
    data.m_monogram.m_largeFont.m_size = 255;
    data.m_monogram.m_spacing1 = -35;
    data.m_monogram.m_border.m_margin = 125;
    data.m_monogram.m_border.m_type = 2;
    auto model = MAModel::initWithMonogramData(data);
    EXPECT_EQ(model->fullLetterHeight(), 25u);
    // The cut value goes back into the description: 255 gives 25, which is stored as 250, so model
    // and description agree.
    EXPECT_EQ(model->monogramData().m_monogram.m_largeFont.m_size, 250);
    // Truncation goes towards zero: -35 tenths become -3, not the -4 that rounding down would
    // give.
    EXPECT_EQ(model->fullLetterSpacing1(), -3);
    EXPECT_EQ(model->monogramData().m_monogram.m_spacing1, -30);
    EXPECT_EQ(model->borderMargin(), 12u);
    // The way back through the border table: kind 2 in the description is stitch type 3 in the
    // model.
    EXPECT_EQ(model->borderStitchType(), 3u);
    // Letters missing from the description's text are A, B and C.
    EXPECT_EQ(model->lettersText(), L"ABC");
}

TEST_F(MonogramModel, BorderKindsFollowTheTableAndValuesOutsideItLeaveTheDescription)
{
    auto model = MAModel::init();
    // The order counts. Types 0 and 5 are not in the table and keep the kind set before them, so
    // they follow the step to type 1 and expect 1; right after type 4 they would expect 3.
    const struct {
        uint32_t type;
        uint32_t kind;
    } cases[] = {{2, 0}, {3, 2}, {4, 3}, {1, 1}, {0, 1}, {5, 1}};
    for (const auto& c : cases) {
        model->setBorderStitchType(c.type);
        // The model holds on to the number it was given, even one outside the table.
        EXPECT_EQ(model->borderStitchType(), c.type);
        EXPECT_EQ(model->monogramData().m_monogram.m_border.m_type, c.kind) << c.type;
    }
}

TEST_F(MonogramModel, FinishedDesignsAreCopiesWithTheSettingsTextOnTheFirstFullLetter)
{
    auto model = MAModel::init();
    const auto designs = model->monogramDesigns();
    ASSERT_EQ(designs.size(), model->currentDesigns().size());
    ASSERT_EQ(designs.size(), 4u); // border, two small letters, one full letter
    // Different pointers show that the caller gets an object of its own and not the one the model
    // holds.
    EXPECT_NE(designs[3].get(), model->currentDesigns()[3].get());
    ASSERT_TRUE(designs[3]->HasTextType(Qh4::EmbTextType::Settings));
    EXPECT_NE(designs[3]->GetDesignText(Qh4::EmbTextType::Settings, {}).find("Classic"), std::string::npos)
        << designs[3]->GetDesignText(Qh4::EmbTextType::Settings, {});
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(designs[i]->HasTextType(Qh4::EmbTextType::Settings)) << i;

    Data none; // fonts that are not there: the engine makes nothing
    none.m_monogram.m_largeFont.m_fontId = "55555555555555555555555555555555";
    none.m_monogram.m_smallFont.m_fontId = "66666666666666666666666666666666";
    none.m_monogram.m_useBorder = 0;
    auto empty = MAModel::initWithMonogramData(none);
    EXPECT_TRUE(empty->monogramDesigns().empty());
    EXPECT_EQ(empty->stitchCount(), 0u);
}

TEST_F(MonogramModel, AClearedWidthFieldGoesBackToAHundredAfterTheEvent)
{
    auto model = MAModel::init();
    model->setFullLetterWidthPercent(80);
    // An empty Value stands for the cleared field. The width is not changed inside the call but
    // set to 100 when the event loop runs, so until then it still reads 80.
    model->SetValueForKey(QorPlatform::Foundation::Value(), "fullLetterWidthPercent");
    EXPECT_EQ(model->fullLetterWidthPercent(), 80u);
    model->SetValueForKey(QorPlatform::Foundation::Value(), "borderMargin"); // ignored
    harness.RunUntilIdle();
    EXPECT_EQ(model->fullLetterWidthPercent(), 100u);
    EXPECT_EQ(model->borderMargin(), 6u);
}

TEST_F(MonogramModel, FinishedSettingsAreTheNextStartAndBadFilesAreIgnoredNotOverwritten)
{
    {
        auto model = MAModel::init();
        model->setFirstLetter("K");
        model->setBorderMargin(9);
        model->saveUserData(); // before the delayed regeneration: the new letter is saved
        // Saving neither waits for the delayed regeneration nor runs it.
        EXPECT_TRUE(model->hasPendingPreview());
    }
    EXPECT_TRUE(std::filesystem::exists(UserFile()));
    EXPECT_TRUE(UseUserSettings());
    auto again = MAModel::init();
    EXPECT_EQ(again->firstLetter(), "K");
    EXPECT_EQ(again->borderMargin(), 9u);

    // A damaged user file: the system defaults are not used either; the built-in ones are.
    const std::string bad[] = {"%emnx%" + std::string(40, '\0'), "%emng%", std::string("%emng%\x02\x01", 8)};
    // The three are another mark with zeros after it, the mark alone, and the mark with the
    // version bytes 02 01 and nothing behind them.
    for (const auto& bytes : bad) {
        // The temporary stream is closed at the end of the statement, so init finds the whole
        // file.
        std::ofstream(UserFile(), std::ios::binary) << bytes;
        auto model = MAModel::init();
        EXPECT_EQ(model->firstLetter(), "A");
        EXPECT_EQ(model->borderMargin(), 6u);
        std::ifstream in(UserFile(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
}

TEST_F(MonogramModel, DamagedSettingsFilesGiveTheBuiltInDefaultsAndStayAsTheyWere)
{
    {
        auto model = MAModel::init();
        model->setFirstLetter("K");
        model->saveUserData();
    }
    const std::string good = Bytes(UserFile());
    ASSERT_GT(good.size(), 8u);
    // The version is stored low byte first: 258 is 0x0102 and becomes the bytes 02 01.
    auto withVersion = [&](uint16_t version) {
        std::string bytes = good;
        bytes[6] = char(version & 0xFF); // the u16 version after the six-byte mark
        bytes[7] = char(version >> 8);
        return bytes;
    };
    std::string wrongMark = good;
    wrongMark[1] = 'x';
    // The cuts fall inside the version, in the middle and one byte before the end, so a file is
    // refused even if only its last byte is missing.
    const std::string cases[] = {good.substr(0, 7), good.substr(0, good.size() / 2), good.substr(0, good.size() - 1),
                                 wrongMark, withVersion(0), withVersion(258), withVersion(0xFFFF)};
    for (const auto& bytes : cases) {
        std::ofstream(UserFile(), std::ios::binary | std::ios::trunc) << bytes;
        auto model = MAModel::init();
        // The file was saved with K, so A shows that nothing readable in it was taken over.
        EXPECT_EQ(model->firstLetter(), "A") << bytes.size();
        EXPECT_FALSE(model->currentDesigns().empty());
        EXPECT_EQ(Bytes(UserFile()), bytes);
    }
}

TEST_F(MonogramModel, UnknownEnvelopesAndIndexesOutsideTheListsChangeNothing)
{
    Data data;
    data.m_lettering.m_envelopeCategory = L"Nowhere";
    data.m_lettering.m_envelopeName = L"Nothing";
    // 5002 characters, the first two from the surrogate range, must be cut to three.
    data.m_lettering.m_letters = std::wstring(1, wchar_t(0xD800)) + wchar_t(0xDFFF) + std::wstring(5000, L'K');
    // The right id with two characters added: it must not match by its beginning.
    data.m_monogram.m_largeFont.m_fontId = std::string(MAModel::kDefaultFullFont) + "00";
    auto model = MAModel::initWithMonogramData(data);
    // The first envelope instead of one the catalogue does not know; a wrong font id opens nothing.
    EXPECT_EQ(model->envelopeName(), "SFS_Classic01");
    EXPECT_TRUE(model->fullFontUUID().empty());
    EXPECT_EQ(model->lettersText().size(), 3u);

    model->setEnvelope("Nothing", "Nowhere"); // an empty script: the regeneration still runs
    EXPECT_EQ(model->envelopeName(), "Nothing");
    // The wrong id left no font open, so one is opened to have a colour list for the index checks.
    ASSERT_TRUE(model->setFullFont(MAModel::kDefaultFullFont, false));
    const uint64_t before = model->regenerationCount();
    const auto colours = model->fullFontColors();
    // Below the list, just past its end, and two to the 40th, whose low 32 bits are zero: cut to
    // 32 bits it would pass as index 0.
    for (const int64_t index : {int64_t(-1), int64_t(colours.size()), int64_t(1) << 40})
        model->setFullFontColor(MonogramFonts::Thread("Z"), index);
    EXPECT_EQ(model->regenerationCount(), before);
    EXPECT_EQ(model->fullFontColors().size(), colours.size());
    EXPECT_EQ(model->fullFontPropertyAtIndex(-1), nullptr);
    EXPECT_EQ(model->fullFontPropertyAtIndex(int64_t(model->fullFontPropertiesCount())), nullptr);
    EXPECT_EQ(model->smallFontPropertyAtIndex(int64_t(1) << 40), nullptr);
}

TEST_F(MonogramModel, EditingADescriptionDoesNotReadTheSettingsFiles)
{
    {
        auto model = MAModel::init();
        model->setFirstLetter("K");
        model->saveUserData();
    }
    Data data;
    data.m_lettering.m_letters = L"LMK";
    data.m_monogram.m_largeFont.m_fontId = MAModel::kDefaultFullFont;
    // K was saved before, so a model that read the file would show it in place of L.
    auto model = MAModel::initWithMonogramData(data);
    EXPECT_EQ(model->lettersText(), L"LMK");
}

} // namespace
