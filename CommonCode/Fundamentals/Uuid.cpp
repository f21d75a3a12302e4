/*
 * Draws 16 random bytes from the kernel, marks them as a version 4 UUID, and converts ids to and
 * from hex text. UuidAsHexString reorders the first eight bytes, while UuidAsHexString2 and
 * ParseUuidText both go left to right, so only those two are inverses of each other.
 * OtherUuidSpellings relies on that pair to list the forms of one id.
 */
#include "Fundamentals/Uuid.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/random.h>
#include <unistd.h>

namespace QorSoftware {

namespace {

// Identifiers double as the edit session's only secret, so every bit comes from the
// kernel's generator; a process that cannot get random bytes must not make weak ones.
void FillRandom(std::uint8_t* out, size_t length)
{
    size_t done = 0;
    while (done < length) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // resumes at done. Any other failure leaves the remaining bytes to /dev/urandom below.
        const ssize_t n = ::getrandom(out + done, length - done, 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (done == length)
        return;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        while (done < length) {
            const ssize_t n = ::read(fd, out + done, length - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (!(n < 0 && errno == EINTR))
                break;
        }
        ::close(fd);
    }
    // Catches both a device that could not be opened and a read that stopped early.
    if (done != length)
        throw std::runtime_error("no random bytes for a UUID");
}

UUID RandomVersion4()
{
    UUID uuid{};
    FillRandom(uuid.data(), uuid.size());
    // The high half of byte 6 becomes the version, 4, and the top two bits of byte 8 become binary
    // 10: 0xB7 turns into 0x47 and 0xE5 into 0xA5. The other 122 bits stay random.
    uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0F) | 0x40);
    uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3F) | 0x80);
    return uuid;
}

} // namespace

UUID MakeUuid() { return RandomVersion4(); }

UUID MakeUuidRandom() { return RandomVersion4(); }

UUID MakeUuidByMethod(EUUIDMethod method) { return method == EUUIDMethodPlatform ? MakeUuid() : MakeUuidRandom(); }

std::string UuidAsHexString(const std::uint8_t bytes[16])
{
    static const char kHex[] = "0123456789abcdef";
    // Reverses the first four bytes and the next two pairs, as if they were little-endian
    // integers: bytes 00 01 02 to 0f print as 03020100 0504 0706 08090a0b0c0d0e0f, without the
    // spaces.
    static const int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string out;
    out.reserve(32);
    for (int index : kOrder) {
        out += kHex[bytes[index] >> 4];
        out += kHex[bytes[index] & 0xF];
    }
    return out;
}

std::string UuidAsHexString(EUUIDMethod method) { return UuidAsHexString(MakeUuidByMethod(method).data()); }

std::wstring UuidAsHexStringW(const std::uint8_t bytes[16])
{
    const std::string narrow = UuidAsHexString(bytes);
    return std::wstring(narrow.begin(), narrow.end());
}

std::wstring UuidAsHexStringW(EUUIDMethod method) { return UuidAsHexStringW(MakeUuidByMethod(method).data()); }

std::string UuidAsHexString2(const UUID& u)
{
    // 32 digits, 4 hyphens and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", u[0], u[1],
                  u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
    return text;
}

std::optional<UUID> ParseUuidText(std::string_view text)
{
    std::string digits;
    if (text.size() == 36) {
        for (size_t i = 0; i < text.size(); ++i) {
            const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
            // Refuses a missing hyphen as well as one in the wrong place.
            if (hyphenPlace != (text[i] == '-'))
                return std::nullopt;
            if (!hyphenPlace)
                digits += text[i];
        }
    } else if (text.size() == 32) {
        digits = text;
    } else {
        return std::nullopt;
    }
    UUID bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* pair = digits.data() + 2 * i;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(pair, pair + 2, value, 16);
        // The end must be checked too: "4g" parses as 4 without an error but stops one character
        // early.
        if (error != std::errc{} || end != pair + 2)
            return std::nullopt;
        bytes[i] = std::uint8_t(value);
    }
    return bytes;
}

std::vector<std::string> OtherUuidSpellings(std::string_view text)
{
    const auto bytes = ParseUuidText(text);
    if (!bytes)
        return {};
    const std::string hyphenated = UuidAsHexString2(*bytes);
    std::string plain = hyphenated;
    plain.erase(std::remove(plain.begin(), plain.end(), '-'), plain.end());
    const auto upper = [](std::string s) {
        for (char& c : s)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::vector<std::string> spellings;
    // The caller's own spelling is left out. For an id containing letters, a lower-case input
    // leaves three others, while a mixed-case one matches none and leaves all four.
    for (std::string s : {plain, hyphenated, upper(plain), upper(hyphenated)})
        if (s != text)
            spellings.push_back(std::move(s));
    return spellings;
}

} // namespace QorSoftware
