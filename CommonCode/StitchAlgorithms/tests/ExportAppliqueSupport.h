/*
 * Lets an export run without a user. A test queues dialog and message box answers in
 * ScriptedPlatformMethods, hands it to the export, then reads back the texts and dialogs it
 * recorded. Answers are taken from the front, so they must be queued in the order in which the
 * export asks. File checks go to the real disk, and for that ExportFolderTest gives each test its
 * own folder, while Square and DesignWithPieces build the input.
 */
#pragma once
// What the appliqué export tests share: platform services answering from a script,
// and designs holding appliqué pieces.
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace ExportAppliqueSupport {

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;

// Answers queued per call; files through the real file system; every text shown is kept.
class ScriptedPlatformMethods : public IPlatformMethods {
public:
    bool PathFileExists(const std::wstring& path) const override { return PathFileExists_Filesystem(path); }
    // Returns true when the user did not press OK. Without a queued answer it refuses as well, so
    // an unexpected question stops the export instead of replacing a file.
    bool MessageBoxWarningType_OKCancel(const std::wstring& text) const override
    {
        warnings.push_back(text);
        if (notOkAnswers.empty())
            return true;
        const bool answer = notOkAnswers.front();
        notOkAnswers.pop_front();
        return answer;
    }
    void MessageBoxError_OK(const std::wstring& text) const override { errors.push_back(text); }
    std::wstring GetSaveErrorsWarnings(ErrorsWarnings which, const std::wstring& filename) const override
    {
        return GetSaveErrorsWarnings_EnglishOnly(which, filename);
    }
    optional<FolderAndFilename> ShowDialogForExtension(const optional<FolderAndFilename>& initial,
                                                       FileTypeExtension fileType) override
    {
        dialogTypes.push_back(fileType);
        initials.push_back(initial);
        // Cleared first, so that a dialog without a queued answer counts as cancelled and
        // GetShowDialogResult cannot return an earlier location.
        m_last = nullopt;
        if (!dialogAnswers.empty()) {
            m_last = dialogAnswers.front();
            dialogAnswers.pop_front();
        }
        return m_last;
    }
    optional<FolderAndFilename> GetShowDialogResult() const override { return m_last; }

    std::deque<optional<FolderAndFilename>> dialogAnswers;
    // Mutable because the message box methods are const in the interface, yet have to use up
    // answers and record texts.
    mutable std::deque<bool> notOkAnswers;
    mutable std::vector<std::wstring> warnings;
    mutable std::vector<std::wstring> errors;
    std::vector<FileTypeExtension> dialogTypes;
    std::vector<optional<FolderAndFilename>> initials;

private:
    optional<FolderAndFilename> m_last;
};

using Shape = std::vector<AppliqueData::Point_Corner>;

// The contour is left open: the first corner is not repeated at the end.
inline Shape Square(float x, float y, float size)
{
    return {{{x, y}, true}, {{x + size, y}, true}, {{x + size, y + size}, true}, {{x, y + size}, true}};
}

// Each outer entry is one piece and becomes one appliqué stitch; its inner entries are the
// contours of that piece. Taken by value, because the shapes are moved into the stitch data.
inline std::shared_ptr<Qh4::IEmbSubDesign> DesignWithPieces(std::vector<std::vector<Shape>> pieces)
{
    auto design = std::make_shared<CEmbSubDesign>();
    design->AddStitch(CEmbStitch(PointI{0, 0}, EmbStitchType::Stitch, true, true));
    for (auto& shapes : pieces) {
        CEmbStitch s(PointI{}, EmbStitchType::Applique, true, true);
        auto data = std::make_unique<AppliqueData>();
        data->shapes = std::move(shapes);
        s.stitchData = std::move(data);
        design->AddStitch(std::move(s));
    }
    return design;
}

// A fresh folder per test, removed afterwards, and the platform services to export into it.
class ExportFolderTest : public ::testing::Test {
protected:
    explicit ExportFolderTest(std::wstring defaultName) : m_defaultName(std::move(defaultName)) {}

    FolderAndFilename Location() const { return {folder.wstring(), m_defaultName}; }
    FolderAndFilename Location(const std::wstring& name) const { return {folder.wstring(), name}; }
    // Returned as a set, because the directory iterator gives no fixed order.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Must stay declared before folder, which is initialised from it; members are initialised in
    // the order of their declaration.
    const QorTest::TempFolder m_temp{"qor_export"};
    const std::filesystem::path folder = m_temp.path();
    ScriptedPlatformMethods methods;

private:
    std::wstring m_defaultName;
};

} // namespace ExportAppliqueSupport
