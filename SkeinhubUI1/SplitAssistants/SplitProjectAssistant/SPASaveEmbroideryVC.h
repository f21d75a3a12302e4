#pragma once
// The save page: the sections of the split one by one with their stitch and colour
// counts and sizes, saved all at once through the export dialog as Name_01, Name_02, ...
// (a multi-position hoop's positions together in one file), with one question before
// replacing files and one before leaving unsaved.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class TextField;
class Window;
} // namespace QorPlatform::AppKit
class ExportEmbroidery2;

// One export run: the dialog, its file groups and what the run has met so far.
struct ExportPressedState {
    using SubDesigns = QorSoftware::SplitAssistants::SPAModel::SubDesigns;
    std::shared_ptr<ExportEmbroidery2> ee2;
    std::vector<SubDesigns> groups;
    std::function<void(long)> sheetEnded;
    std::function<void(const std::string& extension)> askForFileName;
    std::function<void(const std::optional<std::string>& path, bool noFile)> runExport;
    // The replace question was answered for this run: with OK every later file replaces.
    std::optional<bool> replaceAnswer;
    std::string lastPath;
};

class __attribute__((visibility("default"))) SPASaveEmbroideryVC : public QorAssistantPage, public QorViewPhotoProtocol {
    QOR_OBJECT(SPASaveEmbroideryVC, QorAssistantPage)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using SPAModel = QorSoftware::SplitAssistants::SPAModel;

    static constexpr const char* kKey = "SPASaveEmbroideryVC";
    static constexpr const char* kExportWindowFrameName = "QorEE2Frame";

    static void Describe(QorPlatform::Foundation::ClassBuilder<SPASaveEmbroideryVC>& c);
    SPASaveEmbroideryVC();
    explicit SPASaveEmbroideryVC(std::shared_ptr<SPAModel> model);

    std::string title() const override;
    std::string key() const override { return kKey; }
    std::optional<std::string> helpID() const override { return "SplitProjectAssistant_SaveEmbroidery"; }
    void initializePage(const ObjectPtr& assistant) override;
    void activatePage() override;
    bool nextPagePressed() override;

    void onNavFirstPressed(const ObjectPtr& sender);
    void onNavPreviousPressed(const ObjectPtr& sender);
    void onNavNextPressed(const ObjectPtr& sender);
    void onNavLastPressed(const ObjectPtr& sender);
    void onExportPressed(const ObjectPtr& sender);
    void clearExportPressedState() { m_exportPressedState.reset(); }
    void reloadSplittedDesign();

    void setZoomPercentage(double percent);
    double zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentageFromViewScale(float scale) override;

    uint64_t designIndex() const { return m_designIndex; }
    bool isFirstDesign() const { return m_isFirstDesign; }
    bool isLastDesign() const { return m_isLastDesign; }
    bool hasBeenExported() const { return m_hasBeenExported; }
    const std::shared_ptr<SPAModel>& model() const { return m_model; }
    const SPAModel::Section& currentInfo() const { return m_currentInfo; }
    const std::unique_ptr<ExportPressedState>& exportPressedState() const { return m_exportPressedState; }
    // The file groups an export run writes: a section each, centred on its hooping, or
    // one group of all positions for a multi-position hoop.
    std::vector<SPAModel::SubDesigns> ExportGroups() const;

    std::weak_ptr<QorViewPhoto> previewV;
    std::weak_ptr<QorPlatform::AppKit::TextField> stitchCountTF, widthTF, heightTF, colorCountTF, zoomPercentageTF,
        navigationInfoTF;

private:
    void MoveTo(uint64_t index);
    std::shared_ptr<QorPlatform::AppKit::Window> PageWindow() const;
    void SheetEnded(long code);
    void AskForFileName(const std::string& extension);
    void RunExport(const std::optional<std::string>& path, bool noFile);
    bool MayWrite(const std::wstring& path);

    std::shared_ptr<SPAModel> m_model;
    SPAModel::Section m_currentInfo;
    std::unique_ptr<ExportPressedState> m_exportPressedState;
    bool m_isFirstDesign = true, m_isLastDesign = true, m_hasBeenExported = false;
    uint64_t m_designIndex = 0;
    double m_zoomPercentage = 100;
};

void RegisterSPASaveEmbroideryVCLayout();
