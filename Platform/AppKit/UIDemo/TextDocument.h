#pragma once
// The demonstration's documents: plain text in a window with one scrolling text view,
// with new, open, save, revert, Open Recent, autosave and printing through the document
// model.
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TextView.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit::Demo {

inline constexpr const char* kTextDocumentType = "Plain Text";

class TextDocument : public Document {
    QOR_OBJECT(TextDocument, Document)
public:
    static void Describe(ClassBuilder<TextDocument>& c);
    // Any bytes are kept as they are, UTF-8 or not.
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error) override;
    std::optional<std::vector<uint8_t>> DataOfType(const std::string& type, std::string& error) override;
    void MakeWindowControllers() override;
    std::shared_ptr<PrintOperation> PrintOperationForPrinting() override;

    const std::string& Text() const { return m_text; }
    // An edit the undo manager can take back; the text view follows.
    void SetText(std::string text);
    const std::shared_ptr<TextView>& GetTextView() const { return m_view; }

private:
    void TextChanged();
    std::string m_text;
    std::shared_ptr<TextView> m_view;
};

// The text type (".txt", text/plain) on the controller.
void RegisterTextDocuments(DocumentController& dc);
// The main menu of the text mode: File (New, Open…, Open Recent, Close, Save, Save As…,
// Revert to Saved, Page Setup…, Print…) and Edit (Undo, Redo).
std::shared_ptr<Menu> MakeTextDocumentMenu(DocumentController& dc);

} // namespace QorPlatform::AppKit::Demo
