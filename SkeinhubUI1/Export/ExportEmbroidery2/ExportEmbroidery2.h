#pragma once
// The export dialog: a format popup over the page of the selected format and the
// confirming and cancel buttons, shown as a sheet on the calling program's window. The
// options live in the dialog's options model; the set-up functions below prepare the
// dialog before it shows; the saving runs after the sheet ended with 1 (ExportLogic.h).
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/PersistentSettings.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2Settings.h"
#include "StitchFormatsExport/ExportSettings.h"
#include "Databases/HoopCatalogue.h"
#include "Databases/HoopTypes.h"
#include "Platform/Graphics/Image.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class Window;
}

class ExportEmbroidery2;

inline constexpr const char* kExportEmbroidery2Layout = "ExportEmbroidery2";
inline constexpr const char* kExportEmbPlainPageLayout = "ExportEmbPlainPage";
// The program's own default that lets Option-Continue list the options.
inline constexpr const char* kQorExportEmbroidery2AltOnNext = "QorExportEmbroidery2AltOnNext";
inline constexpr const char* kQorEE2LastSelectedFormat = "QorEE2LastSelectedFormat";
inline constexpr const char* kQorUIFrameworkSharedDomain = "com.skeinhub.dirozarida1.qoruiframework";

// What every format page is. Until a format's page class is registered this plain page
// stands for it: its note (simple formats) and no options of its own.
class ExportEmbViewsBase : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ExportEmbViewsBase, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportEmbViewsBase>& c);
    explicit ExportEmbViewsBase(std::string layout = kExportEmbPlainPageLayout) : ViewController(std::move(layout)) {}
    void LoadView() override;

    std::shared_ptr<ExportEmbroidery2> ee2() const { return m_ee2.lock(); }
    void setEe2(const std::shared_ptr<ExportEmbroidery2>& dialog) { m_ee2 = dialog; }
    const std::shared_ptr<ExportEmbroidery2Settings>& ee2stgs() const { return m_settings; }
    void setEe2stgs(std::shared_ptr<ExportEmbroidery2Settings> s) { m_settings = std::move(s); }
    const std::string& helpID() const { return m_helpID; }
    void setHelpID(std::string id) { m_helpID = std::move(id); }
    // Simple-format pages only.
    virtual bool IsSimpleFormatPage() const { return true; }
    const std::string& formatSpecificMessage() const { return m_message; }
    void setFormatSpecificMessage(std::string m) { QorPlatform::Foundation::SetObserved(*this, "formatSpecificMessage", m_message, std::move(m)); }
    bool removeOverlapIsAvailable() const { return m_removeOverlapAvailable; }
    void setRemoveOverlapIsAvailable(bool on) { QorPlatform::Foundation::SetObserved(*this, "removeOverlapIsAvailable", m_removeOverlapAvailable, on); }
    // Sent by the dialog each time the page is shown: combine, appliqué and decoration
    // availability, then the preview.
    virtual void activateView();
    // The felting flag from the designs' threads when the model asks for it.
    void ViewDidLoad() override;

    bool combineIsAvailable() const { return m_combineAvailable; }
    void setCombineIsAvailable(bool on) { QorPlatform::Foundation::SetObserved(*this, "combineIsAvailable", m_combineAvailable, on); }
    bool splittingOptionsIsEnabled() const { return m_splittingEnabled; }
    void setSplittingOptionsIsEnabled(bool on) { QorPlatform::Foundation::SetObserved(*this, "splittingOptionsIsEnabled", m_splittingEnabled, on); }
    bool rotateToFitNaturalHoopIsEnabled() const { return m_rotateEnabled; }
    void setRotateToFitNaturalHoopIsEnabled(bool on) { QorPlatform::Foundation::SetObserved(*this, "rotateToFitNaturalHoopIsEnabled", m_rotateEnabled, on); }
    // 0 no, 1 yes, 2 not yet decided.
    int8_t showDecorationsOptions() const { return m_showDecorations; }
    void setShowDecorationsOptions(int8_t v) { QorPlatform::Foundation::SetObserved(*this, "showDecorationsOptions", m_showDecorations, v); }
    int8_t designsHaveApplique() const { return m_haveApplique; }

    // The stitch points' box of all designs, cached; (0,0,0,0) without designs, none when
    // the designs hold no stitch. Safe from any thread.
    std::optional<QorSoftware::CommonTypes::RectI> getDesignBBox();

    // The rule of the formats without a hoop choice of their own (SHV, Qh4/VP3, simple).
    std::optional<QorSoftware::Hoops::HoopRef> getHoopRef() const;
    // 0 not offered, 1 ticked, 2 offered and not ticked.
    int rotateCheckboxState() const;
    bool isNoHoop() const { return m_useHoop == 0; }
    bool rotatesDesign() const { return m_rotate == 1; }
    // The hoop's catalogue type is the one whose design always turns with the hoop.
    bool hoopIsOfSpecialType() const;
    void viewDidLoad_OtherHoopLogic();
    void setupImageAndHoopStates();

    // The preview as the export writes the designs, over the hoop when given.
    std::shared_ptr<QorPlatform::Graphics::Image> imageForPreview(const QORHoopIdentifier* hoop, bool showOutsideHoopRectangle,
                                                                  bool rotate90Clockwise, bool flipForFelting);
    const std::shared_ptr<QorPlatform::Graphics::Image>& imageForPreview() const { return m_preview; }
    virtual void setupImagePreview();

    void decorationsDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    virtual void flipDesignForFeltingDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onHelpPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void optimizeStitchLengthOptions(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void splittingOptions(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

protected:
    void setImageForPreview(std::shared_ptr<QorPlatform::Graphics::Image> image);
    // Modes 1 and 2 as forced; mode 0: two designs or more without appliqué.
    void bumpRemoveOverlapAvailabilityWithoutCombine();
    // The box, or (-1, -1, 1, 1) without one.
    QorSoftware::CommonTypes::RectI designRectOrUnit();

private:
    void setupImagePreview_OHL();

    std::weak_ptr<ExportEmbroidery2> m_ee2;
    std::shared_ptr<ExportEmbroidery2Settings> m_settings;
    std::string m_helpID, m_message;
    bool m_removeOverlapAvailable = true;
    bool m_combineAvailable = false, m_splittingEnabled = false, m_rotateEnabled = false;
    int8_t m_showDecorations = 2, m_haveApplique = 2;
    int32_t m_useHoop = 0, m_rotate = 0;
    std::mutex m_bboxLock;
    int32_t m_bboxState = 0;
    std::optional<QorSoftware::CommonTypes::RectI> m_bbox;
    std::shared_ptr<QorPlatform::Graphics::Image> m_preview;
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imagePreviewView;
};

// The format pages' layouts.
inline constexpr const char* kQorExpEmb2OtherExtLayout = "QorExpEmb2_OtherExt";
inline constexpr const char* kQorExpEmb2VP3_4Layout = "QorExpEmb2_VP3_4";
inline constexpr const char* kQorExpEmb2PESLayout = "QorExpEmb2_PES";
inline constexpr const char* kQorExpEmb2JEFLayout = "QorExpEmb2_JEF";

// The catalogue type of the maker's hoop whose design always turns with the hoop.
inline constexpr const char* kQorSpecialHoopType = QorSoftware::Hoops::kTurnSpecialHoopType;

namespace QorSoftware::ExportEmbroideryOSX {
// The value tables of the option sheets and the preview (fallbacks as the sheets need).
int32_t SensitivityToSheetIndex(int32_t sensitivity);
int32_t SheetIndexToSensitivity(int32_t index);
int32_t MinLengthToSheetIndex(int32_t length);
int32_t SheetIndexToMinLength(int32_t index);
Export::ProcessingSettings::Decoration DecorationFromOptions(int32_t option);
} // namespace QorSoftware::ExportEmbroideryOSX

using ExportEmbPageMaker = std::function<std::shared_ptr<ExportEmbViewsBase>()>;
// The seam for the format pages: the page class of a format, made on its first
// selection. An empty maker brings the plain page back.
void RegisterExportEmbPage(QorSoftware::ExportEmbroideryOSX::EFormats format, ExportEmbPageMaker maker);

class ExportEmbroidery2 : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ExportEmbroidery2, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportEmbroidery2>& c);
    // The marker of isMetric before a set-up call: neither yes nor no, true as a truth value.
    static constexpr signed char kIsMetricUnset = -70;

    ExportEmbroidery2();
    void LoadView() override;
    void ViewWillAppear() override;
    void ViewDidAppear() override;

    const std::shared_ptr<ExportEmbroidery2Settings>& ee2stgs() const { return m_settings; }
    signed char isMetric() const { return m_isMetric; }
    void setIsMetric(signed char metric) { m_isMetric = metric; }
    std::shared_ptr<const QorSoftware::ExportEmbroideryOSX::IPersistentSettings> persistentSettings() const;
    void setPersistentSettings(std::shared_ptr<const QorSoftware::ExportEmbroideryOSX::IPersistentSettings> store);

    // The page cache: Qh4 and VP3 share one page.
    const std::map<int32_t, std::shared_ptr<ExportEmbViewsBase>>& views() const { return m_views; }
    std::shared_ptr<ExportEmbViewsBase> currentVC() const { return m_current.lock(); }
    // The first minimum window height computed for the page; none before it was shown.
    std::optional<float> minWindowHeightForView(const ExportEmbViewsBase* page) const;
    float heightMinusPlaceholder() const { return m_heightMinusPlaceholder; }

    void selectedFormatChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void selectedFormatChangedImpl();
    void ok(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void cancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // The options listing in an alert (Option-Continue); the text it shows.
    std::string debugProperties();

    // A window that holds the dialog's view, begun as a sheet on the document window.
    std::shared_ptr<QorPlatform::AppKit::Window> BeginSheetOn(const std::shared_ptr<QorPlatform::AppKit::Window>& parent,
                                                             std::function<void(long)> completion);

private:
    void ShowPage(const std::shared_ptr<ExportEmbViewsBase>& page);

    std::map<int32_t, std::shared_ptr<ExportEmbViewsBase>> m_views;
    float m_widthMinusPlaceholder = 0, m_heightMinusPlaceholder = 0;
    std::map<const ExportEmbViewsBase*, std::pair<std::weak_ptr<ExportEmbViewsBase>, float>> m_minWindowHeightForViews;
    signed char m_isMetric = kIsMetricUnset;
    std::shared_ptr<ExportEmbroidery2Settings> m_settings;
    std::weak_ptr<QorPlatform::AppKit::View> m_placeholder;
    std::weak_ptr<ExportEmbViewsBase> m_current;
    mutable std::mutex m_storeLock;
    std::shared_ptr<const QorSoftware::ExportEmbroideryOSX::IPersistentSettings> m_store;
};

namespace QorSoftware::ExportEmbroideryOSX {

using ExportEmbroidery2Ptr = std::shared_ptr<ExportEmbroidery2>;

// Prepares the dialog: designs, file name, units, hoop (may be null), the shared store,
// and the last format chosen in any program (Qh4 without one).
void SetupEE2(const ExportEmbroidery2Ptr& dialog, const ExportInputSource& source, const std::string& filename,
              signed char isMetric, std::shared_ptr<QORHoopIdentifier> hoop);
// Values above 13 are ignored.
void DisableEE2Formats(const ExportEmbroidery2Ptr& dialog, std::initializer_list<int32_t> formats);
void ForceEE2CombineEnabled(const ExportEmbroidery2Ptr& dialog);
void ForceEE2RemoveOverlapEnabled(const ExportEmbroidery2Ptr& dialog);
void SelectEE2Format(const ExportEmbroidery2Ptr& dialog, EFormats format);
void SetEE2NextButtonTitle(const ExportEmbroidery2Ptr& dialog, const std::string& title);
EFormats SelectedEE2Format(const ExportEmbroidery2Ptr& dialog);

// The extension ("qh4" for a value outside the table) and the description (value 0's
// outside it), not localized.
const char* to_string(const EFormats& format);
std::string to_description(const EFormats& format);
// The page table's columns of a format: note of a simple-format page (empty for the
// others) and help identifier.
const char* EE2FormatNote(EFormats format);
const char* EE2FormatHelpID(EFormats format);
bool EE2FormatHasSimplePage(EFormats format);
// The engine's export format of the same number (Qh4 outside the table).
QorSoftware::Export::FormatID ToExportFormatID(EFormats format);

} // namespace QorSoftware::ExportEmbroideryOSX

// The dialog's and the plain page's layouts; later calls do nothing.
void RegisterExportEmbroidery2Layouts();
