#pragma once
// The one place where the editing code turns a text identifier into a text.
#include "Localization/ILocalization.h"
#include "Localization/StringID.h"

#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

using LocalizationFactory = std::function<std::unique_ptr<Localization::ILocalization>()>;

// Empty when the text cannot be had. The built-in English table serves when no factory
// is installed.
std::wstring GetLocalizedString(Localization::StringID id);
// Installs the factory; an empty function removes it. The factory runs under a lock
// and must not ask for texts itself.
void SetLocalizationFactory(LocalizationFactory factory);

} // namespace QorSoftware::EmbroideryEditing
