#pragma once
// Small fonts built by the tests: glyphs of running-stitch lines, fonts made in memory
// and taken out as bytes, and files in a temporary folder.
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontFileImpl.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace FontFixtures {

using QorSoftware::CFontDatabase;
using QorSoftware::CShapeListQuad;
using ShapeListObjects::CShapeList;

// A running-stitch line from (x, 0) to (x + 100, 50) with the given stitch length.
inline std::unique_ptr<ShapeListObjects::SRunningStitch> Run(int32_t x, uint32_t length = 20)
{
    static const ShapeListObjects::ECurvePointType kTypes[2] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                                 ShapeListObjects::ECurvePointType::CornerPoint};
    const ShapeListObjects::PointI points[2] = {{x, 0}, {x + 100, 50}};
    return std::make_unique<ShapeListObjects::SRunningStitch>(points, ShapeListObjects::PointTypeView(kTypes), 2,
                                                              length);
}

// A list of n running-stitch lines.
inline void FillRuns(CShapeList& list, int n, int32_t x = 0)
{
    list.clear();
    for (int i = 0; i < n; ++i)
        list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(Run(x + 10 * i)));
}

struct Quad {
    CShapeList lists[4];
    CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
};

// The bytes of a memory storage taken out of a database.
inline std::vector<uint8_t> BytesOf(std::unique_ptr<CFontDatabase::FontFileImpl> storage)
{
    auto* memory = dynamic_cast<QorSoftware::FontFileImpl_Mem*>(storage.get());
    return memory ? memory->GetBuffer() : std::vector<uint8_t>{};
}

// A one-list font in memory holding a glyph of n running lines for every (code, n).
inline std::vector<uint8_t> MakeFont(const std::vector<std::pair<uint32_t, int>>& glyphs, bool fourLists = false)
{
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    db.header.quadLists = fourLists ? 1 : 0;
    for (const auto& [code, n] : glyphs) {
        Quad q;
        for (int i = 0; i < (fourLists ? 4 : 1); ++i)
            FillRuns(q.lists[i], n + i, int32_t(code));
        db.SaveGlyph(q.quad, code);
    }
    return BytesOf(db.Detach());
}

inline uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline void PutLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

struct TempFolder : QorTest::TempFolder {
    TempFolder() : QorTest::TempFolder("qor-fonts") {}
    std::filesystem::path File(const std::string& name) const { return file(name); }
};

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A font item below a font root folder: the font bytes as <folder>/<file>.efnt with the
// resource descriptor that names it by UUID. The path of the font file.
inline std::filesystem::path WriteFontItem(const std::filesystem::path& root, const std::string& folder,
                                           const std::string& file, const std::string& uuid,
                                           const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path dir = root / folder;
    std::filesystem::create_directories(dir);
    WriteFile(dir / (file + ".efnt"), bytes);
    const std::string descriptor = QorTest::Descriptor("font", uuid, file, {{"font", file + ".efnt"}});
    std::ofstream(dir / (file + ".qorres"), std::ios::binary) << descriptor;
    return dir / (file + ".efnt");
}

} // namespace FontFixtures
