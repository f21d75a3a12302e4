#pragma once
// Bead descriptions: a "bead" resource item read once for one language (names, tags,
// sizes with their 3D geometry and 2D pictures, default colour and size, material
// values), and its pictures tinted to a thread colour on demand.
#include "Fundamentals/Optional.h"
#include "Fundamentals/QorResources/QorResourceItem.h"
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::QorResources {

// A tinted 2D bead picture with the size it is drawn at and its centre.
struct CBead2D {
    float renderingSizeX = 1.0f;
    float renderingSizeY = 1.0f;
    int32_t imgCentreX = 0;
    int32_t imgCentreY = 0;
    Graphics::CColourMap32bit image;
};

class IBeadInfo {
public:
    // An operation bead descriptions do not offer.
    class NotSupported : public std::logic_error {
    public:
        NotSupported() : std::logic_error("not supported by bead descriptions") {}
        int code() const { return 0; }
    };

    virtual ~IBeadInfo();
    // Raises NotSupported.
    virtual std::string GetLanguageCode() const = 0;
    virtual std::string GetDisplayName() const = 0;
    virtual std::string GetTooltip() const = 0;
    virtual std::string GetBeadType() const = 0;
    virtual int GetDisplayOrder() const = 0;
    // The tags of the language (true) or the English ones (false).
    virtual std::vector<std::string> GetTags(bool localized) const = 0;
    virtual std::string GetUUID() const = 0;
    virtual std::string GetSurfaceImage() const = 0;
    // In the order of the descriptor.
    virtual std::vector<uint32_t> GetSortedAvailableSizes() const = 0;
    // 0x00BBGGRR.
    virtual uint32_t GetDefaultRGB() const = 0;
    virtual int GetDefaultSize() const = 0;
    virtual float GetBlendMultiplyOverlay() const = 0;
    virtual float GetBlendSolid() const = 0;
    virtual QorSoftware::optional<std::string> GetPathOfGeomFileForSize(uint32_t size) const = 0;
    // Null for a size without pictures or an unreadable picture. Colours are 0x00BBGGRR.
    virtual std::unique_ptr<CBead2D> GetColorizedBead2dImage_ABGR(uint32_t size, uint32_t colour) const = 0;
    virtual std::unique_ptr<Graphics::CColourMap32bit> GetColorizedThumbnail_ABGR(uint32_t size, uint32_t colour,
                                                                                  bool topDown) const = 0;
    std::unique_ptr<CBead2D> GetColorizedBead2dImage(uint32_t size, uint32_t colour) const
    {
        return GetColorizedBead2dImage_ABGR(size, colour);
    }
    std::unique_ptr<Graphics::CColourMap32bit> GetColorizedThumbnail(uint32_t size, uint32_t colour, bool topDown) const
    {
        return GetColorizedThumbnail_ABGR(size, colour, topDown);
    }
    // The stone and pearl size names of round hot-fix beads; empty otherwise.
    virtual std::string GetSizeExtString(uint32_t size) const = 0;
};

// Raises IItem::NotFoundException when a required value is missing, the JSON node's
// error for a missing "defaultRGB", and the conversion's error for a size that is
// not an integer. File names that would leave the item's folder are not taken.
std::unique_ptr<IBeadInfo> ExtractBeadInfo(const IItem& item, const std::string& language);

} // namespace QorSoftware::QorResources
