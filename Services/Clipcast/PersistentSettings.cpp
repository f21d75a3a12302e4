#include "Services/Clipcast/PersistentSettings.h"

#include "Services/Clipcast/VideoProperties.h"

namespace QorSoftware::Clipcast {

StoredChoices ReadStoredChoices(const IPersistentSettings* settings)
{
    StoredChoices c;
    if (!settings)
        return c;
    if (const auto v = settings->GetI(kSpeed); v && IsOfferedSpeed(*v))
        c.speed = int(*v);
    if (const auto v = settings->GetI(kSize); v && *v >= 0 && *v < kSizeCount)
        c.size = int(*v);
    if (const auto v = settings->GetI(kQuality); v && *v >= 0 && *v < kQualityCount)
        c.quality = int(*v);
    if (const auto v = settings->GetS(kCreatedBy))
        c.createdBy = *v;
    if (const auto v = settings->GetS(kLastChosenExtension); v && (*v == "mp4" || *v == "mov"))
        c.lastChosenExtension = *v;
    return c;
}

void SaveChoices(const IPersistentSettings* settings, int speed, int size, int quality, const std::string* createdBy)
{
    if (!settings)
        return;
    if (createdBy)
        settings->SetS(kCreatedBy, *createdBy);
    settings->SetI(kSpeed, speed);
    settings->SetI(kSize, size);
    settings->SetI(kQuality, quality);
}

} // namespace QorSoftware::Clipcast
