// The preferences program as the settings tests need it: stores a background colour in
// the suite's defaults and broadcasts the change with the given text.
//   ui_core_config_poster <red> <green> <blue> <text>
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ColorArchive.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 1;
    const QorPlatform::Graphics::Color colour{std::atof(argv[1]), std::atof(argv[2]), std::atof(argv[3]), 1};
    QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
    if (!suite.SetObject(QORConfigureSettingsBase::kBackgroundColorKey,
                         QorPlatform::Foundation::Value(QorPlatform::Graphics::ArchiveColor(colour))) ||
        !suite.Synchronize())
        return 2;
    return QorPlatform::Foundation::PostDistributedNotification(QORConfigureSettingsBase::ChangeSignal(), argv[4]) ? 0 : 3;
}
