/*
 * Turns a colour into one short text, a fixed prefix and four numbers each led by a space, and
 * reads it back strictly: a wrong prefix, a missing or trailing character or a component outside 0
 * to 1 gives nothing.
 */
#include "Platform/Graphics/ColorArchive.h"

#include <charconv>
#include <string>

namespace QorPlatform::Graphics {

namespace {
constexpr const char* kMagic = "QorColor rgba";
}

std::vector<uint8_t> ArchiveColor(const Color& colour)
{
    std::string text = kMagic;
    for (double v : {colour.red, colour.green, colour.blue, colour.alpha}) {
        char buffer[32];
        // Without a precision this writes the shortest digits that read back as the same double,
        // whatever the locale.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        text += ' ';
        text.append(buffer, ec == std::errc() ? end : buffer);
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::optional<Color> UnarchiveColor(const std::vector<uint8_t>& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    const std::string magic = kMagic;
    if (text.size() > 256 || text.compare(0, magic.size(), magic) != 0)
        return std::nullopt;
    double v[4];
    const char* p = text.data() + magic.size();
    const char* end = text.data() + text.size();
    for (double& component : v) {
        if (p >= end || *p != ' ')
            return std::nullopt;
        ++p;
        const auto [next, ec] = std::from_chars(p, end, component);
        // Negated so that NaN, which from_chars can parse, is refused too.
        if (ec != std::errc() || !(component >= 0 && component <= 1))
            return std::nullopt;
        p = next;
    }
    if (p != end)
        return std::nullopt;
    return Color{v[0], v[1], v[2], v[3]};
}

} // namespace QorPlatform::Graphics
