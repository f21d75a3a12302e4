/*
 * Checks the keyed archive reader and writer for plain values: lists, dictionaries, numbers, text,
 * bytes and points. One test writes a nested value and reads it back. The others write archives by
 * hand as property-list text, which lets them hold references and classes that the writer would
 * not produce, and expect a refusal with a reason. In such an archive, objects refer to each other
 * by their position in one table.
 */
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// An archive whose object table is given as property-list text.
std::vector<uint8_t> Archive(const std::string& objects, const std::string& root = "{\"CF$UID\" = 1;}")
{
    // "$null" takes position 0, so the first object passed in is number 1, which is what the
    // default root refers to.
    return Bytes("{ \"$archiver\" = \"NSKeyedArchiver\"; \"$version\" = 100000; \"$top\" = { \"root\" = " + root +
                 "; }; \"$objects\" = ( \"$null\", " + objects + " ); }");
}

// Describes a dictionary's class; the archives below place it second, so objects name it as
// reference 2.
const std::string kDictionaryClass = "{ \"$classname\" = \"NSDictionary\"; \"$classes\" = (\"NSDictionary\"); }";

} // namespace

TEST(KeyedArchive, RoundTripsListsNumbersTextBytesAndPoints)
{
    // One value of each plain kind, with quotes in the text and the bytes 0 and 255, which must
    // survive a text form unchanged.
    const Value root = ValueDictionary{
        {"qorclipcastv1",
         ValueDictionary{{"flag", Value(true)},
                         {"title", Value("Flower \"quoted\"")},
                         {"rate", Value(0.5f)},
                         {"count", Value(7)},
                         {"none", Value()},
                         {"data", Value(std::vector<uint8_t>{0, 1, 255})},
                         {"points", Value(ValueArray{Value(Point{10.5, -3.5}), Value(Point{0, 1e-3})})}}}};
    const auto bytes = ArchivedDataWithRootObject(root);
    ASSERT_TRUE(bytes);
    std::string error;
    const auto back = UnarchivedRootObject(*bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, root);
    // Objects have no archived form.
    EXPECT_FALSE(ArchivedDataWithRootObject(Value(Colour{})));
}

TEST(KeyedArchive, ReadsOnlyTheClassesItKnows)
{
    std::string error;
    // The table reads: 1 the dictionary, 2 its class, 3 the key, 4 the text object and 5 the class
    // of that text. The key is a bare string while the value is wrapped in an object; both must
    // come out as plain text.
    const auto ok = UnarchivedRootObject(
        Archive("{ \"NS.keys\" = ({\"CF$UID\" = 3;}); \"NS.objects\" = ({\"CF$UID\" = 4;}); \"$class\" = "
                "{\"CF$UID\" = 2;}; }, " +
                kDictionaryClass + ", \"k\", { \"NS.string\" = \"v\"; \"$class\" = {\"CF$UID\" = 5;}; }, "
                                   "{ \"$classname\" = \"NSMutableString\"; }"),
        &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->Dictionary()->at("k"), Value("v"));

    // Each entry breaks one rule. The self reference is an array at position 1 that contains
    // reference 1, which would otherwise be followed without end. The unpaired case has no keys
    // but one object, so the object has nothing to be stored under.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"not a property list", Bytes("bplist00\x01")},
        {"another archiver", Bytes("{ \"$archiver\" = \"Other\"; \"$top\" = {}; \"$objects\" = (); }")},
        {"no root", Archive("1", "nil")},
        {"reference out of range", Archive("1", "{\"CF$UID\" = 9;}")},
        {"negative reference", Archive("1", "{\"CF$UID\" = -1;}")},
        {"unknown class", Archive("{ \"$class\" = {\"CF$UID\" = 2;}; }, { \"$classname\" = \"NSURL\"; }")},
        {"no class", Archive("{ \"NS.objects\" = (); }")},
        {"self reference",
         Archive("{ \"NS.objects\" = ({\"CF$UID\" = 1;}); \"$class\" = {\"CF$UID\" = 2;}; }, "
                 "{ \"$classname\" = \"NSArray\"; }")},
        {"unpaired keys",
         Archive("{ \"NS.keys\" = (); \"NS.objects\" = ({\"CF$UID\" = 0;}); \"$class\" = {\"CF$UID\" = 2;}; }, " +
                 kDictionaryClass)},
        {"a non-point value",
         Archive("{ \"NS.special\" = 2; \"NS.rectval\" = \"{{0, 0}, {1, 1}}\"; \"$class\" = {\"CF$UID\" = 2;}; }, "
                 "{ \"$classname\" = \"NSValue\"; }")},
        {"a broken point",
         Archive("{ \"NS.special\" = 1; \"NS.pointval\" = \"{1, }\"; \"$class\" = {\"CF$UID\" = 2;}; }, "
                 "{ \"$classname\" = \"NSValue\"; }")},
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(UnarchivedRootObject(b.bytes, &why)) << b.what;
        // A refusal without a reason also fails the test, since callers have only this text to
        // tell them what was wrong.
        EXPECT_FALSE(why.empty()) << b.what;
    }
}

TEST(KeyedArchive, RefusesASmallArchiveThatRefersToItsObjectsOverAndOver)
{
    // Each array refers to the one before twice: 2^40 decodes without a budget.
    std::string objects = "{ \"$classname\" = \"NSArray\"; }, 1";
    // Position 1 is the class and 2 is a number, so the forty arrays fill positions 3 to 42.
    // Position 3 holds the number twice, 4 holds it four times, and 42, the root, holds it 2^40
    // times. No object contains itself, so a check for loops alone would not stop this.
    for (int i = 3; i < 43; ++i)
        objects += ", { \"NS.objects\" = ({\"CF$UID\" = " + std::to_string(i - 1) + ";}, {\"CF$UID\" = " +
                   std::to_string(i - 1) + ";}); \"$class\" = {\"CF$UID\" = 1;}; }";
    std::string error;
    EXPECT_FALSE(UnarchivedRootObject(Archive(objects.substr(0), "{\"CF$UID\" = 42;}"), &error));
    EXPECT_FALSE(error.empty());
}
