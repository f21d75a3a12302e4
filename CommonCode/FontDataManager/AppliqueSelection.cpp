/*
 * Converts the user's appliqué choice to the design record and back through one kind table, so
 * that both directions agree. Angles change unit on the way, and picture bytes are copied so that
 * neither side shares its buffer with the other.
 */
#include "FontDataManager/AppliqueSelection.h"

namespace QorSoftware {

namespace {

using Qh4::AppliqueType;

constexpr int kKindCount = 4;
// By kind index: the record's kind.
constexpr AppliqueType kRecordKind[kKindCount] = {AppliqueType::QuickApplique, AppliqueType::FabricApplique,
                                                  AppliqueType::PictureApplique, AppliqueType::CutOutApplique};
constexpr int kTenthsPerDegree = 10;

} // namespace

Qh4::AppliqueData AppliqueSelection::ToQh4AppliqueData() const
{
    Qh4::AppliqueData data;
    if (kindIndex < 0 || kindIndex >= kKindCount)
        return data;
    data.type = kRecordKind[kindIndex];
    data.quickAppliqueColor = quickColour;
    data.quickAppliqueTexture = Qh4::AppliqueData::TextureType(uint8_t(quickTexture));
    // 45 degrees become 450 tenths. The 16-bit field holds whole degrees from 0 to 6553.
    data.rotation = uint16_t(rotation * kTenthsPerDegree);
    data.fabricUUID = fabricId;
    data.renderingSize = {factors[0], factors[1]};
    if (picture)
        data.imageData = std::make_shared<const std::vector<uint8_t>>(*picture);
    return data;
}

void AppliqueSelection::FromQh4AppliqueData(const Qh4::AppliqueData& data)
{
    const auto kind = uint32_t(data.type);
    if (kind >= uint32_t(kKindCount))
        return;
    // The reverse lookup in the table that ToQh4AppliqueData indexes.
    for (int i = 0; i < kKindCount; ++i)
        if (kRecordKind[i] == data.type)
            kindIndex = i;
    quickColour = data.quickAppliqueColor;
    quickTexture = int(uint8_t(data.quickAppliqueTexture));
    // Integer division drops the tenths: 455 becomes 45, which would go back out as 450.
    rotation = data.rotation / kTenthsPerDegree;
    fabricId = data.fabricUUID;
    factors[0] = data.renderingSize.width;
    factors[1] = data.renderingSize.height;
    if (data.imageData)
        picture = std::make_shared<std::vector<uint8_t>>(*data.imageData);
}

} // namespace QorSoftware
