/*
 * Adapts zlib's one-shot calls and the Windows-1252 conversions to the interfaces that
 * DesignDecodingSupport points to. Neither adapter holds state, and callers get them only through
 * the two factories, which hand over ownership.
 */
#include "StitchFormats/ReadWriteContracts.h"

#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/TextConversions.h"

#include <zlib.h>

namespace QorSoftware::StitchFormats {
namespace {

class CustomZLib final : public IZLib {
public:
    bool Uncompress(std::uint8_t* dest, unsigned long* destLength, const std::uint8_t* source,
                    std::uint32_t sourceLength) const override
    {
        // On entry this is the room in dest, which zlib replaces with the size produced. It is
        // copied back even on failure, so the length counts only when the result is true.
        uLongf len = *destLength;
        const int rc = uncompress(dest, &len, source, sourceLength);
        *destLength = len;
        return rc == Z_OK;
    }
    bool Compress(std::uint8_t* dest, unsigned long* destLength, const std::uint8_t* source,
                  std::uint32_t sourceLength) const override
    {
        uLongf len = *destLength;
        const int rc = compress(dest, &len, source, sourceLength);
        *destLength = len;
        return rc == Z_OK;
    }
};

class Win1252Encoding final : public ICharEncoding {
public:
    std::string ConvertToChars(const std::wstring& text) const override
    {
        // Joining surrogate pairs first makes a character beyond 16 bits come out as one '?', not
        // two.
        const std::u32string points = ExpandUtf16<char32_t, wchar_t>(text.c_str());
        return UnicodeToWin1252<char32_t>(points.c_str(), '?');
    }
    std::wstring ConvertToWChars(const std::string& text) const override { return Win1252ToUnicode<wchar_t>(text.c_str()); }
};

} // namespace

std::unique_ptr<IZLib> MakeCustomZLib()
{
    return std::make_unique<CustomZLib>();
}

std::unique_ptr<ICharEncoding> MakeWin1252Encoding()
{
    return std::make_unique<Win1252Encoding>();
}

} // namespace QorSoftware::StitchFormats
