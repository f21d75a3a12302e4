// The design text form: reading designs of real objects, writing them back, the
// writer on hand-made lists, and damaged text that must fail cleanly.
#include "CanFileManager/ShapeListTextForm.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/tests/FakeObjects.h"
#include "CanFileManager/tests/PipelineFakes.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ShapeListObjects;

// Empty fields are kept, so "a," gives "a" and an empty string.
std::vector<std::string> SplitLine(const std::string& line)
{
    std::vector<std::string> out;
    // Without this an empty line would reach the last push_back and give one empty string, that is
    // one group or code without a name. The text "C,{A,F}\ng\n" has an empty third line and must
    // give no codes.
    if (line.empty())
        return out;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        out.push_back(line.substr(start, comma - start));
    out.push_back(line.substr(start));
    return out;
}

// Reads the three-line text back, as a test compares a design with an expected one.
std::unique_ptr<CShapeList> ReadBack(const std::string& text)
{
    // Both newlines must be there, with design, groups and codes around them. In "\n\n" a is 0 and
    // b is 1, and substr(2) of a two-character string is still valid and empty.
    const size_t a = text.find('\n'), b = text.find('\n', a + 1);
    return MakeDesignByStrT(text.substr(0, a), SplitLine(text.substr(a + 1, b - a - 1)), SplitLine(text.substr(b + 1)));
}

TEST(DesignTextForm, DesignsOfRealObjectsWriteBackAsRead)
{
    struct Case {
        std::string design;
        std::vector<std::string> groups, codes;
        std::string written;
    };
    // Spaces, tabs, newlines and empty items drop out, so the row with the tab comes back as
    // "C,{A*,F}". In "C,R,C,S" the two codes go to the two C in order, while R and S take none.
    // Group names are used up one per pair of braces: a goes to {R,R} and b to {F}.
    for (const Case& c : std::vector<Case>{
             {"C,{A,F}", {"g"}, {}, "C,{A,F}\ng\n"},
             {"X-Fo", {}, {}, "X-Fo\n\n"},
             {"X-stR,X-oT,X-oo,X-ssD", {}, {}, "X-stR,X-oT,X-oo,X-ssD\n\n"},
             {"stS", {}, {}, "st\n\n"}, // the S after the key is ignored
             {"R*", {}, {}, "R*\n\n"},
             {"{R,R},{F}", {"a", "b"}, {}, "{R,R},{F}\na,b\n"},
             {"R,{F,T}", {"g"}, {}, "R,{F,T}\ng\n"},
             {" C ,\t{ A* ,\nF } ,,", {"g"}, {}, "C,{A*,F}\ng\n"},
             {"C,R,C,S", {}, {"x", "y"}, "C,R,C,S\n\nx,y"},
             {"o,N,D,M,Q,sr,sc", {}, {}, "o,N,D,M,Q,sr,sc\n\n"},
             {"tS,tF,tM*,tR,Y-tS,Y-tF,{Y-tM*,Y-tR},Y-o,X-otS", {"w"}, {},
              "tS,tF,tM*,tR,Y-tS,Y-tF,{Y-tM*,Y-tR},Y-o,X-otS\nw\n"},
             {"", {}, {}, "\n\n"},
         }) {
        const auto list = MakeDesignByStrT(c.design, c.groups, c.codes);
        const std::string text = Stringize(*list);
        EXPECT_EQ(text, c.written) << c.design;
        // The design as typed may differ from the written text, but the written text must be
        // stable: read and written again, it gives the same characters.
        EXPECT_EQ(Stringize(*ReadBack(text)), text) << c.design;
    }
}

TEST(DesignTextForm, ReaderBuildsTheObjectsGroupsFlagsAndThreads)
{
    const auto list = MakeDesignByStrT("C,{X-Fo*,stS},C", {"g"}, {"a1", "b2"});
    std::vector<std::string> got; // speciality fills by their sub-type
    for (const auto& e : list->entries()) {
        const MyObject& o = *e->object;
        const ObjectTypes type = o.ObjectName() == ObjectTypes::SpecialityFill ? ObjectType(o, EObjectType::SubType)
                                                                                 : o.ObjectName();
        got.push_back(std::to_string(uint32_t(type)) + "/" + e->group + "/" + std::to_string(e->flags));
    }
    // The star of "X-Fo*" becomes flag 128, and both entries inside the braces carry the name g.
    // The stS shows as 21 because the loop above takes the sub-type for speciality fills.
    EXPECT_EQ(got, (std::vector<std::string>{"9//0", "30/g/128", "21/g/0", "9//0"}));

    auto it = list->entries().begin();
    const auto* area = dynamic_cast<const SArea*>((*std::next(it))->object.get());
    ASSERT_NE(area, nullptr);
    // In "X-Fo" the F is the fill and the o stands for an absent line.
    EXPECT_TRUE(area->hasFill);
    EXPECT_FALSE(area->hasLine);
    ASSERT_NE(area->FillPart(), nullptr);
    EXPECT_EQ(area->FillPart()->ObjectName(), ObjectTypes::FillStitch);
    EXPECT_EQ(area->closeStitchingLines, SArea().closeStitchingLines); // otherwise a default area

    const auto thread = dynamic_cast<const SColourStitch&>(*(*it)->object).GetEmbThread();
    EXPECT_EQ(thread.serialNumber, "a1");
    EXPECT_EQ(thread.threadWeight, 40);
    EXPECT_EQ(uint32_t(thread.materialType), 8u);
    EXPECT_TRUE(thread.manufacturerName.empty() && thread.nickName.empty());
    // The same code always gives the same colour, another code another.
    auto rgb = [](const CShapeList& l, size_t i) {
        // Entry 0 is the C with code a1 and entry 3 the one with b2. The colour is also compared
        // with that of a separately read design, so it must not depend on earlier reads.
        return dynamic_cast<const SColourStitch&>(*(*std::next(l.entries().begin(), long(i)))->object)
            .GetEmbThread()
            .colours.at(0)
            .rgb;
    };
    const auto again = MakeDesignByStrT("C", {}, {"a1"});
    EXPECT_EQ(rgb(*again, 0), rgb(*list, 0));
    EXPECT_NE(rgb(*list, 3), rgb(*list, 0));
    // With no codes at all a C is read with an empty serial number. A list that has codes, but too
    // few for the C objects, is out of range instead, as the damaged text test shows.
    const auto none = MakeDesignByStrT("C", {}, {});
    EXPECT_TRUE(dynamic_cast<const SColourStitch&>(*none->entries().front()->object).GetEmbThread().serialNumber.empty());
}

TEST(DesignTextForm, EveryKeyOfTheTableMakesItsTypeAndWritesBack)
{
    std::set<std::string> keys;
    for (const auto& k : Lookup::lu()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        const std::string key = k.key;
        // X and Y need parts after them and are out of range alone, so these two are tried in a
        // complete form.
        const std::string token = key == "X" ? "X-Fo" : key == "Y" ? "Y-tS" : key;
        const auto list = MakeDesignByStrT(token, {}, {});
        ASSERT_EQ(list->size(), 1u) << key;
        const MyObject* o = list->entries().front()->object.get();
        // The key o gives an entry with a null object, so the pointer is tested before ObjectName
        // is called. A speciality key matches through the sub-type, since the object itself
        // reports the general type.
        if (o)
            EXPECT_TRUE(o->ObjectName() == k.type || ObjectType(*o, EObjectType::SubType) == k.type) << key;
        else
            EXPECT_EQ(k.type, ObjectTypes::NoObject) << key;
        EXPECT_EQ(Stringize(*list), token + "\n\n") << key;
    }
    // Listing the keys in full makes the test fail when one is added or removed.
    EXPECT_EQ(keys, (std::set<std::string>{"C", "R", "M", "D", "F", "A", "S", "N", "X", "o", "Y", "tS", "tF", "tR",
                                           "tM", "T", "Q", "st", "sr", "sc", "ss"}));
}

TEST(DesignTextForm, WriterLooksThroughWrappersAndAreas)
{
    using namespace FakeObjects;
    using PipelineFakes::Scripted;
    CShapeList list;
    auto add = [&](std::unique_ptr<MyObject> o, uint32_t flags = 0, std::string group = {}) {
        list.push_back(std::make_shared<MyObjectWrapper>(std::shared_ptr<MyObject>(std::move(o)), flags, group));
    };
    add(std::make_unique<FakeSatinLike>(std::make_unique<Scripted>(ObjectTypes::ContinuousSatin)));
    add(std::make_unique<FakeSatinLike>(), 0x81); // the star needs only its bit
    auto area = std::make_unique<FakeArea>();
    // Inside an area the wrapper leaves no Y: the fill is written tF, as the bare feathered satin
    // would be. With hasLine false the line is written o although an object is there, which gives
    // "X-tFo".
    area->fill = std::make_unique<FakeSatinLike>(std::make_unique<Scripted>(ObjectTypes::FeatheredSatin));
    area->hasFill = true;
    area->line = std::make_unique<Scripted>(ObjectTypes::TripleStitch);
    area->hasLine = false; // kept, but not stitched
    add(std::move(area), 0, "g");
    // Sub-type 3 reports type 21 + 3 = 24, written ss. It follows the area with the same group
    // name, so the two share one pair of braces and g is written once.
    add(std::make_unique<FakeSpecialityFill>(3), 0, "g");
    add(nullptr);
    auto colour = std::make_unique<FakeColourChange>();
    colour->thread.serialNumber = "1801";
    add(std::move(colour), 0, "h");
    EXPECT_EQ(Stringize(list), "Y-tS,Y-o*,{X-tFo,ss},o,{C}\ng,h\n1801");

    // A type without a key must stop the writing, since leaving the object out would give the text
    // of a different design.
    for (auto keyless : {ObjectTypes::CrosshatchFill, ObjectTypes::SpecialityFill, ObjectTypes::JumpStitch}) {
        CShapeList one;
        one.push_back(std::shared_ptr<MyObject>(std::make_unique<Scripted>(keyless)));
        EXPECT_THROW(Stringize(one), std::runtime_error) << uint32_t(keyless);
    }
    CShapeList sub4;
    sub4.push_back(std::shared_ptr<MyObject>(std::make_unique<FakeSpecialityFill>(4)));
    EXPECT_THROW(Stringize(sub4), std::runtime_error);
}

TEST(DesignTextForm, LineHelpersAndSelfTest)
{
    struct Case {
        std::string text;
        std::set<size_t> drop;
        std::string kept;
    };
    for (const Case& c : std::vector<Case>{{"a\n\nb\nc", {1}, "a\nb\nc"},
                                           {"a\n\nb\nc", {0, 3}, "\nb"},
                                           {"x\n", {1}, "x"},
                                           {"x\ny", {}, "x\ny"},
                                           {"", {0}, ""}})
        EXPECT_EQ(_TrashLines(c.text, c.drop), c.kept) << c.text;
    EXPECT_NO_THROW(MakeDesignByStrT_CompileTester());
}

TEST(DesignTextForm, DamagedTextFailsWithItsError)
{
    // Nesting 100000 deep could exhaust the stack of a reader that went one call deeper per level,
    // so these texts must be refused with an ordinary error.
    const std::string deepBraces = std::string(100000, '{') + "R" + std::string(100000, '}');
    std::string deepWrappers, deepAreas;
    for (int i = 0; i < 100000; ++i) {
        deepWrappers += "Y-";
        deepAreas += "X-";
    }
    deepWrappers += "tS";
    deepAreas += "Fo";
    struct Case {
        std::string design;
        std::vector<std::string> groups, codes;
        const char* message; // null: out of range
    };
    // X and Y alone are out of range, while "X-" and "X-F" have their dash and fail on the missing
    // part as an unknown type. A brace with no group name left is out of range too, as is a C
    // after the last code.
    for (const Case& c : std::vector<Case>{
             {"Z", {}, {}, "Unknown Type!"},
             {"R,Rz,9", {}, {}, "Unknown Type!"}, // "Rz": R, the z ignored; "9" has no key
             {"X-", {}, {}, "Unknown Type!"},
             {"X-F", {}, {}, "Unknown Type!"},
             {"XFR", {}, {}, "Bad format in Area - should be like X-AB"},
             {"X-RR", {}, {}, "Bad format in Area - should be like X-AB"}, // not a closed shape
             {"YtS", {}, {}, "Bad format in ContinuousSatinLike - should be like Y-t?"},
             {"X", {}, {}, nullptr},
             {"Y", {}, {}, nullptr},
             {"{R}", {}, {}, nullptr},
             {"{R},{R}", {"a"}, {}, nullptr},
             {"C,C", {}, {"a"}, nullptr},
             {"{R,{F}}", {"a", "b"}, {}, "Unbalanced braces: groups do not nest"},
             {"R}", {}, {}, "Unbalanced braces: no group to close"},
             {"{R},F}", {"a"}, {}, "Unbalanced braces: no group to close"},
             {"{R,F", {"a"}, {}, "Unbalanced braces: a group is not closed"},
             {"{", {"a"}, {}, "Unknown Type!"},
             {"}", {}, {}, "Unbalanced braces: no group to close"},
             {"X-oX", {}, {}, "Bad format in Area - should be like X-AB"}, // composites do not nest
             {"X-Y-tSR", {}, {}, "Bad format in Area - should be like X-AB"},
             {"Y-X-Fo", {}, {}, "Bad format in ContinuousSatinLike - should be like Y-t?"},
             {deepBraces, {"a"}, {}, "Unknown Type!"},
             {deepWrappers, {}, {}, "Bad format in ContinuousSatinLike - should be like Y-t?"},
             {deepAreas, {}, {}, "Bad format in Area - should be like X-AB"},
         }) {
        const std::string name = c.design.substr(0, 20);
        try {
            MakeDesignByStrT(c.design, c.groups, c.codes);
            ADD_FAILURE() << name;
        } catch (const std::out_of_range&) {
            // out_of_range derives from logic_error and not from runtime_error, so neither handler
            // can take the other's exceptions. Another type would leave the loop and fail the
            // test.
            EXPECT_EQ(c.message, nullptr) << name;
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.message, nullptr) << name << ": " << e.what();
            EXPECT_STREQ(e.what(), c.message) << name;
        }
    }
}

TEST(DesignTextForm, MutatedDesignsFailCleanlyOrWriteBackStably)
{
    const std::vector<std::string> seeds{"C,{A,F}", "X-Fo,{R*,T},{X-stR},C", "{N,D},M,S,Q,sr*,sc,ss", "X-oo,o,C,C",
                                        "{Y-tF,tM*},Y-o,X-otF,tS,Y-tR"};
    // No seed has more than two groups or two C, and at most four edits follow, so six names of
    // each kind are enough and eight cannot run out.
    const std::vector<std::string> groups{"a", "b", "c", "d", "e", "f", "g", "h"};
    const std::vector<std::string> codes{"1", "2", "3", "4", "5", "6", "7", "8"};
    const std::string alphabet = "{}*,-XYCRFTNSDMAQostrcZz9 ";
    // A fixed seed, with plain remainders in place of distributions, gives the same 4000 texts in
    // every run, so a failure can be repeated.
    std::mt19937 random(42);
    int read = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string text = seeds[size_t(i) % seeds.size()];
        for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
            // The position may equal the size, which is a valid place to insert but not to erase
            // or overwrite; those two cases then leave the text as it is.
            const size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0: text.insert(at, 1, c); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = c;
            }
        }
        std::string written;
        try {
            written = Stringize(*MakeDesignByStrT(text, groups, codes));
        } catch (const std::runtime_error&) {
            continue;
        } catch (const std::out_of_range&) {
            continue;
        }
        ++read;
        // The mutated text itself is not compared, since it may hold spaces or stray letters that
        // reading drops.
        EXPECT_EQ(Stringize(*ReadBack(written)), written) << text;
    }
    EXPECT_GT(read, 400); // the mutations must not all be rejected
}

} // namespace
