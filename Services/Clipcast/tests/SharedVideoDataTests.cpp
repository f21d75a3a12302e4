// The hand-over archive read into the job record, and the hand-over folder.
#include "Services/Clipcast/SharedVideoData.h"

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace QorSoftware;
using namespace QorSoftware::Clipcast;
using namespace QorSoftware::Services::Testing;
using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;
using QorPlatform::Foundation::ValueDictionary;

namespace {

// Builds hand-over archives, reads them into job records, and checks which entries a job needs,
// which it can lack, and what a failed read leaves behind. Minimal gives a small job, a test adds
// or replaces entries, and the archive made from it goes to ReadSharedVideoData. The round-trip
// tests start from a record instead and let ArchiveDesignPlayerJob write the bytes. The folder
// test moves XDG_RUNTIME_DIR, which the whole process shares, to a temporary folder and puts it
// back at its end. The last test writes files only when an environment variable names a place for
// them.
std::vector<uint8_t> Archive(ValueDictionary job, const std::string& rootKey = kHandOverRootKey)
{
    // The job sits one level down, under the root key. With another key the archive is still well
    // formed, but the reader finds no job in it.
    return *QorPlatform::Foundation::ArchivedDataWithRootObject(ValueDictionary{{rootKey, Value(std::move(job))}});
}

// Holds just the kind and the title, the two plain entries whose wrong type fails the read further
// down. Whatever a test adds is then the only cause of a different result.
ValueDictionary Minimal()
{
    return {{"isLifeviewNotDesignPlayer", Value(false)}, {"videoTitle", Value("Flower")}};
}

// Saves the sub-designs as the bytes of one design container, the form in which mainDesign and
// decoDesign travel. A failed save marks the test as failed but still returns, because the ASSERT
// macros cannot be used in a function that returns a value.
std::vector<uint8_t> Container(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& subs)
{
    Qh4::Qh4DesignData data;
    data.subDesigns = subs;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Qh4::EmbIO::Save(bytes, data, Qh4::EmbIO::OverwriteCountsAndBounds));
    return bytes;
}

// One bead is enough: the tests compare the number of elements after a read, not the values of the
// bead.
std::shared_ptr<Qh4::RecreationParams::CEmbBeadParam> Beads()
{
    auto beads = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>();
    Qh4::RecreationParams::BeadsElement e;
    e.ElemType = 0;
    e.PtIndividual = {10, 20};
    e.BeadType = "round";
    e.Size = 30;
    e.Colour = {1, 2, 3};
    beads->elements.push_back(e);
    return beads;
}

} // namespace

// The optional parts are tested for absence, not for a default value, so a missing slider position
// stays distinct from a position of 0.
TEST(HandOverArchive, AMinimalJobReadsWithNothingOptional)
{
    SharedVideoData job;
    ASSERT_TRUE(ReadSharedVideoData(Archive(Minimal()), job));
    EXPECT_EQ(job.videoTitle, "Flower");
    EXPECT_FALSE(job.isLifeviewNotDesignPlayer);
    EXPECT_FALSE(job.isLifeviewMyDemo);
    EXPECT_FALSE(job.design);
    EXPECT_FALSE(job.decorations);
    EXPECT_FALSE(job.backgroundQuad);
    EXPECT_FALSE(job.backgroundTiled);
    EXPECT_FALSE(job.designPlayerSliderPosition);
}

// Each case changes one entry of a job that reads, so that entry alone decides the outcome. An
// optional plain entry of the wrong type is dropped, while a background that is there but
// incomplete fails the whole read.
TEST(HandOverArchive, OptionalEntriesAreReadOrIgnoredAndNeededOnesFailTheRead)
{
    // Where a case reads, the loop also expects the entry itself to be gone, so a new accepted
    // case needs a value the reader drops. A slider at 0.99999 or 1 counts as the end and leaves
    // no position; 0.5, tried after the loop, is kept.
    const struct {
        const char* what;
        const char* key;
        Value value;
        bool reads;
    } cases[] = {
        {"slider at its end", "designPlayerSliderPosition", Value(0.99999f), true},
        {"slider at 1", "designPlayerSliderPosition", Value(1.0), true},
        {"slider as text", "designPlayerSliderPosition", Value("half"), true},
        {"own demo as text", "isLifeviewMyDemo", Value("yes"), true},
        {"design as text", "mainDesign", Value("x"), true},
        {"design not a container", "mainDesign", Value(std::vector<uint8_t>{1, 2, 3}), true},
        {"title as a number", "videoTitle", Value(3), false},
        {"kind as text", "isLifeviewNotDesignPlayer", Value("no"), false},
        {"three quad points", "backgroundQuad",
         Value(ValueDictionary{{"quadPoints", Value(ValueArray{Value(Point{}), Value(Point{}), Value(Point{})})}}),
         false},
        {"tiles without a width", "backgroundTiled",
         Value(ValueDictionary{{"topLeft", Value(Point{})}, {"height", Value(1.0)}, {"rotationDegrees", Value(0)}}),
         false},
    };
    for (const auto& c : cases) {
        ValueDictionary d = Minimal();
        d[c.key] = c.value;
        SharedVideoData job;
        // No archive in the table holds this title, so finding it again after a failed read shows
        // that the caller's record was not touched.
        job.videoTitle = "before";
        EXPECT_EQ(ReadSharedVideoData(Archive(d), job), c.reads) << c.what;
        if (c.reads) {
            EXPECT_FALSE(job.designPlayerSliderPosition) << c.what;
            EXPECT_FALSE(job.isLifeviewMyDemo) << c.what;
            EXPECT_FALSE(job.design) << c.what;
        } else {
            EXPECT_EQ(job.videoTitle, "before") << c.what; // the earlier record stays
        }
    }
    SharedVideoData job;
    ValueDictionary d = Minimal();
    d["designPlayerSliderPosition"] = Value(0.5f);
    ASSERT_TRUE(ReadSharedVideoData(Archive(d), job));
    EXPECT_EQ(job.designPlayerSliderPosition, optional<float>(0.5f));
    // Three separate reasons to fail follow: a root key the reader does not look for, bytes that
    // are no archive, and an archive cut short.
    EXPECT_FALSE(ReadSharedVideoData(Archive(Minimal(), "qorclipcastv2"), job));
    EXPECT_FALSE(ReadSharedVideoData(std::vector<uint8_t>{'{', '}'}, job));
    // The first 40 bytes of a good archive open correctly, so the read has to notice the missing
    // rest. The temporary vector lives until the end of this statement, long enough for the string
    // to copy from it.
    const std::string damaged(reinterpret_cast<const char*>(Archive(Minimal()).data()), 40);
    EXPECT_FALSE(ReadSharedVideoData(std::vector<uint8_t>(damaged.begin(), damaged.end()), job));
}

TEST(HandOverArchive, DesignDecorationsAndBackgroundsComeThrough)
{
    // The two designs are made with different block counts, so a reader that joined them or took
    // the second would show in the stitch count.
    const auto first = Blocks(2), second = Blocks(1);
    auto beadCarrier = std::make_shared<Qh4::CEmbSubDesign>();
    beadCarrier->AddColourStitch(Thread(0, "Black"), {0, 0});
    beadCarrier->SetType(Qh4::EmbSubDesignType::Beads);
    // Beads travel inside a sub-design. The type and this record set the carrier apart from the
    // plain sub-design at the end of the test, which yields no decorations.
    beadCarrier->SetRecreationParams(Beads());
    ValueDictionary d = Minimal();
    d["mainDesign"] = Value(Container({first, second}));
    d["decoDesign"] = Value(Container({beadCarrier}));
    // All four corners are there, so the quad reads although its two picture bytes cannot be
    // decoded. With three corners the whole read fails, as in the table above.
    d["backgroundQuad"] = Value(ValueDictionary{
        {"appliqueImageData", Value(std::vector<uint8_t>{1, 2})},
        {"quadPoints",
         Value(ValueArray{Value(Point{10.5, -3.5}), Value(Point{1, 0}), Value(Point{1, 1}), Value(Point{0, 1})})}});
    // Width is a double, height a float and rotation an integer: the reader has to take each of
    // these kinds of number.
    d["backgroundTiled"] = Value(ValueDictionary{{"topLeft", Value(Point{2, 3})},
                                                 {"width", Value(4.0)},
                                                 {"height", Value(5.0f)},
                                                 {"rotationDegrees", Value(45)}});
    SharedVideoData job;
    ASSERT_TRUE(ReadSharedVideoData(Archive(d), job));
    ASSERT_TRUE(job.design);
    EXPECT_EQ(job.design->GetStitchCount(), first->GetStitchCount()); // the first sub-design only
    ASSERT_TRUE(job.decorations);
    EXPECT_EQ(job.decorations->elements.size(), 1u);
    ASSERT_TRUE(job.backgroundQuad);
    EXPECT_FALSE(job.backgroundQuad->appliqueImage); // undecodable picture: empty, still engaged
    EXPECT_EQ(job.backgroundQuad->quad[0], (SharedVideoDataPoint{10.5, -3.5}));
    ASSERT_TRUE(job.backgroundTiled);
    EXPECT_EQ(job.backgroundTiled->topLeft, (SharedVideoDataPoint{2, 3}));
    EXPECT_EQ(job.backgroundTiled->rotationDegrees, 45.0f);

    // A carrier without a bead record gives no decorations.
    auto plain = std::make_shared<Qh4::CEmbSubDesign>();
    plain->AddColourStitch(Thread(0, "Black"), {0, 0});
    d["decoDesign"] = Value(Container({plain}));
    // Reads into the record that already holds decorations. They must be gone afterwards, so a
    // successful read replaces the record and does not add to it.
    ASSERT_TRUE(ReadSharedVideoData(Archive(d), job));
    EXPECT_FALSE(job.decorations);
}

// The archive comes from the real writer here, so writer and reader must agree on keys and types.
// Designs are compared by stitch count and beads by their number.
TEST(HandOverArchive, ADesignPlayerJobRoundTrips)
{
    SharedVideoData job;
    job.videoTitle = "Rose";
    job.design = Blocks(3);
    job.decorations = Beads();
    // A quarter is exact as a float, so it can be compared for equality, and it lies well before
    // the end, where the position would be dropped.
    job.designPlayerSliderPosition = 0.25f;
    const auto bytes = ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(bytes);
    SharedVideoData back;
    ASSERT_TRUE(ReadSharedVideoData(*bytes, back));
    EXPECT_EQ(back.videoTitle, "Rose");
    ASSERT_TRUE(back.design);
    EXPECT_EQ(back.design->GetStitchCount(), job.design->GetStitchCount());
    ASSERT_TRUE(back.decorations);
    EXPECT_EQ(back.decorations->elements.size(), 1u);
    EXPECT_EQ(back.designPlayerSliderPosition, optional<float>(0.25f));
}

TEST(HandOverArchive, ALifeViewJobRoundTripsWithItsDemoAndBackgrounds)
{
    SharedVideoData job;
    job.isLifeviewNotDesignPlayer = true;
    job.isLifeviewMyDemo = true;
    job.videoTitle = "Rose";
    job.design = Blocks(2);
    // Four pixels of 32 bits make a row of 16 bytes, and two rows make the 32 bytes filled below.
    // Both backgrounds share this picture.
    auto picture = QorPlatform::Graphics::BitmapImageRep::Create(4, 2, 8, 4, true, false,
                                                                 QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 16, 32);
    std::fill(picture->BitmapData(), picture->BitmapData() + 32, uint8_t(200));
    // The corners all differ, so finding {10, 5} at index 2 shows that their order is kept.
    job.backgroundQuad = SharedVideoDataBackgroundQuad{picture, {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}}};
    job.backgroundTiled = SharedVideoDataBackgroundTiled{picture, {-3, 4}, 20, 30, 45};
    const auto bytes = ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(bytes);
    SharedVideoData back;
    ASSERT_TRUE(ReadSharedVideoData(*bytes, back));
    EXPECT_TRUE(back.isLifeviewNotDesignPlayer);
    EXPECT_TRUE(back.isLifeviewMyDemo);
    EXPECT_FALSE(back.decorations) << "no decorations, no decoDesign";
    ASSERT_TRUE(back.backgroundQuad);
    EXPECT_EQ(back.backgroundQuad->quad[2], (SharedVideoDataPoint{10, 5}));
    ASSERT_TRUE(back.backgroundQuad->appliqueImage);
    EXPECT_EQ(back.backgroundQuad->appliqueImage->PixelsWide(), 4);
    ASSERT_TRUE(back.backgroundTiled);
    EXPECT_EQ(back.backgroundTiled->topLeft, (SharedVideoDataPoint{-3, 4}));
    EXPECT_EQ(back.backgroundTiled->height, 30.0f);
    EXPECT_EQ(back.backgroundTiled->rotationDegrees, 45.0f);
    // A design player's job carries no backgrounds.
    job.isLifeviewNotDesignPlayer = false;
    // Only the kind has changed: both backgrounds are still set in the record, and the writer
    // leaves them out. A fresh record takes the result, so nothing from the earlier read can show.
    SharedVideoData player;
    ASSERT_TRUE(ReadSharedVideoData(*ArchiveDesignPlayerJob(job), player));
    EXPECT_FALSE(player.backgroundQuad);
    EXPECT_FALSE(player.backgroundTiled);
}

TEST(HandOverFolder, ArchivesArePrivateAndOnlyFilesInTheFolderCountAsHandOvers)
{
    TempFolder t;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because a later setenv may invalidate the text getenv pointed to. The pointer itself
    // is used afterwards only to tell an unset variable from an empty one.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", t.path().c_str(), 1);
    const std::vector<uint8_t> bytes{'a', 'b'};
    const std::string path = StoreHandOverArchive(bytes);
    ASSERT_FALSE(path.empty());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds. What is left must give access to
    // the owner alone, here for the file and below for the folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(HandOverFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(ClassifyHandOverEntry(path), HandOverEntry::Own);
    WriteBytes(t / "design.qh4", bytes);
    // The links are crossed: this one lies outside and leads in, the next lies inside and leads
    // out. Between them they show that the place of the entry counts, not the place of its target.
    std::filesystem::create_symlink(path, t / "link.qorclipcast");
    std::filesystem::create_symlink(t / "design.qh4", HandOverFolder() + "/inside.qorclipcast");
    // Dots in a path are resolved before the folder is compared: going up with ".." lands outside
    // and gives None, while "." stays inside and gives Own. A name in the folder with no file
    // behind it is None, not Refused.
    const struct {
        std::string path;
        HandOverEntry entry;
    } cases[] = {
        {t / "design.qh4", HandOverEntry::None},
        {HandOverFolder() + "/../design.qh4", HandOverEntry::None},
        {t / "missing", HandOverEntry::None},
        {HandOverFolder() + "/missing", HandOverEntry::None},
        // A link outside that leads in is not the folder's entry; a link in it is not ours.
        {t / "link.qorclipcast", HandOverEntry::None},
        {HandOverFolder() + "/inside.qorclipcast", HandOverEntry::Refused},
        {HandOverFolder() + "/./" + std::filesystem::path(path).filename().string(), HandOverEntry::Own},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyHandOverEntry(c.path), c.entry) << c.path;
    // Giving a file to another user takes root rights, so other users skip this part. The id 65534
    // only has to differ from root's 0.
    if (::geteuid() == 0) {
        // Another user's file in the folder is refused.
        WriteBytes(HandOverFolder() + "/theirs.qorclipcast", bytes);
        ASSERT_EQ(::chown((HandOverFolder() + "/theirs.qorclipcast").c_str(), 65534, 65534), 0);
        EXPECT_EQ(ClassifyHandOverEntry(HandOverFolder() + "/theirs.qorclipcast"), HandOverEntry::Refused);
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    // The folder is looked up anew at each call. Without the variable there is none, and even the
    // archive stored above, still on disk, is no longer an entry.
    EXPECT_EQ(HandOverFolder(), "");
    EXPECT_EQ(ClassifyHandOverEntry(path), HandOverEntry::None);
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
}

// QOR_CLIPCAST_SEED_DIR=<folder> writes hand-over archives there as fuzz seeds
// (handover_archive/): a plain job, one with decorations and no slider, and a cut one.
TEST(HandOverSeeds, WrittenWhenAsked)
{
    const char* dir = std::getenv("QOR_CLIPCAST_SEED_DIR");
    // An empty value counts as unset; otherwise the seeds would land in a handover_archive folder
    // below the current directory.
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_CLIPCAST_SEED_DIR is not set";
    const std::filesystem::path root = std::filesystem::path(dir) / "handover_archive";
    std::filesystem::create_directories(root);
    SharedVideoData job;
    job.videoTitle = "Rose";
    job.design = Blocks(1);
    job.designPlayerSliderPosition = 0.25f;
    const auto plain = ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(plain);
    // Clearing the position and the title turns the same record into the second seed. The first is
    // already bytes and does not change with it.
    job.designPlayerSliderPosition = {};
    job.videoTitle = "";
    const auto untitled = ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(untitled);
    // The cut seed is the first half of the plain one, rounded down: 401 bytes would give 200.
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"plain", *plain},
        {"untitled_whole", *untitled},
        {"cut", std::vector<uint8_t>(plain->begin(), plain->begin() + std::ptrdiff_t(plain->size() / 2))},
    };
    for (const auto& [name, bytes] : seeds)
        WriteBytes((root / name).string(), bytes);
}
