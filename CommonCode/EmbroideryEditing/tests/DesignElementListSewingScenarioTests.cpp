// A project with every element kind in a hoop of two positions: checked against the
// hoop, its sides assigned, prepared for sewing with the kinds set apart, written as a
// VP3 file and read back.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"
#include "StitchCreation/Beads/BeadStitches.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Qh4::EmbHoopSide;
using Qh4::EmbSubDesignType;

namespace {

// A hoop of 2000 x 1200 sewn in two positions that share the band -100 <= x <= 100.
const CommonTypes::SizeI kHoop{2000, 1200};
// The sides run left, top, right, bottom. The common band comes from the larger left and the
// smaller right of the two areas: max(-1000, -100) = -100 and min(100, 1000) = 100.
const RectI kFirstArea{-1000, -600, 100, 600};
const RectI kSecondArea{-100, -600, 1000, 600};

// Centred on (x, y), whatever the element's own origin.
void PlaceAt(IBaseElement& e, int x, int y)
{
    // Offset moves by a distance, so the target is turned into one by subtracting the middle of
    // the current rectangle. A rectangle from -80 to 64 has its middle at -8, and placing it at x
    // = -600 moves it by -592. The cast is to a reference, so an element that cannot be moved
    // throws here instead of staying where it was.
    const RectI r = e.GetDisplayRectangle();
    dynamic_cast<IMovableDesignElement&>(e).Offset(float(x - (r.left + r.right) / 2),
                                                   float(y - (r.top + r.bottom) / 2), true);
}

// A design whose colours carry the codes first, first + 1, ...
std::shared_ptr<CEmbroidery> Embroidery(int x, int y, uint8_t first, size_t colours = 1)
{
    // The index in points at which each colour starts. With three colours and ten points a colour
    // this becomes 0, 10, 20, so the start has to be stored before the points of that colour are
    // appended.
    std::vector<size_t> blocks;
    std::vector<PointI> points;
    for (size_t c = 0; c < colours; ++c) {
        blocks.push_back(points.size());
        // One zigzag row per colour, from x = -80 to 64. Rows start 20 apart and swing by 10, so
        // the colours of one design do not overlap.
        for (int i = 0; i < 10; ++i)
            points.push_back({-80 + 16 * i, -40 + int(c) * 20 + (i % 2) * 10});
    }
    auto d = QorTest::TestDesign(points, blocks);
    for (size_t c = 0; c < colours; ++c)
        d->SetColour(c, QorTest::TestThread(uint8_t(first + c), 0, 0));
    // The source design has to be set before the placing, because PlaceAt measures the display
    // rectangle.
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(d);
    PlaceAt(*e, x, y);
    return e;
}

// One design the preparation should return. The element is kept instead of fixed numbers, so its
// own finished design and hoop side serve as the reference for colours and side.
struct Expected {
    std::string what;
    std::shared_ptr<IDesignElement> element;
    EmbSubDesignType type;
};

// Binary mode matters on Windows, where text mode would change line ends and could stop early at a
// control character. A file that cannot be opened gives an empty string, which then fails in the
// reader's ASSERT.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bead subsystem's markers, as a program installs them at start.
class SewingScenario : public LetteringFonts::LetteringFolder {
protected:
    // The maker is installed globally, not per list or per call, so TearDown takes it out again.
    // Without that, later tests in the same program would run with bead markers they did not ask
    // for.
    void SetUp() override { StitchCreation::Beads::InstallStitchesForBeadsMaker(); }
    void TearDown() override { StitchAlgorithmsQh4::SetStitchesForBeadsMaker(nullptr); }
};

} // namespace

// Follows one list through placement, side assignment, preparation, collection for export and a
// file round trip. The later stages reuse the result and the settings of the earlier ones, so an
// early change of a position, a colour code or the order shows up in the checks further down.
TEST_F(SewingScenario, EveryKindInATwoPositionHoopIsPreparedInSewingOrderAndWrittenAsVp3)
{
    // The first colour codes are spaced by at least ten (10, 20, 50, 60, 70, 80), so the code of
    // colour 0 tells which of these designs ended up at an index of the result. Keep them distinct
    // when adding a design.
    auto alignFirst = Embroidery(-600, -400, 10, 2);
    alignFirst->SetSpecialEmbroiderySubDesignType(EmbSubDesignType::AlignmentFirst);
    auto plain = Embroidery(-350, -400, 20, 3);
    // The font comes from the folder of the fixture's base class. It has to be accepted before
    // letters are set, and the ASSERT ends the test if it is not.
    std::shared_ptr<CLettering> lettering = CLettering::CreateElement();
    ASSERT_TRUE(lettering->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
    lettering->SetLetters(L"Ab");
    lettering->UpdateElement();
    CMonogramElement::SubDesigns parts{QorTest::TestDesign({{0, 0}, {60, 0}, {60, 40}}),
                                       QorTest::TestDesign({{80, 0}, {140, 40}})};
    // A code of its own for the second part, outside the codes given to the embroideries.
    parts[1]->SetColour(0, QorTest::TestThread(40, 0, 0));
    std::shared_ptr<CMonogramElement> monogram = CMonogramElement::CreateElement(parts, {});
    ASSERT_TRUE(monogram);
    auto vod = std::make_shared<CVodElement>();
    ASSERT_TRUE(vod->Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));
    auto groupFirst = Embroidery(-350, 150, 50);
    auto groupSecond = Embroidery(-600, 400, 60, 2);
    // The shared ID makes the list put both into one group when they are added, so it has to be
    // set before Add.
    groupFirst->SetGroupID("group");
    groupSecond->SetGroupID("group");
    std::shared_ptr<CBeads> beads = CBeads::CreateElement();
    beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {150, 0}}, {1, 1});
    std::shared_ptr<CRibbonElement> ribbon = CRibbonElement::CreateElement();
    ribbon->AddRibbonLine(200, 100, 50, 30, {{0, 0}, {150, 0}}, {1, 1});
    auto yarn = std::make_shared<CYarnElement>();
    yarn->AddLine(CYarnPearlProperties{30, 60, 90, 20}, {{0, 0}, {150, 0}, {150, 80}}, {1, 1, 1});
    auto pearl = std::make_shared<CPearlElement>();
    pearl->AddLine(CYarnPearlProperties{90, 60, 30, 20}, {{0, 0}, {200, 0}}, {1, 1});
    auto second = Embroidery(600, 150, 70);
    auto alignLast = Embroidery(350, 400, 80, 1);
    alignLast->SetSpecialEmbroiderySubDesignType(EmbSubDesignType::AlignmentLast);

    // The remaining kinds fill the free places of a grid with columns at x = -600, -350, 350 and
    // 600 and rows at y = -400, -150, 150 and 400. Neighbours are 250 apart and no element reaches
    // the middle, which lets the sign of the left edge decide the side later on.
    PlaceAt(*lettering, -600, -150);
    PlaceAt(*monogram, -350, -150);
    PlaceAt(*vod, -600, 150);
    PlaceAt(*beads, -350, 400);
    PlaceAt(*ribbon, 350, -400);
    PlaceAt(*yarn, 600, -400);
    PlaceAt(*pearl, 350, -150);

    // The order of this vector is the sewing order that the expectations below rely on: the
    // alignment designs at the two ends, the group members next to each other.
    CDesignElementList list;
    for (std::shared_ptr<IBaseElement> e :
         std::vector<std::shared_ptr<IBaseElement>>{alignFirst, plain, lettering, monogram, vod, groupFirst, groupSecond,
                                                    beads, ribbon, yarn, pearl, second, alignLast})
        list.Add(e);
    // The first count is of leaves, the second of entries at the top level. Eleven single elements
    // and one group of two give 13 and 12.
    ASSERT_EQ(list.NbOfDesigns(true), 13u);
    ASSERT_EQ(list.DesignCount(), 12u) << "the two group members stand in one group";

    // Everything fits the hoop and the attachment area; the designs right of the middle
    // go on the second side.
    list.SetInHoop(kHoop, RectI{-1000, -600, 1000, 600});
    // The same placement passes one check and draws a warning from the other. That warning is
    // about embellishments that cannot be split, not about a position, and the preparation further
    // down succeeds without a warning.
    EXPECT_FALSE(list.CheckInHoop(false));
    EXPECT_EQ(list.CheckInHoop(true), optional<HoopAreaWarning>(HoopAreaWarning::EmbellishmentDesignCannotBeSplit));
    list.EnumerateLeafNodes([](std::shared_ptr<IBaseElement> e) {
        EXPECT_EQ(e->IsInHoop(), IBaseElement::InHoop) << e->GetDisplayRectangle().left;
        // Selects the five elements right of the middle: ribbon, yarn, pearls, the second-side
        // design and the last alignment. The pearl line, 200 long and centred on 350, still starts
        // well right of 0.
        e->SetSelected(e->GetDisplayRectangle().left > 0);
        return true;
    });
    // The side is given to the selection, which has done its work after this call and is cleared.
    EXPECT_TRUE(list.SetSelectedDesignsOnHoopSide(EmbHoopSide::Second));
    list.SetAllDesignsSelected(false);

    Export::Settings settings;
    // With combining, sorting, overlap removal and length optimisation off, each design should
    // come out by itself with its own colours in list order. The comparison index by index below
    // depends on that.
    settings.processing.combine = false;
    settings.processing.colorSort = false;
    settings.processing.removeOverlap = false;
    settings.processing.optimizeStitchLength = false;
    settings.processing.splitOptions.alignmentStitchesForTurnableHoop = false;
    settings.hoop.width = uint16_t(kHoop.width);
    settings.hoop.height = uint16_t(kHoop.height);
    PrepareDesignsForSewingParams params;
    params.separateDecorations = true;
    params.separateRibbonsYarnsPearls = true;
    std::vector<RectI> overlaps;
    // The default processing is kept and only wrapped, to see the settings as they stand when it
    // runs. The original function is copied to real first; calling processing.process from inside
    // its own replacement would recurse without end.
    SewingProcessing processing = SewingProcessing::Default();
    const auto real = processing.process;
    processing.process = [&](const SubDesigns& in, SubDesigns& out, const Export::Settings& s) {
        // Assigned rather than appended: beads set apart in a two-part hoop are processed in a
        // call of their own, and that call then replaces the value with its own reading.
        overlaps = StitchFormats::OverlapRectangles(s);
        return real(in, out, s);
    };
    auto result = list.PrepareDesignsForSewing(
        params, settings,
        [](Export::Settings& s) {
            // The areas are set in the callback because the preparation clears the multipart flag
            // and the areas before calling it. Values written into settings beforehand would be
            // lost.
            s.hoop.multipart = true;
            s.hoop.hoopAreas = {kFirstArea, kSecondArea};
        },
        processing);
    ASSERT_FALSE(result.error);
    EXPECT_FALSE(result.warning);
    EXPECT_EQ(overlaps, (std::vector<RectI>{{-100, -600, 100, 600}})) << "the two positions' common band";

    // Nine of the 13 leaves: the group is opened into its members, while beads, ribbon, yarn and
    // pearls are missing because both separate flags are set.
    const std::vector<Expected> sewn{
        {"first alignment", alignFirst, EmbSubDesignType::AlignmentFirst},
        {"plain", plain, EmbSubDesignType::Embroidery},
        {"lettering", lettering, EmbSubDesignType::Embroidery},
        {"monogram", monogram, EmbSubDesignType::Embroidery},
        {"object file", vod, EmbSubDesignType::Embroidery},
        {"first group member", groupFirst, EmbSubDesignType::Embroidery},
        {"second group member", groupSecond, EmbSubDesignType::Embroidery},
        {"second side", second, EmbSubDesignType::Embroidery},
        {"last alignment", alignLast, EmbSubDesignType::AlignmentLast},
    };
    // ASSERT, since the loop indexes the designs and the counts with positions from sewn.
    ASSERT_EQ(result.designs.size(), sewn.size());
    ASSERT_EQ(result.alignmentColourCounts.size(), sewn.size());
    for (size_t i = 0; i < sewn.size(); ++i) {
        const auto& d = result.designs[i];
        const auto own = sewn[i].element->GetTemporaryFinishedDesign();
        EXPECT_EQ(d->GetType(), sewn[i].type) << sewn[i].what;
        EXPECT_GT(d->GetStitchCount(), 0u) << sewn[i].what;
        EXPECT_EQ(d->GetColourCount(), own->GetColourCount()) << sewn[i].what;
        EXPECT_EQ(d->GetColour(0).serialNumber, own->GetColour(0).serialNumber) << sewn[i].what;
        EXPECT_EQ(d->GetHoopSide(), sewn[i].element->GetHoopSide()) << sewn[i].what;
        EXPECT_EQ(result.alignmentColourCounts[i], (std::pair<uint16_t, uint16_t>{0, 0})) << "not combined";
    }
    // Fixed numbers beside the comparison above, which would also hold if an element and its
    // prepared design were wrong in the same way.
    EXPECT_EQ(result.designs.front()->GetColourCount(), 2u);
    EXPECT_EQ(result.designs[1]->GetColourCount(), 3u);
    EXPECT_EQ(result.designs.back()->GetHoopSide(), EmbHoopSide::Second);
    EXPECT_EQ(result.designs.front()->GetHoopSide(), EmbHoopSide::First);

    // The list member refers into result and holds no copy, so result has to outlive this table
    // and must not be reassigned while it is in use.
    const struct {
        std::string what;
        const SubDesigns& list;
        std::shared_ptr<IDesignElement> element;
        EmbSubDesignType type;
    } kinds[] = {
        {"beads", result.decorations, beads, EmbSubDesignType::Beads},
        {"ribbon", result.ribbons, ribbon, EmbSubDesignType::Ribbon},
        {"yarn", result.yarns, yarn, EmbSubDesignType::Yarn},
        {"pearls", result.pearls, pearl, EmbSubDesignType::Pearls},
    };
    for (const auto& k : kinds) {
        ASSERT_EQ(k.list.size(), 1u) << k.what;
        EXPECT_EQ(k.list[0]->GetType(), k.type) << k.what;
        EXPECT_EQ(k.list[0]->GetColourCount(), k.element->GetTemporaryFinishedDesign()->GetColourCount()) << k.what;
    }

    // Collected for export, nothing is set apart: every leaf in sewing order.
    const auto all = list.PrepareDesignsForExport();
    ASSERT_FALSE(all.error);
    std::vector<EmbSubDesignType> types;
    for (const auto& d : all.designs)
        types.push_back(d->GetType());
    using T = EmbSubDesignType;
    // 13 types for 13 leaves. The four set-apart kinds are back at the places where they were
    // added, between the group and the second-side design.
    EXPECT_EQ(types, (std::vector<T>{T::AlignmentFirst, T::Embroidery, T::Embroidery, T::Embroidery, T::Embroidery,
                                     T::Embroidery, T::Embroidery, T::Beads, T::Ribbon, T::Yarn, T::Pearls,
                                     T::Embroidery, T::AlignmentLast}));

    // The list itself is untouched.
    EXPECT_EQ(list.NbOfDesigns(true), 13u);
    EXPECT_EQ(plain->GetSourceDesign()->GetType(), EmbSubDesignType::Embroidery);

    // Written as VP3 for a hoop that knows its sides, and read back.
    const QorTest::TempFolder folder{"sewing-scenario"};
    const auto path = folder.path() / "project.vp3";
    // The settings still carry the two areas and the switched-off processing from the preparation;
    // only the target and the hoop's ability to turn are added.
    settings.format = Export::FormatVp3;
    settings.filePath = path.wstring();
    settings.hoop.flippable = true;
    ASSERT_EQ(StitchFormats::ExportDesignsToFiles(result.designs, settings, false), StitchFormats::ExportOk);
    // The reader gets a bare pointer into this string, so the string is a named variable that
    // stays alive and unchanged during the call.
    const std::string bytes = Read(path);
    Vp3Lib::CVP3ReadWrite reader;
    Vp3Lib::DesignList back;
    ASSERT_EQ(reader.ReadFromMemory(Vp3Lib::CDesignHolder(back), reinterpret_cast<const uint8_t*>(bytes.data()),
                                    bytes.size(), PointI{0, 0}, true),
              Vp3Lib::Vp3Ok);
    ASSERT_EQ(back.size(), result.designs.size());
    // The reader reports sides in a list of its own, parallel to the designs. Both sizes are
    // checked before one index is used for the two of them.
    ASSERT_EQ(reader.m_hoopSides.size(), result.designs.size());
    for (size_t i = 0; i < back.size(); ++i) {
        const auto& d = result.designs[i];
        EXPECT_EQ(back[i]->GetColourCount(), d->GetColourCount()) << sewn[i].what;
        // The colour code has to survive the file as text; the side is converted to the reader's
        // type before it is compared.
        EXPECT_EQ(std::string(back[i]->GetColour(0).code), d->GetColour(0).serialNumber) << sewn[i].what;
        EXPECT_EQ(reader.m_hoopSides[i], Vp3Lib::HoopSide(d->GetHoopSide())) << sewn[i].what;
    }
}
