#pragma once
// The page base class of the keyed page framework: a view controller with a key string,
// a title and a weak link to the window controller that moves between the pages. The
// hooks do nothing here; pages override them.
#include "Platform/AppKit/Controllers.h"

#include <memory>
#include <string>

class __attribute__((visibility("default"))) AssistantPageController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(AssistantPageController, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kStartWaitingNotification = "StartWaiting";
    static constexpr const char* kStopWaitingNotification = "StopWaiting";

    // The layout of that name (none: the class name).
    explicit AssistantPageController(std::string nibName = {}) : ViewController(std::move(nibName)) {}

    // Drops the page's state.
    virtual void reset() {}
    // The page is being shown.
    virtual void activated() {}
    virtual void savePicture(const std::shared_ptr<QorPlatform::Foundation::Object>&) {}

    // Posted on the default centre without an object.
    void noticeStartWaiting();
    void noticeStopWaiting();

    const std::string& keyString() const { return m_keyString; }
    void setKeyString(std::string key) { m_keyString = std::move(key); }
    const std::string& pageTitle() const { return m_pageTitle; }
    void setPageTitle(std::string title) { m_pageTitle = std::move(title); }
    std::shared_ptr<QorPlatform::AppKit::WindowController> controller() const { return m_controller.lock(); }
    void setController(const std::shared_ptr<QorPlatform::AppKit::WindowController>& c) { m_controller = c; }

private:
    std::string m_keyString, m_pageTitle;
    std::weak_ptr<QorPlatform::AppKit::WindowController> m_controller;
};
