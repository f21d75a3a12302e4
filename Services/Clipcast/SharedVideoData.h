#pragma once
// Reading the video job that the design player and the 3D view hand to the video maker
// (written by the user-interface library) into the record the encoders and the
// properties work from. Only hand-over files are removed after reading, never a design
// file the user opened.
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/Value.h"
#include "SkeinhubUI1/Core/HandOverArchive.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::Clipcast {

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

// How a path named to the program stands to the hand-over folder: an entry of it (the
// path's own folder is that folder; the entry itself is not followed) that is a regular
// file of this user and so may be removed once its video is made; an entry that is
// anything else (a link, another user's file), refused; or no entry of it at all, which
// is never removed, even when it leads into the folder.
enum class HandOverEntry { None, Own, Refused };
HandOverEntry ClassifyHandOverEntry(const std::string& path);

} // namespace QorSoftware::Clipcast
