#pragma once
// Reads the engine's shared texts by identifier: the built-in English table, or a
// translation hook that a program installs while it starts (asked first).
#include "Fundamentals/Optional.h"
#include "Localization/StringID.h"

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace QorSoftware::Localization {

enum class HookContext : int {
    EnglishTable = 1,
};

class ILocalization {
public:
    enum Round : int {
        None = 0,
        Up = 1,      // ceiling
        Down = 2,    // floor
        Nearest = 3, // halves away from zero
    };

    virtual ~ILocalization() = default;
    // UTF-8; an identifier without a text gives an empty string.
    virtual std::string GetLocalizedString(StringID id) const = 0;
    // The same text as UTF-16 wide.
    virtual std::wstring GetLocalizedWString(StringID id) const = 0;
    // Fixed notation with the given number of decimals, after the rounding mode.
    virtual std::wstring FormatFloatingPoint(double value, unsigned decimals, Round round) const = 0;
};

// Asked before the English table; nothing means "use the English text". Set it before
// other threads read texts: the slot has no lock. An empty function removes the hook.
using LocalizationHook = std::function<optional<std::string>(StringID, HookContext)>;
void SetLocalizationHook(LocalizationHook hook);

// Translations keyed by the English text itself, as a platform string table is keyed:
// asked by the text sources that look their texts up by the English form. Nothing
// means "no translation". The same rules as the hook above; an empty function removes it.
using EnglishTextHook = std::function<optional<std::string>(const std::string& english)>;
void SetEnglishTextHook(EnglishTextHook hook);
// The hook's translation of a UTF-8 English text, or nothing.
optional<std::string> TranslateEnglishText(const std::string& english);

std::unique_ptr<ILocalization> MakeEnglishOnlyLocalization();
// The English table on this platform.
std::unique_ptr<ILocalization> MakeDefaultOSLocalization();

// Identifiers no longer in use: none at present.
const std::set<StringID>& DeprecatedStringIDs();

// The formatting behind ILocalization::FormatFloatingPoint. The callback, when set,
// prepares the stream first (to give it a locale, for instance).
std::wstring FormatFloatingPoint(double value, unsigned decimals, ILocalization::Round round,
                                 const std::function<void(std::wostringstream&)>& prepareStream);

} // namespace QorSoftware::Localization
