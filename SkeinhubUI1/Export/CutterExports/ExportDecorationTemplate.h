#pragma once
// The decoration template dialog: four options of a bead placement template (format,
// units, one file per colour, alignment marks), remembered in the program's defaults;
// after a confirmed sheet it merges the beads of the chosen designs, asks for the
// target in a save panel and runs the template writer, which also makes the alignment
// design the caller may add to its document.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::StitchAlgorithmsQh4 {
struct ExportDecorationTemplateData;
}

inline constexpr const char* kExportDecorationTemplateLayout = "ExportDecorationTemplate";
inline constexpr const char* kEDTDFileFormat = "EDTD_fileFormat";
inline constexpr const char* kEDTDUnits = "EDTD_units";
inline constexpr const char* kEDTDSeparateTemplatesByColor = "EDTD_separateTemplatesByColor";
inline constexpr const char* kEDTDAlignmentOption = "EDTD_alignmentOption";
inline constexpr const char* kEDTDSavePanelFolder = "EDTD_NSSavePanelFolder";

class ExportDecorationTemplate : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ExportDecorationTemplate, QorPlatform::AppKit::ViewController)
public:
    using Object = QorPlatform::Foundation::Object;
    using Designs = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportDecorationTemplate>& c);
    ExportDecorationTemplate() : ViewController(kExportDecorationTemplateLayout) {}
    void LoadView() override;

    int64_t fileFormat() const { return m_fileFormat; }
    void setFileFormat(int64_t v) { QorPlatform::Foundation::SetObserved(*this, "fileFormat", m_fileFormat, v); }
    int64_t units() const { return m_units; }
    void setUnits(int64_t v) { QorPlatform::Foundation::SetObserved(*this, "units", m_units, v); }
    bool separateTemplatesByColor() const { return m_separate; }
    void setSeparateTemplatesByColor(bool on) { QorPlatform::Foundation::SetObserved(*this, "separateTemplatesByColor", m_separate, on); }
    int64_t alignmentOption() const { return m_alignment; }
    void setAlignmentOption(int64_t v) { QorPlatform::Foundation::SetObserved(*this, "alignmentOption", m_alignment, v); }

    // Commits the edit in progress first; a refused one keeps the sheet open.
    void ok(const std::shared_ptr<Object>& sender);
    void cancel(const std::shared_ptr<Object>& sender);
    void help(const std::shared_ptr<Object>& sender);

    // From and to the program's defaults; keys the defaults lack leave the option.
    void restoreParameters();
    void storeParameters() const;
    void updateEDTD(QorSoftware::StitchAlgorithmsQh4::ExportDecorationTemplateData& record) const;
    std::string description() const;

    // The alignment design, or none: no decorations (an alert says so), a cancelled
    // panel, or a writer's refusal or write failure (an alert names the file).
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> applyAlgorithmWithDesigns(const Designs& designs,
                                                                               const std::optional<std::string>& filename);

    // The name without its extensions (at most twenty removed); none for no name.
    static std::optional<std::string> ProposedName(const std::optional<std::string>& filename);

private:
    int64_t m_fileFormat = 0, m_units = 0, m_alignment = 0;
    bool m_separate = false;
};
