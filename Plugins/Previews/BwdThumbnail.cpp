/*
 * Reads a drawing file whole, has the drawing library render it to PNG bytes at the asked size and
 * decodes these into a colour map. handle_bwd runs the steps in that order and ends in exactly one
 * of onOk and onError. A file that cannot be read and a file that yields no picture are logged and
 * reported as different errors.
 */
#include "Plugins/Previews/BwdThumbnail.h"

#include "Brushwise/Application/PngFromBwdBytes.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/OSX/ImageIO.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace QorSoftware::Previews::bwd {

namespace {

// The whole file; none when it cannot be read. Too long a file reads as no bytes.
std::optional<std::vector<std::uint8_t>> ReadBwdFile(const std::string& path)
{
    // With an error code the filesystem calls report trouble instead of throwing. Folders, pipes
    // and devices are turned away before anything is opened.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Comes after the open, so a long file that cannot be opened still counts as not read. The
    // empty vector is a value, unlike nullopt, so handle_bwd goes on to the renderer with it.
    if (size > kMaxBwdThumbnailFileBytes)
        return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read. A file that shrank since its size was taken gives a short read
    // and counts as unreadable.
    if (size != 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return std::nullopt;
    return bytes;
}

// Releases the renderer's bytes however the scope is left.
struct RendererPngBytes {
    const std::uint8_t* bytes = nullptr;
    ~RendererPngBytes() { QorBwFreePngBytes(bytes); }
};

} // namespace

int RoundedPixels(double v)
{
    // Halves go away from zero: 2.5 gives trunc(3.0) = 3 and -2.5 gives -trunc(3.0) = -3. NaN
    // fails v > 0, stays NaN in the second branch and ends as 0 below.
    const double r = v > 0 ? std::trunc(v + 0.5) : -std::trunc(0.5 - v);
    // Sizes beyond an int are refused by the renderer as 0 would be.
    return std::isfinite(r) && std::fabs(r) < 2147483647.0 ? int(r) : 0;
}

std::shared_ptr<Graphics::CColourMap32bit> ImageFromData(const std::vector<std::uint8_t>& data, int width, int height)
{
    // The renderer takes a 32-bit length; the cast below would cut a larger one.
    if (data.size() > UINT32_MAX)
        return nullptr;
    std::uint32_t length = 0;
    RendererPngBytes png;
    png.bytes = QorBwPngBytesFromBwdFileBytes(data.data(), std::uint32_t(data.size()), std::uint32_t(width),
                                              std::uint32_t(height), &length);
    if (!png.bytes)
        return nullptr;
    // `png` is declared before the stream and so outlives it: the bytes are released only after
    // the decoding.
    Archivers::MemoryStreamRW copy(png.bytes, length);
    auto picture = std::make_shared<Graphics::CColourMap32bit>();
    if (!Graphics::LoadFromPng(*picture, copy))
        return nullptr;
    return picture;
}

void handle_bwd(ILogThing& log, const std::string& path, SizeD, SizeD maximumSize, const OnOk& onOk,
                const skeinhubui1::OnError& onError)
{
    const std::optional<std::vector<std::uint8_t>> data = ReadBwdFile(path);
    if (!data) {
        FailToLog(__LINE__, __FILE__, log);
        skeinhubui1::Failed("+[NSData dataWithContentsOfURL:...] failed.", path, skeinhubui1::FileNotRead, onError);
        return;
    }
    std::shared_ptr<Graphics::CColourMap32bit> picture =
        ImageFromData(*data, RoundedPixels(maximumSize.width), RoundedPixels(maximumSize.height));
    if (!picture) {
        FailToLog(__LINE__, __FILE__, log);
        skeinhubui1::Failed("bwd~ImageFromData failed to create an image.", path, skeinhubui1::BwdNoPicture, onError);
        return;
    }
    // The rounded size was for the renderer alone; the drawing function and onOk get the size as
    // asked. `picture` is moved only in the last call, because it is still needed here.
    DrawingFunction draw = MakeDrawingFunction(picture, maximumSize.width, maximumSize.height);
    log_on_ok(log);
    onOk(maximumSize, std::move(draw), std::move(picture));
}

} // namespace QorSoftware::Previews::bwd
