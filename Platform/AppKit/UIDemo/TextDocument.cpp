/*
 * Keeps a document's text as bytes in m_text and mirrors it in a text view once a window exists.
 * Loading writes m_text and then the view; typing comes back through the text-change notification
 * to TextChanged, which passes it to SetText for an undo step. m_text is updated before the view,
 * and comparing the two stops a change from going round in circles. Saving reads m_text alone, so
 * it works without a window.
 */
#include "Platform/AppKit/UIDemo/TextDocument.h"

#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"

namespace QorPlatform::AppKit::Demo {

namespace {
constexpr Rect kTextWindowFrame{{120, 120}, {520, 360}};
}

void TextDocument::Describe(ClassBuilder<TextDocument>& c)
{
    // The text view calls its delegate by this name; MakeWindowControllers makes the document that
    // delegate.
    c.Method(kTextDidChange, [](TextDocument& d, const Value&) { d.TextChanged(); });
}

bool TextDocument::ReadFromData(const std::vector<uint8_t>& data, const std::string&, std::string&)
{
    // Stored first, so that a change notice caused by SetString finds equal text and records no
    // undo step for a load.
    m_text.assign(data.begin(), data.end());
    if (m_view)
        m_view->SetString(m_text);
    return true;
}

std::optional<std::vector<uint8_t>> TextDocument::DataOfType(const std::string&, std::string&)
{
    return std::vector<uint8_t>(m_text.begin(), m_text.end());
}

// Reading may come before any window exists, so the new view is filled from m_text here.
// MakeScrollableTextView sets m_view through its last argument, and the lines after it depend on
// that.
void TextDocument::MakeWindowControllers()
{
    auto window = Make<Window>(kTextWindowFrame);
    // Text from the top, and a scroll bar once it is taller than the window.
    auto scroll = MakeScrollableTextView(Foundation::MakeRect(10, 10, kTextWindowFrame.size.width - 20, kTextWindowFrame.size.height - 20), &m_view);
    scroll->SetIdentifier("text-scroll");
    m_view->SetIdentifier("text");
    m_view->SetString(m_text);
    m_view->SetSelectedRange({0, 0});
    // Set after the text is filled in, so the first fill is not reported to this document as an
    // edit.
    m_view->SetDelegate(shared_from_this());
    window->ContentView()->AddSubview(scroll);
    auto wc = Make<WindowController>();
    wc->SetWindow(window);
    AddWindowController(wc);
}

std::shared_ptr<PrintOperation> TextDocument::PrintOperationForPrinting()
{
    // There is nothing to print from until a window has created the view.
    if (!m_view)
        return nullptr;
    return PrintOperation::PrintOperationWithView(m_view, GetPrintInfo());
}

void TextDocument::SetText(std::string text)
{
    auto self = std::static_pointer_cast<TextDocument>(shared_from_this());
    const std::string old = m_text;
    m_text = std::move(text);
    // Skipped when the text came from the view itself, since setting it again could disturb the
    // user's selection.
    if (m_view && m_view->String() != m_text)
        m_view->SetString(m_text);
    // Going from "a" to "ab" registers a return to "a"; undoing runs SetText("a"), which in turn
    // registers "ab" for redo.
    GetUndoManager()->RegisterUndo<TextDocument>(self, [old](TextDocument& d) { d.SetText(old); });
}

void TextDocument::TextChanged()
{
    // Equal text means the change began in this document, not with the user, so no second undo
    // step is made.
    if (m_view && m_view->String() != m_text)
        SetText(m_view->String());
}

void RegisterTextDocuments(DocumentController& dc)
{
    DocumentType text;
    text.name = kTextDocumentType;
    text.extensions = {"txt"};
    text.mimeTypes = {"text/plain"};
    // Gives the controller a way to create an empty document of this type.
    text.make = [] { return Make<TextDocument>(); };
    dc.RegisterType(std::move(text));
}

std::shared_ptr<Menu> MakeTextDocumentMenu(DocumentController& dc)
{
    auto main = Make<Menu>("Main");
    auto add = [&](const char* title) { return AddSubmenu(*main, title); };
    add("Qor UI Demo")->AddItem("Quit Qor UI Demo", Sel("terminate:"), "q");
    auto file = add("File");
    file->AddItem("New", Sel("newDocument:"), "n");
    file->AddItem("Open…", Sel("openDocument:"), "o");
    auto recent = Make<MenuItem>("Open Recent", Selector{});
    // The controller supplies this submenu, so its contents come from there and not from this
    // function.
    recent->SetSubmenu(dc.MakeOpenRecentMenu());
    file->AddItem(recent);
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Close", Sel("performClose:"), "w");
    file->AddItem("Save", Sel("saveDocument:"), "s");
    file->AddItem("Save As…", Sel("saveDocumentAs:"), "S");
    file->AddItem("Revert to Saved", Sel("revertDocumentToSaved:"));
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Page Setup…", Sel("runPageLayout:"), "P");
    file->AddItem("Print…", Sel("printDocument:"), "p");
    auto edit = add("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    return main;
}

} // namespace QorPlatform::AppKit::Demo
