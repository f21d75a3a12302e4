#pragma once
// The name changer's batch export: a phase machine that asks its caller every question
// through a delegate (each answer comes back through a continuation) and writes one
// embroidery file per name into the chosen folder.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;

class NameChangerExportDelegate {
public:
    enum EOkCancel : int { eCancel = 0, eOk = 1 };
    struct SaveError {
        optional<int> status;
        std::string path;
        std::string fileName;
    };

    virtual ~NameChangerExportDelegate() = default;

    std::function<void(std::function<void(optional<Export::Settings>)>)> showExportOptions;
    std::function<void(std::function<void(optional<std::string>)>)> showSaveAs;
    std::function<void(std::function<void(EOkCancel)>)> showOverwriteWarning;
    std::function<void(std::function<void(EOkCancel)>)> showOutOfHoopWarning;
    std::function<void(SaveError, std::function<void()>)> showSaveError;
    std::function<bool(const std::string&, const std::string&)> pathLess;
    std::function<CommonTypes::SizeI()> hoopSize;
    std::function<void()> fireNextPhase;

    void FireNextPhaseIfApplicable()
    {
        if (fireNextPhase)
            fireNextPhase();
    }
};

class INameChangerExport {
public:
    virtual ~INameChangerExport() = default;
    virtual void NextPhase(NameChangerExportDelegate& delegate) = 0;
    virtual std::vector<std::string> GetPathsForItems() const = 0;
    virtual bool IsFinished() const = 0;
    virtual std::string GetNextPhaseAsString() const = 0;
};

// One name to export: its embroidery and the name as typed (UTF-8).
struct NameChangerExportItem {
    std::shared_ptr<CDesignElementList> design;
    std::string name;
};

// The exporter of the items, in line order; it starts by asking for the export options.
std::unique_ptr<INameChangerExport> MakeNameChangerExport(std::vector<NameChangerExportItem> items);

// Case-insensitive order of two UTF-8 paths (full Unicode case folding); equal under it
// means the same file on a case-insensitive volume.
bool CaseInsensitivePathLess(const std::string& a, const std::string& b);

} // namespace QorSoftware::EmbroideryEditing
