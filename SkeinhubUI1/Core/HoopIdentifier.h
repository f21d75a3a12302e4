#pragma once
// The hoop a document carries, as the user-interface code holds it: one dictionary
// (catalogue id, orientation, size in 0.1 mm as turned, the machine or group it was
// picked under, the catalogue's hoop type) that is also its stored form, with the
// conversions to the catalogue's hoop reference, names, size texts and drawing through
// the catalogue.
#include "Databases/HoopCatalogue.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/Value.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/ImageRep.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

// The dictionary keys.
inline constexpr const char* kHoopIdKey = "hoopId";
inline constexpr const char* kHoopOrientationKey = "orientation";
inline constexpr const char* kHoopWidthKey = "hoopWidth";
inline constexpr const char* kHoopHeightKey = "hoopHeight";
inline constexpr const char* kHoopUIHintKey = "uiHint";
inline constexpr const char* kHoopTypeKey = "type";

// What drawing without a catalogue or dictionary logs (it draws nothing).
inline constexpr const char* kHoopIdentifierBadDrawName = "net.qorsoftware.errors.qorhoopidentifier.baddraw";
inline constexpr const char* kHoopIdentifierBadDrawReason =
    "You must set a self.database and self.dictionary in QORHoopIdentifier";

// Sizes beyond this (10 m, in 0.1 mm) are no hoop.
inline constexpr double kMaxHoopSize = 100000.0;
// The margins round a hoop drawn from its size alone: the picture's rectangle and size.
inline constexpr double kHoopRectMargin = 600.0;
inline constexpr double kHoopSizeMargin = 500.0;

class __attribute__((visibility("default"))) QORHoopIdentifier {
public:
    using Value = QorPlatform::Foundation::Value;
    using Dictionary = QorPlatform::Foundation::ValueDictionary;
    using IDatabase = QorSoftware::Hoops::IDatabase;

    QORHoopIdentifier() = default;

    // The general factory: width and height as turned (numbers), a nil hint stores none.
    static std::shared_ptr<QORHoopIdentifier> hoopWithIdentifier(const char* hoopId, bool isNatural,
                                                                 const Value& rotatedWidth, const Value& rotatedHeight,
                                                                 const Value& uiHint, const IDatabase* database);
    // Sized from the catalogue; null when it does not know the id (or there is none).
    static std::shared_ptr<QORHoopIdentifier> hoopWithIdentifier(const char* hoopId, bool isNatural,
                                                                 const IDatabase* database);
    // A natural hoop of the entered size (0.1 mm) with the process-wide catalogue.
    static std::shared_ptr<QORHoopIdentifier> enterSizeHoopWithWidth(int width, int height);
    // The first "UniLarge2", else "UniStandard1", else any hoop in catalogue order; null
    // for a catalogue without hoops.
    static std::shared_ptr<QORHoopIdentifier> defaultHoopWithDatabase(const IDatabase* database);
    // The editors' hoop of a new document when none is stored: the catalogue's
    // `preferredId` turned, else defaultHoopWithDatabase; null without a catalogue.
    static std::shared_ptr<QORHoopIdentifier> defaultHoopPreferring(const char* preferredId, const IDatabase* database);
    static std::shared_ptr<QORHoopIdentifier> hoopFromHoopRef(const QorSoftware::Hoops::HoopRef& ref,
                                                              const IDatabase* database);
    // Always an identifier; an empty one when the bytes are unreadable.
    static std::shared_ptr<QORHoopIdentifier> hoopIdentifierWithData(std::span<const uint8_t> data,
                                                                     const IDatabase* database);
    // The colour lightened halfway to white at alpha 0.8, for overlap areas.
    static QorPlatform::Graphics::Color overlapBrushForColor(QorPlatform::Graphics::Color colour, float imageScale);

    Value dictionaryValueForKey(const std::string& key) const;
    // Nil removes the key.
    void setDictionaryValue(const Value& value, const std::string& key);
    void replaceDictionary(Dictionary dictionary);
    const Dictionary& dictionary() const { return m_dictionary; }

    // A keyed archive of the dictionary.
    std::vector<uint8_t> data() const;
    // False, and nothing changed, for empty or unreadable bytes and for a dictionary
    // that is no hoop (see IsUsable).
    bool setFromData(std::span<const uint8_t> data);

    std::shared_ptr<QORHoopIdentifier> copy() const;
    std::string description() const;

    // Empty when missing.
    std::string hoopId() const;
    // A missing orientation reads as rotated.
    bool isNatural() const;
    bool isVertical() const { return isNatural(); }
    bool isRotated90() const { return !isNatural(); }
    // Width and height as stored (0 for what is no number), and as the hoop is used.
    QorPlatform::Graphics::SizeF rawHoopSize() const;
    QorPlatform::Graphics::SizeF hoopSize() const;
    // The area a picture of the hoop covers, in 0.1 mm.
    QorPlatform::Graphics::SizeF hoopGraphicSize() const;
    QorSoftware::CommonTypes::RectI hoopGraphicRect() const;

    // Same class, then id, orientation, width and height by value; hint, type and
    // catalogue take no part.
    bool isEqual(const QORHoopIdentifier* other) const;
    bool isEqualToHoop(const QORHoopIdentifier& other) const;
    friend bool operator==(const QORHoopIdentifier& a, const QORHoopIdentifier& b) { return a.isEqualToHoop(b); }
    std::size_t hash() const;

    // With the process-wide catalogue, not this identifier's.
    QorSoftware::Hoops::HoopRef getHoopRef() const;
    QorSoftware::optional<std::string> getHoopGroupAllowingHoopUIHintReturn(bool allowUIHint) const;
    // "group - hoop - orientation"; "???" without a catalogue, empty for no hoop.
    std::string prettyName(unsigned maxHoopGroupLength, unsigned maxHoopNameLength, bool isMetric) const;

    // Into the current graphics context: fitted into the rectangle, or in hoop
    // coordinates with the pen width for the zoom.
    void drawInRect(QorPlatform::Graphics::RectF rect) const;
    void drawHoopForDrawType(int drawType, float zoomScale) const;

    const IDatabase* database() const { return m_database; }
    void setDatabase(const IDatabase* database) { m_database = database; }

    // Id a non-empty text, width and height numbers above 0 and within 10 m, orientation
    // missing, 0 or 1, hint and type texts when present: a dictionary that names a hoop.
    static bool IsUsable(const Dictionary& dictionary);
    bool IsUsable() const { return IsUsable(m_dictionary); }

private:
    // Catalogue lookups that a broken catalogue cannot turn into an exception.
    std::vector<QorSoftware::Hoops::Hoop> FindHoops(const std::string& id) const;
    bool CanDraw() const;

    Dictionary m_dictionary;
    const IDatabase* m_database = nullptr; // not owned; outlives the identifier
};

namespace QorSoftware::Hoops {
// The catalogue the user-interface code reads: a test catalogue when one is installed,
// else the process-wide one; null (with a log line) when that cannot be made.
__attribute__((visibility("default"))) std::shared_ptr<const IDatabase> UserInterfaceHoopCatalogue();

// The catalogue's name of the hoop in millimetres or inches; empty when unknown.
__attribute__((visibility("default"))) std::string MakeHoopName(const QORHoopIdentifier* identifier,
                                                                signed char metric);
// "w x h" in the unit, with " - Orientation: Vertical|Horizontal" when asked.
__attribute__((visibility("default"))) std::string MakeHoopInfo(const QORHoopIdentifier* identifier,
                                                                signed char metric, signed char orientation);
// A flipped picture of the hoop's graphic rectangle drawn from a copy of the identifier
// whenever it is shown; an empty picture without an identifier.
__attribute__((visibility("default"))) std::shared_ptr<QorPlatform::Graphics::Image>
MakeHoopPreviewImage(const QORHoopIdentifier* identifier);

struct HoopForDraw {
    double width = 0;
    double height = 0;
    HoopOrientation orientation = HoopOrientation::Natural;
};
// The size as used; the enter-size hoop is always drawn natural.
HoopForDraw GetHoopForDraw(const QORHoopIdentifier& identifier);

} // namespace QorSoftware::Hoops
