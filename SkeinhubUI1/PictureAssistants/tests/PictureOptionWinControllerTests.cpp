/*
 * Opens one option sheet on a document window, clicks its two matrices and its close button
 * through the headless harness, and compares what the controller then hands back. The fixture
 * makes a single controller per test, so a choice set or clicked stays in it until a setter,
 * another click or reset() replaces it. A choice travels as a number: the setter takes it, the
 * selected cell's tag shows it, and the getter returns the index of the clicked row.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/PictureOptionWinController.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

class PictureOptionWinControllerTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    PictureOptionWinControllerTest()
    {
        document = Make<Window>(MakeRect(40, 40, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    // Opened as the thread colour page opens it, recording how it ends.
    void Open()
    {
        document->BeginSheet(sheet->GetWindow(), [this](long code) { codes.push_back(code); });
    }
    // A view of another class under the identifier comes back as null from the cast, which
    // ClickRow's assertion reports by name.
    std::shared_ptr<Matrix> MatrixNamed(const char* identifier)
    {
        return std::dynamic_pointer_cast<Matrix>(harness.ViewWithIdentifier(*sheet->GetWindow(), identifier));
    }
    void ClickRow(const char* identifier, std::size_t row)
    {
        auto matrix = MatrixNamed(identifier);
        ASSERT_NE(matrix, nullptr) << identifier;
        // The click point comes from the cell's own frame, 8 in from its left edge and halfway
        // down.
        const auto f = matrix->CellFrameAtRowColumn(row, 0);
        harness.ClickAt(matrix, {f.origin.x + 8, f.origin.y + f.size.height / 2});
    }

    std::shared_ptr<Window> document;
    std::shared_ptr<PictureOptionWinController> sheet = Make<PictureOptionWinController>();
    std::vector<long> codes;
};

TEST_F(PictureOptionWinControllerTest, ClosedWithoutAChangeHandsBackOneAndOne)
{
    Open();
    EXPECT_EQ(MatrixNamed("blackLineMatrix")->SelectedTag(), 1);
    EXPECT_EQ(MatrixNamed("sensityMatrix")->SelectedTag(), 1);
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "closeButton"));
    EXPECT_EQ(codes, std::vector<long>{kModalResponseStop});
    EXPECT_EQ(document->AttachedSheet(), nullptr);
    EXPECT_EQ(sheet->blackLineSel(), 1u);
    EXPECT_EQ(sheet->sensitySel(), 1u);
}

TEST_F(PictureOptionWinControllerTest, ChoicesClickedAreHeldAndResetGivesOneAndOne)
{
    // With both matrices opened at 2 and 0, {0, 2} changes both, {2, 0} clicks the rows already
    // selected, which must stay selected, and {1, 1} picks the same values reset() gives.
    struct Case {
        std::size_t blackLineRow, sensityRow;
    } cases[] = {{0, 2}, {2, 0}, {1, 1}};
    for (const auto& c : cases) {
        // The opener's values show when the sheet opens.
        sheet->setBlackLineSel(2);
        sheet->setSensitySel(0);
        Open();
        EXPECT_EQ(MatrixNamed("blackLineMatrix")->SelectedTag(), 2);
        EXPECT_EQ(MatrixNamed("sensityMatrix")->SelectedTag(), 0);
        ClickRow("blackLineMatrix", c.blackLineRow);
        ClickRow("sensityMatrix", c.sensityRow);
        harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "closeButton"));
        EXPECT_EQ(sheet->blackLineSel(), c.blackLineRow);
        EXPECT_EQ(sheet->sensitySel(), c.sensityRow);
        sheet->reset();
        EXPECT_EQ(sheet->blackLineSel(), 1u);
        EXPECT_EQ(sheet->sensitySel(), 1u);
    }
    EXPECT_EQ(codes.size(), 3u);
}

} // namespace
