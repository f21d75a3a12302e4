#include "Databases/ThreadData.h"

#include "Fundamentals/Tokenize.h"
#include "Fundamentals/Uuid.h"
#include "Qh4Values/ColourEffect.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace QorSoftware::Data {

std::string CreateUUIDForThreadTable()
{
    const UUID uuid = MakeUuidRandom();
    return UuidAsHexString(uuid.data());
}

namespace {
// strtoll's reading: leading blanks skipped, text after the digits ignored; false when
// no number starts there.
bool ReadDecimal(const std::string& text, long long& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtoll(begin, &end, 10);
    return end != begin;
}

std::uint32_t ReadHex(const std::string& piece)
{
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value, 16);
    return ec == std::errc() ? value : 0;
}
} // namespace

void UpdateColorEffect(std::int64_t needleType, Qh4::CEmbThread& thread)
{
    if (needleType == kNeedleTypeCutwork) {
        long long number = 0;
        if (!ReadDecimal(thread.serialNumber, number) || number < 1 || number > 4)
            return;
        auto effect = std::make_shared<Qh4::CE_CutworkNeedle>();
        effect->needleType = static_cast<std::uint8_t>(number);
        thread.colourEffect = std::move(effect);
    } else if (needleType == kNeedleTypeFelting) {
        if (thread.colours.empty())
            return;
        auto effect = std::make_shared<Qh4::CE_FeltingNeedle>();
        effect->colour = thread.colours.front().rgb;
        thread.colourEffect = std::move(effect);
    }
}

std::int32_t NeedleTypeOf(const Qh4::CEmbThread& thread)
{
    const Qh4::IColourEffect* effect = thread.colourEffect.get();
    if (dynamic_cast<const Qh4::CE_FeltingNeedle*>(effect))
        return kNeedleTypeFelting;
    if (dynamic_cast<const Qh4::CE_CutworkNeedle*>(effect))
        return kNeedleTypeCutwork;
    return kNeedleTypeNone;
}

namespace ThreadData {

std::string ConvertVariegationToString(const Qh4::CEmbThread& thread)
{
    if (thread.colours.size() < 2)
        return {};
    char piece[24];
    std::snprintf(piece, sizeof piece, "%x,%x", thread.blend == 1 ? 1u : 0u, thread.colours[0].length);
    std::string text = piece;
    for (std::size_t i = 1; i < thread.colours.size(); ++i) {
        std::snprintf(piece, sizeof piece, ",%x,%x", thread.colours[i].rgb, thread.colours[i].length);
        text += piece;
    }
    return text;
}

void FillVariegationFromString(Qh4::CEmbThread& thread, const std::string& text)
{
    const auto pieces = Tokenize(text, ",", false);
    std::size_t nextLength = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::uint32_t value = ReadHex(pieces[k]);
        if (k == 0) {
            thread.blend = value != 0 ? 1 : 0;
        } else if (k % 2 == 1) {
            if (nextLength < thread.colours.size())
                thread.colours[nextLength].length = value;
            ++nextLength;
        } else if (thread.colours.size() < kMaxThreadColours) {
            thread.colours.push_back({value, 1});
        }
    }
}

void FillVariegationFromString(ColourData& data, const std::string& text)
{
    constexpr std::uint32_t kClearedLength = 10;
    for (std::size_t i = 1; i < kMaxThreadColours; ++i)
        data.colours[i] = 0;
    for (std::uint32_t& length : data.lengths)
        length = kClearedLength;
    const auto pieces = Tokenize(text, ",", false);
    std::size_t j = 0;
    for (std::size_t k = 0; k < pieces.size() && j < kMaxThreadColours; ++k) {
        const std::uint32_t value = ReadHex(pieces[k]);
        if (k == 0)
            data.blended = value != 0 ? 1 : 0;
        else if (k % 2 == 1)
            data.lengths[j++] = value;
        else
            data.colours[j] = value;
    }
}

} // namespace ThreadData

} // namespace QorSoftware::Data
