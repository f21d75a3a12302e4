/*
 * Checks the search for resource descriptors from the bottom up: listing one directory, walking a
 * tree, filtering items by kind, and finding one item by UUID and kind. The finder goes through a
 * cache that outlives a single search, so the fixture empties it around each of its tests. A
 * cached answer avoids a walk as long as the descriptor it points to still fits; otherwise the
 * tree is walked again. The last tests cover a blocking queue that passes values between threads.
 */
#include "Fundamentals/ConcurrentQueue.h"
#include "Fundamentals/DirIter.h"
#include "Fundamentals/QorResources/ResourceSearch.h"

#include "ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <filesystem>
#include <thread>

using namespace QorSoftware;
using namespace QorSoftware::QorResources;
using QorTest::Descriptor;
namespace fs = std::filesystem;

namespace {

// The UUIDs are sorted so that comparisons don't depend on the order of the listing. GetUUID
// throws for an item without one, so a list that holds a broken descriptor has to be compared by
// size instead.
std::vector<std::string> SortedUuids(const ItemList& items)
{
    std::vector<std::string> uuids;
    for (const auto& item : items)
        uuids.push_back(item->GetUUID());
    std::sort(uuids.begin(), uuids.end());
    return uuids;
}

class ResourceSearch : public ::testing::Test {
protected:
    // Entries of an earlier test would otherwise still be in the shared cache and could change
    // what a search or a count of the entries gives.
    void SetUp() override { ClearCacheForFindItem(); }
    void TearDown() override { ClearCacheForFindItem(); }
    QorTest::ScratchFolder m_dir;
};

} // namespace

TEST_F(ResourceSearch, DirectoryListingSkipsLinksAndDots)
{
    m_dir.write("top/a.txt", "x");
    m_dir.mkdir("top/sub");
    fs::create_symlink(m_dir.path("top/a.txt"), m_dir.path("top/link.txt"));
    fs::create_directory_symlink(m_dir.path("top/sub"), m_dir.path("top/linkdir"));
    // Both lists hold full paths. The two links lead to real entries of the same folder and would
    // make each list one longer if they were reported.
    const auto [files, folders] = FindFilesAndFolders(m_dir.wpath("top"));
    EXPECT_EQ(files, std::vector<std::wstring>{m_dir.wpath("top/a.txt")});
    EXPECT_EQ(folders, std::vector<std::wstring>{m_dir.wpath("top/sub")});
    EXPECT_TRUE(FindFilesAndFolders(m_dir.wpath("nothing")).first.empty());
    EXPECT_TRUE(FindFilesAndFolders(L"").second.empty());
    // Current is empty before the first Next and again after the end, and Next stays false from
    // then on. The two entries counted are a.txt and sub.
    DirIter it(m_dir.wpath("top"));
    EXPECT_FALSE(it.Current().has_value());
    int count = 0;
    while (it.Next())
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(it.Current().has_value());
    EXPECT_FALSE(it.Next());
}

TEST_F(ResourceSearch, WalkIsBreadthFirstAndStops)
{
    // The deepest file is written first, so the expected order can't come from the order of
    // creation.
    m_dir.write("r/a/deep/f3", "x");
    m_dir.write("r/a/f2", "x");
    m_dir.write("r/f1", "x");
    std::vector<std::wstring> seen;
    FindFilesInFolder(m_dir.wpath("r"), [&](std::wstring folder, std::vector<std::wstring>) {
        seen.push_back(folder);
        return true;
    }, true);
    EXPECT_EQ(seen, (std::vector<std::wstring>{m_dir.wpath("r"), m_dir.wpath("r/a"), m_dir.wpath("r/a/deep")}));
    seen.clear();
    FindFilesInFolder(m_dir.wpath("r"), [&](std::wstring folder, std::vector<std::wstring>) {
        seen.push_back(folder);
        // False at the root ends the walk, so r/a and r/a/deep are not reported.
        return false;
    }, true);
    EXPECT_EQ(seen.size(), 1u);
    // A missing folder is reported once with no files.
    int calls = 0;
    FindFilesInFolder(m_dir.wpath("missing"), [&](std::wstring, std::vector<std::wstring> files) {
        ++calls;
        EXPECT_TRUE(files.empty());
        return true;
    }, true);
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourceSearch, ListingByKind)
{
    // The extension decides what counts as a descriptor, in capitals too: UPPER.QORRES and the
    // bare .qorres count, qorres without a dot doesn't. dir.qorres is a folder and is searched
    // like any other.
    m_dir.write("lib/font.qorres", Descriptor("font", "f1", "F"));
    m_dir.write("lib/UPPER.QORRES", Descriptor("frame", "fr1", "Fr"));
    m_dir.write("lib/.qorres", Descriptor("bead", "b1", "B"));
    m_dir.write("lib/qorres", Descriptor("bead", "b2", "B"));
    m_dir.write("lib/untyped.qorres", Descriptor("", "u1", "U"));
    m_dir.write("lib/broken.qorres", "{ not json");
    m_dir.write("lib/nofile.qorres", Descriptor("", "u2", "U", {{"img", "gone.png"}}));
    m_dir.write("lib/dir.qorres/inner.qorres", Descriptor("font", "f2", "F"));
    m_dir.write("lib/sub/deep.qorres", Descriptor("font", "f3", "F"));
    const std::string lib = m_dir.path("lib");

    // The third argument asks for the associated files to be present, the fourth for sub-folders
    // to be searched. Any stands for the nine recognised kinds and leaves out the unknown ones, so
    // u1 and u2 don't show up.
    const auto any = EnumerateItemsByKnownTypes(lib, {Any}, false, true);
    std::set<KnownTypes> all;
    for (int k = 0; k <= 8; ++k)
        all.insert(static_cast<KnownTypes>(k));
    EXPECT_EQ(SortedUuids(any), SortedUuids(EnumerateItemsByKnownTypes(lib, all, false, true)));
    EXPECT_EQ(SortedUuids(any), (std::vector<std::string>{"b1", "f1", "f2", "f3", "fr1"}));
    // Without sub-folders f2 and f3 drop out.
    EXPECT_EQ(SortedUuids(EnumerateItemsByKnownTypes(lib, {Font}, false, false)), std::vector<std::string>{"f1"});
    // Unknown takes the unrecognised ones; with files required only those parsed and complete.
    EXPECT_EQ(EnumerateItemsByKnownTypes(lib, {Unknown}, false, false).size(), 3u);
    EXPECT_EQ(SortedUuids(EnumerateItemsByKnownTypes(lib, {Unknown}, true, false)), std::vector<std::string>{"u1"});
}

TEST_F(ResourceSearch, FindsByUuidAndKindAndCaches)
{
    m_dir.write("tree/a/pic.png", "x");
    m_dir.write("tree/a/one.qorres", Descriptor("font", "U1", "One", {{"img", "pic.png"}}));
    m_dir.write("tree/b/two.qorres", Descriptor("font", "U2", "Two"));
    // This has the same UUID as the font above. The kind is part of the search, so the two can
    // exist side by side.
    m_dir.write("tree/b/frame.qorres", Descriptor("frame", "U1", "Frame"));
    const std::wstring tree = m_dir.wpath("tree");

    auto found = FindItemWithUUIDAndType(tree, "U1", Font);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetDisplayName("en"), "One");
    auto frame = FindItemWithUUIDAndType(tree, "U1", Frame);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetKnownType(), Frame);
    EXPECT_FALSE(FindItemWithUUIDAndType(tree, "u1", Font)); // UUIDs compare byte for byte
    EXPECT_FALSE(FindItemWithUUIDAndType(tree, "none", Any));
    auto any = FindItemWithUUIDAndType(tree, "U2", Any);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->GetDisplayName("en"), "Two");

    {
        // The handle is released at the end of this block, before ClearCacheForFindItem turns to
        // the same cache.
        auto cache = FindItemCache::the();
        // At least three, one for each item found; descriptors met on the way may be cached as
        // well.
        EXPECT_GE(cache->entries().size(), 3u);
    }
    ClearCacheForFindItem();
    EXPECT_TRUE(FindItemCache::the()->entries().empty());
}

TEST_F(ResourceSearch, CachedItemIsAnsweredWithoutAWalk)
{
    m_dir.write("tree/x/one.qorres", Descriptor("bead", "B1", "One"));
    // The search for B1 meets this file in the same folder and caches it too, although B2 wasn't
    // asked for.
    m_dir.write("tree/x/two.qorres", Descriptor("bead", "B2", "Two"));
    const std::wstring tree = m_dir.wpath("tree");
    ASSERT_TRUE(FindItemWithUUIDAndType(tree, "B1", Bead));
    // A walk would now meet these first; cached answers come from the files found before.
    m_dir.write("tree/decoy1.qorres", Descriptor("bead", "B1", "Decoy"));
    m_dir.write("tree/decoy2.qorres", Descriptor("bead", "B2", "Decoy"));
    EXPECT_EQ(FindItemWithUUIDAndType(tree, "B1", Bead)->GetDisplayName("en"), "One");
    EXPECT_EQ(FindItemWithUUIDAndType(tree, "B2", Bead)->GetDisplayName("en"), "Two"); // met on the way
    EXPECT_EQ(FindItemWithUUIDAndType(tree, "B2", Any)->GetDisplayName("en"), "Two");
    ClearCacheForFindItem();
    // With the cache empty the walk starts at tree and meets the decoy before it gets down to x.
    EXPECT_EQ(FindItemWithUUIDAndType(tree, "B1", Bead)->GetDisplayName("en"), "Decoy");
}

TEST_F(ResourceSearch, StaleEntriesAreDropped)
{
    const std::wstring tree = m_dir.wpath("tree");
    const auto path = m_dir.write("tree/one.qorres", Descriptor("bead", "B1", "One"));
    ASSERT_TRUE(FindItemWithUUIDAndType(tree, "B1", Bead));
    // The descriptor now names another item: the old entry must not answer.
    m_dir.write("tree/one.qorres", Descriptor("bead", "B9", "Nine"));
    // The cached file for B1 can still be read, but it now says B9, so the entry is rejected, and
    // the walk finds no B1 either.
    EXPECT_FALSE(FindItemWithUUIDAndType(tree, "B1", Bead));
    EXPECT_TRUE(FindItemWithUUIDAndType(tree, "B9", Bead));
    // A deleted descriptor erases its entry and the tree is walked again.
    fs::remove(path);
    EXPECT_FALSE(FindItemWithUUIDAndType(tree, "B9", Bead));
    {
        auto cache = FindItemCache::the();
        EXPECT_TRUE(cache->entries().empty());
    }
    // The failed search above isn't remembered: the next one walks the tree and finds the file in
    // its new folder.
    m_dir.write("tree/moved/one.qorres", Descriptor("bead", "B9", "Nine"));
    auto again = FindItemWithUUIDAndType(tree, "B9", Bead);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetPath(), m_dir.path("tree/moved/one.qorres"));
}

TEST_F(ResourceSearch, FirstBatchInBreadthFirstOrderWins)
{
    // Both descriptors match by UUID and kind, so the depth decides. The deeper one is written
    // first to keep creation order from giving the same answer.
    m_dir.write("t/sub/deeper.qorres", Descriptor("frame", "D", "Deep"));
    m_dir.write("t/top.qorres", Descriptor("frame", "D", "Top"));
    auto found = FindItemWithUUIDAndType(m_dir.wpath("t"), "D", Frame);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetDisplayName("en"), "Top");
}

TEST_F(ResourceSearch, ManySearchesAtOnceShareTheCache)
{
    // Twenty fonts are spread over four folders, five in each: i = 7 goes to m/f3/i7.qorres.
    for (int i = 0; i < 20; ++i)
        m_dir.write("m/f" + std::to_string(i % 4) + "/i" + std::to_string(i) + ".qorres",
                    Descriptor("font", "U" + std::to_string(i), "N"));
    std::vector<std::thread> threads;
    std::atomic<int> hits{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread takes its own five UUIDs; thread 1 looks for U1, U5, U9, U13 and U17.
            // The four shares add up to 20 hits, and the counter is atomic because the threads
            // raise it at the same time.
            for (int i = t; i < 20; i += 4)
                if (FindItemWithUUIDAndType(m_dir.wpath("m"), "U" + std::to_string(i), Font))
                    ++hits;
        });
    // The threads use hits and the scratch folder by reference, so they must end before hits is
    // read and the test returns.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(hits.load(), 20);
}

TEST(ConcurrentQueue, PopWaitsForPush)
{
    concurrent_queue<int> q;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i)
            q.push(i);
    });
    // There are as many pops as pushes, so no pop is left waiting. The sum from 0 to 99 is 99 *
    // 100 / 2 = 4950, and a single lost or repeated value other than 0 would change it.
    int sum = 0;
    for (int i = 0; i < 100; ++i)
        sum += q.pop();
    // A std::thread that is still joinable when it is destroyed terminates the program.
    producer.join();
    EXPECT_EQ(sum, 4950);
}

TEST(ConcurrentQueue, TryPopForWaitsAtMostItsTimeAndKeepsOrder)
{
    concurrent_queue<std::string> q;
    // With a time of zero an empty queue answers at once with an empty optional.
    EXPECT_FALSE(q.try_pop_for(std::chrono::milliseconds(0)));
    q.push("A");
    q.push("B");
    q.push("C");
    // Both ways of taking an element share one order, first in, first out.
    EXPECT_EQ(q.try_pop_for(std::chrono::milliseconds(0)), std::optional<std::string>("A"));
    EXPECT_EQ(q.pop(), "B");
    EXPECT_EQ(q.try_pop_for(std::chrono::milliseconds(0)), std::optional<std::string>("C"));
    const auto start = std::chrono::steady_clock::now();
    std::thread late([&q] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        q.push("late");
    });
    // The element arrives after about 100 ms, well inside the limit of 5000. Ending in under 4000
    // ms shows that the push wakes the waiter and the time doesn't have to run out.
    EXPECT_EQ(q.try_pop_for(std::chrono::milliseconds(5000)), std::optional<std::string>("late"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    late.join();
    // Elements left behind are dropped with the queue, never run.
    int runs = 0;
    {
        // The queue is destroyed at the end of this block with the function still in it. The
        // counter lives outside, so it can be read afterwards.
        concurrent_queue<std::function<void()>> work;
        work.push([&runs] { ++runs; });
    }
    EXPECT_EQ(runs, 0);
}
