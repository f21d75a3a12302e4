/*
 * Translates between threads and fixed-size colour records whose texts are Windows-1252. A record
 * has no field for a colour effect, so a felting or cutwork needle is written as a marker text in
 * the manufacturer field, and the way back recognises it by comparing that text. Both directions
 * therefore depend on the same two constants and the same length limits.
 */
#include "Qh4/Emb/ColourDataConversion.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4Values/ThreadWeight.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace QorSoftware::Qh4 {

namespace {

// Both markers must fit the 39 bytes kept for the manufacturer (each has 22), or the comparison on
// reading would fail.
constexpr char kFelting[] = "Quendra Felting Needle";
constexpr char kCutwork[] = "Quendra Cutwork Needle";

// UTF-8 to at most `maxBytes` Windows-1252 bytes, zero-filled to the field's size.
template <size_t N>
void PutText(char (&field)[N], const std::string& utf8, size_t maxBytes)
{
    // The cut is made after the conversion: with one byte per character it cannot split one, as a
    // cut in UTF-8 could. maxBytes must not exceed N.
    const std::u32string points = ExpandUtf8<char32_t>(utf8);
    const std::string bytes = UnicodeToWin1252(points.c_str(), '?');
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), maxBytes));
}

// The field's text up to its first zero byte, at most `maxBytes`, as UTF-8.
template <size_t N>
std::string GetText(const char (&field)[N], size_t maxBytes)
{
    // The length is bounded, so a field filled to its end without a zero byte is still read
    // correctly.
    const size_t n = strnlen(field, std::min(maxBytes, N));
    return Win1252ToUtf8(std::string(field, n));
}

// strtol's reading of a decimal number; false when the text starts with none.
bool ParseDecimal(const std::string& text, long& value)
{
    // Digits followed by other text count: "12ab" gives 12, while "ab" leaves end at begin and
    // gives false.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtol(begin, &end, 10);
    return end != begin;
}

} // namespace

ColourData ConvertEmbThreadToColourData(const CEmbThread& thread)
{
    ColourData r; // one black entry of length 1, Rayon, weight 40
    PutText(r.name, thread.nickName, 29);
    PutText(r.code, thread.serialNumber, 13);
    if (!thread.colours.empty()) {
        // A record has room for ten colours; of twelve, the last two are dropped.
        const size_t n = std::min<size_t>(thread.colours.size(), 10);
        r.colourCount = uint32_t(n);
        for (size_t i = 0; i < n; ++i) {
            r.colours[i] = thread.colours[i].rgb;
            r.lengths[i] = thread.colours[i].length;
        }
    }
    const IColourEffect* effect = thread.colourEffect.get();
    if (auto felt = dynamic_cast<const CE_FeltingNeedle*>(effect)) {
        PutText(r.manufacturer, kFelting, 39);
        // A felting needle is stored as one colour, its own, whatever colours the thread lists;
        // only the length comes from the thread's first entry, or is 1 without one.
        r.colourCount = 1;
        r.colours[0] = felt->colour;
        r.lengths[0] = thread.colours.empty() ? 1 : thread.colours[0].length;
    } else if (auto cut = dynamic_cast<const CE_CutworkNeedle*>(effect)) {
        PutText(r.manufacturer, kCutwork, 39);
        // The needle type travels as decimal text in the code field, replacing the serial number;
        // the name is replaced too, so neither original text comes back.
        PutText(r.code, std::to_string(cut->needleType), 13);
        PutText(r.name, "Cutwork Needle", 29);
        r.colours[0] = cut->AsEmbThread().colours[0].rgb;
    } else {
        PutText(r.manufacturer, thread.manufacturerName, 39);
    }
    r.blended = thread.blend != 0 ? 1 : 0;
    r.weightIndex = ThreadWeightIndex(thread.threadWeight);
    // Material values 0 to 10 pass unchanged; 11 and above become 8.
    r.materialType = static_cast<uint8_t>(thread.materialType) < 11 ? static_cast<uint8_t>(thread.materialType) : 8;
    return r;
}

CEmbThread ConvertColourDataToEmbThread(const ColourData& record)
{
    CEmbThread t;
    t.manufacturerName = GetText(record.manufacturer, 39);
    t.nickName = GetText(record.name, 29);
    t.serialNumber = GetText(record.code, 13);
    const uint32_t count = std::min<uint32_t>(record.colourCount, 10);
    // Drops whatever colours a new thread starts with, so a count of 0 gives a thread with none.
    t.colours.clear();
    for (uint32_t k = 0; k < count; ++k)
        t.colours.push_back(CEmbThread::RGB_Length{record.colours[k], record.lengths[k]});
    t.blend = record.blended;
    t.materialType = record.materialType < 11 ? MaterialType(record.materialType) : MaterialType::Rayon;
    t.threadWeight = ThreadWeightFromIndex(record.weightIndex);
    if (t.manufacturerName == kFelting) {
        auto felt = std::make_shared<CE_FeltingNeedle>();
        // A record without colours still holds its first colour word.
        felt->colour = t.colours.empty() ? record.colours[0] : t.colours[0].rgb;
        t.colourEffect = felt;
    } else if (t.manufacturerName == kCutwork) {
        long value = 0;
        if (ParseDecimal(t.serialNumber, value)) {
            auto cut = std::make_shared<CE_CutworkNeedle>();
            // Only the low byte is kept: a code of "260" gives needle type 4.
            cut->needleType = uint8_t(static_cast<unsigned long>(value) & 0xFF);
            t.colourEffect = cut;
        }
    }
    return t;
}

} // namespace QorSoftware::Qh4
