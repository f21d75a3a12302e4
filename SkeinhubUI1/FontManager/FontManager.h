#pragma once
// The font manager: the user's own embroidery fonts by category, renamed, moved,
// duplicated and deleted as one set of files each, the font creation program started
// from it, and every change announced to the suite's programs. System fonts are never
// listed and never touched.
#include "Fundamentals/NotificationCentre.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
class ImportPurchasedFontsSheet;

inline constexpr const char* kFontManagerNameConflict =
    "A font already exists in this category with this name. Please select another.";
inline constexpr const char* kFontManagerMoveFailed = "Unable to move font. Ensure the font is not currently in use";
inline constexpr const char* kFontManagerMoveUnfinished =
    "The font was copied to its new place, but could not be removed completely from its old place.";
inline constexpr const char* kFontManagerCopyFailed = "Unable to copy font. Ensure the font is not currently in use";
inline constexpr const char* kFontManagerDeleteFailed =
    "Unable to delete font. Ensure the font is not currently in use";
inline constexpr const char* kFontManagerDeleteQuestion =
    "This will remove your font and cannot be undone. Do you want to continue?";
inline constexpr const char* kFontManagerNoGlyphon = "The font creation program could not be found.";
inline constexpr const char* kFontManagerSystemFont = "This font is a system font and cannot be edited.";
inline constexpr const char* kFontManagerFontUnavailable = "This font is currently unavailable.";
// The suite's font creation program.
inline constexpr const char* kGlyphonProgram = "qor-glyphon";
inline constexpr const char* kGlyphonDesktopId = "com.skeinhub.dirozarida1.glyphon";

// A listed font; the font galleries' item view shows it as one of theirs.
class FontManagerItemModel : public QorFontViewerItemModel {
    QOR_OBJECT(FontManagerItemModel, QorFontViewerItemModel)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<FontManagerItemModel>& c);
    FontManagerItemModel() { sizeLo = sizeHi = 0; }

    std::string pathOfEfntFile, fontSource;
};

// The ids of the saves a font sheet started and finished; the saving queue and the main
// thread both touch it. Ids grow, and the sheet's saves run one after another.
class FontManagerSaveProgress {
public:
    void Started(unsigned id);
    void Finished(unsigned id);
    // The newest started save has finished (or none started).
    bool AllFinished() const;

private:
    mutable std::mutex m_mutex;
    std::set<unsigned> m_started, m_finished;
};

// Waits on the main thread, in steps of 200 ms on a steady clock, until every started save
// has finished or the time-out has passed; true when they all finished.
bool FontManagerWaitForSaves(const FontManagerSaveProgress& progress, int timeoutMilliseconds);

class FontManager : public QorPlatform::AppKit::WindowController, public QorGalleryViewDel_gate {
    QOR_OBJECT(FontManager, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<FontManager>& c);
    // The UUID of the font to select (may be empty) and whether new fonts can be built.
    FontManager(std::string selectedUUID, bool importEnabled);
    explicit FontManager(std::string selectedUUID) : FontManager(std::move(selectedUUID), true) {}
    FontManager() : FontManager(std::string(), true) {}
    ~FontManager() override;

    void WindowDidLoad() override;
    void InitialiseFontsWithSelection(const std::string& uuid);

    std::shared_ptr<FontManagerItemModel> GetSelectedItem() const;
    std::string GetSelectedFontName() const;
    std::string GetSelectedFontCategory() const;
    std::string GetSelectedFontUUID() const;
    float GetSelectedFontMinimumSize() const;
    float GetSelectedFontMaximumSize() const;
    // The name field's text; the combo box's chosen or typed category.
    std::string GetFontName() const;
    std::string GetFontCategory() const;
    // The user folder of the category, made when missing; empty for a category that is
    // empty, ".", "..", holds a separator or would leave the user font folder.
    std::string GetFontDirectory() const;

    void SetSelectedFont();
    bool NameOrCategoryChanged() const;
    void OnFontSelected();
    void OnChangeFontNameOrCategory();
    void OnChangeFont();
    void OnDuplicateFont();
    void OnDeleteFont();
    void OnGlyphon();
    // The alphabet font sheet for a new font, or for the selected font.
    void OnImportExternalFont();
    void OnEditImportedFont();
    void OnOKPressed() { CloseWithCode(1); }
    void CloseWithCode(long code);
    void HandleEmbroideryFontsChanged();
    void BumpFontImageWithUUID(const std::string& uuid);
    bool CanBeSelectedInQorGalleryView(QorGalleryView& gallery, const QorGalleryItem& item) override;
    static bool IsFontEditable(const FontManagerItemModel* item);

    // Posts "QorEmbroideryFontsChanged" on the session bus.
    static void SendFontsChangedNotificationToAll();
    // Clears the owed announcement, then posts it.
    void SendFontsChangedNotification();
    // A saved font owes the announcement until the manager goes.
    void ScheduleNeedsSendFontsChangedNotification() { m_pendingFontsChanged = true; }
    bool NeedsSendFontsChangedNotification() const { return m_pendingFontsChanged; }
    // One notice 1.5 s after the last call for a font.
    void ScheduleFontIsEditedNotifyWithUuid(const std::string& uuid);
    void NotifyFontIsEditedWithUuid(const std::string& uuid) { m_ntfyFontIsEdited.Notify(uuid); }
    // The UUID (UTF-8) of a font the user edited.
    using FontIsEditedCentre = QorSoftware::CNotificationCentre<void(std::string)>;
    FontIsEditedCentre& NtfyFontIsEdited() { return m_ntfyFontIsEdited; }

    // The records of a finished save of an alphabet font sheet: the ids and, for a font
    // being edited whose save wrote it, the notices.
    void FontSaveStarted(FontManagerSaveProgress& progress, unsigned id) { progress.Started(id); }
    void FontSaveFinished(FontManagerSaveProgress& progress, unsigned id, bool written,
                          const std::optional<std::string>& editedUuid);

    bool IsFontEditableNow() const { return m_isFontEditable; }
    bool IsFontEdited() const { return m_isFontEdited; }
    bool IsFontImportEnabled() const { return m_isFontImportEnabled; }
    const std::vector<std::string>& FontCategories() const { return m_fontCategories; }
    const QorGallerySections& FontCollections() const { return m_fontCollections; }
    void SetIsMetric(bool on) { m_isMetric = on; }

    std::shared_ptr<QorGalleryView> GalleryView() const { return m_gallery.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> FilenameTextField() const { return m_filename.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ComboBox> FontCategoryComboBox() const { return m_category.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> FontSizeMin() const { return m_sizeMin.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> FontSizeMax() const { return m_sizeMax.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> HelpButton() const { return m_help.lock(); }

private:
    void Alert(const std::string& message) const;
    void OpenAlphabetSheet(const std::shared_ptr<ImportPurchasedFontsSheet>& sheet,
                           const std::optional<std::string>& editedUuid);
    void UpdateControls();
    // Reloads selecting the UUID and announces the change.
    void ReloadAndAnnounce(const std::string& uuid);

    std::string m_preselectedFontUUID;
    bool m_isFontImportEnabled = true;
    bool m_isFontEditable = false, m_isFontEdited = false;
    bool m_pendingFontsChanged = false;
    bool m_isMetric = true;
    std::vector<std::string> m_fontCategories;
    QorGallerySections m_fontCollections;
    std::map<std::string, std::pair<std::shared_ptr<FontManagerItemModel>, std::shared_ptr<QorFontInfo>>> m_modelItems;
    FontIsEditedCentre m_ntfyFontIsEdited;
    std::map<std::string, std::shared_ptr<QorPlatform::Foundation::Timer>> m_editedNotices;
    QorPlatform::Foundation::DistributedObserverId m_observer = 0;
    std::weak_ptr<QorGalleryView> m_gallery;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_filename, m_sizeMin, m_sizeMax;
    std::weak_ptr<QorPlatform::AppKit::ComboBox> m_category;
    std::weak_ptr<QorPlatform::AppKit::Button> m_help, m_change, m_duplicate, m_delete, m_edit, m_import, m_glyphon;
};

// Registers the manager's layout with the library's registry (once).
void RegisterFontManagerLayouts();
