/*
 * Builds a small sheet in code and keeps two numbers chosen in it. Each column of radio buttons is
 * bound to a property of the controller, so a click arrives in a setter and a value set in code
 * shows up in the buttons. The opener sets the values before showing the sheet and reads them when
 * it has ended; nothing here touches a model.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/PictureOptionWinController.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <array>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 420, kHeight = 250;

// A titled column of three radio buttons tagged 0, 1 and 2, bound to the owner's key.
void AddChoices(AppKit::LayoutContext& ctx, AppKit::View& content, double x, const char* title, const char* identifier,
                const char* key, const std::array<const char*, 3>& titles)
{
    // With the height of 250 the title spans y 210 to 230 and the buttons 120 to 204, clear of the
    // Close button at 16 to 44. Three rows of 26 need 78 of the 84 units.
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(x, kHeight - 40, 190, 20)));
    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(x, kHeight - 130, 190, 84), AppKit::MatrixMode::Radio);
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    matrix->RenewRows(3, 1);
    matrix->SetCellSize({190, 26});
    for (size_t i = 0; i < titles.size(); ++i) {
        auto& cell = matrix->Cells()[i];
        // The tag is the row's index and is what the property receives, so the order of the titles
        // decides what a stored number means: 1 is "Thicken" in the first column. Reordering the
        // titles would change the meaning of values already held.
        cell->SetTag(int64_t(i));
        cell->SetTitle(ProgramLocalizedString(titles[i]));
    }
    matrix->SetIdentifier(identifier);
    content.AddSubview(matrix);
    // The key has to be one of the property names registered in Describe.
    ctx.Bind(matrix, "selectedTag", ctx.Owner(), key);
}

void BuildPictureOptions(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    AddChoices(ctx, *content, 16, "Black lines:", "blackLineMatrix", "blackLineSel",
               {"Keep as they are", "Thicken", "Thin, then thicken"});
    AddChoices(ctx, *content, 214, "Area sensitivity:", "sensityMatrix", "sensitySel",
               {"Large areas only", "Normal", "Small areas too"});
    // The left edge is 420 - 106 = 314 and the right edge 404, which leaves the same margin of 16
    // as below the button.
    auto close = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 106, 16, 90, 28));
    close->SetTitle(ProgramLocalizedString("Close"));
    close->SetIdentifier("closeButton");
    content->AddSubview(close);
    ctx.SetAction(close, "clickClose:", ctx.Owner());
    ctx.Connect("window", window);
}

} // namespace

void RegisterPictureOptionWinControllerLayout()
{
    static std::once_flag once;
    // Each new controller calls this function, but the layout is added once per process, even with
    // calls from several threads.
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{PictureOptionWinController::kLayoutName, BuildPictureOptions}});
    });
}

void PictureOptionWinController::Describe(Foundation::ClassBuilder<PictureOptionWinController>& c)
{
    using C = PictureOptionWinController;
    // Bindings carry signed numbers while the fields are unsigned, hence the casts both ways. The
    // range 0 to 2 is not checked here.
    c.Property("blackLineSel", [](const C& w) { return int64_t(w.blackLineSel()); },
               [](C& w, int64_t v) { w.setBlackLineSel(uint64_t(v)); })
        .Property("sensitySel", [](const C& w) { return int64_t(w.sensitySel()); },
                  [](C& w, int64_t v) { w.setSensitySel(uint64_t(v)); })
        .Action("clickClose:", &C::clickClose);
}

// The base class gets the layout's name before the body registers the layout, so the window may be
// loaded only after construction.
PictureOptionWinController::PictureOptionWinController() : WindowController(kLayoutName)
{
    RegisterPictureOptionWinControllerLayout();
}

void PictureOptionWinController::setBlackLineSel(uint64_t value)
{
    // Assigning the field directly would skip the notification, and the bound radio buttons would
    // go on showing the old choice.
    Foundation::SetObserved(*this, "blackLineSel", m_iBlackLine, value);
}

void PictureOptionWinController::setSensitySel(uint64_t value)
{
    Foundation::SetObserved(*this, "sensitySel", m_iSensity, value);
}

void PictureOptionWinController::reset()
{
    // Uses the setters and not the fields, so that an open sheet shows the defaults too.
    setSensitySel(kDefaultSelection);
    setBlackLineSel(kDefaultSelection);
}

void PictureOptionWinController::clickClose(const std::shared_ptr<Foundation::Object>&)
{
    // As a sheet ended without a code of its own.
    AppKit::EndSheetOf(GetWindow(), AppKit::kModalResponseStop);
}
