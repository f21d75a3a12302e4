/*
 * Renders, copies, stores and describes appliqué settings. The binary writer and reader handle the
 * same fields in the same order, ending in a byte count and the picture, so a change to one needs
 * the same change in the other. The colour tile's picture is not stored: only its colour and
 * fabric kind are, and the image is rendered from them on request.
 */
#include "CanFileManager/AppliqueVodData.h"

#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/StringArchive.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/Textures/Textures.h"

#include <limits>
#include <stdexcept>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;

SharedBytes ColouredFabricData::GetImageBytes()
{
    if (generate) {
        QorSoftware::Graphics::CColourMap32bit image;
        QorSoftware::Graphics::MakeTexture(image, colour, QorSoftware::Graphics::FabricTypes(uint16_t(fabricKind)));
        QorSoftware::Archivers::MemoryStreamRW stream;
        // The held picture is replaced only when the PNG was written; after a failure the previous
        // one is returned.
        if (QorSoftware::Graphics::SaveAsPng(image, stream, {}))
            tilePicture = std::make_shared<const std::vector<uint8_t>>(stream.GetBytes());
    }
    return tilePicture;
}

void AppliqueVodData::CopyProperties(const AppliqueVodData& other)
{
    // The whole-object assignment overwrites the tile point too, so it is put aside first and
    // restored afterwards.
    const auto point = tilePoint;
    *this = other;
    tilePoint = point;
}

SharedBytes AppliqueVodData::SharedImageBytes() const
{
    if (appliqueType == AppliqueType::QuickApplique) {
        // Rendering stores its result in the tile, so a copy is used to leave this const object
        // unchanged. The copy is dropped afterwards, and the next call renders again.
        ColouredFabricData tile = colourTile;
        return tile.GetImageBytes();
    }
    return pictureBytes;
}

void WriteAppliqueData(CBaseArchiver& ar, const AppliqueVodData& d)
{
    // Refused before anything is written, so a save fails rather than store a cut name.
    if (d.fabricUUID.size() > std::numeric_limits<uint16_t>::max())
        throw std::length_error("fabric identifier longer than 65,535 bytes");
    ar << d.fabricRotation;
    WritePoint(ar, d.tilePoint);
    ar << uint8_t(d.appliqueType) << d.tileRenderSize.width << d.tileRenderSize.height << uint8_t(d.imageType);
    QorSoftware::WriteStdStringAsCountAndBytes16(ar, d.fabricUUID);
    ar << d.colourTile.colour << uint16_t(d.colourTile.fabricKind);
    // Pictures are stored for these two types only; a picture held by another type is left out and
    // a count of 0 written in its place.
    const bool withPicture = (d.appliqueType == AppliqueType::FabricApplique ||
                              d.appliqueType == AppliqueType::PictureApplique) &&
                             d.pictureBytes;
    if (!withPicture) {
        ar << uint32_t(0);
        return;
    }
    ar << uint32_t(d.pictureBytes->size());
    ar.Write(d.pictureBytes->size(), d.pictureBytes->data());
}

void ReadAppliqueData(CBaseArchiver& ar, AppliqueVodData& d)
{
    ar.Ri32(d.fabricRotation, true);
    d.tilePoint = ReadPoint(ar);
    ar.ReadViaTmp<uint8_t>(d.appliqueType, true);
    ar.ReadT(d.tileRenderSize.width, true);
    ar.ReadT(d.tileRenderSize.height, true);
    ar.ReadViaTmp<uint8_t>(d.imageType, true);
    d.fabricUUID = QorSoftware::ReadStdStringAsCountAndBytes16(ar, true);
    ar.ReadT(d.colourTile.colour, true);
    uint16_t kind = 0;
    ar.ReadT(kind, true);
    d.colourTile.fabricKind = kind;
    // The flag is not in the stream; setting it makes the tile render from the colour and kind
    // just read.
    d.colourTile.generate = true;
    uint32_t n = 0;
    ar.ReadT(n, true);
    if (n == 0)
        return;
    if (n > ar.BytesRemaining())
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    // The bytes go into a new buffer that is handed over only once complete, so a short read
    // leaves the old picture in place. The fields read before it have already changed by then.
    auto bytes = std::make_shared<std::vector<uint8_t>>(n);
    if (ar.Read(n, bytes->data()) != n)
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    d.pictureBytes = std::move(bytes);
}

void WriteKeyValueAplq(IKeyValueTreeWriter& writer, const AppliqueVodData& d)
{
    static const char* const kNames[] = {"FabricApplique", "PictureApplique", "CutOutApplique", "QuickApplique"};
    const auto t = size_t(d.appliqueType);
    // The reader turns a stored byte into the type without a range check, so a value of 4 or more
    // can arrive here and must not index the table.
    writer.WriteKeyValue("appliqueType", t < 4 ? kNames[t] : "???");
    if (!d.fabricUUID.empty())
        writer.WriteKeyValue("fabricUUID", d.fabricUUID);
    writer.WriteKeyValue("colourTileIndex", ToString(d.colourTile.fabricKind));
    writer.WriteKeyValue("rgbForColouredTile", ToString(d.colourTile.colour));
    writer.WriteKeyValue("fabricRotation", ToString(d.fabricRotation));
    writer.WriteKeyValue("tileRenderSize_x", ToString(d.tileRenderSize.width));
    writer.WriteKeyValue("tileRenderSize_y", ToString(d.tileRenderSize.height));
}

} // namespace ShapeListObjects
