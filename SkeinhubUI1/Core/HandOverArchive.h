#pragma once
// One video job as the design player and the 3D view hand it to the video maker: a
// keyed archive whose root holds the job dictionary under "qorclipcastv1", stored in a
// runtime folder private to the user.
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class BitmapImageRep;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware::Clipcast {

struct SharedVideoDataPoint {
    double x = 0, y = 0;
    friend bool operator==(const SharedVideoDataPoint&, const SharedVideoDataPoint&) = default;
};

using Picture = std::shared_ptr<const QorPlatform::Graphics::BitmapImageRep>;

struct SharedVideoDataBackgroundQuad {
    Picture appliqueImage; // empty when absent or undecodable
    std::array<SharedVideoDataPoint, 4> quad;
};

struct SharedVideoDataBackgroundTiled {
    Picture appliqueImage;
    SharedVideoDataPoint topLeft;
    float width = 0, height = 0, rotationDegrees = 0;
};

struct SharedVideoData {
    bool isLifeviewMyDemo = false;
    bool isLifeviewNotDesignPlayer = false;
    bool hoopIsInNatural = false; // not carried by the archive
    std::string videoTitle;
    std::shared_ptr<const Qh4::IEmbSubDesign> design;
    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> decorations;
    optional<SharedVideoDataBackgroundQuad> backgroundQuad;
    optional<SharedVideoDataBackgroundTiled> backgroundTiled;
    optional<float> designPlayerSliderPosition;
};

constexpr const char kHandOverRootKey[] = "qorclipcastv1";

// The archive a design player or the 3D view writes for a job: title, design,
// decorations and the slider position, or the 3D view's demo and backgrounds. Nothing
// when the design cannot be saved.
__attribute__((visibility("default"))) std::optional<std::vector<uint8_t>> ArchiveDesignPlayerJob(const SharedVideoData& job);

// $XDG_RUNTIME_DIR/qorclipcast, made private to the user when missing; empty when the
// runtime folder is unknown.
std::string HandOverFolder();
// Stores the archive there under a new name, mode 0600; the path, or empty.
__attribute__((visibility("default"))) std::string StoreHandOverArchive(std::span<const uint8_t> bytes);
} // namespace QorSoftware::Clipcast
