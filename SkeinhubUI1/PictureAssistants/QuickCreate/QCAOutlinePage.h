#pragma once
// The quick-create page of the trace method that shows the picture after outline finding
// and widening. The outline is made under the assistant's progress sheet; the page shows
// it again whenever the model's outline picture changes while the page is up.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class QCAModel;
class QorViewPhoto;

class __attribute__((visibility("default"))) QCAOutlinePage : public QorAssistantPage {
    QOR_OBJECT(QCAOutlinePage, QorAssistantPage)
public:
    static constexpr const char* kLayoutName = "QCAOutlinePage";
    // The widening passes the page offers.
    static constexpr double kMinimumExpandTimes = 1, kMaximumExpandTimes = 10;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAOutlinePage>& c);

    explicit QCAOutlinePage(std::shared_ptr<QCAModel> model);

    std::string nibName() const override { return kLayoutName; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZadurUvoduzAssistant_Outline"); }
    void activatePage() override;
    void deactivatePage() override;
    // Back to the method page for a handed-over drawing, else to the design size.
    bool previousPagePressed() override;

    // The outline is made by the processing block, which only computes; the model keeps
    // it and the view shows it on the main thread after the block. A request while the
    // page's own sheet is up runs once that sheet has gone. The model's notices of a new
    // outline ask for one from the main queue.
    void refreshPreview();

    const std::shared_ptr<QCAModel>& model() const { return m_model; }
    std::shared_ptr<QorViewPhoto> preview() const { return ctrlPreview.lock(); }

    std::weak_ptr<QorViewPhoto> ctrlPreview;

private:
    void ScheduleRefresh();
    void ProcessingEnded();

    std::shared_ptr<QCAModel> m_model;
    QorPlatform::Foundation::ObservationToken m_observation;
    // From the request until the sheet it showed has closed.
    bool m_processing = false;
    bool m_refreshPending = false;
    bool m_refreshScheduled = false;
    uint64_t m_scheduleGeneration = 0;
    // The page hands the model the picture it is about to show: that notice is its own.
    bool m_adopting = false;
};

void RegisterQCAOutlinePageLayout();
