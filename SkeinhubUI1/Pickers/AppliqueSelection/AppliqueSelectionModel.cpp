#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/Textures/Textures.h"

#include <algorithm>
#include <cmath>
#include <limits>

using QorSoftware::CommonTypes::SizeF;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;

namespace {

// The picture's size in pixels, read within the picture reader's limits; none for bytes
// that are not a picture.
std::optional<SizeF> PictureSize(const AppliqueSelectionModel::Bytes& bytes)
{
    if (!bytes || bytes->empty() || bytes->size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    QorSoftware::Graphics::DIB_ARGB dib;
    if (!QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes->data(), uint32_t(bytes->size()), dib) ||
        dib.width == 0 || dib.height == 0)
        return std::nullopt;
    return SizeF{float(dib.width), float(dib.height)};
}

bool IsUsableSize(const SizeF& s)
{
    return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0;
}

} // namespace

AppliqueData AppliqueSelectionModel::NewAppliqueData()
{
    AppliqueData data;
    data.type = AppliqueType::QuickApplique;
    data.quickAppliqueColor = {250, 250, 240};
    data.quickAppliqueTexture = AppliqueData::TextureType::Aida;
    data.renderingSize = {1.0f, 1.0f};
    return data;
}

AppliqueSelectionModel::AppliqueSelectionModel(const AppliqueData& data, std::optional<SizeF> imageRenderingSizeOverride)
    : m_data(data)
{
    if (imageRenderingSizeOverride && IsUsableSize(*imageRenderingSizeOverride))
        m_override = imageRenderingSizeOverride;
    switch (data.type) {
    case AppliqueType::FabricApplique:
        m_kind = kFabric;
        m_angle = std::lround(data.rotation / 10.0);
        m_recordRotation = data.rotation;
        m_uuid = data.fabricUUID;
        if (data.imageData && !data.imageData->empty())
            m_fabricPicture = data.imageData;
        break;
    case AppliqueType::PictureApplique:
        m_kind = kPicture;
        if (data.imageData && !data.imageData->empty())
            m_picture = data.imageData;
        break;
    case AppliqueType::CutOutApplique:
        m_kind = kCutout;
        break;
    case AppliqueType::QuickApplique:
        m_kind = kQuickColor;
        m_texture = int64_t(data.quickAppliqueTexture);
        m_color = data.quickAppliqueColor;
        break;
    default:
        break;
    }
}

void AppliqueSelectionModel::SetFabricAngle(int64_t degrees)
{
    m_angle = degrees;
    m_recordRotation.reset();
}

void AppliqueSelectionModel::SetFabricUUID(std::string uuid)
{
    if (uuid != m_uuid)
        m_fabricPicture.reset();
    m_uuid = std::move(uuid);
}

AppliqueSelectionModel::Bytes AppliqueSelectionModel::GetAppliqueImage() const
{
    switch (m_kind) {
    case kQuickColor: {
        QorSoftware::Graphics::CColourMap32bit tile;
        const uint32_t bgr = uint32_t(m_color.red) | uint32_t(m_color.green) << 8 | uint32_t(m_color.blue) << 16;
        const auto texture = m_texture >= 0 && m_texture < kTextureCount ? QorSoftware::Graphics::FabricTypes(m_texture)
                                                                         : QorSoftware::Graphics::FabricTypes(0);
        QorSoftware::Graphics::MakeTexture(tile, bgr, texture);
        const auto size = tile.GetSize();
        if (size.width <= 0 || size.height <= 0)
            return nullptr;
        auto png = QorSoftware::Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
            uint32_t(size.width), uint32_t(size.height), reinterpret_cast<const uint8_t*>(tile.GetData()),
            uint32_t(size.width) * 4, false, {});
        if (png.empty())
            return nullptr;
        return std::make_shared<const std::vector<uint8_t>>(std::move(png));
    }
    case kFabric:
        return m_fabricPicture;
    case kPicture:
        return m_picture;
    default:
        return nullptr;
    }
}

std::optional<SizeF> AppliqueSelectionModel::TileRenderingSize() const
{
    std::optional<SizeF> size;
    if (m_override) {
        size = m_override;
    } else if (auto pixels = PictureSize(GetAppliqueImage())) {
        const float scale = kTenthsPerInch / kPointsPerInch;
        size = SizeF{pixels->width * scale, pixels->height * scale};
    }
    if (!size)
        return std::nullopt;
    // A 0.1 mm tile would be drawn millions of times on a page.
    return SizeF{std::max(size->width, kMinTileTenths), std::max(size->height, kMinTileTenths)};
}

AppliqueData AppliqueSelectionModel::GetAppliqueData() const
{
    AppliqueData data = m_data;
    switch (m_kind) {
    case kQuickColor: data.type = AppliqueType::QuickApplique; break;
    case kFabric: data.type = AppliqueType::FabricApplique; break;
    case kPicture: data.type = AppliqueType::PictureApplique; break;
    case kCutout: data.type = AppliqueType::CutOutApplique; break;
    default: break;
    }
    data.quickAppliqueTexture = AppliqueData::TextureType(uint8_t(m_texture));
    data.quickAppliqueColor = m_color;
    data.rotation = m_recordRotation ? *m_recordRotation : uint16_t(m_angle * 10);
    data.fabricUUID = m_uuid;
    if (auto image = GetAppliqueImage()) {
        // A texture is written as PNG; a fabric or picture keeps its own file's format.
        const auto format = QorSoftware::Graphics::RecogniseImageFileFormat(image->data(), image->size());
        if (format == QorSoftware::Graphics::ImageFileFormat::Png)
            data.imageType = AppliqueData::ImageType::Png;
        else if (format == QorSoftware::Graphics::ImageFileFormat::Jpeg)
            data.imageType = AppliqueData::ImageType::Jpeg;
        data.imageData = std::move(image);
        if (m_kind == kFabric)
            if (auto tile = TileRenderingSize())
                data.renderingSize = *tile;
    } else {
        data.imageData.reset();
    }
    return data;
}

bool AppliqueSelectionModel::PropertiesAreEqual(const AppliqueSelectionModel& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case kCutout: return true;
    case kFabric: return m_angle == other.m_angle && m_uuid == other.m_uuid;
    case kQuickColor: return m_color == other.m_color && m_texture == other.m_texture;
    default: return false;
    }
}

void AppliqueSelectionModel::CopyPropertiesFrom(const AppliqueSelectionModel& other)
{
    if (PropertiesAreEqual(other))
        return;
    m_kind = other.m_kind;
    m_color = other.m_color;
    m_texture = other.m_texture;
    SetFabricAngle(other.m_angle);
    SetFabricUUID(other.m_uuid);
    if (!m_fabricPicture)
        m_fabricPicture = other.m_fabricPicture;
    m_picture = other.m_picture;
}

AppliqueSelectionModel::Swatches AppliqueSelectionModel::SwatchesAfterChoosing(const AppliqueSelectionModel& chosen,
                                                                               const Swatches& older)
{
    Swatches swatches{std::make_shared<AppliqueSelectionModel>(chosen.GetAppliqueData())};
    for (const auto& swatch : older) {
        if (swatches.size() == kSwatchCount)
            break;
        if (swatch && !swatch->PropertiesAreEqual(*swatches.front()))
            swatches.push_back(swatch);
    }
    return swatches;
}
