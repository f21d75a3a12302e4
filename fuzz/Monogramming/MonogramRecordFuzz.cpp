// Reads a monogram description record from memory; every input ends in a result code.
// A record that reads is written again, and those bytes must read and write the same.
// Then the monogram is made from it, once with its own fonts and once with the fonts
// pointing at a three-letter test font in a temporary font folder.
#include "CanFileManager/DesignObjects1.h"
#include "FontDataManager/tests/FontFixtures.h"
#include "Fundamentals/BaseArchiver.h"
#include "Monogramming/Monogramming.h"
#include "Monogramming/MonogramData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace QorSoftware;
using QorSoftware::Lettering::Monogramming::Data;

namespace {

constexpr char kTestFont[] = "0f0f0f0f-abcd-4abc-8abc-0123456789ab";

// A, B and C: running-stitch lines of the font fixtures, each glyph its own count.
struct TestFontFolder {
    TestFontFolder()
    {
        const std::vector<uint8_t> font = FontFixtures::MakeFont({{'A', 3}, {'B', 2}, {'C', 1}});
        FontFixtures::WriteFontItem(folder.path() / "Fonts", "Fuzz", "Fuzz ABC", kTestFont, font);
        QorTest::InstallSettings({{"SysFontsRootFolder", (folder.path() / "Fonts").wstring()},
                                  {"UsrFontsRootFolder", (folder.path() / "User").wstring()}});
    }
    QorTest::TempFolder folder{"qor-fuzz-monogram"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestFontFolder fonts;
    Data d;
    MemoryReadArchiverT<CBaseArchiver> in(std::vector<uint8_t>(data, data + size));
    if (d.Load(in) != 0)
        return 0;
    MemoryWriteArchiverT<CBaseArchiver> first;
    d.Save(first);
    Data again;
    MemoryReadArchiverT<CBaseArchiver> back(first.GetBytes());
    if (again.Load(back) != 0)
        std::abort();
    MemoryWriteArchiverT<CBaseArchiver> second;
    again.Save(second);
    if (second.GetBytes() != first.GetBytes())
        std::abort();

    Lettering::Monogramming::CMonogramming engine;
    engine.CreateMonogram(d);
    d.m_monogram.m_largeFont.m_fontId = kTestFont;
    d.m_monogram.m_smallFont.m_fontId = kTestFont;
    d.m_monogram.m_largeFont.m_isUserFont = d.m_monogram.m_smallFont.m_isUserFont = false;
    const auto designs = engine.CreateMonogram(d);
    if (designs.empty() && !d.m_lettering.m_letters.empty() && d.m_monogram.m_useBorder == 1 &&
        d.m_monogram.m_border.m_type != 4)
        std::abort(); // a border at least
    return 0;
}
