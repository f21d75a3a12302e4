/*
 * Checks how classes write themselves to a keyed archive and are rebuilt from it. Each test class
 * encodes its fields under named keys and has a constructor that decodes the same keys;
 * registering the class lets the reader find that constructor from the name in the archive. The
 * tests follow one object through a full round trip, then limit which classes may be read, ask for
 * values of the wrong kind, and feed in malformed archives. Each refusal must come with a fitting
 * reason.
 */
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Object.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A small record of every coder kind.
class Swatch : public Object, public Coding {
    QOR_OBJECT(Swatch, Object)
public:
    Swatch() = default;
    explicit Swatch(KeyedUnarchiver& coder)
    {
        // The version is read first, so a foreign record is refused before any other key is
        // touched. A constructor cannot return a failure, so it reports through the coder, which
        // then makes the whole read yield nothing.
        if (coder.DecodeString("version") != "swatch-v1") {
            coder.FailWithError("not a swatch");
            return;
        }
        name = coder.DecodeString("name");
        colour = coder.DecodeColour("colour");
        weight = coder.DecodeInt32("weight");
        length = coder.DecodeInt64("length");
        sheen = coder.DecodeFloat("sheen");
        twist = coder.DecodeDouble("twist");
        metallic = coder.DecodeBool("metallic");
        bytes = coder.DecodeBytes("bytes");
        where = coder.DecodePoint("where");
        size = coder.DecodeSize("size");
        frame = coder.DecodeRect("frame");
        // This field can hold any plain value, so the caller has to list the classes it will take;
        // other objects are refused even inside a list.
        extra = coder.DecodeObjectOfClasses(PropertyListClasses(), "extra");
    }
    // The keys and kinds must match those the constructor reads. A key missing here is not an
    // error there: it reads as a default, so a slip shows only when the fields are compared.
    void EncodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.EncodeString("swatch-v1", "version");
        coder.EncodeString(name, "name");
        coder.EncodeColour(colour, "colour");
        coder.EncodeInt32(weight, "weight");
        coder.EncodeInt64(length, "length");
        coder.EncodeFloat(sheen, "sheen");
        coder.EncodeDouble(twist, "twist");
        coder.EncodeBool(metallic, "metallic");
        coder.EncodeBytes(bytes, "bytes");
        coder.EncodePoint(where, "where");
        coder.EncodeSize(size, "size");
        coder.EncodeRect(frame, "frame");
        coder.EncodeValue(extra, "extra");
        // Failing after all fields are written shows that a late failure still discards the
        // finished work.
        if (failEncoding)
            coder.FailWithError("the swatch cannot be written");
    }

    std::string name;
    Colour colour;
    int32_t weight = 0;
    int64_t length = 0;
    float sheen = 0;
    double twist = 0;
    bool metallic = false;
    std::vector<uint8_t> bytes;
    Point where;
    Size size;
    Rect frame;
    Value extra;
    // A switch for the tests only; it is not written to the archive.
    bool failEncoding = false;
};

class Palette : public Object, public Coding {
    QOR_OBJECT(Palette, Object)
public:
    Palette() = default;
    explicit Palette(KeyedUnarchiver& coder)
    {
        // The type asked for here is also the limit on what may be read: an object of another
        // class under this key is an error.
        first = coder.DecodeObjectOfClass<Swatch>("first");
        second = coder.DecodeObjectOfClass<Swatch>("second");
        rows = coder.DecodeObjectOfClass<IndexSet>("rows");
    }
    void EncodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.EncodeObject(first, "first");
        coder.EncodeObject(second, "second");
        coder.EncodeObject(rows, "rows");
    }
    // Both may point to the same swatch, and that sharing has to survive the archive.
    std::shared_ptr<Swatch> first, second;
    std::shared_ptr<IndexSet> rows;
};

// A class the reader knows but never asks for.
class Intruder : public Object, public Coding {
    QOR_OBJECT(Intruder, Object)
public:
    Intruder() = default;
    // Only building from an archive is counted, so objects the tests make themselves leave the
    // count alone.
    explicit Intruder(KeyedUnarchiver&) { ++made; }
    void EncodeWithCoder(KeyedArchiver&) const override {}
    // Shared by the whole program, so each check sets it back to 0 first.
    static inline int made = 0;
};

// Fills every archived field with a value other than its default, so that a field lost on the way
// is noticed when the two swatches are compared.
std::shared_ptr<Swatch> FullSwatch()
{
    auto s = Make<Swatch>();
    s->name = "Rose \"pink\"";
    s->colour = Colour{1, 0.25, 0.5, 0.75};
    s->weight = -40;
    // 2^40 does not fit in 32 bits, so a length cut to a smaller integer would show.
    s->length = int64_t(1) << 40;
    s->sheen = 0.5f;
    // One third has no exact binary form, so the archive must keep every digit of the double for
    // the exact comparison to hold.
    s->twist = 1.0 / 3;
    s->metallic = true;
    s->bytes = {0, 255, 7};
    s->where = {1.5, -2};
    s->size = {30, 40};
    s->frame = MakeRect(1, 2, 3, 4.25);
    s->extra = ValueDictionary{{"k", Value(ValueArray{Value(1), Value("two")})}};
    return s;
}

} // namespace

TEST(KeyedCoder, RoundTripsEveryKindAndSharesObjectsArchivedTwice)
{
    // The reader finds a class by its registered name, so this must come before anything is read
    // back.
    RegisterClass<Swatch>();
    RegisterClass<Palette>();
    auto palette = Make<Palette>();
    palette->first = palette->second = FullSwatch();
    palette->rows = Make<IndexSet>(IndexSet{2, 3});
    std::string error;
    const auto bytes = KeyedArchiver::ArchivedData(Value(palette), &error);
    ASSERT_TRUE(bytes) << error;
    // The shared swatch is one entry of the object table.
    const std::string text = Text(*bytes);
    // The version text appears once for each swatch written, so the first and last matches are at
    // the same place when the shared swatch is stored once.
    EXPECT_EQ(text.find("swatch-v1"), text.rfind("swatch-v1"));

    const auto back = UnarchivedObjectOfClass<Palette>(*bytes, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_TRUE(back->first);
    // This compares pointers: the reader must hand out one object for both fields, not two equal
    // copies.
    EXPECT_EQ(back->first, back->second);
    const Swatch& s = *back->first;
    const Swatch& o = *palette->first;
    EXPECT_EQ(s.name, o.name);
    EXPECT_EQ(s.colour, o.colour);
    EXPECT_EQ(s.weight, o.weight);
    EXPECT_EQ(s.length, o.length);
    EXPECT_EQ(s.sheen, o.sheen);
    EXPECT_EQ(s.twist, o.twist);
    EXPECT_EQ(s.metallic, o.metallic);
    EXPECT_EQ(s.bytes, o.bytes);
    EXPECT_EQ(s.where, o.where);
    EXPECT_EQ(s.size, o.size);
    EXPECT_EQ(s.frame, o.frame);
    EXPECT_EQ(s.extra, o.extra);
    ASSERT_TRUE(back->rows);
    EXPECT_EQ(*back->rows, *palette->rows);
}

TEST(KeyedCoder, ReadsOnlyAllowedClasses)
{
    RegisterClass<Swatch>();
    RegisterClass<Intruder>();
    const auto swatch = KeyedArchiver::ArchivedData(Value(FullSwatch()));
    const auto intruder = KeyedArchiver::ArchivedData(Value(Make<Intruder>()));
    // The forbidden object sits inside a plain dictionary, so the class limit has to be applied to
    // members and not only to the root.
    const auto dictionary = KeyedArchiver::ArchivedData(Value(ValueDictionary{{"a", Value(Make<Intruder>())}}));
    ASSERT_TRUE(swatch && intruder && dictionary);
    const struct {
        const char* what;
        const std::vector<uint8_t>& bytes;
        AllowedClasses allowed;
        // Otherwise a word the error must contain, here the name of the class that was refused.
        // With a dictionary around an Intruder and only Intruder allowed, it is the dictionary
        // that is named, as the outer object is checked first.
        const char* reason; // empty: read
    } cases[] = {
        {"the asked class", *swatch, {"Swatch"}, ""},
        {"a base class allows subclasses", *swatch, {"Object"}, ""},
        {"another class", *intruder, {"Swatch"}, "Intruder"},
        {"plain values only", *swatch, PropertyListClasses(), "Swatch"},
        {"inside an allowed container", *dictionary, PropertyListClasses(), "Intruder"},
        {"a container not asked for", *dictionary, {"Intruder"}, "NSDictionary"},
        {"nothing allowed", *swatch, {}, "Swatch"},
    };
    for (const auto& c : cases) {
        Intruder::made = 0;
        std::string error;
        const auto v = UnarchivedObjectOfClasses(c.allowed, c.bytes, &error);
        // An empty reason marks a case that must succeed, so the refusal checks below are passed
        // over.
        if (!*c.reason) {
            EXPECT_TRUE(v && v->AsObject()) << c.what << ": " << error;
            continue;
        }
        EXPECT_FALSE(v) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The class is checked before its constructor runs, so a refused object is never built,
        // not even briefly.
        EXPECT_EQ(Intruder::made, 0) << c.what;
    }
}

TEST(KeyedCoder, WrongKindsAndFailedCodersAnswerNothingWithTheirReason)
{
    RegisterClass<Swatch>();
    // Writes with one function and reads with the other, then gives the reader's error, or empty
    // text if it did not fail.
    const auto wrong = [](const std::function<void(KeyedArchiver&)>& encode, const std::function<void(KeyedUnarchiver&)>& decode) {
        KeyedArchiver a;
        encode(a);
        const auto bytes = a.FinishEncoding();
        KeyedUnarchiver u(*bytes);
        decode(u);
        return u.Failed() ? u.Error() : std::string();
    };
    const struct {
        const char* what;
        std::function<void(KeyedArchiver&)> encode;
        std::function<void(KeyedUnarchiver&)> decode;
        // Part of the expected error. In the case with two failures the first reason must be kept,
        // as later ones are often only a result of it. The 32-bit case stores 2^33, which must be
        // refused and not cut down.
        const char* reason;
    } cases[] = {
        {"text read as a number", [](KeyedArchiver& a) { a.EncodeString("x", "n"); }, [](KeyedUnarchiver& u) { u.DecodeInt64("n"); }, "no number"},
        {"a number read as text", [](KeyedArchiver& a) { a.EncodeInt32(3, "s"); }, [](KeyedUnarchiver& u) { u.DecodeString("s"); }, "no object"},
        {"bytes read as a point", [](KeyedArchiver& a) { a.EncodeBytes(std::vector<uint8_t>{1}, "p"); }, [](KeyedUnarchiver& u) { u.DecodePoint("p"); }, "no point"},
        {"a point read as a rectangle", [](KeyedArchiver& a) { a.EncodePoint({1, 2}, "r"); }, [](KeyedUnarchiver& u) { u.DecodeRect("r"); }, "no rectangle"},
        {"too large for 32 bits", [](KeyedArchiver& a) { a.EncodeInt64(int64_t(1) << 33, "n"); }, [](KeyedUnarchiver& u) { u.DecodeInt32("n"); }, "32 bits"},
        {"text read as a colour", [](KeyedArchiver& a) { a.EncodeString("red", "c"); }, [](KeyedUnarchiver& u) { u.DecodeColour("c"); }, "NSString"},
        {"a decoder gives up", [](KeyedArchiver& a) { a.EncodeString("v0", "version"); }, [](KeyedUnarchiver& u) { u.FailWithError("old version"); u.FailWithError("later"); }, "old version"},
        {"missing keys read as defaults", [](KeyedArchiver&) {}, [](KeyedUnarchiver& u) {
             // A missing key gives zero, empty text or nil, so a decoder that must tell absent
             // from zero has to ask ContainsValueForKey.
             EXPECT_FALSE(u.ContainsValueForKey("n"));
             EXPECT_EQ(u.DecodeInt64("n"), 0);
             EXPECT_EQ(u.DecodeString("s"), "");
             EXPECT_TRUE(u.DecodeObjectOfClasses({"Swatch"}, "o").IsNil());
         }, ""},
    };
    for (const auto& c : cases)
        EXPECT_NE(wrong(c.encode, c.decode).find(c.reason), std::string::npos) << c.what;

    // A swatch whose version is wrong makes the whole archive nothing.
    KeyedArchiver a;
    a.EncodeString("swatch-v0", "version");
    const auto inner = a.FinishEncoding();
    const std::string text = Text(*KeyedArchiver::ArchivedData(Value(FullSwatch())));
    std::string forged = text;
    // The new text has the same nine characters' length, and only the version changes, so the
    // archive itself stays well formed and the refusal comes from the Swatch constructor.
    forged.replace(forged.find("swatch-v1"), 9, "swatch-v0");
    std::string error;
    EXPECT_FALSE(UnarchivedObjectOfClass<Swatch>(Bytes(forged), &error));
    // The words given to FailWithError inside the constructor reach the outermost caller
    // unchanged.
    EXPECT_EQ(error, "not a swatch");

    // An encoder that fails makes no archive.
    auto failing = FullSwatch();
    failing->failEncoding = true;
    EXPECT_FALSE(KeyedArchiver::ArchivedData(Value(failing), &error));
    // The encoder's own words are passed on in the same way as the decoder's.
    EXPECT_EQ(error, "the swatch cannot be written");
    // Objects that cannot code themselves are refused by name.
    EXPECT_FALSE(KeyedArchiver::ArchivedData(Value(Make<DictionaryObject>()), &error));
    EXPECT_NE(error.find("DictionaryObject"), std::string::npos);
}

TEST(KeyedCoder, RefusesMalformedArchives)
{
    RegisterClass<Swatch>();
    // Position 0 is "$null" and the root refers to position 1, so each case's first object is the
    // one read.
    const auto archive = [](const std::string& objects) {
        return Bytes("{ \"$archiver\" = \"NSKeyedArchiver\"; \"$version\" = 100000; \"$top\" = { \"root\" = {\"CF$UID\" = 1;}; }; "
                     "\"$objects\" = ( \"$null\", " + objects + " ); }");
    };
    std::string deep = "\"leaf\"";
    std::string nested;
    // Builds seventy arrays at positions 1 to 70, each holding only the next one; the last refers
    // to 71, the leaf, and all name position 72 as their class. Changing the count means changing
    // the 72 as well.
    for (int i = 0; i < 70; ++i)
        nested += "{ \"NS.objects\" = ({\"CF$UID\" = " + std::to_string(i + 2) + ";}); \"$class\" = {\"CF$UID\" = 72;}; }, ";
    nested += "\"leaf\", { \"$classname\" = \"NSArray\"; \"$classes\" = (\"NSArray\", \"NSObject\"); }";
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        // The reason tells apart refusals that would otherwise look alike. In the case of the bad
        // member reference, the version is valid, so decoding gets past the version check and
        // fails only on the name, which points to position 40.
        const char* reason;
    } cases[] = {
        {"no class", archive("{ \"name\" = 1; }"), "names no class"},
        {"an unknown class", archive("{ \"$class\" = {\"CF$UID\" = 2;}; }, { \"$classname\" = \"Mystery\"; }"), "Mystery"},
        {"a class chain that loops", archive("{ \"$class\" = {\"CF$UID\" = 2;}; }, { \"$classname\" = \"Swatch\"; \"$classes\" = (\"Swatch\", \"Object\", \"Swatch\"); }"), "loops"},
        {"a chain naming another class first", archive("{ \"$class\" = {\"CF$UID\" = 2;}; }, { \"$classname\" = \"Swatch\"; \"$classes\" = (\"Object\"); }"), "malformed"},
        {"a reference out of range", archive("{ \"$class\" = {\"CF$UID\" = 9;}; }"), "names no class"},
        {"a member reference out of range", archive("{ \"name\" = {\"CF$UID\" = 40;}; \"version\" = {\"CF$UID\" = 3;}; \"$class\" = {\"CF$UID\" = 2;}; }, { \"$classname\" = \"Swatch\"; }, \"swatch-v1\""), "out of range"},
        {"an object inside itself", archive("{ \"NS.objects\" = ({\"CF$UID\" = 1;}); \"$class\" = {\"CF$UID\" = 2;}; }, { \"$classname\" = \"NSArray\"; }"), "itself"},
        {"nesting beyond the cap", archive(nested), "deeply"},
        {"not an archive", Bytes("{ }"), "not a keyed archive"},
    };
    for (const auto& c : cases) {
        std::string error;
        AllowedClasses allowed = PropertyListClasses();
        // Swatch and the plain classes are all allowed, so cases built from them are refused for
        // their shape and not for their class.
        allowed.push_back("Swatch");
        EXPECT_FALSE(UnarchivedObjectOfClasses(allowed, c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}
