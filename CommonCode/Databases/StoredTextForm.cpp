/*
 * Converts bytes to a shortened Base64 text and back, and offers both directions to C callers as
 * heap copies. Encoding shortens the runs after Base64; decoding must expand the markers first,
 * since they are not Base64 characters.
 */
#include "Databases/StoredTextForm.h"

#include "Fundamentals/Base64.h"

#include <cstring>

namespace QorSoftware::Data {

namespace {
constexpr char kZeroRun[] = "AAAA";
constexpr char kZeroMarker = '@';
constexpr char kOnesRun[] = "////";
constexpr char kOnesMarker = '*';
constexpr std::size_t kRunLength = 4;

// Scans from the left without overlap: "AAAAAA" becomes "@AA", and a run may start at any
// position, not just at a group of four.
void ReplaceRuns(std::string& text, const char* run, char marker)
{
    std::size_t pos = 0;
    std::string out;
    out.reserve(text.size());
    for (std::size_t found; (found = text.find(run, pos)) != std::string::npos; pos = found + kRunLength) {
        out.append(text, pos, found - pos);
        out += marker;
    }
    out.append(text, pos, std::string::npos);
    text.swap(out);
}

// The markers expanded; other characters copied.
std::string Inflate(const std::string& text)
{
    // Plain Base64 has no markers and passes through unchanged.
    if (text.find_first_of("@*") == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == kZeroMarker)
            out += kZeroRun;
        else if (c == kOnesMarker)
            out += kOnesRun;
        else
            out += c;
    }
    return out;
}
} // namespace

// Three zero bytes encode to "AAAA" and are stored as "@"; three 0xFF bytes give "////" and then
// "*".
std::string ConvertBinaryToStoredText(const std::uint8_t* bytes, std::size_t length)
{
    std::string text = QorPlatform::Foundation::Base64Encode(bytes, length);
    ReplaceRuns(text, kZeroRun, kZeroMarker);
    ReplaceRuns(text, kOnesRun, kOnesMarker);
    return text;
}

std::vector<std::uint8_t> ConvertStoredTextToBinary(const std::string& text) { return base64_decode(Inflate(text)); }

} // namespace QorSoftware::Data

extern "C" {

// Null bytes or a length of zero or less are encoded as empty input.
char* Db_ConvertBinaryToText(const unsigned char* bytes, std::int32_t length)
{
    const std::string text =
        QorSoftware::Data::ConvertBinaryToStoredText(bytes, bytes != nullptr && length > 0 ? std::size_t(length) : 0);
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

unsigned char* Db_ConvertTextToBinary(const char* text, std::uint64_t* length)
{
    const auto bytes = QorSoftware::Data::ConvertStoredTextToBinary(text != nullptr ? text : "");
    // The extra byte keeps the buffer terminated and is not counted in *length.
    auto* copy = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = 0;
    if (length != nullptr)
        *length = bytes.size();
    return copy;
}

void Db_FreeText(char* text) { delete[] text; }

void Db_FreeBinary(unsigned char* bytes) { delete[] bytes; }
}
