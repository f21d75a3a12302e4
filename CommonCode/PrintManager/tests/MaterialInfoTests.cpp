/*
 * Checks the ribbon, yarn and pearl tables built from a list of designs. Each module walks the
 * whole list, counts the colours of every design and makes rows only for the objects of its own
 * kind, so a row's colourBlock points into the numbering of the complete list. The helpers make
 * designs with a given number of colours and small ribbon or strand objects to put in their
 * records. The drawing check needs the estimate pass first, then a cleared log, then OnPrint for
 * the same page.
 */
#include "PrintManager/MaterialInfoModules.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintTestModules.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbSubDesignType;
namespace Qh4 = QorSoftware::Qh4;
namespace RP = QorSoftware::Qh4::RecreationParams;

namespace {

// Left, top, right, bottom with y growing upwards: printing starts at 2000 and moves down towards
// 0.
const RectI kArea{0, 2000, 1000, 0};

// Adds one colour stitch for each colour, so the design has exactly n colours to count even when
// it carries no record.
std::shared_ptr<CEmbSubDesign> Colours(int n, EmbSubDesignType type)
{
    auto d = std::make_shared<CEmbSubDesign>();
    for (int i = 0; i < n; ++i)
        d->AddColourStitch(Qh4::MakeSoldierBlue(), PointI{i, 0}, true, true);
    d->SetType(type);
    return d;
}

RP::RibbonObject Ribbon(uint16_t width, uint8_t red)
{
    RP::RibbonObject r;
    r.Width = width;
    r.Colour.r = red;
    r.points = {{{0.f, 0.f}, 1}, {{200.f, 0.f}, 0}, {{200.f, 200.f}, 1}};
    return r;
}

RP::YarnOrPearlObject Strand(uint16_t size)
{
    RP::YarnOrPearlObject o;
    o.size = size;
    o.points = {{0, 0, 1}, {300, 0, 0}, {300, 300, 1}};
    return o;
}

} // namespace

TEST(MaterialInfo, RowsContinueTheColourNumberingOfTheWholeList)
{
    auto main = Colours(5, EmbSubDesignType::Embroidery);
    auto ribbon = Colours(3, EmbSubDesignType::Ribbon);
    auto record = std::make_shared<RP::CEmbRibbonParam>();
    record->ribbons = {Ribbon(15, 1), Ribbon(130, 2), Ribbon(5, 3)};
    ribbon->SetRecreationParams(record);
    auto noRecord = Colours(2, EmbSubDesignType::Ribbon);
    auto yarn = Colours(1, EmbSubDesignType::Yarn);
    auto yarnRecord = std::make_shared<RP::CEmbYarnParam>();
    yarnRecord->yarnPearl.SetObjects({Strand(30)});
    yarn->SetRecreationParams(yarnRecord);
    // The colours before the yarn are 5 + 2 = 7 and before the ribbons 5 + 2 + 1 = 8. The ribbon
    // design without a record gives no rows but still counts its two colours; the null entry
    // counts none.
    const std::vector<const Qh4::IEmbSubDesign*> list{main.get(), noRecord.get(), nullptr, yarn.get(), ribbon.get()};

    Testing::WorksheetManager manager;
    CRibbonInfoModule ribbons(&manager, list, true);
    ASSERT_EQ(ribbons.m_rows.size(), 3u);
    // colourBlock counts from 0, while the printed column counts from 1, so block 8 appears as "9"
    // below.
    EXPECT_EQ(ribbons.m_rows[0]->colourBlock, 8u);
    EXPECT_EQ(ribbons.m_rows[2]->colourBlock, 10u);
    EXPECT_EQ(ribbons.m_rows[1]->red, 2);
    EXPECT_GT(ribbons.m_rows[0]->length, 0);
    // 1.6 mm of ribbon a stitch.
    EXPECT_NEAR(std::round(ribbons.m_rows[0]->length / 1.6) * 1.6, ribbons.m_rows[0]->length, 1e-9);
    CYarnInfoModule yarns(&manager, list, true);
    ASSERT_EQ(yarns.m_rows.size(), 1u);
    EXPECT_EQ(yarns.m_rows[0]->colourBlock, 7u);
    CPearlInfoModule pearls(&manager, list, true);
    EXPECT_TRUE(pearls.m_rows.empty());
    // A table without rows still has a height of 2.
    EXPECT_EQ(pearls.GetTableSize().height, 2);

    CRecordingDC dc;
    int y = kArea.top;
    unsigned page = 1;
    ribbons.OnPrintEstimate(dc, y, page, kArea, true);
    dc.ClearLog();
    OSX::PrintInfo info;
    info.SetCurrentPage(1);
    ribbons.OnPrint(dc, info);
    const auto texts = Testing::DrawnTexts(dc.Log());
    // Five texts for the title and column headings, then three for each row: block, size and
    // length. The colour column adds no text, so row r starts at 5 + 3r.
    ASSERT_EQ(texts.size(), 5u + 3 * 3);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 8),
              (std::vector<std::string>{"Ribbon Information", "Color Block", "Color", "Size", "Length Required", "9",
                                        "1 mm", texts[7]}));
    // Widths are in tenths of a millimetre and the rest is cut off: 130 gives 13 mm, 15 gives 1 mm
    // and 5 gives 0 mm.
    EXPECT_EQ(texts[9], "13 mm");
    EXPECT_EQ(texts[12], "0 mm");
    EXPECT_EQ(ribbons.GetMinimumFirstPageHeight(), unsigned(ribbons.m_titleRowHeight + 4 * ribbons.m_bodyRowHeight));
}

TEST(MaterialInfo, WidthAndLengthTexts)
{
    Testing::WorksheetManager manager;
    const std::vector<const Qh4::IEmbSubDesign*> none;
    CRibbonInfoModule ribbonMm(&manager, none, true), ribbonIn(&manager, none, false);
    CYarnInfoModule yarnMm(&manager, none, true), yarnIn(&manager, none, false);
    RibbonInfo r;
    r.width = 15;
    r.length = 1000;
    EXPECT_EQ(ribbonMm.WidthText(r), L"1 mm");
    EXPECT_EQ(ribbonIn.WidthText(r), L"1/32\"");
    EXPECT_EQ(ribbonMm.LengthText(r), L"1.00 m");
    // 1000 mm is 1.0936 yards, which the ribbon shows as 1.09.
    EXPECT_EQ(ribbonIn.LengthText(r), L"1.09 yds");
    // Yarn widths stay in millimetres even when inches are chosen; only the lengths change.
    EXPECT_EQ(yarnIn.WidthText(r), L"1 mm");
    r.width = 130;
    EXPECT_EQ(ribbonIn.WidthText(r), L"13 mm");
    r.length = 999;
    EXPECT_EQ(yarnMm.LengthText(r), L"1.00 m");
    // 999 mm is about 1.0925 yards and yarn shows 1.10, so its yards go up to the next hundredth,
    // where rounding to the nearest would give 1.09.
    EXPECT_EQ(yarnIn.LengthText(r), L"1.10 yds");
    r.length = 0;
    EXPECT_EQ(yarnMm.LengthText(r), L"0.00 m");
    // The conversion works on the finished text, not on a number. A text without an inch
    // equivalent, such as 0 mm, 13 mm or 1,000 mm, comes back unchanged.
    const std::pair<const wchar_t*, const wchar_t*> inches[] = {
        {L"2 mm", L"1/16\""}, {L"6 mm", L"1/4\""}, {L"10 mm", L"13/32\""}, {L"12 mm", L"1/2\""},
        {L"0 mm", L"0 mm"},   {L"13 mm", L"13 mm"}, {L"1,000 mm", L"1,000 mm"}};
    for (const auto& [mm, in] : inches)
        EXPECT_EQ(ConvertMmToInches(mm), in) << mm;
    // Without a manager the width text is empty rather than an error.
    CRibbonInfoModule bare(nullptr, none, true);
    EXPECT_TRUE(bare.WidthText(r).empty());
}

TEST(MaterialInfo, CorruptYarnDataGivesNoRowsButCountsItsColours)
{
    auto yarn = Colours(2, EmbSubDesignType::Yarn);
    auto record = std::make_shared<RP::CEmbYarnParam>();
    // The count and the bytes are set directly instead of through SetObjects, so that they
    // disagree: seven bytes cannot hold a thousand objects.
    record->yarnPearl.objectCount = 1000;
    record->yarnPearl.objectData = std::make_shared<const std::vector<uint8_t>>(7, uint8_t(0xFF));
    yarn->SetRecreationParams(record);
    auto good = Colours(1, EmbSubDesignType::Yarn);
    auto goodRecord = std::make_shared<RP::CEmbYarnParam>();
    goodRecord->yarnPearl.SetObjects({Strand(20)});
    good->SetRecreationParams(goodRecord);
    CYarnInfoModule m(nullptr, {yarn.get(), good.get()}, true);
    ASSERT_EQ(m.m_rows.size(), 1u);
    // The unreadable design takes blocks 0 and 1 although it has no rows, so the good strand is
    // block 2.
    EXPECT_EQ(m.m_rows[0]->colourBlock, 2u);
}
