// The ranges and threads of the thread databases as lists show them.
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace PickersTest;

namespace {

// Flattens a list to its descriptions, so a test can compare the content and the order of the
// whole list in one expectation.
std::vector<std::string> Names(const ThreadCollections::ManufacturerList& list)
{
    std::vector<std::string> names;
    for (const auto& m : list)
        names.push_back(m->description());
    return names;
}

using ThreadCollectionsTest = QorPlatform::AppKit::Headless::HeadlessTest;

} // namespace

// An entry string is split at its first three semicolons into database, range id, a third field
// and the name; what follows the third semicolon is the name, whatever it holds. So "1;3;0;a;b;c"
// gives database 1, id 3 and the name "a;b;c".
TEST(Manufacturer, EntryStringsReadBackTheirParts)
{
    struct Case {
        const char* str;
        int32_t whichDB, id;
        const char* name;
    };
    // The malformed cases fix the fallbacks: fewer than four parts give -1, -1 and an empty name,
    // letters in place of a number read as 0, and a number too large for the id stops at
    // INT32_MAX.
    const Case cases[] = {
        {"1;12;0;My Threads", 1, 12, "My Threads"},
        {"0;7;0;Rayon 40", 0, 7, "Rayon 40"},
        // A name with ";" keeps it: the range can still be chosen.
        {"0;7;0;Cotton; matte", 0, 7, "Cotton; matte"},
        {"1;3;0;a;b;c", 1, 3, "a;b;c"},
        {"0;5;Three Parts", -1, -1, ""},
        {"", -1, -1, ""},
        {"x;y;0;Name", 0, 0, "Name"},
        {"-1;-5;0;Negative", -1, -5, "Negative"},
        {"0;99999999999999999999;0;Big", 0, INT32_MAX, "Big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.str);
        Manufacturer m(c.str);
        EXPECT_EQ(m.whichDB(), c.whichDB);
        EXPECT_EQ(m.manufacturerID(), c.id);
        EXPECT_EQ(m.description(), c.name);
        EXPECT_EQ(m.manufacturerName(), c.name);
    }
    const Manufacturer sep(Manufacturer::SeparatorEntryString());
    EXPECT_EQ(sep.str(), std::string("0;0;0;") + kThreadRangeSeparatorText);
    EXPECT_TRUE(sep.isSeparator());
    EXPECT_EQ(Manufacturer::EntryString(1, 4, "Mine"), "1;4;0;Mine");
}

// Equality looks at the entry string alone: b has display order 3 and still equals a. A plain
// string with the same text is equal too, while a value of another type, such as 5, is not.
TEST(Manufacturer, EqualityByEntryString)
{
    auto a = QorPlatform::Foundation::Make<Manufacturer>("1;2;0;A");
    auto b = QorPlatform::Foundation::Make<Manufacturer>("1;2;0;A", 3);
    auto c = QorPlatform::Foundation::Make<Manufacturer>("0;2;0;A");
    EXPECT_TRUE(a->isEqual(QorPlatform::Foundation::Value(b)));
    EXPECT_TRUE(a->isEqual(QorPlatform::Foundation::Value("1;2;0;A")));
    EXPECT_FALSE(a->isEqual(QorPlatform::Foundation::Value(c)));
    EXPECT_FALSE(a->isEqual(QorPlatform::Foundation::Value(5)));
}

TEST(Manufacturer, OrderFavoursChosenThenUserRangesAndIsConsistentForTheSeparator)
{
    struct Case {
        const char* a;
        int orderA;
        const char* b;
        int orderB;
        int expected;
    };
    // The cases below keep pointers from c_str(), so this string has to live, unchanged, until the
    // loop is done.
    const std::string sep = Manufacturer::SeparatorEntryString();
    const Case cases[] = {
        {"0;1;0;Zeta", 1, "0;2;0;Alpha", 2, -1},      // display order first
        {"1;1;0;Zeta", 0, "0;2;0;Alpha", 0, -1},      // user before system
        {"0;1;0;alpha", 0, "0;2;0;Beta", 0, -1},      // names without case
        {"0;1;0;ALPHA", 0, "0;2;0;alpha", 0, 0},
        {sep.c_str(), 0, "0;2;0;Alpha", 0, -1},       // the separator heads the system ranges
        {"0;2;0;Alpha", 0, sep.c_str(), 0, 1},
        {"1;2;0;Mine", 0, sep.c_str(), 0, -1},        // and follows the user's
        {sep.c_str(), 0, "1;2;0;Mine", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = Manufacturer(c.a, c.orderA).compareCaselessFavouringMyThreads(Manufacturer(c.b, c.orderB));
        // Reduces the result to -1, 0 or 1, because the sign of a comparison is what matters here
        // and not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.expected);
    }
}

// Runs of digits count as numbers: 9 comes before 10, and "A100" follows "a20" because the letters
// match without case and 100 is more than 20. Compared character by character, "1" against "2"
// would turn that last pair round. An empty number comes first.
TEST(ThreadSerialNumber, NumbersByValueAndLettersWithoutCase)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {{"9", "10", -1}, {"10", "9", 1}, {"2", "10", -1}, {"abc", "ABC", 0},
                          {"A100", "a20", 1}, {"1001", "1001", 0}, {"", "1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = threadSerialNumberCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.expected);
    }
}

TEST_F(ThreadCollectionsTest, UserAndSystemRangesOfTheSameNameBothAppearTheUserOneFirst)
{
    // Declared before the collections, so that the settings already name the new databases when
    // these are opened, and the collections are destroyed before the fixture resets the settings.
    ThreadDbFixture db({{"Rayon 40", false, Threads("Rayon 40", 3)},
                        {"Aurora", false, Threads("Aurora", 2)},
                        {"Rayon 40", true, Threads("Rayon 40", 2, "U")}});
    ThreadCollections collections;
    ASSERT_TRUE(collections.isDatabaseOpen());
    const auto all = collections.getManufacturerNames();
    // A new user file starts with its own range "My Threads".
    EXPECT_EQ(Names(all),
              (std::vector<std::string>{"My Threads", "Rayon 40", kThreadRangeSeparatorText, "Aurora", "Rayon 40"}));
    // Both ranges read "Rayon 40", so the names cannot tell them apart. The database number can:
    // index 1, before the separator, is the user's (1) and index 4, after it, is the system's (0).
    EXPECT_EQ(all[1]->whichDB(), 1);
    EXPECT_EQ(all[4]->whichDB(), 0);
    // Each call makes a new list.
    EXPECT_NE(collections.getManufacturerNames()[0], all[0]);

    // The user range was written with two threads prefixed "U" and the system range with three
    // unprefixed ones, so the count and the numbers show which of the two was loaded.
    collections.loadUpManufacturer(all[1]);
    ASSERT_EQ(collections.getThreads().size(), 2u);
    EXPECT_EQ(collections.getThreads()[0]->serialNumber(), "U1");
    // The address is kept across the next load: getThreads() hands out a reference to one list
    // that is refilled, so a reference taken earlier shows the threads of the range loaded last.
    const auto* before = &collections.getThreads();
    collections.loadUpManufacturer(all[4]);
    EXPECT_EQ(&collections.getThreads(), before);
    ASSERT_EQ(collections.getThreads().size(), 3u);
    EXPECT_EQ(collections.getThreads()[2]->serialNumber(), "3");
    EXPECT_EQ(collections.getThreads()[0]->imageSize().height, kThreadItemListImageHeight);
    // Loading a null range is allowed and empties the list.
    collections.loadUpManufacturer(nullptr);
    EXPECT_TRUE(collections.getThreads().empty());
}

TEST_F(ThreadCollectionsTest, ChosenRangesComeInTheirDisplayOrderAgainstNameOrder)
{
    // The last number is the place among the chosen ranges: Gamma 1, Mine 2, Alpha 3. Beta has
    // none and must stay out. Mine is a user range between two system ranges, so the place
    // outranks the database as well as the name.
    ThreadDbFixture db({{"Alpha", false, Threads("Alpha", 1), 3},
                        {"Beta", false, Threads("Beta", 1)},
                        {"Gamma", false, Threads("Gamma", 1), 1},
                        {"Mine", true, Threads("Mine", 1), 2}});
    ThreadCollections collections;
    const auto chosen = collections.getManufacturerNamesMyThreadRanges();
    EXPECT_EQ(Names(chosen), (std::vector<std::string>{"Gamma", "Mine", "Alpha"}));
    for (std::size_t i = 1; i < chosen.size(); ++i)
        EXPECT_LT(chosen[i - 1]->displayOrder(), chosen[i]->displayOrder());
}

TEST_F(ThreadCollectionsTest, WithoutADatabaseOnlyTheSeparatorIsListed)
{
    // With false the settings point below a plain file, where no folder and so no database file
    // can be made.
    ThreadDbFixture db({}, false);
    ThreadCollections collections;
    EXPECT_FALSE(collections.isDatabaseOpen());
    EXPECT_EQ(Names(collections.getManufacturerNames()), std::vector<std::string>{kThreadRangeSeparatorText});
    EXPECT_TRUE(collections.getManufacturerNamesMyThreadRanges().empty());
    // The separator is an entry like the others and can be passed to a load; without a database
    // that leaves the list empty.
    collections.loadUpManufacturer(collections.getManufacturerNames()[0]);
    EXPECT_TRUE(collections.getThreads().empty());
}

TEST_F(ThreadCollectionsTest, BadNamesAndHugeRangesAreListedNamedAndSorted)
{
    std::vector<CEmbThread> threads;
    const std::string longName(1000, 'n');
    // The length 3 is needed because the text has a zero byte in the middle; without it the string
    // would end after "a". The colour, like the next one, has bits above the 24 that Bgr() fills.
    threads.push_back(Thread("Odd", std::string("a\0b", 3), 0xFFFFFFFFu, longName));
    threads.push_back(Thread("Odd", "\xC3\x28 bad", 0x1000000u, ""));
    threads.push_back(Thread("Odd", "dup", 0x123456u, "\xFF\xFE"));
    // The same number and colour as the thread before: both must be listed, which the count of 4
    // below relies on.
    threads.push_back(Thread("Odd", "dup", 0x123456u, "again"));
    ThreadDbFixture db({{"Odd", false, threads}, {std::string("Empty"), false, {}},
                        {"Big", false, Threads("Big", 10000)}, {"", false, Threads("", 1)}, {longName, true, {}}});
    ThreadCollections collections;
    const auto all = collections.getManufacturerNames();
    // Five ranges are written, including the empty one, the nameless one and the one with 1000
    // letters; the separator and "My Threads" make seven.
    EXPECT_EQ(all.size(), 7u); // with the separator and "My Threads"
    for (const auto& m : all) {
        collections.loadUpManufacturer(m);
        for (const auto& item : collections.getThreads()) {
            for (const std::string& text : {item->serialNumber(), item->nickname(), item->manufacturer(), item->tooltip()}) {
                EXPECT_EQ(text.find('\0'), std::string::npos);
                // ThreadDisplayText() leaves well-formed text as it is, so a text that comes back
                // unchanged has already been through the cleaning or never needed it.
                EXPECT_EQ(ThreadDisplayText(text), text) << "valid UTF-8";
            }
        }
        if (m->description() == "Big") {
            EXPECT_EQ(collections.getThreads().size(), 10000u);
        }
        if (m->description() == "Odd") {
            ASSERT_EQ(collections.getThreads().size(), 4u);
            // The zero byte is dropped, which joins "a" and "b". In the next thread the lone lead
            // byte becomes one replacement character, and the "(" after it survives because it is
            // not a continuation byte.
            EXPECT_EQ(collections.getThreads()[0]->serialNumber(), "ab");
            EXPECT_EQ(collections.getThreads()[1]->serialNumber(), "\uFFFD( bad");
        }
    }
    // The counterpart of the repairs: a complete three-byte sequence must pass unchanged.
    EXPECT_EQ(ThreadDisplayText("ok \xE2\x82\xAC"), "ok \xE2\x82\xAC");
}

TEST_F(ThreadCollectionsTest, ItemsGiveTheirTextsPicturesAndAOnceMadeSortKey)
{
    const CEmbThread red = Thread("Maker", "1234", Bgr(220, 20, 20), "Poppy");
    auto item = ThreadItem::threadItemWithEmbThread(&red, {40, 10});
    EXPECT_EQ(item->serialNumber(), "1234");
    EXPECT_EQ(item->name(), "1234");
    EXPECT_EQ(item->manufacturer(), "Maker");
    EXPECT_EQ(item->nickname(), "Poppy");
    // The manufacturer stands on its own line of the tooltip, parted from number and name by
    // U+2028, the Unicode line separator.
    EXPECT_EQ(item->tooltip(), "Maker\u20281234 Poppy");
    EXPECT_EQ(item->image()->Size().width, 40);
    EXPECT_EQ(item->image2d()->Size().height, 10);
    EXPECT_TRUE(item->extraProperties());
    EXPECT_EQ(ThreadItem().imageSize().width, kThreadItemImageWidth);
    EXPECT_EQ(ThreadItem().imageSize().height, kThreadItemImageHeight);

    const double key = item->imageValue();
    // Saturated and bright: the top saturation band and a bright band, hue near red.
    EXPECT_GE(key, 3 * 128);
    // The hue fills the lowest part of the key, within steps of 32, so a red gives a remainder
    // near 0. The check above puts the key at 384 or more, the fourth band of 128.
    EXPECT_LT(std::fmod(key, 32.0), 0.1);
    // The key was already read above, so it must stay as it was even when the item gets a grey
    // thread. A fresh grey item, below, gets a key in the lowest band, under 128.
    item->setEmbThread(Thread("Maker", "1", Bgr(128, 128, 128)));
    EXPECT_EQ(item->imageValue(), key);
    const CEmbThread grey = Thread("Maker", "2", Bgr(128, 128, 128));
    EXPECT_LT(ThreadItem::threadItemWithEmbThread(&grey, {40, 10})->imageValue(), 128);
}
