#pragma once
// The test fonts, built once per test process by fonttools into a private folder and
// made known to the font look-up, with fonttools' own record of every glyph.
// Needs QOR_TEST_FONT_SCRIPT defined to the builder script's path.
#include "Platform/Fonts/Font.h"
#include "Platform/Foundation/tests/PythonCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace QorPlatform::Fonts::Testing {

namespace Python = QorTest::Python;

inline constexpr const char* kQuadFamily = "Qor Test Quad";
inline constexpr const char* kCubicFamily = "Qor Test Cubic";

// One element as fonttools records it: 'M', 'L', 'Q', 'C' or 'Z' with its points.
struct RecordedElement {
    char op = 'M';
    std::vector<double> coords;
};

struct RecordedGlyph {
    double advance = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double area = 0;
    std::vector<RecordedElement> elements;
};

struct TestFontSet {
    bool ok = false;
    std::string folder;
    // Keyed by "quad" or "cubic" and the code point.
    std::map<std::pair<std::string, int>, RecordedGlyph> glyphs;

    const RecordedGlyph* Find(const std::string& font, int code) const
    {
        auto it = glyphs.find({font, code});
        return it == glyphs.end() ? nullptr : &it->second;
    }
};

inline TestFontSet BuildTestFonts()
{
    TestFontSet set;
    std::string tmpl = (std::filesystem::temp_directory_path() / "qor-test-fonts-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return set;
    set.folder = tmpl;
    if (!Python::RunFile(QOR_TEST_FONT_SCRIPT, "'" + set.folder + "'", Python::Errors::Shown).ok())
        return set;
    if (!CFont::AddFontFile(set.folder + "/QorTestQuad.ttf") || !CFont::AddFontFile(set.folder + "/QorTestCubic.otf"))
        return set;
    std::ifstream in(set.folder + "/reference.txt");
    std::string line;
    RecordedGlyph* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        char op = 0;
        words >> op;
        if (op == 'G') {
            std::string font;
            int code = 0;
            RecordedGlyph g;
            words >> font >> code >> g.advance >> g.xMin >> g.yMin >> g.xMax >> g.yMax >> g.area;
            current = &set.glyphs[{font, code}];
            *current = g;
        } else if (current) {
            RecordedElement e;
            e.op = op;
            double v = 0;
            while (words >> v)
                e.coords.push_back(v);
            current->elements.push_back(e);
        }
    }
    set.ok = !set.glyphs.empty();
    return set;
}

// Built on first use; the folder is removed when the process ends.
inline const TestFontSet& TestFonts()
{
    struct Holder {
        TestFontSet set = BuildTestFonts();
        ~Holder()
        {
            std::error_code ec;
            if (!set.folder.empty())
                std::filesystem::remove_all(set.folder, ec);
        }
    };
    static Holder holder;
    return holder.set;
}

} // namespace QorPlatform::Fonts::Testing
