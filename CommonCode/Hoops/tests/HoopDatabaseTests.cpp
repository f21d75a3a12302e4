// The hoop catalogue over documents written here.
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Hoops/HoopDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Hoops;
using CommonTypes::RectI;

namespace {

// SPLIT and B200x260 share Zoru id 7 so that the lookup by that id has to choose. A150x240 has a
// part area without a colour and a flag that is no number, and B200x260 is the entry that names
// its graphic. A part is written as an area "x,y,width,height" and then a colour, each ended by a
// semicolon. The tests below count on these exact gaps.
const char* kHoops = R"({
"SPLIT": {"nameMm": "Split 300 x 200 mm", "nameInch": "Split 12 x 8 in", "naturalWidth": "2000", "naturalHeight": "3000",
  "multiparts": "-1000,-1500,1100,3000;#FF0000;-100,-1500,1100,3000;#0000FF;", "overlapAreas": "-100,-1500,200,3000;",
  "hoopIdZoru": "7", "hoopId": "split-old", "hoopIdPesJef": "1A", "fileVerPesJef": "3", "isExportJefSelectableHoop": "2"},
"B200x260": {"nameMm": "200 x 260 mm", "nameInch": "8 x 10 in", "naturalWidth": "2000", "naturalHeight": "2600",
  "graphicId": "G_LARGE", "hoopIdZoru": "7", "isExportJefSelectableHoop": "0"},
"A150x240": {"nameMm": "150 x 240 mm", "nameInch": "6 x 9.5 in", "naturalWidth": "1500", "naturalHeight": "2400",
  "isExportJefSelectableHoop": "yes", "multiparts": "0,0,10,10;"},
"ENTER_SIZE_HOOP": {"nameMm": "Enter size", "nameInch": "Enter size", "type": "EnterSize", "naturalWidth": "1000",
  "naturalHeight": "1000", "overlapAreas": ""}
})";
// The keys are not in alphabetical order, so a listing that sorted them would put acme first and
// fail the order test.
const char* kManufacturers = R"({"zovudezar": {"displayName": "Zovudezar"},
"acme": {"displayName": "Acme"}})";
// The first list ends in a semicolon, which must not yield an empty hoop id. "broken" has no
// hoopList at all: looking up its hoops gives an empty list, but listing the machines throws.
const char* kMachines = R"({
"zovudezar": {"displayName": "Zovudezar One", "hoopList": "A150x240;B200x260;", "manufacturer": "zovudezar",
  "brotherMachineType": "PES7"},
"acme1": {"displayName": "Acme One", "hoopList": "SPLIT", "manufacturer": "acme", "janomeMachineType": "J1"},
"broken": {"displayName": "Broken", "manufacturer": "acme"}
})";
// G_LARGE leaves out posY to show its default of 0. The box of SPLIT has an empty piece and a
// fifth number: the empty piece is skipped and the 9 is ignored, leaving 1, 2, 3, 4.
const char* kGraphics = R"({"G_LARGE": {"BBox": "-1100,-1400,1100,1400", "posX": "5"}, "SPLIT": {"BBox": "1,2,,3,4,9"}})";

std::shared_ptr<const IDatabase> Catalogue(int* sourceCalls = nullptr)
{
    // The outline source keeps the pointer, not the count, so the caller's counter has to outlive
    // the catalogue. With a null pointer the source still answers but counts nothing.
    return MakeHoopsDb(kHoops, kManufacturers, kMachines, kGraphics, [sourceCalls](const std::string& id) {
        if (sourceCalls)
            ++*sourceCalls;
        return "outline of " + id;
    });
}

// Keeps order and repeats, so a comparison of ids also checks the sequence in which hoops are
// returned.
std::vector<std::string> Ids(const std::vector<Hoop>& hoops)
{
    std::vector<std::string> ids;
    for (const auto& h : hoops)
        ids.push_back(h.id);
    return ids;
}

} // namespace

TEST(HoopDatabase, ManufacturersAndMachinesInDocumentOrder)
{
    const auto db = Catalogue();
    const auto makers = db->GetManufacturers();
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(makers.size(), 2u);
    EXPECT_EQ(makers[0].id, "zovudezar");
    EXPECT_EQ(makers[1].displayName, "Acme");
    EXPECT_EQ(db->GetHoopListForMachine("zovudezar"), (std::vector<std::string>{"A150x240", "B200x260"}));
    // A known machine without a hoop list and an unknown machine give the same empty answer here,
    // so a caller cannot tell them apart by this method.
    EXPECT_TRUE(db->GetHoopListForMachine("broken").empty());
    EXPECT_TRUE(db->GetHoopListForMachine("unknown").empty());
    // A machine without its hoop list makes the listing fail with the reader's error.
    EXPECT_THROW(db->GetMachines(optional<std::string>()), std::out_of_range);
    // A second catalogue without the broken machine, so that the listing can succeed. "SPLIT;;"
    // checks that doubled separators add no empty ids.
    const auto acme = MakeHoopsDb(kHoops, kManufacturers,
                                  R"({"acme1": {"displayName": "Acme One", "hoopList": "SPLIT;;", "manufacturer": "acme",
                                      "janomeMachineType": "J1"}, "z": {"displayName": "Z", "hoopList": "",
                                      "manufacturer": "zovudezar", "brotherMachineType": "PES7"}})",
                                  kGraphics, OutlineSource());
    // A filter holding an empty string does not narrow the listing: both machines come back,
    // although they belong to different makers.
    EXPECT_EQ(acme->GetMachines(std::string()).size(), 2u);
    const auto only = acme->GetMachines(std::string("zovudezar"));
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].identifier, "z");
    // The machine type members are optional: the one in the document is set and the one left out
    // stays unset, rather than becoming an empty text.
    EXPECT_EQ(*only[0].brotherMachineType, "PES7");
    EXPECT_FALSE(only[0].janomeMachineType);
    EXPECT_EQ(acme->GetMachines(optional<std::string>())[0].hoopList, std::vector<std::string>{"SPLIT"});
    // The group is the machine's display name, "Z" for the id "z", and an unknown id gives an
    // unset optional.
    EXPECT_EQ(*HoopGroupFromMachineID(*acme, "z"), "Z");
    EXPECT_FALSE(HoopGroupFromMachineID(*acme, "nobody"));
}

TEST(HoopDatabase, HoopsAreReadWithTheirOptionalMembers)
{
    const auto db = Catalogue();
    // The result follows the request: the unknown id is skipped without an error and the id asked
    // for twice is returned twice. A caller therefore cannot match results to ids by position.
    EXPECT_EQ(Ids(db->GetHoops({"nope", "SPLIT", "SPLIT"})), (std::vector<std::string>{"SPLIT", "SPLIT"}));
    // The list type is spelled out to pass a list with no ids, which gives no hoops. Leaving the
    // argument out, as in the next check, gives the whole catalogue in document order.
    EXPECT_TRUE(db->GetHoops(std::vector<std::string>{}).empty());
    EXPECT_EQ(Ids(db->GetHoops()), (std::vector<std::string>{"SPLIT", "B200x260", "A150x240", "ENTER_SIZE_HOOP"}));

    const Hoop split = db->GetHoops({"SPLIT"}).front();
    EXPECT_EQ(split.nameMm, "Split 300 x 200 mm");
    EXPECT_EQ(split.graphicId, "");
    EXPECT_EQ(split.naturalHeight, 3000.f);
    ASSERT_EQ(split.multiparts.size(), 2u);
    // The text holds a corner and a size, the rectangle holds two corners: -1000 + 1100 = 100 on
    // the right and -1500 + 3000 = 1500 at the bottom.
    EXPECT_EQ(split.multiparts[0].area, (RectI{-1000, -1500, 100, 1500}));
    EXPECT_EQ(split.multiparts[0].colour, 0xFF0000u);
    EXPECT_EQ(split.multiparts[1].area, (RectI{-100, -1500, 1000, 1500}));
    EXPECT_EQ(split.overlapAreas, std::vector<RectI>{(RectI{-100, -1500, 100, 1500})});
    EXPECT_EQ(*split.hoopIdZoru, 7);
    // This id is read as hexadecimal, so "1A" is 26.
    EXPECT_EQ(*split.hoopIdPesJef, 0x1A);
    EXPECT_EQ(*split.fileVerPesJef, 3);
    // The flag is normalised: the document says "2" and the hoop holds 1. "0" stays 0, while a
    // text that is no number, such as "yes", and a missing member both give the unknown value.
    EXPECT_EQ(split.isExportJefSelectableHoop, 1);

    const Hoop large = db->GetHoops({"B200x260"}).front();
    EXPECT_EQ(large.graphicId, "G_LARGE");
    EXPECT_EQ(large.isExportJefSelectableHoop, 0);
    EXPECT_FALSE(large.hoopIdPesJef);
    const Hoop medium = db->GetHoops({"A150x240"}).front();
    EXPECT_EQ(medium.isExportJefSelectableHoop, Hoop::kJefSelectableUnknown);
    EXPECT_TRUE(medium.multiparts.empty()); // one piece does not pair up
    const Hoop enter = db->GetHoops({"ENTER_SIZE_HOOP"}).front();
    EXPECT_EQ(enter.type, "EnterSize");
    EXPECT_TRUE(enter.overlapAreas.empty());
    EXPECT_EQ(enter.isExportJefSelectableHoop, Hoop::kJefSelectableUnknown);

    // X has a width that is no number and Y lacks its inch name. Creating the catalogue succeeds
    // all the same; the error comes when the hoop is read, with a different exception type for
    // each case.
    const auto bad = MakeHoopsDb(R"({"X": {"nameMm": "x", "nameInch": "x", "naturalWidth": "wide", "naturalHeight": "1"},
                                     "Y": {"nameMm": "y", "naturalWidth": "1", "naturalHeight": "1"}})",
                                 kManufacturers, kMachines, kGraphics, OutlineSource());
    EXPECT_THROW(bad->GetHoops({"X"}), std::invalid_argument);
    EXPECT_THROW(bad->GetHoops({"Y"}), std::out_of_range);
    Hoop out;
    // The same unreadable hoop does not throw here. The helper reports it as not found, as this
    // catalogue has no enter-size hoop to fall back on.
    EXPECT_EQ(GetHoopWithFallback(*bad, "X", out, 0, 0), kHoopNotFound);
}

TEST(HoopDatabase, PartAndAreaTextsOfAnyShape)
{
    // Each row pairs a text with its parts, written as the colour and then left, top, right and
    // bottom.
    const struct {
        const char* text;
        std::vector<Hoop::Multipart> parts;
    } cases[] = {
        {"0,0,10,10;#FF0000", {{0xFF0000, {0, 0, 10, 10}}}},
        {"0,0,10,10;", {}},
        {"", {}},
        {";;;", {}},
        {" 1 , 2 x 3 , 4 ;#80112233", {{0x80112233, {1, 2, 4, 6}}}},
        {"a,b,c,d;#zz", {{0, {0, 0, 0, 0}}}},
        {"1,2;##12#", {{0x12, {1, 2, 1, 2}}}},
        {"9999999999999999999999999999999999999999,5,6,7;#1", {{1, {2147483647, 0, 2147483647, 0}}}},
        {"2147483647,-2147483648,2,-1;#1", {{1, {2147483647, -2147483648, 2147483647, -2147483648}}}},
    };
    // Spaces and "x" separate numbers, so " 1 , 2 x 3 , 4 " gives right 1 + 3 = 4 and bottom 2 + 4
    // = 6. Missing or unreadable numbers count as 0. Sums stop at the integer limits instead of
    // wrapping: 2147483647 + 2 stays 2147483647, and -2147483648 - 1 stays -2147483648. After a
    // number too long to hold, the rest of that area reads as 0.
    for (const auto& c : cases)
        EXPECT_EQ(ParseMultiparts(c.text), c.parts) << c.text;
    EXPECT_EQ(ParseRects("-100,-1500,200,3000;"), std::vector<RectI>{(RectI{-100, -1500, 100, 1500})});
    // Areas without colours follow one another directly, and the last one needs no closing
    // semicolon. The second runs from 2 to 2 + 2 = 4 on both axes.
    EXPECT_EQ(ParseRects("1,1,1,1;2,2,2,2"), (std::vector<RectI>{{1, 1, 2, 2}, {2, 2, 4, 4}}));
    EXPECT_TRUE(ParseRects(";").empty());
}

TEST(HoopDatabase, GraphicsAndOutlineTexts)
{
    int calls = 0;
    const auto db = Catalogue(&calls);
    const Graphic large = db->GetGraphic("G_LARGE");
    EXPECT_EQ(large.bbox, (FRect{-1100, -1400, 1100, 1400}));
    EXPECT_EQ(large.posX, 5.f);
    EXPECT_EQ(large.posY, 0.f);
    EXPECT_EQ(db->GetGraphic("SPLIT").bbox, (FRect{1, 2, 3, 4}));
    // An unknown id is no error: it gives a graphic whose own id is empty, which is what a caller
    // has to test for.
    EXPECT_EQ(db->GetGraphic("none").id, "");
    EXPECT_EQ(db->GetAllGraphics().size(), 2u);
    // Three numbers are too few for a box. As with hoops, the catalogue is still created and the
    // error comes on reading the graphic.
    const auto shortBox = MakeHoopsDb(kHoops, kManufacturers, kMachines, R"({"G": {"BBox": "1,2,3"}})", OutlineSource());
    EXPECT_THROW(shortBox->GetGraphic("G"), std::out_of_range);

    // A text-built catalogue asks its source every time.
    EXPECT_EQ(db->GetXamlTxt("G_LARGE"), "outline of G_LARGE");
    EXPECT_EQ(db->GetXamlTxt("G_LARGE"), "outline of G_LARGE");
    EXPECT_EQ(calls, 2);
}

TEST(HoopDatabase, OutlineFilesAreReadOnceAndOnlyFromTheirFolder)
{
    // Real files are needed here, because the one-entry cache and the folder check belong to the
    // catalogue made from paths.
    QorTest::ScratchFolder folder;
    folder.write("docs/hoops.json", kHoops);
    folder.write("docs/manufacturers.json", kManufacturers);
    folder.write("docs/machines.json", kMachines);
    folder.write("docs/graphics.json", kGraphics);
    folder.write("outlines/G_ONE.xaml.txt", "M 0 0\n");
    folder.write("outlines/G_TWO.xaml.txt", "M 1 1\n");
    folder.write("secret.xaml.txt", "outside");
    folder.write("outlines/empty.xaml.txt", "");
    const auto db = MakeHoopsDb(folder.path("docs/hoops.json"), folder.path("docs/manufacturers.json"),
                                folder.path("docs/machines.json"), folder.path("docs/graphics.json"),
                                folder.path("outlines"));
    EXPECT_EQ(db->GetManufacturers().size(), 2u);
    EXPECT_EQ(db->GetXamlTxt("G_ONE"), "M 0 0\n");
    // The file changes behind the catalogue's back, so the next reads show whether the text came
    // from memory or from disk.
    folder.write("outlines/G_ONE.xaml.txt", "changed");
    EXPECT_EQ(db->GetXamlTxt("G_ONE"), "M 0 0\n"); // from the one-entry cache
    EXPECT_EQ(db->GetXamlTxt("G_TWO"), "M 1 1\n");
    EXPECT_EQ(db->GetXamlTxt("G_ONE"), "changed"); // the cache held the other one
    // This file does exist one level above the outline folder, so the empty answer shows that the
    // id was refused and not merely that nothing was found.
    EXPECT_EQ(db->GetXamlTxt("../secret"), "");
    EXPECT_EQ(db->GetXamlTxt("sub/x"), "");
    // An empty file and a missing one give the same answer, so an empty text does not tell a
    // caller whether the file is there.
    EXPECT_EQ(db->GetXamlTxt("empty"), "");
    EXPECT_EQ(db->GetXamlTxt("missing"), "");

    // Missing files give empty documents: listings fail, lookups find nothing.
    const auto sparse = MakeHoopsDb(folder.path("none.json"), folder.path("none.json"), folder.path("none.json"),
                                    folder.path("none.json"), folder.path("outlines"));
    EXPECT_THROW(sparse->GetManufacturers(), std::out_of_range);
    EXPECT_THROW(sparse->GetHoops(), std::out_of_range);
    EXPECT_TRUE(sparse->GetHoops({"SPLIT"}).empty());
    EXPECT_TRUE(sparse->GetAllGraphics().empty());
    EXPECT_TRUE(sparse->GetHoopListForMachine("zovudezar").empty());
    // Valid JSON, but an array where an object is needed. Unlike a missing file, this already
    // fails while the catalogue is being made.
    folder.write("bad.json", "[1, 2]");
    EXPECT_ANY_THROW(MakeHoopsDb(folder.path("bad.json"), folder.path("none.json"), folder.path("none.json"),
                                 folder.path("none.json"), ""));
}

TEST(HoopDatabase, ZoruIdsBothWays)
{
    const auto db = Catalogue();
    EXPECT_EQ(db->GetHoopIdFromZoruId(7), "B200x260"); // of two, the id that sorts first
    // Lookup by number reports a miss with an empty id, whereas the opposite direction below uses
    // an unset optional, since 0 could be a real number.
    EXPECT_EQ(db->GetHoopIdFromZoruId(8), "");
    // This direction searches the hoopId member and not the key of the entry: "split-old" is
    // found, while "SPLIT" is not, although that entry holds the number 7.
    EXPECT_EQ(*db->GetZoruIdFromHoopId("split-old"), 7);
    EXPECT_FALSE(db->GetZoruIdFromHoopId("SPLIT"));
}

TEST(HoopDatabase, DefaultHoopAndFallbacks)
{
    const auto db = Catalogue();
    // The catalogue is passed to its own method as a shared pointer so that the returned reference
    // can carry it, which the check of its database member confirms.
    const HoopRef ref = db->GetDefaultHoop(db);
    // B200x260 is chosen although A150x240 stands first in the machine's list. It is turned, so
    // its natural 2000 x 2600 is reported as 2600 x 2000.
    EXPECT_EQ(ref.id, "B200x260");
    EXPECT_EQ(ref.orientation, HoopOrientation::Rotated);
    EXPECT_EQ(ref.width, 2600u);
    EXPECT_EQ(ref.height, 2000u);
    EXPECT_EQ(ref.uiHint, "zovudezar");
    EXPECT_EQ(ref.database, db);

    std::shared_ptr<const IDatabase> shared = MakeHoopsDb(kHoops, kManufacturers,
                                   R"({"zovudezar": {"displayName": "Z", "hoopList": "A150x240", "manufacturer": "z"}})",
                                   kGraphics, OutlineSource());
    // With only A150x240 listed, that hoop is taken unturned and keeps its natural width of 1500.
    const HoopRef second = shared->GetDefaultHoop(shared);
    EXPECT_EQ(second.id, "A150x240");
    EXPECT_EQ(second.orientation, HoopOrientation::Natural);
    EXPECT_EQ(second.width, 1500u);

    // Both a null database, even on a full catalogue, and a catalogue without entries lead to the
    // enter-size hoop. It gets the size 2600 x 2000, the same as the turned default above.
    for (const HoopRef& none : {db->GetDefaultHoop(nullptr),
                                MakeHoopsDb("{}", "{}", "{}", "{}", OutlineSource())->GetDefaultHoop(nullptr)}) {
        EXPECT_TRUE(none.IsEnterSizeHoop());
        EXPECT_EQ(none.width, 2600u);
        EXPECT_EQ(none.height, 2000u);
        EXPECT_EQ(none.uiHint, "zovudezar");
    }

    Hoop out;
    EXPECT_EQ(GetHoopWithFallback(*db, "SPLIT", out, 0, 0), kHoopFound);
    EXPECT_EQ(out.id, "SPLIT");
    // An unknown id takes the enter-size hoop and puts the given size in it. The width becomes
    // 1500, while a 0 means not given and leaves the natural height of 1000.
    EXPECT_EQ(GetHoopWithFallback(*db, "unknown", out, 1500, 0), kHoopEnterSize);
    EXPECT_EQ(out.id, "ENTER_SIZE_HOOP");
    EXPECT_EQ(out.naturalWidth, 1500.f);
    EXPECT_EQ(out.naturalHeight, 1000.f);
    const auto noEnter = MakeHoopsDb(R"({"A": {"nameMm": "a", "nameInch": "a", "naturalWidth": "1", "naturalHeight": "1"}})",
                                     "{}", "{}", "{}", OutlineSource());
    // Cleared first, because it still holds the enter-size hoop from the call above and the check
    // that its id stays empty would otherwise prove nothing.
    out = Hoop();
    EXPECT_EQ(GetHoopWithFallback(*noEnter, "unknown", out, 1, 1), kHoopNotFound);
    EXPECT_EQ(out.id, "");
}
