/*
 * Checks how a bead design's record turns into the rows of a CDecorationInfoModule and how those
 * rows are drawn. Helpers build single beads and a design of bead type whose record holds them.
 * The rows exist as soon as the module is constructed, so the first test reads m_rows directly,
 * while the drawing test runs the estimate pass before OnPrint and then reads the recording DC's
 * log. The modules receive raw pointers, so each test holds its designs in shared pointers for as
 * long as a module uses them.
 */
#include "PrintManager/DecorationInfoModule.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintTestModules.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
namespace Qh4 = QorSoftware::Qh4;
namespace RP = QorSoftware::Qh4::RecreationParams;

namespace {

RP::BeadsElement Bead(const char* type, uint16_t size, uint8_t r, uint8_t g, uint8_t b)
{
    RP::BeadsElement e;
    e.ElemType = 0;
    e.BeadType = type;
    e.Size = size;
    e.Colour.r = r;
    e.Colour.g = g;
    e.Colour.b = b;
    return e;
}

std::shared_ptr<Qh4::CEmbSubDesign> BeadDesign(std::vector<RP::BeadsElement> beads)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->SetType(Qh4::EmbSubDesignType::Beads);
    auto record = std::make_shared<RP::CEmbBeadParam>();
    record->elements = std::move(beads);
    d->SetRecreationParams(record);
    return d;
}

} // namespace

TEST(DecorationInfo, BeadsGroupByColourLightestFirstAndCountByTypeAndSize)
{
    // Sums 300 (red 200 before red 100), then 30: three groups.
    auto design = BeadDesign({Bead("uuid-a", 25, 10, 10, 10), Bead("uuid-a", 100, 100, 100, 100),
                              Bead("uuid-a", 25, 200, 50, 50), Bead("uuid-b", 25, 100, 100, 100),
                              Bead("uuid-a", 25, 100, 100, 100), Bead("uuid-a", 100, 100, 100, 100)});
    CDecorationInfoModule m(nullptr, design.get(), true);
    // Six beads give five rows, because beads equal in colour, type and size merge: the two grey
    // ones of size 100 share a row with count 2.
    ASSERT_EQ(m.m_rows.size(), 5u);
    const auto row = [&](size_t i) {
        return std::make_tuple(m.m_rows[i]->colourGroup, m.m_rows[i]->bead.BeadType, int(m.m_rows[i]->bead.Size),
                               m.m_rows[i]->count);
    };
    EXPECT_EQ(row(0), std::make_tuple(1, std::string("uuid-a"), 25, 1));
    // "uuid-a100" sorts before "uuid-a25".
    EXPECT_EQ(row(1), std::make_tuple(2, std::string("uuid-a"), 100, 2));
    EXPECT_EQ(row(2), std::make_tuple(2, std::string("uuid-a"), 25, 1));
    EXPECT_EQ(row(3), std::make_tuple(2, std::string("uuid-b"), 25, 1));
    EXPECT_EQ(row(4), std::make_tuple(3, std::string("uuid-a"), 25, 1));
    // The design's own record stays as it was.
    EXPECT_EQ(dynamic_cast<const RP::CEmbBeadParam&>(*design->GetRecreationParams()).elements.size(), 6u);
}

TEST(DecorationInfo, BeadsWithoutDescriptionsPrintGroupSwatchAndCount)
{
    Testing::WorksheetManager manager;
    auto design = BeadDesign({Bead("no-such-bead", 30, 255, 0, 0), Bead("no-such-bead", 30, 255, 0, 0)});
    CDecorationInfoModule m(&manager, design.get(), true);
    CRecordingDC dc;
    int y = 2000;
    unsigned page = 1;
    m.OnPrintEstimate(dc, y, page, RectI{0, 2000, 1000, 0}, true);
    // Drop what the estimate pass logged, so that the texts and fills checked below come from
    // OnPrint alone.
    dc.ClearLog();
    OSX::PrintInfo info;
    info.SetCurrentPage(1);
    m.OnPrint(dc, info);
    // After the six headings come only the group number 1 and the count 2; a bead type without a
    // description adds no name or size text.
    EXPECT_EQ(Testing::DrawnTexts(dc.Log()), (std::vector<std::string>{"Decoration Information", "Image", "Name",
                                                                      "Color", "Size", "Number Required", "1", "2"}));
    bool red = false;
    // The log writes a colour with red in the lowest byte, so 255,0,0 reads #0000FF. The rfind at
    // position 0 is a prefix test.
    for (const auto& l : dc.Log())
        red = red || (l.rfind("fill", 0) == 0 && l.find("#0000FF") != std::string::npos);
    EXPECT_TRUE(red);
    // Not a bead design, or no bead record: no rows.
    auto plain = std::make_shared<Qh4::CEmbSubDesign>();
    EXPECT_TRUE(CDecorationInfoModule(&manager, plain.get(), true).m_rows.empty());
    EXPECT_TRUE(CDecorationInfoModule(&manager, nullptr, true).m_rows.empty());
}
