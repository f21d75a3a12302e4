#pragma once
// The last page of a trace in the quick-create assistant: the preview of the traced
// design, its thread colour and the stitch options of the trace method (the satin
// line's object editor, or the stitch length of the running-stitch traces).
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAExpressOptionsPage.h"

class QCAQuickTraceMethodOptionsWC;

class __attribute__((visibility("default"))) QCATraceOptionsPage : public QCAExpressOptionsPage {
    QOR_OBJECT(QCATraceOptionsPage, QCAExpressOptionsPage)
public:
    static constexpr const char* kKey = "QCATraceOptionsPage";
    static constexpr uint64_t kSatinLineMethod = 3;

    explicit QCATraceOptionsPage(std::shared_ptr<QCAModel> model);
    ~QCATraceOptionsPage() override;

    std::string key() const override { return kKey; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZadurUvoduzAssistant_TraceOptions"); }

    void onOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;

    // The stitch-length sheet while it is shown.
    const std::shared_ptr<QCAQuickTraceMethodOptionsWC>& stitchLengthSheet() const { return m_stitchLengthWC; }

private:
    std::shared_ptr<QCAQuickTraceMethodOptionsWC> m_stitchLengthWC;
};
