#include "EmbroideryEditing/LocalizedString.h"

#include "Fundamentals/TextEncodings.h"

#include <mutex>

namespace QorSoftware::EmbroideryEditing {

namespace {

std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

LocalizationFactory& Factory()
{
    static LocalizationFactory factory;
    return factory;
}

} // namespace

std::wstring GetLocalizedString(Localization::StringID id)
{
    std::unique_ptr<Localization::ILocalization> localization;
    {
        std::unique_lock<std::mutex> lock(FactoryMutex());
        if (Factory()) {
            localization = Factory()();
        } else {
            lock.unlock();
            localization = Localization::MakeDefaultOSLocalization();
        }
    }
    if (!localization)
        return {};
    return Utf8ToUtf16(localization->GetLocalizedString(id));
}

void SetLocalizationFactory(LocalizationFactory factory)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = std::move(factory);
}

} // namespace QorSoftware::EmbroideryEditing
