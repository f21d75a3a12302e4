// The inner shape editor view: handle drags in the shape's own axes at several angles,
// moves, presses that hit nothing, the cursor kept in pairs even when the release never
// comes, and the drawing of overlap and fill per style.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Databases/BorderDatabase.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorSoftware::Databases::CBorderDatabase;
using PointI = QorSoftware::CommonTypes::PointI;

// Appends a 2:1 box to the shared border database and tests the editor view on it, mostly by
// calling its mouse methods directly. A drag is a press, one or more moves and a release: the
// press decides whether a handle, the shape or nothing is held, and the moves write size or
// position to the model. SetUpView builds a fresh model, window and view, so one test can go
// through several angles or styles. Sizes are in millimetres, points in tenths of them.
class QBShapeEditor : public QuiltBlockTest::Fixture {
protected:
    QBShapeEditor()
    {
        CBorderDatabase::Lock lock;
        // The count before the append is the index the new shape gets. It also tells the
        // destructor how far to shrink the list.
        m_firstAdded = unsigned(lock.get().GetCount());
        auto shape = std::make_shared<QorSoftware::Databases::CBorderShape>();
        shape->m_points = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
        shape->m_corners.assign(shape->m_points.size(), 1);
        lock.get().AddShape(shape);
    }
    ~QBShapeEditor() override
    {
        // The database outlives the test, so shapes are taken off its end until the old count is
        // back; otherwise later tests would find extra ones.
        CBorderDatabase::Lock lock;
        while (lock.get().GetCount() > m_firstAdded)
            lock.get().RemoveAt(lock.get().GetCount() - 1);
    }
    // A 40 x 20 mm box inside the default block, the view on a window.
    void SetUpView(int style, int64_t angle = 0)
    {
        model = QBModel::Make();
        model->setInnerShapeIndex(m_firstAdded);
        model->setStyle(style);
        // Set free before any drag: the tests expect 40 x 20 to become 50 x 30, which does not
        // keep the 2:1 proportion.
        model->setInnerShapeProportionalSize(false);
        model->setInnerShapeSize({40, 20});
        model->setInnerAngle(angle);
        harness.Advance(1);
        window = Make<Window>(MakeRect(40, 40, 600, 600));
        view = QORZoomView::Make<QBShapeEditorView>(MakeRect(0, 0, 600, 600));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        view->setModel(model);
        view->activate();
    }
    PointI Handle(int i) const
    {
        // The model gives handle points relative to the insertion point, so that point is added to
        // get a position the view can be pressed at.
        const auto at = model->innerObjectInsertionPoint();
        const auto h = model->innerShapeHandlePoints().at(size_t(i));
        return {h.x + at.x, h.y + at.y};
    }

    std::shared_ptr<QBModel> model;
    std::shared_ptr<Window> window;
    std::shared_ptr<QBShapeEditorView> view;

private:
    unsigned m_firstAdded = 0;
};

TEST_F(QBShapeEditor, HandleDragChangesTheSideItBelongsToAtEveryAngle)
{
    struct Case {
        int64_t angle;
        double tolerance;
    };
    // 5 mm outwards in the shape's axes, given on the screen turned with the shape.
    for (const Case c : {Case{0, 0}, Case{90, 0}, Case{180, 0}, Case{45, 0.3}}) {
        SCOPED_TRACE(c.angle);
        SetUpView(2, c.angle);
        const double a = double(c.angle) * 3.141592653589793 / 180;
        // Turns the step (50, 50) by the shape's angle: 0 degrees gives (50, 50), 90 gives (-50,
        // 50), 180 gives (-50, -50) and 45 gives (0, 71). The last is 70.7 rounded, hence its
        // tolerance of 0.3.
        const int dx = int(std::lround(std::cos(a) * 50 - std::sin(a) * 50));
        const int dy = int(std::lround(std::sin(a) * 50 + std::cos(a) * 50));
        const PointI from = Handle(2);
        ASSERT_EQ(view->handleHitTest(from), 2);
        view->mouseDownAt(from);
        EXPECT_EQ(Cursor::Current(), Cursor::PointingHand());
        view->mouseDraggedTo({from.x + dx, from.y + dy});
        view->mouseUpAt();
        // A side grows at both ends, so 5 mm at one handle adds 10 mm: 40 becomes 50 and 20
        // becomes 30.
        EXPECT_NEAR(model->innerShapeWidth(), 50, c.tolerance);
        EXPECT_NEAR(model->innerShapeHeight(), 30, c.tolerance);
        EXPECT_FALSE(view->isDragging());
    }
    // turned 90 degrees, a horizontal drag of handle 2 changes the height only
    SetUpView(2, 90);
    const PointI from = Handle(2);
    view->mouseDownAt(from);
    // At 90 degrees the screen step (-50, 0) is (0, 50) in the shape's axes, so the width has
    // nothing to follow.
    view->mouseDraggedTo({from.x - 50, from.y});
    view->mouseUpAt();
    EXPECT_DOUBLE_EQ(model->innerShapeWidth(), 40);
    EXPECT_DOUBLE_EQ(model->innerShapeHeight(), 30);
}

TEST_F(QBShapeEditor, PressInsideMovesAndPressElsewhereMovesNothing)
{
    SetUpView(3);
    const PointI at = model->innerObjectInsertionPoint();
    const PointI outside{int(view->boundingBox().origin.x) + 5, int(view->boundingBox().origin.y) + 5};
    EXPECT_EQ(view->handleHitTest(outside), -1);
    EXPECT_FALSE(view->innerHitTest(outside));
    view->mouseDownAt(outside);
    EXPECT_FALSE(view->isDragging());
    view->mouseDraggedTo({outside.x + 100, outside.y});
    view->mouseUpAt();
    EXPECT_EQ(model->innerObjectInsertionPoint(), at);

    ASSERT_TRUE(view->innerHitTest({at.x + 10, at.y + 10}));
    view->mouseDownAt({at.x + 10, at.y + 10});
    EXPECT_EQ(Cursor::Current(), Cursor::ClosedHand());
    // From (10, 10) to (40, -10) is a step of (30, -20). The shape moves by that step; it does not
    // jump so that its centre lies under the pointer.
    view->mouseDraggedTo({at.x + 40, at.y - 10});
    view->mouseUpAt();
    EXPECT_EQ(model->innerObjectInsertionPoint(), (PointI{at.x + 30, at.y - 20}));
}

TEST_F(QBShapeEditor, DragsFarOutsideOrToNoNumberStopAtTheViewsBox)
{
    SetUpView(2);
    const auto box = view->boundingBox();
    auto inside = [&](PointI p) {
        return p.x >= box.origin.x && p.x <= box.origin.x + box.size.width && p.y >= box.origin.y &&
               p.y <= box.origin.y + box.size.height;
    };
    // Subtracting the press point from values this close to the limits of int can overflow, so the
    // extremes are tried in both directions and mixed.
    const PointI far[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN / 2, 3}};
    for (const PointI to : far) {
        const PointI start = model->innerObjectInsertionPoint();
        view->mouseDownAt(start);
        ASSERT_TRUE(view->isDragging());
        view->mouseDraggedTo(to);
        EXPECT_TRUE(inside(model->innerObjectInsertionPoint())) << to.x << "," << to.y;
        view->mouseDraggedTo(start);
        view->mouseUpAt();
    }
    // a handle dragged far out: the model's largest size
    view->mouseDownAt(Handle(2));
    ASSERT_EQ(view->draggedHandle(), 2);
    view->mouseDraggedTo({INT_MAX, INT_MAX});
    view->mouseUpAt();
    EXPECT_LE(model->innerShapeWidth(), model->innerShapeWidthMax());
    EXPECT_LE(model->innerShapeHeight(), model->innerShapeHeightMax());

    // window events whose point is no number move nothing
    const PointI before = model->innerObjectInsertionPoint();
    view->mouseDownAt(before);
    Event e;
    e.type = EventType::LeftMouseDragged;
    // A window event carries doubles, while the other calls take int points. Converting NaN or
    // infinity to int is undefined in C++, so the view has to refuse the point first.
    e.locationInWindow = {std::nan(""), std::numeric_limits<double>::infinity()};
    view->MouseDragged(e);
    view->mouseUpAt();
    EXPECT_EQ(model->innerObjectInsertionPoint(), before);
}

TEST_F(QBShapeEditor, LeavingTheWindowMidDragEndsItAndRestoresTheCursor)
{
    SetUpView(2);
    const auto before = Cursor::Current();
    const PointI at = model->innerObjectInsertionPoint();
    view->mouseDownAt({at.x, at.y});
    ASSERT_TRUE(view->isDragging());
    // No release follows when the view goes away, so the removal itself has to end the drag and
    // give the cursor back.
    view->RemoveFromSuperview();
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(Cursor::Current(), before);
    // a late release pops nothing more
    view->mouseUpAt();
    EXPECT_EQ(Cursor::Current(), before);
}

// The width of the first light blue fill of a recording; -1 for none.
double FillWidth(const std::string& recording)
{
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("fill-path", 0) == 0 && line.find("rgba(0,0,1,0.25)") != std::string::npos) {
            // Skips the nine characters of fill-path and reads x, y and width: from "fill-path 10
            // 20 300" the result is 300. A line without numbers leaves 0, which the test refuses.
            std::istringstream fields(line.substr(9));
            double x = 0, y = 0, w = 0;
            fields >> x >> y >> w;
            return w;
        }
    return -1;
}

TEST_F(QBShapeEditor, DrawingFillsByStyleAndShowsOverlapInRed)
{
    struct Case {
        int style;
        bool fillWiderThanBlockHalf; // style 3 fills the block with a hole, style 2 the shape
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.style);
        SetUpView(c.style);
        const std::string clear = harness.RecordingText(*window);
        EXPECT_EQ(clear.find("rgba(1,0,0,1)"), std::string::npos) << clear;
        const double width = FillWidth(clear);
        ASSERT_GT(width, 0) << clear;
        // The view is 600 wide, so 300 is half of it: the fill of the block with its hole is
        // wider, that of the small shape is not.
        EXPECT_EQ(width > 300, c.fillWiderThanBlockHalf) << clear;
        EXPECT_EQ(clear.find("rgba(0,0,1,0.25)", clear.find("rgba(0,0,1,0.25)") + 1), std::string::npos);

        // dragged onto the block's edge: red, and nothing filled
        const PointI at = model->innerObjectInsertionPoint();
        view->mouseDownAt(at);
        view->mouseDraggedTo({int(view->boundingBox().origin.x) + 100, at.y});
        view->mouseUpAt();
        harness.Advance(1);
        ASSERT_TRUE(model->innerIntersectWithQuiltBlock());
        const std::string overlapping = harness.RecordingText(*window);
        EXPECT_NE(overlapping.find("rgba(1,0,0,1)"), std::string::npos) << overlapping;
        EXPECT_EQ(FillWidth(overlapping), -1) << overlapping;
    }
}

} // namespace
