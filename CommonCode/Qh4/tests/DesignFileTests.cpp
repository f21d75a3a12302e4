/*
 * Saves designs to bytes or a file, loads them back and compares stitches, colours, texts, hoop
 * data and status codes. Qh4DesignData is the in-memory side, and the container bytes are the form
 * that the tests cut short, corrupt or pin with digests. Code 1 means success and negative codes
 * name a failure; a failed load leaves no sub-designs behind. The set of flippable hoops is shared
 * by the whole program and decides whether hoop sides survive loading, so a test that changes it
 * has to restore it.
 */
#include "Fundamentals/Json/JsonParser.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/IOConversion.h"

#include "RichDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::EmbIO;
using CommonTypes::PointI;

namespace {

std::vector<uint8_t> SaveBytes(const Qh4DesignData& d,
                               EOverwriteQh4DesignDataCountsAndBounds option = OverwriteCountsAndBounds)
{
    std::vector<uint8_t> bytes;
    // EXPECT is used because ASSERT needs a function that returns void; after a failed save the
    // bytes are still returned and the test goes on, marked as failed.
    EXPECT_EQ(Save(bytes, d, option).Code(), 1);
    return bytes;
}

// A null notes pointer sets no text at all, while "" sets an empty one; the notation test needs
// that difference.
std::shared_ptr<CEmbSubDesign> Simple(std::initializer_list<PointI> points, const char* notes = nullptr)
{
    auto d = Qh4Test::MakeStitchedDesign(points);
    if (notes)
        d->SetDesignText(EmbTextType::Notes, optional<std::string>(notes));
    return d;
}

// The sub-design as the container holds it: the records compare field by field.
libQh4::SubDesign AsRecord(const std::shared_ptr<IEmbSubDesign>& d)
{
    libQh4::SubDesign r;
    IOConversion::ConvertSubDesign(d, r, true);
    return r;
}

void ExpectSameStitches(const IEmbSubDesign& a, const IEmbSubDesign& b)
{
    // Equal counts come first because the loop uses the same index on both sides. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(a.GetStitchCount(), b.GetStitchCount());
    for (unsigned i = 0; i < a.GetStitchCount(); ++i) {
        const CEmbStitch sa = a.GetStitchAt(i), sb = b.GetStitchAt(i);
        EXPECT_EQ(sa.stitchType, sb.stitchType) << i;
        EXPECT_EQ(sa.pt, sb.pt) << i;
        if (auto* stop = dynamic_cast<const StopData*>(sa.GetEmbStitchData())) {
            auto* other = dynamic_cast<const StopData*>(sb.GetEmbStitchData());
            ASSERT_TRUE(other) << i;
            EXPECT_EQ(stop->text, other->text);
        }
        if (auto* app = dynamic_cast<const AppliqueData*>(sa.GetEmbStitchData())) {
            auto* other = dynamic_cast<const AppliqueData*>(sb.GetEmbStitchData());
            ASSERT_TRUE(other) << i;
            EXPECT_EQ(app->type, other->type);
            EXPECT_EQ(app->shapes, other->shapes);
            EXPECT_EQ(app->imageType, other->imageType);
            EXPECT_EQ(app->fabricUUID, other->fabricUUID);
            EXPECT_EQ(*app->imageData, *other->imageData);
        }
    }
}

} // namespace

TEST(Qh4DesignData, NotationJoinsTextsAndAlwaysHasTwoBlocks)
{
    Qh4DesignData d;
    d.info.notation.blocks = {{2, "tag"}};
    // The empty text and the null sub-design add neither text nor a separator, so "a" and "b\nc"
    // end up next to each other.
    d.subDesigns = {Simple({{0, 0}}, "a"), Simple({{0, 0}}, ""), Simple({{0, 0}}, "b\nc"), nullptr};
    d.CalculateNotation();
    ASSERT_EQ(d.info.notation.blocks.size(), 2u);
    EXPECT_EQ(d.info.notation.blocks[0].type, 0);
    // Texts are joined with a newline, so a line break inside a text becomes U+2028 (E2 80 A8) to
    // stay distinguishable. The literal is split before "c" because c is a hex digit and would be
    // taken into the \xA8 escape.
    EXPECT_EQ(d.info.notation.blocks[0].text,
              "a\nb\xE2\x80\xA8"
              "c");
    EXPECT_EQ(d.info.notation.blocks[1].type, 1);
    EXPECT_EQ(d.info.notation.blocks[1].text, "");
}

TEST(Qh4DesignData, FlippableHoopSet)
{
    const std::string special = "BCMolne_240x150_Special_Techniques_Hoop";
    EXPECT_TRUE(Qh4DesignData::IsFlippableHoopID(special));
    Qh4DesignData::AddFlippableHoopID("mine");
    EXPECT_TRUE(Qh4DesignData::IsFlippableHoopID("mine"));
    Qh4DesignData::RemoveFlippableHoopID("mine");
    EXPECT_FALSE(Qh4DesignData::IsFlippableHoopID("mine"));
    Qh4DesignData::RemoveFlippableHoopID(special);
    EXPECT_FALSE(Qh4DesignData::IsFlippableHoopID(special));
    // Puts the built-in hoop back, since the set outlives this test and
    // HoopSidesSurviveOnlyForFlippableHoops needs that name in it.
    Qh4DesignData::AddFlippableHoopID(special);
}

TEST(Qh4DesignData, CountsAndBoundsSkipNullAndCutTo16Bits)
{
    libQh4::Info info;
    // The three points give one colour and two counted stitches. The right side wraps from 70000
    // to 4464 instead of stopping at the 16-bit limit.
    SetupQh4DesignDataInfoCountsAndBounds({nullptr, Simple({{0, 0}, {70000, 5}, {-3, 9}})}, info);
    EXPECT_EQ(info.SubDesignCount, 1);
    EXPECT_EQ(info.StitchCount, 2u);
    EXPECT_EQ(info.ColourCount, 1u);
    EXPECT_EQ(info.BoundingBox, (libQh4::Qh4Rect{-3, 0, int16_t(70000 - 65536), 9}));
}

TEST(DesignFile, RichDesignRoundTripsAndSavesToTheSameBytes)
{
    const Qh4DesignData original = Qh4Test::MakeRichDesign();
    const auto bytes = SaveBytes(original);
    Qh4DesignData loaded;
    ASSERT_EQ(Load(bytes, loaded).Code(), 1);
    ASSERT_EQ(loaded.subDesigns.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ExpectSameStitches(*original.subDesigns[i], *loaded.subDesigns[i]);
        // Colour blocks are compared in their container form, which holds what the file stores for
        // them.
        EXPECT_EQ(AsRecord(original.subDesigns[i]).colourBlocks, AsRecord(loaded.subDesigns[i]).colourBlocks);
        EXPECT_EQ(original.subDesigns[i]->GetGroupId(), loaded.subDesigns[i]->GetGroupId());
        EXPECT_EQ(original.subDesigns[i]->GetHoopSide(), loaded.subDesigns[i]->GetHoopSide());
        EXPECT_EQ(original.subDesigns[i]->GetType(), loaded.subDesigns[i]->GetType());
    }
    // Line breaks of texts become U+2028 in the file.
    EXPECT_EQ(loaded.subDesigns[0]->GetDesignText(EmbTextType::Notes, optional<std::wstring>(std::wstring(L"\r\n"))),
              "line one\r\nline two");
    EXPECT_EQ(*loaded.hoop, *original.hoop);
    EXPECT_EQ(*loaded.background, *original.background);
    EXPECT_EQ(*loaded.splitting, *original.splitting);
    EXPECT_EQ(loaded.info.SubDesignCount, 2);
    // Saving the loaded design again must give identical bytes, which also catches stored values
    // that the comparisons above do not look at.
    EXPECT_EQ(SaveBytes(loaded), bytes);
}

TEST(DesignFile, EveryPrefixAndSeededByteFlipsGiveAStatus)
{
    const auto bytes = SaveBytes(Qh4Test::MakeRichDesign());
    // Runs from the empty prefix up to one byte short of the file. A cut must end in a status,
    // either with both sub-designs present or with none, not with a partly filled design.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + n);
        Qh4DesignData d;
        const LoadSaveStatus status = Load(prefix, d);
        // Only a cut just after the sub-designs chunk still reads.
        if (status)
            EXPECT_TRUE(d.subDesigns.size() == 2) << n;
        else
            EXPECT_TRUE(d.subDesigns.empty()) << n;
    }
    // A fixed seed makes a failing round repeatable; the round number in the message identifies
    // it.
    std::mt19937 random(20261218);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> flipped = bytes;
        const int flips = 1 + int(random() % 4);
        // The mask is 1 + random() % 255, so between 1 and 255 and not zero: a flip really changes
        // the byte it hits.
        for (int k = 0; k < flips; ++k)
            flipped[random() % flipped.size()] ^= uint8_t(1 + random() % 255);
        // The status is ignored on purpose, since a flipped byte may or may not matter; the load
        // just has to return without crashing or throwing.
        Qh4DesignData d;
        (void)Load(flipped, d);
        std::string json;
        libQh4::BufferStreamRO stream(flipped.data(), flipped.size());
        // Whatever dumps is JSON our parser reads, corrupt texts included.
        if (DumpToJson(stream, json)) {
            EXPECT_NO_THROW(Json::Parse(json)) << round;
        }
    }
}

TEST(DesignFile, EntryPointEdgeCases)
{
    Qh4DesignData d;
    EXPECT_EQ(Load(std::vector<uint8_t>{}, d).Code(), -2);
    EXPECT_TRUE(d.subDesigns.empty());
    EXPECT_EQ(Load(std::wstring(L"/nonexistent/dir/x.qh4"), d).Code(), -6);

    Qh4DesignData source;
    source.subDesigns = {Simple({{0, 0}, {5, 5}}), nullptr, Simple({{1, 1}})};
    source.info.SubDesignCount = 77;
    const auto bytes = SaveBytes(source);
    // Saving writes the corrected count 2 to the bytes but leaves the caller's own info at 77.
    EXPECT_EQ(source.info.SubDesignCount, 77);
    libQh4::Info info;
    EXPECT_EQ(Load(bytes, info).Code(), 1);
    EXPECT_EQ(info.SubDesignCount, 2);
    libQh4::Info asHeld;
    // With this option the wrong count 77 goes into the file as it is, which shows that loading an
    // Info reports stored counts and does not recount.
    const auto kept = SaveBytes(source, DoNotOverwriteCountsAndBounds);
    EXPECT_EQ(Load(kept, asHeld).Code(), 1);
    EXPECT_EQ(asHeld.SubDesignCount, 77);

    ASSERT_TRUE(Load(bytes, d));
    ASSERT_TRUE(Load(bytes, d));
    // Loading adds to the sub-designs already in the target, so two loads of two give four.
    // Callers who reuse a design must empty it first.
    EXPECT_EQ(d.subDesigns.size(), 4u);

    // Without a decoding function the load has to fail before it tries a call, because calling an
    // empty std::function throws.
    Qh4InBase64 none{"abc", {}};
    EXPECT_FALSE(Load(none));
    bool called = false;
    Qh4InBase64 empty{"abc", [&](std::string) {
                          called = true;
                          return std::vector<uint8_t>{};
                      }};
    EXPECT_FALSE(Load(empty));
    EXPECT_TRUE(called);
    // The decoder ignores its text and hands back the saved bytes, so what is tested is the path
    // from decoder to loader, not base64 itself.
    Qh4InBase64 good{"x", [&](std::string) { return bytes; }};
    auto loaded = Load(good);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->subDesigns.size(), 2u);
}

TEST(DesignFile, SavingIntoAFullVectorLeavesOnlyTheContainer)
{
    Qh4DesignData d;
    d.subDesigns = {Simple({{0, 0}, {5, 5}})};
    std::vector<uint8_t> bytes(5000, 1); // a stale tail would read as splitting data
    ASSERT_TRUE(Save(bytes, d, OverwriteCountsAndBounds));
    EXPECT_EQ(bytes, SaveBytes(d));
    Qh4DesignData back;
    EXPECT_EQ(Load(bytes, back).Code(), 1);
    EXPECT_FALSE(back.splitting);
}

TEST(DesignFile, HoopSidesSurviveOnlyForFlippableHoops)
{
    Qh4DesignData d;
    auto sub = Simple({{0, 0}});
    sub->SetHoopSide(EmbHoopSide::Second);
    d.subDesigns = {sub};
    // The first name is in the flippable set and the second is not. The same sub-design on the
    // second side therefore keeps its side in one file and returns to First in the other.
    for (const char* id : {"BCMolne_240x150_Special_Techniques_Hoop", "plain"}) {
        d.hoop = std::make_shared<libQh4::Hoop>(libQh4::Hoop{id, "", 0, 1, 1});
        Qh4DesignData back;
        ASSERT_TRUE(Load(SaveBytes(d), back));
        EXPECT_EQ(back.subDesigns[0]->GetHoopSide(),
                  std::string(id) == "plain" ? EmbHoopSide::First : EmbHoopSide::Second);
    }
}

TEST(DesignFile, FailedSaveAndLoadReportAndLeaveTheOldFile)
{
    const auto dir = std::filesystem::temp_directory_path() / "qh4_design_file_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "d.qh4").wstring();
    ASSERT_TRUE(Save(path, std::vector<std::shared_ptr<IEmbSubDesign>>{Simple({{0, 0}, {9, 9}})}));
    Qh4DesignData back;
    ASSERT_EQ(Load(path, back).Code(), 1);
    // Saving a bare list of sub-designs stores no hoop, background or notation, but the bounds are
    // still worked out from the stitches.
    EXPECT_FALSE(back.hoop);
    EXPECT_FALSE(back.background);
    EXPECT_TRUE(back.info.notation.blocks.empty());
    EXPECT_EQ(back.info.BoundingBox, (libQh4::Qh4Rect{0, 0, 9, 9}));

    // A stop text the container cannot hold refuses the save; the old file stays.
    auto bad = Simple({{0, 0}});
    CEmbStitch stop(PointI{0, 0}, EmbStitchType::Stop, true, true);
    stop.stitchData = std::make_unique<StopData>(std::string(70000, 'x'));
    bad->AddStitch(stop);
    EXPECT_EQ(Save(path, std::vector<std::shared_ptr<IEmbSubDesign>>{bad}).Code(), -4);
    std::vector<std::shared_ptr<IEmbSubDesign>> list;
    // The refused save used the same path, so a successful load here means it did not leave a
    // truncated or half-written file in place.
    ASSERT_EQ(Load(path, list).Code(), 1);
    EXPECT_EQ(list.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(DesignFile, LoadThatLosesStitchesFails)
{
    Qh4DesignData d;
    d.subDesigns = {Simple({{0, 0}, {5, 5}, {10, 10}})};
    auto bytes = SaveBytes(d);
    // The last four bytes are the block's stitch code: make its second command invalid.
    bytes[bytes.size() - 2] = 0x80;
    bytes[bytes.size() - 1] = 0x02;
    Qh4DesignData back;
    // The invalid command makes the block yield fewer stitches than its count promises, and that
    // difference has to fail the load instead of giving a shortened design.
    EXPECT_EQ(Load(bytes, back).Code(), -2);
    EXPECT_TRUE(back.subDesigns.empty());
}

// A digest of the container written for the rich design: a trip-wire for changes to
// the byte layer, beside the field-by-field expectations above.
TEST(DesignFile, RichDesignBytesArePinned)
{
    const auto bytes = SaveBytes(Qh4Test::MakeRichDesign());
    // Each byte is XORed in and the result multiplied, wrapping at 64 bits, so the digest depends
    // on the order of the bytes as well as their values. A change to MakeRichDesign alters it just
    // as a change to the layout does.
    unsigned long long h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    EXPECT_EQ(bytes.size(), 2712u);
    EXPECT_EQ(h, 0x21aef80cb3cc7144ull);
}

namespace {

// Seeded sub-designs with long moves, stops with texts, trims, hidden and unselected
// stitches and many colour blocks.
Qh4DesignData MakeSeededDesign(int stitches, int subDesigns, uint32_t seed)
{
    std::mt19937 rng(seed);
    Qh4DesignData d;
    for (int s = 0; s < subDesigns; ++s) {
        auto sub = std::make_shared<CEmbSubDesign>();
        int x = 0, y = 0;
        for (int i = 0; i < stitches / subDesigns; ++i) {
            const uint32_t r = rng();
            // True for i = 0 as well, so a sub-design opens with a colour change. At 15000 entries
            // per sub-design this makes ten colour blocks.
            if (i % 1500 == 0) {
                sub->AddColourStitch(MakeEmbThread(uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), 40,
                                                   MaterialType(r % 11), "M", std::to_string(r % 1000), "n"),
                                     {x, y});
                continue;
            }
            // One entry in 50 may move up to 3000 units per axis, the others up to 60. The
            // remainder covers 0 to 2 * step, and subtracting step centres it on zero.
            const int step = r % 50 == 0 ? 3000 : 60;
            x += int(rng() % (2 * step + 1)) - step;
            y += int(rng() % (2 * step + 1)) - step;
            // Keeps the walk within 16-bit coordinates, so the stored bounds do not wrap as they
            // do in the counts test.
            x = std::clamp(x, -20000, 20000);
            y = std::clamp(y, -20000, 20000);
            // Kinds 1 to 4 are rare special stitches: a trim, two that each clear one flag, and a
            // stop with text. Long moves occur where r % 50 is 0, so they do not fall on these
            // kinds. The order of the rng calls is part of the pinned result.
            const uint32_t kind = r % 200;
            CEmbStitch st(PointI{x, y}, kind == 1 ? EmbStitchType::Trim : EmbStitchType::Stitch, kind != 2, kind != 3);
            if (kind == 4) {
                st.stitchType = EmbStitchType::Stop;
                st.stitchData = std::make_unique<StopData>("stop " + std::to_string(i));
            }
            sub->AddStitch(std::move(st));
        }
        d.subDesigns.push_back(sub);
    }
    return d;
}

} // namespace

// Digests of the container written for a large seeded design and of everything loaded
// back from it (every stitch with its flags and stop text, and the loaded design saved
// again), so that faster save and load paths keep every byte and value.
TEST(DesignFile, LargeSeededDesignIsPinned)
{
    const auto bytes = SaveBytes(MakeSeededDesign(60000, 4, 77));
    // hb covers the saved bytes and hl the loaded values, so a mismatch tells whether the writer
    // or the reader changed.
    unsigned long long hb = 1469598103934665603ull, hl = hb;
    const auto add = [](unsigned long long& h, const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= static_cast<const uint8_t*>(p)[i];
            h *= 1099511628211ull;
        }
    };
    add(hb, bytes.data(), bytes.size());
    Qh4DesignData loaded;
    ASSERT_EQ(Load(bytes, loaded).Code(), 1);
    for (const auto& sub : loaded.subDesigns) {
        for (unsigned i = 0; i < sub->GetStitchCount(); ++i) {
            const CEmbStitch s = sub->GetStitchAt(i);
            // The values are copied into an array of 32-bit integers, so the digest does not
            // depend on padding or on how CEmbStitch is laid out.
            const int32_t v[5] = {s.pt.x, s.pt.y, int32_t(s.stitchType), s.selected, s.visible};
            add(hl, v, sizeof v);
            if (auto* stop = dynamic_cast<const StopData*>(s.GetEmbStitchData()))
                add(hl, stop->text.data(), stop->text.size());
        }
    }
    EXPECT_EQ(SaveBytes(loaded), bytes);
    EXPECT_EQ(bytes.size(), 129757u);
    EXPECT_EQ(hb, 0xd747d50904f695e1ull);
    EXPECT_EQ(hl, 0x59c2afec10a4724aull);
}
