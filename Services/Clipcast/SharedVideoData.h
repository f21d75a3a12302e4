#pragma once
// One video job as the design player and the 3D view hand it to the video maker: a
// keyed archive whose root holds the job dictionary under "qorclipcastv1", read into
// the record the encoders and the properties work from. Hand-over files live in the
// program's own runtime folder, private to the user; only those are removed after
// reading, never a design file the user opened.
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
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
// A slider at least this far along means the whole design.
constexpr float kSliderAtEnd = 0.99999f;

// The conversions of the job's entries: a number (AsBool_, AsFloat_) or a point value
// (AsPoint_); anything else, an absent entry included, throws BadTypeException.
struct BadTypeException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct AsBool_ {};
struct AsFloat_ {};
struct AsPoint_ {};
bool operator|(const QorPlatform::Foundation::Value* entry, AsBool_);
float operator|(const QorPlatform::Foundation::Value* entry, AsFloat_);
SharedVideoDataPoint operator|(const QorPlatform::Foundation::Value* entry, AsPoint_);

// The first sub-design of a container given as bytes; empty for no bytes, a failed
// load or a container without sub-designs.
std::shared_ptr<Qh4::IEmbSubDesign> GrabFirstDesignFromData(const std::vector<uint8_t>* data);

// Fills `job` from the archive bytes; false (and `job` untouched) when the bytes are no
// hand-over archive or a needed entry is missing or of the wrong kind.
bool ReadSharedVideoData(std::span<const uint8_t> bytes, SharedVideoData& job);

// The archive a design player writes for a job: title, design, decorations and the
// slider position. Nothing when the design cannot be saved.
std::optional<std::vector<uint8_t>> ArchiveDesignPlayerJob(const SharedVideoData& job);

// $XDG_RUNTIME_DIR/qorclipcast, made private to the user when missing; empty when the
// runtime folder is unknown.
std::string HandOverFolder();
// Stores the archive there under a new name, mode 0600; the path, or empty.
std::string StoreHandOverArchive(std::span<const uint8_t> bytes);
// How a path named to the program stands to the hand-over folder: an entry of it (the
// path's own folder is that folder; the entry itself is not followed) that is a regular
// file of this user and so may be removed once its video is made; an entry that is
// anything else (a link, another user's file), refused; or no entry of it at all, which
// is never removed, even when it leads into the folder.
enum class HandOverEntry { None, Own, Refused };
HandOverEntry ClassifyHandOverEntry(const std::string& path);

} // namespace QorSoftware::Clipcast
