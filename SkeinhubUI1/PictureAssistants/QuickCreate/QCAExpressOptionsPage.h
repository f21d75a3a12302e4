#pragma once
// What the quick-create assistant's two last pages, the trace and the border options,
// do alike: a realistic preview of the model's design, built behind the assistant's
// progress sheet when the model has none (a failed build says so and disables Done),
// the thread colour sheet, and the stitch-object editor of the model's stitch settings.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class LayoutContext;
class View;
class Window;
} // namespace QorPlatform::AppKit
class QCAModel;
class QorViewPhoto;

class __attribute__((visibility("default"))) QCAExpressOptionsPage : public QorAssistantPage,
                                                                     public QorCanObjectEditControllerDelegate {
    QOR_OBJECT(QCAExpressOptionsPage, QorAssistantPage)
public:
    // The only problem a failed build reports, whatever made it fail.
    static constexpr const char* kProblemFormat = "The following problem(s) occurred during stitch creation:\n%@";
    static constexpr const char* kTooThickProblem = "Some areas were too thick to be traced.";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAExpressOptionsPage>& c);
    explicit QCAExpressOptionsPage(std::shared_ptr<QCAModel> model);
    ~QCAExpressOptionsPage() override;

    std::string nibName() const override { return key(); }
    bool isLastPage() const override { return true; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;

    // Shows the model's preview picture, building the design first when there is none.
    void onRefreshPreview(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The thread sheet; OK with a chosen thread makes it the design's colour.
    void onThreadColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The stitch options of the page's method.
    virtual void onOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) = 0;

    void QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController& controller,
                                                const std::string& identifier) override;

    const std::shared_ptr<QCAModel>& model() const { return m_model; }
    std::shared_ptr<QorViewPhoto> preview() const { return ctrlPreview.lock(); }
    // The sheets while they are shown.
    std::shared_ptr<ThreadSelectorViewController> threadSelector() const { return m_threadSheet.selector(); }
    const std::shared_ptr<QorCanObjectEditController>& objectEditor() const { return m_objectEditor; }

    std::weak_ptr<QorViewPhoto> ctrlPreview;

protected:
    // The page's window, for its sheets; null when the page is not shown.
    std::shared_ptr<QorPlatform::AppKit::Window> pageWindow();
    // The stitch-object editor over the model's stitch settings; OK hands a copy of the
    // edited object to the model.
    void showObjectEditor();
    // A sheet other than the stitch-object editor is open on the page.
    bool sheetIsOpen() const { return m_sheetOpen; }
    void setSheetOpen(bool open) { m_sheetOpen = open; }

    std::shared_ptr<QCAModel> m_model;

private:
    ThreadSelectorSheet m_threadSheet;
    std::shared_ptr<QorCanObjectEditController> m_objectEditor;
    bool m_sheetOpen = false;
};

namespace QCAExpressOptionsLayout {
// The page's view: the preview on the left, the option buttons in the right column
// from the top, each sending its action (also its identifier) to the page.
struct Action {
    const char* title;
    const char* action;
};
std::shared_ptr<QorPlatform::AppKit::View> Build(QorPlatform::AppKit::LayoutContext& ctx,
                                                 std::initializer_list<Action> actions);
} // namespace QCAExpressOptionsLayout
