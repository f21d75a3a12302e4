#include "SkeinhubUI1/Core/FrameworkEntry.h"

#include "Fundamentals/SettingsProvider/Singleton.h"

__attribute__((visibility("default"))) void
InitSettingsProvider_QorUIFramework(const QorSoftware::SettingsProvider::ISettingsProvider* provider)
{
    if (provider == nullptr)
        return;
    QorSoftware::SettingsProvider::Singleton::Lock lock;
    lock.set(*provider);
}
