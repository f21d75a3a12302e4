/*
 * Connects the thread selector to the colour table, which knows it only through the chooser
 * interface and two registered callbacks. InstallThreadSelector has to run before the table asks
 * for a chooser or an effect icon from here. Each chooser owns one selector and passes the initial
 * and the selected thread through to it.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"
#include "SkeinhubUI1/Viewers/ColorTableView.h"

namespace {

// The selector as the colour table asks for it.
class ThreadSelectorChooser : public IQorThreadChooser {
public:
    ThreadSelectorChooser(bool withEffects, bool isMetric)
        : m_selector(ThreadSelectorViewController::initWithEffects(withEffects, isMetric))
    {
    }
    void setInitialThread(const QorSoftware::optional<QorSoftware::Qh4::CEmbThread>& thread) override
    {
        m_selector->setInitialThread(thread);
    }
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> selectedThread() const override { return m_selector->selectedThread(); }
    std::shared_ptr<QorPlatform::AppKit::Window> sheetWindow() override
    {
        // Made on the first request and then kept, so repeated calls hand out the same window.
        if (!m_window)
            m_window = m_selector->makeSheetWindow();
        return m_window;
    }

private:
    std::shared_ptr<ThreadSelectorViewController> m_selector;
    std::shared_ptr<QorPlatform::AppKit::Window> m_window;
};

} // namespace

void InstallThreadSelector()
{
    SetQorThreadChooserFactory([](bool withEffects, bool isMetric) -> std::shared_ptr<IQorThreadChooser> {
        return std::make_shared<ThreadSelectorChooser>(withEffects, isMetric);
    });
    SetQorEffectIconForThread([](const QorSoftware::Qh4::CEmbThread& thread) {
        auto icon = qorCeForThread(&thread);
        // The cache gives an empty image for a missing resource; turning it into null lets the
        // table tell that there is no icon.
        return qorCeIconHasPicture(icon.get()) ? icon : nullptr;
    });
}
