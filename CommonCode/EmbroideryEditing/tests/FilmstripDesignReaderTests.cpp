/*
 * Reads design lists through the filmstrip reader and compares the rows it gives: one for each
 * design, and one ahead of each run of designs that share a group id. Most list tests use designs
 * that write their letter into a shared log when drawn; a row is then turned into a line of text
 * that also names what its thumbnail shows, so that whole lists can be compared as tables. Other
 * tests look at large lists, rows that outlive their list, the type found from a recreation
 * record, icons and trace text. The last one builds a real element of each kind and checks its
 * type through the reader.
 */
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"

#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using namespace QorSoftware::Qh4::RecreationParams;
using Item = IFilmstripDesignReader::Item;
using Rows = std::vector<std::string>;
using Log = std::vector<std::string>;

namespace {

// An embroidery element whose deferred drawing writes its name into a shared log, so
// that a row's thumbnail tells which designs it shows.
class CNamedDesign : public CEmbroidery {
public:
    CNamedDesign(std::string name, std::shared_ptr<Log> log) : name(std::move(name)), log(std::move(log))
    {
        // A real source design gives the element its rectangle and a finished design, which is
        // what a row counts.
        SetSourceDesign(QorTest::TestDesign({{0, 0}, {100, 50}}));
    }
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext&) override
    {
        BaseElementDrawFunction step;
        step.rectangle = GetDisplayRectangle();
        // Captures copies of the log pointer and the name and not the element, so the step can run
        // after the element is gone.
        step.draw = [log = log, name = name](IDrawContext&, const Maths::AffineTransform&) { log->push_back(name); };
        return step;
    }
    // With the flag set the element stays in the list but has no finished design to hand over.
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override
    {
        return unfinished ? nullptr : CEmbroidery::GetTemporaryFinishedDesign();
    }

    std::string name;
    std::shared_ptr<Log> log;
    bool unfinished = false;
};

// Builds lists of named designs: a name's letter is the design, a selected one is
// written in capitals ("B" selected, "b" not).
class Designs {
public:
    std::shared_ptr<Log> log = std::make_shared<Log>();
    CDesignElementList list;

    // Capitals only set the selection, and the name is stored in lower case: Make('B', "g") gives
    // a selected design "b" with the id "g". The id alone does not put it into a group element;
    // that is left to Add or Group.
    std::shared_ptr<CNamedDesign> Make(char name, const std::string& group = {})
    {
        auto e = std::make_shared<CNamedDesign>(std::string(1, char(std::tolower(name))), log);
        e->SetGroupID(group);
        e->SetSelected(std::isupper(name) != 0);
        return e;
    }
    // Through the list, which puts a grouped design into the group of its id.
    void Add(char name, const std::string& group = {}) { list.Add(Make(name, group)); }
    // A group of its own at the end of the list, whatever groups of the id exist.
    std::shared_ptr<CGroupElement> Group(const std::string& id, const std::vector<std::shared_ptr<IBaseElement>>& members)
    {
        // Adding a member gives it the id of the group, so members may be made without one. A
        // nested group and its designs take over the outer id as well.
        auto group = std::make_shared<CGroupElement>(id, nullptr);
        for (const auto& m : members)
            group->Add(m);
        return group;
    }
    void Append(std::shared_ptr<IBaseElement> entry)
    {
        // Placing the entry after the last one keeps the list from sorting it into an existing
        // group of the same id. An empty list has no last entry: the lookup must then give null,
        // and Add takes over.
        const auto last = list.CShDesignAt(list.DesignCount() - 1);
        if (!last || !list.AddAfter(entry, last))
            list.Add(entry);
    }
};

// "type group index[-last] sel subs [drawn]": the drawn names are those the row's
// drawing writes when run.
std::string Describe(const Item& row, Log& log, IDrawContext& dc)
{
    // The log is shared by all designs of the list, so it is emptied first and holds the names of
    // this row alone afterwards.
    log.clear();
    if (row.drawing.draw)
        row.drawing.draw(dc, Maths::AffineTransform{});
    std::string drawn;
    for (const auto& n : log)
        drawn += n;
    // For example "0 g 2-3 sel 2 [bc]": a group row of id g over the designs 2 to 3, selected,
    // with two finished designs and a drawing that shows b and then c. A row without a group id
    // has "-" in its place.
    std::string out = std::to_string(row.type) + " " + (row.groupId ? *row.groupId : "-") + " " +
                      std::to_string(row.index);
    if (row.lastIndex)
        out += "-" + std::to_string(*row.lastIndex);
    out += std::string(row.selected ? " sel " : " - ") + std::to_string(row.subDesigns.size()) + " [" + drawn + "]";
    return out;
}

Rows Read(Designs& d)
{
    QorTest::CRecordingDrawContext dc;
    // The reader is a temporary and gone after this statement, so the rows must hold all they need
    // for the drawing that Describe runs.
    const auto rows = MakeFilmstripDesignReader(&d.list)->ReadSubdesignsAndGroups(dc);
    Rows out;
    for (const Item& row : rows)
        out.push_back(Describe(row, *d.log, dc));
    return out;
}

struct ListCase {
    const char* what;
    std::function<void(Designs&)> build;
    Rows rows;
};

void ExpectRows(std::initializer_list<ListCase> cases)
{
    for (const ListCase& c : cases) {
        // A new list and log for each case, so that nothing carries over to the next.
        Designs d;
        c.build(d);
        EXPECT_EQ(Read(d), c.rows) << c.what;
    }
}

} // namespace

TEST(FilmstripDesignReader, RowsOfPlainAndGroupedDesigns)
{
    // Indexes start at 1 and count the designs through all groups. A group row takes no number of
    // its own but names the first and last design of its run: with a, b and c in g, and d, the
    // designs are 1 to 4 and the group row says 2-3.
    ExpectRows({
        {"empty list", [](Designs&) {}, {}},
        {"a group between two designs",
         [](Designs& d) {
             d.Add('a'), d.Add('b', "g"), d.Add('c', "g"), d.Add('d');
         },
         {"1 - 1 - 1 [a]", "0 g 2-3 - 2 [bc]", "1 g 2 - 1 [b]", "1 g 3 - 1 [c]", "1 - 4 - 1 [d]"}},
        {"group row selected with all its designs",
         [](Designs& d) {
             d.Add('a'), d.Add('B', "g"), d.Add('C', "g"), d.Add('d');
         },
         {"1 - 1 - 1 [a]", "0 g 2-3 sel 2 [bc]", "1 g 2 sel 1 [b]", "1 g 3 sel 1 [c]", "1 - 4 - 1 [d]"}},
        {"group row not selected with some of them",
         [](Designs& d) {
             // One design that is not selected is enough to leave the group row unselected, while
             // b keeps its own mark.
             d.Add('A'), d.Add('B', "g"), d.Add('c', "g");
         },
         {"1 - 1 sel 1 [a]", "0 g 2-3 - 2 [bc]", "1 g 2 sel 1 [b]", "1 g 3 - 1 [c]"}},
        {"two groups one after the other",
         [](Designs& d) {
             // A group of a single design still gets a row of its own, with the same first and
             // last index.
             d.Add('b', "g"), d.Add('c', "h");
         },
         {"0 g 1-1 - 1 [b]", "1 g 1 - 1 [b]", "0 h 2-2 - 1 [c]", "1 h 2 - 1 [c]"}},
        {"two groups of one id, a design between them",
         [](Designs& d) {
             d.Add('b', "g"), d.Add('a');
             // Adding 'c' by its id would put it into the first group, so a second group element
             // of the same id is built and placed behind a. The two runs get separate rows, each
             // drawing its own group.
             d.Append(d.Group("g", {d.Make('c')}));
         },
         {"0 g 1-1 - 1 [b]", "1 g 1 - 1 [b]", "1 - 2 - 1 [a]", "0 g 3-3 - 1 [c]", "1 g 3 - 1 [c]"}},
        {"adjacent groups of one id make one run showing both",
         [](Designs& d) {
             d.Add('b', "g");
             // The rows go by the id of neighbouring designs, so two group elements side by side
             // give one row, and its drawing has to include both.
             d.Append(d.Group("g", {d.Make('c')}));
         },
         {"0 g 1-2 - 2 [bc]", "1 g 1 - 1 [b]", "1 g 2 - 1 [c]"}},
        {"a grouped design that no group holds",
         [](Designs& d) {
             d.Add('a');
             // Has the id but no group element around it. The id is enough for a group row with
             // one finished design, but there is no group to draw, hence the empty brackets.
             d.Append(d.Make('b', "g"));
         },
         {"1 - 1 - 1 [a]", "0 g 2-2 - 1 []", "1 g 2 - 1 [b]"}},
    });
}

// Each group row shows its own group: before, group row n showed group element n of the
// whole list, so a group split into two runs or holding a group gave the rows behind it
// the picture of another group.
TEST(FilmstripDesignReader, EachGroupRowShowsItsOwnGroup)
{
    ExpectRows({
        {"a nested group, then another group",
         [](Designs& d) {
             // Takes over the id g when it is added to the outer group, so b, c and d form the
             // single run 1-3, and the next group row must draw e and not this inner group.
             auto inner = d.Group("h", {d.Make('c'), d.Make('d')});
             d.Append(d.Group("g", {d.Make('b'), inner}));
             d.Append(d.Group("k", {d.Make('e')}));
         },
         {"0 g 1-3 - 3 [bcd]", "1 g 1 - 1 [b]", "1 g 2 - 1 [c]", "1 g 3 - 1 [d]", "0 k 4-4 - 1 [e]",
          "1 k 4 - 1 [e]"}},
        {"a nested group keeping an id of its own",
         [](Designs& d) {
             auto inner = d.Group("h", {d.Make('c')});
             d.Append(d.Group("g", {d.Make('b'), inner}));
             // Set after the adding, which had given it the id g. Now c starts a run of its own:
             // the row of g covers design 1 but still draws b and c, as its group element holds
             // the inner one, while the row of h draws c alone.
             inner->SetGroupID("h");
             d.Append(d.Group("k", {d.Make('e')}));
         },
         {"0 g 1-1 - 1 [bc]", "1 g 1 - 1 [b]", "0 h 2-2 - 1 [c]", "1 h 2 - 1 [c]", "0 k 3-3 - 1 [e]",
          "1 k 3 - 1 [e]"}},
        {"one group in two runs, then another group",
         [](Designs& d) {
             auto between = d.Make('a');
             d.Append(d.Group("g", {d.Make('b'), between, d.Make('c')}));
             // Takes the id from a but leaves it inside the group element. The run of g breaks
             // into 1-1 and 3-3, and both rows draw the whole group, b, a and c, though each
             // counts one finished design.
             between->SetGroupID({});
             d.Append(d.Group("k", {d.Make('e')}));
         },
         {"0 g 1-1 - 1 [bac]", "1 g 1 - 1 [b]", "1 - 2 - 1 [a]", "0 g 3-3 - 1 [bac]", "1 g 3 - 1 [c]",
          "0 k 4-4 - 1 [e]", "1 k 4 - 1 [e]"}},
    });
}

TEST(FilmstripDesignReader, GroupRowCountsOnlyDesignsWithAFinishedDesign)
{
    Designs d;
    d.Add('B', "g");
    auto c = d.Make('C', "g");
    // The index range still covers both designs and the drawing still shows c, but the group row
    // counts one finished design. It is not selected, although both rows below it are.
    c->unfinished = true;
    d.list.Add(c);
    EXPECT_EQ(Read(d), (Rows{"0 g 1-2 - 1 [bc]", "1 g 1 sel 1 [b]", "1 g 2 sel 0 [c]"}));
}

TEST(FilmstripDesignReader, ElementsThatAreNotDesignsCountAsEmbroidery)
{
    Designs d;
    // Not an embroidery, so it has no finished design and its drawing writes no name. It is still
    // listed with type 1 and uses up index 1, which makes a the second design.
    auto leaf = std::make_shared<QorTest::CTestLeaf>("x", true);
    d.list.Add(leaf);
    d.Add('a');
    EXPECT_EQ(Read(d), (Rows{"1 - 1 sel 0 []", "1 - 2 - 1 [a]"}));
    QorTest::CRecordingDrawContext dc;
    // A reader without a list gives no rows.
    EXPECT_TRUE(MakeFilmstripDesignReader(nullptr)->ReadSubdesignsAndGroups(dc).empty());
}

TEST(FilmstripDesignReader, TenThousandDesignsInAThousandGroups)
{
    CDesignElementList list;
    std::shared_ptr<IBaseElement> previous;
    for (int g = 0; g < 1000; ++g) {
        auto group = std::make_shared<CGroupElement>("group-" + std::to_string(g), nullptr);
        for (int d = 0; d < 10; ++d) {
            // Each group is a line of its own, 200 units below the one before, with its designs
            // 300 apart. They are 200 wide and 100 high, so no two overlap and each group has a
            // rectangle that no other has.
            auto e = QorTest::TestEmbroidery({float(d * 300), float(g * 200)});
            e->SetSelected(g % 2 == 0);
            group->Add(e);
        }
        // Next to the last group, without the list's pass over every design of each addition.
        if (!previous || !list.AddAfter(group, previous))
            list.Add(group);
        previous = group;
    }
    QorTest::CRecordingDrawContext dc;
    const auto rows = MakeFilmstripDesignReader(&list)->ReadSubdesignsAndGroups(dc);
    // 1000 group rows and 10 * 1000 design rows.
    ASSERT_EQ(rows.size(), 11000u);
    for (size_t r = 0; r < rows.size(); r += 11) {
        // Each group takes 11 rows, its own and ten for its designs. Row 22 is therefore group 2,
        // which covers the designs 21 to 30.
        const int g = int(r / 11);
        const Item& group = rows[r];
        ASSERT_TRUE(group.IsGroup()) << r;
        EXPECT_EQ(group.groupId, "group-" + std::to_string(g));
        EXPECT_EQ(group.index, g * 10 + 1);
        EXPECT_EQ(group.lastIndex, g * 10 + 10);
        EXPECT_EQ(group.selected, g % 2 == 0);
        // From 100 left of the first design at 0 to 100 right of the last at 9 * 300 = 2700, and
        // 50 above and below the line. The picture of another group would show in the top and
        // bottom values.
        EXPECT_EQ(group.subDesigns.size(), 10u);
        // Its own group's drawing: ten designs side by side in its line.
        EXPECT_EQ(group.drawing.rectangle, (CommonTypes::RectI{-100, g * 200 - 50, 2800, g * 200 + 50})) << g;
    }
    // The tenth design of group 999: 999 * 10 + 10.
    EXPECT_EQ(rows.back().index, 10000);
}

TEST(FilmstripDesignReader, RowsOutliveTheListAndDrawTheirDesigns)
{
    QorTest::CRecordingDrawContext dc;
    std::vector<Item> rows;
    {
        CDesignElementList list;
        auto a = QorTest::TestEmbroidery({0, 0});
        // The id has to be there before the design is added, since the list groups it on that
        // occasion.
        a->SetGroupID("g");
        auto b = QorTest::TestEmbroidery({500, 0});
        b->SetGroupID("g");
        list.Add(a);
        list.Add(b);
        rows = MakeFilmstripDesignReader(&list)->ReadSubdesignsAndGroups(dc);
    }
    ASSERT_EQ(rows.size(), 3u);
    // A copied row shares its designs with the original, and the group row holds the same objects
    // as the rows of its designs, so copying rows does not copy designs.
    const Item copy = rows[0];
    EXPECT_EQ(copy.subDesigns, rows[0].subDesigns);
    ASSERT_EQ(copy.subDesigns.size(), 2u);
    EXPECT_EQ(copy.subDesigns[0], rows[1].subDesigns[0]);
    // The union of both designs: a spans -100 to 100 and b, placed at 500, spans 400 to 600.
    EXPECT_EQ(copy.drawing.rectangle, (CommonTypes::RectI{-100, -50, 600, 50}));
    EXPECT_EQ(rows[2].drawing.rectangle, (CommonTypes::RectI{400, -50, 600, 50}));
    dc.calls.clear();
    // Leaves the copy as the only row. List, elements and the other rows are gone, and its drawing
    // must still paint both designs.
    rows.clear();
    copy.drawing.draw(dc, Maths::AffineTransform{});
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"DrawDesignBitmap", "DrawDesignBitmap"}));
}

TEST(FilmstripDesignReader, KindFromTheRecreationRecord)
{
    using Type = Qh4::EmbSubDesignType;
    // The number in the record decides: 1 is a frame and 2 a flourish; 0 and numbers without a
    // kind of their own, such as 7, count as a super design.
    const auto superOf = [](uint8_t type) {
        auto r = std::make_shared<CEmbSuperDesignParam>();
        r->Type = type;
        return r;
    };
    const auto transformation = [](bool resize) {
        auto r = std::make_shared<CEmbTransformationParam>();
        r->IsResize = resize;
        return r;
    };
    // A record of a class the detection does not know. It must give no type at all, so that the
    // caller can tell this from a plain embroidery.
    struct UnknownRecord : libQh4::RecreationParameters {
        std::unique_ptr<libQh4::RecreationParameters> Clone() const override { return std::make_unique<UnknownRecord>(); }
    };
    struct Case {
        const char* what;
        std::shared_ptr<const libQh4::RecreationParameters> record;
        optional<Type> special;
        optional<FilmstripItemType> type;
    };
    // An alignment type wins over the record: a bead record with AlignmentLast gives 11 and not
    // 10. Of the special types tried here without a record, only the alignment one gives a type by
    // itself; Embroidery leaves the answer empty.
    const Case cases[] = {
        {"nothing", nullptr, nullopt, nullopt},
        {"plain special type", nullptr, Type::Embroidery, nullopt},
        {"first alignment", nullptr, Type::AlignmentFirst, 11u},
        {"last alignment over a record", std::make_shared<CEmbBeadParam>(), Type::AlignmentLast, 11u},
        {"beads", std::make_shared<CEmbBeadParam>(), Type::Beads, 10u},
        {"monogram", std::make_shared<CEmbMonogramParam>(), nullopt, 4u},
        {"lettering", std::make_shared<CEmbLetteringParam>(), nullopt, 3u},
        {"super design", superOf(0), nullopt, 5u},
        {"frame", superOf(1), nullopt, 8u},
        {"flourish", superOf(2), nullopt, 9u},
        {"other super design", superOf(7), nullopt, 5u},
        {"design object", std::make_shared<CEmbVodSubDesignParam>(), nullopt, 6u},
        {"ribbon", std::make_shared<CEmbRibbonParam>(), nullopt, 12u},
        {"transformed", transformation(false), nullopt, 1u},
        {"resized", transformation(true), nullopt, 2u},
        {"yarn", std::make_shared<CEmbYarnParam>(), nullopt, 16u},
        {"pearls", std::make_shared<CEmbPearlParam>(), nullopt, 18u},
        {"unknown record", std::make_shared<UnknownRecord>(), nullopt, nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectEmbroiderySubdesignType(c.record.get(), c.special), c.type) << c.what;
}

TEST(FilmstripDesignReader, IconsAndTooltips)
{
    struct Case {
        FilmstripItemType type;
        const char* icon;
        const char* tooltip;
    };
    // Numbers outside the known types, such as 20 right after the last one with a look, give empty
    // texts.
    const Case cases[] = {
        {0, "PanelFilmstripTypeGroupTemplate", "Group"},
        {2, "PanelFilmstripTypeEmbroideryWithResizeTemplate", "Embroidery with Resize"},
        {5, "PanelFilmstripTypeSuperDesignTemplate", "SuperDesign"},
        {11, "PanelFilmstripTypeAlignmentStitchesTemplate", "Alignment Stitches"},
        {18, "PanelFilmstripTypeStringBeadsTemplate", "String of Beads"},
        {13, "PanelFilmstripTypeLibraryTemplate", "Library"},
        {19, "PanelFilmstripTypeLibraryStringBeadsTemplate", "Library String of Beads"},
        {20, "", ""},
        {99, "", ""},
    };
    for (const Case& c : cases) {
        const FilmstripItemLook look = FilmstripItemLookOf(c.type);
        EXPECT_EQ(look.icon, c.icon) << c.type;
        EXPECT_EQ(look.tooltip, c.tooltip) << c.type;
    }
}

TEST(FilmstripDesignReader, TraceTextGoesToTheLog)
{
    Item group;
    // Longer than the trace shows: it writes the first three characters, "abc".
    group.groupId = "abcdef";
    group.index = 2;
    group.lastIndex = 3;
    Item design;
    design.type = 1;
    // Has neither a last index nor a group id, so the trace gives a single number in the braces
    // and leaves the gid part out.
    design.index = 4;
    design.selected = true;
    std::vector<std::string> log;
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    TraceFilmstripItems({group, design}, "reload");
    // Still writes its heading when there are no items, and without a reason the brackets are left
    // out too.
    TraceFilmstripItems({}, "");
    // The sink refers to the local log, so it has to be taken out before this test ends.
    QorPlatform::Foundation::SetLogSinkForTesting({});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Filmstrip items (reload):\n\tix {2,3}; gid abc; sel=0; grp=1\n\tix {4}; sel=1; grp=0\n");
    EXPECT_EQ(log[1], "Filmstrip items:\n");
}

namespace {

using FilmstripElementKinds = LetteringFonts::LetteringFolder;

// A lettering of the resource, "Ab" in a straight line.
std::shared_ptr<IBaseElement> LetteringOf(const std::string& uuid, CLettering::shapeTypeContained type)
{
    std::shared_ptr<CLettering> l = CLettering::CreateElement();
    // The resource has to be set before the letters and the stitches that are made from it. EXPECT
    // is used here because ASSERT cannot return from a function that has a result; the caller
    // checks the element it gets.
    EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(uuid), type)) << uuid;
    l->SetLetterEnvelope(LetterLib::EnvelopeValue{0, false, 0});
    l->SetLetters(L"Ab");
    EXPECT_TRUE(l->MakeStitches()) << uuid;
    return l;
}

} // namespace

TEST_F(FilmstripElementKinds, EveryKindOfElementTheListHolds)
{
    // Puts the resources into the fixture's folder under the ids SD, FR and FL. This must happen
    // before the cases are made, as LetteringOf looks them up there.
    WriteItem("SuperDesigns", "superDesign", "SD", "Set", "superDesignFile", ",\"styleCount\":\"1\"\n");
    WriteItem("Frames", "frame", "FR", "Oval", "file");
    WriteItem("Flourishes", "flourish", "FL", "Swirl", "file");
    // Wraps a test embroidery after the given change, so that the first three cases differ in just
    // that change.
    const auto embroidery = [](std::function<void(CEmbroidery&)> change) {
        auto e = QorTest::TestEmbroidery();
        change(*e);
        return std::shared_ptr<IBaseElement>(e);
    };
    struct Case {
        const char* what;
        std::function<std::shared_ptr<IBaseElement>()> make;
        FilmstripItemType type;
    };
    // Moving a design leaves its type at 1; the size mode Resize turns it into 2. The elements are
    // given as functions, so that each is made inside the loop and a failure there can be reported
    // with the name of its case.
    const Case cases[] = {
        {"embroidery", [&] { return embroidery([](CEmbroidery&) {}); }, 1},
        {"moved embroidery", [&] { return embroidery([](CEmbroidery& e) { e.SetPosition(40, 0); }); }, 1},
        {"embroidery with resize",
         [&] { return embroidery([](CEmbroidery& e) { e.SetSizeMode(IResizableDesignElement::Resize); }); }, 2},
        {"lettering", [] { return LetteringOf(LetteringFonts::kFontUUID, CLettering::FontLettering); }, 3},
        {"monogram",
         [] {
             CMonogramElement::SubDesigns parts{QorTest::TestDesign({{0, 0}, {100, 50}}),
                                                QorTest::TestDesign({{150, 0}, {200, 60}})};
             return std::shared_ptr<IBaseElement>(CMonogramElement::CreateElement(parts, {}));
         },
         4},
        {"super design", [] { return LetteringOf("SD", CLettering::SuperDesign); }, 5},
        {"design object",
         [] {
             auto e = std::make_shared<CVodElement>();
             EXPECT_TRUE(e->Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));
             return std::shared_ptr<IBaseElement>(e);
         },
         6},
        {"frame", [] { return LetteringOf("FR", CLettering::Frame); }, 8},
        {"flourish", [] { return LetteringOf("FL", CLettering::Flourish); }, 9},
        {"beads",
         [] {
             std::shared_ptr<CBeads> e = CBeads::CreateElement();
             e->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
             return std::shared_ptr<IBaseElement>(e);
         },
         10},
        {"ribbon",
         [] {
             std::shared_ptr<CRibbonElement> e = CRibbonElement::CreateElement();
             e->AddRibbonLine(200, 100, 50, 30, {{0, 0}, {300, 0}, {300, 200}}, {1, 1, 1});
             return std::shared_ptr<IBaseElement>(e);
         },
         12},
        {"yarn",
         [] {
             auto e = CDesignElementList::CreateYarnElement(nullptr);
             e->AddLine(CYarnPearlProperties{200, 40, 10, 20}, {{0, 0}, {300, 0}}, {1, 1});
             return std::shared_ptr<IBaseElement>(e);
         },
         16},
        {"pearls",
         [] {
             auto e = CDesignElementList::CreatePearlElement(nullptr);
             e->AddLine(CYarnPearlProperties{200, 40, 10, 20}, {{0, 0}, {300, 0}}, {1, 1});
             return std::shared_ptr<IBaseElement>(e);
         },
         18},
    };
    CDesignElementList list;
    // The first design of a list is an alignment design whatever else it is.
    auto alignment = QorTest::TestEmbroidery();
    list.Add(alignment);
    for (const Case& c : cases) {
        auto e = c.make();
        ASSERT_TRUE(e) << c.what;
        list.Add(e);
    }
    alignment->SetSpecialEmbroiderySubDesignType(Qh4::EmbSubDesignType::AlignmentFirst);

    QorTest::CRecordingDrawContext dc;
    const auto rows = MakeFilmstripDesignReader(&list)->ReadSubdesignsAndGroups(dc);
    // Asserted, because the loop below reads a row for each case. The extra row is that of the
    // alignment design.
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    EXPECT_EQ(rows[0].type, kFilmstripAlignmentStitchesItem);
    // The alignment design has row 0 and index 1, so case i is found in row i + 1 with the index i
    // + 2. Lettering, case 3, is row 4 with index 5.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Item& row = rows[i + 1];
        EXPECT_EQ(row.type, cases[i].type) << cases[i].what;
        EXPECT_EQ(row.index, std::int32_t(i + 2)) << cases[i].what;
        EXPECT_FALSE(row.IsGroup()) << cases[i].what;
        // Every kind hands over a finished design and a drawing for its thumbnail.
        EXPECT_EQ(row.subDesigns.size(), 1u) << cases[i].what;
        EXPECT_TRUE(row.drawing.draw) << cases[i].what;
    }
}
