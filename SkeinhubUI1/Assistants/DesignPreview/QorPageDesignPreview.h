#pragma once
// The assistant page that shows the design an assistant is about to create: a realistic
// picture of its sub-designs, with the stitch and colour counts and the width and height
// in the user's unit (the other unit as tool tips).
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QorViewPhoto;

// What the page asks of its model.
class QorDesignPreviewModel {
public:
    virtual ~QorDesignPreviewModel() = default;
    // Called off the main thread, while the assistant's progress sheet shows.
    virtual std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designsForPreview() = 0;
    virtual bool isMetric() const = 0;
    // The fabric to show the design on; none keeps the suite's texture.
    virtual std::shared_ptr<QorPlatform::Graphics::Image> fabricTexture() const { return nullptr; }
};

class __attribute__((visibility("default"))) QorPageDesignPreview : public QorAssistantPage {
    QOR_OBJECT(QorPageDesignPreview, QorAssistantPage)
public:
    static constexpr const char* kLayoutName = "QorPageDesignPreview";
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPageDesignPreview>& c);

    explicit QorPageDesignPreview(std::shared_ptr<QorDesignPreviewModel> model);

    std::string nibName() const override { return kLayoutName; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("AssistantCommon_DesignPreview"); }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;

    int32_t stitchCount() const { return m_stitchCount; }
    int32_t colorCount() const { return m_colorCount; }
    std::string widthStr() const;
    std::string widthTooltipStr() const;
    std::string heightStr() const;
    std::string heightTooltipStr() const;

    std::shared_ptr<QorViewPhoto> ctrlPreview() const { return m_ctrlPreview.lock(); }

private:
    void setStrings(std::string width, std::string widthTip, std::string height, std::string heightTip);

    std::shared_ptr<QorDesignPreviewModel> m_model;
    std::weak_ptr<QorViewPhoto> m_ctrlPreview;
    int32_t m_stitchCount = 0;
    int32_t m_colorCount = 0;
    // The texts are read by bindings on the main thread; kept behind a lock as the
    // platform's atomic properties are.
    mutable std::mutex m_textLock;
    std::string m_widthStr, m_widthTooltipStr, m_heightStr, m_heightTooltipStr;
};
