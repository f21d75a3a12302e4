// The appliqué section of an area's settings: the method table, the margin field and
// its ends, and the material record kept whole.
#include "SkeinhubUI1/ObjectViews/OtherViews/AppliqueAreaOptions.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// The method number alone decides whether fabric can be chosen, whether the placement line box is
// enabled and which text is shown. No view is loaded here, so these answers come from the options
// object itself.
TEST(AppliqueAreaOptions, TheMethodSetsTheFabricButtonTheCheckBoxAndTheText)
{
    // A new object starts at method 1 with a margin of 1 mm and the placement line off, although
    // its check box is already enabled.
    auto fresh = Make<AppliqueAreaOptions>();
    EXPECT_EQ(fresh->Method(), 1);
    EXPECT_TRUE(fresh->CanSelectFabric());
    EXPECT_TRUE(fresh->MatchPlacementLineEnabled());
    EXPECT_EQ(fresh->AppliqueMethodInfo(), AppliqueOptions::TextForMethod(1));
    EXPECT_EQ(fresh->PieceMargin(), 1.0);
    EXPECT_FALSE(fresh->MatchPlacementLine());

    // Method 0 switches both controls off. Methods 3 and 4 still take a fabric but leave the
    // placement line box disabled, so the two columns have to be checked separately.
    const struct {
        int32_t method;
        bool fabric, match;
    } rows[] = {{0, false, false}, {1, true, true}, {2, true, true}, {3, true, false}, {4, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        auto options = Make<AppliqueAreaOptions>();
        // Switched on before the method is set, so the last check of the row shows that a method
        // which disables the box leaves its stored value alone.
        options->SetMatchPlacementLine(true);
        options->SetMethod(row.method);
        EXPECT_EQ(options->CanSelectFabric(), row.fabric);
        EXPECT_EQ(options->MatchPlacementLineEnabled(), row.match);
        EXPECT_EQ(options->AppliqueMethodInfo(), AppliqueOptions::TextForMethod(row.method));
        EXPECT_TRUE(options->MatchPlacementLine());
    }
    // A number outside the table is stored as given, not clamped: 7 stays 7, with no fabric choice
    // and an empty text.
    auto other = Make<AppliqueAreaOptions>();
    other->SetMethod(0);
    other->SetMethod(7);
    EXPECT_EQ(other->Method(), 7);
    EXPECT_FALSE(other->CanSelectFabric());
    EXPECT_EQ(other->AppliqueMethodInfo(), "");
}

TEST(AppliqueAreaOptions, TheRecordIsKeptWhole)
{
    auto options = Make<AppliqueAreaOptions>();
    QorSoftware::Qh4::AppliqueData record;
    record.type = QorSoftware::Qh4::AppliqueType::FabricApplique;
    record.fabricUUID = "F-9";
    // More than a full turn on purpose: 455 has to come back as 455, not wrapped to 95.
    record.rotation = 455;
    options->SetAppliqueData(record);
    const auto back = options->GetAppliqueData();
    EXPECT_EQ(back.fabricUUID, "F-9");
    EXPECT_EQ(back.rotation, 455);
    EXPECT_EQ(back.type, QorSoftware::Qh4::AppliqueType::FabricApplique);
}

// Fixes the number format to the C locale for the tests that compare field texts, so that the
// decimal sign does not depend on the machine.
class AppliqueAreaOptionsView : public Headless::HeadlessTest {
protected:
    AppliqueAreaOptionsView()
    {
        // A null argument only asks for the current locale. The result is copied into a string
        // because the next setlocale call may overwrite the storage it points to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
    }
    ~AppliqueAreaOptionsView() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }
    std::string m_locale;
};

TEST_F(AppliqueAreaOptionsView, TheMarginFieldShowsMillimetresAndItsStepperStopsAtTheEnds)
{
    auto options = Make<AppliqueAreaOptions>();
    options->SetPieceMargin(2.25);
    auto view = options->GetView();
    auto window = Make<Window>(view->Frame());
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    // 2.25 mm is 22.5 tenths, and the half goes away from zero to 23.
    EXPECT_EQ(QorSoftware::MeasurementTenths::TenthsFromMm<int32_t>(options->PieceMargin()), 23);
    auto stepper = options->pieceMarginST.lock();
    ASSERT_NE(stepper, nullptr);
    // More steps than the way needs, so the end has to hold against further ones: 7.75 mm up to
    // 10, and later 20 mm down to -10, which 300 steps cover from about 0.07 mm a step.
    for (int i = 0; i < 300; ++i)
        stepper->Step(true);
    EXPECT_NEAR(options->PieceMargin(), 10.0, 1e-6);
    EXPECT_EQ(options->pieceMarginTF.lock()->StringValue(), "10 mm");
    for (int i = 0; i < 300; ++i)
        stepper->Step(false);
    EXPECT_NEAR(options->PieceMargin(), -10.0, 1e-6);

    auto match = std::dynamic_pointer_cast<Control>(harness.ControlWithTitle(*window, "Match placement line"));
    auto fabric = std::dynamic_pointer_cast<Control>(harness.ControlWithTitle(*window, "Select Fabric..."));
    ASSERT_TRUE(match && fabric);
    // The window is already on screen, so the two controls must follow the method through their
    // bindings, with no reload of the view.
    options->SetMethod(0);
    EXPECT_FALSE(match->IsEnabled());
    EXPECT_FALSE(fabric->IsEnabled());
    options->SetMethod(2);
    EXPECT_TRUE(match->IsEnabled());
    EXPECT_TRUE(fabric->IsEnabled());
    options->RemoveBindings();
}

// One options object goes through the fabric sheet twice. The chosen type reaches the record and
// the preview picture only when the sheet ends with OK.
TEST_F(AppliqueAreaOptionsView, AConfirmedFabricChoiceUpdatesTheRecordAndThePreviewAndCancelNeither)
{
    Application::Shared()->SetDefaultsDomain("com.skeinhub.applique-area-options-test");
    auto options = Make<AppliqueAreaOptions>();
    QorSoftware::Qh4::AppliqueData record = AppliqueSelectionModel::NewAppliqueData();
    record.quickAppliqueColor = {10, 20, 30};
    options->SetAppliqueData(record);
    // Set before the view loads, so the method table has to come up with its first cell disabled;
    // switching it back further down has to reach the cell that is already shown.
    options->SetDisableAppliqueNoneOption(true);
    auto view = options->GetView();
    auto window = Make<Window>(view->Frame());
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    // Kept to compare by pointer: after Cancel the very same image object must still be returned,
    // and after OK a different one.
    const auto first = options->ImageForAppliqueData();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->Size().width, 0);
    auto methods = options->methodMatrix.lock();
    ASSERT_NE(methods, nullptr);
    EXPECT_FALSE(methods->Cells()[0]->IsEnabled()); // no "None" offered
    options->SetDisableAppliqueNoneOption(false);
    EXPECT_TRUE(methods->Cells()[0]->IsEnabled());

    auto select = harness.ControlWithTitle(*window, "Select Fabric...");
    // Cancel has to come first, because its checks compare with the starting record and picture,
    // which the OK round replaces.
    for (const char* ending : {"Cancel", "OK"}) {
        SCOPED_TRACE(ending);
        harness.Click(select);
        auto sheetWindow = window->AttachedSheet();
        ASSERT_NE(sheetWindow, nullptr);
        // The sheet's controller is reached as the delegate of the sheet's window.
        auto sheet = std::dynamic_pointer_cast<AppliqueSelectionWC>(sheetWindow->Delegate());
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->HasAppliquePieceMarginControls()); // the margin is this view's
        sheet->Model()->SetSelectedAppliqueType(AppliqueSelectionModel::kCutout);
        // The clock is moved on by the model's preview delay before the button is clicked, so the
        // new type has had its time to take effect.
        harness.Advance(AppliqueSelectionModel::kPreviewDelay);
        harness.Click(harness.ControlWithTitle(*sheetWindow, ending));
        EXPECT_EQ(window->AttachedSheet(), nullptr);
        if (std::string(ending) == "Cancel") {
            EXPECT_EQ(options->GetAppliqueData().type, QorSoftware::Qh4::AppliqueType::QuickApplique);
            EXPECT_EQ(options->ImageForAppliqueData(), first);
        } else {
            EXPECT_EQ(options->GetAppliqueData().type, QorSoftware::Qh4::AppliqueType::CutOutApplique);
            ASSERT_NE(options->ImageForAppliqueData(), first);
            EXPECT_EQ(options->ImageForAppliqueData()->Size().width, 0); // a cut-out shows nothing
        }
    }
    options->RemoveBindings();
    // The main run loop is shared by the whole process, so timers left by the sheet would
    // otherwise carry over into later tests.
    QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
}

} // namespace
