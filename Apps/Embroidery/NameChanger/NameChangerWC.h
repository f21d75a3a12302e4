#pragma once
// The name changer sheet: a list of names typed or pasted beside the preview of the
// current name's design, its size and counts, previous and next, Open as a new document,
// and Export of every name. The engine's reports reach it on the main queue; a burst of
// them is handled once, a moment after the last.
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TextEditing.h"
#include "Qh4/Emb/Qh4DesignData.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class TextView;
}

namespace QorSoftware::Studio {

class NameChangerPreviewView;

inline constexpr long kNameChangerQuitCode = 1, kNameChangerExportCode = -1002;
// Typing pauses shorter than this are one change.
inline constexpr double kNameChangerHandlingDelay = 0.8;
inline constexpr double kNameChangerDelimiterRetryDelay = 0.2;
// Zoom changes of the view smaller than this are rounding, not a change.
inline constexpr float kNameChangerZoomTolerance = 0.01f;
// Delimiter codes: 1 comma, 2 tab, 3 space, 4 none (lines only).
inline constexpr int kNameChangerDefaultDelimiter = 1;

// The extra name delimiter of a code; empty for an unknown code.
std::optional<std::wstring> NameChangerDelimiterText(int code);
// The number of the line that the selection touches (widened by one character either
// side), counting lines as the engine splits the names; empty lines are never answered.
std::optional<size_t> NameChangerLineOfSelection(const std::string& text, QorPlatform::AppKit::TextRange selection);
// Where a line starts (as the engine counts lines); empty past the last line.
std::optional<size_t> NameChangerLineStart(const std::string& text, size_t line);
// The hoop rectangle centred on the origin, halves rounded down.
CommonTypes::RectI NameChangerHoopRect(int width, int height);

class NameChangerWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(NameChangerWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "NameChangerWC";
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<NameChangerWC>& c);
    NameChangerWC();
    ~NameChangerWC() override;

    // Made with the run's delimiter and names text.
    static std::shared_ptr<NameChangerWC> makeSheet();
    // The delimiter later sheets of this run start with.
    static int* lineDelimiterDefault();

    void setHoopForInHoopTesting(std::shared_ptr<libQh4::Hoop> hoop) { m_hoop = std::move(hoop); }
    void setTemplateDesign(std::shared_ptr<EmbroideryEditing::CDesignElementList> design,
                           std::shared_ptr<EmbroideryEditing::CLettering> lettering);
    void setQh4BackgroundAndHoopData(Qh4::Qh4DesignData data) { m_backgroundAndHoop = std::move(data); }
    EmbroideryEditing::INameChanger* getNameChanger() const { return m_nameChanger.get(); }
    std::unique_ptr<EmbroideryEditing::INameChangerExport> makeExporter();

    const std::string& namesText() const { return m_namesText; }
    void setNamesText(std::string text);
    const std::string& width() const { return m_width; }
    const std::string& height() const { return m_height; }
    const std::string& toolTipWidth() const { return m_toolTipWidth; }
    const std::string& toolTipHeight() const { return m_toolTipHeight; }
    int stitchCount() const { return m_stitchCount; }
    int colourCount() const { return m_colourCount; }
    bool labelsAreHidden() const { return m_labelsAreHidden; }
    bool hoopWarningIsVisible() const { return m_hoopWarningIsVisible; }
    bool designsAreAvailable() const { return m_designsAreAvailable; }
    bool prevDesignButtonEnabled() const { return m_prevEnabled; }
    bool nextDesignButtonEnabled() const { return m_nextEnabled; }
    bool isMetricNotInches() const { return m_isMetric; }
    void setIsMetricNotInches(bool metric);
    int lineDelimiter() const { return m_lineDelimiter; }
    void setLineDelimiter(int code);
    float zoomValue() const { return m_zoomValue; }
    void setZoomValue(float value) { setZoomValue(value, true); }
    void setZoomValue(float value, bool updateView);
    const std::string& zoomText() const { return m_zoomText; }
    bool openIsAvailable() const;
    void setSizeInDmm(unsigned width, unsigned height);

    void clickQuit(const Sender&);
    void clickExport(const Sender&);
    void previousEmbroidery(const Sender&);
    void nextEmbroidery(const Sender&);
    void openAction(const Sender&);
    void delimiterPopupDidChange(const Sender&);
    void textViewDidChangeSelection(const Sender& textView);

    std::optional<size_t> lineIndexFromSelectedText() const;
    // The observer of the engine's reports: one batch of events, on the main thread.
    void receiveEvents(const EmbroideryEditing::NameChangerEvents& events);
    void bumpZoomValueFromZoomView();
    const std::shared_ptr<QorPlatform::AppKit::TextView>& nameTextView() const { return m_nameTextView; }
    const std::shared_ptr<NameChangerPreviewView>& nameChangerPreviewView() const { return m_previewView; }
    void WindowDidLoad() override;
    void AwakeFromLayout() override;

private:
    void postInit();
    void fireNotification(EmbroideryEditing::INameChanger::NotificationFnIndex index);
    void preHandleNameChangerEvent();
    void handleNameChangerEvents(uint64_t ticket);
    void updateAfterNamesTextChange();
    void bumpNextPrevControls();
    void bumpSizes();
    void updateNamesTextCaretByIndex(size_t index);
    void changeSelectedEmbroideryIndexAfterSelectedTextChange();
    void updateNameChangerLineDelimiters();
    void endSheet(long code);
    template <class V> void setProperty(const char* key, V& field, V value);

    std::unique_ptr<EmbroideryEditing::INameChanger> m_nameChanger;
    std::optional<EmbroideryEditing::INameChanger::Centre::Token> m_notifyCleanupToken;
    std::atomic<uint64_t> m_ticket{0};
    EmbroideryEditing::NameChangerEvents m_events;

    std::shared_ptr<QorPlatform::AppKit::TextView> m_nameTextView;
    std::shared_ptr<NameChangerPreviewView> m_previewView;
    std::shared_ptr<libQh4::Hoop> m_hoop;
    Qh4::Qh4DesignData m_backgroundAndHoop;
    unsigned m_widthInDmm = 0, m_heightInDmm = 0;

    std::string m_namesText, m_width, m_height, m_toolTipWidth, m_toolTipHeight, m_zoomText;
    int m_stitchCount = 0, m_colourCount = 0, m_lineDelimiter = kNameChangerDefaultDelimiter;
    bool m_labelsAreHidden = true, m_hoopWarningIsVisible = false, m_designsAreAvailable = false;
    bool m_prevEnabled = false, m_nextEnabled = false, m_isMetric = true;
    float m_zoomValue = 100;
};

void RegisterNameChangerLayout();

} // namespace QorSoftware::Studio
