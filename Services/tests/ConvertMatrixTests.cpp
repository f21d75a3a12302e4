// Every written format converted into every other: the shipped sample and a long
// 20-colour border go into each format, and each result into each format again. A
// conversion the format can hold succeeds and keeps the stitches, the size and the
// colour blocks; one the format cannot hold is refused by name.
#include "Fundamentals/TextConversions.h"
#include "Services/FinderConvert/ConvertJob.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StitchFormats/FormatTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;

struct Measure {
    std::size_t stitches = 0; // sewn stitches
    std::size_t blocks = 0;   // colour blocks
    std::size_t travels = 0;  // runs of moves between sewn stitches
    CommonTypes::SizeI size{};
};

Measure MeasureFile(const QORDesignFile& file)
{
    Measure m;
    m.size = file.designSize();
    for (const auto& design : file.innerDesigns()) {
        bool sewnSinceChange = false, moving = false;
        for (std::size_t i = 0; i < design->GetStitchCount(); ++i) {
            const Qh4::CEmbStitch s = design->GetStitchAt(unsigned(i));
            if (s.stitchType == Qh4::EmbStitchType::Stitch && s.visible) {
                ++m.stitches;
                moving = false;
                if (!sewnSinceChange)
                    ++m.blocks;
                sewnSinceChange = true;
            } else {
                if (!moving)
                    ++m.travels;
                moving = true;
                if (s.stitchType == Qh4::EmbStitchType::ColourChange || s.stitchType == Qh4::EmbStitchType::Stop)
                    sewnSinceChange = false;
            }
        }
    }
    return m;
}

// The table's limit of the format, none when it has none.
std::optional<CommonTypes::SizeI> LimitOf(Export::FormatID format)
{
    const FileKind* kind = FileKindForName("." + Utf16ToUtf8(Export::GetFormatExt(format)));
    if (kind == nullptr || !kind->format)
        return std::nullopt;
    const StitchFormats::FormatRow* row = StitchFormats::FindFormatRow(*kind->format);
    if (row == nullptr || row->limits.maxDesignWidth <= 0)
        return std::nullopt;
    return CommonTypes::SizeI{row->limits.maxDesignWidth, row->limits.maxDesignHeight};
}

bool Fits(CommonTypes::SizeI size, std::optional<CommonTypes::SizeI> limit)
{
    return !limit || (size.width <= limit->width && size.height <= limit->height);
}

std::string Ext(Export::FormatID format)
{
    return Utf16ToUtf8(Export::GetFormatExt(format));
}

// The formats written to files (SHV goes onto a disk of its own).
std::vector<Export::FormatID> FileFormats()
{
    std::vector<Export::FormatID> formats;
    for (int f = Export::FormatQh4; f <= Export::Format10o; ++f)
        if (f != Export::FormatShv)
            formats.push_back(Export::FormatID(f));
    return formats;
}

TEST(ConvertMatrix, EveryFormatIntoEveryOtherKeepsWhatTheFormatsHold)
{
    InstallProgramServices();
    TempFolder t;
    std::filesystem::copy_file(QOR_SAMPLE_DESIGN, t / "flower.qh4");
    // 20 colours side by side, 170 x 20 mm.
    ASSERT_TRUE(WriteQh4(t / "border.qh4", {Blocks(20, {-850, -100}, 85, 200, true)}));

    std::map<std::string, Measure> sources;
    for (const char* name : {"flower.qh4", "border.qh4"}) {
        QORDesignFile file(t / name);
        ASSERT_TRUE(file.isValid()) << name << ": " << file.error();
        sources[name] = MeasureFile(file);
    }
    ASSERT_EQ(sources["border.qh4"].blocks, 20u);

    ConvertOptions options;
    options.hoopTest = false;
    // Processing off: what is measured is what each format keeps.
    options.processing.combine = false;
    options.processing.removeOverlap = false;
    options.processing.colorSort = false;
    options.processing.optimizeStitchLength = false;
    // Formats without colour changes of their own may show stops as blocks: colours are
    // compared only between formats that store a colour change.
    const auto keepsBlocks = [](Export::FormatID f) { return f != Export::FormatExp && f != Export::Format10o; };

    const auto convertInto = [&](const std::vector<std::pair<std::string, Measure>>& inputs, Export::FormatID to,
                                 const std::string& folder, const Export::FormatID* from) -> std::vector<std::pair<std::string, Measure>> {
        std::vector<std::pair<std::string, Measure>> written;
        for (const auto& [input, expected] : inputs) {
            options.format = to;
            options.outputFolder = folder;
            std::filesystem::create_directories(folder);
            std::vector<std::string> said;
            ConvertCallbacks callbacks;
            callbacks.message = [&](const std::string& m) { said.push_back(m); };
            const ConvertReport report = ConvertFiles({input}, options, callbacks);
            const std::string what = input + " -> " + Ext(to);
            if (!Fits(expected.size, LimitOf(to))) {
                EXPECT_EQ(report.failed, 1) << what;
                EXPECT_TRUE(said.size() == 1 && said[0].find("too large for the format") != std::string::npos)
                    << what << ": " << (said.empty() ? "" : said[0]);
                continue;
            }
            if (report.converted != 1) {
                ADD_FAILURE() << what << ": " << (said.empty() ? "" : said[0]);
                continue;
            }
            for (const std::string& out : report.outputs) {
                QORDesignFile back(out);
                if (!back.isValid()) {
                    ADD_FAILURE() << what << ": " << back.error();
                    continue;
                }
                const Measure m = MeasureFile(back);
                if (report.outputs.size() == 1) {
                    // Where a travel lands, one format sews a stitch and another only moves.
                    const std::size_t landings = std::max(m.travels, expected.travels);
                    EXPECT_LE(m.stitches, expected.stitches + landings) << what;
                    EXPECT_GE(m.stitches + landings, expected.stitches) << what;
                    EXPECT_NEAR(m.size.width, expected.size.width, 2) << what;
                    EXPECT_NEAR(m.size.height, expected.size.height, 2) << what;
                    if (keepsBlocks(to) && (from == nullptr || keepsBlocks(*from)))
                        EXPECT_EQ(m.blocks, expected.blocks) << what;
                }
                written.emplace_back(out, m);
            }
        }
        return written;
    };

    std::vector<std::pair<std::string, Measure>> originals(sources.begin(), sources.end());
    for (auto& [name, m] : originals)
        name = t / name;
    for (const Export::FormatID first : FileFormats()) {
        const auto once = convertInto(originals, first, t / ("1-" + Ext(first)), nullptr);
        for (const Export::FormatID second : FileFormats())
            if (second != first)
                convertInto(once, second, t / ("2-" + Ext(first) + "-" + Ext(second)), &first);
        std::filesystem::remove_all(t / ("1-" + Ext(first)));
    }
}

} // namespace
