#pragma once
// The page base class of the assistant windows and the windows' record of one page. A
// page is a view controller that names itself (key, title, layout, help identifier) and
// receives the windows' life-cycle calls; the defaults here let every step go.
#include "SkeinhubUI1/Assistants/Window/QorAssistantProtocol.h"

#include "Platform/AppKit/Controllers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class LayoutContext;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QorAssistantPage : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(QorAssistantPage, QorPlatform::AppKit::ViewController)
public:
    QorAssistantPage() = default;

    // Where the page's layout and pictures are looked up: the library's data folder.
    virtual std::string bundle() const;
    // Each the page's class name.
    virtual std::string nibName() const;
    virtual std::string title() const;
    virtual std::string key() const;
    // None: the window composes one from its own identifier and the key.
    virtual std::optional<std::string> helpID() const { return std::nullopt; }

    // Keeps the assistant as parentAssistant when it answers the assistant protocol; an
    // override calls this first.
    virtual void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant);
    // Takes the page's view out of its superview.
    virtual void uninitializePage();
    virtual void pageWillBeDeleted() {}
    virtual void activatePage() {}
    virtual void deactivatePage() {}
    virtual void closeWillBePressed() {}
    // The page's veto: false keeps the window where it is.
    virtual bool previousPagePressed() { return true; }
    virtual bool nextPagePressed() { return true; }
    virtual bool finishAssistantPressed() { return true; }
    virtual bool savePictureButtonIsVisible() const { return false; }
    virtual void savePicture(const std::shared_ptr<QorPlatform::Foundation::Object>&) {}
    // True ends the assistant at this page: the forward button reads "Done".
    virtual bool isLastPage() const { return false; }

    std::shared_ptr<QorAssistantProtocol> parentAssistant() const { return m_parentAssistant.lock(); }

    // The page takes first-responder status from the window, so that handing it over
    // ends the editing of the page's fields (or is refused by them).
    bool AcceptsFirstResponder() const override { return true; }
    // The layout named nibName.
    void LoadView() override;

private:
    std::weak_ptr<QorAssistantProtocol> m_parentAssistant;
};

class __attribute__((visibility("default"))) QorAssistantPageInfo : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorAssistantPageInfo, QorPlatform::Foundation::Object)
public:
    static std::shared_ptr<QorAssistantPageInfo> pageInfoWithPage(std::shared_ptr<QorAssistantPage> page, bool small);

    bool hasBeenInitialized = false;
    bool smallContent = false;
    std::shared_ptr<QorAssistantPage> page;
};

// What both assistant windows do alike.
namespace QorAssistantCommon {

// The page's own help identifier, else "<assistant's identifier>_<page key>".
std::string HelpIdentifierForPage(const QorAssistantPage& page, const std::string& assistantHelpIdentifier);
// Asks the page's window to make the page first responder; false when the window (a
// field that will not end its editing) refuses. A page without a window has nothing to
// hand over.
bool HandFirstResponderToPage(QorAssistantPage& page);
// The sheet parent ends the sheet with the code, else the controller closes the window.
void CloseAssistant(QorPlatform::AppKit::WindowController& assistant, long code);
// The first record whose page has the key, or -1.
int64_t IndexOfPageWithKey(const std::vector<std::shared_ptr<QorAssistantPageInfo>>& pages, const std::string& key);
// The page last activated, if any, is deactivated (once: the link is cleared first).
void DeactivateActivePage(std::weak_ptr<QorAssistantPage>& active);
// At the assistant's release: the active page deactivated, then, in page order, every
// page told it is deleted and the initialised ones uninitialised; the array emptied.
void ReleasePages(std::vector<std::shared_ptr<QorAssistantPageInfo>>& pages, std::weak_ptr<QorAssistantPage>& active);

// Layout parts: a push button of the bottom bar with its localized title, sending the
// action to the owner (none: set later) and filling the outlet of that name (also its
// identifier); and the help button, which sends "qorUiFrameworkActnShowHelp:" up the
// responder chain and fills "helpBtn". Both keep to the bottom as the window grows,
// the first to the right, the help button to the left.
inline constexpr double kBarButtonWidth = 100, kBarButtonHeight = 28, kButtonBarHeight = 56;
std::shared_ptr<QorPlatform::AppKit::Button> BarButton(QorPlatform::AppKit::LayoutContext& ctx, const char* outlet,
                                                       const char* title, const char* action, double x);
std::shared_ptr<QorPlatform::AppKit::Button> HelpButton(QorPlatform::AppKit::LayoutContext& ctx, double x);

} // namespace QorAssistantCommon
