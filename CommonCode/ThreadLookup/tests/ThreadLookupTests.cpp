// The nearest-thread lookup over records in memory, and the record conversions.
#include "Databases/ThreadData.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Data;
using ThreadData::Record;

namespace {

// Records in memory; counts the walks from First.
class MemoryRecords : public IRecordIterator<Record> {
public:
    // Holds a reference to the caller's counter, which must outlive this object.
    MemoryRecords(std::vector<Record> records, int& walks) : m_records(std::move(records)), m_walks(walks) {}
    void First() override
    {
        ++m_walks;
        m_at = 0;
    }
    bool IsDone() override { return m_at >= m_records.size(); }
    void Next() override { ++m_at; }
    Record CurrentItem() override
    {
        if (IsDone())
            throw std::out_of_range("done");
        return m_records[m_at];
    }

private:
    std::vector<Record> m_records;
    int& m_walks;
    std::size_t m_at = 0;
};

// The material and weight are the stored codes, not the thread's final values: weight 5 comes out
// as 40 after conversion.
Record MakeRecord(const std::string& range, const std::string& code, std::uint32_t colour)
{
    Record r;
    r.ManufacturerName = range;
    r.SerialNumber = code;
    r.ThreadName = "Name " + code;
    r.MaterialType = 8;
    r.ThreadWeight = 5;
    r.NumberColours = 1;
    r.ColourID = colour;
    return r;
}

struct LookupTest : ::testing::Test {
    // Declared before lookup, whose records keep a reference to it. The records of A are spread
    // among the others, so its last thread is sixth in the walk but third in its range; an index
    // taken from the wrong list would pick another thread.
    int walks = 0;
    ThreadLookup lookup{std::make_unique<MemoryRecords>(
        std::vector<Record>{MakeRecord("A", "a-red", 0x0000FF), MakeRecord("B", "b-blue", 0xFF0000),
                            MakeRecord("A", "a-green", 0x00FF00), MakeRecord("C", "c-black", 0),
                            MakeRecord("D", "d-white", 0xFFFFFF), MakeRecord("A", "a-blue", 0xFF0000)},
        walks)};
    std::string Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::string& range)
    {
        Qh4::CEmbThread thread;
        return lookup.GetNearestThread(r, g, b, range, thread) ? thread.serialNumber : "<none>";
    }
};

} // namespace

TEST_F(LookupTest, FindsTheNearestThreadOfTheRangeOnly)
{
    EXPECT_EQ(Nearest(250, 10, 10, "A"), "a-red");
    EXPECT_EQ(Nearest(10, 10, 250, "A"), "a-blue");
    EXPECT_EQ(Nearest(10, 240, 10, "A"), "a-green");
    // B holds a single blue thread, so even a red request gets it; the nearer red belongs to A.
    EXPECT_EQ(Nearest(250, 10, 10, "B"), "b-blue");
    EXPECT_EQ(Nearest(250, 10, 10, "a"), "<none>"); // names compare exactly
    Qh4::CEmbThread thread;
    ASSERT_TRUE(lookup.GetNearestThread(0, 0, 255, "A", thread));
    EXPECT_EQ(thread.manufacturerName, "A");
    EXPECT_EQ(thread.nickName, "Name a-blue");
    ASSERT_EQ(thread.colours.size(), 1u);
    EXPECT_EQ(thread.colours[0].rgb, 0xFF0000u);
    EXPECT_EQ(thread.threadWeight, 40);

    // The thread form: its first colour within its own range.
    Qh4::CEmbThread asked;
    asked.manufacturerName = "A";
    // The first colour is green and the second red. Getting a-green back shows that the second
    // plays no part.
    asked.colours = {{0x00F000, 1}, {0x0000FF, 1}};
    const auto nearest = lookup.GetNearestThread(asked);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->serialNumber, "a-green");
    // A thread without colours gives nothing to search for, so the answer is empty even though
    // range A exists.
    asked.colours.clear();
    EXPECT_FALSE(lookup.GetNearestThread(asked));
    asked.colours = {{0, 1}};
    asked.manufacturerName = "Nobody";
    EXPECT_FALSE(lookup.GetNearestThread(asked));
}

TEST_F(LookupTest, KeepsThreeRangesAndPromotesAHitOneStep)
{
    Nearest(0, 0, 0, "A");
    Nearest(0, 0, 0, "B");
    Nearest(0, 0, 0, "C");
    EXPECT_EQ(walks, 3);
    Nearest(0, 0, 0, "A"); // a hit moves A past B
    EXPECT_EQ(walks, 3);
    EXPECT_EQ(lookup.CachedRanges(), (std::vector<std::string>{"B", "A", "C"}));
    // D joins at the end of B, A, C and pushes out B. Without the earlier hit, A would have been
    // the one to go.
    Nearest(0, 0, 0, "D");
    EXPECT_EQ(lookup.CachedRanges(), (std::vector<std::string>{"A", "C", "D"}));
    // This is the fifth walk, after one each for A, B, C and D. A leaves this time.
    Nearest(0, 0, 0, "B"); // dropped: read again
    EXPECT_EQ(walks, 5);
    EXPECT_EQ(lookup.CachedRanges(), (std::vector<std::string>{"C", "D", "B"}));

    // A range without threads answers false and is not read again.
    EXPECT_EQ(Nearest(0, 0, 0, "Missing"), "<none>");
    EXPECT_EQ(Nearest(0, 0, 0, "Missing"), "<none>");
    EXPECT_EQ(walks, 6);
}

TEST(ThreadRecordConversion, RecordsBecomeThreadsWithTheirVariegation)
{
    // The name is longer than the 40-byte field and has a character outside Windows-1252, so it
    // would come back changed if it were taken from the field.
    Record r = MakeRecord("Ränge ☃ with a name longer than forty characters in all", "Code-1", 0x123456);
    r.NumberColours = 3;
    // A blend flag, then lengths and colours in turn, read as hexadecimal: 20 is the length of the
    // record's own colour, abcdef is the second colour with length 30, and the unreadable zz gives
    // colour 0 with length 40.
    r.VariegationData = "1,20,abcdef,30,zz,40";
    r.MaterialType = 3;
    r.ThreadWeight = 2;
    const Qh4::CEmbThread thread = ThreadData::ToEmbThread(r);
    EXPECT_EQ(thread.manufacturerName, r.ManufacturerName); // the full text, not the field
    EXPECT_EQ(thread.serialNumber, "Code-1");
    EXPECT_EQ(thread.blend, 1);
    EXPECT_EQ(thread.materialType, Qh4::MaterialType::MetallicNormal);
    EXPECT_EQ(thread.threadWeight, 25);
    const std::vector<Qh4::CEmbThread::RGB_Length> colours = {{0x123456, 0x20}, {0xABCDEF, 0x30}, {0, 0x40}};
    EXPECT_EQ(thread.colours, colours);

    // Colour counts outside 1 to 10 are clamped.
    r.NumberColours = 0;
    EXPECT_EQ(ThreadData::ToEmbThread(r).colours.size(), 1u);
    r.NumberColours = 99;
    EXPECT_EQ(ThreadData::ToEmbThread(r).colours.size(), 10u);
}

TEST(ThreadRecordConversion, VariegationFillsTheLegacyRecordUpToTenColours)
{
    ColourData data;
    data.colours[0] = 7;
    data.colours[5] = 99;
    data.colourCount = 2;
    std::string text = "0";
    // Twelve pairs of length 5 and colours 1 to 12 are more than the record holds: ten lengths and
    // colours 1 to 9 are taken and the surplus is ignored. The 99 at index 5 is overwritten with
    // 5.
    for (int i = 0; i < 12; ++i)
        text += ",5," + std::to_string(i + 1);
    ThreadData::FillVariegationFromString(data, text);
    EXPECT_EQ(data.colours[0], 7u);
    EXPECT_EQ(data.colourCount, 2u);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(data.colours[i], static_cast<std::uint32_t>(i)) << i;
    for (std::uint32_t length : data.lengths)
        EXPECT_EQ(length, 5u);

    // The empty item is passed over, so 3 becomes the first length. The second place, which the
    // text does not reach, gets length 10 and colour 0 instead of keeping 5 and 1 from the call
    // before.
    ThreadData::FillVariegationFromString(data, "1,,3");
    EXPECT_EQ(data.blended, 1);
    EXPECT_EQ(data.lengths[0], 3u);
    EXPECT_EQ(data.lengths[1], 10u);
    EXPECT_EQ(data.colours[1], 0u);
}

TEST(ThreadRecordConversion, TextFieldsAreCutAndAlwaysTerminated)
{
    char field[14];
    // Filled with a visible character, so that a missing terminator or leftover byte would show.
    std::memset(field, 'x', sizeof field);
    ThreadData::Private::U8ToWin1252("Crème €1 ☃", field);
    // The literal is split after \x80 because the following 1 would otherwise be read as another
    // hexadecimal digit.
    EXPECT_STREQ(field, "Cr\xE8me \x80" "1 ?");
    ThreadData::Private::U8ToWin1252("ABCDEFGHIJKLMNOPQ", field);
    // Seventeen letters into 14 bytes: thirteen fit before the zero.
    EXPECT_STREQ(field, "ABCDEFGHIJKLM");
    ThreadData::Private::U8ToWin1252("", field);
    // Compares all 14 bytes, so letters left from the call before would fail it.
    EXPECT_EQ(std::string(field, sizeof field), std::string(sizeof field, '\0'));
}
