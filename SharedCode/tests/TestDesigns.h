#pragma once
// Small designs the program tests write themselves, and a temporary folder.
#include "Qh4/Emb/EmbSubDesign.h"

#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Services::Testing {

Qh4::CEmbThread Thread(std::uint32_t rgb, const std::string& name);
// `colours` blocks of zigzag stitches side by side, each `width` wide, from `origin`;
// six thread colours in turn, or with `distinct` a colour of its own for every block.
std::shared_ptr<Qh4::IEmbSubDesign> Blocks(int colours, CommonTypes::PointI origin = {-300, -200}, int width = 200,
                                           int height = 400, bool distinct = false);
// A Qh4 container with the sub-designs and their notes and settings; false on failure.
bool WriteQh4(const std::string& path, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
              const std::string& notes = "", const std::string& settings = "");
// A machine file by the path's extension.
bool WriteMachineFile(const std::string& path, const std::shared_ptr<Qh4::IEmbSubDesign>& design);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
// For each colour (0xRRGGBB), the pixels (0x..RRGGBB) nearer to it than to the others and
// to the white ground: drawn stitches are shaded, so they are not of the exact colour.
std::vector<std::size_t> PixelsNearestEachColour(const std::vector<std::uint32_t>& pixels,
                                                 const std::vector<std::uint32_t>& colours);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool FileExists(const std::string& path);
std::vector<std::string> FilesIn(const std::string& folder);

class TempFolder {
public:
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    QorTest::TempFolder m_folder{"qor-programs"};
    std::string m_path = m_folder.path().string();
};

} // namespace QorSoftware::Services::Testing
