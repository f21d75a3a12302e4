#pragma once
// 16-byte identifiers: how the suite makes them and its two text forms.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QorSoftware {

// Bytes in storage order 0 to 15.
using UUID = std::array<std::uint8_t, 16>;

enum EUUIDMethod : int {
    // The platform's random UUID; every other value selects MakeUuidRandom.
    EUUIDMethodPlatform = 1,
};

// A version 4 random UUID; both generators draw from the operating system's random source.
UUID MakeUuid();
UUID MakeUuidByMethod(EUUIDMethod method);
UUID MakeUuidRandom();

// 32 lower-case hex digits, bytes in the order 3 2 1 0 5 4 7 6 8 ... 15.
std::string UuidAsHexString(const std::uint8_t bytes[16]);
std::string UuidAsHexString(EUUIDMethod method);
std::wstring UuidAsHexStringW(const std::uint8_t bytes[16]);
std::wstring UuidAsHexStringW(EUUIDMethod method);
// xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx over bytes 0 to 15 in storage order.
std::string UuidAsHexString2(const UUID& uuid);

// The 16 bytes, left to right, of a text in either form: 32 hex digits, or 36 characters
// with hyphens after digits 8, 12, 16 and 20; either letter case. Nothing for any other text.
std::optional<UUID> ParseUuidText(std::string_view text);
// The other spellings of the same id (plain or hyphenated, lower or upper case), for
// lookups that match texts exactly; empty when the text is in neither form.
std::vector<std::string> OtherUuidSpellings(std::string_view text);

} // namespace QorSoftware
