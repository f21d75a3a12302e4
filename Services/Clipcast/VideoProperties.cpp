/*
 * Turns a choice of speed, size, quality and file name into the settings of a video, and works out
 * its length and estimated file size. VideoWriterPropertiesWith comes first: JobTimeline and
 * DetermineDuration take its result. JobTimeline builds the frames, from the life-view animation
 * or the design's stitches, and DetermineDuration divides their count by the frame rate. Those
 * seconds and the bit rate are what the two text functions format. No function here keeps state
 * between calls.
 */
#include "Services/Clipcast/VideoProperties.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Services/Clipcast/PersistentSettings.h"
#include "SkeinhubUI1/LifeView/LifeViewWC.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace QorSoftware::Clipcast {

namespace {

// One row of low, medium and high for each size, from 1080p down to 360p. The order must match
// ESize and EQuality, because the index is size * 3 + quality: 480p medium is 2 * 3 + 1 = 7, which
// gives 1000.
constexpr EncodingRates kBuiltInRates{3000, 4500, 6000, 1500, 2500, 4000, 500, 1000, 2000, 400, 750, 1000};
constexpr int32_t kBitsPerKilobit = 1000;
constexpr double kBytesPerMegabyte = 1e6;
constexpr int kSecondsPerMinute = 60;

} // namespace

bool IsOfferedSpeed(int64_t speed)
{
    // The elements are compared as 64-bit values, so a huge number such as 4294967297 is rejected
    // instead of being narrowed to 1.
    return std::find(kOfferedSpeeds.begin(), kOfferedSpeeds.end(), speed) != kOfferedSpeeds.end();
}

const char* SizeName(int size)
{
    switch (size) {
    case Size1080p: return "1080p";
    case Size720p: return "720p";
    case Size480p: return "480p";
    default: return "360p";
    }
}

const char* QualityName(int quality)
{
    switch (quality) {
    case QualityMedium: return "medium";
    case QualityHigh: return "high";
    default: return "low";
    }
}

EncodingRates EncodingRateTable(const std::optional<std::string>& override)
{
    EncodingRates table = kBuiltInRates;
    if (!override)
        return table;
    std::vector<std::string> fields;
    size_t start = 0;
    // Empty fields are kept, so a comma after the twelfth number makes thirteen fields and the
    // whole override is ignored.
    for (;;) {
        const size_t comma = override->find(',', start);
        fields.push_back(override->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() != table.size())
        return table;
    for (size_t i = 0; i < fields.size(); ++i) {
        const char* text = fields[i].c_str();
        char* end = nullptr;
        // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
        // reject a good field.
        errno = 0;
        const long v = std::strtol(text, &end, 10);
        // The upper limit is 2147483, so that the later multiplication by 1000 still fits in 32
        // bits. Text after the digits is accepted: "750k" counts as 750. A bad field ends the
        // loop, so the entries before it stay replaced and the rest keep their built-in rates.
        if (end == text || errno == ERANGE || v < INT32_MIN / kBitsPerKilobit || v > INT32_MAX / kBitsPerKilobit)
            break;
        table[i] = int32_t(v);
    }
    return table;
}

std::optional<std::string> StoredEncodingRates()
{
    const QorPlatform::Foundation::UserDefaults defaults(kClipcastDomain);
    const auto v = defaults.ObjectForKey("QorClipcastEncodingRates");
    // A missing override comes back as nullopt, which EncodingRateTable answers with the built-in
    // rates.
    if (const std::string* s = v.String())
        return *s;
    return std::nullopt;
}

std::pair<int32_t, int32_t> FrameSize(int size)
{
    switch (size) {
    case Size1080p: return {1920, 1080};
    case Size720p: return {1280, 720};
    case Size480p: return {854, 480};
    default: return {640, 360};
    }
}

VideoWriterPropertiesEx VideoWriterPropertiesWith(const VideoChoices& c)
{
    if (c.speed <= 0)
        throw std::invalid_argument("the speed must be above 0");
    // Both indexes must be in range before the table lookup below, where they have to give a
    // position from 0 to 11.
    const int size = c.size >= 0 && c.size < kSizeCount ? c.size : kDefaultSize;
    const int quality = c.quality >= 0 && c.quality < kQualityCount ? c.quality : kDefaultQuality;
    VideoWriterPropertiesEx p;
    std::tie(p.width, p.height) = FrameSize(size);
    const EncodingRates rates = EncodingRateTable(c.encodingRates);
    p.bitrate = rates[size_t(size * kQualityCount + quality)] * kBitsPerKilobit;
    p.framesPerSecond = kVideoFramesPerSecond;
    p.speedFactor = c.speed;
    p.watermarked = true;
    std::string extension = std::filesystem::path(c.filename).extension().string();
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char can hold in a non-ASCII name.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    p.containerFormat = extension.find("mov") != std::string::npos
                            ? QorPlatform::Video::VideoWriterProperties::QuickTimeMovie()
                            : QorPlatform::Video::VideoWriterProperties::MPEG4();
    p.isMyDemo = c.isMyDemo ? 1 : 0;
    p.createdByText = c.createdBy;
    p.titleText = c.videoTitle;
    p.withBanner = !p.createdByText.empty() || !p.titleText.empty();
    p.cutOutFill.colour = kCutOutGreen;
    p.cutOutFill.texture = -1;
    return p;
}

StitchAlgorithms::EmbroideryVideoTimeline JobTimeline(const SharedVideoData& job,
                                                      const VideoWriterPropertiesEx& p,
                                                      optional<float> sliderPosition)
{
    using namespace StitchAlgorithms;
    if (p.speedFactor <= 0 || p.framesPerSecond <= 0)
        throw std::invalid_argument("the speed and the frame rate must be above 0");
    // The life-view branch returns before the stitch limit and the slider, so neither the design
    // nor sliderPosition affects its length.
    if (job.isLifeviewNotDesignPlayer)
        return MakeLifeviewTimeline(uint32_t(p.framesPerSecond), double(p.speedFactor),
                                    LifeviewDemoDuration(p.isMyDemo != 0), p.withBanner);
    if (job.design && job.design->GetStitchCount() > kMostDesignStitches)
        throw std::length_error("the design has more than " + std::to_string(kMostDesignStitches) + " stitches");
    auto timeline = MakeEmbroideryVideoTimeline(uint32_t(p.framesPerSecond), double(p.speedFactor), job.design,
                                                job.decorations, p.withBanner, p.watermarked);
    if (sliderPosition) {
        optional<EmbroideryVideoTimeline> reference;
        // The cut is measured against a timeline at speed 1 and without a banner. When the video
        // itself runs at speed 1, no reference is built and the filter gets a null pointer. The
        // optional is declared outside this condition so that it outlives the call that takes its
        // address.
        if (p.speedFactor != 1)
            reference = MakeEmbroideryVideoTimeline(kReferenceFramesPerSecond, 1.0, job.design, job.decorations,
                                                    false, p.watermarked);
        FilterPartialEmbroideryVideoTimeline(timeline, *sliderPosition, reference ? &*reference : nullptr);
    }
    return timeline;
}

float DetermineDuration(const SharedVideoData& job, const VideoWriterPropertiesEx& p, optional<float> sliderPosition)
{
    const auto timeline = JobTimeline(job, p, sliderPosition);
    // JobTimeline has already thrown for a frame rate of 0 or less, so the division is defined.
    // For example, 450 frames at 30 a second last 15 seconds.
    return float(timeline.frames.size()) / float(p.framesPerSecond);
}

std::string TotalDurationText(float seconds)
{
    // To the nearest second; minutes and seconds both come from that whole number.
    const long whole = seconds > 0 ? std::lround(double(seconds)) : 0;
    char text[48];
    // Rounding before the split keeps the seconds below 60: 59.6 becomes 60 and prints "1m 0s",
    // not "0m 60s".
    std::snprintf(text, sizeof text, "%ldm %lds", whole / kSecondsPerMinute, whole % kSecondsPerMinute);
    return text;
}

std::string EstimatedFileSizeText(float seconds, int32_t bitrate)
{
    // The product is taken in double, since 60 seconds at 1000000 bits a second would already be
    // inexact or too large in narrower types for longer videos. That example gives 7500000 bytes,
    // "7.5MB".
    const double bytes = std::trunc(double(seconds) * double(bitrate) / 8.0);
    char text[48];
    std::snprintf(text, sizeof text, "%.1fMB", bytes / kBytesPerMegabyte);
    return text;
}

float LifeviewDemoDuration(bool myDemo)
{
    // The flight the 3D view will play: the user's recording when there is a usable one.
    return QorLifeViewWC::getLifeviewDemoDuration(myDemo);
}

} // namespace QorSoftware::Clipcast
