// Whole SVG files: the collector's nodes and groups, element parsing with groups, use
// and style sheets, and the loading entries with their statuses.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/IO/LoadSaveSVG.h"
#include "Brushwise/Draw/IO/SVGSegment.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/DumpStructure.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace QorSoftware::Brushwise;

// Builds SVG texts in memory or on disk, loads them in the Bézier and cardinal forms, and inspects
// the node tree that comes back. Most tests go through Svg, which wraps a body in a document, and
// Load, which returns the status together with the owned tree; PathAt and PointBox then look at
// single paths. The low 16 bits of a status tell whether a tree exists, and higher bits carry
// notices such as skipped text. Fixture files are also checked for structure and colours, saved
// and read back, cut short, and compared with separately computed boxes. Expected positions are in
// tenths of a millimetre, and kPx is one pixel in them, 254/96.
constexpr double kPx = 2.6458333333333335;

// Keeps the status beside the tree it belongs to. Top() lends a pointer that is valid while the
// node lives, and gives null when there is no node or it is not a group.
struct Loaded {
    int status = -1;
    std::unique_ptr<CNode> node;
    CGroupBase* Top() const { return dynamic_cast<CGroupBase*>(node.get()); }
};

// The name passed here becomes the name of the top node. With asGroup the top is a CGroup, without
// it a CRoot.
Loaded Load(const std::string& svg, CurveType type = Bezier, bool asGroup = true)
{
    Loaded l;
    l.status = LoadSVGGraphicsFromBytes(svg.data(), svg.size(), L"test", l.node, type, asGroup);
    return l;
}

// The attributes are appended directly after a closing quote, so they must begin with a blank.
std::string Svg(const std::string& body, const std::string& attributes = "")
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"" +
           attributes + ">\n" + body + "\n</svg>\n";
}

// Null when the child is not a path. The tree keeps ownership.
CPathBase* PathAt(const CGroupBase& top, unsigned i) { return dynamic_cast<CPathBase*>(top.GetChild(i).get()); }

// The box of every point of a path's curves.
RectF PointBox(const CPathBase& path)
{
    // Starting from an inverted infinite box lets the first point set all four sides. A path
    // without points therefore ends with a width and height of minus infinity.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Both path classes keep their curves in the same shape, so one generic lambda serves both.
    // Bézier control points count as well, so the box can be larger than the drawn curve; for
    // straight edges it is not.
    const auto take = [&](const auto& curves) {
        for (const auto& c : curves)
            for (PointF p : c.points)
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    if (auto* b = dynamic_cast<const CQorBezierPath*>(&path))
        take(b->curves);
    if (auto* c = dynamic_cast<const CQorCurvePath*>(&path))
        take(c->curves);
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(SvgLoad, SubGroupsBecomeNodesGroupsAndCompoundPaths)
{
    // The two forms must give the same tree and differ only in the path class.
    for (CurveType type : {Bezier, Cardinal}) {
        SCOPED_TRACE(int(type));
        auto l = Load(Svg("<rect width='10' height='10'/><circle r='5'/>"), type);
        ASSERT_EQ(l.status, 0);
        ASSERT_EQ(l.Top()->ChildCount(), 2u);
        EXPECT_EQ(l.node->GetName(), L"test");
        for (unsigned i = 0; i < 2; ++i)
            EXPECT_EQ(std::string(l.Top()->GetChild(i)->GetTypeName()), type == Bezier ? "QorBezierPath" : "QorCurvePath");

        // Three shapes stay a group, while a group with one shape is replaced by that shape.
        l = Load(Svg("<g id='three'><rect width='1' height='1'/><rect width='2' height='2'/><line x2='5'/></g>"
                     "<g id='one'><rect width='1' height='1'/></g><g/><g><g/></g>"),
                 type);
        ASSERT_EQ(l.status, 0);
        ASSERT_EQ(l.Top()->ChildCount(), 2u); // the empty groups make no child
        auto* group = dynamic_cast<CGroup*>(l.Top()->GetChild(0).get());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->ChildCount(), 3u);
        EXPECT_EQ(group->GetName(), L"three");
        ASSERT_TRUE(PathAt(*l.Top(), 1));
        // The single path takes over the id of the group it replaces.
        EXPECT_EQ(PathAt(*l.Top(), 1)->GetName(), L"one");

        // Two sub-paths, no split: one node of both curves with the last record's colours.
        l = Load(Svg("<path d='M0 0 L10 0 L10 10 Z M20 0 L30 0 L30 10 Z' fill='red' stroke='blue'/>"), type);
        ASSERT_EQ(l.status, 0);
        ASSERT_EQ(l.Top()->ChildCount(), 1u);
        CPathBase* compound = PathAt(*l.Top(), 0);
        ASSERT_TRUE(compound);
        // Both closed sub-paths share one node, unlike the open path below, which becomes two.
        EXPECT_EQ(compound->GetCurveCount(), 2u);
        EXPECT_EQ(compound->fill.color, 0xFFFF0000u);
        EXPECT_EQ(compound->fill.kind, 1);
        EXPECT_EQ(compound->line.color, 0xFF0000FFu);
        EXPECT_TRUE(compound->line.enabled);
        // An open filled path splits into a fill and an outline: a group of two.
        l = Load(Svg("<path d='M0 0 L10 0 L10 10' fill='red' stroke='blue'/>"), type);
        ASSERT_EQ(l.Top()->ChildCount(), 1u);
        ASSERT_TRUE(dynamic_cast<CGroup*>(l.Top()->GetChild(0).get()));
        EXPECT_EQ(l.Top()->GetChild(0)->ChildCount(), 2u);
        // The first of the two is the fill, so its line is switched off.
        EXPECT_EQ(dynamic_cast<CPathBase*>(l.Top()->GetChild(0)->Children()[0].get())->line.enabled, false);

        // Fill off by alpha, and by an open outline; the line off without alpha.
        l = Load(Svg("<rect width='5' height='5' fill='none' stroke='none'/><polyline points='0,0 5,5 9,0' fill='red'/>"),
                 type);
        ASSERT_EQ(l.Top()->ChildCount(), 2u);
        // The value "none" has alpha 0, which turns into kind 0, no fill.
        EXPECT_EQ(PathAt(*l.Top(), 0)->fill.kind, 0);
        EXPECT_FALSE(PathAt(*l.Top(), 0)->line.enabled);
        // Loading from bytes gives cap 1; the entry that returns an SVGLoadResult gives 2, as the
        // file test shows.
        EXPECT_EQ(PathAt(*l.Top(), 0)->line.cap, 1);
        EXPECT_EQ(PathAt(*l.Top(), 0)->line.join, 0);
        EXPECT_EQ(PathAt(*l.Top(), 1)->fill.kind, 0);

        // Only an empty group: loaded, without children.
        l = Load(Svg("<g/>"), type);
        EXPECT_EQ(l.status, 0);
        // An empty document of this sort is a success with an empty top group, not a failure.
        EXPECT_EQ(l.Top()->ChildCount(), 0u);
    }
    CSVGReader reader;
    // Called directly on a collector that holds nothing: an unknown id must not create a group.
    reader.ReuseGroup(L"nothing", 0, 0, Style{}, CMatrix3x3::Identity());
    EXPECT_TRUE(reader.groups.empty());
}

TEST(SvgLoad, ViewBoxesSetTheScaleOrAreIgnored)
{
    // Only a width is given in the first row, so x scales by 2000 / 264.58 = 7.56 and y stays at
    // 1. The other rows have three numbers, a zero width and a negative height; each is ignored as
    // a whole.
    const struct {
        const char* attributes;
        double sx, sy;
    } rows[] = {
        {" viewBox='0 0 100 50' width='200mm'", 2000 / (100 * kPx), 1},
        {" viewBox='0,0,100'", 1, 1},
        {" viewBox='0 0 0 50'", 1, 1},
        {" viewBox='0 0 100 -5'", 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        auto l = Load(Svg("<rect x='10' y='10' width='10' height='10'/>", row.attributes));
        ASSERT_EQ(l.status, 0);
        const RectF box = PointBox(*PathAt(*l.Top(), 0));
        // In the first row the rect is 10 of 100 units wide on 200 mm, so 20 mm, or 200 tenths.
        EXPECT_NEAR(box.width, 10 * kPx * row.sx, 1e-2);
        EXPECT_NEAR(box.height, 10 * kPx * row.sy, 1e-2);
        // Dividing by the zero width would show up here as an infinite or undefined position.
        EXPECT_TRUE(std::isfinite(box.left) && std::isfinite(box.top));
    }
    // The translation is the view box origin itself, unscaled.
    auto l = Load(Svg("<rect x='10' y='0' width='10' height='10'/>", " viewBox='10 0 100 100' width='200'"));
    // Twice ten pixels less the unscaled origin leaves ten pixels. Scaling the origin too would
    // have given 0.
    EXPECT_NEAR(PointBox(*PathAt(*l.Top(), 0)).left, 10 * kPx * 2 - 10 * kPx, 1e-2);
}

TEST(SvgLoad, GroupsStylesAndTransforms)
{
    // An empty g pops its own transform only once.
    auto l = Load(Svg("<g transform='translate(10,0)'><g/><rect width='5' height='5'/></g>"));
    ASSERT_EQ(l.status, 0);
    ASSERT_EQ(l.Top()->ChildCount(), 1u);
    // If the empty g also removed the transform of its parent, the rect would sit at 0.
    EXPECT_NEAR(PointBox(*PathAt(*l.Top(), 0)).left, 10 * kPx, 1e-3);

    // Nested transforms, innermost first.
    l = Load(Svg("<g transform='scale(2)'><g transform='translate(5,0)'><rect x='1' width='1' height='1'/></g></g>"));
    // 1 + 5 = 6, doubled to 12. The other order would give 1 * 2 + 5 = 7.
    EXPECT_NEAR(PointBox(*PathAt(*l.Top(), 0)).left, 12 * kPx, 1e-3);

    // Group style inherited by the inner g's shapes, gone after the inner g ends.
    l = Load(Svg("<g style='fill:red;'><g><rect width='1' height='1'/></g><rect width='1' height='1'/></g>"));
    ASSERT_EQ(l.status, 0);
    auto* outer = dynamic_cast<CGroup*>(l.Top()->GetChild(0).get());
    ASSERT_TRUE(outer);
    // The inner g holds one rect and so counts as a path here, beside the second rect.
    ASSERT_EQ(outer->ChildCount(), 2u);
    EXPECT_EQ(dynamic_cast<CPathBase*>(outer->GetChild(0).get())->fill.color, 0xFFFF0000u);
    EXPECT_EQ(dynamic_cast<CPathBase*>(outer->GetChild(1).get())->fill.color, 0xFF000000u);

    CSVGReader collector;
    SVGSegment segment(&collector);
    segment.ReadStyleRules(L" rect { fill:blue; } circle, ellipse{stroke:red}\n.a{ }x");
    // One rule for each pair of braces. The trailing x has no body and adds none.
    EXPECT_EQ(segment.cssRules.size(), 3u);
    EXPECT_EQ(segment.GetDefaultStyleString(L"rect"), L"fill:blue;");
    segment.groupStyle = L"stroke:red";
    EXPECT_EQ(segment.GetDefaultStyleString(L"rect"), L"fill:blue;"); // outside any g
    // An entry in the transform list is what marks being inside a g; until then the group style is
    // left out.
    segment.groupTransforms.push_back(CMatrix3x3::Identity());
    // The group style comes first and the two texts are joined as they are, without a separator.
    EXPECT_EQ(segment.GetDefaultStyleString(L"rect"), L"stroke:redfill:blue;");
    // A selector list is kept under its whole text, not split at the comma.
    EXPECT_EQ(segment.GetDefaultStyleString(L"circle, ellipse"), L"stroke:redstroke:red");

    // Style sheets in defs, and in a style element directly under svg, CDATA or not.
    for (const char* sheet : {"<defs><style>.st0{fill:#ff0000}</style></defs>", "<style>.st0{fill:#ff0000}</style>",
                              "<style><![CDATA[ .st0{fill:#ff0000} ]]></style>", "<defs>rect{fill:#ff0000}</defs>"}) {
        SCOPED_TRACE(sheet);
        // The sheet stands before the rect, which finds its rule by class or, in the last case, by
        // element name.
        l = Load(Svg(std::string(sheet) + "<rect class='st0' width='3' height='3'/>"));
        ASSERT_EQ(l.status, 0);
        EXPECT_EQ(PathAt(*l.Top(), 0)->fill.color, 0xFFFF0000u);
    }

    // A path inside text is skipped, a rect read; text is reported as skipped.
    l = Load(Svg("<text><path d='M0 0 L5 5'/><rect width='2' height='2'/></text>"));
    // The notice for skipped text lies above the low 16 bits, so the load still counts as a
    // success.
    EXPECT_EQ(l.status, 0x20000);
    ASSERT_EQ(l.Top()->ChildCount(), 1u);
}

TEST(SvgLoad, UseCopiesEarlierGroupsInBothForms)
{
    // Two shapes, so that the group stays a group and its copies do too.
    const std::string leaf = "<g id='leaf'><rect width='10' height='4'/><rect y='6' width='10' height='4'/></g>";
    for (CurveType type : {Bezier, Cardinal}) {
        SCOPED_TRACE(int(type));
        auto l = Load(Svg(leaf + "<use xlink:href='#leaf' x='20' y='5' transform='rotate(90)'/>"), type);
        ASSERT_EQ(l.status, 0);
        ASSERT_EQ(l.Top()->ChildCount(), 2u);
        auto* copy = dynamic_cast<CGroup*>(l.Top()->GetChild(1).get());
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->ChildCount(), 2u);
        // (x, y) moved by (20, 5), then turned by 90 degrees: (x, y) -> (-y, x).
        const RectF box = PointBox(*dynamic_cast<CPathBase*>(copy->GetChild(0).get()));
        // The first rect covers x 0 to 10 and y 0 to 4. Moved, that is 20 to 30 and 5 to 9;
        // turned, x runs from -9 to -5 and y from 20 to 30. Hence left -9, top 20, width 4 and
        // height 10.
        EXPECT_NEAR(box.left, -9 * kPx, 0.05);
        EXPECT_NEAR(box.top, 20 * kPx, 0.05);
        EXPECT_NEAR(box.width, 4 * kPx, 0.05);
        EXPECT_NEAR(box.height, 10 * kPx, 0.05);
        // A later group, itself or an unknown id adds nothing.
        l = Load(Svg("<use xlink:href='#leaf'/>" + leaf + "<use xlink:href='#nothing'/>"), type);
        // Only the leaf itself is left: at the first use its id was not known yet, and the last
        // names no group.
        EXPECT_EQ(l.Top()->ChildCount(), 1u);
    }
    // Copies bounded by the point budget.
    std::string many = leaf;
    // A thousand copies of a small group stay within the budget; it is the number of points that
    // counts, not the number of uses.
    for (int i = 0; i < 1000; ++i)
        many += "<use xlink:href='#leaf'/>";
    EXPECT_EQ(Load(Svg(many)).status, 0);
    std::string big = "<g id='big'><path d='M0 0";
    // About 50000 points in one path. With 250 copies that is over twelve million, more than the
    // budget allows.
    for (int i = 0; i < 50000; ++i)
        big += " l 1 1";
    big += "'/></g>";
    for (int i = 0; i < 250; ++i)
        big += "<use xlink:href='#big'/>";
    auto l = Load(Svg(big));
    // Going over the budget fails the whole load; the copies made so far are not handed out.
    EXPECT_EQ(l.status, 2);
    EXPECT_FALSE(l.node);
}

TEST(SvgLoad, StatusesAndFailuresLeaveNoNode)
{
    // In the low 16 bits 0 means loaded, 2 failed and 4 nothing to draw. 0x20000 is added for
    // skipped text, so a document with nothing but text gives 0x20004.
    const struct {
        const char* what;
        std::string svg;
        int status;
    } rows[] = {
        {"text only", Svg("<text>Hello</text>"), 0x20004},
        {"shapes and text", Svg("<text>Hello</text><rect width='1' height='1'/>"), 0x20000},
        {"no svg element", "<?xml version='1.0'?><html/>", 4},
        {"prefixed svg", "<svg:svg xmlns:svg='http://www.w3.org/2000/svg'><svg:rect width='1' height='1'/></svg:svg>", 4},
        {"svg inside another element", "<a><b><svg><rect width='1' height='1'/></svg></b></a>", 0},
        {"nothing", "", 2},
        {"not well-formed", "<svg><rect></svg>", 2},
        {"fill-opacity without a number", Svg("<path d='M0 0 L5 5 L5 0 Z' fill-opacity='inherit'/>"), 2},
        {"bad length", Svg("<rect width='5q' height='1'/>"), 2},
        {"path without d", Svg("<path/>"), 2},
        {"bad group transform", Svg("<g transform='rotate('><rect width='1' height='1'/></g>"), 2},
        {"bad path data", Svg("<path d='M 0 0 L 5e'/>"), 2},
        {"point beyond 100 m after scaling", Svg("<g transform='scale(1000)'><rect width='1000' height='1'/></g>"), 2},
        {"use copy beyond 100 m", Svg("<g id='a'><rect width='1' height='1'/></g><use xlink:href='#a' transform='scale(1e30)'/>"), 2},
        {"view box scale far beyond 100 m", Svg("<rect width='1' height='1'/>", " viewBox='0 0 1e-30 5' width='10'"), 2},
        {"carriage return in path data", Svg("<path d='M 0 0 L 10&#13;20'/>"), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (CurveType type : {Bezier, Cardinal}) {
            auto l = Load(row.svg, type);
            EXPECT_EQ(l.status, row.status);
            // The notice bits are masked off first: 0x20000 comes with a node, 0x20004 does not.
            EXPECT_EQ(bool(l.node), (row.status & 0xFFFF) == 0);
        }
    }
    // Structure in the thousands loads; groups nest up to the reader's depth.
    std::string siblings, nested, classes, rules;
    for (int i = 0; i < 100000; ++i)
        siblings += "<g/>";
    auto wide = Load(Svg(siblings + "<rect width='1' height='1'/>"));
    EXPECT_EQ(wide.status, 0);
    // The hundred thousand empty groups leave no trace in the tree.
    EXPECT_EQ(wide.Top()->ChildCount(), 1u);
    for (int i = 0; i < 250; ++i)
        nested += "<g transform='translate(1)'>";
    nested += "<rect width='1' height='1'/>";
    for (int i = 0; i < 250; ++i)
        nested += "</g>";
    // Each level holds a single child, so all 250 groups give way to the one path, which must
    // still carry every translation: 250 pixels.
    auto deepGroups = Load(Svg(nested));
    ASSERT_EQ(deepGroups.status, 0);
    EXPECT_NEAR(PointBox(*PathAt(*deepGroups.Top(), 0)).left, 250 * kPx, 0.05);
    // The rect names 3000 classes and the sheet has a rule for each, so both the splitting of the
    // attribute and the lookup are put under load.
    for (int i = 0; i < 3000; ++i) {
        classes += " c" + std::to_string(i);
        rules += ".c" + std::to_string(i) + "{fill:#0000ff}";
    }
    auto styled = Load(Svg("<style>" + rules + "</style><rect class='" + classes + "' width='1' height='1'/>"));
    ASSERT_EQ(styled.status, 0);
    EXPECT_EQ(PathAt(*styled.Top(), 0)->fill.color, 0xFF0000FFu);
    // Nested svg elements are bounded by the reader's depth.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<svg>";
    for (int i = 0; i < 10000; ++i)
        deep += "</svg>";
    // Ten thousand levels end in an ordinary failure status, where 250 above were accepted.
    EXPECT_EQ(Load(deep).status, 2);
}

TEST(SvgLoad, FilesAreNamedAfterTheirStem)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("svg-load-" + std::to_string(::getpid()));
    // The dot in the folder name checks that the stem is taken from the last part of the path
    // only.
    std::filesystem::create_directories(folder / "sub.dir");
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned.
    const auto write = [&](const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
        return p.wstring();
    };
    const std::wstring flower = write(folder / "sub.dir" / "Flower.svg", Svg("<rect width='1' height='1'/><text/>"));
    SVGLoadResult r = LoadSVGGraphics(flower.c_str(), Bezier);
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.node->GetName(), L"Flower");
    EXPECT_TRUE(dynamic_cast<CGroup*>(r.node.get()));
    // The drawing program's caps and joins.
    EXPECT_EQ(dynamic_cast<CPathBase*>(dynamic_cast<CGroup&>(*r.node).GetChild(0).get())->line.cap, 2);

    const std::wstring text = write(folder / "Text.svg", Svg("<text>a</text>"));
    r = LoadSVGGraphics(text.c_str(), Cardinal);
    EXPECT_TRUE(r.failed);
    // Kind 1 stands for a file that was read but has nothing to draw; the files below that cannot
    // be read give 0.
    EXPECT_EQ(r.failureKind, 1);
    EXPECT_FALSE(r.node);
    for (const std::wstring& bad : {(folder / "missing.svg").wstring(), (folder / "sub.dir").wstring(),
                                    write(folder / "empty.svg", "")}) {
        r = LoadSVGGraphics(bad.c_str(), Bezier);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.failureKind, 0);
    }
    // A FIFO, a file over the size cap (sparse), an unreadable file and a name that is
    // not UTF-8 fail without waiting or reading.
    const std::filesystem::path fifo = folder / "pipe.svg", big = folder / "big.svg", locked = folder / "locked.svg";
    // Opening a FIFO for reading normally waits for a writer, so a loader that just opened the
    // path would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(big, std::ios::binary).close();
    // One byte over 64 MiB. Growing the file by its size alone avoids writing that much data.
    std::filesystem::resize_file(big, (64u << 20) + 1);
    write(locked, Svg("<rect width='1' height='1'/>"));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // The last name holds a lone surrogate, which has no valid UTF-8 form.
    for (const std::wstring& bad : {fifo.wstring(), big.wstring(), locked.wstring(), folder.wstring() + L"/\xDC80.svg"}) {
        std::unique_ptr<CNode> none;
        const int status = LoadSVGGraphics(bad.c_str(), none, Bezier, true);
        // Permissions do not stop root from reading, so the check says nothing when the test runs
        // as root.
        if (bad == locked.wstring() && ::geteuid() == 0)
            continue; // root reads it anyway
        EXPECT_EQ(status, 2);
        EXPECT_FALSE(none);
    }
    // A file whose name is not UTF-8 opens through the wide form that keeps its bytes.
    {
        // The bytes FF and FE cannot occur in UTF-8, yet the file system accepts them in a name.
        const std::string odd = folder.string() + "/\xFF\xFEodd.svg";
        std::ofstream(odd, std::ios::binary) << Svg("<rect width='1' height='1'/>");
        std::unique_ptr<CNode> read;
        EXPECT_EQ(LoadSVGGraphics(QorSoftware::Utf8PathToWide(odd).c_str(), read, Bezier, false), SVGLoaded);
        EXPECT_TRUE(read);
    }
    std::unique_ptr<CNode> out;
    // Loaded without grouping, the top is a CRoot. The empty text element in the file still sets
    // the notice.
    EXPECT_EQ(LoadSVGGraphics(flower.c_str(), out, Bezier, false), 0x20000);
    EXPECT_TRUE(dynamic_cast<CRoot*>(out.get()));
    EXPECT_EQ(out->GetName(), L"Flower");
    // Only the last extension is removed, and a name without one stays as it is.
    EXPECT_EQ(SVGFileStem(L"/a/b.c/Name.tar.svg"), L"Name.tar");
    EXPECT_EQ(SVGFileStem(L"plain"), L"plain");
    // Reached only if no ASSERT above has returned early. The locked file goes too, because
    // deleting depends on the folder's permissions.
    std::filesystem::remove_all(folder);
}

// A file that cannot be opened gives an empty string, which then fails in the test as a load with
// status 2.
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/svg/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shared by the tests that go through all fixtures; a new file also needs its rows in
// independent_boxes.txt, whose number of files is compared with this list.
constexpr const char* kFixtures[] = {"doctype_layers.svg", "namespace_entities.svg", "editor_layers.svg",
                                     "hand_written.svg"};

// One entry for each path in tree order, with 0 for a path without a fill, so that the position in
// the list tells which path differs.
std::vector<Color> FillColours(const CNode& top)
{
    std::vector<Color> colours;
    for (const CNode& n : NodeRangeC(top))
        if (auto* p = dynamic_cast<const CPathBase*>(&n))
            colours.push_back(p->fill.kind ? p->fill.color : 0);
    return colours;
}

TEST(SvgLoad, FixturesOfDrawingProgramsLoadWithTheirPathsAndColours)
{
    // In the structure a letter gives the kind of node, G for a group and B for a Bézier path,
    // followed by a running number in tree order and the name between bars.
    const struct {
        const char* file;
        const char* structure; // one line, with names
        std::vector<Color> fills;
        int status;
    } rows[] = {
        {"doctype_layers.svg", "G1|test| { G2|Background| { B3|Path| B4|Path| } G5|Lines| { B6|Path| B7|Path| } }",
         {0xFFFF0000u, 0xFF00FF00u, 0, 0}, 0},
        {"namespace_entities.svg", "G1|test| { G2|petals| { B3|Path| B4|Path| B5|Path| B6|Path| } B7|Path| B8|Path| }",
         {0xFFFFCC00u, 0xFFFFCC00u, 0xFFFFCC00u, 0xFFFFCC00u, 0xFF3366FFu, 0xFF3366FFu}, 0},
        {"editor_layers.svg", "G1|test| { G2|layer1| { B3|Path| B4|Path| B5|Path| } B6|layer2| }",
         {0xFF800080u, 0, 0xFF008000u, 0xFF0000FFu}, 0x20000},
        {"hand_written.svg", "G1|test| { G2|leaf| { B3|Path| B4|Path| } G5|Group| { B6|Path| B7|Path| } G8|Group| { B9|Path| B10|Path| } "
                             "B11|Path| B12|Path| B13|Path| }",
         {0xFF40A040u, 0, 0xFF40A040u, 0, 0xFF40A040u, 0, 0xFFC0C0FFu, 0xFFFFA500u, 0}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        auto l = Load(Fixture(row.file));
        ASSERT_EQ(l.status, row.status);
        std::string dump = DumpStructure(*l.node, true, true);
        EXPECT_EQ(dump, row.structure);
        EXPECT_EQ(FillColours(*l.node), row.fills);
        // The cardinal form has the same structure.
        auto c = Load(Fixture(row.file), Cardinal);
        ASSERT_EQ(c.status, row.status);
        std::string cardinal = DumpStructure(*c.node, true, true);
        // Cardinal paths are written with c in place of B. A c is replaced only between a blank
        // and a digit, which leaves names such as "Background" alone.
        for (std::size_t at = 1; at + 1 < cardinal.size(); ++at)
            if (cardinal[at] == 'c' && cardinal[at - 1] == ' ' && std::isdigit(static_cast<unsigned char>(cardinal[at + 1])))
                cardinal[at] = 'B';
        EXPECT_EQ(cardinal, row.structure);
    }
}

// What the import makes is what a BWD file keeps.
TEST(SvgLoad, FixturesReadBackFromABwdFileWithTheSameStructure)
{
    for (const char* file : kFixtures) {
        for (CurveType type : {Bezier, Cardinal}) {
            SCOPED_TRACE(file);
            // Saving needs a CRoot at the top, so the file is loaded without grouping.
            auto l = Load(Fixture(file), type, false);
            ASSERT_EQ(l.status & 0xFFFF, 0);
            auto* root = dynamic_cast<CRoot*>(l.node.get());
            ASSERT_TRUE(root);
            SavePFFFSource source;
            // The source gets a plain pointer; l still owns the tree and has to outlive the save.
            source.root = root;
            QorSoftware::Archivers::MemoryStreamRW out;
            ASSERT_FALSE(SavePFFFV1(out, source));
            // Reads straight from the bytes held by the output stream, which must therefore stay
            // alive during the load.
            QorSoftware::Archivers::BufferStreamRO in(out.Bytes().data(), out.Bytes().size());
            const LoadPFFFResult back = LoadPFFF(in, LoadPFFFParams{});
            ASSERT_FALSE(back.error);
            ASSERT_TRUE(back.root);
            // The dumps carry names as well, so a name lost in the file shows up here and not only
            // a changed tree.
            EXPECT_EQ(DumpStructure(*back.root, false, true), DumpStructure(*root, false, true));
            EXPECT_EQ(FillColours(*back.root), FillColours(*root));
        }
    }
}

// Every fixture cut short fails cleanly or loads what it holds; never a half tree.
TEST(SvgLoad, TruncatedFixturesFailWithoutANode)
{
    for (const char* file : kFixtures) {
        const std::string svg = Fixture(file);
        for (int k = 0; k < 50; ++k) {
            // The cuts run from 0 to 98 percent of the file in steps of two, so the complete text
            // is never among them.
            const std::size_t cut = svg.size() * std::size_t(k) / 50;
            for (CurveType type : {Bezier, Cardinal}) {
                std::unique_ptr<CNode> out;
                const int status = LoadSVGGraphicsFromBytes(svg.data(), cut, L"cut", out, type, true);
                // A document without its end is not well-formed, so even shapes already read must
                // not come back as a partial result.
                EXPECT_TRUE(status == 2 || status == 4) << file << " at " << cut << ": " << status;
                EXPECT_FALSE(out);
            }
        }
    }
}

// One box per drawn element: a group whose paths all share one box is an open filled
// path split into its fill and its outline.
void ElementBoxes(const CNode& node, std::vector<RectF>& boxes)
{
    // Measured with the identity matrix, so boxes from different levels can be compared with each
    // other.
    const auto box = [](const CNode& n) { return GetBBoxRecurse(n, false, CMatrix3x3::Identity()); };
    if (node.IsPathNode()) {
        boxes.push_back(box(node));
        return;
    }
    // A split makes at least two paths, so a group with a single child is not taken for one.
    bool split = node.ChildCount() >= 2;
    // The comparison is exact because the fill and the outline are made from the same points. One
    // child that is no path, or whose box differs, ends it.
    for (const auto& child : node.Children())
        split = split && child->IsPathNode() && box(*child) == box(*node.Children()[0]);
    if (split) {
        // The pair counts once, as the expected list has one row for each drawn element.
        boxes.push_back(box(node));
        return;
    }
    // Going through the children in order keeps the boxes in the order of the rows they are
    // matched with.
    for (const auto& child : node.Children())
        ElementBoxes(*child, boxes);
}

TEST(SvgLoad, FixtureBoxesAgreeWithAnIndependentImplementation)
{
    std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/svg/independent_boxes.txt");
    std::map<std::string, std::vector<std::vector<double>>> expected;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string file;
        int index = 0;
        std::vector<double> values(5);
        // Each row holds the file, an index, the left, top, right and bottom edges, and a
        // tolerance. The index is read only to get past it; the order of the lines decides.
        row >> file >> index >> values[0] >> values[1] >> values[2] >> values[3] >> values[4];
        expected[file].push_back(values);
    }
    // Also catches a missing or empty list, which would otherwise leave the loop below with
    // nothing to check.
    ASSERT_EQ(expected.size(), std::size(kFixtures));
    for (const auto& [file, rows] : expected) {
        for (CurveType type : {Bezier, Cardinal}) {
            SCOPED_TRACE(file + (type == Bezier ? " Bezier" : " cardinal"));
            auto l = Load(Fixture(file.c_str()), type);
            ASSERT_TRUE(l.node);
            std::vector<RectF> boxes;
            // Starts with the children, so the top group itself is not mistaken for a split path.
            for (const auto& child : l.node->Children())
                ElementBoxes(*child, boxes);
            // Must hold before the loop, which uses one index for both lists.
            ASSERT_EQ(boxes.size(), rows.size());
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                SCOPED_TRACE(i);
                // The cardinal form samples its curves (nine points a quadratic, eighteen
                // a cubic) and draws a spline through them: within 0.1 mm more.
                const double tolerance = rows[i][4] + (type == Cardinal ? 1.0 : 0.0);
                EXPECT_NEAR(boxes[i].left, rows[i][0], tolerance);
                EXPECT_NEAR(boxes[i].top, rows[i][1], tolerance);
                // The list gives edges while RectF keeps sizes, so the right and bottom edges are
                // added up first.
                EXPECT_NEAR(boxes[i].left + boxes[i].width, rows[i][2], tolerance);
                EXPECT_NEAR(boxes[i].top + boxes[i].height, rows[i][3], tolerance);
            }
        }
    }
}

} // namespace
