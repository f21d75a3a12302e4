#pragma once
// The sheet that edits a design's notes, with a tree of keywords beside the text; the
// selected keyword is appended to the notes after one blank. OK ends the sheet with 1
// once the text being typed is in `notes`, Cancel with 0.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/OutlineView.h"
#include "SkeinhubUI1/Pickers/SmallEditors/Keyword.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class TextView;
}

class __attribute__((visibility("default"))) EditNotesController : public QorPlatform::AppKit::WindowController,
                                                                   public QorPlatform::AppKit::OutlineViewDataSource {
    QOR_OBJECT(EditNotesController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "EditNotesPanel";
    // The keyword file among the library's resources.
    static constexpr const char* kKeywordResource = "Categories";
    static constexpr const char* kKeywordExtension = "xml";

    static void Describe(QorPlatform::Foundation::ClassBuilder<EditNotesController>& c);
    EditNotesController();
    ~EditNotesController() override;

    const std::string& notes() const { return m_notes; }
    void setNotes(std::string notes) { QorPlatform::Foundation::SetObserved(*this, "notes", m_notes, std::move(notes)); }
    std::shared_ptr<QorPlatform::AppKit::OutlineView> keywordView() const { return m_keywordView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextView> notesView() const { return m_notesView.lock(); }
    const KeywordList& categories() const { return m_categories; }

    // Reads the keyword file and selects the first row.
    void WindowDidLoad() override;
    // Stands in as first responder so that the text being typed reaches `notes`.
    bool AcceptsFirstResponder() const override { return true; }
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void addKeyword(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    uint64_t NumberOfChildrenOfItem(QorPlatform::AppKit::OutlineView&, const QorPlatform::Foundation::Value& item) override;
    QorPlatform::Foundation::Value ChildOfItem(QorPlatform::AppKit::OutlineView&, uint64_t index,
                                               const QorPlatform::Foundation::Value& item) override;
    bool IsItemExpandable(QorPlatform::AppKit::OutlineView&, const QorPlatform::Foundation::Value& item) override;
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::OutlineView&, QorPlatform::AppKit::TableColumn&,
                                                  const QorPlatform::Foundation::Value& item) override;

private:
    bool EndEditing();
    std::string m_notes;
    KeywordList m_categories;
    std::weak_ptr<QorPlatform::AppKit::OutlineView> m_keywordView;
    std::weak_ptr<QorPlatform::AppKit::TextView> m_notesView;
};

void RegisterEditNotesLayout();
