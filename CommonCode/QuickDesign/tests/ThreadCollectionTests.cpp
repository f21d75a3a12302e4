/*
 * Exercises a list of threads chosen by colour, and the object that displays one of its entries,
 * without a real thread database. The fixture installs a factory for a small in-memory lookup
 * before each test and removes it afterwards, so the factory is in place before the list needs a
 * thread. Colours go in as red, green and blue, the lookup returns the nearest thread of the
 * list's current manufacturer, and the serial numbers read back show which entry stands where.
 */
#include "QuickDesign/UILogic/QCAThreadColour.h"
#include "QuickDesign/UILogic/ThreadCollection.h"

#include <gtest/gtest.h>

#include <map>

using namespace QorSoftware;
using namespace QorSoftware::QuickDesign;

namespace {

struct Known {
    uint8_t r, g, b;
    const char* serial;
};

// A lookup over a few threads per manufacturer, nearest by squared distance.
struct FakeLookup : Data::IThreadLookup {
    // The two filled manufacturers have the same four colours in the same order, slightly apart,
    // so a change from one to the other should turn 1003 into 2003 and so on. "Empty" is known but
    // has no threads, which fails just like a name that is not in the map.
    std::map<std::string, std::vector<Known>> threads{
        {"Rayon", {{255, 255, 255, "1001"}, {0, 0, 0, "1002"}, {255, 0, 0, "1003"}, {0, 0, 255, "1004"}}},
        {"Poly", {{250, 250, 250, "2001"}, {10, 10, 10, "2002"}, {240, 10, 10, "2003"}, {10, 10, 240, "2004"}}},
        {"Empty", {}}};
    using Data::IThreadLookup::GetNearestThread;
    bool GetNearestThread(uint8_t r, uint8_t g, uint8_t b, std::string manufacturer, Qh4::CEmbThread& thread) override
    {
        const auto it = threads.find(manufacturer);
        if (it == threads.end() || it->second.empty())
            return false;
        const Known* best = nullptr;
        int bestD = 0;
        for (const Known& k : it->second) {
            // The bytes are widened to int before subtracting, so negative differences are fine.
            // For (250, 10, 10) the red thread (255, 0, 0) is at 25 + 100 + 100 = 225. Of equal
            // distances the first stays.
            const int d = (k.r - r) * (k.r - r) + (k.g - g) * (k.g - g) + (k.b - b) * (k.b - b);
            if (!best || d < bestD)
                best = &k, bestD = d;
        }
        // Red goes in the lowest byte and blue in the third, so pure red is 0x0000FF.
        thread.colours = {{uint32_t(best->b) << 16 | uint32_t(best->g) << 8 | best->r, 1}};
        thread.manufacturerName = manufacturer;
        thread.serialNumber = best->serial;
        thread.nickName = "Nick";
        return true;
    }
};

class ThreadCollectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::SetThreadLookupFactory([](const optional<Data::ThreadDatabasePaths>&) {
            return std::make_unique<FakeLookup>();
        });
        list.m_threadManufacturer = "Rayon";
    }
    // The factory outlives the fixture, so without this reset later tests would also get the fake
    // lookup.
    void TearDown() override { Data::SetThreadLookupFactory(nullptr); }

    std::vector<std::string> Serials() const
    {
        std::vector<std::string> s;
        for (const auto& e : list.m_threads)
            s.push_back(e->thread.serialNumber);
        return s;
    }

    ThreadCollection list;
};

std::unique_ptr<Graphics::CColourMap32bit> ThreeColours()
{
    // Three upright bands, 30 columns each, in white, red and black, so the colours cover equal
    // areas of 1800 pixels.
    std::vector<uint32_t> px(size_t(90) * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            px[size_t(y) * 90 + x] = x < 30 ? 0xFFFFFFFFu : x < 60 ? 0xFF0000FFu : 0xFF000000u;
    auto m = std::make_unique<Graphics::CColourMap32bit>();
    m->SetData(px.data(), 90, 60);
    return m;
}

} // namespace

TEST_F(ThreadCollectionFixture, EditsRefuseWhatCannotBeDone)
{
    EXPECT_TRUE(list.AddColourFromBitmap(250, 10, 10));
    // The same colour leads to the same thread, 1003, which is already listed, so nothing is
    // added.
    EXPECT_FALSE(list.AddColourFromBitmap(250, 10, 10));
    EXPECT_TRUE(list.AddColourFromBitmap(0, 0, 0));
    EXPECT_TRUE(list.AddColourFromBitmap(255, 255, 255));
    EXPECT_EQ(Serials(), (std::vector<std::string>{"1003", "1002", "1001"}));
    EXPECT_FALSE(list.MoveUp(0));
    EXPECT_FALSE(list.MoveDown(2));
    EXPECT_FALSE(list.Remove(3));
    EXPECT_FALSE(list.SetThread(3, Qh4::CEmbThread()));
    // The list goes from 1003, 1002, 1001 to 1002, 1003, 1001, and the next move then swaps the
    // last two.
    EXPECT_TRUE(list.MoveDown(0));
    EXPECT_TRUE(list.MoveUp(2));
    EXPECT_EQ(Serials(), (std::vector<std::string>{"1002", "1001", "1003"}));

    // A replaced thread is a new entry; holders of the old one keep it.
    const auto old = list.m_threads[0];
    Qh4::CEmbThread other;
    other.serialNumber = "9999";
    EXPECT_TRUE(list.SetThread(0, other));
    EXPECT_EQ(old->thread.serialNumber, "1002");
    EXPECT_EQ(list.m_threads[0]->thread.serialNumber, "9999");
    // The new entry takes over the old one's colour, so the link to the picture survives a change
    // of thread.
    EXPECT_EQ(list.m_threads[0]->color, old->color);

    EXPECT_TRUE(list.Remove(0));
    EXPECT_TRUE(list.AddColourFromBitmap(0, 0, 0));
    list.m_threadManufacturer = "Unknown";
    EXPECT_FALSE(list.AddColourFromBitmap(1, 2, 3));
    EXPECT_EQ(list.m_threads.size(), 3u);
}

TEST_F(ThreadCollectionFixture, SortRangeAndManufacturerChange)
{
    for (auto [r, g, b] : {std::tuple{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}})
        list.AddColourFromBitmap(uint8_t(r), uint8_t(g), uint8_t(b));
    // The brightest comes first. The key weighs red by 299, green by 587 and blue by 114, so red
    // is 255 * 299 = 76245.
    list.Sort();
    // Keys 255000, 76245, 29070, 0.
    EXPECT_EQ(Serials(), (std::vector<std::string>{"1001", "1003", "1004", "1002"}));
    const auto range = list.MakeICRColorsRange();
    ASSERT_EQ(range.size(), 4u);
    // The pairs follow the order of the list, so index 1 is red. The first value has red in its
    // third byte, the second in its lowest.
    EXPECT_EQ(range[1], (std::pair<Graphics::ARGBu32le, uint32_t>{0xFFFF0000u, 0xFF0000FFu}));

    list.m_threadManufacturer = "Poly";
    EXPECT_TRUE(list.ChangeThreadsForCurrentManufacturer(Graphics::CColourMap32bit()));
    EXPECT_EQ(Serials(), (std::vector<std::string>{"2001", "2003", "2004", "2002"}));
    const auto before = list.m_threads;
    list.m_threadManufacturer = "Empty";
    EXPECT_FALSE(list.ChangeThreadsForCurrentManufacturer(Graphics::CColourMap32bit()));
    // Comparing the vectors compares the pointers in them, so a failed change must leave the very
    // same entries and not equal copies.
    EXPECT_EQ(list.m_threads, before);
    ThreadCollection none;
    EXPECT_TRUE(none.ChangeThreadsForCurrentManufacturer(Graphics::CColourMap32bit()));
}

TEST_F(ThreadCollectionFixture, AutoGenerateTakesTheMainColoursUpToTheLimit)
{
    const auto picture = ThreeColours();
    list.AutoGenerate(*picture, Graphics::eSampleBySize, 2u);
    // The bands are equal in size, so which two colours are kept is not fixed and only the count
    // is checked.
    EXPECT_EQ(list.m_threads.size(), 2u);
    list.AutoGenerate(*picture, Graphics::eSampleBySize, {});
    // Three and not five: a new run does not add to what the earlier one left. The sort that
    // follows makes the order predictable.
    EXPECT_EQ(list.m_threads.size(), 3u);
    list.Sort();
    EXPECT_EQ(Serials(), (std::vector<std::string>{"1001", "1003", "1002"}));
}

TEST_F(ThreadCollectionFixture, DisplayObjectShowsTheEntryAndTellsItsChanges)
{
    QorQCAThreadColour view;
    // Without an entry the view answers with placeholders: images of one by one, although the
    // thread image size is already set to 100 wide.
    EXPECT_EQ(view.title(), "???");
    EXPECT_DOUBLE_EQ(view.originalColor().green, 1.0);
    EXPECT_DOUBLE_EQ(view.originalColorImage()->Size().width, 1.0);
    EXPECT_DOUBLE_EQ(view.threadImage()->Size().height, 1.0);
    EXPECT_DOUBLE_EQ(view.threadImageSize().width, 100.0);

    std::vector<std::string> told;
    view.AddChangeCallback([&](QorQCAThreadColour::EChange change, const std::string& key) {
        told.push_back((change == QorQCAThreadColour::EChange::Will ? "will " : "did ") + key);
    });
    ASSERT_TRUE(list.AddColourFromBitmap(255, 0, 0));
    view.setThreadColour(list.m_threads[0]);
    // All four properties are announced before the first one is reported as changed, and both
    // rounds use the same order of keys.
    EXPECT_EQ(told, (std::vector<std::string>{"will originalColorImage", "will originalColor", "will threadImage",
                                              "will title", "did originalColorImage", "did originalColor",
                                              "did threadImage", "did title"}));
    EXPECT_EQ(view.title(), "Rayon 1003 Nick");
    EXPECT_DOUBLE_EQ(view.originalColor().red, 1.0);
    EXPECT_DOUBLE_EQ(view.originalColor().green, 0.0);
    const auto swatch = view.originalColorImage();
    // A second request returns the same image object, so images are kept until something they
    // depend on changes.
    EXPECT_EQ(view.originalColorImage(), swatch);
    EXPECT_DOUBLE_EQ(swatch->Size().width, 20.0);
    const auto satin = view.threadImage();
    EXPECT_DOUBLE_EQ(satin->Size().width, 100.0);
    EXPECT_EQ(view.threadImage(), satin);

    told.clear();
    // Only the thread image depends on this size, so the swatch is not announced. The kept image
    // is replaced, and the new one has whole dimensions: 40.4 becomes 40 and 10.6 becomes 11.
    view.setThreadImageSize({40.4, 10.6});
    EXPECT_EQ(told, (std::vector<std::string>{"will threadImage", "did threadImage"}));
    EXPECT_NE(view.threadImage(), satin);
    EXPECT_DOUBLE_EQ(view.threadImage()->Size().width, 40.0);
    EXPECT_DOUBLE_EQ(view.threadImage()->Size().height, 11.0);
}
