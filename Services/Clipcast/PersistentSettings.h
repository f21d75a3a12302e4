#pragma once
// The video maker's remembered choices, kept in the user-interface library's settings
// store.
#include "SkeinhubUI1/Core/PersistentSettings.h"

#include <string>

namespace QorSoftware::Clipcast {

using ExportEmbroideryOSX::IPersistentSettings;
using ExportEmbroideryOSX::MakeSettingsOnSharedPlist;

// The user-interface library's domain, where the video window keeps its choices.
constexpr const char kQorUiFrameworkDomain[] = "com.skeinhub.dirozarida1.qoruiframework";
// The video maker's own preferences ("QorClipcastEncodingRates", the help addresses).
constexpr const char kClipcastDomain[] = "com.skeinhub.dirozarida1.qorclipcast";

constexpr const char kSpeed[] = "QorClipcastSpeed";
constexpr const char kSize[] = "QorClipcastSize";
constexpr const char kQuality[] = "QorClipcastQuality";
constexpr const char kCreatedBy[] = "QorClipcastCreatedBy";
constexpr const char kLastChosenExtension[] = "QorClipcastLastChosenExtension";

constexpr int kDefaultSpeed = 16;
constexpr int kDefaultSize = 2;    // 480p
constexpr int kDefaultQuality = 1; // medium
constexpr const char kDefaultCreatedBy[] = "Created By";
constexpr const char kDefaultExtension[] = "mp4";

// The stored choices, each brought back to its default when missing or out of range
// (a speed outside the six offered, a size outside 0..3, a quality outside 0..2).
struct StoredChoices {
    int speed = kDefaultSpeed;
    int size = kDefaultSize;
    int quality = kDefaultQuality;
    std::string createdBy = kDefaultCreatedBy;
    std::string lastChosenExtension = kDefaultExtension;
};
StoredChoices ReadStoredChoices(const IPersistentSettings* settings);
// What the start of an encoding stores.
void SaveChoices(const IPersistentSettings* settings, int speed, int size, int quality, const std::string* createdBy);

} // namespace QorSoftware::Clipcast
