#pragma once
// Keyed check values (HMAC-SHA256, OpenSSL) and the per-user key files they use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

inline constexpr std::size_t kHmacSha256Size = 32;
using HmacSha256Value = std::array<std::uint8_t, kHmacSha256Size>;

HmacSha256Value HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
// Takes as long whatever the contents, so a forger learns nothing from the time.
bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// The key in the file, made of `length` random bytes (mode 0600, its folder 0700)
// when there is none. Nothing (with a log line) when the file is not a regular file
// of this user readable by no one else, or holds another number of bytes: such a key
// is not trusted and not replaced. Two processes making it at once end with one key.
std::optional<std::vector<std::uint8_t>> LoadOrCreateKeyFile(const std::string& utf8Path, std::size_t length);

} // namespace QorPlatform::Foundation
