#pragma once
// The quilt block page that brings in the embroidery of style 1, from a design file or
// from the suite's embroidery clipboard, with its counts, size and a zoomable preview.
// Continue is enabled only while an embroidery is loaded.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <memory>
#include <string>
#include <vector>

class QORPasteboard;

class __attribute__((visibility("default"))) QBLoadEmbroideryVC : public QorAssistantPage, public QorViewPhotoProtocol {
    QOR_OBJECT(QBLoadEmbroideryVC, QorAssistantPage)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QBLoadEmbroideryVC>& c);
    QBLoadEmbroideryVC();
    explicit QBLoadEmbroideryVC(std::shared_ptr<QBModel> model);

    // The design files the open panel offers, in its order.
    static const std::vector<std::string>& DesignFileTypes();

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "QuiltBlockAssistant_LoadEmbroidery"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;

    void updatePasteboardPreview();
    void updateInnerDesignInfo();
    void setInnerDesigns(const QBModel::SubDesigns& designs);
    // A design file read by the suite's loader; false, nothing changed, when it does not
    // load cleanly.
    bool loadDesignFile(const std::string& path);
    void onOpenPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onPastePressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    float zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(float percent);
    void setZoomPercentageFromViewScale(float) override;

    const std::shared_ptr<QBModel>& model() const { return m_model; }
    const std::shared_ptr<QORPasteboard>& pasteboard() const { return m_pasteboard; }
    uint64_t stitchCount() const { return m_summary.stitches; }
    uint64_t colorCount() const { return m_summary.colours; }
    const std::string& designWidthStr() const { return m_summary.widthStr; }
    const std::string& designWidthTooltip() const { return m_summary.widthTooltip; }
    const std::string& designHeightStr() const { return m_summary.heightStr; }
    const std::string& designHeightTooltip() const { return m_summary.heightTooltip; }

    std::weak_ptr<QorViewPhoto> ctrlPreview, ctrlClipboard;

private:
    void ShowSummary(QBModel::DesignSummary summary);
    void UpdateContinueButton();

    std::shared_ptr<QBModel> m_model;
    std::shared_ptr<QORPasteboard> m_pasteboard;
    QorPlatform::Foundation::ObservationToken m_pasteboardObservation;
    QBModel::DesignSummary m_summary;
    float m_zoomPercentage = 100;
};

void RegisterQBLoadEmbroideryVCLayout();
