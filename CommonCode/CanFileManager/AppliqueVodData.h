#pragma once
// The appliqué settings of objects: the kind of fabric laid on a piece, how its tile
// is placed and turned, the picture bytes and the generated colour tile.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/IO/BaseArchiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

class IKeyValueTreeWriter;

enum class AppliqueType : uint8_t { FabricApplique = 0, PictureApplique = 1, CutOutApplique = 2, QuickApplique = 3 };
enum class AppliqueImageType : uint8_t { Type0 = 0, Type1 = 1, Type2 = 2 };

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

class ColouredFabricData {
public:
    SharedBytes tilePicture;
    uint32_t colour = 0x0080FFAA; // 0x00BBGGRR
    uint32_t fabricKind = 7;
    bool generate = true;

    // With the generate flag set, renders the tile as PNG again on every call.
    SharedBytes GetImageBytes();
};

class AppliqueVodData {
public:
    QorSoftware::CommonTypes::PointI tilePoint{0, 0};
    AppliqueType appliqueType = AppliqueType::QuickApplique;
    QorSoftware::CommonTypes::SizeF tileRenderSize{1000.0f, 1000.0f};
    int32_t fabricRotation = 0;
    ColouredFabricData colourTile;
    AppliqueImageType imageType = AppliqueImageType::Type0;
    std::string fabricUUID;
    SharedBytes pictureBytes;

    QorSoftware::CommonTypes::PointI GetTileBitmapPoint() const { return tilePoint; }
    void SetTileBitmapPoint(QorSoftware::CommonTypes::PointI p) { tilePoint = p; }
    // Everything but the tile point; the picture bytes are shared.
    void CopyProperties(const AppliqueVodData& other);
    // The rendered colour tile for a quick appliqué, else the picture bytes.
    SharedBytes SharedImageBytes() const;
};

// A picture count beyond the bytes left throws Archivers::ReadRanOutOfBytes before
// anything is allocated; a count of 0 keeps the picture already held.
void ReadAppliqueData(QorSoftware::CBaseArchiver& ar, AppliqueVodData& data);
// Throws std::length_error for a fabric identifier over 65,535 bytes, before writing.
void WriteAppliqueData(QorSoftware::CBaseArchiver& ar, const AppliqueVodData& data);

// The appliqué keys of an object's description, in the current scope.
void WriteKeyValueAplq(IKeyValueTreeWriter& writer, const AppliqueVodData& data);

} // namespace ShapeListObjects
