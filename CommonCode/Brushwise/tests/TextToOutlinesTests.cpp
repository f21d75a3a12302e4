/*
 * Turns text into groups of Bezier paths with a small test font, and checks the nodes, their
 * geometry and the way the result enters a document. FileText builds the parameters,
 * CreateTextGroupWithQorBezierPath makes one child for each visible character, and the box helpers
 * measure what came out. Expected sizes follow from the font, whose "A" is a square half an em
 * wide and whose line distance is one em. The alignment test builds its lines by hand and needs no
 * font. The last test goes through the document's editing interface, where the lettering is also
 * centred, selected, given the default line and made undoable.
 */
#include "Brushwise/Draw/TextToOutlines.h"

#include "Brushwise/Application/Editing.h"
#include "Brushwise/Application/ObjectCreateSettings.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Platform/Fonts/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

const std::string kOutlineFontFile = std::string(QOR_TEST_DATA_DIR) + "/fonts/OutlineTest.ttf";
const wchar_t kOutlineFamily[] = L"Qor Outline Test";

TextParams FileText(std::wstring text, std::uint32_t points = 72)
{
    TextParams p;
    p.text = std::move(text);
    p.useFontFile = true;
    // Copies the path one char at a time into wide characters, which is right only for an ASCII
    // path.
    p.fontFilePath = std::wstring(kOutlineFontFile.begin(), kOutlineFontFile.end());
    p.pointSize = points;
    return p;
}

// Includes the width of the line around the shape. BoxWithoutLine leaves it out, for checks on the
// bare outline.
RectF BoxOf(const CNode& node) { return GetBBoxRecurse(node, true, CMatrix3x3::Identity()); }

RectF BoxWithoutLine(const CNode& node) { return GetBBoxRecurse(node, false, CMatrix3x3::Identity()); }

const CQorBezierPath& PathAt(const CGroup& g, std::size_t i)
{
    // The cast is unchecked: the child must really be a Bezier path. The index is checked by at(),
    // which throws when it is out of range.
    return static_cast<const CQorBezierPath&>(*g.Children().at(i));
}

} // namespace

TEST(TextToOutlines, OneNodePerVisibleCharacterNamedByIt)
{
    const auto empty = CreateTextGroupWithQorBezierPath(FileText(L""), true);
    // Empty text is no failure: the result is a group without children, while a null result means
    // that no font could be made.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ChildCount(), 0u);

    const auto g = CreateTextGroupWithQorBezierPath(FileText(L"A B"), true);
    ASSERT_TRUE(g);
    // The space gives no node but still takes its place in the line, so two children remain of
    // three characters.
    ASSERT_EQ(g->ChildCount(), 2u);
    EXPECT_EQ(g->GetName(), L"Group");
    EXPECT_EQ(PathAt(*g, 0).GetName(), L"A");
    EXPECT_EQ(PathAt(*g, 1).GetName(), L"B");
    // The square: four straight segments, its close lying on the start adds none.
    ASSERT_EQ(PathAt(*g, 0).curves.size(), 1u);
    // Five anchors, the start repeated at the end, with a handle on either side of each: 15
    // points. The anchor is the middle of its triple, so index 0 is a handle and index 1 a corner.
    EXPECT_EQ(PathAt(*g, 0).curves[0].points.size(), 15u);
    const auto& states = PathAt(*g, 0).curves[0].states.Items();
    EXPECT_EQ(states.front(), ControlPoint);
    EXPECT_EQ(states[1], CornerAnchor);
    // The ring: its outer contour and its hole, each of four arcs raised to cubics.
    ASSERT_EQ(PathAt(*g, 1).curves.size(), 2u);
    EXPECT_EQ(PathAt(*g, 1).curves[0].points.size(), 15u);
    EXPECT_TRUE(SameFill(PathAt(*g, 1).fill, FillProperties{}));
    // The box of the whole group starts at the origin.
    const RectF box = BoxOf(*g);
    EXPECT_NEAR(box.left, 0.0f, 1e-3f);
    EXPECT_NEAR(box.top, 0.0f, 1e-3f);

    // A surrogate pair is one character with a two-unit name; a lone surrogate and U+FFFF
    // are characters the face does not map.
    const auto pair = CreateTextGroupWithQorBezierPath(FileText(L"\xD83D\xDE00\xD83D\xFFFF\xDC00" L"A"), true);
    ASSERT_TRUE(pair);
    // The pair and the final A remain. The two lone surrogates and U+FFFF between them leave no
    // node. The A stands in a literal of its own because it is a hex digit and would otherwise be
    // read as part of the escape before it.
    ASSERT_EQ(pair->ChildCount(), 2u);
    EXPECT_EQ(PathAt(*pair, 0).GetName(), std::wstring(L"\xD83D\xDE00"));
    EXPECT_EQ(PathAt(*pair, 1).GetName(), L"A");
}

TEST(TextToOutlines, SizesAndLinesInDocumentUnitsOrPoints)
{
    for (const bool units : {true, false}) {
        // With units false the outlines stay in points, so the same expected sizes hold with a
        // factor of 1.
        const float s = units ? kPointsToDocumentUnits : 1.0f;
        const auto g = CreateTextGroupWithQorBezierPath(FileText(L"A\r\nA"), units);
        ASSERT_TRUE(g);
        // "\r\n" counts as one line break and leaves no node. Were it two breaks, the second A
        // would be 144 points lower instead of 72.
        ASSERT_EQ(g->ChildCount(), 2u);
        // The square is half an em: 36 points at 72.
        const RectF a = BoxWithoutLine(PathAt(*g, 0));
        EXPECT_NEAR(a.width, 36.0f * s, 0.01f) << units;
        // One line distance (the em of this font) lower, y pointing down.
        const RectF b = BoxWithoutLine(PathAt(*g, 1));
        EXPECT_NEAR(b.top - a.top, 72.0f * s, 0.01f) << units;
        EXPECT_NEAR(b.left, a.left, 0.01f) << units;
    }
    // Sizes that make no font, and font files that are none.
    EXPECT_FALSE(CreateTextGroupWithQorBezierPath(FileText(L"A", 0), true));
    const std::string folder = std::string(QOR_TEST_DATA_DIR) + "/fonts";
    // A folder, a file that is not a font and a path that does not exist must all give null.
    for (const std::string& path : {folder, folder + "/make_outline_font.py", folder + "/missing.ttf"}) {
        TextParams p = FileText(L"A");
        p.fontFilePath = std::wstring(path.begin(), path.end());
        EXPECT_FALSE(CreateTextGroupWithQorBezierPath(p, true)) << path;
    }
    const auto huge = CreateTextGroupWithQorBezierPath(FileText(L"A", 10000), true);
    ASSERT_TRUE(huge);
    // Half an em at 10000 points is 5000 points. The tolerance is wider because float error grows
    // with the size.
    EXPECT_NEAR(BoxWithoutLine(*huge).width, 5000.0f * kPointsToDocumentUnits, 1.0f);
    const auto lengthy = CreateTextGroupWithQorBezierPath(FileText(std::wstring(100000, L'A')), true);
    ASSERT_TRUE(lengthy);
    EXPECT_EQ(lengthy->ChildCount(), 100000u);
}

TEST(TextToOutlines, AlignmentMovesEachLineAgainstTheBoxOfAll)
{
    auto line = [](float from, float to) {
        std::shared_ptr<CQorBezierPath> p(MakeQorBezierPath());
        // The line is off so that its width cannot widen the box that the alignment measures.
        p->line.enabled = false;
        p->curves.emplace_back();
        // Two corner anchors as triples: (from, 0) and (to, 10).
        for (int i = 0; i < 6; ++i) {
            // The three points of a triple coincide, so the handles lie on their anchor and the
            // segment is straight, with a box exactly as wide as from and to.
            p->curves.back().points.push_back(i < 3 ? PointF{from, 0} : PointF{to, 10});
            p->curves.back().states.push_back(i % 3 == 1 ? CornerAnchor : ControlPoint);
        }
        return p;
    };
    const struct {
        TextHorizontalAlignment alignment;
        // The expected shift of the second line, which spans 20 to 60 while the box of both spans
        // 0 to 100. Centre moves its middle from 40 to 50, so 10; Right moves its end from 60 to
        // 100, so 40; Left does not move it. The first line fills the box and stays put in all
        // three cases.
        float second;
    } cases[] = {{TextHorizontalAlignment::Left, 0}, {TextHorizontalAlignment::Centre, 10},
                 {TextHorizontalAlignment::Right, 40}};
    for (const auto& c : cases) {
        CreateTextGroupAsBezierTypePathResult r;
        r.group = std::make_unique<CGroup>();
        r.group->ChildAdd(std::shared_ptr<CNode>(line(0, 100)));
        r.group->ChildAdd(std::shared_ptr<CNode>(line(20, 60)));
        // Each line is described by its first child, its number of children and the group that
        // holds them. The three lists run in step, and the parents are plain pointers into the
        // group owned by the same result.
        r.lineFirstChild = {0, 1};
        r.lineChildCount = {1, 1};
        r.lineParent = {r.group.get(), r.group.get()};
        ApplyHorizontalAlignment(r, c.alignment);
        // Row 0, column 2 of the matrix is the shift in x. The points themselves are not changed.
        EXPECT_FLOAT_EQ(r.group->Children()[0]->GetTransform().m[0][2], 0.0f);
        EXPECT_FLOAT_EQ(r.group->Children()[1]->GetTransform().m[0][2], c.second);
    }
}

TEST(TextToOutlines, StylesAFamilyOffers)
{
    // The font must be registered before it can be found by its family name, as the calls below
    // do.
    ASSERT_TRUE(QorPlatform::Fonts::CFont::AddFontFile(kOutlineFontFile));
    EXPECT_FALSE(CanConvertFontToStyle_OSX(kOutlineFamily, TextStyle::Bold));
    EXPECT_FALSE(CanConvertFontToStyle_OSX(kOutlineFamily, TextStyle::Regular)); // the very same face
    EXPECT_FALSE(CanConvertFontToStyle_OSX(L"No Such Family Anywhere", TextStyle::Bold));
    const auto font = QorPlatform::Fonts::CFont::Make("Qor Outline Test", 72);
    ASSERT_TRUE(font);
    EXPECT_FALSE(TryConvertFont(*font, static_cast<TextStyle>(4)));
    // The installed family's name and the file give the same outlines.
    TextParams byName = FileText(L"AB");
    byName.useFontFile = false;
    byName.fontFamily = kOutlineFamily;
    byName.style = TextStyle::Bold; // not offered: the regular face
    const auto g = CreateTextGroupWithQorBezierPath(byName, true);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ChildCount(), 2u);
    // This family may not be installed on the machine, so the positive case is checked only where
    // it can be made.
    if (QorPlatform::Fonts::CFont::Make("DejaVu Sans", 12)) {
        EXPECT_TRUE(CanConvertFontToStyle_OSX(L"DejaVu Sans", TextStyle::Bold));
    }
}

TEST(InsertLettering, NamedCentredAndGivenTheDefaults)
{
    const auto d = MakeDocument();
    LineProperties line;
    line.color = 0xFF445566;
    // Sets a default line for new objects of this document. The inserted paths must take it over,
    // which is checked on the last of them.
    SetDrawObjectCreateSettingsForDocument(d.get(), {nullptr, std::make_shared<const LineProperties>(line), 1});
    ASSERT_TRUE(d->Editing().InsertLettering(FileText(L"A B\tC"), nullptr));
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.insert.lettering"));
    const CRoot& root = *d->RootNode().Get();
    ASSERT_EQ(root.ChildCount(), 1u);
    const CNode& group = *root.Children()[0];
    // The name is made of the visible characters only, with the space and the tab left out, and
    // there is one child for each of them.
    EXPECT_EQ(group.GetName(), L"ABC");
    EXPECT_EQ(group.ChildCount(), 3u);
    EXPECT_TRUE(group.GetFlags() & kDrawNodeSelected);
    EXPECT_TRUE(SameLine(static_cast<const CPathBase&>(*group.Children()[2]).line, line));
    const RectF box = BoxOf(group);
    // The middle of the box, line width included, lies on the origin of the document.
    EXPECT_NEAR(box.left + box.width * 0.5f, 0.0f, 0.01f);
    EXPECT_NEAR(box.top + box.height * 0.5f, 0.0f, 0.01f);

    // Blanks only: nothing inserted, no undo step.
    const auto blank = MakeDocument();
    // All the failed inserts, including the one with the missing font below, use this one
    // document, so the final checks show that none of them left a node or an undo step.
    for (const wchar_t* text : {L"   ", L"\t\n", L""})
        EXPECT_FALSE(blank->Editing().InsertLettering(FileText(text), nullptr));
    TextParams noFont = FileText(L"A");
    noFont.fontFilePath = L"/nonexistent/font.ttf";
    EXPECT_FALSE(blank->Editing().InsertLettering(noFont, nullptr));
    EXPECT_FALSE(blank->UndoRedo().CanUndo());
    EXPECT_EQ(blank->RootNode().Get()->ChildCount(), 0u);
}
