/*
 * Checks how chosen filmstrip rows become selected designs, how a drop row becomes a place between
 * designs, how the two notification channels behave, and how a grey and a white ring are drawn
 * round a thumbnail. The selection tests share one short list in which group rows take up
 * positions of their own, while design indices count designs only. The channel tests register
 * observers through the access functions and take them off again before the locals those observers
 * use are gone. The edge is compared with small pictures worked out by hand, then with a plain
 * whole-picture version on random input.
 */
#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "EmbroideryEditing/Filmstrip/FilmstripSelection.h"

#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <thread>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using Item = IFilmstripDesignReader::Item;
using U = std::vector<std::uint32_t>;

namespace {

Item Design(std::int32_t index, optional<std::string> group = nullopt)
{
    Item item;
    item.type = 1;
    // Items number designs from 1 while the selection result counts from 0, so Design(4) comes
    // back as design index 3.
    item.index = index;
    item.groupId = std::move(group);
    return item;
}

Item Group(std::string id, std::int32_t first, std::int32_t last)
{
    Item item;
    item.type = kFilmstripGroupItem;
    item.groupId = std::move(id);
    // Both ends belong to the group and count from 1: Group("g", 2, 3) covers the two designs
    // numbered 2 and 3.
    item.index = first;
    item.lastIndex = last;
    return item;
}

// A, G (group g), B and C of g, D.
const std::vector<Item> kRows = {Design(1), Group("g", 2, 3), Design(2, "g"), Design(3, "g"), Design(4)};
// The same without group contents: A, G, D.
const std::vector<Item> kShownWithoutContents = {kRows[0], kRows[1], kRows[4]};

} // namespace

TEST(FilmstripSelection, GroupRowsStandForTheirGroups)
{
    struct Case {
        const char* what;
        // Row positions, group rows included.
        std::set<std::uint32_t> before, proposed;
        U rows, designs;
    };
    // The earlier selection decides what a proposal means. Rows {2, 3} chosen from nothing
    // complete the group and bring in its row 1, but the same rows proposed after {1, 2, 3} mean
    // that row 1 was dropped, so the whole group goes.
    const Case cases[] = {
        {"group row chosen", {}, {1}, {1, 2, 3}, {1, 2}},
        {"one design of a selected group dropped", {1, 2, 3}, {1, 3}, {3}, {2}},
        {"group row dropped", {1, 2, 3}, {2, 3}, {}, {}},
        {"every design of a group chosen", {}, {2, 3}, {1, 2, 3}, {1, 2}},
        {"designs outside groups", {}, {0, 4}, {0, 4}, {0, 3}},
        {"positions beyond the rows", {}, {0, 99}, {0}, {0}},
    };
    for (const Case& c : cases) {
        const auto r = DetermineSelectedFilmstripItemsAfterSelectionChange(kRows, kRows, c.before, c.proposed, true);
        EXPECT_EQ(r.rows, c.rows) << c.what;
        EXPECT_EQ(r.designIndices, c.designs) << c.what;
    }
}

TEST(FilmstripSelection, HiddenContentsGiveFullListRows)
{
    struct Case {
        std::set<std::uint32_t> proposed;
        U rows, designs;
    };
    // Proposed positions count the shown rows, results the full list. Shown row 2 is D, which is
    // row 4 of the full list and design index 3.
    const Case cases[] = {
        {{1}, {1, 2, 3}, {1, 2}},
        {{0, 2}, {0, 4}, {0, 3}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto r =
            DetermineSelectedFilmstripItemsAfterSelectionChange(kShownWithoutContents, kRows, {}, c.proposed, false);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.designIndices, c.designs);
    }
}

TEST(FilmstripSelection, GroupRowsAreNotDesignPositions)
{
    // Each position loses the group rows in front of it: 2 becomes 1, and 4 becomes 2 with rows 1
    // and 3 in front. A group row itself gives no entry, and the order of the input is kept, so
    // {4, 1, 0} gives {2, 0}.
    const std::set<std::uint32_t> groupRows{1, 3};
    EXPECT_EQ(CreateIndicesWithExcludedGroups({2, 4}, [&](std::uint32_t k) { return groupRows.count(k) != 0; }, 5),
              (U{1, 2}));
    EXPECT_EQ(CreateIndicesWithExcludedGroups({4, 1, 0}, [&](std::uint32_t k) { return groupRows.count(k) != 0; }, 5),
              (U{2, 0}));
}

TEST(FilmstripSelection, EmptyAndLargeLists)
{
    // Positions are proposed although there are no rows, so they must be dropped and not looked
    // up.
    EXPECT_TRUE(DetermineSelectedFilmstripItemsAfterSelectionChange({}, {}, {}, {0, 1}, true).rows.empty());
    EXPECT_TRUE(DetermineSelectedFilmstripItemsAfterSelectionChange({}, {}, {}, {0}, false).rows.empty());
    // 1,000 groups of 10 designs: choosing every group row selects everything.
    std::vector<Item> rows;
    std::set<std::uint32_t> groupRows;
    for (int g = 0; g < 1000; ++g) {
        const std::string id = "g" + std::to_string(g);
        // Taken before the push, so the size is the position the group row is about to get.
        groupRows.insert(static_cast<std::uint32_t>(rows.size()));
        rows.push_back(Group(id, g * 10 + 1, g * 10 + 10));
        for (int d = 1; d <= 10; ++d)
            rows.push_back(Design(g * 10 + d, id));
    }
    const auto r = DetermineSelectedFilmstripItemsAfterSelectionChange(rows, rows, {}, groupRows, true);
    // 1,000 group rows and 10,000 designs make 11,000 rows, but the group rows add nothing to the
    // design indices, which end at 9,999.
    EXPECT_EQ(r.rows.size(), rows.size());
    // Stops the test on a wrong size, since back() on an empty vector is undefined.
    ASSERT_EQ(r.designIndices.size(), 10000u);
    EXPECT_EQ(r.designIndices.back(), 9999u);
}

TEST(FilmstripNotifications, DropPositions)
{
    // Five designs shown as A, group row (B, C), D, E: each row's first and last design.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> rows = {{0, 0}, {1, 2}, {3, 3}, {4, 4}};
    struct Case {
        std::uint32_t dropRow;
        // The design in front of the gap, or kNoDesign, and then the position the gap has among
        // the designs. Behind the group row (B, C) these are 2 and 3, and at the very end 4 and 5,
        // the design count.
        std::pair<std::uint32_t, std::uint32_t> expected;
    };
    const Case cases[] = {
        {0, {FSToAppMsg::kNoDesign, 0}}, // in front of the first row
        {1, {0, 1}},                     // in front of a group row: its first design
        {2, {2, 3}},                     // behind a group row: its last design
        {4, {4, 5}},                     // behind the last row
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilmstripDropPositions(rows, c.dropRow, 5), c.expected) << c.dropRow;
    // Without rows there is no design in front and the only position is 0.
    EXPECT_EQ(FilmstripDropPositions({}, 0, 0), std::make_pair(FSToAppMsg::kNoDesign, 0u));
}

TEST(FilmstripNotifications, ReceiversIgnoreOtherDocumentsAndMaySendFromAnObserver)
{
    // Only the addresses of these two matter: they tell the documents apart.
    int documentA = 0, documentB = 0;
    std::vector<std::int32_t> seenByA;
    std::vector<std::int32_t> filmstripRereads;
    FSToAppChannel::Token toApp = 0;
    AppToFSChannel::Token toFilmstrip = 0;
    AccessFSToAppNtfy([&](FSToAppChannel& c) {
        // Runs while the channel is being accessed and enters both channels again from the same
        // thread, so access has to allow nesting.
        toApp = c.AddObserver([&](const FSToAppMsg& m) {
            if (m.document != &documentA)
                return;
            seenByA.push_back(m.kind);
            // The document selects and tells the filmstrip, on the same channel and the other.
            if (m.kind == FSToAppMsg::SelectDesigns)
                AccessFSToAppNtfy([&](FSToAppChannel& again) {
                    // Drag doesn't meet the SelectDesigns condition when it comes back to this
                    // observer, so the nesting ends after one level.
                    again.Notify({&documentA, FSToAppMsg::Drag, {}, {{0, 1}}});
                });
            AccessAppToFSNtfy([&](AppToFSChannel& other) { other.Notify({&documentA, AppToFSMsg::SelectionChanged}); });
        });
    });
    AccessAppToFSNtfy([&](AppToFSChannel& c) {
        toFilmstrip = c.AddObserver([&](const AppToFSMsg& m) { filmstripRereads.push_back(m.kind); });
    });

    AccessFSToAppNtfy([&](FSToAppChannel& c) {
        c.Notify({&documentB, FSToAppMsg::SelectDesigns, {1}, nullopt});
        c.Notify({&documentA, FSToAppMsg::SelectDesigns, {0, 2}, nullopt});
    });
    // The message for document B leaves no trace. The selection for A is noted first and then the
    // Drag it sets off, and each of the two tells the filmstrip once, hence two rereads.
    EXPECT_EQ(seenByA, (std::vector<std::int32_t>{FSToAppMsg::SelectDesigns, FSToAppMsg::Drag}));
    EXPECT_EQ(filmstripRereads.size(), 2u);

    // The observers hold references to locals of this test, so they must be gone before it
    // returns. The message sent afterwards shows that the removal took effect.
    AccessFSToAppNtfy([&](FSToAppChannel& c) { c.RemoveObserver(toApp); });
    AccessAppToFSNtfy([&](AppToFSChannel& c) { c.RemoveObserver(toFilmstrip); });
    AccessFSToAppNtfy([&](FSToAppChannel& c) { c.Notify({&documentA, FSToAppMsg::SelectDesigns, {}, nullopt}); });
    EXPECT_EQ(seenByA.size(), 2u);
}

TEST(FilmstripNotifications, EmptyFunctionThrowsAndReleasesTheLock)
{
    // The braces make an empty std::function, and calling one throws std::bad_function_call.
    EXPECT_THROW(AccessFSToAppNtfy({}), std::bad_function_call);
    EXPECT_THROW(AccessAppToFSNtfy({}), std::bad_function_call);
    EXPECT_THROW(AccessFSToAppNtfy([](FSToAppChannel&) { throw std::runtime_error("x"); }), std::runtime_error);
    // After three accesses that ended in exceptions, the channel must still let a caller in.
    bool reached = false;
    AccessFSToAppNtfy([&](FSToAppChannel&) { reached = true; });
    EXPECT_TRUE(reached);
}

TEST(FilmstripNotifications, AnObserverMayRemoveALaterOne)
{
    int later = 0;
    FSToAppChannel::Token second = 0, first = 0;
    AccessFSToAppNtfy([&](FSToAppChannel& c) {
        // Captures second by reference, because that token is only assigned after this observer
        // has been added.
        first = c.AddObserver([&](const FSToAppMsg&) {
            AccessFSToAppNtfy([&](FSToAppChannel& again) { again.RemoveObserver(second); });
        });
        second = c.AddObserver([&](const FSToAppMsg&) { ++later; });
    });
    AccessFSToAppNtfy([&](FSToAppChannel& c) { c.Notify({}); });
    // The removed observer was still due in the running Notify, so sending has to notice removals
    // as it goes and can't simply work through a list copied at the start.
    EXPECT_EQ(later, 0);
    AccessFSToAppNtfy([&](FSToAppChannel& c) { c.RemoveObserver(first); });
}

// ---- the thumbnail edge ----

namespace {
std::vector<std::uint32_t> Pixels(const Graphics::CColourMap32bit& image)
{
    // Reads the words as one block, row after row without gaps. As vectors they compare by value,
    // and a failure prints them.
    const auto size = image.GetSize();
    return std::vector<std::uint32_t>(image.GetData(), image.GetData() + size.width * size.height);
}
} // namespace

TEST(EmbroideryImageEdger, OnePixelGetsBothRings)
{
    const std::uint32_t o = 0, G = 0xFF808080u, W = 0x80FFFFFFu, P = 0xFF0000FFu;
    for (const bool premultiplied : {false, true}) {
        Graphics::CColourMap32bit image(1, 1);
        image.GetData()[0] = P;
        image.premultiplied = premultiplied;
        ApplyEmbroideryImageEdgerAlgorithm(image);
        ASSERT_EQ(image.GetSize().width, 5);
        ASSERT_EQ(image.GetSize().height, 5);
        // White at alpha 0x80 premultiplies to 0x80 in each channel, 255 * 128 / 255 = 128. The
        // grey is opaque, so it is the same in both forms.
        const std::uint32_t w = premultiplied ? 0x80808080u : W;
        // Rings spread to the four direct neighbours only, so one pixel grows into a diamond and
        // the corners stay clear. Two rings on each side make 1 + 4 = 5.
        EXPECT_EQ(Pixels(image), (std::vector<std::uint32_t>{
                                     o, o, w, o, o, //
                                     o, w, G, w, o, //
                                     w, G, P, G, w, //
                                     o, w, G, w, o, //
                                     o, o, w, o, o, //
                                 }));
        EXPECT_EQ(image.premultiplied, premultiplied);
    }
}

TEST(EmbroideryImageEdger, GapBetweenTwoPixelsTurnsGreyAndTransparentStaysWhole)
{
    Graphics::CColourMap32bit pair(3, 1);
    pair.Fill(0);
    pair.GetData()[0] = pair.GetData()[2] = 0xFF112233u;
    ApplyEmbroideryImageEdgerAlgorithm(pair);
    ASSERT_EQ(pair.GetSize().width, 7);
    ASSERT_EQ(pair.GetSize().height, 5);
    // Padding shifts the picture by two each way, so the gap at column 1, row 0 is now at column
    // 3, row 2. It touches a covered pixel on both sides and belongs to the first ring.
    EXPECT_EQ(pair.GetData()[2 * 7 + 3], 0xFF808080u);

    Graphics::CColourMap32bit clear(10, 10);
    clear.Fill(0x00FFFFFFu); // no alpha: not covered
    ApplyEmbroideryImageEdgerAlgorithm(clear);
    // With nothing covered there is no box to crop to, so the whole padded picture stays: 10 + 4 =
    // 14.
    EXPECT_EQ(clear.GetSize().width, 14);
    EXPECT_EQ(clear.GetSize().height, 14);
    EXPECT_TRUE(clear.IsFullyTransparent());
}

TEST(EmbroideryImageEdger, EmptyAndOversizedPicturesAreLeftWithALogLine)
{
    std::vector<std::string> log;
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    Graphics::CColourMap32bit empty;
    ApplyEmbroideryImageEdgerAlgorithm(empty);
    EXPECT_EQ(empty.GetSize().width, 0);
    // Padded to five rows it would pass the bound.
    Graphics::CColourMap32bit huge(static_cast<std::uint32_t>(kMaxEdgedPixels / 4), 1);
    ApplyEmbroideryImageEdgerAlgorithm(huge);
    EXPECT_EQ(huge.GetSize().width, static_cast<int>(kMaxEdgedPixels / 4));
    // The sink refers to the local log, so it is taken out before the test ends.
    QorPlatform::Foundation::SetLogSinkForTesting({});
    EXPECT_EQ(log.size(), 2u);

    // A long strip is well within the bound.
    Graphics::CColourMap32bit strip(100000, 1);
    strip.Fill(0);
    strip.GetData()[50000] = 0xFFFFFFFFu;
    ApplyEmbroideryImageEdgerAlgorithm(strip);
    // The single covered pixel decides the size: all but the box of its two rings is cropped away,
    // and its place in the strip no longer shows.
    EXPECT_EQ(strip.GetSize().width, 5);
    EXPECT_EQ(strip.GetSize().height, 5);
}

namespace {
// The edge effect step by step on the whole padded picture, then cropped: the oracle
// of the one that works in the cropped box only.
void PlainEdge(Graphics::CColourMap32bit& image)
{
    const auto size = image.GetSize();
    const int w = size.width + 4, h = size.height + 4;
    Graphics::CColourMap32bit padded(w, h);
    // 0 is clear, 1 covered, 2 the first ring and 3 the second.
    std::vector<int> marks(std::size_t(w) * h, 0);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t word = image.GetData()[y * size.width + x];
            padded.GetData()[(y + 2) * w + x + 2] = word;
            // A word above 0x00FFFFFF has an alpha of at least 1, whatever its colour bits are.
            marks[(y + 2) * w + x + 2] = word > 0x00FFFFFFu ? 1 : 0;
        }
    // Pass 1 marks 2 next to covered pixels, pass 2 marks 3 next to those. A pass writes from + 1,
    // which it doesn't look for itself, so a ring can't grow while it is being drawn, and since
    // only 0 is replaced, covered pixels and the first ring stay.
    for (int from = 1; from <= 2; ++from)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (marks[y * w + x] == from)
                    for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
                        if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h && marks[(y + dy) * w + x + dx] == 0)
                            marks[(y + dy) * w + x + dx] = from + 1;
    const std::uint32_t first = Graphics::PremultiplyARGB(0xFF808080u);
    const std::uint32_t second = image.premultiplied ? Graphics::PremultiplyARGB(0x80FFFFFFu) : 0x80FFFFFFu;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] >= 2)
            padded.GetData()[i] = marks[i] == 2 ? first : second;
    Graphics::CColourMap32bit cropped;
    padded.MakeAutoCroppingForTransparent(&cropped);
    const bool premultiplied = image.premultiplied;
    // No width after cropping means that nothing was covered or ringed, so the padded picture is
    // taken. The flag is saved before the swap and set again after it, whatever the swap does with
    // it.
    image.swap(cropped.GetSize().width > 0 ? cropped : padded);
    image.premultiplied = premultiplied;
}
} // namespace

TEST(EmbroideryImageEdger, SameAsCroppingTheWholePaddedPicture)
{
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps, so the sequence is the same on each run and a reported round can
    // be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t width = 1 + next() % 23, height = 1 + next() % 17;
        const std::uint32_t density = next() % 4; // 0: only clear pixels
        Graphics::CColourMap32bit a(width, height), b(width, height);
        for (std::uint32_t i = 0; i < width * height; ++i) {
            const std::uint32_t r = next();
            // Clear pixels keep colour bits; covered ones have any alpha from 1 up.
            const bool isCovered = density != 0 && (r >> 8) % (12 / density) == 0;
            // Setting the lowest alpha bit keeps a covered pixel's alpha above 0.
            const std::uint32_t word = isCovered ? (r | 0x01000000u) : (r & 0x00FFFFFFu);
            a.GetData()[i] = b.GetData()[i] = word;
        }
        a.premultiplied = b.premultiplied = round % 2 == 1;
        ApplyEmbroideryImageEdgerAlgorithm(a);
        PlainEdge(b);
        // Sizes are compared first, because the pixel vectors alone couldn't tell a 3 by 5 picture
        // from a 5 by 3 one.
        ASSERT_EQ(a.GetSize().width, b.GetSize().width) << round;
        ASSERT_EQ(a.GetSize().height, b.GetSize().height) << round;
        ASSERT_EQ(Pixels(a), Pixels(b)) << round;
    }
}
