/*
 * Checks a set of independent helpers: text conversion from Windows-1252, tooltips for threads,
 * colours from bytes, optional messages, length fields, default values, localised titles and a
 * view that reports its layout pass. Expected texts are put together from the same formatter the
 * program uses, so the tests follow its number format. Localised strings live in process-wide
 * tables. The fixture fills and empties the measurement table, and a test that sets another table
 * has to empty it itself.
 */
#include "SkeinhubUI1/Core/QorHelpers.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Qh4Values/ColourEffect.h"
#include "StitchList/ColourData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace QorSoftware;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;

namespace {

// The Unicode line separator U+2028. The thread tooltip uses it between its main parts, but a
// plain "\n" inside the block for a second thread, and the two are not interchangeable in the
// expected texts.
const std::string kLs = "\u2028";

class QorHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::SetProgramStringsTable(EmbroideryEditing::kMeasurementStringsTable,
                                             EmbroideryEditing::MeasurementStringsEnglish());
    }
    void TearDown() override { Localization::SetProgramStringsTable(EmbroideryEditing::kMeasurementStringsTable, {}); }
};

TEST_F(QorHelpersTest, Win1252TextBecomesUtf8)
{
    EXPECT_EQ(NSStringFromWin1252(nullptr), "");
    EXPECT_EQ(NSStringFromWin1252(""), "");
    EXPECT_EQ(NSStringFromWin1252("\xE9"), "\u00e9");
    // 0x80 tells Windows-1252 from Latin-1: it is the euro sign here and a control character
    // there. 0xE9 is the same letter in both.
    EXPECT_EQ(NSStringFromWin1252("Caf\xE9 \x80"), "Caf\u00e9 \u20ac");
    // Every byte value converts to valid UTF-8 of one character.
    for (int b = 1; b < 256; ++b) {
        // A string of one character and its terminator. The loop starts at 1 because byte 0 would
        // itself end the text.
        const char text[2] = {char(b), 0};
        const std::string utf8 = NSStringFromWin1252(text);
        ASSERT_FALSE(utf8.empty()) << b;
        const auto lead = uint8_t(utf8[0]);
        // The first byte of a UTF-8 sequence gives its length. 0xE9 becomes C3 A9, whose lead C3
        // is below 0xE0, so 2; 0x80 becomes E2 82 AC, whose lead E2 is below 0xF0, so 3.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        EXPECT_EQ(utf8.size(), length) << b;
    }
}

TEST_F(QorHelpersTest, MaterialNames)
{
    const std::vector<std::pair<int, const char*>> table{{0, "Cotton"},  {1, "CottonMercerized"},   {2, "Fluorescent"},
                                                         {3, "MetallicNormal"}, {4, "MetallicHolographic"},
                                                         {5, "MetallicSliver"}, {6, "MetallicSparkle"},
                                                         {7, "Poly"},    {8, "Rayon"},             {9, "Silk"},
                                                         {10, "Wool"},   {11, "??"},               {255, "??"}};
    for (const auto& [m, text] : table)
        EXPECT_EQ(Qh4::ToString(Qh4::MaterialType(m)), text) << m;
}

TEST_F(QorHelpersTest, ThreadToolTips)
{
    using namespace Qh4;
    const CEmbThread plain = MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, "Maker", "2527", "Blue");
    struct Case {
        const char* what;
        std::shared_ptr<const IColourEffect> effect;
        bool metric;
        std::string expected;
    };
    auto foam = std::make_shared<CE_PuffyFoam>();
    // Effect sizes are whole tenths of a millimetre: 30 appears as 3.0 below, and the twin
    // needle's width of 25 as 2.5.
    foam->height = 30;
    auto twin = std::make_shared<CE_TwinNeedle>();
    twin->width = 25;
    twin->SetSecondThread(MakeEmbThread(9, 9, 9, 40, MaterialType::Silk, "Other", "77", "Red"));
    auto dual = std::make_shared<CE_DualNeedle>();
    dual->SetSecondThread(MakeEmbThread(9, 9, 9, 40, MaterialType::Wool, "Third", "5", "Green"));
    const std::string base = "Maker" + kLs + "2527 Blue";
    // The main thread's material is not shown, but a second thread's is, after its maker. The foam
    // appears in both units to show that the flag selects the formatter. Felting and cutwork
    // needles add no line, so their tooltip equals the plain one.
    const std::vector<Case> cases{
        {"plain", nullptr, true, base},
        {"foam in mm", foam, true, base + kLs + "Puffy Foam, size: " + EmbroideryEditing::QorMeasurementGetValueString(3.0f, EmbroideryEditing::MmFormatterHiPrecision, false)},
        {"foam in inches", foam, false, base + kLs + "Puffy Foam, size: " + EmbroideryEditing::QorMeasurementGetValueString(3.0f, EmbroideryEditing::MmFormatterType(3), false)},
        {"twin", twin, true, base + kLs + "Twin Needle, size: " + EmbroideryEditing::QorMeasurementGetValueString(2.5f, EmbroideryEditing::MmFormatterHiPrecision, false) + "\nRight-hand thread:\nOther Silk\n77 Red"},
        {"dual", dual, true, base + kLs + "Dual thread:\nThird Wool\n5 Green"},
        {"wing", std::make_shared<CE_WingNeedle>(), true, base + kLs + "Wing Needle"},
        {"felting", std::make_shared<CE_FeltingNeedle>(), true, base},
        {"cutwork", std::make_shared<CE_CutworkNeedle>(), true, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEmbThread t = plain;
        t.colourEffect = c.effect;
        EXPECT_EQ(tooltipStringFromEmbThread(&t, c.metric), c.expected);
    }
    EXPECT_EQ(tooltipStringFromEmbThread(&plain), base);
    EXPECT_EQ(tooltipStringFromEmbThread(nullptr), "");
    // Very long texts are kept whole.
    CEmbThread long_ = MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, std::string(5000, 'm'), "", "");
    // Code and name are both empty here, yet the separator and the space between the two are still
    // written.
    EXPECT_EQ(tooltipStringFromEmbThread(&long_), std::string(5000, 'm') + kLs + " ");
}

TEST_F(QorHelpersTest, OlderColourRecordToolTipReadsItsFixedFields)
{
    ColourData c;
    std::memcpy(c.manufacturer, "Mak\xE9r", 5);
    // The text must end at the field's size of 14 when no zero byte stops it; reading on would run
    // into the neighbouring field.
    std::memset(c.code, 'C', sizeof c.code); // fills the field with no terminator
    std::memcpy(c.name, "Blue", 4);
    // The manufacturer's byte 0xE9 arrives as a converted letter, so these fields hold
    // Windows-1252 text. Lines are joined by "\n" here, unlike in the thread tooltip.
    EXPECT_EQ(tooltipStringWithColor(&c), "Mak\u00e9r\n" + std::string(14, 'C') + "\nBlue");
    EXPECT_EQ(tooltipStringWithColor(nullptr), "");
}

TEST_F(QorHelpersTest, ColoursFromBytes)
{
    const auto blue = colorWith255sRGBA(RGBA{0, 0, 255, 128});
    EXPECT_EQ(blue.red, 0);
    EXPECT_EQ(blue.green, 0);
    EXPECT_EQ(blue.blue, 1);
    EXPECT_DOUBLE_EQ(blue.alpha, 128 / 255.0);
    // Each byte is divided by 255: 51 gives 0.2, 102 gives 0.4 and 204 gives 0.8.
    const auto c = colorWith255sRGB(51, 102, 204, 255);
    EXPECT_DOUBLE_EQ(c.red, 0.2);
    EXPECT_DOUBLE_EQ(c.green, 0.4);
    EXPECT_DOUBLE_EQ(c.blue, 0.8);
}

// Offers methods with no, one and two arguments. A method with two receives them packed in one
// array value, which is why "sum:with:" reads elements 0 and 1.
class Receiver : public Foundation::Object {
    QOR_OBJECT(Receiver, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<Receiver>& c)
    {
        c.Method("poke", [](Receiver& r, const Value&) { ++r.pokes; })
            .Method("twice:", [](Receiver&, const Value& v) { return Value(v.AsInteger() * 2); })
            .Method("sum:with:", [](Receiver&, const Value& v) {
                return Value(v.Array()->at(0).AsInteger() + v.Array()->at(1).AsInteger());
            });
    }
    int pokes = 0;
};

TEST_F(QorHelpersTest, OptionalMessages)
{
    const auto r = Foundation::Make<Receiver>();
    EXPECT_EQ(performSelectorIfRespond(r, Foundation::Sel("poke")).AsObject(), r); // void: the receiver
    EXPECT_EQ(r->pokes, 1);
    EXPECT_EQ(performSelectorIfRespond(r, Foundation::Sel("twice:"), Value(21)), Value(42));
    EXPECT_EQ(performSelectorIfRespond(r, Foundation::Sel("sum:with:"), Value(2), Value(5)), Value(7));
    // An unknown selector and a null receiver both give nil, so a caller needs no check of its own
    // before sending.
    EXPECT_TRUE(performSelectorIfRespond(r, Foundation::Sel("missing")).IsNil());
    EXPECT_TRUE(performSelectorIfRespond(nullptr, Foundation::Sel("poke")).IsNil());
    EXPECT_TRUE(performSelectorIfRespond(nullptr, Foundation::Sel("twice:"), Value(1)).IsNil());
}

TEST_F(QorHelpersTest, LengthFieldValueAndToolTip)
{
    const auto field = Foundation::Make<QorPlatform::AppKit::TextField>();
    // The flag puts inches in the field and millimetres in the tooltip; false swaps them. 25.4 mm
    // is exactly one inch, so both texts are easy to verify.
    setValueNToopTipFor(field, 25.4f, true);
    EXPECT_EQ(field->StringValue(), "1.000\"");
    EXPECT_EQ(field->ToolTip(), "25.4mm");
    setValueNToopTipFor(field, 25.4f, false);
    EXPECT_EQ(field->StringValue(), "25.4mm");
    EXPECT_EQ(field->ToolTip(), "1.000\"");
    const auto notAControl = Foundation::Make<Receiver>();
    // This object has neither a string value nor a tooltip, and the call has to return without
    // effect.
    setValueNToopTipFor(notAControl, 1, true); // nothing to set
}

TEST_F(QorHelpersTest, ValuesAndDefaults)
{
    EXPECT_EQ(value_orDefault(Value("a"), Value("b")), Value("a"));
    // Only a nil value is replaced by the default.
    EXPECT_EQ(value_orDefault(Value(), Value("b")), Value("b"));
    const QorPlatform::Graphics::Color red{1, 0, 0, 1};
    const auto colour = colorFromData(Value(QorPlatform::Graphics::ArchiveColor(red)));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->red, 1);
    // Nil, bytes that are no archive and a value of another kind all end as an empty optional.
    EXPECT_FALSE(colorFromData(Value()));
    EXPECT_FALSE(colorFromData(Value(std::vector<uint8_t>{'g', 'a', 'r', 'b'})));
    EXPECT_FALSE(colorFromData(Value("text")));
}

TEST_F(QorHelpersTest, TitlesComeFromTheProgramsStrings)
{
    EXPECT_EQ(QorUIFramework_BnTextNext(), "Continue");
    EXPECT_EQ(QorUIFramework_PageTitleBgLoad(), "Load Background ");
    EXPECT_EQ(QorUIFramework_QDTitle(), "RurevirErozuv Assistant: ");
    EXPECT_FALSE(QorUIFramework_AssistantAppName());
    // The English text is itself the key. "Continue" is found and replaced, while "OK" has no
    // entry in this table and comes back as it is.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable, {{"Continue", "Weiter"}, {"Go Back", "Zur\u00fcck"}});
    EXPECT_EQ(QorUIFramework_BnTextNext(), "Weiter");
    EXPECT_EQ(QorUIFramework_BnTextBack(), "Zur\u00fcck");
    EXPECT_EQ(QorUIFramework_BnTextOK(), "OK");
    // TearDown empties only the measurement table, so this one is emptied here to keep German
    // titles out of later tests.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable, {});
}

TEST_F(QorHelpersTest, TheLayoutPassCallsTheDelegateAfterTheViewsOwn)
{
    const auto view = Foundation::Make<QorNSViewWithLayoutDelegation>(Foundation::Rect{{0, 0}, {100, 50}});
    view->Layout(); // no function: nothing happens
    std::vector<QorPlatform::AppKit::View*> calls;
    view->setDelegate([&](QorPlatform::AppKit::View* v) { calls.push_back(v); });
    // Marks the view as due, since LayoutSubtreeIfNeeded lays out only what needs it. One pass
    // must give one call, with the view itself as the argument.
    view->SetNeedsLayout(true);
    view->LayoutSubtreeIfNeeded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], view.get());
    EXPECT_TRUE(view->delegate());
}

} // namespace
