#pragma once
// A thread swatch whose thread belongs to a delegate (a property panel): the thread's
// picture with its effect's icon beside it; its actions open the thread selector as a
// sheet and hand the choice back to the delegate.
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/Foundation/Object.h"
#include "Qh4Values/EmbThread.h"

#include <memory>
#include <mutex>

namespace QorPlatform::AppKit {
class Window;
}
class ThreadSelectorViewController;

// The messages the view sends its delegate, by name through the class table:
//  "threadDataForView:" (the view) answers an NSQorEmbThread, the thread to show;
//  "setThreadDataForView:threadData:" (an array of the view and an NSQorEmbThread)
//  takes the thread chosen in the selector;
//  "windowPopupOwnerForView:" (the view), optional, answers the window the selector's
//  sheet opens on, or nil.
inline constexpr const char* kThreadDataForView = "threadDataForView:";
inline constexpr const char* kSetThreadDataForView = "setThreadDataForView:threadData:";
inline constexpr const char* kWindowPopupOwnerForView = "windowPopupOwnerForView:";

// Points around the swatch inside the view's bounds.
inline constexpr double kThreadDisplayInset = 8;
// Where the thread picture ends and the icon begins, as a part of the width, and the
// points kept free on either side of that split.
inline constexpr double kThreadDisplaySplit = 0.7;
inline constexpr double kThreadDisplaySplitGap = 3;

// A picture of `size` fitted into `part` keeping its proportions and centred.
QorPlatform::Foundation::Rect ThreadDisplayFit(QorPlatform::Foundation::Size size, QorPlatform::Foundation::Rect part);

class QORThreadDisplayView : public QorPlatform::AppKit::ImageView {
    QOR_OBJECT(QORThreadDisplayView, QorPlatform::AppKit::ImageView)
public:
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QORThreadDisplayView>& c);
    explicit QORThreadDisplayView(QorPlatform::Foundation::Rect frame = {});

    QorSoftware::optional<bool> isMetric() const;
    void setIsMetric(QorSoftware::optional<bool> metric);
    void ensureIsMetricIsOK();
    std::shared_ptr<QorPlatform::Foundation::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<QorPlatform::Foundation::Object>& delegate) { m_delegate = delegate; }

    void changeThread(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void changeThreadWithoutEffects(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void changeThreadWithEffects(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void changeThreadImpl(const std::shared_ptr<QorPlatform::Foundation::Object>& sender, bool withEffects);
    // The selector while its sheet is up.
    const std::shared_ptr<ThreadSelectorViewController>& openSelector() const { return m_selector; }

    // Composes the swatch when the view has no image (a cleared image asks for a new one).
    void composeIfNeeded();
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;

private:
    CEmbThread DelegateThread();

    mutable std::mutex m_lock;
    QorSoftware::optional<bool> m_isMetric;
    std::weak_ptr<QorPlatform::Foundation::Object> m_delegate;
    std::shared_ptr<ThreadSelectorViewController> m_selector;
    std::shared_ptr<QorPlatform::AppKit::Window> m_sheet;
};
