#pragma once
// Scratch folders, plain-sector images and outside-tool runs for the machine media tests.
#include "StitchFormatsAtelierI/FAT12/HLFat12.h"
#include "StitchFormatsAtelierI/FAT12/LLImage.h"

#include "Fundamentals/TextConversions.h"
#include "StitchList/SimpleDesign.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

namespace MediaTest {

namespace fs = std::filesystem;

class TempFolder : public QorTest::TempFolder {
public:
    TempFolder() : QorTest::TempFolder("qor-media") {}
    std::wstring wide(const std::string& name = {}) const
    {
        return QorSoftware::makeWString((name.empty() ? path() : file(name)).string());
    }
};

// Two colours, four stitches, within size x size from the origin.
inline QorSoftware::CSimpleDesign SmallDesign(int size = 200)
{
    QorSoftware::CSimpleDesign d;
    QorSoftware::ColourData red, green;
    red.colours[0] = 0x0000FF;
    green.colours[0] = 0x00FF00;
    d.AddColourStitch(red, QorSoftware::CommonTypes::PointI{0, 0}, false);
    QorSoftware::CAbsStitch s;
    s.position = {size, size / 2};
    d.AddStitch(s);
    d.AddColourStitch(green, QorSoftware::CommonTypes::PointI{size / 3, size}, false);
    s.position = {size / 2, size / 4};
    d.AddStitch(s);
    return d;
}

inline void WriteBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The 2880 sectors of a track image as a plain 1.44 MB image, for the outside tools.
inline bool TrackImageToPlain(const fs::path& track, const fs::path& plain)
{
    QorSoftware::AtelierI::cLL_Image image;
    if (!image.LL_ImageFileOpen(QorSoftware::makeWString(track.string())))
        return false;
    std::string bytes(2880 * 512, '\0');
    for (std::uint32_t lba = 0; lba < 2880; ++lba)
        if (!image.LL_ReadSector(lba / 36, (lba / 18) % 2, lba % 18, reinterpret_cast<std::uint8_t*>(bytes.data()) + 512 * lba))
            return false;
    image.LL_ImageFileClose();
    WriteBytes(plain, bytes);
    return true;
}

// A plain 1.44 MB image laid into a freshly formatted track image.
inline bool PlainToTrackImage(const fs::path& plain, const fs::path& track)
{
    const std::string bytes = ReadBytes(plain);
    if (bytes.size() != 2880 * 512)
        return false;
    QorSoftware::AtelierI::cLL_Image image;
    const std::wstring path = QorSoftware::makeWString(track.string());
    if (!image.LL_ImageFileFormatNewDisk(path) || !image.LL_ImageFileOpen(path))
        return false;
    for (std::uint32_t lba = 0; lba < 2880; ++lba)
        if (!image.LL_WriteSector(lba / 36, (lba / 18) % 2, lba % 18, reinterpret_cast<const std::uint8_t*>(bytes.data()) + 512 * lba))
            return false;
    return image.LL_ImageFileClose();
}

// Runs a command line made only of our own fixed arguments and temporary paths.
inline QorTest::CommandResult RunTool(const std::string& command)
{
    return QorTest::RunCommand(command + " 2>&1");
}

// The tool's path; dosfstools lives in /usr/sbin, which a user's PATH may lack.
inline std::string Tool(const std::string& name)
{
    for (const char* folder : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"})
        if (fs::exists(std::string(folder) + name))
            return std::string(folder) + name;
    return {};
}

inline bool HaveTool(const std::string& name)
{
    return !Tool(name).empty();
}

inline std::string Quote(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace MediaTest
