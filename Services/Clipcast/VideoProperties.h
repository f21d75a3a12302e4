#pragma once
// Speed, size and quality turned into the properties of a video; its length from the
// same timeline the encoder builds, and the estimates shown before encoding.
#include "Fundamentals/Optional.h"
#include "Platform/Video/VideoWriter.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Services/Clipcast/SharedVideoData.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace QorSoftware::Clipcast {

enum ESize : int { Size1080p = 0, Size720p = 1, Size480p = 2, Size360p = 3 };
enum EQuality : int { QualityLow = 0, QualityMedium = 1, QualityHigh = 2 };
constexpr int kSizeCount = 4;
constexpr int kQualityCount = 3;
constexpr std::array<int, 6> kOfferedSpeeds{1, 2, 4, 8, 16, 32};
constexpr int32_t kVideoFramesPerSecond = 30;
// The reference timeline of a partial video: 25 frames a second at speed 1.
constexpr uint32_t kReferenceFramesPerSecond = 25;
constexpr uint32_t kCutOutGreen = 0x00FF00;
// Larger designs are refused before their timeline is built.
constexpr size_t kMostDesignStitches = 2'000'000;

bool IsOfferedSpeed(int64_t speed);
const char* SizeName(int size);       // "1080p" ... "360p"; "360p" for others
const char* QualityName(int quality); // "low", "medium", "high"; "low" for others

struct VideoWriterPropertiesEx : QorPlatform::Video::VideoWriterProperties {
    int32_t speedFactor = 1;
    bool withBanner = false;
    bool watermarked = false;
    uint8_t isMyDemo = 0;
    std::string createdByText;
    std::string titleText;
    Qh4::Drawing::CutOutFill cutOutFill;
};

using EncodingRates = std::array<int32_t, kSizeCount * kQualityCount>; // kilobits a second
// The built-in table, with the entries of a "QorClipcastEncodingRates" text of exactly
// twelve comma-separated integers put over it (up to the first that is not a number).
EncodingRates EncodingRateTable(const std::optional<std::string>& override);
// The stored override from the video maker's own preferences, when it is text.
std::optional<std::string> StoredEncodingRates();

// Width and height of a size index; 640 x 360 for any but 0..2.
std::pair<int32_t, int32_t> FrameSize(int size);

struct VideoChoices {
    int speed = 16;
    int size = 2;
    int quality = 1;
    std::string filename;  // its extension picks the container: "mov" in any case is QuickTime
    std::string createdBy; // empty: no creator line
    std::string videoTitle;
    bool isMyDemo = false;
    std::optional<std::string> encodingRates;
};

// Throws std::invalid_argument for a speed of 0 or less; a size or quality out of
// range falls back to the defaults (480p, medium).
VideoWriterPropertiesEx VideoWriterPropertiesWith(const VideoChoices& choices);

// The timeline the encoder makes: the life-view animation, or the design's stitch-out
// cut to start at the slider position. Throws std::length_error for a design of more
// than kMostDesignStitches stitches.
StitchAlgorithms::EmbroideryVideoTimeline JobTimeline(const SharedVideoData& job,
                                                      const VideoWriterPropertiesEx& properties,
                                                      optional<float> sliderPosition);
// Seconds: frames / frames per second, every frame counted.
float DetermineDuration(const SharedVideoData& job, const VideoWriterPropertiesEx& properties,
                        optional<float> sliderPosition);
// "%dm %ds" of the length rounded to the nearest second.
std::string TotalDurationText(float seconds);
// "%.1fMB" of seconds x bit rate / 8 bytes, the bytes truncated first.
std::string EstimatedFileSizeText(float seconds, int32_t bitrate);

// The 3D demo's length in seconds, as the 3D view will play it: the user's recording
// when asked for and usable, else the built-in flight.
float LifeviewDemoDuration(bool myDemo);

} // namespace QorSoftware::Clipcast
