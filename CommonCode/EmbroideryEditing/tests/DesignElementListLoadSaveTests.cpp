// Loading design files into the design list, the error values of failed loads, and
// saving the list as a container: object files, stitch files and containers made here,
// damaged and oversized input, and round trips of the elements' order, groups and texts.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/tests/RecordTestSupport.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include "Localization/ProgramStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;
namespace RP = Qh4::RecreationParams;

namespace {

using SubDesignPtr = std::shared_ptr<Qh4::IEmbSubDesign>;
using Bytes = std::vector<unsigned char>;

// The corners run from (at, 0) to (at + 100, 100), so each square is 100 by 100 and its left edge
// equals the argument. Tests give their squares different positions and recognise them later by
// that edge. With no group argument the id is empty, which stands for ungrouped.
SubDesignPtr Square(int at, std::string group = {})
{
    auto d = QorTest::TestDesign({{at, 0}, {at + 100, 0}, {at + 100, 100}, {at, 100}});
    d->SetGroupId(group);
    return d;
}

// The vector is taken by value and moved into the record, but the designs in it stay shared with
// the caller. A failed save is reported as a test failure and the helper still returns, so look at
// this expectation first when a later load fails.
Bytes ContainerOf(std::vector<SubDesignPtr> designs, std::shared_ptr<libQh4::Hoop> hoop = nullptr)
{
    // Done on each call, so a test needs no setup of its own and does not depend on another test
    // having run before it.
    Qh4::EmbIO::RegisterExtraChunks();
    Qh4::Qh4DesignData record;
    record.subDesigns = std::move(designs);
    record.hoop = std::move(hoop);
    Bytes bytes;
    EXPECT_TRUE(bool(Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds)));
    return bytes;
}

// Binary mode keeps the platform from translating line ends inside the data. An empty vector still
// creates the file, which is how the 0-byte cases are made. The stream closes on return, so the
// file is complete when the caller opens it.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The leaves in sewing order: the left edge of each and its group id.
std::vector<std::pair<int32_t, std::string>> Leaves(const CDesignElementList& list)
{
    std::vector<std::pair<int32_t, std::string>> out;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        out.emplace_back(e->GetDisplayRectangle().left, e->GroupID());
        // True asks for the next leaf; the callback never stops the walk early.
        return true;
    });
    return out;
}

// Loads into a list that already holds one element, with hoop and background set, so
// that a failure can be seen to change nothing.
struct Attempt {
    CDesignElementList list;
    std::shared_ptr<libQh4::Hoop> hoop = std::make_shared<libQh4::Hoop>();
    std::shared_ptr<libQh4::Background> background = std::make_shared<libQh4::Background>();
    // Members are initialised in the order they are declared, so these two copies must stay below
    // hoop and background. They also keep the old objects alive, so a new object cannot turn up at
    // the same address and pass for the old one.
    std::shared_ptr<libQh4::Hoop> hoopBefore = hoop;
    std::shared_ptr<libQh4::Background> backgroundBefore = background;
    DesignElementListLoadResult result;

    // The element at -1000 lies left of everything the tests load. It is entry 0 and the first
    // leaf afterwards, which is why counts after a load through Attempt are one higher than what
    // the file holds.
    Attempt() { list.Add(CDesignElementList::CreateDesignElement(Square(-1000)).release()); }
    // With bytes there is no file to look at, so the name's ending alone tells the list which
    // reader to use. Hoop and background go in as the current ones and are replaced when the load
    // succeeds, with null if the file brings none.
    Attempt& FromBytes(const Bytes& bytes, const std::wstring& name, PointI offset = {0, 0})
    {
        result = list.Load(bytes, name, offset, hoop, background, true, false);
        return *this;
    }
    Attempt& FromPath(const std::filesystem::path& path, PointI offset = {0, 0})
    {
        result = list.Load(path.wstring(), offset, hoop, background, true, false);
        return *this;
    }
    // Hoop and background are compared as pointers: a failed load must leave the same objects in
    // place, not equal copies. The single leaf is the one the constructor added.
    void ExpectUnchanged() const
    {
        EXPECT_EQ(Leaves(list).size(), 1u);
        EXPECT_EQ(hoop, hoopBefore);
        EXPECT_EQ(background, backgroundBefore);
        EXPECT_TRUE(result.designData.subDesigns.empty());
    }
    // Gives an empty text when the result holds no error, so it can be streamed into any assertion
    // without checking first.
    std::wstring Message() const
    {
        const auto values = GetDesignElementListErrorValues(result);
        return values ? values->message : L"";
    }
};

} // namespace

TEST(DesignElementListErrors, CodesTextsKindsAndDomainOfEveryStatus)
{
    struct Case {
        // An empty optional means that this reader reported nothing. That differs from a status of
        // 0, which is an error with a text of its own.
        optional<int32_t> stitch;
        optional<VodLoadError> vod;
        int32_t code;
        const wchar_t* message;
        const char* kind;
    };
    // A known stitch-file status is passed on as the code, and an object-file error becomes 1001
    // to 1003. Values without an entry, here 1, 6, -1 and VodLoadError(0), fall back to 2000 with
    // the kind "unknown".
    const Case cases[] = {
        {0, {}, 0, L"Not enough memory available to perform function.", "loadNonVp3"},
        {1, {}, 2000, L"Cannot open file.", "unknown"},
        {2, {}, 2, L"Cannot open stitch file.", "loadNonVp3"},
        {3, {}, 3, L"Unrecognized file format.", "vp3"},
        {4, {}, 4, L"Embroidery is corrupt.", "vp3"},
        {5, {}, 5, L"Stitch file XY coordinates incorrect.", "loadNonVp3"},
        {6, {}, 2000, L"Cannot open file.", "unknown"},
        {7, {}, 7, L"Embroidery is corrupt.", "vp3"},
        {8, {}, 8, L"Embroidery is corrupt.", "vp3"},
        {9, {}, 9, L"Unrecognized file format.", "vp3"},
        {-1, {}, 2000, L"Cannot open file.", "unknown"},
        {{}, VodUnrecognizedFormat, 1001, L"Unrecognized file format.", "vod"},
        {{}, VodCorrupt, 1002, L"Embroidery is corrupt.", "vod"},
        {{}, VodCannotOpen, 1003, L"Cannot open file.", "vod"},
        {{}, VodLoadError(0), 2000, L"Cannot open file.", "unknown"},
        // Both set: the stitch-file status decides.
        {9, VodCorrupt, 9, L"Unrecognized file format.", "vp3"},
    };
    for (const auto& c : cases) {
        DesignElementListLoadResult r;
        r.stitchFileError = c.stitch;
        r.vodError = c.vod;
        const auto values = GetDesignElementListErrorValues(r);
        // Stops the test here, because the lines below read through the optional.
        ASSERT_TRUE(values);
        EXPECT_EQ(values->code, c.code);
        EXPECT_EQ(values->message, c.message) << c.code;
        EXPECT_EQ(values->kind, c.kind) << c.code;
        // The domain is a fixed prefix with the kind appended, so a new kind brings a new domain
        // with it.
        EXPECT_EQ(values->domain, std::string("com.skeinhub.dirozarida1.embroidery.error.") + c.kind);
    }
    // With neither status set there are no error values at all; this is what callers can test for
    // success.
    EXPECT_FALSE(GetDesignElementListErrorValues(DesignElementListLoadResult{}));
}

TEST(DesignElementListErrors, MessagesAreThePrograms)
{
    // The table is shared by the whole process, so what is set here would reach later tests too.
    // The literal is split after \xb6 because the next letter, f, is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable,
                                         {{"Cannot open file.", "Datei kann nicht ge\xc3\xb6" "ffnet werden."}});
    DesignElementListLoadResult r;
    r.vodError = VodCannotOpen;
    const auto translated = GetDesignElementListErrorValues(r);
    // This text has no entry in the table, so the English key itself must come back as the
    // message.
    r.vodError = VodCorrupt;
    const auto english = GetDesignElementListErrorValues(r);
    // Reset before the first assertion: a failed ASSERT leaves the function at once and the German
    // text would stay for the tests that follow.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable, {});
    ASSERT_TRUE(translated && english);
    // The two UTF-8 bytes c3 b6 of the table arrive as one wide character. The code below is the
    // same in every language, so it can be used to tell errors apart when the message cannot.
    EXPECT_EQ(translated->message, L"Datei kann nicht ge\u00f6ffnet werden.");
    EXPECT_EQ(translated->code, 1003);
    EXPECT_EQ(english->message, L"Embroidery is corrupt.");
}

TEST(DesignElementListLoad, ObjectFileNamesIgnoreCase)
{
    EXPECT_TRUE(EndsWithLowerCase(L"Rose.VOD", L".vod"));
    // The ending passed in may be in capitals as well; case is ignored on both sides.
    EXPECT_TRUE(EndsWithLowerCase(L"rose.Vod", L".VOD"));
    // The text is one character shorter than the ending, so the comparison must answer false
    // without reaching before the start of the text.
    EXPECT_FALSE(EndsWithLowerCase(L"vod", L".vod"));
    EXPECT_FALSE(EndsWithLowerCase(L"rose.vodx", L".vod"));
    // An empty ending matches any text, the empty one included.
    EXPECT_TRUE(EndsWithLowerCase(L"", L""));
    EXPECT_TRUE(EndsWithLowerCase(L"x", L""));
    // Letters outside ASCII ahead of the ending must not disturb the match.
    EXPECT_TRUE(EndsWithLowerCase(L"\u00c9T\u00c9.VOD", L".vod"));
}

TEST(DesignElementListLoad, ObjectFileBecomesOneObjectElementCentredAtTheOffset)
{
    QorTest::TempFolder folder("qor-list-load");
    const auto path = folder.file("Upper.VOD");
    WriteFile(path, QorTest::TwoColourVod("my notes", "my settings"));
    Attempt a;
    a.FromPath(path, PointI{500, 400});
    ASSERT_TRUE(a.result.Succeeded()) << Utf16ToUtf8(a.Message());
    // Attempt started with both set. An object file brings neither, and a successful load clears
    // them instead of keeping the old ones.
    EXPECT_FALSE(a.hoop);
    EXPECT_FALSE(a.background);
    EXPECT_TRUE(a.result.designData.subDesigns.empty());
    ASSERT_EQ(a.list.GetCount(), 2u);
    auto* vod = dynamic_cast<CVodElement*>(a.list.GetAt(1).get());
    ASSERT_TRUE(vod);
    // The design is 200 wide and 100 high. Centred at (500, 400) it reaches from 400 to 600 across
    // and from 350 to 450 down, so the offset is where the middle goes, not the corner.
    EXPECT_EQ(vod->GetDisplayRectangle(), (RectI{400, 350, 600, 450}));
    EXPECT_EQ(vod->GetDesignNotes(), L"my notes");
    EXPECT_EQ(vod->GetDesignSettings(), L"my settings");
    // The new element comes in selected, and the one that was there before is not.
    EXPECT_TRUE(vod->IsSelected(AnySelected));
    EXPECT_FALSE(a.list.GetAt(0)->IsSelected(AnySelected));

    // The bytes with a name ending in the three letters, in any case.
    Attempt b;
    b.FromBytes(QorTest::TwoColourVod(), L"upload.Vod");
    ASSERT_TRUE(b.result.Succeeded());
    EXPECT_TRUE(dynamic_cast<CVodElement*>(b.list.GetAt(1).get()));
}

TEST(DesignElementListLoad, BadFilesGiveTheirCodesAndLeaveTheListAsItWas)
{
    QorTest::TempFolder folder("qor-list-bad");
    WriteFile(folder.file("empty.dst"), {});
    WriteFile(folder.file("empty.vod"), {});
    WriteFile(folder.file("empty.qh4"), {});
    // One hundred bytes are fewer than the 512 of a .dst header, and they are no valid object file
    // either, so the same data serves both readers.
    const Bytes garbage(100, 0xA5);
    WriteFile(folder.file("garbage.dst"), garbage);
    // These paths exist but cannot be read as files, which takes another route than a missing
    // path. The table shows the result depends on the ending: .vod and .dst report that the file
    // cannot be opened, .qh4 reports corrupt data.
    std::filesystem::create_directories(folder.file("folder.vod"));
    std::filesystem::create_directories(folder.file("folder.dst"));
    std::filesystem::create_directories(folder.file("folder.qh4"));
    Bytes truncatedVod = QorTest::TwoColourVod();
    truncatedVod.resize(truncatedVod.size() / 2);

    struct Case {
        const char* what;
        // Each row chooses the byte or the path form itself. The functions capture by reference,
        // so the folder and the byte vectors must outlive the table.
        std::function<void(Attempt&)> load;
        optional<int32_t> stitch;
        optional<VodLoadError> vod;
        const wchar_t* message;
    };
    // The ending decides which of the two statuses is set: .vod in any case fills the object-file
    // one, any other name the stitch-file one. The content is not consulted for this, so intact
    // object bytes named x.vodx are refused with status 3.
    const Case cases[] = {
        {"garbage named .dst", [&](Attempt& a) { a.FromBytes(garbage, L"x.dst"); }, 4, {}, L"Embroidery is corrupt."},
        {"garbage file .dst", [&](Attempt& a) { a.FromPath(folder.file("garbage.dst")); }, 4, {},
         L"Embroidery is corrupt."},
        {"missing .dst", [&](Attempt& a) { a.FromPath(folder.file("none.dst")); }, 2, {}, L"Cannot open stitch file."},
        {"missing .VOD", [&](Attempt& a) { a.FromPath(folder.file("none.VOD")); }, {}, VodCannotOpen,
         L"Cannot open file."},
        {"0-byte .dst", [&](Attempt& a) { a.FromPath(folder.file("empty.dst")); }, 4, {}, L"Embroidery is corrupt."},
        {"0-byte .vod", [&](Attempt& a) { a.FromPath(folder.file("empty.vod")); }, {}, VodUnrecognizedFormat,
         L"Unrecognized file format."},
        {"0-byte .qh4", [&](Attempt& a) { a.FromPath(folder.file("empty.qh4")); }, 4, {}, L"Embroidery is corrupt."},
        {"garbage named .VOD", [&](Attempt& a) { a.FromBytes(garbage, L"X.VOD"); }, {}, VodUnrecognizedFormat,
         L"Unrecognized file format."},
        {"half an object file", [&](Attempt& a) { a.FromBytes(truncatedVod, L"x.vod"); }, {}, VodUnrecognizedFormat,
         L"Unrecognized file format."},
        {"object bytes named .vodx", [&](Attempt& a) { a.FromBytes(QorTest::TwoColourVod(), L"x.vodx"); }, 3, {},
         L"Unrecognized file format."},
        {"no name", [&](Attempt& a) { a.FromBytes(garbage, L""); }, 3, {}, L"Unrecognized file format."},
        {"a folder named .vod", [&](Attempt& a) { a.FromPath(folder.file("folder.vod")); }, {}, VodCannotOpen,
         L"Cannot open file."},
        {"a folder named .dst", [&](Attempt& a) { a.FromPath(folder.file("folder.dst")); }, 2, {},
         L"Cannot open stitch file."},
        {"a folder named .qh4", [&](Attempt& a) { a.FromPath(folder.file("folder.qh4")); }, 4, {},
         L"Embroidery is corrupt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list for each row, so that a load which wrongly changed something cannot spoil
        // the rows after it.
        Attempt a;
        c.load(a);
        // Both statuses are compared, so the one that should be empty is checked as well.
        EXPECT_EQ(a.result.stitchFileError, c.stitch);
        EXPECT_EQ(a.result.vodError, c.vod);
        EXPECT_EQ(a.Message(), c.message);
        a.ExpectUnchanged();
    }
}

TEST(DesignElementListLoad, AStitchFileThatEndsEarlyLoadsWhatItHoldsAndSaysHowMuch)
{
    QorTest::TempFolder folder("qor-list-cut");
    // Sixty points, 10 units apart and swinging between 0 and 40: the fourth, for example, is (30,
    // 40). That gives enough stitches for a cut in the middle to leave a design worth loading.
    std::vector<PointI> points;
    for (int i = 0; i < 60; ++i)
        points.push_back({i * 10, i % 2 == 0 ? 0 : 40});
    ASSERT_TRUE(StitchFormats::Save(folder.file("whole.dst").wstring(), {QorTest::TestDesign(points)}, nullptr).Succeeded());
    std::ifstream in(folder.file("whole.dst"), std::ios::binary);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a vector.
    const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the header digits read next and makes sure that stitch data follows the header.
    ASSERT_GT(whole.size(), 512u);
    // "ST:" at byte 20 counts the triplets that follow the 512-byte header.
    const std::uint64_t announced = std::stoull(std::string(whole.begin() + 23, whole.begin() + 30));
    // The uncut file as the counter-check: when all announced triplets are there, the early end
    // must not be reported.
    Attempt complete;
    complete.FromBytes(whole, L"whole.dst");
    ASSERT_TRUE(complete.result.Succeeded());
    EXPECT_FALSE(complete.result.stitchFileEndsEarly.has_value());
    Attempt cut;
    // Keeps the header and half of the triplets, three bytes each. If 61 were announced, the
    // integer division gives 30 and the file is cut at 512 + 90 = 602 bytes, on a triplet
    // boundary, so the number read must match exactly.
    cut.FromBytes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(512 + 3 * (announced / 2))), L"cut.dst");
    // An early end is a remark on a successful load, not an error; the caller must look at
    // stitchFileEndsEarly to learn of it.
    ASSERT_TRUE(cut.result.Succeeded());
    ASSERT_TRUE(cut.result.stitchFileEndsEarly.has_value());
    EXPECT_EQ(cut.result.stitchFileEndsEarly->read, announced / 2);
    EXPECT_EQ(cut.result.stitchFileEndsEarly->expected, announced);
    EXPECT_EQ(Leaves(cut.list).size(), 2u);
}

TEST(DesignElementListLoad, ContainerGroupIdsEmptyRepeatedOrLongBecomeFreshGroups)
{
    // The container keeps a group id as 16 bytes: of a longer text the first 32 digits.
    const std::string repeated = "0123456789abcdef0123456789abcdef";
    // Sixteen digits are added 625 times, which gives exactly 10,000. The first 32 differ from
    // those of the other id, so the two groups stay apart after the id is shortened.
    std::string longId;
    while (longId.size() < 10000)
        longId += "fedcba9876543210";
    auto hoop = std::make_shared<libQh4::Hoop>();
    hoop->ID = "H1";
    hoop->Width = 1000;
    hoop->Height = 1000;
    const Bytes bytes = ContainerOf({Square(0, ""), Square(200, repeated), Square(400, longId), Square(600, repeated),
                                     Square(800, ""), Square(1000, longId)},
                                    hoop);
    Attempt a;
    a.FromBytes(bytes, L"squares.qh4");
    ASSERT_TRUE(a.result.Succeeded()) << Utf16ToUtf8(a.Message());
    ASSERT_TRUE(a.hoop);
    EXPECT_EQ(a.hoop->ID, "H1");
    // The record has the six squares in file order and without the element at -1000, so its
    // indexes are one lower than those of the leaves in the ungrouped start of the list.
    EXPECT_EQ(a.result.designData.subDesigns.size(), 6u);
    // Groups stand where their first member was; members follow in file order.
    const auto leaves = Leaves(a.list);
    ASSERT_EQ(leaves.size(), 7u);
    // The square at 200 opens a group and draws 600 up behind it; the one at 400 does the same
    // with 1000. The square at 800 has no group and so comes last, although it precedes 1000 in
    // the file.
    const std::vector<int32_t> order{-1000, 0, 200, 600, 400, 1000, 800};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(leaves[i].first, order[i]) << i;
    EXPECT_EQ(leaves[1].second, "");
    EXPECT_EQ(leaves[2].second, leaves[3].second);
    EXPECT_EQ(leaves[4].second, leaves[5].second);
    EXPECT_NE(leaves[2].second, leaves[4].second);
    // 36 is the length of a UUID written with hyphens. The ids given to the squares had 32 and
    // 10,000 characters, so neither can have been kept as it was.
    EXPECT_EQ(leaves[2].second.size(), 36u);
    EXPECT_EQ(leaves[4].second.size(), 36u);
    EXPECT_EQ(leaves[6].second, "");
    // The record handed back carries the new ids.
    EXPECT_EQ(a.result.designData.subDesigns[1]->GetGroupId(), leaves[2].second);
}

namespace {

// Two stitches each, with the left edge repeating every thousand designs so that coordinates stay
// small. Designs 7 and count - 1 share a group id, far apart on purpose, so count must be at least
// 9 for them to be two different designs.
std::vector<SubDesignPtr> ManySmallDesigns(size_t count)
{
    std::vector<SubDesignPtr> designs;
    designs.reserve(count);
    for (size_t i = 0; i < count; ++i)
        designs.push_back(QorTest::TestDesign({{int(i % 1000), 0}, {int(i % 1000) + 5, 5}}));
    designs[7]->SetGroupId("0123456789abcdef0123456789abcdef");
    designs[count - 1]->SetGroupId("0123456789abcdef0123456789abcdef");
    return designs;
}

size_t LeafCount(const CDesignElementList& list)
{
    size_t leaves = 0;
    // The comma operator counts the leaf and then returns true to go on. Nothing is collected,
    // which keeps the walk cheap for the very large lists.
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement>) { return ++leaves, true; });
    return leaves;
}

} // namespace

TEST(DesignElementListLoad, ARecordOfAHundredThousandSubDesignsEntersWhole)
{
    // A design record of this size only arrives from memory (a paste, a generator): the
    // container counts its sub-designs in 16 bits and holds at most 65,535.
    constexpr size_t kCount = 100000;
    auto designs = ManySmallDesigns(kCount);
    CDesignElementList list;
    // Handed over directly as designs, because a container could not hold this many.
    list.AddDesigns(designs, {0, 0}, true, false);
    EXPECT_EQ(LeafCount(list), kCount);
    EXPECT_EQ(list.GetCount(), kCount - 1); // the two that share a group id are one entry

    // A full container in which every sub-design has a group of its own: each group of
    // one is dissolved again.
    constexpr size_t kMostInAContainer = 65535;
    auto alone = ManySmallDesigns(kMostInAContainer);
    for (size_t i = 0; i < kMostInAContainer; ++i) {
        // Room for 32 digits and the terminating zero.
        char id[33];
        // Padded to 32 digits, the full length a container keeps, so no two ids can fall together.
        // Counting from i + 1 makes the first one end in 1. Setting them also replaces the id that
        // designs 7 and the last one shared.
        std::snprintf(id, sizeof id, "%032zx", i + 1);
        alone[i]->SetGroupId(id);
    }
    const Bytes bytes = ContainerOf(std::move(alone));
    Attempt a;
    a.FromBytes(bytes, L"many.qh4");
    ASSERT_TRUE(a.result.Succeeded());
    // One more than the container holds, for the element Attempt starts with. The entry count
    // below must be the same: if a group of one were left standing, it would show at the last
    // index as a group id that is not empty.
    EXPECT_EQ(LeafCount(a.list), kMostInAContainer + 1);
    EXPECT_EQ(a.list.GetCount(), kMostInAContainer + 1);
    EXPECT_EQ(a.list.GetAt(kMostInAContainer)->GroupID(), "");
    EXPECT_EQ(a.result.designData.subDesigns.size(), kMostInAContainer);
}

TEST(DesignElementListLoad, TruncatedRecordsOfEveryKindAreRefusedOrKeptNeverACrash)
{
    // The first three records are taken straight from elements and not through a list save, so
    // each element is finished before its source design is read.
    auto beads = CBeads::CreateElement();
    beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
    beads->CreateFinishedElement();
    RP::YarnOrPearlObject line;
    line.points = {{0, 0, 1}, {100, 0, 1}};
    auto yarn = std::make_shared<RP::CEmbYarnParam>();
    yarn->yarnPearl.SetObjects({line});
    auto pearl = std::make_shared<RP::CEmbPearlParam>();
    pearl->yarnPearl.SetObjects({line});
    auto lettering = std::make_shared<RP::CEmbLetteringParam>();
    lettering->FontUUID = "0f0f0f0f-1111-2222-3333-444444444444";
    lettering->Text = "Abc";
    CVodElement vod;
    ASSERT_TRUE(vod.Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));
    vod.CreateFinishedElement();
    auto transformed = QorTest::TestEmbroidery({300, 0});
    transformed->CreateFinishedElement();

    // The last three are plain squares with a recreation record attached by hand, so the lettering
    // needs no installed font. The labels name the failing kind in the test output.
    const std::vector<std::pair<const char*, SubDesignPtr>> records = {
        {"trns", transformed->GetSourceDesign()},
        {"vod", vod.GetSourceDesign()},
        {"beads", beads->GetSourceDesign()},
        {"yarn", [&] { auto d = Square(0); d->SetRecreationParams(yarn); return d; }()},
        {"pearl", [&] { auto d = Square(0); d->SetRecreationParams(pearl); return d; }()},
        {"ltrg", [&] { auto d = Square(0); d->SetRecreationParams(lettering); return d; }()},
    };
    for (const auto& [what, design] : records) {
        SCOPED_TRACE(what);
        // One design to a container, so that the cuts near the end fall into the record being
        // tested.
        const Bytes whole = ContainerOf({design});
        // Every cut through the last quarter, where the record chunks sit, and a few before.
        for (size_t cut = 0; cut < whole.size(); cut += (cut < whole.size() * 3 / 4 ? 97 : 1)) {
            // For a file of 1000 bytes the cuts are 0, 97, 194 and so on up to 776, which is past
            // 750, and from there each byte up to 999. The full length is never reached here; it
            // is loaded separately below.
            Attempt a;
            a.FromBytes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)), L"cut.qh4");
            // A cut may still leave a file that loads, and that is accepted. What is checked is
            // that a refusal has status 4 and leaves list, hoop and background alone.
            if (a.result.Succeeded())
                continue;
            EXPECT_EQ(a.result.stitchFileError, optional<int32_t>(4)) << cut;
            EXPECT_EQ(a.Message(), L"Embroidery is corrupt.");
            a.ExpectUnchanged();
        }
        // The uncut container must load; otherwise refusals above could have a cause other than
        // the cut.
        Attempt whole_;
        whole_.FromBytes(whole, L"whole.qh4");
        EXPECT_TRUE(whole_.result.Succeeded());
    }
}

TEST(DesignElementListSave, EmptyListsSaveNothing)
{
    CDesignElementList list;
    EXPECT_FALSE(list.SaveToQh4dd(nullptr, nullptr));
    Bytes bytes;
    // Save returns an empty optional on success and a status on failure, so elsewhere in these
    // tests a false result is the good one.
    EXPECT_EQ(list.Save(bytes, nullptr, nullptr), optional<int32_t>(2));
    // A group without members makes the list non-empty but adds no leaf. Leaves are what gets
    // saved, so the answer stays the same.
    list.Add(std::make_shared<CGroupElement>(NewGroupID(), nullptr));
    EXPECT_EQ(list.Save(bytes, nullptr, nullptr), optional<int32_t>(2));
    EXPECT_TRUE(bytes.empty());
}

TEST(DesignElementListSave, RecordFollowsLeafOrderWithGroupsAndTextsAndLeavesTheListAlone)
{
    CDesignElementList list;
    std::vector<SubDesignPtr> designs{Square(0), Square(200, "x"), Square(400), Square(600, "x")};
    designs[0]->SetDesignText(Qh4::EmbTextType::Notes, std::string("notes 0"));
    designs[0]->SetDesignText(Qh4::EmbTextType::Settings, std::string("settings 0"));
    list.AddDesigns(designs, {0, 0}, true, false);
    // Entry 2 is the square at 400: the squares at 200 and 600 share a group and together take up
    // entry 1.
    auto* third = dynamic_cast<CEmbroidery*>(list.GetAt(2).get());
    ASSERT_TRUE(third);
    // Inside an element the line break is U+2028. Reading the text from the record with L"|" as
    // the separator shows further down that the break was kept as a break.
    third->SetDesignNotes(L"line 1\u2028line 2");
    // Moved but left unfinished, so that the save meets an element with a pending change and must
    // not settle it in the list.
    third->Offset(0, 50, false);
    const auto before = Leaves(list);

    auto hoop = std::make_shared<libQh4::Hoop>();
    hoop->ID = "H2";
    const auto record = list.SaveToQh4dd(hoop, nullptr);
    ASSERT_TRUE(record);
    // The record holds the caller's hoop itself, not a copy.
    EXPECT_EQ(record->hoop, hoop);
    ASSERT_EQ(record->subDesigns.size(), 4u);
    // Leaf order: the group stands where its first member came.
    const std::vector<int32_t> lefts{0, 200, 600, 400};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Qh4::GetBounds(*record->subDesigns[i], Qh4::EGetBounds::Stitches).left, lefts[i]) << i;
    EXPECT_EQ(record->subDesigns[1]->GetGroupId(), record->subDesigns[2]->GetGroupId());
    EXPECT_FALSE(record->subDesigns[1]->GetGroupId().empty());
    EXPECT_EQ(record->subDesigns[0]->GetDesignText(Qh4::EmbTextType::Notes, {}), "notes 0");
    EXPECT_EQ(record->subDesigns[0]->GetDesignText(Qh4::EmbTextType::Settings, {}), "settings 0");
    // Index 3 here is the element that was entry 2 in the list, because the group's two members
    // each take a place in the record.
    EXPECT_EQ(record->subDesigns[3]->GetDesignText(Qh4::EmbTextType::Notes, std::wstring(L"|")), "line 1|line 2");
    EXPECT_EQ(Leaves(list), before);
    // The square reaches from 0 to 100 in y, so its middle at 50 plus the offset of 50 gives 100.
    EXPECT_EQ(third->GetPosition().y, 100.0f); // not finished by the save

    // Through the container and back into a new list.
    Bytes bytes;
    ASSERT_FALSE(list.Save(bytes, hoop, nullptr));
    // An empty list this time, so its leaves can be compared with the earlier ones index by index.
    CDesignElementList back;
    std::shared_ptr<libQh4::Hoop> hoopBack;
    std::shared_ptr<libQh4::Background> backgroundBack;
    ASSERT_TRUE(back.Load(bytes, L"saved.qh4", {0, 0}, hoopBack, backgroundBack, true, false).Succeeded());
    ASSERT_TRUE(hoopBack);
    EXPECT_EQ(hoopBack->ID, "H2");
    const auto again = Leaves(back);
    ASSERT_EQ(again.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(again[i].first, before[i].first) << i;
    EXPECT_EQ(again[1].second, again[2].second);
    EXPECT_NE(again[1].second, before[1].second); // a fresh id for the loaded group
    // These indexes count list entries, with the group as one, so the third square is at 2 again.
    // Its line break has come back as U+2028.
    EXPECT_EQ(dynamic_cast<IEmbTextElement&>(*back.GetAt(0)).GetDesignNotes(), L"notes 0");
    EXPECT_EQ(dynamic_cast<IEmbTextElement&>(*back.GetAt(2)).GetDesignNotes(), L"line 1\u2028line 2");
}

TEST(DesignElementListSave, SavesToAPathThatLoadsBack)
{
    QorTest::TempFolder folder("qor-list-save");
    CDesignElementList list;
    std::vector<SubDesignPtr> designs{Square(0), Square(300)};
    list.AddDesigns(designs, {0, 0}, true, false);
    const auto path = folder.file("out.qh4").wstring();
    // No status means that the file was written.
    EXPECT_FALSE(list.Save(path, nullptr, nullptr));
    Attempt a;
    a.FromPath(path);
    ASSERT_TRUE(a.result.Succeeded());
    EXPECT_EQ(Leaves(a.list).size(), 3u);
    EXPECT_TRUE(a.result.designData.subDesigns.empty()); // only the byte form hands the record back
    // A folder that does not exist: nothing written, status 2.
    EXPECT_EQ(list.Save(folder.file("none/out.qh4").wstring(), nullptr, nullptr), optional<int32_t>(2));
}

TEST(DesignElementListSave, LetteringOfAMissingFontSurvivesLoadAndSaveByteForByte)
{
    auto record = std::make_shared<RP::CEmbLetteringParam>();
    // No font with this id is set up for the test, so the lettering cannot be built again and its
    // record has to be carried along unread.
    record->FontUUID = "99999999-9999-9999-9999-999999999999";
    record->Text = "Lost font";
    record->Height = 300;
    record->Translation = {12.5f, -40};
    record->ScaleWidth = 1;
    record->ScaleHeight = 1;
    record->EnvelopeData = {1, 2, 3, 4};
    record->StitchAttributesData = {};
    // The record serialised on its own gives the exact bytes to look for in the files.
    const Bytes chunk = Qh4Test::ChunkBytes(*record);
    ASSERT_EQ(std::string(chunk.begin(), chunk.begin() + 4), "ltrg");

    auto design = Square(0);
    design->SetRecreationParams(record);
    const Bytes file = ContainerOf({design, Square(300)});
    // Looks for the chunk anywhere in the file, so its position may change between saves but not
    // one of its bytes.
    const auto contains = [&chunk](const Bytes& bytes) {
        return std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end()) != bytes.end();
    };
    // Checks the starting file first, so that a failure further down points to the load and save
    // of the list.
    ASSERT_TRUE(contains(file));

    CDesignElementList list;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    ASSERT_TRUE(list.Load(file, L"lost.qh4", {0, 0}, hoop, background, true, false).Succeeded());
    ASSERT_EQ(list.GetCount(), 2u);
    // Without the font the design comes in as another kind of element, though still as one entry,
    // and its lettering record must survive there.
    EXPECT_FALSE(dynamic_cast<CLettering*>(list.GetAt(0).get()));
    Bytes saved;
    ASSERT_FALSE(list.Save(saved, hoop, background));
    EXPECT_TRUE(contains(saved));

    // Saved again after a reload, still the same chunk.
    CDesignElementList again;
    // The second round starts from saved bytes and not from the original, which would show a loss
    // that only appears after one pass.
    ASSERT_TRUE(again.Load(saved, L"lost.qh4", {0, 0}, hoop, background, true, false).Succeeded());
    Bytes savedAgain;
    ASSERT_FALSE(again.Save(savedAgain, hoop, background));
    EXPECT_TRUE(contains(savedAgain));
}

namespace {

// Gives these tests a suite name of their own; m_root, where the test writes its font, is
// inherited.
class DesignElementListLetteringSave : public LetteringFonts::LetteringFolder {};

} // namespace

TEST_F(DesignElementListLetteringSave, LetteringBeadsObjectAndYarnElementsComeBackAsThemselves)
{
    // The container keeps a font id as 16 bytes: one of 32 hexadecimal digits comes back.
    const char hexUUID[] = "0f0f0f0f111122223333444444444446";
    // The font must be on disk before SetUUID asks for it, and it has to stay there for the load,
    // which needs it to make a lettering element again.
    FontFixtures::WriteFontItem(m_root / "Fonts", "Script", "Hex Font", hexUUID, LetteringFonts::AbcFont());
    auto lettering = CLettering::CreateElement();
    ASSERT_TRUE(lettering->SetUUID(Utf8ToUtf16(hexUUID), CLettering::FontLettering));
    lettering->SetLetterEnvelope({0, false, 0});
    lettering->SetLetters(L"Abc");
    // Comes after font, envelope and letters, since the stitches are made from all three.
    ASSERT_TRUE(lettering->MakeStitches());
    auto beads = CBeads::CreateElement();
    beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
    auto vod = std::make_shared<CVodElement>();
    ASSERT_TRUE(vod->Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));

    auto yarn = CDesignElementList::CreateYarnElement(nullptr);
    // Three points and three values in the last list, one for each point, just as the bead line
    // above has two of both.
    yarn->AddLine(CYarnPearlProperties{200, 10, 10, 30}, {{0, 300}, {400, 300}, {400, 600}}, {1, 1, 1});

    CDesignElementList list;
    // Lettering and beads are moved into the list and their variables are empty from here on. The
    // object element is passed as a copy of the pointer, because its rectangle is compared after
    // the load.
    list.Add(std::shared_ptr<IBaseElement>(std::move(lettering)));
    list.Add(std::shared_ptr<IBaseElement>(std::move(beads)));
    list.Add(vod);
    list.Add(yarn);
    Bytes bytes;
    ASSERT_FALSE(list.Save(bytes, nullptr, nullptr));

    CDesignElementList back;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    ASSERT_TRUE(back.Load(bytes, L"kinds.qh4", {0, 0}, hoop, background, true, false).Succeeded());
    ASSERT_EQ(back.GetCount(), 4u);
    // The kinds come back in the order they were added, so each index is checked for its own type.
    auto* letteringBack = dynamic_cast<CLettering*>(back.GetAt(0).get());
    ASSERT_TRUE(letteringBack);
    EXPECT_EQ(letteringBack->GetLetterParameters().letters, L"Abc");
    EXPECT_TRUE(dynamic_cast<CBeads*>(back.GetAt(1).get()));
    EXPECT_TRUE(dynamic_cast<CVodElement*>(back.GetAt(2).get()));
    // Loaded with an offset of zero, the element must stand exactly where it stood.
    EXPECT_EQ(back.GetAt(2)->GetDisplayRectangle(), vod->GetDisplayRectangle());
    auto* yarnBack = dynamic_cast<CYarnElement*>(back.GetAt(3).get());
    ASSERT_TRUE(yarnBack);
    EXPECT_EQ(yarnBack->LineCount(), 1u);
}

TEST(DesignElementListLoad, TheSampleDesignLoadsSavesAndLoadsBackLeafByLeaf)
{
    Qh4::Qh4DesignData sample;
    // The sample is also read straight into a record, without the list, to have an independent
    // count of its designs and to know whether it has a hoop.
    ASSERT_TRUE(bool(Qh4::EmbIO::Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), sample)));
    CDesignElementList list;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    const auto loaded = list.Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), {0, 0}, hoop, background, true,
                                  false);
    // The message is only evaluated when the assertion fails, and then the error values exist, so
    // reading through the optional is fine here.
    ASSERT_TRUE(loaded.Succeeded()) << Utf16ToUtf8(GetDesignElementListErrorValues(loaded)->message);
    EXPECT_EQ(hoop != nullptr, sample.hoop != nullptr);

    Bytes bytes;
    ASSERT_FALSE(list.Save(bytes, hoop, background));
    CDesignElementList back;
    // This load overwrites hoop and background, which the save above has already used.
    ASSERT_TRUE(back.Load(bytes, L"Flower.qh4", {0, 0}, hoop, background, true, false).Succeeded());

    struct Leaf {
        RectI bounds;
        uint64_t colours = 0, stitches = 0;
        // Only whether a leaf has a group is kept, not which one: groups get fresh ids when
        // loaded, so comparing the ids would fail even for a perfect round trip.
        bool grouped = false;
        bool operator==(const Leaf&) const = default;
    };
    const auto leaves = [](const CDesignElementList& l) {
        std::vector<Leaf> out;
        l.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
            // The cast is to a reference, so a leaf without design information throws and fails
            // the test instead of being skipped.
            auto& info = dynamic_cast<IDesignInfoElement&>(*e);
            out.push_back({e->GetDisplayRectangle(), info.GetColourCount(), info.GetStitchCount(), !e->GroupID().empty()});
            return true;
        });
        return out;
    };
    const auto first = leaves(list);
    // Each sub-design of the file becomes exactly one leaf.
    EXPECT_EQ(first.size(), sample.subDesigns.size());
    // Comparing the vectors covers the number and order of the leaves as well as the bounds,
    // colours, stitches and grouping of each.
    EXPECT_TRUE(first == leaves(back));
}
