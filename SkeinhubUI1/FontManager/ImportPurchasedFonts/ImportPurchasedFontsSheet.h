#pragma once
// The sheet that builds an embroidery font from one design file per character: the name
// picked first, "A" loaded before anything else, the character grid of a chosen set
// filled by open panel or by dropping files, and each character's baseline typed or
// dragged in the preview, where the cap line of "A" guides the rest. The controller
// writes the font in the background after every change.
#include "Lettering/ImportPurchasedFonts/ImportPurchasedFontsController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Pickers/ToolView/QorToolView.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QorMeasurementEditUnbinder;

namespace QorPlatform::AppKit {
class Stepper;
}

inline constexpr const char* kImportFontsLoadA = "Select an embroidery file for the 'A' character";
inline constexpr const char* kImportFontsMustDigitizeA = "The 'A' character must be digitized. Do you want to continue?";
inline constexpr const char* kImportFontsLoadFailedA =
    "An error occurred while loading the embroidery. The 'A' character must be digitized. Do you want to continue?";
inline constexpr const char* kImportFontsOverwrite = "Are you sure you want to overwrite this character?";
inline constexpr const char* kImportFontsDelete = "Are you sure you want to delete this character?";
inline constexpr const char* kImportFontsFirstSaveFailed =
    "The font could not be created. Please close the sheet and try again with a different font name";
inline constexpr unsigned kImportFontsCharA = 65;

// The drawing state of the preview.
struct ImportPurchasedFontsPreviewStruct {
    std::optional<int32_t> aLineOffset; // 0.1 mm above the baseline
    std::shared_ptr<QorPlatform::Graphics::Image> picture;
    QorPlatform::Foundation::Rect pictureRect{};
    bool hasPicture = false;
    int32_t translationX = 0, translationY = 0;
    bool dragging = false;
    std::function<bool()> m_isBaselineEnabled = [] { return true; };
};

// The folder every open panel of the sheet starts in, kept for the process.
std::string& ImportPurchasedFontsLastFolder();

class ImportPurchasedFontsSheet : public QorPlatform::AppKit::WindowController, public QorToolViewDelegate {
    QOR_OBJECT(ImportPurchasedFontsSheet, QorPlatform::AppKit::WindowController)
public:
    using Controller = QorSoftware::Lettering::IImportPurchasedFontsController;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ImportPurchasedFontsSheet>& c);
    explicit ImportPurchasedFontsSheet(std::unique_ptr<Controller> controller = {});
    ~ImportPurchasedFontsSheet() override;

    // Non-zero when the font cannot be edited.
    int SetupForEditingExistingFont(const std::string& name, const std::string& folder, bool isUserFont);
    void WindowDidLoad() override;
    void BeginFilenamePickerSheet();
    void OnFontNamePicked(const std::string& name);
    void ForceLoad_A_char();
    void SetUnichar(unsigned codePoint, bool mayShowLoadUI);
    void BumpCurrentChar();
    void BumpStateForChar(unsigned codePoint);
    void PageUp();
    void PageDown();
    void ClickLoad();
    // Loads the file into the current character; the loader's error when there is one.
    std::optional<int32_t> LoadWithURL(const std::string& path);
    void FileWasDropped(const std::string& path, unsigned onCodePoint);
    void ClickDelete();
    void SetBaseline(float mm);
    void SetBaselineLite(float mm);
    void SetFontSize(float mm);
    void UpdateFontInfo();
    void SetTagOfCharset(int32_t set);
    void ClickClose();
    void ClickCancel();
    // Drops are taken only in stage 2 and not while an open panel shows.
    bool RespondsTo(QorPlatform::Foundation::Selector selector) const override;

    // The preview.
    void SetupPreviewView();
    void BumpDesignPreview();
    void BumpPreviewInfo();
    void drawRectFromView(QorToolView& view, int layer, QorPlatform::Foundation::Rect dirty) override;
    void mouseDownFromView(QorToolView& view, QorToolViewPointPair p) override;
    void mouseDraggedFromView(QorToolView& view, QorToolViewPointPair p) override;
    void mouseUpFromView(QorToolView& view, QorToolViewPointPair p) override;
    void resetCursorRectsFromView(QorToolView& view) override;
    bool shouldAcceptFirstMouseFromQorToolView(QorToolView&, const QorPlatform::AppKit::Event&) override { return true; }
    // y of the baseline in the preview's design units.
    double BaselineY() const;

    Controller& GetController() { return *m_controller; }
    unsigned Unichar() const { return m_unichar; }
    int32_t SheetStage() const { return m_sheetStage; }
    int32_t TagOfCharset() const { return m_tagOfCharset; }
    const std::string& FontName() const { return m_fontName; }
    float FontSize() const { return m_fontSize; }
    float Baseline() const { return m_baseline; }
    bool IsBaselineEnabled() const { return m_isBaselineEnabled; }
    bool IsDeleteEnabled() const { return m_isDeleteEnabled; }
    bool AcceptsDrops() const { return m_acceptDrops; }
    const std::string& CharacterDescription() const { return m_characterDescription; }
    const std::map<std::string, std::string>& PreviewInfo() const { return m_previewInfo; }
    const std::shared_ptr<ImportPurchasedFontsPreviewStruct>& PreviewStruct() const { return m_preview; }
    void SetIsMetric(bool on) { m_isMetric = on; }
    const std::vector<unsigned>& GridCharacters() const { return m_grid; }
    // The picture of a character's grid item.
    std::shared_ptr<QorPlatform::Graphics::Image> GridPicture(unsigned codePoint) const;
    // Posts "QorEmbroideryFontsChanged".
    static void FireFontChangedSystemNotification();
    // The first failed save's alert has been shown.
    bool ShowedFirstSaveError() const { return m_firstSaveErrorShown; }

    std::shared_ptr<QorGalleryView> GalleryView() const { return m_gallery.lock(); }
    std::shared_ptr<QorToolView> PreviewView() const { return m_previewView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> CharsetsButton() const { return m_charsets.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> BaselineField() const { return m_baselineField.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> FontSizeField() const { return m_fontSizeField.lock(); }

private:
    void SetupGalleryData();
    bool HasDesign(unsigned codePoint);
    bool AskOKCancel(const std::string& message) const;
    void OnSaveFinished(bool written);
    void EndSheet();

    std::unique_ptr<Controller> m_controller;
    unsigned m_unichar = 0;
    int32_t m_tagOfCharset = 1;
    int32_t m_sheetStage = 0;
    std::string m_fontName;
    float m_fontSize = 20, m_baseline = 0;
    bool m_isMetric = true, m_isBaselineEnabled = false, m_isDeleteEnabled = false;
    bool m_acceptDrops = false, m_panelOpen = false;
    bool m_firstSaveDone = false, m_firstSaveErrorShown = false;
    std::string m_characterDescription;
    std::map<std::string, std::string> m_previewInfo;
    std::shared_ptr<ImportPurchasedFontsPreviewStruct> m_preview;
    std::vector<unsigned> m_grid;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorSoftware::Lettering::SaveNotifier::Token m_observer{};
    bool m_observing = false;
    struct Editing {
        std::string name, folder;
        bool isUser = true;
    };
    std::optional<Editing> m_editing;
    std::weak_ptr<QorGalleryView> m_gallery;
    std::weak_ptr<QorToolView> m_previewView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_charsets;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_baselineField, m_fontSizeField;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_baselineStepper;
    std::weak_ptr<QorPlatform::AppKit::Button> m_help, m_loadButton, m_deleteButton;
};

// The name picker: the name is checked as it is typed.
class ImportPurchasedFontsPickName : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(ImportPurchasedFontsPickName, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ImportPurchasedFontsPickName>& c);
    ImportPurchasedFontsPickName();
    void Validate();
    bool DisplayWarning() const { return m_displayWarning; }
    bool IsOKEnabled() const { return m_isOKEnabled; }
    std::string FontName() const;
    std::shared_ptr<QorPlatform::AppKit::TextField> NameTextField() const { return m_name.lock(); }

private:
    std::unique_ptr<QorSoftware::Lettering::IImportPurchasedFontsController> m_checker;
    bool m_displayWarning = false, m_isOKEnabled = false;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_name, m_warning;
    std::weak_ptr<QorPlatform::AppKit::Button> m_ok;
};

void RegisterImportPurchasedFontsLayouts();
