/*
 * Holds one material choice, that is a kind and the settings of that kind, and turns it into image
 * file bytes from which the preview, the tile size and the written-back record are made. The
 * setters of the choice store their value and restart a one-shot timer; when it fires, the bytes
 * are decoded, quick colours and fabrics are drawn tiled, and the preview handler runs. The
 * delayed preview needs a model that is already owned by a shared pointer, because the timer
 * reaches it through a weak one. Fabric bytes come from the record or are read from the fabric
 * library and cached.
 */
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"

#include "Fundamentals/TextConversions.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/PlatformImageBridge.h"
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "Graphics/Textures/Textures.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

using namespace QorPlatform;
using QorSoftware::CommonTypes::SizeF;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;

namespace {

// Archive keys of a swatch.
constexpr const char* kKindKey = "ASMSelectedAppliqueType";
constexpr const char* kColourKey = "ASMSelectedQuickColor";
constexpr const char* kTextureKey = "ASMSelectedQuickTexture";
constexpr const char* kAngleKey = "ASMFabricAngle";
constexpr const char* kUUIDKey = "ASMFabricUUID";
constexpr const char* kPictureKey = "ASMAppliquePicture";
// Larger previews are not drawn (a view of absurd bounds).
constexpr double kMaxPreviewSide = 4096;

// Rounds to the nearest byte, so 250 shown as 250/255 comes back as 250, and 0.5 (127.5) becomes
// 128. Non-finite input is caught first because clamp lets a NaN through and lround has no defined
// result for it.
uint8_t ColourByte(double component)
{
    if (!std::isfinite(component))
        return 0;
    return uint8_t(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

// The file's bytes when it is a regular file of at most `limit` bytes.
AppliqueSelectionModel::Bytes ReadSmallFile(const std::string& path, size_t limit)
{
    // Opening at the end makes tellg give the file's size; the read position is moved back to the
    // start before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const auto size = in.tellg();
    // A failed tellg gives -1, so the sign is tested before the cast to an unsigned type. An empty
    // file counts as no file.
    if (size <= 0 || uint64_t(size) > limit)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // A short read gives null instead of a buffer whose tail is still zeros.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// Gives null for an empty identifier, for an unknown fabric and for a lookup that throws, so
// callers have a single "no fabric" result to handle.
std::unique_ptr<QorSoftware::QorResources::IItem> FindFabric(const std::string& uuid)
{
    if (uuid.empty())
        return nullptr;
    try {
        return QorSoftware::CQorBackgroundEnumerator::FindItemByUUIDAndType(QorSoftware::ExpandUtf8(uuid),
                                                                            QorSoftware::CQorBackgroundEnumerator::Fabrics);
    } catch (const std::exception& e) {
        Foundation::Log("AppliqueSelectionModel - fabric lookup failed: %s\n", e.what());
        return nullptr;
    }
}

// The picture's size in pixels, read within the picture reader's limits; none for bytes
// that are not a picture.
std::optional<SizeF> PictureSize(const AppliqueSelectionModel::Bytes& bytes)
{
    // The picture reader takes a 32-bit length; a larger buffer has to be refused before the cast
    // below would cut its size down.
    if (!bytes || bytes->empty() || bytes->size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    QorSoftware::Graphics::DIB_ARGB dib;
    if (!QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes->data(), uint32_t(bytes->size()), dib) ||
        dib.width == 0 || dib.height == 0)
        return std::nullopt;
    return SizeF{float(dib.width), float(dib.height)};
}

bool IsUsableSize(const SizeF& s)
{
    return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0;
}

} // namespace

// The 1 by 1 rendering size stands for "no real size known": the window controller takes a
// record's size as an override only when its width is over 1.
AppliqueData AppliqueSelectionModel::NewAppliqueData()
{
    AppliqueData data;
    data.type = AppliqueType::QuickApplique;
    data.quickAppliqueColor = {250, 250, 240};
    data.quickAppliqueTexture = AppliqueData::TextureType::Aida;
    data.renderingSize = {1.0f, 1.0f};
    return data;
}

// Only the settings of the record's own kind are taken over; the others keep their member
// defaults. A record of an unknown kind leaves m_kind at kNone, and its type survives in m_data
// for GetAppliqueData to hand back.
AppliqueSelectionModel::AppliqueSelectionModel(const AppliqueData& data, std::optional<SizeF> imageRenderingSizeOverride)
    : m_data(data)
{
    // An override with a zero, negative or non-finite side is dropped, so TileRenderingSize falls
    // back to the picture's own size.
    if (imageRenderingSizeOverride && IsUsableSize(*imageRenderingSizeOverride))
        m_override = imageRenderingSizeOverride;
    switch (data.type) {
    case AppliqueType::FabricApplique:
        m_kind = kFabric;
        // The record counts tenths of a degree: 455 is shown as 46 degrees, while m_recordRotation
        // keeps the 455 so that an untouched angle is written back exactly.
        m_angle = std::lround(data.rotation / 10.0);
        m_recordRotation = data.rotation;
        m_uuid = data.fabricUUID;
        // A picture carried by the record fills the cache, so a fabric that is not in this library
        // can still be drawn.
        if (data.imageData && !data.imageData->empty())
            m_fabricPicture = data.imageData;
        break;
    case AppliqueType::PictureApplique:
        m_kind = kPicture;
        if (data.imageData && !data.imageData->empty())
            m_picture = data.imageData;
        break;
    case AppliqueType::CutOutApplique:
        m_kind = kCutout;
        break;
    case AppliqueType::QuickApplique:
        m_kind = kQuickColor;
        m_texture = int64_t(data.quickAppliqueTexture);
        m_color = data.quickAppliqueColor;
        break;
    default:
        break;
    }
}

// Delegating first gives the members their defaults, and the colour keeps its default when its key
// is absent. The tenths of the rotation are not archived, so a decoded angle is in whole degrees.
// For a fabric, rebuilding m_data at the end can read the fabric library.
AppliqueSelectionModel::AppliqueSelectionModel(Foundation::KeyedUnarchiver& coder)
    : AppliqueSelectionModel(NewAppliqueData())
{
    m_kind = coder.DecodeInt64(kKindKey);
    if (coder.ContainsValueForKey(kColourKey)) {
        const auto c = coder.DecodeColour(kColourKey);
        m_color = {ColourByte(c.red), ColourByte(c.green), ColourByte(c.blue)};
    }
    m_texture = coder.DecodeInt64(kTextureKey);
    m_angle = coder.DecodeInt64(kAngleKey);
    m_uuid = coder.DecodeString(kUUIDKey);
    if (auto picture = coder.DecodeBytes(kPictureKey); !picture.empty())
        m_picture = std::make_shared<const std::vector<uint8_t>>(std::move(picture));
    // The record a swatch is made from again says its kind.
    m_data = GetAppliqueData();
}

// The timer's callback holds the model only weakly and would find nothing after this; invalidating
// it drops the pending firing as well.
AppliqueSelectionModel::~AppliqueSelectionModel()
{
    if (m_timer)
        m_timer->Invalidate();
}

// The names here are the ones used in the window's key paths and in the SetObserved calls, so they
// have to change together. The four kind flags and printSheetControlsAreDisabled have no setter;
// the dependent keys make observers read them again when the kind changes, without which enabled
// states would go stale.
void AppliqueSelectionModel::Describe(Foundation::ClassBuilder<AppliqueSelectionModel>& c)
{
    c.Property("selectedAppliqueType", &AppliqueSelectionModel::SelectedAppliqueType,
               &AppliqueSelectionModel::SetSelectedAppliqueType)
        .Property("appliqueTypeQuick", &AppliqueSelectionModel::AppliqueTypeQuick)
        .Property("appliqueTypeFabric", &AppliqueSelectionModel::AppliqueTypeFabric)
        .Property("appliqueTypePicture", &AppliqueSelectionModel::AppliqueTypePicture)
        .Property("appliqueTypeCutout", &AppliqueSelectionModel::AppliqueTypeCutout)
        .Property("printSheetControlsAreDisabled", &AppliqueSelectionModel::PrintSheetControlsAreDisabled)
        .Property("selectedQuickColor", &AppliqueSelectionModel::QuickColour, &AppliqueSelectionModel::SetQuickColour)
        .Property("selectedQuickTexture", &AppliqueSelectionModel::SelectedQuickTexture,
                  &AppliqueSelectionModel::SetSelectedQuickTexture)
        .Property("fabricAngle", &AppliqueSelectionModel::FabricAngle, &AppliqueSelectionModel::SetFabricAngle)
        .Property("fabricUUID", &AppliqueSelectionModel::FabricUUID, &AppliqueSelectionModel::SetFabricUUID)
        .DependentKeys("appliqueTypeQuick", {"selectedAppliqueType"})
        .DependentKeys("appliqueTypeFabric", {"selectedAppliqueType"})
        .DependentKeys("appliqueTypePicture", {"selectedAppliqueType"})
        .DependentKeys("appliqueTypeCutout", {"selectedAppliqueType"})
        .DependentKeys("printSheetControlsAreDisabled", {"selectedAppliqueType"});
}

// The preview is asked for after Make has returned, not in the constructor: until a shared pointer
// owns the model, weak_from_this is expired and UpdatePreviewImage schedules nothing.
std::shared_ptr<AppliqueSelectionModel> AppliqueSelectionModel::InitWithAppliqueData(const AppliqueData& data,
                                                                                     bool immediateImageUpdate,
                                                                                     std::optional<SizeF> override)
{
    auto model = Foundation::Make<AppliqueSelectionModel>(data, override);
    if (immediateImageUpdate)
        model->UpdatePreviewImageNow();
    else
        model->UpdatePreviewImage();
    return model;
}

// Writes the settings of all kinds, not just the current one. The override, the cached fabric
// picture and the record's tenths are left out, so a fabric swatch finds its picture again through
// its identifier.
void AppliqueSelectionModel::EncodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.EncodeInt64(m_kind, kKindKey);
    coder.EncodeColour(QuickColour(), kColourKey);
    coder.EncodeInt64(m_texture, kTextureKey);
    coder.EncodeInt64(m_angle, kAngleKey);
    coder.EncodeString(m_uuid, kUUIDKey);
    if (m_picture)
        coder.EncodeBytes(*m_picture, kPictureKey);
}

// The settings of the other kinds stay as they are, so switching from fabric to picture and back
// brings the same fabric and angle again.
void AppliqueSelectionModel::SetSelectedAppliqueType(int64_t kind)
{
    Foundation::SetObserved(*this, "selectedAppliqueType", m_kind, kind);
    UpdatePreviewImage();
}

void AppliqueSelectionModel::SetSelectedQuickColor(AppliqueData::RGB c)
{
    Foundation::SetObserved(*this, "selectedQuickColor", m_color, c);
    UpdatePreviewImage();
}

Foundation::Colour AppliqueSelectionModel::QuickColour() const
{
    return {m_color.red / 255.0, m_color.green / 255.0, m_color.blue / 255.0, 1.0};
}

void AppliqueSelectionModel::SetQuickColour(const Foundation::Colour& c)
{
    // Nearest bytes, so that a colour shown and set back is the same colour.
    SetSelectedQuickColor({ColourByte(c.red), ColourByte(c.green), ColourByte(c.blue)});
}

void AppliqueSelectionModel::SetSelectedQuickTexture(int64_t t)
{
    Foundation::SetObserved(*this, "selectedQuickTexture", m_texture, t);
    UpdatePreviewImage();
}

void AppliqueSelectionModel::SetFabricAngle(int64_t degrees)
{
    Foundation::SetObserved(*this, "fabricAngle", m_angle, degrees);
    // From here on the rotation is written as whole degrees times ten. Without the reset, an angle
    // changed to 90 would still be written as the record's old 455.
    m_recordRotation.reset();
    UpdatePreviewImage();
}

void AppliqueSelectionModel::SetFabricUUID(std::string uuid)
{
    // The cached picture belongs to the old identifier, and the comparison has to come before
    // SetObserved overwrites it. Setting the same identifier again keeps the cache, which may be
    // the only copy when the library lacks the fabric.
    if (uuid != m_uuid)
        m_fabricPicture.reset();
    Foundation::SetObserved(*this, "fabricUUID", m_uuid, std::move(uuid));
    UpdatePreviewImage();
}

// The picture is not an observed property; listeners notice the change through the preview handler
// once the new preview is rendered. Null removes the picture.
void AppliqueSelectionModel::SetAppliquePicture(Bytes bytes)
{
    m_picture = std::move(bytes);
    UpdatePreviewImage();
}

bool AppliqueSelectionModel::FabricLibraryHasFabric(const std::string& uuid)
{
    return FindFabric(uuid) != nullptr;
}

// The cached picture wins over the library. A failed lookup or read leaves the cache null, so the
// next call tries again and finds a fabric added in the meantime.
AppliqueSelectionModel::Bytes AppliqueSelectionModel::FabricPicture() const
{
    if (m_fabricPicture || m_uuid.empty())
        return m_fabricPicture;
    auto item = FindFabric(m_uuid);
    if (!item)
        return nullptr;
    std::string path;
    try {
        path = QorSoftware::Utf16ToUtf8(item->GetAssociatedFilePath("image"));
    } catch (const std::exception&) {
        return nullptr;
    }
    m_fabricPicture = ReadSmallFile(path, kMaxFabricFileBytes);
    return m_fabricPicture;
}

// The view is held weakly; once it is gone the preview falls back to the default side. A new view
// can mean a new size, hence the new rendering.
void AppliqueSelectionModel::SetPreviewImageControl(const std::shared_ptr<AppKit::View>& view)
{
    m_previewControl = view;
    UpdatePreviewImage();
}

// Each call throws away the pending timer and starts a new one: changes at 0, 0.1 and 0.15 s give
// one rendering at about 0.35 s.
void AppliqueSelectionModel::UpdatePreviewImage()
{
    if (m_timer)
        m_timer->Invalidate();
    m_timer.reset();
    // Inside a constructor, or for a model no shared pointer owns, there is nothing the callback
    // could lock later, so no timer is started.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    if (weak.expired())
        return;
    // The model owns the timer and the timer owns this callback; a strong reference here would
    // close a cycle and keep the model alive until the firing.
    m_timer = Foundation::Timer::Scheduled(kPreviewDelay, false, [weak](Foundation::Timer&) {
        if (auto self = std::static_pointer_cast<AppliqueSelectionModel>(weak.lock()))
            self->UpdatePreviewImageNow();
    });
}

bool AppliqueSelectionModel::PreviewIsPending() const { return m_timer && m_timer->IsValid(); }

// Goes through the encoded bytes for each kind, a quick colour's PNG included, so the preview
// shows the same picture that GetAppliqueData writes into the record.
std::shared_ptr<Graphics::Image> AppliqueSelectionModel::GetAppliqueNSImage() const
{
    const Bytes bytes = GetAppliqueImage();
    if (!bytes || bytes->empty() || bytes->size() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    QorSoftware::Graphics::DIB_ARGB dib;
    if (!QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes->data(), uint32_t(bytes->size()), dib) ||
        dib.width == 0 || dib.height == 0)
        return nullptr;
    auto image = std::make_shared<Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromARGB(*image, dib.width, dib.height, dib.pixels.data(), dib.premultiplied,
                                                QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}

void AppliqueSelectionModel::UpdatePreviewImageNow()
{
    // Set while CopyPropertiesFrom is halfway through, when the kind and its settings may not yet
    // belong together.
    if (m_updateLock)
        return;
    // An immediate rendering replaces the pending one; otherwise the same preview would be drawn a
    // second time.
    if (m_timer)
        m_timer->Invalidate();
    m_timer.reset();
    // This empty 0 by 0 image stays when nothing can be drawn, and the window controller reads its
    // zero size as "no preview".
    auto preview = std::make_shared<Graphics::Image>(Graphics::SizeF{0, 0});
    double w = kDefaultPreviewSide, h = kDefaultPreviewSide;
    if (auto view = m_previewControl.lock()) {
        w = std::trunc(view->Bounds().size.width);
        h = std::trunc(view->Bounds().size.height);
    }
    // Tested before the casts to int32_t below, for which a NaN or a huge side would be out of
    // range. A side under one point has no pixel to draw.
    const bool drawable = std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 && w <= kMaxPreviewSide && h <= kMaxPreviewSide;
    if (drawable && (m_kind == kQuickColor || m_kind == kFabric)) {
        auto material = GetAppliqueNSImage();
        // A fabric tile of a given real size is drawn at that size in points.
        if (material && m_kind == kFabric && m_override)
            material->SetSize(Graphics::SizeF{m_override->width * kPointsPerTenth, m_override->height * kPointsPerTenth});
        // Four samples of 8 bits make 32 bits a pixel, and a row takes 4 bytes times the width:
        // 400 bytes for the default side of 100.
        auto bitmap = material ? Graphics::BitmapImageRep::Create(int32_t(w), int32_t(h), 8, 4, true, false,
                                                                  Graphics::ColorSpaceName::CalibratedRGB, 0, 4 * int32_t(w), 32)
                               : nullptr;
        auto context = bitmap ? Graphics::GraphicsContext::WithBitmapImageRep(bitmap) : nullptr;
        if (context) {
            {
                // The inner block ends the current-context scope before the bitmap is put into an
                // image.
                const Graphics::CurrentContextScope current(context);
                context->SaveState();
                if (m_kind == kFabric) // the fabric is laid out top down
                    context->ConcatTransform(Graphics::AffineMatrix::Scaling(1, -1).Then(Graphics::AffineMatrix::Translation(0, h)));
                QorHelpers::DrawTiledInRect(*material, Graphics::RectF{0, 0, w, h},
                                            m_kind == kFabric ? float(m_angle) : 0.0f);
                context->RestoreState();
                context->Flush();
            }
            bitmap->SetSize(Graphics::SizeF{w, h});
            preview = std::make_shared<Graphics::Image>(Graphics::SizeF{w, h});
            preview->AddRepresentation(bitmap);
        }
    } else if (drawable && m_kind == kPicture) {
        // A picture is shown whole and untiled at its own size; fitting it is left to the view. If
        // it cannot be decoded, the empty image stays.
        if (auto picture = GetAppliqueNSImage())
            preview = std::move(picture);
    }
    // Stored before the handler runs, because the handler reads it through PreviewImage. The
    // handler also runs for an empty preview, which is how a cut-out gets its OK button enabled.
    m_preview = std::move(preview);
    if (m_previewChanged)
        m_previewChanged();
}

// The one source of material bytes for the preview, the tile size and the record. A quick colour
// is generated and encoded anew on each call; fabric and picture bytes are shared, not copied.
AppliqueSelectionModel::Bytes AppliqueSelectionModel::GetAppliqueImage() const
{
    switch (m_kind) {
    case kQuickColor: {
        QorSoftware::Graphics::CColourMap32bit tile;
        // Red goes into the lowest byte: the default colour 250, 250, 240 becomes 0xF0FAFA.
        const uint32_t bgr = uint32_t(m_color.red) | uint32_t(m_color.green) << 8 | uint32_t(m_color.blue) << 16;
        const auto texture = m_texture >= 0 && m_texture < kTextureCount ? QorSoftware::Graphics::FabricTypes(m_texture)
                                                                         : QorSoftware::Graphics::FabricTypes(0);
        QorSoftware::Graphics::MakeTexture(tile, bgr, texture);
        const auto size = tile.GetSize();
        if (size.width <= 0 || size.height <= 0)
            return nullptr;
        auto png = QorSoftware::Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
            uint32_t(size.width), uint32_t(size.height), reinterpret_cast<const uint8_t*>(tile.GetData()),
            uint32_t(size.width) * 4, false, {});
        if (png.empty())
            return nullptr;
        return std::make_shared<const std::vector<uint8_t>>(std::move(png));
    }
    case kFabric:
        return FabricPicture();
    case kPicture:
        return m_picture;
    default:
        return nullptr;
    }
}

std::optional<SizeF> AppliqueSelectionModel::TileRenderingSize() const
{
    std::optional<SizeF> size;
    if (m_override) {
        size = m_override;
    } else if (auto pixels = PictureSize(GetAppliqueImage())) {
        // 254 tenths per inch over 72 points per inch is about 3.53, so a picture 288 pixels wide
        // gives a tile of 1016 tenths, or 101.6 mm.
        const float scale = kTenthsPerInch / kPointsPerInch;
        size = SizeF{pixels->width * scale, pixels->height * scale};
    }
    // Past this point the sides are raised separately: 20 by 288 pixels give about 70.6 by 1016
    // tenths, returned as 100 by 1016, so the proportions can change.
    if (!size)
        return std::nullopt;
    // A 0.1 mm tile would be drawn millions of times on a page.
    return SizeF{std::max(size->width, kMinTileTenths), std::max(size->height, kMinTileTenths)};
}

AppliqueData AppliqueSelectionModel::GetAppliqueData() const
{
    // Starting from the kept record lets fields this model does not handle pass through unchanged.
    AppliqueData data = m_data;
    switch (m_kind) {
    case kQuickColor: data.type = AppliqueType::QuickApplique; break;
    case kFabric: data.type = AppliqueType::FabricApplique; break;
    case kPicture: data.type = AppliqueType::PictureApplique; break;
    case kCutout: data.type = AppliqueType::CutOutApplique; break;
    default: break;
    }
    data.quickAppliqueTexture = AppliqueData::TextureType(uint8_t(m_texture));
    data.quickAppliqueColor = m_color;
    data.rotation = m_recordRotation ? *m_recordRotation : uint16_t(m_angle * 10);
    data.fabricUUID = m_uuid;
    if (auto image = GetAppliqueImage()) {
        // A texture is written as PNG; a fabric or picture keeps its own file's format.
        const auto format = QorSoftware::Graphics::RecogniseImageFileFormat(image->data(), image->size());
        if (format == QorSoftware::Graphics::ImageFileFormat::Png)
            data.imageType = AppliqueData::ImageType::Png;
        else if (format == QorSoftware::Graphics::ImageFileFormat::Jpeg)
            data.imageType = AppliqueData::ImageType::Jpeg;
        data.imageData = std::move(image);
        // Only a fabric's tile size goes into the record; the other kinds keep the rendering size
        // the record already had.
        if (m_kind == kFabric)
            if (auto tile = TileRenderingSize())
                data.renderingSize = *tile;
    } else {
        // Without this a cut-out would still carry the picture of the material chosen before it.
        data.imageData.reset();
    }
    return data;
}

// Compares only what the current kind uses, so two fabrics may differ in their hidden colour and
// still be equal. Angles count in whole degrees: records of 455 and 460 tenths both show 46 and
// match. A picture is unequal even to itself.
bool AppliqueSelectionModel::PropertiesAreEqual(const AppliqueSelectionModel& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case kCutout: return true;
    case kFabric: return m_angle == other.m_angle && m_uuid == other.m_uuid;
    case kQuickColor: return m_color == other.m_color && m_texture == other.m_texture;
    default: return false;
    }
}

// Takes over the choice but not the other model's record or tile size override. The setters run as
// usual, so bound controls follow, and the lock holds off any immediate rendering until all values
// are in.
void AppliqueSelectionModel::CopyPropertiesFrom(const AppliqueSelectionModel& other)
{
    if (PropertiesAreEqual(other))
        return;
    m_updateLock = true;
    SetSelectedAppliqueType(other.m_kind);
    SetSelectedQuickColor(other.m_color);
    SetSelectedQuickTexture(other.m_texture);
    SetFabricAngle(other.m_angle);
    SetFabricUUID(other.m_uuid);
    // SetFabricUUID has dropped the cache if the fabric changed; taking the other model's picture
    // saves a library read and works for a fabric the library lacks.
    if (!m_fabricPicture)
        m_fabricPicture = other.m_fabricPicture;
    SetAppliquePicture(other.m_picture);
    m_updateLock = false;
    UpdatePreviewImage();
}

// The first swatch is a new model made from the record, so later edits of the chosen model do not
// reach it. Choosing C from A, B, C gives C, A, B, because the old C equals the new one and is
// skipped.
AppliqueSelectionModel::Swatches AppliqueSelectionModel::SwatchesAfterChoosing(const AppliqueSelectionModel& chosen,
                                                                               const Swatches& older)
{
    Swatches swatches{std::make_shared<AppliqueSelectionModel>(chosen.GetAppliqueData())};
    for (const auto& swatch : older) {
        if (swatches.size() == kSwatchCount)
            break;
        if (swatch && !swatch->PropertiesAreEqual(*swatches.front()))
            swatches.push_back(swatch);
    }
    return swatches;
}
