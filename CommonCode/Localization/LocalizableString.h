#pragma once
// A text the menus show in the user's language: the key names it, the English text is
// what an English-only build shows. Undo steps keep the key as their name.
#include <string>

namespace QorSoftware::Localization {

struct LocalizableString {
    std::string key;
    std::string english;

    friend bool operator==(const LocalizableString&, const LocalizableString&) = default;
};

} // namespace QorSoftware::Localization
