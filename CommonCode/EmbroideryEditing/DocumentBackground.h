#pragma once
// The picture behind a document's designs: the container's background record, made
// from a resource item (picture, optional mask) or taken from an opened file, and the
// accessors in editing units. The document holds one and tells its view of changes.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/QorResources/QorResourceItem.h"
#include "Qh4/IO/chunks/InfoRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The resolution taken for a picture that records none (or a zero, negative or
// unusable one): the codec's own default, so a picture without density shows at the
// size every other reader of it gives.
constexpr float kDefaultBackgroundDpi = 72.0f;

enum class EBackgroundStatus : int32_t {
    Ok = 0,
    NoItem,           // no resource item at the path or with the UUID
    NotABackground,   // the item's kind gives no background
    NoImage,          // the item names no picture file
    NoImageReader,    // the platform offers no picture codec
    ImageUnreadable,  // the picture file is missing, truncated, corrupt or too large
    MaskUnreadable,   // the same for the mask file
    EncodeFailed,     // the decoded picture could not be encoded again
};

// The resolution itself when usable, else kDefaultBackgroundDpi.
float BackgroundDpiOrDefault(double dpi);

// Size on the fabric in 0.1 mm of a picture of that many pixels at those resolutions.
libQh4::Qh4SizeF BackgroundRenderingSize(uint32_t width, uint32_t height, double dpiX, double dpiY);

struct BackgroundFromItem {
    std::shared_ptr<libQh4::Background> record; // empty unless status is Ok
    EBackgroundStatus status = EBackgroundStatus::NoItem;
};

// The background record of a resource item (fabric, garment or quilt-block
// background). The picture is kept as PNG or JPEG: a picture of another kind (TIFF)
// is stored as PNG, which loses nothing.
BackgroundFromItem Qh4BackgroundFromQorResItem(const QorResources::IItem& item);

class CDocumentBackground {
public:
    bool HasBackground() const { return m_record != nullptr; }
    std::wstring BackgroundUUID() const;
    bool IsBackgrountTiled() const;
    // False, leaving both vectors as they were, without a background.
    bool GetBackgroundImageData(std::vector<uint8_t>& image, std::vector<uint8_t>& mask) const;

    // Stores a copy; an empty pointer changes nothing and gives false.
    bool SetBackground(const std::shared_ptr<libQh4::Background>& record);
    // Every failure leaves the current background as it was.
    EBackgroundStatus SetBackgroundFromQorResPath(const std::wstring& path);
    // The item with that UUID below the user background folder, else the system one.
    EBackgroundStatus SetBackground(const std::wstring& uuid);
    void DeleteBackground() { m_record.reset(); }

    // The setters below change nothing without a background and then give false.
    float BackgroundRotation() const;
    bool SetBackgroundRotation(float degrees);
    CommonTypes::PointI BackgroundCenter() const;
    bool OffsetBackground(short dx, short dy);
    CommonTypes::SizeI BackgroundSize() const;
    float BackgroundAlpha() const;
    bool SetBackgroundAlph(float alpha);

    std::shared_ptr<libQh4::Background> CloneBackground() const;

private:
    std::shared_ptr<libQh4::Background> m_record;
};

} // namespace QorSoftware::EmbroideryEditing
