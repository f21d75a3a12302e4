// The appliqué tools through the design view: choosing, editing, inserting and deleting
// points of a piece, its fabric handles, drawing new outlines after choosing a colour
// change or stop, cutting holes, and the document's commands for the piece tool.
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/InterfaceTools/AppliqueOutlineTools.h"
#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Qh4/Emb/AppliqueData.h"
#include "StitchCreation/tests/NullAppliqueDrawing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::AppliqueData;
using Corner = AppliqueData::Point_Corner;
using Cursor = CEmbroideryViewBase::cursorType;
using Curves = std::vector<std::vector<Corner>>;
using QorTest::PieceDesign;
using QorTest::Square;

namespace {

// The window's side of the appliqué tools: the fabric sheets answer with a fabric
// record, the colour highlights are recorded.
class CAppliqueView : public QorTest::CFakeDesignView {
public:
    // The sheet is recorded and answered inside the call itself, so whatever a tool does with the
    // chosen fabric has already happened when the event returns. With fabric set to null the
    // answer is an empty optional, the case where no fabric was chosen.
    void UI_CreateApplique(std::vector<PointI> points, std::vector<int> kinds, std::shared_ptr<CEmbroidery> element,
                           int stitchIndex, UIAnswer<std::shared_ptr<AppliqueData>> answer) override
    {
        created.push_back({points, kinds, stitchIndex});
        createdElement = element;
        if (answer)
            answer(fabric ? optional<std::shared_ptr<AppliqueData>>(fabric) : optional<std::shared_ptr<AppliqueData>>());
    }
    // The edit goes to a copy, so the record passed in stays as it was and "chosen" can reach the
    // design only through the answer. A test that finds it in the stored piece has therefore seen
    // the answer being used.
    void UI_EditApplique(std::shared_ptr<AppliqueData> applique, std::shared_ptr<CEmbroidery>, int stitchIndex,
                         UIAnswer<std::shared_ptr<AppliqueData>> answer) override
    {
        edited.push_back(stitchIndex);
        auto chosen = std::make_shared<AppliqueData>(*applique);
        chosen->fabricUUID = "chosen";
        if (answer)
            answer(chosen);
    }
    void DesignColourHighLightOn(std::shared_ptr<IDesignColourHighlight>, int colourIndex) override
    {
        lit.push_back(colourIndex);
    }
    // Off is written as -1 into the same list as the colour indices, so one vector shows the order
    // of on and off calls.
    void DesignColourHighLightOff(std::shared_ptr<IDesignColourHighlight>) override { lit.push_back(-1); }

    struct Created {
        std::vector<PointI> points;
        std::vector<int> kinds;
        int stitchIndex;
    };
    std::vector<Created> created;
    std::shared_ptr<CEmbroidery> createdElement;
    std::vector<int> edited;
    std::vector<int> lit;
    // The same object is handed out on each answer, not a fresh copy. It is a cut-out, so an
    // outline finished through this view becomes a piece of that type.
    std::shared_ptr<AppliqueData> fabric = [] {
        auto f = std::make_shared<AppliqueData>();
        f->type = Qh4::AppliqueType::CutOutApplique;
        return f;
    }();
};

// The stitch index at which PieceDesign puts its appliqué stitch. The stitch before it, 3, is the
// stop that the outline tests choose.
constexpr int kPiece = 4;

// The appliqué stitch maker: a piece at the outline's first point.
class PieceDrawing : public StitchCreation::Testing::NullAppliqueDrawing {
public:
    void SetOutlinePointsCorners(const PointI* p, const int32_t*, size_t count) override
    {
        // An empty outline leaves the earlier point alone, since p[0] must not be read when count
        // is 0.
        if (count > 0)
            first = p[0];
    }
    optional<Qh4::CEmbStitch> CreateAppliqueStitch(float, float, Maths::ReduceControlPointsPrecision) override
    {
        // A stitch is returned whatever the outline looks like, so creation is not refused here.
        // Only the outline's first point matters, and it must have been set beforehand.
        return QorTest::Piece(first);
    }
    PointI first;
};

// Clicks as the window sends them: the pointer comes to each point first.
std::vector<std::string> Clicks(const std::vector<PointI>& points)
{
    // The point (5, 6) gives "move 5 6", "down 5 6", "up 5 6". Tests that need a press without a
    // preceding move write their events by hand.
    std::vector<std::string> events;
    for (const auto& p : points) {
        const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        events.insert(events.end(), {"move " + at, "down " + at, "up " + at});
    }
    return events;
}

// Holds a document with one design, its piece at element 0 and stitch kPiece, shown in a recording
// view. The base class makes its own view, so the constructor swaps in the recording one and joins
// view and document both ways before the design is added. Passing false for commands gives a
// design in which the outline tools find no colour change or stop.
struct Appliques : QorTest::Editing {
    explicit Appliques(Curves shapes = {Square()}, Qh4::AppliqueType type = Qh4::AppliqueType::CutOutApplique,
                       bool commands = true)
    {
        view = appliqueView;
        view->document = document;
        document->view = view;
        view->SetEmbroiderySettings(document->GetEmbroiderySettings());
        design = PieceDesign(std::move(shapes), type, commands);
        List()->Add(design);
        StitchCreation::SetAppliqueDrawingMaker([] { return std::make_unique<PieceDrawing>(); });
    }
    // The maker is shared by the whole program, not owned by the fixture, and must be cleared or
    // later tests would draw with this one. For the same reason two of these fixtures should not
    // overlap: the first to go takes the maker from the other.
    ~Appliques() { StitchCreation::SetAppliqueDrawingMaker({}); }
    // Makes a fresh piece tool current and returns it as a plain pointer. The view owns the tool,
    // so the pointer is good only while the view or another shared pointer keeps it. Passing -1,
    // -1 gives a tool without a piece.
    CAppliqueEditPieceTool* EditTool(int element = 0, int piece = kPiece)
    {
        // A piece tool replacing another takes over that one's piece.
        view->SetCurrentTool(0);
        view->SetCurrentTool(CEmbroideryView::kAppliqueToolId,
                             std::make_shared<CAppliqueEditPieceTool>(view.get(), element, piece));
        return Current<CAppliqueEditPieceTool>();
    }
    template <class T>
    T* Current()
    {
        // Null when the current tool is of another type, which lets tests ask which tool is
        // current as well as reach it.
        return dynamic_cast<T*>(view->GetCurrentTool().get());
    }
    // The piece as the design holds it now.
    std::shared_ptr<AppliqueData> Stored() { return List()->GetApplique(0, kPiece); }

    std::shared_ptr<CAppliqueView> appliqueView = std::make_shared<CAppliqueView>();
    std::shared_ptr<CEmbroidery> design;
};

void ExpectAt(const Corner& c, PointF p, const std::string& what)
{
    EXPECT_FLOAT_EQ(c.point.x, p.x) << what;
    EXPECT_FLOAT_EQ(c.point.y, p.y) << what;
}

// Shoelace sum whose sign tells which way round the curve runs. Nothing wraps from the last point
// to the first, so the curve must carry its closing copy. For (0,0), (10,0), (10,10), (0,10),
// (0,0) the terms are 0, 100, 100 and 0, giving 200; reversed it gives -200.
double SignedArea(const std::vector<Corner>& curve)
{
    double a = 0;
    // Writing i + 1 < size, not i < size - 1, keeps an empty curve from wrapping the unsigned size
    // round to a huge number.
    for (size_t i = 0; i + 1 < curve.size(); ++i)
        a += double(curve[i].point.x) * curve[i + 1].point.y - double(curve[i + 1].point.x) * curve[i].point.y;
    // This is twice the area. Halving is left out because the caller looks at the sign only.
    return a;
}

// One row of the table below: a design, a mode, the events to send and what must follow. An empty
// undo list is a real expectation, that nothing was recorded, whereas an empty cursor list or an
// empty check means that part is not tested.
struct EditScript {
    const char* what;
    int mode;
    Curves shapes;
    Qh4::AppliqueType type;
    std::vector<std::string> events;
    std::vector<std::wstring> undo;
    std::vector<int> cursors;
    std::function<void(Appliques&)> check;
};

} // namespace

// Each row runs on a design of its own, so no row sees the edits of another and rows can be added
// or reordered freely.
TEST(AppliqueEditPieceTool, EventScriptsPerMode)
{
    using T = CAppliqueBaseTool;
    const auto cutOut = Qh4::AppliqueType::CutOutApplique;
    // The fabric type matters to the rows with handles: they expect a move handle at the fabric's
    // position and a rotation handle at (30, 0), while a cut-out must show neither.
    const auto fabric = Qh4::AppliqueType::FabricApplique;
    // An open hole curve of three curve points.
    const std::vector<Corner> openHole{{{-10, -10}, false}, {{10, -10}, false}, {{10, 10}, false}};
    // A closed triangle: three distinct points and the closing copy.
    const std::vector<Corner> triangle{{{-30, -30}, true}, {{30, -30}, true}, {{0, 30}, true}, {{-30, -30}, true}};
    // The delete rows mark the limits by entry count, closing copy included. A square of 5 entries
    // drops to 4. A triangle of 4 entries is refused as an outline because only three distinct
    // points hold it up, but the same triangle as a hole is removed entirely. The outline itself,
    // shapes[0], stays whatever is clicked.
    const EditScript scripts[] = {
        {"dragging the first point of a closed outline moves the last with it", T::eEditPiece, {Square()}, cutOut,
         {"move -40 -40", "down -40 -40", "move -60 -50", "up -60 -50"}, {L"Modify Appliqué"},
         {int(Cursor::eCursorAppliqueSelect), int(Cursor::eCursorMovePoint)},
         [](Appliques& a) {
             // A closed outline stores its first point again at the end. Both entries must move
             // together, or the curve would come open at that corner.
             const auto s = a.Stored()->shapes[0];
             ExpectAt(s.front(), {-60, -50}, "first");
             ExpectAt(s.back(), {-60, -50}, "last");
             EXPECT_TRUE(s.front().corner && s.back().corner);
         }},
        {"dragging the end of an open curve makes it a corner", T::eEditPiece, {Square(), openHole}, cutOut,
         {"move 10 10", "down 10 10", "move 15 12", "up 15 12"}, {L"Modify Appliqué"}, {},
         [](Appliques& a) {
             // The end point started as a curve point at (10, 10) with its corner flag false, so
             // the flag checked below can only have been set by the drag.
             const auto hole = a.Stored()->shapes[1];
             ExpectAt(hole.back(), {15, 12}, "moved");
             EXPECT_TRUE(hole.back().corner);
         }},
        {"the fabric handle lies over an outline point and wins", T::eEditPiece,
         {{{{0, 0}, true}, {{40, -40}, true}, {{40, 40}, true}, {{0, 0}, true}}}, fabric,
         {"move 0 0", "down 0 0", "move 20 5", "up 20 5"}, {L"Modify Appliqué"},
         {int(Cursor::eCursorAppliqueSelect), int(Cursor::eCursorMove)},
         [](Appliques& a) {
             // The outline's first point and the fabric position are both (0, 0), so the press
             // could take either. Only the fabric position may follow to (20, 5).
             const auto stored = a.Stored();
             EXPECT_FLOAT_EQ(stored->position.x, 20);
             EXPECT_FLOAT_EQ(stored->position.y, 5);
             ExpectAt(stored->shapes[0][0], {0, 0}, "outline point unmoved");
         }},
        {"the rotation handle turns the fabric", T::eEditPiece, {Square()}, fabric,
         {"move 30 0", "down 30 0", "move 0 30", "up 0 30"}, {L"Modify Appliqué"},
         {int(Cursor::eCursorAppliqueSelect), int(Cursor::eCursorRotate)},
         [](Appliques& a) { EXPECT_EQ(a.Stored()->rotation, 900); }},
        {"no fabric handles for other types", T::eEditPiece, {Square()}, cutOut, {"move 0 0", "move 30 0"}, {},
         {int(Cursor::eCursorAppliqueSelect)}, {}},
        {"insert on a closed curve nearest its first point goes to position 1", T::eInsertPoints, {Square()},
         cutOut, {"move -38 -30", "down -38 -30", "up -38 -30"}, {L"Modify Appliqué"}, {int(Cursor::eCursorInsert)},
         [](Appliques& a) {
             const auto s = a.Stored()->shapes[0];
             // The square's 5 entries become 6. This has to be an assertion that stops the check,
             // because s[1] is read next.
             ASSERT_EQ(s.size(), 6u);
             ExpectAt(s[1], {-38, -30}, "inserted");
         }},
        {"insert beyond the end of an open hole appends", T::eInsertPoints, {Square(100), openHole}, cutOut,
         {"down 12 20", "up 12 20"}, {L"Modify Appliqué"}, {},
         [](Appliques& a) {
             // The tool's copy: the stored one may run the other way round.
             const auto hole = a.Current<CAppliqueEditPieceTool>()->WorkingCopy()->shapes[1];
             // The open hole had three points and no closing copy. The new one goes after (10,
             // 10), not between two existing points.
             ASSERT_EQ(hole.size(), 4u);
             ExpectAt(hole.back(), {12, 20}, "appended");
         }},
        {"delete a point of a square outline", T::eDeletePoints, {Square()}, cutOut,
         {"move 40 -40", "move 40 -40", "down 40 -40", "up 40 -40"}, {L"Modify Appliqué"},
         {int(Cursor::eCursorArrow), int(Cursor::eCursorRemove)},
         [](Appliques& a) { EXPECT_EQ(a.Stored()->shapes[0].size(), 4u); }},
        {"the first point cannot be picked", T::eDeletePoints, {Square()}, cutOut,
         {"move -40 -40", "down -40 -40", "up -40 -40"}, {}, {int(Cursor::eCursorArrow)},
         [](Appliques& a) { EXPECT_EQ(a.Stored()->shapes[0].size(), 5u); }},
        {"an outline of three distinct points keeps them", T::eDeletePoints, {triangle}, cutOut,
         {"move 30 -30", "down 30 -30", "up 30 -30"}, {}, {int(Cursor::eCursorArrow)},
         [](Appliques& a) { EXPECT_EQ(a.Stored()->shapes[0].size(), 4u); }},
        {"an outline of three entries is never removed", T::eDeletePoints, {openHole}, cutOut,
         {"move 10 -10", "down 10 -10", "up 10 -10"}, {}, {},
         [](Appliques& a) { EXPECT_EQ(a.Stored()->shapes.size(), 1u); }},
        {"a hole of four entries goes whole", T::eDeletePoints, {Square(100), triangle}, cutOut,
         {"move 30 -30", "down 30 -30", "up 30 -30"}, {L"Modify Appliqué"}, {},
         [](Appliques& a) { EXPECT_EQ(a.Stored()->shapes.size(), 1u); }},
        {"a click on empty canvas drops the piece", T::eEditPiece, {Square()}, cutOut, {"down 500 500", "up 500 500"},
         {}, {},
         [](Appliques& a) {
             // Dropping the piece clears the index and the working copy together, and the row's
             // empty undo list says the design itself was not changed.
             EXPECT_EQ(a.Current<CAppliqueEditPieceTool>()->GetElementIndex(), -1);
             EXPECT_FALSE(a.Current<CAppliqueEditPieceTool>()->WorkingCopy());
         }},
    };
    for (const auto& s : scripts) {
        Appliques a(s.shapes, s.type);
        // The mode is set after the piece is chosen and before the cursors are cleared, so that
        // only cursors caused by the row's own events are compared.
        a.EditTool()->SetMode(s.mode);
        a.view->cursors.clear();
        a.Run(s.events);
        // The whole list is compared, so a gesture that recorded its change twice would fail as
        // surely as one that recorded nothing.
        EXPECT_EQ(a.document->undoNames, s.undo) << s.what;
        if (!s.cursors.empty()) {
            EXPECT_EQ(a.view->cursors, s.cursors) << s.what;
        }
        if (s.check)
            s.check(a);
    }
}

TEST(AppliqueEditPieceTool, AClickSelectsTheTopMostPiece)
{
    Appliques a;
    // Starting without a piece makes the later indices the work of the click alone.
    auto* tool = a.EditTool(-1, -1);
    EXPECT_FALSE(tool->WorkingCopy());
    a.Run({"down 0 0", "up 0 0"});
    EXPECT_EQ(tool->GetElementIndex(), 0);
    EXPECT_EQ(tool->GetSelectedPieceIndex(), kPiece);
    EXPECT_TRUE(tool->WorkingCopy());
    // Selecting is not an edit and must leave no undo step.
    EXPECT_TRUE(a.document->undoNames.empty());
}

TEST(AppliqueEditPieceTool, FabricRotationTowardsThePointer)
{
    // The angle is in tenths of a degree, measured from the positive x axis towards positive y, so
    // a pointer at (0, 10) gives 900 and one at (0, -10) gives 2700.
    struct Case {
        PointI pointer;
        uint16_t tenths;
    } cases[] = {{{10, 0}, 0}, {{0, 10}, 900}, {{-10, 0}, 1800}, {{0, -10}, 2700},
                 // 359.48 and 359.03 degrees turn back to 0; 358.51 is kept.
                 {{1000, -9}, 0}, {{1000, -17}, 0}, {{1000, -26}, 3585}};
    // For (1000, -26) the pointer is atan(0.026) = 1.49 degrees short of a full turn: 358.51
    // degrees, hence 3585. At (1000, -17) the gap is 0.97 degrees, and the result becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(CAppliqueEditPieceTool::FabricRotationTowards({0, 0}, c.pointer), c.tenths)
            << c.pointer.x << " " << c.pointer.y;
}

TEST(AppliqueEditPieceTool, DrawsTheOutlineItsHandlesAndTheFabricHandle)
{
    // The type must be fabric here, as a cut-out has no fabric handle to draw.
    Appliques a({Square()}, Qh4::AppliqueType::FabricApplique);
    a.EditTool();
    QorTest::CRecordingDrawContext context;
    a.view->GetCurrentTool()->Draw(context);
    const auto names = context.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawCurveShape"), 1);
    // Five squares for four corners: the closing copy gets a handle of its own on top of the first
    // point's.
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawSquareCenteredOnPoint"), 5);
    // The fabric handle comes last and so lies over the point handles, in line with its winning
    // the press where the two meet.
    EXPECT_EQ(names.back(), "DrawTiltingHandler");
}

// The top entry ends the present mode, and the rest offer the other modes but not the one already
// on. Select Fabric appears only while editing the piece.
TEST(AppliqueEditPieceTool, MenuEntriesPerModeGoToTheDocument)
{
    using T = CAppliqueBaseTool;
    struct Case {
        int mode;
        std::wstring top;
        std::vector<std::wstring> rest;
    } cases[] = {
        {T::eEditPiece, L"Finish Selecting Appliqué Piece", {L"Select Fabric", L"Insert Points", L"Delete Points", L"Delete Piece"}},
        {T::eInsertPoints, L"Finish Inserting Points", {L"Delete Points", L"Delete Piece"}},
        {T::eDeletePoints, L"Finish Deleting Points", {L"Insert Points", L"Delete Piece"}},
    };
    for (const auto& c : cases) {
        Appliques a;
        a.EditTool()->SetMode(c.mode);
        QorTest::CRecordingMenu menu;
        // The items are read from the menu afterwards, so a view that builds none stops the test
        // here.
        ASSERT_TRUE(a.view->BuildContextMenu(menu));
        EXPECT_EQ(menu.TopMostTexts(), std::vector<std::wstring>{c.top});
        std::vector<std::wstring> rest;
        for (const auto& item : menu.MainItems())
            if (!item.IsSeparator()) {
                rest.push_back(item.text);
                EXPECT_FALSE(item.support);
            }
        EXPECT_EQ(rest, c.rest);
    }
}

// The steps build on one another and cannot be reordered: the fabric is chosen while the piece
// exists, the piece is deleted next, and the refusals need it gone.
TEST(AppliqueEditPieceTool, TheDocumentsCommandsReachThePieceTool)
{
    Appliques a;
    auto* tool = a.EditTool();
    using C = ContextMenuCommand;
    const std::pair<C, int> modes[] = {{C::InsertPoints, CAppliqueBaseTool::eInsertPoints},
                                       {C::FinishInsertingPoints, CAppliqueBaseTool::eEditPiece},
                                       {C::DeletePoints, CAppliqueBaseTool::eDeletePoints},
                                       {C::FinishDeletingPoints, CAppliqueBaseTool::eEditPiece}};
    // Both finish commands lead back to eEditPiece, so the loop ends in the mode the later
    // commands start from.
    for (const auto& [command, mode] : modes) {
        EXPECT_TRUE(a.document->HandleMenuCommand(command));
        EXPECT_EQ(tool->GetMode(), mode);
    }
    // Select Fabric opens the sheet; the chosen fabric is stored as one step.
    EXPECT_TRUE(a.document->HandleMenuCommand(C::SelectFabric));
    EXPECT_EQ(a.appliqueView->edited, std::vector<int>{kPiece});
    EXPECT_EQ(a.Stored()->fabricUUID, "chosen");
    // Delete Piece removes the appliqué stitch and drops the selection.
    EXPECT_TRUE(a.document->HandleMenuCommand(C::DeletePiece));
    EXPECT_FALSE(a.Stored());
    // The tool pointer is still used here: deleting by menu command leaves the piece tool in place
    // without a piece, unlike the Delete key, which ends it.
    EXPECT_EQ(tool->GetElementIndex(), -1);
    // Two entries in all, so none of the four mode changes above counted as an edit.
    EXPECT_EQ(a.document->undoNames, (std::vector<std::wstring>{L"Modify Appliqué", L"Delete Appliqué piece"}));
    // Without a piece both refuse.
    EXPECT_FALSE(a.document->HandleMenuCommand(C::SelectFabric));
    EXPECT_FALSE(a.document->HandleMenuCommand(C::DeletePiece));
    // Finish selecting ends the tool.
    EXPECT_TRUE(a.document->HandleMenuCommand(C::FinishSelecting));
    EXPECT_NE(a.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId);
}

TEST(AppliqueEditPieceTool, DeleteKeyDeletesThePieceOrLeavesTheToolWithoutOne)
{
    Appliques a;
    // With no piece chosen the key must do nothing: the tool stays current and no undo step
    // appears, although the design does hold a piece.
    a.EditTool(-1, -1);
    a.Run({"delete"});
    EXPECT_EQ(a.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId);
    EXPECT_TRUE(a.document->undoNames.empty());
    a.EditTool();
    a.Run({"delete"});
    EXPECT_FALSE(a.Stored());
    EXPECT_EQ(a.document->undoNames, std::vector<std::wstring>{L"Delete Appliqué piece"});
    // After a deletion by key the tool itself is gone too.
    EXPECT_NE(a.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId);
}

// The first part has no expectations about results. It passes if every gesture comes to an end
// without a crash, whatever the record holds.
TEST(AppliqueEditPieceTool, BadRecordsAndStaleIndices)
{
    // A record with no outline, one of two points and a hole of 100,000 points.
    std::vector<Corner> many;
    // The points run over a 50 by 50 grid, for example i = 123 gives (23, 2). That is 2,500
    // places, each used 40 times, so the curve is full of coinciding points as well as long.
    for (int i = 0; i < 100000; ++i)
        many.push_back({{float(i % 50), float(i / 50 % 50)}, false});
    const Curves records[] = {{}, {{{{0, 0}, true}, {{10, 0}, true}}}, {Square(), many}};
    for (const auto& shapes : records) {
        Appliques a(shapes);
        // The design is kept from one mode to the next, so the later modes work on whatever the
        // earlier gestures left, while the tool is new each time.
        for (int mode : {CAppliqueBaseTool::eEditPiece, CAppliqueBaseTool::eInsertPoints, CAppliqueBaseTool::eDeletePoints}) {
            a.EditTool()->SetMode(mode);
            a.Run({"move 5 0", "down 5 0", "move 6 1", "up 6 1", "move 0 0", "down 0 0", "up 0 0"});
        }
    }
    // Indices that name no piece give no working copy; the gestures do nothing.
    for (const auto& [e, p] : std::vector<std::pair<int, int>>{{-1, 4}, {0, -1}, {0, 3}, {7, 4}, {0, INT32_MAX}}) {
        Appliques a;
        // The pairs cover a missing element, a missing piece, stitch 3 which is a stop and not a
        // piece, an element past the end of the list, and the largest stitch index.
        auto* tool = a.EditTool(e, p);
        EXPECT_FALSE(tool->WorkingCopy());
        // The drag is not released before Delete arrives, so the key is also tried in the middle
        // of a gesture.
        a.Run({"move -40 -40", "down -40 -40", "move -50 -50", "delete"});
        EXPECT_TRUE(a.document->undoNames.empty());
    }
}

TEST(AppliqueEditPieceTool, ActivationNeedsAnEditableAppliqué)
{
    QorTest::Editing bare;
    bare.List()->Add(QorTest::TestEmbroidery());
    // The tool keeps a plain pointer to the view. Declared after the design view's owner, it is
    // destroyed first.
    CAppliqueEditPieceTool tool(bare.view.get(), -1, -1);
    EXPECT_FALSE(tool.OnSetActive(nullptr));
    Appliques a;
    auto* edit = a.EditTool();
    EXPECT_TRUE(edit->OnSetActive(nullptr));
    // The design is disabled while the tool is active. The last test of the file checks that it
    // comes back.
    EXPECT_FALSE(a.design->IsEnabled());
}

// ---- outline tools

TEST(AppliqueOutlineTools, PickACommandThenDrawThePieceByPoints)
{
    // Follows one outline from start to end: the tool gathers the commands, a click chooses one,
    // further clicks place points, a right click opens the fabric sheet, and its answer creates
    // the piece.
    Appliques a;
    a.view->SetCurrentTool(CEmbroideryView::kAppliqueToolId, std::make_shared<CAppliqueOutlinePointTool>(a.view.get()));
    auto* tool = a.Current<CAppliqueOutlinePointTool>();
    ASSERT_EQ(tool->Commands().size(), 3u);
    EXPECT_EQ(tool->Commands()[1].stitchIndex, 2u);
    EXPECT_EQ(tool->Commands()[1].colourIndex, 1u);
    EXPECT_EQ(tool->Commands()[2].stitchType, uint8_t(Qh4::EmbStitchType::Stop));

    // The markers are drawn while a command is chosen.
    const auto names = a.ToolDrawing();
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawStitchCommand"), 3);

    // Hovering a colour change lights its colour until the pointer leaves; a stop lights none.
    a.Run({"move 0 52", "move 300 300", "move 100 -50"});
    EXPECT_EQ(a.appliqueView->lit, (std::vector<int>{1}));
    // A click away from every marker neither chooses nor places.
    a.Run({"down 300 300", "up 300 300"});
    EXPECT_EQ(tool->GetMode(), CAppliqueBaseTool::eChooseCommand);
    EXPECT_TRUE(tool->Points().empty());

    // The click may miss the marker slightly: (100, -48) still takes the stop hovered at (100,
    // -50). The choice also moves the tool on to drawing, so later clicks place points.
    a.Run({"down 100 -48", "up 100 -48"});
    ASSERT_TRUE(tool->ChosenCommand());
    EXPECT_EQ(tool->ChosenCommand()->stitchIndex, 3u);
    EXPECT_EQ(tool->GetMode(), CAppliqueBaseTool::eDrawOutline);
    a.Run({"move 300 0", "down 300 0", "up 300 0", "move 400 0", "down 400 0", "up 400 0", "move 350 80",
           "down 350 80", "up 350 80"});
    EXPECT_EQ(tool->Points().size(), 4u) << "three points and the closing copy";
    // Releasing the right button finishes the outline. The view answers the sheet at once, so the
    // undo step and the end of the tool can be checked straight after.
    a.Run({"rup 350 80"});
    ASSERT_EQ(a.appliqueView->created.size(), 1u);
    // The sheet receives the index of the chosen command, 3, which ties the new piece to that
    // stop.
    EXPECT_EQ(a.appliqueView->created[0].stitchIndex, 3);
    EXPECT_EQ(a.appliqueView->created[0].points.size(), 4u);
    EXPECT_EQ(a.appliqueView->createdElement, a.design);
    EXPECT_EQ(a.document->undoNames, std::vector<std::wstring>{L"Create Appliqué"});
    EXPECT_NE(a.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId) << "the view ended the finished tool";
}

TEST(AppliqueOutlineTools, TooFewPointsCreateNothing)
{
    {
        // A right click with two points ends the tool.
        Appliques a;
        a.view->SetCurrentTool(CEmbroideryView::kAppliqueToolId,
                               std::make_shared<CAppliqueOutlinePointTool>(a.view.get()));
        // The first click, at (0, 50), chooses the command, so three clicks leave only two outline
        // points.
        a.Run(Clicks({{0, 50}, {300, 0}, {400, 0}}));
        a.Run({"rup 400 0"});
        EXPECT_TRUE(a.appliqueView->created.empty());
        EXPECT_NE(a.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId);
    }
    {
        // Return with two points finishes nothing; the next click places a point and the
        // view ends the tool.
        Appliques a;
        a.view->SetCurrentTool(CEmbroideryView::kAppliqueToolId,
                               std::make_shared<CAppliqueOutlinePointTool>(a.view.get()));
        a.Run(Clicks({{0, 50}, {300, 0}, {400, 0}}));
        a.Run({"key return"});
        auto* tool = a.Current<CAppliqueOutlinePointTool>();
        ASSERT_TRUE(tool);
        // Return marks the tool as finished but it is still current. The view lets go of it while
        // handling the next events, which is why one more click follows.
        EXPECT_EQ(tool->GetMode(), CAppliqueBaseTool::eFinished);
        a.Run(Clicks({{350, 80}}));
        EXPECT_NE(a.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId);
        EXPECT_TRUE(a.appliqueView->created.empty());
    }
}

TEST(AppliqueOutlineTools, WithoutColourChangeOrStopNothingIsPicked)
{
    Appliques a({Square()}, Qh4::AppliqueType::CutOutApplique, false);
    auto tool = std::make_shared<CAppliqueOutlinePointTool>(a.view.get());
    EXPECT_TRUE(tool->Commands().empty());
    EXPECT_FALSE(tool->OnSetActive(nullptr));
    // A tool that refuses to become active must not leave the designs disabled, as no later end of
    // the tool would enable them again.
    EXPECT_TRUE(a.design->IsEnabled());
}

TEST(AppliqueOutlineTools, TheFirstCommandWithinReachWins)
{
    Appliques a;
    CAppliqueOutlinePointTool tool(a.view.get());
    // Two stops two units apart: both within reach of the click between them.
    auto second = PieceDesign({Square()}, Qh4::AppliqueType::CutOutApplique);
    a.List()->Add(second);
    // The commands are gathered once the second design is in the list. Each design brings three,
    // hence six.
    tool.CollectCommands();
    ASSERT_EQ(tool.Commands().size(), 6u);
    tool.OnLButtonUp({}, {0, 51});
    ASSERT_TRUE(tool.ChosenCommand());
    // Both designs have markers at the same places, so distance cannot decide between them. The
    // design added first wins.
    EXPECT_EQ(tool.ChosenCommand()->element, a.design);
}

TEST(AppliqueOutlineTools, FreehandStrokesReplaceTheOutlineAndAreClosedOnce)
{
    Appliques a;
    a.view->SetCurrentTool(CEmbroideryView::kAppliqueToolId, std::make_shared<CAppliqueOutlineTabletTool>(a.view.get()));
    auto* tool = a.Current<CAppliqueOutlineTabletTool>();
    // This press only chooses the command. The strokes start after it.
    a.Run({"down 0 50", "up 0 50"});
    ASSERT_EQ(tool->GetMode(), CAppliqueBaseTool::eDrawOutline);
    std::vector<std::string> stroke{"down 300 0"};
    // The varying height, i * i % 37, keeps the stroke from being a straight line that thins away.
    // For i = 7 the event is "move 335 12".
    for (int i = 1; i <= 40; ++i)
        stroke.push_back("move " + std::to_string(300 + i * 5) + " " + std::to_string(i * i % 37));
    // The stroke ends exactly where it began, so it is closed already. Adding another closing copy
    // would leave two equal points at the end, which the check on the last two entries rules out.
    stroke.push_back("up 300 0");
    a.Run(stroke);
    const auto first = tool->Outline();
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first.front(), first.back());
    EXPECT_NE(first[first.size() - 2], first.back()) << "not closed a second time";
    // A second stroke replaces the first.
    a.Run({"down 500 500", "move 600 500", "move 600 600", "move 500 600", "up 520 520"});
    // The front point shows that the new stroke took the place of the old one and was not appended
    // to it.
    EXPECT_EQ(tool->Outline().front(), (PointI{500, 500}));
    a.view->cursors.clear();
    a.Run({"move 0 0"});
    EXPECT_EQ(a.view->shown, Cursor::eCursorPen);
    QorSoftware::optional<ContextMenuCommand> chosen;
    EXPECT_TRUE(a.ChooseMenuItem(L"Finish placing line", chosen));
    EXPECT_EQ(a.appliqueView->created.size(), 1u);
}

// ---- hole tools

TEST(AppliqueHoleTools, HolesByPointsAreStoredAsTheyAreFinished)
{
    // The outline reaches 100 units each way so that both holes lie inside it.
    Appliques a({Square(100)});
    a.EditTool();
    // The hole tool is added on top of the piece tool and does not replace it, so the piece tool
    // is there to return to.
    a.view->AddCurrentTool(CEmbroideryView::kAppliqueToolId,
                           std::make_shared<CAppliqueHolePointTool>(a.view.get(), 0, kPiece));
    // The hole runs the same way round as the outline; it is stored turned against it.
    a.Run(Clicks({{-20, -20}, {20, -20}, {0, 20}}));
    QorSoftware::optional<ContextMenuCommand> chosen;
    EXPECT_TRUE(a.ChooseMenuItem(L"Finish placing line", chosen));
    ASSERT_EQ(a.Stored()->shapes.size(), 2u);
    // As clicked and closed, the hole sums to 800 + 400 + 400 = 1600. A negative product means
    // that outline and hole now run opposite ways.
    EXPECT_LT(SignedArea(a.Stored()->shapes[0]) * SignedArea(a.Stored()->shapes[1]), 0);
    EXPECT_EQ(a.view->ToolStackSize(), 2u) << "the tool stays for the next hole";
    // The second ends the tool; the piece tool takes the updated piece over.
    a.Run(Clicks({{50, 50}, {70, 50}, {60, 70}}));
    EXPECT_TRUE(a.ChooseMenuItem(L"Finish Freehand Point Line", chosen));
    auto* edit = a.Current<CAppliqueEditPieceTool>();
    ASSERT_TRUE(edit);
    // The outline and two holes. The piece tool must have read the design again, since its copy
    // from before the holes had one curve.
    EXPECT_EQ(edit->WorkingCopy()->shapes.size(), 3u);
    // Each hole is a step of its own and can be undone separately.
    EXPECT_EQ(a.document->undoNames, (std::vector<std::wstring>{L"Modify Appliqué", L"Modify Appliqué"}));
}

TEST(AppliqueHoleTools, DeleteRemovesTheLastPointAndEndsTheTool)
{
    Appliques a({Square(100)});
    a.EditTool();
    a.view->AddCurrentTool(CEmbroideryView::kAppliqueToolId,
                           std::make_shared<CAppliqueHolePointTool>(a.view.get(), 0, kPiece));
    a.Run(Clicks({{-20, -20}}));
    a.Run({"delete"});
    // Removing the only point leaves nothing to draw, so the hole tool goes and the one beneath is
    // current again.
    EXPECT_TRUE(a.Current<CAppliqueEditPieceTool>());
    EXPECT_TRUE(a.document->undoNames.empty());
}

TEST(AppliqueHoleTools, FreehandHolesAndStrokesThatThinTooFar)
{
    Appliques a({Square(200)});
    a.EditTool();
    a.view->AddCurrentTool(CEmbroideryView::kAppliqueToolId,
                           std::make_shared<CAppliqueHoleTabletTool>(a.view.get(), 0, kPiece));
    // A straight stroke thins to two points: dropped.
    a.Run({"down 0 0", "move 10 0", "move 20 0", "move 30 0", "up 40 0"});
    EXPECT_TRUE(a.document->undoNames.empty());
    std::vector<std::string> loop{"down 0 0"};
    // A circle of radius 50 round (0, 50), in steps of 6 degrees from (0, 0). For i = 6 the event
    // is "move 29 9". The stroke stops one unit from its start and still has to become a closed
    // hole.
    for (int i = 1; i < 60; ++i) {
        const double t = i * 6.283185307 / 60;
        loop.push_back("move " + std::to_string(int(50 * std::sin(t))) + " " + std::to_string(int(50 - 50 * std::cos(t))));
    }
    loop.push_back("up 1 0");
    a.Run(loop);
    EXPECT_EQ(a.document->undoNames, std::vector<std::wstring>{L"Modify Appliqué"});
    EXPECT_EQ(a.Stored()->shapes.size(), 2u);
    // The hole tool stays after a stored stroke. The right click is what ends it.
    a.Run({"rup 0 0"});
    auto* edit = a.Current<CAppliqueEditPieceTool>();
    ASSERT_TRUE(edit) << "the piece tool is back";
    EXPECT_EQ(edit->WorkingCopy()->shapes.size(), 2u);
}

// ---- the panel's set-up and stepping

TEST(AppliqueSetUp, EachButtonMakesItsToolCurrentAndTheActiveTests)
{
    using V = CEmbroideryView;
    Appliques a;
    const auto active = [&] {
        std::vector<int> kinds;
        // Asks about each kind in turn and collects those that answer yes, so a test sees which
        // kinds are wrongly active as well as which are missing.
        for (int kind = -1; kind <= 7; ++kind)
            if (a.view->IsAppliqueToolActive(V::AppliqueTool(kind)))
                kinds.push_back(kind);
        return kinds;
    };
    a.view->SetAppliqueTool(V::eAppliqueOutlineTablet);
    EXPECT_EQ(a.view->GetCurrentToolID(), V::kAppliqueToolId);
    EXPECT_EQ(active(), std::vector<int>{0});
    a.view->SetAppliqueTool(V::eAppliqueOutlinePoints);
    EXPECT_EQ(active(), std::vector<int>{1});
    // No hole tool over an outline tool, nor for values outside the table.
    const auto before = a.view->GetCurrentTool();
    for (int kind : {2, 3, 5, 6, 9, -1})
        a.view->SetAppliqueTool(V::AppliqueTool(kind));
    // The pointer kept in before holds the old tool alive, so a new tool cannot turn up at the
    // same address and pass for it.
    EXPECT_EQ(a.view->GetCurrentTool(), before);

    a.view->SetAppliqueTool(V::eAppliqueEditPiece);
    EXPECT_EQ(active(), std::vector<int>{4});
    EXPECT_FALSE(a.view->IsAppliqueSelected());
    // Without a piece no hole tool.
    a.view->SetAppliqueTool(V::eAppliqueHolePoints);
    EXPECT_EQ(a.view->ToolStackSize(), 1u);
    // Hole tools need a piece to cut into. Choosing one here makes the request that was just
    // ignored succeed below.
    a.Current<CAppliqueEditPieceTool>()->SetSelected(0, kPiece);
    EXPECT_TRUE(a.view->IsAppliqueSelected());
    a.Current<CAppliqueEditPieceTool>()->SetMode(CAppliqueBaseTool::eInsertPoints);
    // Inserting is a mode of the piece tool, not a tool of its own, so kind 4 stays active beside
    // kind 5.
    EXPECT_EQ(active(), (std::vector<int>{4, 5}));
    a.Current<CAppliqueEditPieceTool>()->SetMode(CAppliqueBaseTool::eEditPiece);
    a.view->SetAppliqueTool(V::eAppliqueHolePoints);
    EXPECT_EQ(a.view->ToolStackSize(), 2u) << "pushed over the piece tool";
    // Only the tool on top counts: the piece tool is still beneath but no longer reports as
    // active.
    EXPECT_EQ(active(), std::vector<int>{3});
    // Takes the first hole tool off again, so that the next one is requested from the piece tool
    // with its piece still chosen.
    a.view->ResetToolToPreviousOrSelection(false);
    a.view->SetAppliqueTool(V::eAppliqueHoleTablet);
    EXPECT_EQ(active(), std::vector<int>{2});
}

TEST(AppliqueSetUp, SteppingThroughPieces)
{
    Appliques a;
    a.List()->Add(QorTest::ThreePieces());
    // With no appliqué tool current the walk starts afresh and makes the piece tool.
    EXPECT_TRUE(a.view->AppliqueSelectNext());
    auto* edit = a.Current<CAppliqueEditPieceTool>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->GetElementIndex(), 0);
    EXPECT_EQ(edit->GetSelectedPieceIndex(), kPiece);
    EXPECT_TRUE(a.view->AppliqueSelectNext());
    EXPECT_EQ(a.Current<CAppliqueEditPieceTool>(), edit) << "the same tool takes the next piece";
    EXPECT_EQ(edit->GetElementIndex(), 1);
    // The walk moves on to the next design when the first has no more pieces. There the first
    // piece is at stitch 2.
    EXPECT_EQ(edit->GetSelectedPieceIndex(), 2);
    EXPECT_TRUE(a.view->AppliqueSelectPrevious());
    EXPECT_EQ(edit->GetElementIndex(), 0);

    QorTest::Editing bare;
    bare.List()->Add(QorTest::TestEmbroidery());
    // With no piece to step to, the call fails and must not leave a piece tool behind.
    EXPECT_FALSE(bare.view->AppliqueSelectNext());
    EXPECT_NE(bare.view->GetCurrentToolID(), CEmbroideryView::kAppliqueToolId);
}

namespace {

// Stands in for the quick appliqué sheet: it notes what was offered and answers at once with a new
// record, so the pieces are created before the request returns.
class CQuickView : public QorTest::CFakeDesignView {
public:
    void UI_CreateQuickApplique(std::vector<std::pair<unsigned long, unsigned long>> p, std::vector<PointI> points,
                                std::vector<int>, std::vector<int> counts,
                                UIAnswer<std::shared_ptr<AppliqueData>> answer) override
    {
        pieces = p;
        pointCount = points.size();
        pointCounts = counts;
        if (answer)
            answer(std::make_shared<AppliqueData>());
    }
    std::vector<std::pair<unsigned long, unsigned long>> pieces;
    size_t pointCount = 0;
    std::vector<int> pointCounts;
};

} // namespace

TEST(AppliqueSetUp, QuickAppliqueOffersThePiecesOfTheSelection)
{
    QorTest::Editing e;
    auto view = std::make_shared<CQuickView>();
    e.view = view;
    view->document = e.document;
    e.document->view = view;
    auto design = std::make_shared<CEmbroidery>();
    design->SetSourceDesign(QorTest::QuickPieceDesign());
    // The pieces offered come from the selected designs, so the design has to be selected before
    // the call.
    design->SetSelected(true);
    e.List()->Add(design);
    StitchCreation::SetAppliqueDrawingMaker([] { return std::make_unique<PieceDrawing>(); });
    view->CreateQuickAppliquePieces();
    // Cleared before the first assertion, because a failing one leaves the test and would
    // otherwise leave the maker set for later tests.
    StitchCreation::SetAppliqueDrawingMaker({});
    ASSERT_EQ(view->pieces.size(), 1u);
    // One count for each piece offered, which lets the sheet divide the single list of points
    // among the pieces.
    EXPECT_EQ(view->pointCounts.size(), 1u);
    EXPECT_GT(view->pointCount, 0u);
    EXPECT_EQ(e.document->undoNames, std::vector<std::wstring>{L"Express Appliqué"});
}

TEST(AppliqueSetUp, DesignsAreEnabledAgainWhenTheViewGoes)
{
    auto a = std::make_unique<Appliques>();
    a->view->SetAppliqueTool(CEmbroideryView::eAppliqueOutlinePoints);
    auto design = a->design;
    EXPECT_FALSE(design->IsEnabled());
    // This reference makes the tool outlive the view, the order in which a tool still holding a
    // pointer to its view has to cope without it.
    auto keep = a->view->GetCurrentTool();
    // The view is held in three places, the base fixture, appliqueView and the document, and each
    // has to let go.
    a->view.reset();
    a->appliqueView.reset();
    a->document->view.reset();
    keep.reset();
    // The design was taken out of the fixture beforehand so that its state can still be read here.
    EXPECT_TRUE(design->IsEnabled());
}
