#include "Platform/Foundation/Base64.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>
#include <Poco/Exception.h>

#include <sstream>

namespace QorPlatform::Foundation {

std::string Base64Encode(const std::vector<std::uint8_t>& bytes)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out);
    encoder.rdbuf()->setLineLength(0);
    encoder.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    encoder.close();
    return out.str();
}

namespace {
bool IsAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The decoder skips what it does not know; the strict form is checked here first.
bool IsWellFormed(const std::string& text)
{
    if (text.size() % 4 != 0)
        return false;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i)
        if (!IsAlphabet(text[i]))
            return false;
    return true;
}
} // namespace

std::optional<std::vector<std::uint8_t>> Base64Decode(const std::string& text)
{
    if (!IsWellFormed(text))
        return std::nullopt;
    try {
        std::istringstream in(text);
        Poco::Base64Decoder decoder(in);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(text.size() / 4 * 3);
        char buffer[4096];
        while (decoder.read(buffer, sizeof buffer) || decoder.gcount() > 0)
            bytes.insert(bytes.end(), buffer, buffer + decoder.gcount());
        if (decoder.bad())
            return std::nullopt;
        return bytes;
    } catch (const Poco::Exception&) {
        return std::nullopt;
    }
}

} // namespace QorPlatform::Foundation
