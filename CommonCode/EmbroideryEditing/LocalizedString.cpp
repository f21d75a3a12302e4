/*
 * Looks up a text by its identifier through a replaceable factory kept in one shared slot. Every
 * lookup makes a localization object of its own, and the UTF-8 text is converted to UTF-16.
 */
#include "EmbroideryEditing/LocalizedString.h"

#include "Fundamentals/InstalledSlot.h"
#include "Fundamentals/TextEncodings.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

namespace {

InstalledSlot<LocalizationFactory>& Factory()
{
    // Built on first use, so installing a factory does not depend on static initialization order.
    static InstalledSlot<LocalizationFactory> slot;
    return slot;
}

} // namespace

std::wstring GetLocalizedString(Localization::StringID id)
{
    const LocalizationFactory factory = Factory().Get();
    const std::unique_ptr<Localization::ILocalization> localization =
        factory ? factory() : Localization::MakeDefaultOSLocalization();
    if (!localization)
        return {};
    return Utf8ToUtf16(localization->GetLocalizedString(id));
}

void SetLocalizationFactory(LocalizationFactory factory)
{
    Factory().Set(std::move(factory));
}

} // namespace QorSoftware::EmbroideryEditing
