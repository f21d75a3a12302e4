#pragma once
// The model behind the font import sheet: per code point the character's design (stitches,
// or stitch objects with their stitched rendering), its baseline and properties; the
// font's name and size; the selectable character sets. Every change that matters saves
// the whole font in the background, coalesced, announced when queued and when done.
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
class CEmbSubDesign;
} // namespace QorSoftware::Qh4

namespace QorSoftware::Lettering {

enum EImportCharSets : int32_t {
    Extended = 1,
    SuperExtended = 2,
    Latin1 = 3,
    Western1 = 4,
    Western2 = 5,
    Western3 = 6,
    Western4 = 7,
    Cyrillic1 = 8,
    Cyrillic2 = 9,
    Cyrillic3 = 10,
    Hiragana1 = 11,
    Hiragana2 = 12,
    Greek1 = 13,
    Hebrew1 = 14,
    SpecialCharacters = 15,
};

enum EImportUCPProperty : int32_t {
    HasContent = 0,
};

struct VodContent {
    int offset = 0;
    std::shared_ptr<ShapeListObjects::CShapeList> shapes;
};

struct CharInfo {
    std::set<EImportUCPProperty> properties;
    // In the coordinates of the stitched design (design units).
    optional<int> baseline;
    std::shared_ptr<Qh4::CEmbSubDesign> embroidery;
    optional<VodContent> vod;
};

struct EditingInformation {
    std::string fontName;
    std::string fontFolder;
    bool isUserFont = true;
    std::string uuid;
};

struct SaveNotification {
    const void* controller = nullptr; // identifies the sender; never followed
    unsigned saveIdentifier = 0;
    int phase = 0;                    // 0 queued, 1 run
    optional<uint8_t> result;         // phase 1: the imported-font database result
};

// Phase 0 arrives on the controller's thread, phase 1 on the save queue's worker; the
// two never overlap. Add and remove observers while no save is under way.
using SaveNotifier = CNotificationCentre<void(SaveNotification)>;

struct CharSetChoice {
    std::vector<EImportCharSets> sets;
    unsigned initialIndex = 0;
};

class IImportPurchasedFontsController {
public:
    // Queues a last save when a save was ever queued, then lets the queue finish.
    virtual ~IImportPurchasedFontsController() = default;
    virtual void EnqueueLastSave() = 0;
    // Observers of the saves. Finished saves notify on the saving queue, so observers are
    // added and removed under the lock those notifications hold.
    virtual SaveNotifier::Token AddSaveObserver(SaveNotifier::Callback callback) = 0;
    virtual void RemoveSaveObserver(SaveNotifier::Token token) = 0;
    // (failed, size in millimetres): (0, size) set up for editing, (1, 0) failed.
    virtual std::pair<int, int> SetupFromExistingFont(const std::string& name, const std::string& subFolder,
                                                      bool isUser) = 0;
    virtual std::vector<unsigned> GetUnicodeValuesForCharSet(EImportCharSets set) = 0;
    // The set's list from the first occurrence of the code point on; empty without one.
    virtual std::vector<unsigned> GetUnicodeRange(unsigned codePoint, EImportCharSets set) = 0;
    // Adds an empty entry for a new code point.
    virtual std::set<EImportUCPProperty> GetCharacterProperty(unsigned codePoint) = 0;
    virtual void SetCharacterBaseline(unsigned codePoint, optional<int> baseline) = 0;
    virtual optional<int> GetCharacterBaseline(unsigned codePoint) = 0;
    // Size in whole millimetres.
    virtual void SetFontInfo(const std::string& name, int size) = 0;
    // Stores copies; does not save.
    virtual void SetVodForCharacter(unsigned codePoint, const ShapeListObjects::CShapeList& shapes,
                                    std::shared_ptr<const Qh4::CEmbSubDesign> rendering, int value) = 0;
    virtual void SetEmbroideryForCharacter(unsigned codePoint, const Qh4::IEmbSubDesign& design, int baseline) = 0;
    // The bottom edge of the character's stitches.
    virtual optional<int> GuessBaselineForCharacter(unsigned codePoint) = 0;
    // False when the suite the name gives already lies in the user's imported fonts.
    virtual bool IsFontNameValid(const std::string& name) = 0;
    virtual void ClearContentInCharacter(unsigned codePoint) = 0;
    // Not owning; valid until the entry changes.
    virtual const Qh4::CEmbSubDesign* GetEmbroideryForCharacter(unsigned codePoint) = 0;
    // "65 - U+0041".
    virtual std::string GetTextRepresentationForCharacter(unsigned codePoint) = 0;
    virtual CharSetChoice GetCharSets() = 0;
    virtual std::string EnglishNameOfCharSet(EImportCharSets set) = 0;
    // The capital A's height above its baseline.
    virtual optional<int> GetALineOffset() = 0;
    virtual optional<std::string> GetUuidIfEditingFont() = 0;
    virtual optional<std::string> GetUuidIfCreatingFont() = 0;
};

std::unique_ptr<IImportPurchasedFontsController> MakeImportPurchasedFontsController();

// Every character reaches the font with its baseline here.
inline constexpr int kImportGlyphBaseline = 800;
inline constexpr int kImportLeftEdge = 50;
inline constexpr int kSaveDelayMilliseconds = 250;
inline constexpr double kSpacingWidthFactor = 0.4;
inline constexpr int kSpacingFallbackWidth = 100;

} // namespace QorSoftware::Lettering
