/*
 * Checks how complete worksheets are put together from a parameter block: which modules are added,
 * in which order, and what they print. Most tests call one of the Add functions on a manager and
 * compare the short names of its modules; others run a print into a CRecordingDC or a PDF and
 * compare the texts. The parameters hold plain design pointers, so each test keeps the owning
 * shared pointers alive beside them. The Add functions append to the manager, hence ResetModules
 * before the same manager is filled again.
 */
#include "Platform/Foundation/tests/CommandRunner.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintManager/WorksheetAssembly.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/OverviewContent.h"
#include "Graphics/ColourMap32bit.h"
#include "PrintTestModules.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbSubDesignType;
using QorSoftware::Qh4::EmbTextType;

namespace {

using Manager = Testing::WorksheetManager;

// Turns a module's identifier into a short name so that a whole worksheet can be compared as one
// list. Settings use the notes module and so also read "notes"; an identifier not in the table
// gives "?", as the overview content does below.
std::string Name(const CPrintModuleBase* m)
{
    const struct {
        Win32::GUID id;
        const char* name;
    } names[] = {{ModuleID::SectionStart, "start"},   {ModuleID::SectionEnd, "end"},
                 {ModuleID::Title, "title"},          {ModuleID::ContentBlockDesign, "design"},
                 {ModuleID::Dimensions, "dimensions"}, {ModuleID::HoopInfo, "hoop"},
                 {ModuleID::ColourInfo, "colours"},   {ModuleID::DecorationInfo, "beads"},
                 {ModuleID::YarnInfo, "yarn"},        {ModuleID::RibbonInfo, "ribbon"},
                 {ModuleID::PearlInfo, "pearls"},     {ModuleID::NotesAndSettings, "notes"},
                 {ModuleID::ExportOption, "export"},  {ModuleID::TechInfo, "tech"},
                 {ModuleID::SingleLineText, "name"}};
    for (const auto& n : names)
        if (n.id == m->GetModuleID())
            return n.name;
    return "?";
}

// Follows m_modules from front to back, so a comparison checks the order as well as the selection.
std::vector<std::string> Names(const CPrintManager& manager)
{
    std::vector<std::string> out;
    for (const CPrintModuleBase* m : manager.m_modules)
        out.push_back(Name(m));
    return out;
}

// Gives the concrete design type, on which the tests set the notes and settings texts.
std::shared_ptr<CEmbSubDesign> Design(std::initializer_list<PointI> points,
                                      EmbSubDesignType type = EmbSubDesignType::Embroidery)
{
    return Testing::StitchedDesign(points, type);
}

// The text calls of every page, in order.
std::vector<std::string> TextCalls(CPrintManager& manager)
{
    CRecordingDC dc;
    OSX::PrintInfo info;
    // The order matters: prepare, then begin, then the pages. The page count is read only after
    // OnBeginPrinting, and a print that refuses to begin yields an empty list.
    manager.OnPreparePrinting(info);
    std::vector<std::string> texts;
    if (!manager.OnBeginPrinting(dc, info))
        return texts;
    for (int page = 1; page <= info.GetMaxPage(); ++page) {
        info.SetCurrentPage(page);
        // Clearing for each page drops what was logged before it; otherwise the texts of page one
        // would be collected again with page two.
        dc.ClearLog();
        manager.OnPrepareDC(dc, info);
        manager.OnPrint(dc, info);
        for (const auto& l : dc.Log())
            if (l.rfind("text", 0) == 0)
                texts.push_back(l);
    }
    return texts;
}

} // namespace

// With all switches at their defaults and one design of each kind, each possible module turns up
// once, except that notes and settings give a "notes" module each.
TEST(WorksheetAssembly, StandardWorksheetAddsItsModulesInOrder)
{
    Manager manager;
    auto main = Design({{0, 0}, {100, 50}});
    main->SetDesignText(EmbTextType::Notes, std::string("Use a stabiliser."));
    main->SetDesignText(EmbTextType::Settings, std::string("Speed 600"));
    auto bead = Design({{0, 0}}, EmbSubDesignType::Beads);
    auto yarn = Design({{0, 0}, {10, 0}});
    auto ribbon = Design({{0, 0}, {10, 0}});
    auto pearl = Design({{0, 0}, {10, 0}});
    DesignWorksheetParams params;
    // One title is enough for all five lists, since this worksheet describes them together as a
    // single design.
    params.titles = {L"Rose"};
    params.designs = {main.get()};
    params.beadDesigns = {bead.get()};
    params.yarnDesigns = {yarn.get()};
    params.ribbonDesigns = {ribbon.get()};
    params.pearlDesigns = {pearl.get()};
    AddStandardSingleDesignWorksheet(&manager, &params);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "dimensions", "hoop", "colours",
                                                        "beads", "yarn", "ribbon", "pearls", "notes", "notes",
                                                        "export", "tech", "end"}));
    // One merge for both tables: one reference for each contributing design.
    EXPECT_EQ(manager.m_keepAlive.size(), 5u);
    // The manager owns each module that the worksheet added, so none is left for the caller to
    // delete.
    EXPECT_EQ(manager.m_ownedModules.size(), manager.m_modules.size());
}

TEST(WorksheetAssembly, StandardWorksheetSwitchesAndMissingTexts)
{
    Manager manager;
    DesignWorksheetParams params;
    // Without any design the standard worksheet adds nothing, not even the section start. The
    // multi-design worksheets differ: they still give a section, a title and a design block.
    AddStandardSingleDesignWorksheet(&manager, &params);
    EXPECT_TRUE(manager.m_modules.empty());

    // Only a bead design: the merged design is a copy of it; no notes without a main design.
    auto bead = Design({{0, 0}, {300, 200}}, EmbSubDesignType::Beads);
    params.beadDesigns = {bead.get()};
    params.showHoopInfo = params.showColourInfo = params.showDecorationInfo = params.showExportOptions = false;
    AddStandardSingleDesignWorksheet(&manager, &params);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "dimensions", "tech", "end"}));
    ASSERT_EQ(manager.m_keepAlive.size(), 1u);
    // A weak pointer watches the merged design without keeping it alive, so that the check after
    // ResetModules can tell whether the manager held the last reference.
    const std::weak_ptr<const void> merged = manager.m_keepAlive[0];
    EXPECT_NE(merged.lock().get(), static_cast<const void*>(bead.get()));

    // An empty notes text adds no notes module; the export table stands alone.
    manager.ResetModules();
    EXPECT_TRUE(merged.expired());
    auto main = Design({{0, 0}});
    // A notes text that exists but is empty counts as missing. The settings text is not set at
    // all, and neither adds a module.
    main->SetDesignText(EmbTextType::Notes, std::string());
    params = DesignWorksheetParams{};
    params.designs = {main.get()};
    params.showDimensions = params.showHoopInfo = params.showColourInfo = params.showDecorationInfo = false;
    params.showTechInfo = false;
    AddStandardSingleDesignWorksheet(&manager, &params);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "export", "end"}));
    // With dimensions, hoop, colours, decoration and technical details all switched off, no merged
    // design is kept.
    EXPECT_TRUE(manager.m_keepAlive.empty());
}

// Pagination may build the worksheet again and again. Each round must leave two references, one
// for each contributing design; if ResetModules did not release the old ones, the count would grow
// to 4 and then 6.
TEST(WorksheetAssembly, RepeatedPaginationKeepsOneMergedDesign)
{
    Manager manager;
    auto a = Design({{0, 0}, {100, 0}});
    auto b = Design({{0, 0}, {0, 100}});
    DesignWorksheetParams params;
    params.designs = {a.get()};
    params.yarnDesigns = {b.get()};
    for (int i = 0; i < 3; ++i) {
        manager.ResetModules();
        AddStandardSingleDesignWorksheet(&manager, &params);
        EXPECT_EQ(manager.m_keepAlive.size(), 2u);
    }
}

// In this worksheet each design gets tables of its own instead of sharing those of a merged
// design. The two embroidery designs have a name line above their tables, while the bead design
// has dimensions and a bead table without one, even though a third title is given.
TEST(WorksheetAssembly, MultiDesignTablesAreHeadedByTheirOwnDesign)
{
    Manager manager;
    auto a = Design({{0, 0}, {100, 0}});
    auto b = Design({{0, 0}, {0, 100}});
    auto bead = Design({{0, 0}}, EmbSubDesignType::Beads);
    DesignWorksheetParams params;
    params.titles = {L"Rose", L"Leaf", L"Beads of the rose"};
    params.designs = {a.get(), b.get()};
    params.beadDesigns = {bead.get()};
    params.showHoopInfo = params.showColourInfo = params.showNotes = params.showSettings = false;
    params.showExportOptions = params.showTechInfo = false;
    AddMultiPartHoopWorksheet(&manager, &params);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "name", "dimensions", "name",
                                                        "dimensions", "dimensions", "beads", "end"}));
    std::vector<std::wstring> headings;
    // The cast picks out the name lines, the only single-line modules in this worksheet, in the
    // order they were added.
    for (const CPrintModuleBase* m : manager.m_modules)
        if (auto* line = dynamic_cast<const CSingleLineTextModule*>(m))
            headings.push_back(line->m_text);
    EXPECT_EQ(headings, (std::vector<std::wstring>{L"Design Name: Rose", L"Design Name: Leaf"}));
    // Nothing is merged here, so the manager has no extra design to keep alive.
    EXPECT_TRUE(manager.m_keepAlive.empty());
}

// The export table hangs on the other switches: it is left out while they are all off, although
// its own is still on, and appears as soon as notes are asked for.
TEST(WorksheetAssembly, MultiDesignWorksheetsSwitchesAndNameLines)
{
    Manager manager;
    auto a = Design({{0, 0}, {100, 0}});
    DesignWorksheetParams params;
    params.titles = {L"Rose"};
    params.designs = {a.get()};
    // Export options alone are not a reason to walk the designs.
    params.showDimensions = params.showHoopInfo = params.showColourInfo = params.showDecorationInfo = false;
    params.showNotes = params.showSettings = params.showTechInfo = false;
    AddMultiDesignsInRectangleWorksheet(&manager, &params, RectI{-500, -500, 500, 500});
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "end"}));

    // One design has no name line; notes are added without a text.
    manager.ResetModules();
    // This design has no notes text, yet the module is added. The standard worksheet checks the
    // text first and would leave it out.
    params.showNotes = true;
    AddMultiDesignsInRectangleWorksheet(&manager, &params, RectI{-500, -500, 500, 500});
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "notes", "export", "end"}));

    // Empty lists still give the section, title and design block.
    manager.ResetModules();
    const DesignWorksheetParams empty;
    AddMultiPartHoopWorksheet(&manager, &empty);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "title", "design", "end"}));
}

// The settings are given values that can be told apart, so that one copied to the wrong member
// would show up.
TEST(WorksheetAssembly, DesignBlockTakesTheWorksheetSettings)
{
    Manager manager;
    auto a = Design({{0, 0}, {100, 0}});
    DesignWorksheetParams params;
    params.designs = {a.get()};
    params.scale = 2.0;
    params.fitToPage = true;
    params.showScale = false;
    params.frameWidth = 30;
    params.showFrame = false;
    params.gridSpacing = 50;
    params.showGrid = false;
    params.hoopSize = SizeI{1000, 800};
    // The factory returns a block that has not been added to the manager, so the test owns and
    // deletes it. The block still points to the manager, which is declared first and therefore
    // outlives it.
    const std::unique_ptr<CContentBlockDesign> block(MakeStandardSingleDesignModule(&manager, &params));
    EXPECT_EQ(block->m_hoopOrientation, 1);
    EXPECT_EQ(block->m_printManager, &manager);
    EXPECT_EQ(block->m_scale, 2.0);
    EXPECT_TRUE(block->m_fitToPage);
    EXPECT_FALSE(block->m_showScale);
    EXPECT_EQ(block->m_frameWidth, 30);
    EXPECT_FALSE(block->m_showFrame);
    EXPECT_EQ(block->m_gridSpacing, 50);
    EXPECT_FALSE(block->m_showGrid);
    EXPECT_TRUE(block->m_onHoop);
    ASSERT_EQ(block->m_designs[0].size(), 1u);
    // The block holds an object of its own and not the pointer from the parameters.
    EXPECT_NE(block->m_designs[0][0].get(), a.get());

    // The first block was made without this flag and got orientation 1; the second is made with it
    // and gets 0. Being laid out in a rectangle, it is also not marked as on a hoop.
    params.hoopOrientationKnown = true;
    const std::unique_ptr<CContentBlockDesign> inRect(
        MakeMultiDesignsInRectangleModule(&manager, &params, RectI{0, 0, 200, 100}));
    EXPECT_EQ(inRect->m_hoopOrientation, 0);
    EXPECT_FALSE(inRect->m_onHoop);
}

TEST(WorksheetAssembly, TextFactories)
{
    Manager manager;
    const std::unique_ptr<CSingleLineTextModule> name(MakeDesignNameTextModule(&manager, L"Rose"));
    EXPECT_EQ(name->m_text, L"Design Name: Rose");
    // The words "Design Name" come from the manager's formatter, so without a manager the whole
    // text is empty, the title included.
    const std::unique_ptr<CSingleLineTextModule> none(MakeDesignNameTextModule(nullptr, L"Rose"));
    EXPECT_EQ(none->m_text, L"");
    const std::unique_ptr<CSingleLineTextModule> title(MakeCenteredTitleModule(L"All", 1));
    EXPECT_EQ(title->m_text, L"All");
    EXPECT_EQ(title->m_align, CSingleLineTextModule::Centre);
    EXPECT_EQ(title->m_style, 1u);
    const std::unique_ptr<CTitleModule> titles(MakeTitleModule(&manager, {L"A", L"B"}));
    EXPECT_EQ(titles->m_titles, (std::vector<std::wstring>{L"A", L"B"}));
}

TEST(WorksheetAssembly, StandardWorksheetPrintsItsTextsInOrder)
{
    Manager manager;
    // A width of 1234 tenths of a millimetre is expected below as "Width: 123.4 mm".
    auto main = Design({{0, 0}, {1234, 500}});
    main->SetDesignText(EmbTextType::Notes, std::string("Hoop with tear-away stabiliser."));
    DesignWorksheetParams params;
    params.titles = {L"Rose"};
    params.designs = {main.get()};
    params.hoopGroup = L"Standard";
    params.hoopName = L"100 x 100";
    params.hoopSize = SizeI{1000, 1000};
    AddStandardSingleDesignWorksheet(&manager, &params);
    const std::vector<std::string> texts = Testing::DrawnTexts(TextCalls(manager));
    size_t at = 0;
    for (const char* expected : {"Rose", "Dimensions", "Width: 123.4 mm", "Standard", "100 x 100", "Notes",
                                 "Hoop with tear-away stabiliser.", "Export Options"}) {
        const auto found = std::find_if(texts.begin() + at, texts.end(),
                                        [&](const std::string& t) { return t.find(expected) != std::string::npos; });
        ASSERT_NE(found, texts.end()) << expected;
        // The next search starts at the text just found and not behind it, so two expected words
        // may share one text, but none may come before its predecessor.
        at = size_t(found - texts.begin());
    }
}

namespace {

// One overview sheet and the area it should show. The vision flag chooses between the two Add
// functions, which treat the same scale mode differently.
struct OverviewCase {
    const char* name;
    bool vision;
    int32_t scaleMode;
    bool picture;
    bool tile;
    RectI area; // design coordinates, widened by 10
    bool fit;
};

} // namespace

TEST(WorksheetAssembly, OverviewAreasAndFit)
{
    auto a = Design({{100, 200}, {300, 400}});
    QorSoftware::Graphics::CColourMap32bit picture;
    picture.InitImpl();
    // A hoop of 1000 by 800 is centred on the origin, giving -500 to 500 and -400 to 400 before
    // the margin of 10. The design covers 100..300 by 200..400: the design overview adds just the
    // 10 and gets 90..310, while the picture overview adds another 100 on each side and gets
    // -10..410.
    const OverviewCase cases[] = {
        {"picture overview, hoop, not fitted", true, 0, false, false, {-510, -410, 510, 410}, false},
        {"picture overview, hoop, fitted", true, 1, false, false, {-510, -410, 510, 410}, true},
        {"picture overview, untiled picture", true, 2, true, false, {-1010, -1010, 1010, 1010}, false},
        {"picture overview, tiled picture uses the designs", true, 2, true, true, {-10, 90, 410, 510}, false},
        {"picture overview, negative mode fits the designs", true, -1, false, false, {-10, 90, 410, 510}, true},
        {"picture overview, mode 4 fits", true, 4, false, false, {-10, 90, 410, 510}, true},
        {"design overview, odd hoop width", false, 0, false, false, {-511, -410, 510, 410}, false},
        {"design overview, fitted", false, 3, false, false, {90, 190, 310, 410}, true},
        {"design overview, mode 4 does not fit", false, 4, false, false, {90, 190, 310, 410}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manager manager;
        OverviewSheetParams params;
        params.designs = {a.get()};
        params.scaleMode = c.scaleMode;
        // The odd width shows the rounding: 1001 is split into -501 and 500, so with the margin
        // the area runs from -511 to 510 and no unit is lost.
        params.hoopSize = SizeI{c.vision ? 1000 : 1001, 800};
        // Only the cases with a picture pass one. The rectangle below is set for all of them, but
        // it decides the area only for an untiled picture.
        params.picture = c.picture ? &picture : nullptr;
        params.pictureRect = RectI{-1000, -1000, 1000, 1000};
        params.tilePicture = c.tile;
        if (c.vision)
            AddVisionOverviewWorksheet(&manager, &params);
        else
            AddMultiDesignOverview(&manager, &params);
        // The "?" is the overview content, which the next lines check by its type.
        EXPECT_EQ(Names(manager), (std::vector<std::string>{"start", "name", "?", "end"}));
        auto* title = dynamic_cast<const CSingleLineTextModule*>(manager.m_modules[1]);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->m_text, L"All embroideries");
        auto* content = dynamic_cast<const COverviewContent*>(manager.m_modules[2]);
        ASSERT_TRUE(content);
        // The block rectangle is the area with its vertical values negated.
        EXPECT_EQ(content->m_blockRect, (RectI{c.area.left, -c.area.top, c.area.right, -c.area.bottom}));
        EXPECT_EQ(content->m_fitToPage, c.fit);
        EXPECT_EQ(content->m_designs[0].size(), 1u);
    }
    // Without a formatter the default title is empty.
    CPrintManager bare;
    OverviewSheetParams params;
    AddMultiDesignOverview(&bare, &params);
    EXPECT_EQ(dynamic_cast<const CSingleLineTextModule*>(bare.m_modules[1])->m_text, L"");
}

TEST(WorksheetAssembly, OverallBoundingRectUnitesTheLists)
{
    auto a = Design({{100, 200}, {300, 400}});
    auto b = Design({{-50, 250}, {120, 900}});
    // Five empty lists give a rectangle of zeros, not an inverted or unset one.
    EXPECT_EQ(GetOverallBoundingRect({}, {}, {}, {}, {}), (RectI{0, 0, 0, 0}));
    // Each edge takes the outermost value: left from the second design (-50), top from the first
    // (200), right from the first (300) and bottom from the second (900). The designs stand in the
    // first and last list, so the lists between may be empty.
    EXPECT_EQ(GetOverallBoundingRect({a.get()}, {}, {}, {}, {b.get()}), (RectI{-50, 200, 300, 900}));
}

TEST(WorksheetAssemblyPdf, SampleDesignStandardWorksheet)
{
    std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> loaded;
    ASSERT_TRUE(QorSoftware::Qh4::EmbIO::Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), loaded));
    Manager manager;
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    // The manager gets a plain pointer, so the border must stay alive until the printing is done.
    manager.m_border = border.get();
    DesignWorksheetParams params;
    params.titles = {L"Flower"};
    for (const auto& d : loaded)
        if (d)
            params.designs.push_back(d.get());
    ASSERT_FALSE(params.designs.empty());
    params.hoopGroup = L"Standard hoops";
    params.hoopName = L"Hoop 100 x 100";
    params.hoopSize = SizeI{1000, 1000};
    AddStandardSingleDesignWorksheet(&manager, &params);
    Testing::TempFolder folder;
    const std::string pdf = folder.path + "/flower.pdf";
    OSX::PdfPrintResult result;
    ASSERT_TRUE(OSX::PrintToPdfFile(manager, OSX::PageSetup{}, pdf, &result));
    const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "' 2>&1");
    ASSERT_TRUE(info.ok()) << info.output;
    const size_t pages = info.output.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info.output;
    // The number follows the six characters of "Pages:", and stoul skips the blanks before it.
    // This compares the page count in the file with the one reported by the printing code.
    EXPECT_EQ(std::stoul(info.output.substr(pages + 6)), result.pages);
    // The picture in its 100 mm hoop and the tables share one A4 page.
    EXPECT_EQ(result.pages, 1u);
    EXPECT_NE(info.output.find("(A4)"), std::string::npos);
    const auto text = QorTest::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    ASSERT_TRUE(text.ok()) << text.output;
    size_t at = 0;
    // Each search starts where the last one ended, so the texts must follow one another on the
    // page: title, dimensions, hoop, thread colours, notes, settings, export options.
    for (const char* expected : {"Design: Flower", "Dimensions", "Stitches", "Standard hoops", "Hoop 100 x 100",
                                 "Leaf Green", "Rose Pink", "Plum", "Sun Gold", "Notes",
                                 "Sample flower of the Qor embroidery suite", "Settings",
                                 "Satin petals 20 mm wide; fill 1.2 mm rows", "Export Options"}) {
        const size_t found = text.output.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << text.output;
        at = found;
    }
}

// Compares text, position, size and font of each text call, so a change to line spacing, margins
// or fonts shows up here even when the list of modules stays the same.
TEST(WorksheetAssembly, MultiDesignWorksheetGoldenTexts)
{
    Manager manager;
    auto a = Design({{0, 0}, {1000, 0}});
    auto b = Design({{0, 0}, {0, 500}});
    DesignWorksheetParams params;
    params.titles = {L"Rose", L"Leaf"};
    params.designs = {a.get(), b.get()};
    params.hoopSize = SizeI{2000, 2000};
    // Only the dimensions stay on, which leaves a name line and one small table for each design.
    params.showHoopInfo = params.showColourInfo = params.showDecorationInfo = params.showNotes = false;
    params.showSettings = params.showExportOptions = params.showTechInfo = false;
    AddMultiDesignsInRectangleWorksheet(&manager, &params, RectI{-100, -100, 1100, 600});
    // Positions are tenths of a millimetre measured from the bottom of the page, so they fall from
    // 2922 to 1666 going down the sheet. The boxes all end at 2090, for example 10 + 2080 or 1100
    // + 990. A design that is 500 high prints as 50.0 mm.
    const std::vector<std::string> texts = TextCalls(manager);
    // Each design's name line heads its own tables, below the title and the picture.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         R"(text "Designs: " at 910,2922 size 1180x40 left Arial 100 ellipsis)",
                         R"(text "Rose" at 1100,2922 size 990x40 left Arial 100 ellipsis)",
                         R"(text "Leaf" at 1100,2886 size 990x40 left Arial 100 ellipsis)",
                         R"(text "Scale 100%" at 10,2850 size 2080x40 left Arial 100 ellipsis)",
                         R"(text "Design Name: Rose" at 10,2011 size 2080x40 left Arial Bold 100 ellipsis)",
                         R"(text "Dimensions" at 10,1969 size 2080x40 left Arial Bold 100 ellipsis)",
                         R"(text "Width: 100.0 mm" at 10,1930 size 2080x40 left Arial 100 ellipsis)",
                         R"(text "Height: 0.0 mm" at 10,1894 size 2080x40 left Arial 100 ellipsis)",
                         R"(text "Stitches: 2" at 10,1858 size 2080x40 left Arial 100 ellipsis)",
                         R"(text "Design Name: Leaf" at 10,1819 size 2080x40 left Arial Bold 100 ellipsis)",
                         R"(text "Dimensions" at 10,1777 size 2080x40 left Arial Bold 100 ellipsis)",
                         R"(text "Width: 0.0 mm" at 10,1738 size 2080x40 left Arial 100 ellipsis)",
                         R"(text "Height: 50.0 mm" at 10,1702 size 2080x40 left Arial 100 ellipsis)",
                         R"(text "Stitches: 2" at 10,1666 size 2080x40 left Arial 100 ellipsis)",
                     }));
}
