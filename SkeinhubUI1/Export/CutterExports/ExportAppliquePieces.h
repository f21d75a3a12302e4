#pragma once
// The appliqué pieces dialog: one of five modes (cutter files, cutwork-needle stitch
// files, printed templates, printed pieces, custom-layout pictures) and the options of
// that mode, shown as a sheet. The export modes run the engine's appliqué exports over
// the model's save panel and alerts; the print modes print (EAPPrintView.h). The
// options persist as a versioned dictionary that the host stores and hands back.
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/Value.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorPlatform::AppKit {
class Stepper;
class TextField;
class Window;
} // namespace QorPlatform::AppKit
class QorMeasurementEditUnbinder;
struct PrintStuff;

inline constexpr const char* kExportAppliquePiecesLayout = "ExportAppliquePieces";
// The host's user defaults.
inline constexpr const char* kExportAppliquePiecesParameters = "ExportAppliquePiecesParameters";
inline constexpr const char* kExportAppliquePiecesFolder = "ExportAppliquePiecesFolder";
inline constexpr int64_t kExportAppliquePiecesVersion = 1000;
// The distance field's limits, in millimetres.
inline constexpr float kMinCutworkDistSecureMM = 10.0f, kMaxCutworkDistSecureMM = 2000.0f;

// The folder and file the save panel starts with, and the folder chosen in it.
struct FoldersAndFiles {
    std::wstring folder;
    std::wstring filename;
    std::optional<std::wstring> chosenFolder;
};

class ExportAppliquePieces : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ExportAppliquePieces, QorPlatform::AppKit::ViewController)
public:
    using Designs = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using Object = QorPlatform::Foundation::Object;
    using ValueDictionary = QorPlatform::Foundation::ValueDictionary;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportAppliquePieces>& c);
    ExportAppliquePieces();
    ~ExportAppliquePieces() override;
    void LoadView() override;
    void ViewDidLoad() override;

    int32_t mode() const { return m_mode; }
    // Also the button text, the shown groups and their colours; outside 0 to 4 the
    // text stays and every group hides.
    void setMode(int32_t mode);
    int32_t cutterFormat() const { return m_cutterFormat; }
    void setCutterFormat(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "cutterFormat", m_cutterFormat, v); }
    int32_t cutterUnitsMeasurement() const { return m_cutterUnits; }
    void setCutterUnitsMeasurement(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "cutterUnitsMeasurement", m_cutterUnits, v); }
    int32_t cutworkMethod() const { return m_cutworkMethod; }
    void setCutworkMethod(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "cutworkMethod", m_cutworkMethod, v); }
    int32_t cutworkFileFormat() const { return m_cutworkFileFormat; }
    void setCutworkFileFormat(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "cutworkFileFormat", m_cutworkFileFormat, v); }
    bool cutworkIncludeSecurePoints() const { return m_includeSecurePoints; }
    void setCutworkIncludeSecurePoints(bool on) { QorPlatform::Foundation::SetObserved(*this, "cutworkIncludeSecurePoints", m_includeSecurePoints, on); }
    float cutworkDistSecureMM() const { return m_distSecureMM; }
    void setCutworkDistSecureMM(float mm);
    // Tenths of a millimetre, rounded half away from zero.
    int32_t cutworkDistSecure() const;
    void setCutworkDistSecure(int32_t tenths) { setCutworkDistSecureMM(float(tenths) / 10.0f); }
    bool printAppliqueFlip() const { return m_printFlip; }
    void setPrintAppliqueFlip(bool on) { QorPlatform::Foundation::SetObserved(*this, "printAppliqueFlip", m_printFlip, on); }
    const QorSoftware::optional<bool>& isMetricOpt() const { return m_isMetric; }
    void setIsMetricOpt(QorSoftware::optional<bool> metric) { m_isMetric = metric; }

    const std::string& textForOkButton() const { return m_okText; }
    bool showCutterOptions() const { return m_showCutter; }
    bool showCutworkOptions() const { return m_showCutwork; }
    bool showPrintOptions() const { return m_showPrint; }
    QorPlatform::Foundation::Colour cutterOptionsTextColor() const;
    QorPlatform::Foundation::Colour cutworkOptionsTextColor() const;
    QorPlatform::Foundation::Colour printOptionsTextColor() const;
    const std::string& extraInfoLabelText() const { return m_extraInfo; }
    std::shared_ptr<QorPlatform::AppKit::TextField> tfDistSecure() const { return m_tfDistSecure.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Stepper> stDistSecure() const { return m_stDistSecure.lock(); }
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

    void setTextForMode();
    void modeCutter(const std::shared_ptr<Object>& sender);
    void modeCutworkNeedles(const std::shared_ptr<Object>& sender);
    void modePrintTemplates(const std::shared_ptr<Object>& sender);
    void modePrintAppliquePieces(const std::shared_ptr<Object>& sender);
    void modeCustomLayout(const std::shared_ptr<Object>& sender);
    // Commits the edit in progress first; a refused one keeps the sheet open.
    void next(const std::shared_ptr<Object>& sender);
    void cancel(const std::shared_ptr<Object>& sender);
    void earlyFinishAlert(const std::shared_ptr<Object>& /*sender*/) {}

    bool shouldPrintNow() const;
    ValueDictionary parametersWithFriendlyNames(bool friendly) const;
    // False for another version (nothing changed) or a missing, mistyped or out-of-range
    // entry (what was read before it stays).
    bool initParametersFromDictionary(const ValueDictionary& dictionary);
    // 2 written, 1 cancelled, 0 failed (the user was told), 3 for the print modes, 0 for
    // an unknown mode. The folder chosen in the save panel comes back in the record.
    static int algorithmWithSettings(const ExportAppliquePieces& settings, const Designs& designs,
                                     FoldersAndFiles& foldersAndFiles);

    // Modes 2 and 3 print on a sheet of the window; the handler runs once the job ended.
    // Any other mode does nothing.
    void printWithDesigns(const Designs& designs, const std::shared_ptr<QorPlatform::AppKit::Window>& window,
                          std::function<void()> completionHandler);
    void printTemplatesWithCompletionHandler(std::function<void()> handler, const Designs& designs,
                                             const std::shared_ptr<QorPlatform::AppKit::Window>& window);
    void printAppliquePiecesWithCompletionHandler(std::function<void()> handler, const Designs& designs,
                                                  const std::shared_ptr<QorPlatform::AppKit::Window>& window);
    void printGenericWithCompletionHandler(std::function<void()> handler,
                                           const std::shared_ptr<QorPlatform::AppKit::Window>& window,
                                           PrintStuff& printStuff);
    // The record of the last print job.
    const std::shared_ptr<PrintStuff>& printStuff() const { return m_printStuff; }

private:
    void setTextForOkButton(std::string text) { QorPlatform::Foundation::SetObserved(*this, "textForOkButton", m_okText, std::move(text)); }
    void setGroups(bool cutter, bool cutwork, bool print);

    int32_t m_mode = 0, m_cutterFormat = 0, m_cutterUnits = 1, m_cutworkMethod = 0, m_cutworkFileFormat = 0;
    bool m_includeSecurePoints = true, m_printFlip = false;
    float m_distSecureMM = 30.0f;
    QorSoftware::optional<bool> m_isMetric;
    std::string m_okText, m_extraInfo;
    bool m_showCutter = false, m_showCutwork = false, m_showPrint = false;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_extraInfoLabel, m_tfDistSecure;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_stDistSecure;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<PrintStuff> m_printStuff;
};

// The platform services of the engine's appliqué exports: the model's save panel and
// alerts, texts crossing as UTF-8.
namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

class PlatformMethods : public IPlatformMethods {
public:
    bool PathFileExists(const std::wstring& path) const override { return PathFileExists_OSX(path); }
    bool MessageBoxWarningType_OKCancel(const std::wstring& text) const override;
    void MessageBoxError_OK(const std::wstring& text) const override;
    std::wstring GetSaveErrorsWarnings(ErrorsWarnings which, const std::wstring& filename) const override
    {
        return GetSaveErrorsWarnings_OSX(which, filename);
    }
    optional<FolderAndFilename> ShowDialogForExtension(const optional<FolderAndFilename>& initial,
                                                       FileTypeExtension fileType) override;
    optional<FolderAndFilename> GetShowDialogResult() const override { return m_last; }

    // The program's text for the kind with each "%1" the file name; "???" for another kind.
    static std::wstring GetSaveErrorsWarnings_OSX(ErrorsWarnings which, const std::wstring& filename);
    static bool PathFileExists_OSX(const std::wstring& path);
    // A modal save panel for the type's extension; nothing when cancelled or when the
    // answer is no local file (which the user is told).
    static optional<FolderAndFilename> ShowDialogForExtension_OSX(const IPlatformMethods& services,
                                                                  const optional<FolderAndFilename>& initial,
                                                                  FileTypeExtension fileType);

private:
    optional<FolderAndFilename> m_last;
};

std::unique_ptr<IPlatformMethods> MakeEAAPlatformMethods();

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
