// Speed, size and quality into properties; lengths, estimates and the stored choices.
#include "Services/Clipcast/PersistentSettings.h"
#include "Services/Clipcast/VideoProperties.h"

#include "Platform/Foundation/UserDefaults.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace QorSoftware;
using namespace QorSoftware::Clipcast;
using namespace QorSoftware::Services::Testing;

namespace {

// The user's folders point into a folder of the test's own.
class OwnConfig : public ::testing::Test {
protected:
    // Paths derived from XDG_CONFIG_HOME land in the temporary folder, so tests that save settings
    // neither read nor change the ones of the user running them.
    void SetUp() override
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // The text is copied at once, because the pointer from getenv may no longer be valid after
        // the setenv below.
        if (old)
            saved = old;
        ::setenv("XDG_CONFIG_HOME", t.path().c_str(), 1);
    }
    // An empty saved value stands for a variable that was not set, so it is removed again instead
    // of being left pointing into the temporary folder.
    void TearDown() override
    {
        if (saved.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    }
    TempFolder t;
    std::string saved;
};

} // namespace

TEST(VideoProperties, ChoicesBecomeTheWritersProperties)
{
    VideoChoices c;
    c.speed = 2;
    c.size = Size720p;
    c.quality = QualityHigh;
    c.filename = "/videos/Flower.MOV";
    const auto p = VideoWriterPropertiesWith(c);
    EXPECT_EQ(p.framesPerSecond, 30);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    // The bit rate comes from the table of kilobits per second, three qualities to a size: size 1,
    // quality 2 gives entry 1 * 3 + 2 = 5, which is 4000, times 1000.
    EXPECT_EQ(p.bitrate, 4000000);
    EXPECT_EQ(p.containerFormat, QorPlatform::Video::VideoWriterProperties::QuickTimeMovie());
    EXPECT_EQ(p.speedFactor, 2);
    EXPECT_TRUE(p.watermarked);
    EXPECT_FALSE(p.withBanner); // no creator, no title
    EXPECT_EQ(p.cutOutFill.colour, 0x00FF00u);
    EXPECT_EQ(p.cutOutFill.texture, -1);
    // MPEG-4 is what a name gets when its ending is not the QuickTime one, even with no ending;
    // the .MOV above also shows that case does not matter.
    for (const char* name : {"/v/a.mp4", "/v/noextension", "/v/a.mpg"}) {
        c.filename = name;
        EXPECT_EQ(VideoWriterPropertiesWith(c).containerFormat, QorPlatform::Video::VideoWriterProperties::MPEG4());
    }
    // A title alone is enough for the banner; the creator is still empty here.
    c.videoTitle = "Title";
    EXPECT_TRUE(VideoWriterPropertiesWith(c).withBanner);
    const struct {
        int size;
        int width, height;
    } sizes[] = {{0, 1920, 1080}, {1, 1280, 720}, {2, 854, 480}, {3, 640, 360}};
    for (const auto& s : sizes) {
        c.size = s.size;
        const auto q = VideoWriterPropertiesWith(c);
        EXPECT_EQ(q.width, s.width);
        EXPECT_EQ(q.height, s.height);
    }
}

// Size 7 is treated as 2 and quality -1 as 1, giving table entry 2 * 3 + 1 = 7, or 1000 kbps.
// Speed has no such fallback: zero and negative values throw.
TEST(VideoProperties, OutOfRangeChoicesFallBackAndNoSpeedIsRefused)
{
    VideoChoices c;
    c.size = 7;
    c.quality = -1;
    const auto p = VideoWriterPropertiesWith(c);
    EXPECT_EQ(p.width, 854);             // 480p
    EXPECT_EQ(p.bitrate, 1000 * 1000);   // medium
    c.speed = 0;
    EXPECT_THROW(VideoWriterPropertiesWith(c), std::invalid_argument);
    c.speed = -4;
    EXPECT_THROW(VideoWriterPropertiesWith(c), std::invalid_argument);
}

TEST(VideoProperties, TheRateTableCanBeReplacedByTwelveNumbers)
{
    const auto builtIn = EncodingRateTable(std::nullopt);
    EXPECT_EQ(builtIn, (EncodingRates{3000, 4500, 6000, 1500, 2500, 4000, 500, 1000, 2000, 400, 750, 1000}));
    VideoChoices c;
    c.size = Size360p;
    c.quality = QualityMedium;
    c.encodingRates = "1,2,3,4,5,6,7,8,9,10,11,12";
    // Size 3 at medium quality is entry 3 * 3 + 1 = 10, the eleventh number, so 11 kbps becomes
    // 11000 bits per second.
    EXPECT_EQ(VideoWriterPropertiesWith(c).bitrate, 11000);
    // Eleven fields are one too few, so the whole text is ignored and not even its first numbers
    // are used.
    EXPECT_EQ(EncodingRateTable("1,2,3,4,5,6,7,8,9,10,11"), builtIn);
    auto firstOnly = builtIn;
    firstOnly[0] = 9;
    // Reading stops at the first field that is not a number: the 9 before it is kept, and the
    // valid numbers after it are not taken.
    EXPECT_EQ(EncodingRateTable("9,x,3,4,5,6,7,8,9,10,11,12"), firstOnly);
    EXPECT_EQ(EncodingRateTable(" 9,,3,4,5,6,7,8,9,10,11,12"), firstOnly); // an empty field counts
    auto zero = builtIn;
    zero[0] = 0;
    // Text after a number is ignored, so "0 kbps" gives 0. The second field is too large for a
    // 32-bit int and stops the reading just as "x" does.
    EXPECT_EQ(EncodingRateTable("0 kbps,99999999999,3,4,5,6,7,8,9,10,11,12"), zero);
}

TEST(VideoProperties, LengthAndSizeEstimates)
{
    EXPECT_EQ(TotalDurationText(1800 / 30.0f), "1m 0s");
    // 60 s at 4,000,000 bits per second is 240,000,000 bits, or 30,000,000 bytes, shown in
    // megabytes of a million bytes.
    EXPECT_EQ(EstimatedFileSizeText(60.0f, 4000000), "30.0MB");
    // To the nearest second, minutes and seconds from the same whole number.
    EXPECT_EQ(TotalDurationText(61.2f), "1m 1s");
    EXPECT_EQ(TotalDurationText(64.23f), "1m 4s");
    // Rounding comes before the split into minutes: 59.6 becomes 60 and then 1m 0s, where rounding
    // the seconds alone would show 0m 60s.
    EXPECT_EQ(TotalDurationText(59.6f), "1m 0s");
    EXPECT_EQ(TotalDurationText(0.4f), "0m 0s");
    EXPECT_EQ(TotalDurationText(0), "0m 0s");
    EXPECT_EQ(EstimatedFileSizeText(60.0f, 0), "0.0MB");

    SharedVideoData job;
    job.design = Blocks(2);
    VideoChoices c;
    c.speed = 4;
    const auto p = VideoWriterPropertiesWith(c);
    const auto timeline = StitchAlgorithms::MakeEmbroideryVideoTimeline(30, 4.0, job.design, nullptr, false, true);
    // The length is the number of timeline frames over the 30 frames per second; the empty last
    // argument asks for the whole design.
    EXPECT_FLOAT_EQ(DetermineDuration(job, p, {}), float(timeline.frames.size()) / 30.0f);
    // Part-way: shorter, and at speed 1 the same cut without a reference timeline.
    EXPECT_LT(DetermineDuration(job, p, 0.5f), DetermineDuration(job, p, {}));
    c.speed = 1;
    const auto p1 = VideoWriterPropertiesWith(c);
    // Not const, because the filter below shortens this timeline in place.
    auto whole = StitchAlgorithms::MakeEmbroideryVideoTimeline(30, 1.0, job.design, nullptr, false, true);
    StitchAlgorithms::FilterPartialEmbroideryVideoTimeline(whole, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(DetermineDuration(job, p1, 0.5f), float(whole.frames.size()) / 30.0f);
}

TEST_F(OwnConfig, StoredChoicesFallBackWhenMissingMistypedOrOutOfRange)
{
    auto settings = MakeSettingsOnSharedPlist(kQorUiFrameworkDomain);
    StoredChoices fresh = ReadStoredChoices(settings.get());
    EXPECT_EQ(fresh.speed, 16);
    EXPECT_EQ(fresh.size, 2);
    EXPECT_EQ(fresh.quality, 1);
    EXPECT_EQ(fresh.createdBy, "Created By");
    EXPECT_EQ(fresh.lastChosenExtension, "mp4");
    // Null settings are allowed and give the defaults.
    EXPECT_EQ(ReadStoredChoices(nullptr).speed, 16);

    const std::string credit = "Anna";
    SaveChoices(settings.get(), 4, 1, 2, &credit);
    settings->SetS(kLastChosenExtension, "mov");
    const auto other = MakeSettingsOnSharedPlist(kQorUiFrameworkDomain); // another window, same domain
    StoredChoices stored = ReadStoredChoices(other.get());
    EXPECT_EQ(stored.speed, 4);
    EXPECT_EQ(stored.size, 1);
    EXPECT_EQ(stored.quality, 2);
    EXPECT_EQ(stored.createdBy, "Anna");
    EXPECT_EQ(stored.lastChosenExtension, "mov");
    // An empty credit is a choice of its own: the banner then has no second line.
    const std::string none;
    SaveChoices(settings.get(), 4, 1, 2, &none);
    EXPECT_EQ(ReadStoredChoices(other.get()).createdBy, "");

    // Values of the wrong type or out of range are written past SaveChoices, and each falls back
    // by itself to its default.
    settings->SetS(kSpeed, "fast");
    settings->SetI(kCreatedBy, 5);
    settings->SetI(kSize, 12);
    settings->SetI(kQuality, -1);
    stored = ReadStoredChoices(settings.get());
    EXPECT_EQ(stored.speed, 16);
    EXPECT_EQ(stored.createdBy, "Created By");
    EXPECT_EQ(stored.size, 2);
    EXPECT_EQ(stored.quality, 1);
    // A speed must be more than positive: 3 is refused while 4 was accepted above. The comma
    // expression stores the bad value before it is read back.
    for (int bad : {0, -2, 3})
        EXPECT_EQ((settings->SetI(kSpeed, bad), ReadStoredChoices(settings.get()).speed), 16) << bad;
    // A number stored as text still reads as an integer, unlike "fast" above.
    settings->SetS(kSpeed, "8");
    EXPECT_EQ(settings->GetI(kSpeed), std::optional<int64_t>(8));
    EXPECT_FALSE(settings->GetS(kSpeed + std::string("x")));
}
