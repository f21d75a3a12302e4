/*
 * Checks QORHoopIdentifier, which describes a hoop by a dictionary of id, size, orientation, hint
 * and type, against a small catalogue built from the JSON texts below. SetUp installs that
 * catalogue as the platform's database and captures the log, and TearDown undoes both. Sizes count
 * tenths of a millimetre, so 1300 is 130 mm. The dictionary stores a catalogue hoop's size turned;
 * a natural hoop swaps it back when asked, a rotated one answers it as stored. Most expectations
 * about sizes, references and rectangles follow from that rule.
 */
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include "GeometryDrawing/MeasurementArrow.h"
#include "Fundamentals/TextEncodings.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorSoftware::Hoops;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;
using QorSoftware::CommonTypes::RectI;
namespace G = QorPlatform::Graphics;

namespace {

// Two manufacturers; the preferred hoop UniLarge2 comes after UniStandard1 in catalogue
// order, and "TwoField" is sewn in two parts with an overlap between them.
const char* const kHoops = R"({
 "ENTER_SIZE_HOOP": {"nameMm": "Enter size", "nameInch": "Enter size", "type": "EnterSize",
                     "naturalWidth": "1000", "naturalHeight": "1000", "graphicId": "G_ENTER_SIZE"},
 "UniStandard1": {"nameMm": "100 x 100 mm", "nameInch": "4 x 4 in", "naturalWidth": "1000",
                  "naturalHeight": "1000", "graphicId": "G_UNI_STANDARD"},
 "UniLarge2": {"nameMm": "130 x 180 mm", "nameInch": "5 x 7 in", "naturalWidth": "1300",
               "naturalHeight": "1800"},
 "TwoField": {"nameMm": "200 x 300 mm", "nameInch": "8 x 12 in", "type": "Multipart",
              "naturalWidth": "2000", "naturalHeight": "3000", "graphicId": "G_UNI_STANDARD",
              "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;",
              "overlapAreas": "-1000,-100,2000,200;"}
})";
const char* const kManufacturers = R"({"alpha": {"displayName": "Alpha"}, "beta": {"displayName": "Beta"}})";
// UniLarge2 is on the list of "beta_two" alone, so a catalogue without that machine has UniLarge2
// on no list at all.
const char* const kMachines = R"({
 "alpha_one": {"displayName": "Alphamatic", "hoopList": "UniStandard1;TwoField;", "manufacturer": "alpha"},
 "beta_two": {"displayName": "Beta Two", "hoopList": "UniLarge2;", "manufacturer": "beta"}
})";
// UniLarge2 names no graphic of its own and is found here under its hoop id. Its box has fractions
// so that truncation can be told from rounding.
const char* const kGraphics = R"({
 "G_UNI_STANDARD": {"BBox": "-700,-720,700,730"},
 "UniLarge2": {"BBox": "-850.7,-1100.2,850.7,1100.9"},
 "G_ENTER_SIZE": {"BBox": "-500,-500,500,500"}
})";
// A filled square from -600 to 600, used for every graphic. Within the box of UniStandard1 it
// leaves a clear border of at least 100, so a corner can be checked for being empty.
const char* const kOutline = "Stroke:#FF000000,8\nFill:#FF000000\nPath:F1 M -600,-600 L 600,-600 600,600 -600,600 Z\n";

class HoopIdentifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The outline source ignores the name it is asked for and hands out the same square each
        // time.
        db = std::shared_ptr<const IDatabase>(
            MakeHoopsDb(kHoops, kManufacturers, kMachines, kGraphics, [](const std::string&) { return kOutline; }));
        // enterSizeHoopWithWidth takes no database argument and gets this one, so it has to be
        // installed before such a hoop is made.
        MockHoopDatabaseForPlatform::Set(db);
        QorPlatform::Foundation::SetLogSinkForTesting([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        // All three settings live outside the fixture. The log sink even points into it, and would
        // write to a destroyed object if it stayed.
        MockHoopDatabaseForPlatform::Set(nullptr);
        QorPlatform::Foundation::SetLogSinkForTesting({});
        G::GraphicsContext::SetCurrentContext(nullptr);
    }
    // Gives null for an id that is not in the catalogue, so only known ids may be dereferenced
    // without a check.
    std::shared_ptr<QORHoopIdentifier> Hoop(const char* id, bool natural)
    {
        return QORHoopIdentifier::hoopWithIdentifier(id, natural, db.get());
    }
    // The number of pixels a drawing of the hoop into 100 x 100 pixels paints.
    int PaintedPixels(const QORHoopIdentifier& hoop)
    {
        auto rep = G::BitmapImageRep::Create(100, 100, 8, 4, true, false, G::ColorSpaceName::SRGB, 0, 0, 0);
        auto context = G::GraphicsContext::WithBitmapImageRep(rep);
        G::GraphicsContext::SetCurrentContext(context);
        hoop.drawInRect(G::RectF{0, 0, 100, 100});
        G::GraphicsContext::SetCurrentContext(nullptr);
        // Drawing may still be pending in the context, so it is flushed before the pixels are
        // read.
        context->Flush();
        int painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                uint8_t s[4];
                rep->GetSamples8(x, y, s);
                // Sample 3 is alpha. Counting by it also finds black pixels, whose colour samples
                // are all zero.
                painted += s[3] != 0;
            }
        return painted;
    }

    std::shared_ptr<const IDatabase> db;
    std::vector<std::string> log;
};

TEST_F(HoopIdentifierTest, CatalogueHoopsStoreTheirSizeTurnedAndAnswerItAsUsed)
{
    const auto natural = Hoop("UniLarge2", true);
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->hoopId(), "UniLarge2");
    EXPECT_TRUE(natural->isNatural());
    // The catalogue's 1300 x 1800 is stored as width 1800 and height 1300; hoopSize turns it back
    // because the hoop is natural.
    EXPECT_EQ(natural->dictionaryValueForKey(kHoopWidthKey), Value(1800));
    EXPECT_EQ(natural->dictionaryValueForKey(kHoopHeightKey), Value(1300));
    EXPECT_EQ(natural->hoopSize().width, 1300);
    EXPECT_EQ(natural->hoopSize().height, 1800);
    EXPECT_TRUE(natural->dictionaryValueForKey(kHoopTypeKey).IsNil()); // the catalogue gives it no type
    EXPECT_TRUE(natural->dictionaryValueForKey(kHoopUIHintKey).IsNil());

    const auto turned = Hoop("TwoField", false);
    EXPECT_EQ(turned->dictionaryValueForKey(kHoopTypeKey), Value("Multipart"));
    // Stored as 3000 x 2000 like its natural twin, but a rotated hoop answers the stored size
    // unchanged.
    EXPECT_EQ(turned->hoopSize().width, 3000);
    EXPECT_EQ(turned->hoopSize().height, 2000);
    EXPECT_FALSE(Hoop("NoSuchHoop", true));
    EXPECT_FALSE(QORHoopIdentifier::hoopWithIdentifier("UniLarge2", true, nullptr));
}

TEST_F(HoopIdentifierTest, TheDefaultHoopIsTheFirstMostPreferredInCatalogueOrder)
{
    const auto hoop = QORHoopIdentifier::defaultHoopWithDatabase(db.get());
    ASSERT_TRUE(hoop);
    // UniStandard1 comes first in the catalogue, so this answer shows that preference goes before
    // order.
    EXPECT_EQ(hoop->hoopId(), "UniLarge2");
    EXPECT_TRUE(hoop->isNatural());
    EXPECT_EQ(hoop->hoopSize().width, 1300);

    // UniLarge2 is still in the hoop list, but no machine has it any more. UniStandard1 then wins,
    // although the machine names TwoField first.
    const auto without = std::shared_ptr<const IDatabase>(MakeHoopsDb(
        kHoops, kManufacturers,
        R"({"alpha_one": {"displayName": "A", "hoopList": "TwoField;UniStandard1;", "manufacturer": "alpha"}})",
        kGraphics, OutlineSource()));
    EXPECT_EQ(QORHoopIdentifier::defaultHoopWithDatabase(without.get())->hoopId(), "UniStandard1");
    const auto empty = std::shared_ptr<const IDatabase>(MakeHoopsDb("{}", "{}", "{}", "{}", OutlineSource()));
    EXPECT_FALSE(QORHoopIdentifier::defaultHoopWithDatabase(empty.get()));
}

TEST_F(HoopIdentifierTest, EnterSizeHoopsTurnByTheirOrientationAndBecomeEnterSizeReferences)
{
    const auto hoop = QORHoopIdentifier::enterSizeHoopWithWidth(1300, 1800);
    EXPECT_EQ(hoop->hoopId(), kEnterSizeHoopId);
    EXPECT_TRUE(hoop->isNatural());
    EXPECT_EQ(hoop->hoopSize().width, 1300);
    EXPECT_EQ(hoop->hoopSize().height, 1800);
    EXPECT_EQ(hoop->database(), db.get());
    EXPECT_EQ(hoop->dictionaryValueForKey(kHoopTypeKey), Value("EnterSize"));
    EXPECT_EQ(hoop->dictionaryValueForKey(kHoopUIHintKey), Value(""));

    // Orientation 0 is natural and 1 is rotated. The stored 1800 x 1300 does not change here, only
    // the way it is read.
    hoop->setDictionaryValue(1, kHoopOrientationKey);
    EXPECT_EQ(hoop->hoopSize().width, 1800);
    EXPECT_EQ(hoop->hoopSize().height, 1300);
    const HoopRef ref = hoop->getHoopRef();
    EXPECT_EQ(ref.id, kEnterSizeHoopId);
    // The turn is already in the reference's width and height, so its orientation says natural;
    // otherwise the hoop would be turned twice.
    EXPECT_EQ(ref.orientation, HoopOrientation::Natural);
    EXPECT_EQ(ref.width, 1800u);
    EXPECT_EQ(ref.height, 1300u);
    EXPECT_EQ(ref.database, db);
    // The enter-size hoop is drawn natural whatever its orientation.
    EXPECT_EQ(GetHoopForDraw(*hoop).orientation, HoopOrientation::Natural);
}

TEST_F(HoopIdentifierTest, ReferencesRoundTripAndEqualityComparesNumbersByValue)
{
    const auto hoop = Hoop("TwoField", false);
    hoop->setDictionaryValue("alpha_one", kHoopUIHintKey);
    const HoopRef ref = hoop->getHoopRef();
    EXPECT_EQ(ref.id, "TwoField");
    EXPECT_EQ(ref.orientation, HoopOrientation::Rotated);
    EXPECT_EQ(ref.width, 3000u);
    EXPECT_EQ(ref.height, 2000u);
    EXPECT_EQ(ref.uiHint, "alpha_one");
    // The reference holds the size as used, so building a hoop from it must arrive at the same
    // stored values as the catalogue did.
    const auto back = QORHoopIdentifier::hoopFromHoopRef(ref, db.get());
    // Unsigned numbers against the catalogue's floats: equal, and hashed alike.
    EXPECT_TRUE(back->isEqual(hoop.get()));
    EXPECT_EQ(back->hash(), hoop->hash());

    // Hint and type take no part; orientation, size and id do.
    auto other = hoop->copy();
    other->setDictionaryValue("beta_two", kHoopUIHintKey);
    other->setDictionaryValue(Value(), kHoopTypeKey);
    EXPECT_TRUE(*other == *hoop);
    EXPECT_EQ(other->hash(), hoop->hash());
    other->setDictionaryValue(0, kHoopOrientationKey);
    EXPECT_FALSE(*other == *hoop);
    other = hoop->copy();
    // A hoop without a width is not equal to one that has it, even with everything else the same.
    other->setDictionaryValue(Value(), kHoopWidthKey);
    EXPECT_FALSE(other->isEqual(hoop.get()));
    EXPECT_FALSE(hoop->isEqual(nullptr));
    EXPECT_TRUE(hoop->isEqual(hoop.get()));
    // The hash is the exclusive or of the four values' hashes.
    QORHoopIdentifier a, b;
    // An integer and a floating-point 1000 count as equal, so they must hash alike too, or hashed
    // containers would keep equal hoops apart.
    a.setDictionaryValue(1000, kHoopWidthKey);
    b.setDictionaryValue(1000.0, kHoopWidthKey);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    // Width and height now have the same hash and cancel out, and the unset id and orientation add
    // nothing. For any square hoop the hash therefore rests on id and orientation alone.
    a.setDictionaryValue(1000, kHoopHeightKey);
    EXPECT_EQ(a.hash(), 0u); // equal values cancel
}

TEST_F(HoopIdentifierTest, GraphicRectanglesComeFromTheCatalogueOrTheSizeWithItsMargins)
{
    struct Case {
        std::shared_ptr<QORHoopIdentifier> hoop;
        RectI rect;
        double width, height;
    };
    // The size keeps the fractions the rectangle drops: 850.7 + 850.7 is 1701.4, while the edges
    // are -850 and 850. For an entered 1300 x 1800 the edges are 650 + 300 and 900 + 300, and the
    // size is 1300 + 500 by 1800 + 500. With an odd 1301 the extra unit goes to the right, from
    // -950 to 951.
    const Case cases[] = {
        // The graphic named by the hoop's id, truncated toward zero; turned: (t, -r, b, -l).
        {Hoop("UniLarge2", true), {-850, -1100, 850, 1100}, 1701.4f, 2201.1f},
        {Hoop("UniLarge2", false), {-1100, -850, 1100, 850}, 2201.1f, 1701.4f},
        {Hoop("UniStandard1", true), {-700, -720, 700, 730}, 1400, 1450},
        // Enter-size and unknown hoops: 600 round the rectangle, 500 round the size.
        {QORHoopIdentifier::enterSizeHoopWithWidth(1300, 1800), {-950, -1200, 950, 1200}, 1800, 2300},
        {QORHoopIdentifier::enterSizeHoopWithWidth(1301, 1801), {-950, -1200, 951, 1201}, 1801, 2301},
        {QORHoopIdentifier::hoopWithIdentifier("Gone", false, 1000, 500, Value(), db.get()),
         {-800, -550, 800, 550}, 1500, 1000},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.hoop);
        EXPECT_EQ(c.hoop->hoopGraphicRect(), c.rect) << c.hoop->description();
        // Compared as floats because the expected values come from float literals: 1701.4f widened
        // to double is not the double 1701.4.
        EXPECT_FLOAT_EQ(float(c.hoop->hoopGraphicSize().width), float(c.width)) << c.hoop->description();
        EXPECT_FLOAT_EQ(float(c.hoop->hoopGraphicSize().height), float(c.height)) << c.hoop->description();
    }
}

TEST_F(HoopIdentifierTest, NamesComeFromTheCatalogue)
{
    const auto large = Hoop("UniLarge2", true);
    // The second argument picks the unit: 1 gives the millimetre name, 0 the inch name.
    EXPECT_EQ(MakeHoopName(large.get(), 1), "130 x 180 mm");
    EXPECT_EQ(MakeHoopName(large.get(), 0), "5 x 7 in");
    EXPECT_EQ(MakeHoopName(nullptr, 1), "");
    QORHoopIdentifier unknown = *large;
    // An id the catalogue does not know gives an empty name, and so does a hoop without a
    // database. prettyName marks the latter with question marks.
    unknown.setDictionaryValue("Gone", kHoopIdKey);
    EXPECT_EQ(MakeHoopName(&unknown, 1), "");
    unknown.setDatabase(nullptr);
    EXPECT_EQ(MakeHoopName(&unknown, 1), "");
    EXPECT_EQ(unknown.prettyName(10, 10, true), "???");

    // The first part is the name of the machine that lists the hoop, not of the manufacturer,
    // which would be just "Beta".
    EXPECT_EQ(large->prettyName(20, 20, true), "Beta Two - 130 x 180 mm - Natural");
    // The two numbers limit the machine name and the hoop name. Three characters of "Alphamatic"
    // are kept and the ellipsis, three bytes in UTF-8, comes on top of the limit.
    EXPECT_EQ(Hoop("TwoField", false)->prettyName(3, 20, false), "Alp\xE2\x80\xA6 - 8 x 12 in - Rotated");
    EXPECT_EQ(Hoop("UniStandard1", true)->prettyName(20, 5, true), "Alphamatic - 100 x\xE2\x80\xA6 - Natural");
    EXPECT_EQ(QORHoopIdentifier::enterSizeHoopWithWidth(500, 700)->prettyName(20, 20, true),
              "Hoop - Enter Size - Natural");
    // Cut at a character, not inside one.
    auto accented = QORHoopIdentifier::hoopWithIdentifier("Gone", true, 10, 10, Value(), db.get());
    // A hoop that is not in the catalogue is worded like an enter-size hoop: "Hoop" cut to two
    // characters and "Enter Size" to three.
    EXPECT_EQ(accented->prettyName(2, 3, true), "Ho\xE2\x80\xA6 - Ent\xE2\x80\xA6 - Natural");
}

// Two overloads, so that Length works whether the library's formatter returns wide or narrow text.
std::string Utf8(const std::wstring& text) { return QorSoftware::Utf16ToUtf8(text.c_str()); }
std::string Utf8(const std::string& text) { return text; }
// The library's length text in millimetres (type 1) or inches (type 3).
std::string Length(float mm, int type)
{
    using QorSoftware::EmbroideryEditing::MmFormatterType;
    // Expected texts come from the library's own formatter, which leaves the number format out of
    // these tests.
    return Utf8(QorSoftware::EmbroideryEditing::QorMeasurementGetValueString(mm, MmFormatterType(type), false));
}

TEST_F(HoopIdentifierTest, HoopInfoGivesTheSizeInTheUnitAndTheOrientation)
{
    const auto large = Hoop("UniLarge2", true);
    // 1300 and 1800 tenths become 130 and 180 mm. The second argument picks the unit and the third
    // adds the orientation.
    EXPECT_EQ(MakeHoopInfo(large.get(), 1, 0), Length(130, 1) + " x " + Length(180, 1));
    EXPECT_EQ(MakeHoopInfo(large.get(), 0, 1), Length(130, 3) + " x " + Length(180, 3) + " - Orientation: Vertical");
    // If both units gave the same text, the inch check above would show nothing.
    EXPECT_NE(Length(130, 1), Length(130, 3));
    EXPECT_EQ(MakeHoopInfo(Hoop("UniLarge2", false).get(), 1, 1),
              Length(180, 1) + " x " + Length(130, 1) + " - Orientation: Horizontal");
    EXPECT_EQ(MakeHoopInfo(nullptr, 1, 1), "");
}

TEST_F(HoopIdentifierTest, HoopGroupsComeFromTheMachineOrAHintThatLooksLikeAName)
{
    auto hoop = Hoop("UniStandard1", true);
    // Without a hint there is no group, even when returning the hint is allowed.
    EXPECT_FALSE(hoop->getHoopGroupAllowingHoopUIHintReturn(true));
    struct Case {
        const char* hint;
        bool allow;
        const char* group; // null: none
    };
    // A machine id answers with that machine's display name whatever the flag says. Other hints
    // come back as they are, and only if allowed: "Zq" passes, while "ZQ", a single letter and an
    // empty text do not.
    const Case cases[] = {
        {"alpha_one", false, "Alphamatic"}, {"Zq", true, "Zq"},   {"Zq", false, nullptr},
        {"ZQ", true, nullptr},              {"Z", true, nullptr}, {"", true, nullptr},
    };
    for (const Case& c : cases) {
        hoop->setDictionaryValue(c.hint, kHoopUIHintKey);
        const auto group = hoop->getHoopGroupAllowingHoopUIHintReturn(c.allow);
        if (c.group)
            EXPECT_EQ(group.value_or("-"), c.group) << c.hint;
        else
            EXPECT_FALSE(group) << c.hint;
    }
}

TEST_F(HoopIdentifierTest, TheArchiveFormRoundTripsAndAMissingOrientationReadsAsRotated)
{
    const auto hoop = Hoop("TwoField", true);
    hoop->setDictionaryValue("alpha_one", kHoopUIHintKey);
    // The database is no part of the archived data and has to be handed in again.
    const auto back = QORHoopIdentifier::hoopIdentifierWithData(hoop->data(), db.get());
    EXPECT_EQ(back->dictionary(), hoop->dictionary());
    EXPECT_EQ(back->database(), db.get());

    ValueDictionary d = hoop->dictionary();
    // Stored as 3000 x 2000, the natural hoop would answer a width of 2000. Without its
    // orientation it is no longer swapped and answers 3000.
    d.erase(kHoopOrientationKey);
    const auto bytes = QorPlatform::Foundation::ArchivedDataWithRootObject(Value(d));
    QORHoopIdentifier read;
    ASSERT_TRUE(read.setFromData(*bytes));
    EXPECT_FALSE(read.isNatural());
    EXPECT_EQ(read.hoopSize().width, 3000);
}

TEST_F(HoopIdentifierTest, DictionariesThatAreNoHoopAreRefusedAndAnswerEmptyNames)
{
    const ValueDictionary good = Hoop("UniLarge2", true)->dictionary();
    // Changes one key of a good dictionary, or removes it for a nil value, so each entry below can
    // be refused for one reason only.
    const auto with = [&](const char* key, Value v) {
        ValueDictionary d = good;
        if (v.IsNil())
            d.erase(key);
        else
            d[key] = v;
        return d;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The id must be a text that is not empty. Sizes must be real numbers above 0 and at most
    // 100000, so text, true, NaN and infinity fall out. Orientation must be the number 0 or 1, and
    // a hint or type must be text if there is one.
    const ValueDictionary bad[] = {
        with(kHoopIdKey, Value()),          with(kHoopIdKey, 7),
        with(kHoopIdKey, ""),               with(kHoopWidthKey, Value()),
        with(kHoopWidthKey, "1300"),        with(kHoopWidthKey, 0),
        with(kHoopHeightKey, -5),           with(kHoopHeightKey, nan),
        with(kHoopHeightKey, 100000.5),     with(kHoopWidthKey, std::numeric_limits<double>::infinity()),
        with(kHoopOrientationKey, 2),       with(kHoopOrientationKey, "0"),
        with(kHoopOrientationKey, 0.5),     with(kHoopUIHintKey, 3),
        with(kHoopTypeKey, ValueDictionary{}), with(kHoopWidthKey, true),
    };
    const auto original = Hoop("UniStandard1", true);
    for (const ValueDictionary& d : bad) {
        // Not every value can be archived (the text form has no NaN).
        if (const auto bytes = QorPlatform::Foundation::ArchivedDataWithRootObject(Value(d))) {
            // A refused archive must leave the hoop as it was, so it starts as a copy of a good
            // one and is compared afterwards.
            QORHoopIdentifier kept = *original;
            EXPECT_FALSE(kept.setFromData(*bytes));
            EXPECT_EQ(kept.dictionary(), original->dictionary());
            // This way of reading never gives null here: bad data yields a hoop with an empty
            // dictionary.
            const auto read = QORHoopIdentifier::hoopIdentifierWithData(*bytes, db.get());
            EXPECT_TRUE(read->dictionary().empty());
        }
        // The same dictionary handed over directly (as from the defaults).
        QORHoopIdentifier direct;
        // Nothing is reported at this point, so each reader below has to answer as for no hoop at
        // all.
        direct.replaceDictionary(d);
        direct.setDatabase(db.get());
        EXPECT_EQ(MakeHoopName(&direct, 1), "");
        EXPECT_EQ(MakeHoopInfo(&direct, 1, 1), "");
        EXPECT_EQ(direct.prettyName(9, 9, true), "");
        EXPECT_EQ(PaintedPixels(direct), 0);
        // No size to use: a reference of none, the rectangle of the margin alone.
        const HoopRef ref = direct.getHoopRef();
        EXPECT_EQ(ref.width, 0u);
        EXPECT_EQ(ref.height, 0u);
        // With a size of 0 x 0 only the margin of 600 is left, 300 to each side.
        EXPECT_EQ(direct.hoopGraphicRect(), (RectI{-300, -300, 300, 300}));
    }
    // Not archives, or archives of something else.
    const std::vector<uint8_t> garbage{'b', 'p', 'l', 'i', 's', 't'};
    // Three kinds of bad input: bytes that merely begin like a property list, no bytes at all, and
    // a valid archive whose root is a text and not a dictionary.
    QORHoopIdentifier kept = *original;
    EXPECT_FALSE(kept.setFromData(garbage));
    EXPECT_FALSE(kept.setFromData({}));
    EXPECT_FALSE(kept.setFromData(*QorPlatform::Foundation::ArchivedDataWithRootObject(Value("hoop"))));
    EXPECT_EQ(kept.dictionary(), original->dictionary());
    // A size just inside 10 m is a hoop.
    QORHoopIdentifier big;
    // The upper limit itself is allowed: 100000 tenths are exactly 10 m, while 100000.5 was
    // refused above.
    EXPECT_TRUE(big.setFromData(*QorPlatform::Foundation::ArchivedDataWithRootObject(
        Value(with(kHoopWidthKey, 100000.0)))));
}

TEST_F(HoopIdentifierTest, DrawingPaintsKnownHoopsAndOnlyLogsWithoutACatalogue)
{
    // The threshold only tells a drawing from an empty bitmap; how the hoop looks is left open.
    EXPECT_GT(PaintedPixels(*Hoop("UniStandard1", true)), 100);
    EXPECT_GT(PaintedPixels(*QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000)), 100);
    // The catalogue would draw its enter-size hoop for an unknown id: nothing is drawn.
    const auto unknown = QORHoopIdentifier::hoopWithIdentifier("Gone", true, 1000, 1000, Value(), db.get());
    EXPECT_EQ(PaintedPixels(*unknown), 0);
    EXPECT_TRUE(log.empty());

    // One hoop has values but no database, the other a database but no values. Neither paints
    // anything, and together the two draws add two log lines.
    QORHoopIdentifier orphan = *Hoop("UniStandard1", true);
    orphan.setDatabase(nullptr);
    EXPECT_EQ(PaintedPixels(orphan), 0);
    QORHoopIdentifier empty;
    empty.setDatabase(db.get());
    EXPECT_EQ(PaintedPixels(empty), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::string(kHoopIdentifierBadDrawName) + ": " + kHoopIdentifierBadDrawReason + "\n");
    // No current context: nothing happens.
    Hoop("UniStandard1", true)->drawHoopForDrawType(0, 1.0f);
}

TEST_F(HoopIdentifierTest, PreviewPicturesCoverTheGraphicRectangleAndDrawFromACopy)
{
    const auto hoop = Hoop("UniStandard1", true);
    const auto image = MakeHoopPreviewImage(hoop.get());
    // The picture is as large as the graphic's box: -700 to 700 across and -720 to 730 down.
    EXPECT_EQ(image->Size().width, 1400);
    EXPECT_EQ(image->Size().height, 1450);
    hoop->setDatabase(nullptr); // the picture keeps the copy it took
    // A tenth of the picture's size. The outline square then spans roughly pixels 10 to 130
    // across, so pixel 1, 1 stays clear and the middle is painted.
    auto rep = G::BitmapImageRep::Create(140, 145, 8, 4, true, false, G::ColorSpaceName::SRGB, 0, 0, 0);
    rep->SetSize({140, 145});
    auto context = G::GraphicsContext::WithBitmapImageRep(rep);
    context->DrawImage(*image, G::RectF{0, 0, 140, 145}, G::CompositingOperation::SourceOver, 1.0);
    context->Flush();
    uint8_t centre[4], corner[4];
    rep->GetSamples8(70, 72, centre);
    rep->GetSamples8(1, 1, corner);
    EXPECT_EQ(corner[3], 0);
    EXPECT_NE(centre[3], 0);
    // An empty log confirms that the draw still had a catalogue, although the original hoop had
    // lost its own by then.
    EXPECT_TRUE(log.empty());
    // A null hoop gives an image of no size, so callers need not check for a null pointer.
    EXPECT_EQ(MakeHoopPreviewImage(nullptr)->Size().width, 0);
}

TEST_F(HoopIdentifierTest, OverlapBrushesAreLighterAndTranslucent)
{
    // Each colour moves halfway to white: 0.2 becomes (0.2 + 1) / 2 = 0.6, 0.4 becomes 0.7, and a
    // full 1.0 stays. Alpha drops from 1.0 to 0.8, which lets what lies beneath show through.
    const G::Color c = QORHoopIdentifier::overlapBrushForColor(G::Color{0.2, 0.4, 1.0, 1.0}, 3.0f);
    EXPECT_DOUBLE_EQ(c.red, 0.6);
    EXPECT_DOUBLE_EQ(c.green, 0.7);
    EXPECT_DOUBLE_EQ(c.blue, 1.0);
    EXPECT_DOUBLE_EQ(c.alpha, 0.8);
}

} // namespace
