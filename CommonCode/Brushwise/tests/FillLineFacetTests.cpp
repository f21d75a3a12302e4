/*
 * Runs the fill and line panel's commands and display against small documents parsed from text
 * trees, in which a path written c* is selected. A snapshot of the selection, or of the document's
 * defaults when nothing is selected, is taken first and then replayed into a recording handler as
 * the calls a panel would get. Commands go the other way: they change the selected paths under one
 * named undo step, or just the defaults. Those defaults are a fill record and a line record, held
 * per document or, failing that, for the application, and that application pair is shared between
 * tests.
 */
#include "Brushwise/Application/FillLineFacet.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Application/ObjectCreateSettings.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Props = IFillLineProperties::Properties;

// Builds the document by replacing the contents of its root node with the parsed tree, so child
// indices follow the order in the text.
std::unique_ptr<IDocument> FillLineDocumentOf(const char* tree)
{
    std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(TestSupport::DrawTreeParser(tree).Root());
    return document;
}

// Returns the root's child at position i, counting groups as children too. The index is not
// checked, so it must lie inside the tree the test wrote.
CPathBase& FillLinePath(IDocument& d, std::size_t i)
{
    return static_cast<CPathBase&>(*d.RootNode().GetAsNode()->Children()[i]);
}

// The document's own defaults: line on, width 5, fill solid.
void OwnDefaults(IDocument& d, Color line, Color fill)
{
    // Colours are set on freshly constructed records, so width, style and kind keep their
    // constructor values, which the expected results below rely on.
    auto l = std::make_shared<LineProperties>();
    l->color = line;
    auto f = std::make_shared<FillProperties>();
    f->color = fill;
    SetDrawObjectCreateSettingsForDocument(&d, {f, l, 0});
}

// Turns each panel call into a short string, so one vector comparison checks the calls, their
// arguments and their order together.
class RecordingHandler final : public Props::UpdateHandler {
public:
    std::vector<std::string> calls;
    void SetLineWidthToIndex(int index) override { calls.push_back("width " + std::to_string(index)); }
    void SetLineWidthToShowMixed() override { calls.push_back("width mixed"); }
    void SetLineWidthControlDisabled() override { calls.push_back("width disabled"); }
    void SetLineColorToShowSymbolAndBlank(char symbol) override { calls.push_back(std::string("line ") + symbol); }
    void SetLineColor(unsigned char a, unsigned char r, unsigned char g, unsigned char b) override
    {
        calls.push_back("line " + Argb(a, r, g, b));
    }
    void SetFillColorToShowSymbolAndBlank(char symbol) override { calls.push_back(std::string("fill ") + symbol); }
    void SetFillColor(unsigned char a, unsigned char r, unsigned char g, unsigned char b) override
    {
        calls.push_back("fill " + Argb(a, r, g, b));
    }
    // The argument is the checked state of a remove button, so true means the fill is gone and is
    // recorded as "fill off". The line button below works the same way.
    void CheckOrUncheckFillRemoveButton(bool on) override { calls.push_back(on ? "fill off" : "fill on"); }
    void CheckOrUncheckLineRemoveButton(bool on) override { calls.push_back(on ? "line off" : "line on"); }
    void EnableOrDisableSwapColorsButton(bool on) override { calls.push_back(on ? "swap" : "no swap"); }

private:
    // Writes the channels in decimal, alpha first: 0xFF102030 becomes 255,16,32,48.
    static std::string Argb(unsigned a, unsigned r, unsigned g, unsigned b)
    {
        return std::to_string(a) + "," + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }
};

std::vector<std::string> Shown(const Props& p)
{
    RecordingHandler h;
    p.ApplyUpdatesToUI(h);
    return h.calls;
}

} // namespace

// 200 gives the same index as 100, so a width above the table settles on its last entry. A NaN has
// no nearest entry, since comparisons with it are false, and must give index 0.
TEST(FillLineWidths, NearestIndexLowerOnATieAndIndicesPastTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 1e30 every difference rounds to 1e30 in single precision: a tie, so index 0.
    const std::pair<float, unsigned long> cases[] = {{3.0f, 1}, {3.75f, 1}, {200, 15}, {0, 0},  {nan, 0},
                                                     {1e30f, 0}, {-1e30f, 0}, {45, 9},  {100, 15}};
    for (const auto& [width, index] : cases)
        EXPECT_EQ(Props::IndexFromWidthT(Props::s_widthsForIndices2, width), index) << width;
    // Index 16 is one past the 15 found above. Such an index yields width 1 instead of reading
    // beyond the table, and the huge value after it checks that the range test does not wrap.
    EXPECT_EQ(Props::WidthForIndex(5), 20.0f);
    EXPECT_EQ(Props::WidthForIndex(16), 1.0f);
    EXPECT_EQ(Props::WidthForIndex(1ul << 63), 1.0f);
}

TEST(FillLineSnapshot, DefaultsSelectionsAndWhatThePanelShows)
{
    // Nothing selected: the defaults, and nothing written back.
    const auto d = FillLineDocumentOf("{ c(0,0 1,1) }");
    // Colours with four distinct channels reveal a swapped channel, and the alpha of 0x80 reveals
    // one forced to opaque.
    OwnDefaults(*d, 0xFF102030, 0x80405060);
    const Props none = d->FillLineProperties().GetProperties({});
    // The members run line state, width index, line colour, fill state, fill colour. Index 2
    // stands for the default width of 5.
    EXPECT_EQ(none, (Props{Props::On, 2ul, Color{0xFF102030}, Props::On, Color{0x80405060}}));
    EXPECT_EQ(Shown(none), (std::vector<std::string>{"width 2", "line 255,16,32,48", "fill 128,64,80,96", "line on",
                                                     "fill on", "swap"}));

    // A gradient fill is mixed; its colour stays out of the defaults.
    const auto g = FillLineDocumentOf("{ c*(0,0 1,1) }");
    OwnDefaults(*g, 0xFF102030, 0xFF000001);
    FillLinePath(*g, 0).fill.kind = 2;
    FillLinePath(*g, 0).fill.color = 0xFFABCDEF;
    FillLinePath(*g, 0).line.width = 30;
    // The argument is empty here too, yet the selected path is found, so the selection comes from
    // the document. Taking the snapshot also has a side effect, checked below on the defaults.
    const Props gradient = g->FillLineProperties().GetProperties({});
    EXPECT_EQ(gradient.fillState, Props::Mixed);
    EXPECT_EQ(gradient.fillColour, optional<Color>(0xFFABCDEF));
    // The snapshot holds a fill colour, but the mixed state wins and shows a question mark. Mixed
    // also leaves the fill's remove button unchecked and disables swapping. Width 30 is index 7.
    EXPECT_EQ(Shown(gradient), (std::vector<std::string>{"width 7", "line 255,0,0,255", "fill ?", "line on", "fill on",
                                                         "no swap"}));
    // Taking the snapshot copied the selected path's line into the defaults: width 30 and opaque
    // blue replace 5 and 0xFF102030. The fill default keeps 0xFF000001, because a gradient offers
    // no single colour to adopt.
    const DrawObjectCreateSettings written = DrawObjectCreateSettingsForDocument(g.get());
    EXPECT_EQ(written.fill->color, 0xFF000001u);
    EXPECT_EQ(written.line->width, 30.0f);
    EXPECT_EQ(written.line->color, 0xFF0000FFu);

    // Same width, different line colours; one line off makes the state mixed.
    const auto two = FillLineDocumentOf("{ c*(0,0 1,1) G { c*(0,0 1,1) } c(0,0 1,1) }");
    static_cast<CPathBase&>(*FillLinePath(*two, 1).Children()[0]).line.color = 0xFF00FF00;
    const Props differ = two->FillLineProperties().GetProperties({});
    // Properties are compared one by one: equal widths still give an index while the differing
    // colours leave the colour empty.
    EXPECT_EQ(differ.lineWidthIndex, optional<unsigned long>(2));
    EXPECT_FALSE(differ.lineColour);
    EXPECT_EQ(Shown(differ)[1], "line ?");
    static_cast<CPathBase&>(*FillLinePath(*two, 1).Children()[0]).line.enabled = false;
    // With kind 0 here and the solid default on the other selected path, the fills disagree about
    // being on at all, just as the lines now do.
    FillLinePath(*two, 0).fill.kind = 0;
    const Props mixed = two->FillLineProperties().GetProperties({});
    EXPECT_EQ(mixed.lineState, Props::Mixed);
    EXPECT_EQ(mixed.fillState, Props::Mixed);

    // Off with and without values.
    EXPECT_EQ(Shown(Props{Props::Off, {}, Color{1}, Props::Off, {}}),
              (std::vector<std::string>{"width disabled", "line x", "fill ?", "line off", "fill off", "swap"}));
    // A line that is on without a width index shows as mixed, which must stay distinct from the
    // disabled state of a line that is off.
    EXPECT_EQ(Shown(Props{Props::On, {}, {}, Props::Mixed, Color{1}})[0], "width mixed");
}

// The table pairs a starting state with a command, the expected path and the key of the undo step.
// The shared loop then checks what holds for all of them: the change ID grows, the other path is
// untouched, one notification arrives and one undo step exists.
TEST(FillLineCommands, SelectedPathsAndDefaultsWithOneNamedStep)
{
    struct Case {
        const char* what;
        std::function<void(CPathBase&)> before;
        std::function<void(IFillLineProperties&)> command;
        std::function<void(const CPathBase&)> check;
        const char* undo;
    };
    const Case cases[] = {
        {"remove line over no fill", [](CPathBase& p) { p.fill.kind = 0; p.fill.color = 0xFF111111; },
         [](IFillLineProperties& f) { f.SetLineOff(); },
         [](const CPathBase& p) {
             // A path must not end up with neither line nor fill, or it would be invisible.
             // Removing the line therefore makes the fill solid again, in the colour it kept while
             // it was off.
             EXPECT_FALSE(p.line.enabled);
             EXPECT_EQ(p.fill.kind, 1);
             EXPECT_EQ(p.fill.color, 0xFF111111u);
         },
         "undo.properties_set_line_off"},
        {"remove fill under no line", [](CPathBase& p) { p.line.enabled = false; p.line.width = 35; },
         [](IFillLineProperties& f) { f.SetFillOff(); },
         [](const CPathBase& p) {
             // The same rule in the other direction: the line comes back with the width of 35 it
             // had while disabled.
             EXPECT_EQ(p.fill.kind, 0);
             EXPECT_TRUE(p.line.enabled);
             EXPECT_EQ(p.line.width, 35.0f);
         },
         "undo.properties_set_fill_off"},
        {"width of a line that is off", [](CPathBase& p) { p.line.enabled = false; },
         [](IFillLineProperties& f) { f.SetLineWidth(15); },
         [](const CPathBase& p) { EXPECT_EQ(p.line.width, 5.0f); }, "undo.properties_set_line_width"},
        {"line colour", [](CPathBase& p) { p.line.enabled = false; },
         [](IFillLineProperties& f) { f.SetLineColor(0xFF222222); },
         [](const CPathBase& p) {
             // Choosing a colour turns the line on, unlike choosing a width, which in the case
             // above leaves a disabled line's width at 5.
             EXPECT_TRUE(p.line.enabled);
             EXPECT_EQ(p.line.color, 0xFF222222u);
         },
         "undo.properties_set_line_color"},
        {"fill colour over a gradient", [](CPathBase& p) { p.fill.kind = 2; },
         [](IFillLineProperties& f) { f.SetFillColor(0xFF333333); },
         [](const CPathBase& p) {
             // Kind 2 is a gradient, and picking one colour replaces it with kind 1, solid.
             EXPECT_EQ(p.fill.kind, 1);
             EXPECT_EQ(p.fill.color, 0xFF333333u);
         },
         "undo.properties_set_fill_color"},
        {"swap line off A and fill on B",
         [](CPathBase& p) {
             p.line.enabled = false;
             p.line.color = 0xFFAAAAAA;
             p.fill.color = 0xFFBBBBBB;
         },
         [](IFillLineProperties& f) { f.SwapColors(f.GetProperties({})); },
         [](const CPathBase& p) {
             // The on and off states travel with the colours. The line was off with A and the fill
             // on with B, so the line is now on with B and the fill is off but still remembers A.
             EXPECT_TRUE(p.line.enabled);
             EXPECT_EQ(p.line.color, 0xFFBBBBBBu);
             EXPECT_EQ(p.fill.kind, 0);
             EXPECT_EQ(p.fill.color, 0xFFAAAAAAu);
         },
         "undo.properties_swap_colors"},
    };
    for (const Case& c : cases) {
        const auto d = FillLineDocumentOf("{ c*(0,0 1,1) c(2,2 3,3) }");
        c.before(FillLinePath(*d, 0));
        const std::uint32_t id = FillLinePath(*d, 0).GetChangeID();
        // A copy, not a reference, since it has to hold the unselected path's values from before
        // the command.
        const LineProperties otherLine = FillLinePath(*d, 1).line;
        int appearance = 0;
        const int observer = g_ntfyDocumentDidChange.AddObserver(
            [&](IDocument*, const DocumentChangeFlags& flags, void* sender) {
                // Adds one just when the appearance flag is set and the sender is this document's
                // own facet, so other notifications do not disturb the count.
                appearance += flags.Contains(EDocumentChangeFlag::ObjectsAppearance) &&
                              sender == &d->FillLineProperties();
            });
        c.command(d->FillLineProperties());
        // The observer list is global and the lambda captures a local by reference, so it must be
        // removed before the iteration ends.
        g_ntfyDocumentDidChange.RemoveObserver(observer);
        c.check(FillLinePath(*d, 0));
        EXPECT_GT(FillLinePath(*d, 0).GetChangeID(), id) << c.what;
        EXPECT_TRUE(SameLine(FillLinePath(*d, 1).line, otherLine)) << c.what;
        EXPECT_EQ(appearance, 1) << c.what;
        EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>(c.undo)) << c.what;
        // A single undo has to empty the history, which proves that the command was recorded as
        // one step.
        d->UndoRedo().ApplyUndo();
        EXPECT_FALSE(d->UndoRedo().CanUndo()) << c.what;
    }
}

TEST(FillLineCommands, WithNothingSelectedOnlyTheDefaultsChange)
{
    const auto d = FillLineDocumentOf("{ c(0,0 1,1) }");
    // Source 2 means the application's pair is in use, as this document has none of its own yet.
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(d.get()).source, 2);
    const LineProperties pathLine = FillLinePath(*d, 0).line;
    // An index outside the table sets width 1, as the check on the defaults below shows.
    d->FillLineProperties().SetLineWidth(1ul << 63);
    d->FillLineProperties().SetLineColor(0xFF444444);
    // Changes to the defaults are not undoable, and the unselected path must not pick them up
    // either.
    EXPECT_FALSE(d->UndoRedo().CanUndo());
    EXPECT_TRUE(SameLine(FillLinePath(*d, 0).line, pathLine));
    DrawObjectCreateSettings own = DrawObjectCreateSettingsForDocument(d.get());
    EXPECT_EQ(own.source, 1);
    EXPECT_EQ(own.line->width, 1.0f);
    EXPECT_EQ(own.line->color, 0xFF444444u);

    // The defaults follow the rule that line and fill are not both off: the fill is solid after
    // this, and removing it next brings the line back.
    d->FillLineProperties().SetLineOff();
    own = DrawObjectCreateSettingsForDocument(d.get());
    EXPECT_FALSE(own.line->enabled);
    EXPECT_EQ(own.fill->kind, 1);
    d->FillLineProperties().SetFillOff();
    own = DrawObjectCreateSettingsForDocument(d.get());
    EXPECT_EQ(own.fill->kind, 0);
    EXPECT_TRUE(own.line->enabled);
    // A function answering false keeps the very record.
    const auto fillBefore = own.fill;
    d->FillLineProperties().SwapColors(Props::On, {}, Props::Off, {});
    // Compares the pointers, not the contents: a swap without colours must not even replace the
    // record by an equal copy.
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(d.get()).fill, fillBefore);
}

TEST(ObjectCreateSettings, OwnPairsApplicationPairAndClearing)
{
    const auto a = MakeDocument();
    const auto b = MakeDocument();
    const DrawObjectCreateSettings app = DrawObjectCreateSettingsForApplication();
    EXPECT_EQ(app.source, 2);
    EXPECT_EQ(app.line->color, 0xFFA43CACu);
    EXPECT_EQ(app.fill->color, 0xFFD18EE5u);
    // Both functions decline to change anything, yet the document gains its own pair. It shares
    // the application's line record instead of copying it.
    UpdateDrawObjectsSettings(*a, [](LineProperties&) { return false; }, [](FillProperties&) { return false; });
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(a.get()).source, 1);
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(a.get()).line, app.line);

    // Works on a copy because document a shares the original record. Editing that in place would
    // change a as well and spoil the values restored at the end.
    auto changed = std::make_shared<LineProperties>(*app.line);
    changed->width = 70;
    SetDrawObjectCreateSettingsForApplication({app.fill, changed, 0});
    // Document b has no pair of its own and follows the application to 70, while a keeps the
    // earlier width until its pair is cleared.
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(b.get()).line->width, 70.0f);
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(a.get()).line->width, app.line->width);
    ClearDrawObjectCreateSettingsForDocument(a.get());
    EXPECT_EQ(DrawObjectCreateSettingsForDocument(a.get()).source, 2);
    // The application pair outlives the test, so leaving it at 70 would leak into tests that run
    // later in the same process.
    SetDrawObjectCreateSettingsForApplication(app);
}
