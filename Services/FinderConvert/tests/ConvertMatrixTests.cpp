// Every written format converted into every other and back: the shipped sample and a
// long 20-colour border go into each format, each result into each other format, and
// that back into the first. A
// conversion the format can hold succeeds and keeps the stitches, the size, the colour
// blocks and the stop; one the format cannot hold is refused by name.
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
    std::size_t stitches = 0; // sewn stitches that move the needle
    std::size_t needles = 0;  // needle points that move the needle, drawn or not, colour changes' too
    std::size_t blocks = 0;   // colour blocks
    std::size_t travels = 0;  // runs of moves between sewn stitches
    std::size_t stops = 0;
    CommonTypes::SizeI size{};
    std::vector<std::uint32_t> colours; // of the blocks' threads
    std::vector<std::string> makers;    // and their manufacturers
};

Measure MeasureFile(const QORDesignFile& file)
{
    Measure m;
    m.size = file.designSize();
    for (const auto& design : file.innerDesigns()) {
        for (std::size_t i = 0; i < design->GetColourCount(); ++i) {
            const Qh4::CEmbThread thread = design->GetColour(i);
            m.colours.push_back(thread.colours.empty() ? 0 : thread.colours[0].rgb);
            m.makers.push_back(thread.manufacturerName);
        }
        bool sewnSinceChange = false, moving = false;
        std::optional<CommonTypes::PointI> needle;
        for (std::size_t i = 0; i < design->GetStitchCount(); ++i) {
            const Qh4::CEmbStitch s = design->GetStitchAt(unsigned(i));
            // A stitch where the needle already is sews nothing (some writers put one at a stop).
            const bool inPlace = needle && *needle == s.pt;
            needle = s.pt;
            m.stops += s.stitchType == Qh4::EmbStitchType::Stop;
            // A colour change stands on its block's first needle point.
            m.needles += (s.stitchType == Qh4::EmbStitchType::Stitch ||
                          s.stitchType == Qh4::EmbStitchType::ColourChange) &&
                         !inPlace;
            if (s.stitchType == Qh4::EmbStitchType::Stitch && s.visible && !inPlace) {
                ++m.stitches;
                moving = false;
                if (!sewnSinceChange)
                    ++m.blocks;
                sewnSinceChange = true;
            } else if (s.stitchType != Qh4::EmbStitchType::Stitch || !s.visible) {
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

std::vector<Export::FormatID> WrittenFormats()
{
    std::vector<Export::FormatID> formats;
    for (int f = Export::FormatQh4; f <= Export::Format10o; ++f)
        formats.push_back(Export::FormatID(f));
    return formats;
}

// The design files among what a conversion wrote (an SHV disk also holds its menus).
std::vector<std::string> DesignsAmong(const std::vector<std::string>& written)
{
    std::vector<std::string> designs;
    for (const std::string& path : written) {
        const FileKind* kind = FileKindOfFile(path);
        if (kind != nullptr && kind->readable)
            designs.push_back(path);
    }
    return designs;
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

    const auto convertInto = [&](const std::vector<std::pair<std::string, Measure>>& inputs, Export::FormatID to,
                                 const std::string& folder,
                                 bool sameColours) -> std::vector<std::pair<std::string, Measure>> {
        std::vector<std::pair<std::string, Measure>> written;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const auto& [input, expected] = inputs[i];
            // Each input gets a folder of its own: an SHV disk holds one design here, and
            // the designs read from two disks have one name.
            const std::string into = folder + "/" + std::to_string(i);
            options.format = to;
            options.outputFolder = into;
            options.shvFolder = into;
            std::filesystem::create_directories(into);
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
            const std::vector<std::string> designs = DesignsAmong(report.outputs);
            EXPECT_FALSE(designs.empty()) << what;
            for (const std::string& out : designs) {
                QORDesignFile back(out);
                if (!back.isValid()) {
                    ADD_FAILURE() << what << ": " << back.error();
                    continue;
                }
                const Measure m = MeasureFile(back);
                if (designs.size() == 1) {
                    // A travel's long stitch and its landing: one format sews them, another
                    // only moves there.
                    const std::size_t landings = 2 * std::max(m.travels, expected.travels);
                    EXPECT_LE(m.stitches, expected.stitches + landings) << what;
                    EXPECT_GE(m.stitches + landings, expected.stitches) << what;
                    // Every needle point, whatever the drawing hides and whatever trim
                    // the format adds to a long travel.
                    EXPECT_EQ(m.needles, expected.needles) << what;
                    // A disk design wider than tall is stored turned a quarter, as the machine sews it.
                    const bool turned = to == Export::FormatShv && expected.size.width > expected.size.height;
                    EXPECT_NEAR(turned ? m.size.height : m.size.width, expected.size.width, 2) << what;
                    EXPECT_NEAR(turned ? m.size.width : m.size.height, expected.size.height, 2) << what;
                    // Every format keeps the blocks and the sample's stop (at the end of
                    // its block, where even a format whose stop is a colour change can
                    // only mean a stop).
                    EXPECT_EQ(m.blocks, expected.blocks) << what;
                    EXPECT_EQ(m.stops, expected.stops) << what;
                    if (sameColours) {
                        EXPECT_EQ(m.colours, expected.colours) << what;
                    }
                }
                written.emplace_back(out, m);
            }
        }
        return written;
    };

    std::vector<std::pair<std::string, Measure>> originals(sources.begin(), sources.end());
    for (auto& [name, m] : originals)
        name = t / name;
    const auto namesThreads = [](Export::FormatID f) {
        const StitchFormats::FormatRow* row = FormatRowOf(f);
        return row != nullptr && row->namesThreads;
    };
    for (const Export::FormatID first : WrittenFormats()) {
        const auto once = convertInto(originals, first, t / ("1-" + Ext(first)), false);
        for (const Export::FormatID second : WrittenFormats()) {
            if (second == first)
                continue;
            for (std::size_t k = 0; k < once.size(); ++k) {
                const std::string pair = Ext(first) + "-" + Ext(second) + "-" + std::to_string(k);
                // And back into the first format: what it held comes back, its threads too
                // where the second format held them.
                for (const auto& [viaSecond, measured] : convertInto({once[k]}, second, t / ("2-" + pair), false)) {
                    Measure expected = once[k].second;
                    expected.size = measured.size; // as the second format placed it (SHV turns)
                    // Neighbours the second format's palette sewed in one thread come back
                    // as a stop where the first writes a stop as a change to the same thread.
                    const StitchFormats::FormatRow* row = FormatRowOf(first);
                    if (row != nullptr && row->stops == StitchFormats::StopKeeping::SameThreadChange &&
                        measured.colours.size() == expected.colours.size())
                        for (std::size_t c = 1; c < measured.colours.size(); ++c)
                            expected.stops += measured.colours[c] == measured.colours[c - 1] &&
                                              expected.colours[c] != expected.colours[c - 1];
                    convertInto({{viaSecond, expected}}, first, t / ("3-" + pair),
                                namesThreads(first) && namesThreads(second) && measured.colours == expected.colours &&
                                    measured.makers == expected.makers);
                }
            }
        }
        std::filesystem::remove_all(t / ("1-" + Ext(first)));
    }
}

} // namespace
