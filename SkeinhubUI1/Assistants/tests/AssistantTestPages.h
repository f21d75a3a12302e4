/*
 * Lets a test check which page calls an assistant makes, how often and in what order. Pages given
 * the same log write to it in turn, so entries of different pages stand in call order and can
 * still be read after the pages are gone. A test sets flags, jumpTo or onActivate on a
 * RecordingPage, drives the assistant and then reads the log; FieldGate does the same for the end
 * of editing in the page's field.
 */
#pragma once
// Pages for the assistant windows' tests: each records the life-cycle calls it receives
// in one shared log ("<key>:<call>"), answers its vetoes from flags the test sets and
// shows a plain view of a chosen size, with a text field whose delegate may refuse to
// end editing.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AssistantTests {

using Log = std::vector<std::string>;

// Answers "control:textShouldEndEditing:" with `accept`.
class FieldGate : public QorPlatform::Foundation::Object {
    QOR_OBJECT(FieldGate, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<FieldGate>& c)
    {
        // Registered under the delegate message's name, since the text field finds it by that
        // string. The argument is ignored: the answer depends on the flag alone.
        c.Method("control:textShouldEndEditing:", [](FieldGate& g, const QorPlatform::Foundation::Value&) { return g.accept; });
    }
    bool accept = true;
};

class RecordingPage : public QorAssistantPage {
    QOR_OBJECT(RecordingPage, QorAssistantPage)
public:
    RecordingPage(std::shared_ptr<Log> log, std::string key, QorPlatform::Foundation::Size size = {200, 100})
        : m_log(std::move(log)), m_key(std::move(key)), m_size(size)
    {
    }

    std::string key() const override { return m_key; }
    std::string title() const override { return "Title " + m_key; }
    // Empty unless set, which leaves the identifier to the assistant: the scenario test expects
    // "NamingAssistant_Name" for the page "Name".
    std::optional<std::string> helpID() const override { return ownHelpID; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override
    {
        QorAssistantPage::initializePage(assistant);
        Record("initializePage");
    }
    void uninitializePage() override
    {
        QorAssistantPage::uninitializePage();
        Record("uninitializePage");
    }
    void pageWillBeDeleted() override { Record("pageWillBeDeleted"); }
    void activatePage() override
    {
        auto assistant = parentAssistant();
        // The activateInfo is appended when there is a parent, as in "Name:activatePage@1". The
        // entry is written before onActivate runs, so calls made by the hook are logged after it.
        Record("activatePage" + (assistant ? "@" + std::to_string(assistant->activateInfo()) : std::string()));
        if (onActivate)
            onActivate(*this);
    }
    void deactivatePage() override { Record("deactivatePage"); }
    void closeWillBePressed() override { Record("closeWillBePressed"); }
    bool previousPagePressed() override
    {
        Record("previousPagePressed");
        return allowPrevious;
    }
    bool nextPagePressed() override
    {
        Record("nextPagePressed");
        // With jumpTo set the page moves the assistant itself and answers false, so no ordinary
        // step follows; allowNext is not looked at.
        if (jumpTo) {
            if (auto assistant = parentAssistant())
                assistant->activatePageByKey(*jumpTo);
            return false;
        }
        return allowNext;
    }
    bool finishAssistantPressed() override
    {
        Record("finishAssistantPressed");
        return allowFinish;
    }
    bool isLastPage() const override { return lastPage; }
    bool savePictureButtonIsVisible() const override { return showsSavePicture; }
    void savePicture(const std::shared_ptr<QorPlatform::Foundation::Object>&) override { Record("savePicture"); }

    void LoadView() override
    {
        // The view takes the chosen size, which is what the assistant measures when it fits its
        // window.
        auto view = QorPlatform::Foundation::Make<QorPlatform::AppKit::View>(QorPlatform::Foundation::Rect{{0, 0}, m_size});
        field = QorPlatform::Foundation::Make<QorPlatform::AppKit::TextField>(QorPlatform::Foundation::MakeRect(10, 10, 120, 22));
        field->SetIdentifier("field_" + m_key);
        field->SetDelegate(gate);
        view->AddSubview(field);
        SetView(view);
    }

    bool allowPrevious = true, allowNext = true, allowFinish = true, lastPage = false, showsSavePicture = false;
    std::optional<std::string> ownHelpID, jumpTo;
    std::function<void(RecordingPage&)> onActivate;
    // Held by the page, so the gate lives as long as the page that uses it as the field's
    // delegate.
    std::shared_ptr<FieldGate> gate = QorPlatform::Foundation::Make<FieldGate>();
    // Null until LoadView has run, so a test must have the page's view loaded before using it.
    std::shared_ptr<QorPlatform::AppKit::TextField> field;

private:
    void Record(const std::string& call) { m_log->push_back(m_key + ":" + call); }
    std::shared_ptr<Log> m_log;
    std::string m_key;
    QorPlatform::Foundation::Size m_size;
};

} // namespace AssistantTests
