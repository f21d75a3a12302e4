#pragma once
// The message a stop command shows on the sewing machine, typed or taken from a pop-up of
// quick texts; run as a sheet, OK ends it with 1 after the field being edited commits.
#include "Platform/AppKit/Controllers.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class TextField;
}

class __attribute__((visibility("default"))) StopCommandComment : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(StopCommandComment, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "StopCommandComment";

    static void Describe(QorPlatform::Foundation::ClassBuilder<StopCommandComment>& c);
    StopCommandComment();

    const std::string& comment() const { return m_comment; }
    void setComment(std::string text) { QorPlatform::Foundation::SetObserved(*this, "comment", m_comment, std::move(text)); }
    // The pop-up's entries, localized; the first is its title entry.
    const std::vector<std::string>& quickTexts() const { return m_quickTexts; }
    std::shared_ptr<QorPlatform::AppKit::TextField> textField() const { return m_textField.lock(); }

    // The view stands in as first responder so that the field's edit ends on OK.
    bool AcceptsFirstResponder() const override { return true; }
    void pressOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void pressCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The pop-up's chosen text goes in at the caret of the field being edited, else at the
    // end of the message.
    void chooseQuickText(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    std::shared_ptr<QorPlatform::AppKit::Window> Window();
    std::string m_comment;
    std::vector<std::string> m_quickTexts;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_textField;
};

void RegisterStopCommandCommentLayout();
