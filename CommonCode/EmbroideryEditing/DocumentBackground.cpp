/*
 * Turns a resource item into a background record and keeps one such record for a document. An item
 * passes through kind check, file lookup, decoding and encoding, and each stage that fails ends
 * the chain with its own status and no record. CDocumentBackground replaces its record only when a
 * new one was made, so a failed change leaves the old picture standing. Its accessors convert
 * between the record's stored units (tenths of a degree, 0.1 mm, alpha up to 255) and those of the
 * editor, and give zero or empty values without a record.
 */
#include "EmbroideryEditing/DocumentBackground.h"

#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/OSX/ImageIO.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace QorSoftware::EmbroideryEditing {

namespace {

// Tenths of a millimetre in an inch.
constexpr double kTenthsOfMmPerInch = 254.0;

// Truncated toward zero; nothing for values an int32 cannot hold (NaN, infinities).
optional<int32_t> TruncatedInt(double v)
{
    // The bounds lie one past the int32 ends and are excluded, because truncation brings fractions
    // back in: -2147483648.5 becomes -2147483648 and is accepted. The check must come before the
    // cast, which is undefined for a value that does not fit.
    if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0)
        return nullopt;
    return int32_t(v);
}

// A size field of a record that may come from a file: NaN reads 0, the rest is held
// to the int32 range.
int32_t TruncatedSize(float v)
{
    if (std::isnan(v))
        return 0;
    if (const auto t = TruncatedInt(v))
        return *t;
    // With NaN gone, only an infinity or a value too large gets here, so the sign alone picks the
    // end of the range.
    return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

// Gives the number stored in the record's Type. Type 2, fabric, is also what makes
// Qh4BackgroundFromQorResItem mark the record as tiled.
optional<uint8_t> BackgroundTypeOf(QorResources::KnownTypes kind)
{
    switch (kind) {
    case QorResources::GarmentBackground:
        return uint8_t(0);
    case QorResources::QuiltBlockBackground:
        return uint8_t(1);
    case QorResources::FabricBackground:
        return uint8_t(2);
    default:
        return nullopt;
    }
}

// The associated file of the key; empty when the item has none.
std::wstring OptionalFilePath(const QorResources::IItem& item, const char* key)
{
    // Only the not-found exception means the key is absent. Any other exception goes on to the
    // caller.
    try {
        return item.GetAssociatedFilePath(key);
    } catch (const QorResources::IItem::NotFoundException&) {
        return {};
    }
}

// The item's "dpiOverride" when it is a usable number; it stands in for the
// picture's own resolution on both axes.
optional<double> DpiOverride(const QorResources::IItem& item)
{
    const optional<std::string> text = item.GetStringOpt("dpiOverride");
    if (!text)
        return nullopt;
    double value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be the number: "300" gives 300, while "300dpi" stops before the end and
    // is refused. The finite test is needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc{} || end != last || !std::isfinite(value) || value <= 0)
        return nullopt;
    return value;
}

// The decoded picture encoded again: JPEG stays JPEG, everything else becomes PNG.
std::vector<uint8_t> Reencoded(Graphics::IImageIO& io, const Graphics::DIB_ARGB& dib)
{
    // Rows are passed as tightly packed, four bytes a pixel. Decoded has checked that the buffer
    // holds exactly width times height pixels, so call this only with a picture that passed it.
    const auto* pixels = reinterpret_cast<const uint8_t*>(dib.pixels.data());
    if (dib.format == Graphics::ImageFileFormat::Jpeg)
        return io.EncodedJpgBytesFromARGB(dib.width, dib.height, pixels, dib.width * 4, dib.premultiplied, {});
    // Stored again whenever one is chosen: quickly, the same pixels.
    Graphics::ImageIOParameters fast;
    fast.fastPng = true;
    return io.EncodedPngBytesFromARGB(dib.width, dib.height, pixels, dib.width * 4, dib.premultiplied, fast);
}

bool Decoded(Graphics::IImageIO& io, const std::wstring& path, Graphics::DIB_ARGB& dib)
{
    // The product is formed in size_t, so that large sides do not overflow a narrower type before
    // the comparison.
    return io.CreateDIBFromFilePath(path, dib) && dib.width > 0 && dib.height > 0 &&
           dib.pixels.size() == size_t(dib.width) * dib.height;
}

} // namespace

float BackgroundDpiOrDefault(double dpi)
{
    // The upper limit keeps the narrowing to float defined: 1e39 is a valid double but gives the
    // default instead.
    if (!std::isfinite(dpi) || dpi <= 0 || dpi > std::numeric_limits<float>::max())
        return kDefaultBackgroundDpi;
    return float(dpi);
}

libQh4::Qh4SizeF BackgroundRenderingSize(uint32_t width, uint32_t height, double dpiX, double dpiY)
{
    // Pixels over dots per inch gives inches, then tenths of a millimetre: 720 pixels at 72 dpi
    // are 10 inches, so 2540. The divisor cannot be zero, since BackgroundDpiOrDefault replaces
    // unusable values.
    return {float(width / double(BackgroundDpiOrDefault(dpiX)) * kTenthsOfMmPerInch),
            float(height / double(BackgroundDpiOrDefault(dpiY)) * kTenthsOfMmPerInch)};
}

BackgroundFromItem Qh4BackgroundFromQorResItem(const QorResources::IItem& item)
{
    const optional<uint8_t> type = BackgroundTypeOf(item.GetKnownType());
    if (!type)
        return {nullptr, EBackgroundStatus::NotABackground};
    // Each key on its own: a missing mask does not hide the resolution override.
    const std::wstring imagePath = OptionalFilePath(item, "image");
    const std::wstring maskPath = OptionalFilePath(item, "mask");
    const optional<double> dpiOverride = DpiOverride(item);
    if (imagePath.empty())
        return {nullptr, EBackgroundStatus::NoImage};

    const std::unique_ptr<Graphics::IImageIO> io = Graphics::MakeImageIO();
    if (!io)
        return {nullptr, EBackgroundStatus::NoImageReader};
    Graphics::DIB_ARGB image;
    if (!Decoded(*io, imagePath, image))
        return {nullptr, EBackgroundStatus::ImageUnreadable};
    Graphics::DIB_ARGB mask;
    const bool hasMask = !maskPath.empty();
    // A mask that is named but cannot be decoded fails the whole conversion. The picture is not
    // used without it.
    if (hasMask && !Decoded(*io, maskPath, mask))
        return {nullptr, EBackgroundStatus::MaskUnreadable};

    auto record = std::make_shared<libQh4::Background>();
    record->Type = *type;
    record->ImageData = Reencoded(*io, image);
    if (record->ImageData.empty())
        return {nullptr, EBackgroundStatus::EncodeFailed};
    if (hasMask) {
        record->MaskData = Reencoded(*io, mask);
        if (record->MaskData.empty())
            return {nullptr, EBackgroundStatus::EncodeFailed};
    }
    // A mask decides the format before the picture's own kind does: 3 with a mask, otherwise 2 for
    // JPEG and 1 for PNG. The last two must agree with the encoding that Reencoded picks.
    record->ImageFormat = hasMask ? 3 : image.format == Graphics::ImageFileFormat::Jpeg ? 2 : 1;
    record->ImageID = item.GetUUID();
    record->IsTiled = record->Type == 2 ? 1 : 0;
    record->Alpha = 255;
    // The two axes may differ when they come from the picture. A missing or zero resolution needs
    // no check here, as BackgroundRenderingSize falls back to the default.
    const double dpiX = dpiOverride ? *dpiOverride : image.dpiX;
    const double dpiY = dpiOverride ? *dpiOverride : image.dpiY;
    record->RenderingSize = BackgroundRenderingSize(image.width, image.height, dpiX, dpiY);
    return {std::move(record), EBackgroundStatus::Ok};
}

std::wstring CDocumentBackground::BackgroundUUID() const
{
    return m_record ? Utf8ToUtf16(m_record->ImageID) : std::wstring{};
}

bool CDocumentBackground::IsBackgrountTiled() const { return m_record && m_record->IsTiled == 1; }

bool CDocumentBackground::GetBackgroundImageData(std::vector<uint8_t>& image, std::vector<uint8_t>& mask) const
{
    if (!m_record)
        return false;
    image = m_record->ImageData;
    mask = m_record->MaskData;
    return true;
}

bool CDocumentBackground::SetBackground(const std::shared_ptr<libQh4::Background>& record)
{
    if (!record)
        return false;
    // The setters change the stored record in place, so sharing the caller's pointer would alter
    // the caller's record too.
    m_record = std::make_shared<libQh4::Background>(*record);
    return true;
}

EBackgroundStatus CDocumentBackground::SetBackgroundFromQorResPath(const std::wstring& path)
{
    const std::unique_ptr<QorResources::IItem> item = QorResources::MakeItemFromPath(path);
    // An item whose JSON node is empty counts as no item at all.
    if (!item || item->GetJsonNode().empty())
        return EBackgroundStatus::NoItem;
    BackgroundFromItem made = Qh4BackgroundFromQorResItem(*item);
    // The record is set only with status Ok, so every other status leaves m_record alone.
    if (made.record)
        m_record = std::move(made.record);
    return made.status;
}

EBackgroundStatus CDocumentBackground::SetBackground(const std::wstring& uuid)
{
    if (uuid.empty())
        return EBackgroundStatus::NoItem;
    // The folder names are copied while the settings are locked, so the search below needs neither
    // the lock nor the settings' own pointers. A folder that is not configured stays empty and is
    // skipped.
    std::wstring folders[2];
    {
        SettingsProvider::Singleton::Lock lock;
        const char* keys[2] = {"UsrBackgroundRootFolder", "SysBackgroundRootFolder"};
        for (int i = 0; i < 2; ++i)
            if (const wchar_t* folder = lock.get()->GetSystemFilePathW(keys[i]))
                folders[i] = folder;
    }
    const std::string id = Utf16ToUtf8(uuid);
    for (const std::wstring& folder : folders) {
        if (folder.empty())
            continue;
        // The first match settles the result, even when it cannot be converted: the system folder
        // is not tried after a broken user item. Any kind matches here, and an unsuitable one then
        // yields NotABackground.
        if (auto item = QorResources::FindItemWithUUIDAndType(folder, id, QorResources::Any)) {
            BackgroundFromItem made = Qh4BackgroundFromQorResItem(*item);
            if (made.record)
                m_record = std::move(made.record);
            return made.status;
        }
    }
    return EBackgroundStatus::NoItem;
}

float CDocumentBackground::BackgroundRotation() const { return m_record ? m_record->Rotation / 10.0f : 0.0f; }

bool CDocumentBackground::SetBackgroundRotation(float degrees)
{
    // Rotation is kept in whole tenths of a degree with the rest cut off: 45.25 becomes 452 and
    // reads back as 45.2.
    const optional<int32_t> tenths = TruncatedInt(degrees * 10.0f);
    if (!m_record || !tenths)
        return false;
    m_record->Rotation = uint16_t(*tenths);
    return true;
}

CommonTypes::PointI CDocumentBackground::BackgroundCenter() const
{
    if (!m_record)
        return {};
    return {m_record->ImageOffset.x, m_record->ImageOffset.y};
}

bool CDocumentBackground::OffsetBackground(short dx, short dy)
{
    if (!m_record)
        return false;
    // The sum is formed in int and cut to 16 bits, so it wraps at the ends: 32767 moved by 1
    // becomes -32768.
    m_record->ImageOffset.x = int16_t(uint16_t(m_record->ImageOffset.x + dx));
    m_record->ImageOffset.y = int16_t(uint16_t(m_record->ImageOffset.y + dy));
    return true;
}

CommonTypes::SizeI CDocumentBackground::BackgroundSize() const
{
    if (!m_record)
        return {};
    // Fractions of 0.1 mm are dropped, so 2539.9 reads as 2539.
    return {TruncatedSize(m_record->RenderingSize.cx), TruncatedSize(m_record->RenderingSize.cy)};
}

float CDocumentBackground::BackgroundAlpha() const { return m_record ? m_record->Alpha / 255.0f : 0.0f; }

bool CDocumentBackground::SetBackgroundAlph(float alpha)
{
    // Truncation makes the round trip inexact: 0.5 gives 127.5, is stored as 127 and reads back as
    // about 0.498.
    const optional<int32_t> value = TruncatedInt(alpha * 255.0f);
    if (!m_record || !value)
        return false;
    m_record->Alpha = uint8_t(*value);
    return true;
}

std::shared_ptr<libQh4::Background> CDocumentBackground::CloneBackground() const
{
    // The copy is independent, so a caller may keep or change it while the document goes on
    // editing its own.
    return m_record ? std::make_shared<libQh4::Background>(*m_record) : nullptr;
}

CommonTypes::PointF GetTiltingRotateHandlerPosition(const CommonTypes::PointF& centre, float angle, float zoom)
{
    // The degree factor the handle has always been placed with.
    constexpr double kDegreesToRadians = 0.017453292522222223;
    // Dividing by the zoom keeps the distance the same on screen: the radius is 30 / zoom design
    // units, so 15 units at zoom 2. Angle 0 lies along positive x and 90 along positive y. The
    // zoom must not be zero.
    const float unit = 2.0f / zoom;
    const float r = unit * 15.0f;
    const double theta = double(angle) * kDegreesToRadians;
    return {centre.x + r * float(std::cos(theta)), centre.y + r * float(std::sin(theta))};
}

} // namespace QorSoftware::EmbroideryEditing
