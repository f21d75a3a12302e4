// Any bytes as a character-set document, with and without the marker: true or false,
// never a crash; every set read holds well-formed UTF-8 only.
#include "Lettering/GXCharsets/GXCharsets.h"

#include "Fundamentals/TextConversions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void CheckUtf8(const std::string& text)
{
    char32_t code = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t n = QorSoftware::DecodeUtf8Sequence(text, at, code, true);
        if (n == 0)
            std::abort();
        at += n;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Lettering;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (EFontCharsetExpectsMagic magic : {kCharsetMagicRequired, kCharsetMagicOptional}) {
        std::vector<GXCharset> sets;
        unsigned count = 0;
        ReadQorCharsetFromString(text, sets, count, magic);
        if (count != sets.size())
            std::abort();
        for (const GXCharset& set : sets) {
            CheckUtf8(set.characters);
            CheckUtf8(set.upper);
            CheckUtf8(set.lower);
            CheckUtf8(set.other);
        }
    }
    return 0;
}
