#include "Apps/Create/View/DezudizovWindowController.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

DezudizovWindowController::DezudizovWindowController(std::weak_ptr<DezudizovDocument> document)
    : WindowController(kDezudizovWindowLayout), m_document(std::move(document))
{
}

void DezudizovWindowController::BuildWindow(AppKit::LayoutContext& context)
{
    auto document = m_document.lock();
    if (!document)
        return;
    auto window = context.Make<AppKit::Window>(kDezudizovWindowFrame);
    const auto content = Foundation::MakeRect(0, 0, kDezudizovWindowFrame.size.width, kDezudizovWindowFrame.size.height);
    auto scroll = context.Make<AppKit::ScrollView>(content);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    scroll->SetIdentifier("mainScrollView");
    auto canvas = context.Make<DezudizovView>(content);
    canvas->SetIdentifier("dezudizovView");
    scroll->SetDocumentView(canvas);
    window->ContentView()->AddSubview(scroll);
    window->MakeFirstResponder(canvas);
    document->setMainScrollView(scroll);
    document->setDezudizovView(canvas);
    context.Connect("window", window);
}

void DezudizovWindowController::WindowDidLoad() { SetWindowFrameAutosaveName(kDezudizovWindowFrameName); }

void RegisterDezudizovWindowLayout()
{
    if (AppKit::HasLayout(kDezudizovWindowLayout))
        return;
    AppKit::RegisterLayout(kDezudizovWindowLayout, [](AppKit::LayoutContext& context) {
        if (auto wc = std::dynamic_pointer_cast<DezudizovWindowController>(context.Owner()))
            wc->BuildWindow(context);
    });
}

} // namespace QorSoftware::Create
