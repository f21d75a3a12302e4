#pragma once
// The font folders of the lettering tests and benchmarks: a small font of A, b and c
// (each glyph a colour change and a running-stitch rectangle) saved by the font database
// as a font item below the system font root, and super-design, frame and flourish items
// whose descriptors the callers write; the installed settings name the roots while the
// folders live.
#include "CanFileManager/DesignObjects1.h"
#include "FontDataManager/tests/FontFixtures.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4Values/EmbThread.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace LetteringFonts {

using namespace QorSoftware;
using ShapeListObjects::CShapeList;
using ShapeListObjects::PointI;

inline constexpr char kFontUUID[] = "0f0f0f0f-1111-2222-3333-444444444444";

inline std::unique_ptr<ShapeListObjects::SRunningStitch> Box(int l, int t, int r, int b)
{
    static const int32_t kCorners[5] = {1, 1, 1, 1, 1};
    const PointI points[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    return std::make_unique<ShapeListObjects::SRunningStitch>(points, ShapeListObjects::PointTypeView(kCorners), 5);
}

inline Qh4::CEmbThread Thread(const std::string& code)
{
    return Qh4::MakeEmbThread(10, 20, 30, 40, Qh4::MaterialType::Rayon, "Test", code, "Thread " + code);
}

// One glyph per code: a colour change in the thread named by `thread` and a rectangle
// of the width, 100 units tall, standing on y = 0.
inline std::vector<uint8_t> FontBytes(const std::map<uint32_t, std::pair<int, std::string>>& glyphs)
{
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    for (const auto& [code, glyph] : glyphs) {
        FontFixtures::Quad q;
        q.lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(
            std::make_unique<ShapeListObjects::SColourStitch>(PointI{0, -100}, Thread(glyph.second))));
        q.lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(0, -100, glyph.first, 0)));
        db.SaveGlyph(q.quad, code);
    }
    return FontFixtures::BytesOf(db.Detach());
}

// A in thread 1, b and c in thread 2.
inline std::vector<uint8_t> AbcFont() { return FontBytes({{'A', {80, "1"}}, {'b', {60, "2"}}, {'c', {40, "2"}}}); }

class LetteringRoots {
public:
    LetteringRoots()
    {
        for (const char* folder : {"Fonts", "SuperDesigns", "Frames", "Flourishes"})
            std::filesystem::create_directories(m_root / folder);
        QorTest::InstallSettings({{"SysFontsRootFolder", (m_root / "Fonts").wstring()},
                                  {"SysSuperDesignsRootFolder", (m_root / "SuperDesigns").wstring()},
                                  {"SysFramesRootFolder", (m_root / "Frames").wstring()},
                                  {"SysFlourishesRootFolder", (m_root / "Flourishes").wstring()}});
        m_fontPath = FontFixtures::WriteFontItem(m_root / "Fonts", "Script", "Test Font", kFontUUID, AbcFont());
    }
    ~LetteringRoots()
    {
        QorTest::InstallSettings({});
        QorResources::ClearCacheForFindItem();
    }
    // A descriptor of the kind below its root, with the font bytes (the A, b, c font
    // unless given) as its file.
    std::filesystem::path WriteItem(const std::string& root, const std::string& type, const std::string& uuid,
                                    const std::string& name, const std::string& fileKey, const std::string& extra = {},
                                    const std::vector<uint8_t>& font = {})
    {
        const std::filesystem::path dir = m_root / root / name;
        std::filesystem::create_directories(dir);
        FontFixtures::WriteFile(dir / "set.efnt", font.empty() ? AbcFont() : font);
        std::ofstream(dir / "set.qorres", std::ios::binary)
            << QorTest::Descriptor(type, uuid, name, {{fileKey, "set.efnt"}}, extra);
        return dir / "set.efnt";
    }

    QorTest::TempFolder m_folder{"qor-lettering"};
    const std::filesystem::path m_root = m_folder.path();
    std::filesystem::path m_fontPath;
};

} // namespace LetteringFonts
