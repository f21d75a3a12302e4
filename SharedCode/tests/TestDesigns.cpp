/*
 * Builds small embroidery designs, writes them as Qh4 containers or machine files, and offers the
 * byte, folder and pixel helpers the tests need. Blocks makes a design of zigzag blocks with
 * threads from Thread, and WriteQh4 or WriteMachineFile saves it. PixelsNearestEachColour then
 * lets a test judge a drawn picture by its colours.
 */
#include "SharedCode/tests/TestDesigns.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace QorSoftware::Services::Testing {

Qh4::CEmbThread Thread(std::uint32_t rgb, const std::string& name)
{
    Qh4::CEmbThread t;
    t.colours = {{rgb, 1}};
    t.manufacturerName = "Test Rayon 40";
    // The serial comes from the low byte alone: 0x0000C0 gives 1192, while 0x00C000 and 0xC00000
    // both give 1000.
    t.serialNumber = std::to_string(1000 + (rgb & 0xFF));
    t.nickName = name;
    return t;
}

std::shared_ptr<Qh4::IEmbSubDesign> Blocks(int colours, CommonTypes::PointI origin, int width, int height,
                                           bool distinct)
{
    static const std::uint32_t palette[] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0, 0xC0C000};
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    // In the distinct case the low, middle and high bytes come from separate steps. For c = 1 they
    // are 97, 53 and 243, which makes 0xF33561.
    for (int c = 0; c < colours; ++c) {
        const int x0 = origin.x + c * width;
        // Distinct colours step through the colour cube far enough apart for every palette.
        const std::uint32_t rgb = distinct ? std::uint32_t((c * 97 % 256) | (c * 53 % 256) << 8 | (255 - c * 12) << 16)
                                           : palette[c % 6];
        // The colour change sits on the block's left edge, 10 outside the zigzag, and so sets the
        // leftmost point of the design.
        d->AddColourStitch(Thread(rgb, "Colour " + std::to_string(c + 1)), {x0, origin.y}, true, true);
        // Both ends are included: a height of 400 gives 21 rows of two stitches. The left stitches
        // lie 10 lower, so the block reaches 410 below its origin.
        for (int y = 0; y <= height; y += 20) {
            d->AddStitch(Qh4::CEmbStitch({x0 + width - 10, origin.y + y}, Qh4::EmbStitchType::Stitch, false, true));
            d->AddStitch(Qh4::CEmbStitch({x0 + 10, origin.y + y + 10}, Qh4::EmbStitchType::Stitch, false, true));
        }
    }
    return d;
}

bool WriteQh4(const std::string& path, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
              const std::string& notes, const std::string& settings)
{
    Qh4::Qh4DesignData data;
    data.subDesigns = designs;
    // The texts are set on the first sub-design itself, so the caller's object changes too. An
    // empty list skips this and is saved with no sub-designs.
    if (!designs.empty()) {
        if (!notes.empty())
            designs.front()->SetDesignText(Qh4::EmbTextType::Notes, notes);
        if (!settings.empty())
            designs.front()->SetDesignText(Qh4::EmbTextType::Settings, settings);
        data.CalculateNotation();
    }
    return bool(Qh4::EmbIO::Save(Utf8PathToWide(path), data, Qh4::EmbIO::OverwriteCountsAndBounds));
}

bool WriteMachineFile(const std::string& path, const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    return StitchFormats::Save(Utf8PathToWide(path), std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{design}, nullptr)
        .Succeeded();
}

std::vector<std::size_t> PixelsNearestEachColour(const std::vector<std::uint32_t>& pixels,
                                                 const std::vector<std::uint32_t>& colours)
{
    // Adds up the differences of the three channels and ignores the top byte. From 0xC00000 to
    // 0xFF0000 it is 63.
    auto distance = [](std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {16, 8, 0})
            d += std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff));
        return d;
    };
    std::vector<std::size_t> counts(colours.size());
    for (std::uint32_t p : pixels) {
        // White is the first candidate, marked by an index past the end. For 0xD04040 white is 429
        // away and 0xC00000 only 144, so that colour gets the pixel. A tie stays with white or the
        // earlier colour.
        int best = distance(p, 0xffffff);
        std::size_t which = colours.size();
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (const int d = distance(p, colours[i]); d < best) {
                best = d;
                which = i;
            }
        if (which < colours.size())
            ++counts[which];
    }
    return counts;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, so sorting is what makes the result
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace QorSoftware::Services::Testing
