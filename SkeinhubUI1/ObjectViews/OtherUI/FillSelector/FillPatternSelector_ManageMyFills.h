#pragma once
// The window that manages the user's own fill patterns: the fill pattern selector over
// the user's fills alone, with import of a picture as a new fill, export of a fill as a
// PNG file and delete. Run as a sheet on a window or application-modal without one; the
// completion hears whether anything changed.
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::AppKit {
class Window;
}
namespace QorSoftware::Data {
class CUserFills;
}

class FillPatternSelector_ManageMyFills : public FillPatternSelector {
    QOR_OBJECT(FillPatternSelector_ManageMyFills, FillPatternSelector)
public:
    static constexpr const char* kLayoutName = "FillPatternSelector_ManageMyFills";
    // The sides an imported picture may have, in pixels.
    static constexpr int kMinImportSide = 120;
    static constexpr int kMaxImportSide = 700;

    static void Describe(QorPlatform::Foundation::ClassBuilder<FillPatternSelector_ManageMyFills>& c);
    FillPatternSelector_ManageMyFills();

    bool isRunModalForWindow = false;
    // Fills shown, over all pages.
    int32_t countOfMyFills() const;
    bool canDeleteMyFill() const override { return countOfMyFills() > 0 && hasSelection(); }
    bool canExportMyFill() const override { return hasSelection(); }

    void clickClose(const std::shared_ptr<Object>& sender);
    void fpsImport(const std::shared_ptr<Object>& sender);
    void fpsExport(const std::shared_ptr<Object>& sender);
    void fpsDelete(const std::shared_ptr<Object>& sender);
    // One picture file made into a new fill; a refusal is reported by an alert.
    void fspImportFromURL(const std::string& path);
    // Pages built again; then fill 501 + index (kept within the fills, 501 when negative).
    void updateDisplayedMyFillsSelecting(int32_t index);

    // The one handle of the process, opened on first need; empty when the database does
    // not open (the next call tries again).
    static std::shared_ptr<QorSoftware::Data::CUserFills> tryToGetUserFills();
    // Closes the shared handle: the next use opens the database named then (tests move
    // between databases).
    static void forgetUserFills();

private:
    // Held while a window uses the shared handle, so that two managers never change the
    // database at once.
    static std::mutex& ClassLock();
};

// Opens the manager over the user's fills: as a sheet on the window (returns at once), or
// application-modal without one (returns when it closed). The completion is called once,
// with true when at least one import or delete succeeded.
__attribute__((visibility("default"))) void QorRunManageMyFillsWithCompletionHandler(
    const std::shared_ptr<QorPlatform::AppKit::Window>& window, std::function<void(bool changed)> completion);
