/*
 * Tells readers which files to refuse: those carrying the digitizer's marker text, and those
 * declaring counts beyond the limits.
 */
#include "StitchFormats/ReaderChecks.h"

#include "Fundamentals/ArchiverStream.h"

#include <array>
#include <string_view>

namespace QorSoftware::StitchFormats {

bool IsCanFileData(const std::uint8_t* bytes, std::size_t length)
{
    static constexpr std::string_view kMarker = "SColourStitch";
    if (bytes == nullptr || length < kMarker.size())
        return false;
    const std::string_view data(reinterpret_cast<const char*>(bytes), length);
    return data.find(kMarker) != std::string_view::npos;
}

bool IsCanFileData(IArchiverStream& stream)
{
    const std::uint64_t saved = stream.GetPos();
    stream.SetPos(0);
    std::array<std::uint8_t, 1024> head{};
    // A stream shorter than the buffer gives a smaller n, and only those n bytes are searched.
    const std::size_t n = stream.Read(head.data(), head.size());
    stream.SetPos(saved);
    return IsCanFileData(head.data(), n);
}

bool ValidateStitchCount(int n)
{
    // As unsigned, a negative count becomes huge, so one comparison covers both ends: -1 turns
    // into 4294967295 and is refused, while 0 passes.
    return static_cast<unsigned>(n) <= static_cast<unsigned>(kMaxStitchRecords);
}

bool ValidateNumCols(int n)
{
    return static_cast<unsigned>(n) <= static_cast<unsigned>(kMaxColours);
}

} // namespace QorSoftware::StitchFormats
