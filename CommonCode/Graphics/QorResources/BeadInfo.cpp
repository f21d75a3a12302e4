/*
 * Turns a bead resource item into an in-memory description and tints its pictures on request. The
 * constructor reads names, tags, sizes, colours and material values in one pass for one language,
 * and the getters answer from those members without going back to the item. For pictures the
 * constructor keeps just paths and drawing values; a request finds the size, decodes the file with
 * DecodeForTint and passes the fresh pixels to Tint. A size with no picture entry and a file that
 * cannot be decoded both give null.
 */
#include "Graphics/QorResources/BeadInfo.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/OSX/ImageIO.h"

#include <algorithm>

namespace QorSoftware::QorResources {

namespace {

using Json::CShNode;

struct Bead2dImages {
    std::string topdownImage;
    std::string perspectiveImage;
    float renderingSizeX = 0;
    float renderingSizeY = 0;
    int32_t imgCentreX = 0;
    int32_t imgCentreY = 0;
};

// The text of a member; throws when it is missing.
std::string Text(const CShNode& object, const char* name)
{
    const CShNode member = object.TryGetNodeForKey(name);
    if (member.empty())
        throw IItem::NotFoundException();
    return member.asString();
}

// Decodes a picture file into the form Tint works on: premultiplied words with red and blue
// exchanged from the decoder's ARGB order. Null when decoding fails or the pixel count does not
// match the dimensions.
std::unique_ptr<Graphics::CColourMap32bit> DecodeForTint(const std::string& path)
{
    Graphics::DIB_ARGB dib;
    dib.format = static_cast<Graphics::ImageFileFormat>(3);
    dib.premultiplied = true;
    if (!Graphics::MakeImageIO()->CreateDIBFromFilePath(ExpandUtf8(path), dib))
        return nullptr;
    // SetData gets a bare pointer and two dimensions, so the buffer has to hold that many words.
    // Widening to size_t first keeps a large product from wrapping at 32 bits.
    if (dib.pixels.size() != size_t{dib.width} * dib.height)
        return nullptr;
    for (uint32_t& p : dib.pixels)
        p = Graphics::SwapRedBlue(p);
    auto image = std::make_unique<Graphics::CColourMap32bit>();
    image->SetData(dib.pixels.data(), dib.width, dib.height);
    image->premultiplied = true;
    return image;
}

class CBeadInfo final : public IBeadInfo {
public:
    CBeadInfo(const IItem& item, const std::string& language)
    {
        m_displayName = item.GetDisplayName(language);
        m_tooltip = item.GetLocalizedValue(language, "tooltip");
        m_beadType = item.GetString("beadType");
        // The English tags are kept beside the localized ones because GetSizeExtString compares
        // against fixed English words.
        m_englishTags = Tokenize(item.GetLocalizedValue("en", "tags"), ";", false);
        m_tags = Tokenize(item.GetLocalizedValue(language, "tags"), ";", false);
        m_uuid = item.GetString("UUID");
        const uint64_t v = Json::asHex(item.GetJsonNode().TryGetNodeForKey("defaultRGB"));
        // Exchanges the lowest and third bytes to put red lowest: 0x112233 gives 0x2200 | 0x11 |
        // 0x330000, which is 0x332211. The second and fourth bytes stay in place, and bits above
        // the 32nd are dropped.
        m_defaultRGB = static_cast<uint32_t>((v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v << 16) & 0xFF0000u));
        m_defaultSize = item.GetInt("defaultSize");
        m_displayOrder = item.GetInt("displayOrder");

        const CShNode& node = item.GetJsonNode();
        if (const CShNode geometries = node.TryGetNodeForKey("availableBeadGeometries")) {
            for (const auto& name : geometries.keys(true)) {
                // stoi throws for a name that does not start with a number, and nothing here
                // catches it, so construction fails. The size is listed before its file name is
                // checked; a rejected name therefore leaves a size that GetPathOfGeomFileForSize
                // answers with nullopt.
                const auto size = static_cast<uint32_t>(std::stoi(name));
                m_sizes.push_back(size);
                const std::string file = geometries.TryGetNodeForKey(name).asString();
                // A descriptor names files of its own folder only.
                if (IsContainedFileName(file))
                    m_geometryFiles[size] = file;
            }
        }
        if (const CShNode pictures = node.TryGetNodeForKey("availableBeads2d")) {
            for (const auto& name : pictures.keys(true)) {
                // The try covers a single entry, so a missing member or a name that is not a
                // number costs that picture alone. The entry is stored in the last step, after its
                // values have been read, so no half-filled one reaches the map.
                try {
                    const CShNode entry = pictures.TryGetNodeForKey(name);
                    Bead2dImages images;
                    const std::string topdown = Text(entry, "topdownImage");
                    const std::string perspective = Text(entry, "perspectiveImage");
                    if (!IsContainedFileName(topdown) || !IsContainedFileName(perspective))
                        continue;
                    images.topdownImage = item.JoinPath(topdown);
                    images.perspectiveImage = item.JoinPath(perspective);
                    images.renderingSizeX = static_cast<float>(NumberMember(entry, "renderingSizeX").asDouble());
                    images.renderingSizeY = static_cast<float>(NumberMember(entry, "renderingSizeY").asDouble());
                    images.imgCentreX = NumberMember(entry, "imgCentreX").asInt();
                    images.imgCentreY = NumberMember(entry, "imgCentreY").asInt();
                    m_images2d[static_cast<uint32_t>(std::stoi(name))] = images;
                } catch (...) {
                    // An incomplete entry is left out; the others are still read.
                }
            }
        }
        m_surfaceImage = item.GetString("materialParameters", "surfaceImage");
        m_blendMultiplyOverlay = static_cast<float>(item.GetFloat("materialParameters", "blendMultiplyOverlay"));
        m_blendSolid = static_cast<float>(item.GetFloat("materialParameters", "blendSolid"));
    }

    std::string GetLanguageCode() const override { throw NotSupported(); }
    std::string GetDisplayName() const override { return m_displayName; }
    std::string GetTooltip() const override { return m_tooltip; }
    std::string GetBeadType() const override { return m_beadType; }
    int GetDisplayOrder() const override { return m_displayOrder; }
    std::vector<std::string> GetTags(bool localized) const override { return localized ? m_tags : m_englishTags; }
    std::string GetUUID() const override { return m_uuid; }
    std::string GetSurfaceImage() const override { return m_surfaceImage; }
    std::vector<uint32_t> GetSortedAvailableSizes() const override { return m_sizes; }
    uint32_t GetDefaultRGB() const override { return m_defaultRGB; }
    int GetDefaultSize() const override { return m_defaultSize; }
    float GetBlendMultiplyOverlay() const override { return m_blendMultiplyOverlay; }
    float GetBlendSolid() const override { return m_blendSolid; }

    // Gives the file name as the descriptor writes it, without the item's folder in front; the
    // picture paths, by contrast, are joined to the folder in the constructor.
    QorSoftware::optional<std::string> GetPathOfGeomFileForSize(uint32_t size) const override
    {
        const auto it = m_geometryFiles.find(size);
        if (it == m_geometryFiles.end())
            return QorSoftware::nullopt;
        return it->second;
    }

    // The drawn size and the centre come from the descriptor, not from the decoded picture's
    // dimensions. The file is decoded again on each call, so the tint starts from the untinted
    // picture and colours do not build up.
    std::unique_ptr<CBead2D> GetColorizedBead2dImage_ABGR(uint32_t size, uint32_t colour) const override
    {
        const auto it = m_images2d.find(size);
        if (it == m_images2d.end())
            return nullptr;
        auto image = DecodeForTint(it->second.topdownImage);
        if (!image)
            return nullptr;
        auto bead = std::make_unique<CBead2D>();
        bead->renderingSizeX = it->second.renderingSizeX;
        bead->renderingSizeY = it->second.renderingSizeY;
        bead->imgCentreX = it->second.imgCentreX;
        bead->imgCentreY = it->second.imgCentreY;
        bead->image.swap(*image);
        Tint(bead->image, colour);
        return bead;
    }

    std::unique_ptr<Graphics::CColourMap32bit> GetColorizedThumbnail_ABGR(uint32_t size, uint32_t colour,
                                                                          bool topDown) const override
    {
        const auto it = m_images2d.find(size);
        if (it == m_images2d.end())
            return nullptr;
        auto image = DecodeForTint(topDown ? it->second.topdownImage : it->second.perspectiveImage);
        if (image)
            Tint(*image, colour);
        return image;
    }

    // Both tags have to be present exactly as written, and the size has to equal a table key: with
    // them, 20 gives "SS 5-6, PP 11-15", while 22 gives an empty string because sizes are not
    // rounded to a neighbour.
    std::string GetSizeExtString(uint32_t size) const override
    {
        const auto has = [&](const char* tag) {
            return std::find(m_englishTags.begin(), m_englishTags.end(), tag) != m_englishTags.end();
        };
        if (!has("hot-fix") || !has("round"))
            return {};
        static const std::map<uint32_t, const char*> labels{
            {15, "SS 3-4, PP 7-10"},  {20, "SS 5-6, PP 11-15"},   {25, "SS 7-9, PP 16-20"},
            {30, "SS 10-12, PP 21-24"}, {35, "SS 13-14, PP 25-28"}, {40, "SS 15-17, PP 29-32"},
            {50, "SS 18-22"},         {60, "SS 23-28"},           {70, "SS 29-33"},
            {80, "SS 34-38"},         {90, "SS 39-42"},           {100, "SS 43-45"},
            {120, "SS 46-50"}};
        const auto it = labels.find(size);
        return it == labels.end() ? std::string() : it->second;
    }

private:
    // Throws for an absent number so that the constructor drops the whole picture entry. It
    // returns the node, leaving the caller to read it as a whole number or a fraction.
    static CShNode NumberMember(const CShNode& entry, const char* name)
    {
        const CShNode member = entry.TryGetNodeForKey(name);
        if (member.empty())
            throw IItem::NotFoundException();
        return member;
    }

    void Tint(Graphics::CColourMap32bit& image, uint32_t colour) const
    {
        Graphics::CImageEnhance::Colorize(image, colour, m_blendMultiplyOverlay, m_blendSolid);
    }

    std::string m_displayName;
    std::string m_tooltip;
    std::string m_beadType;
    std::vector<std::string> m_englishTags;
    std::vector<std::string> m_tags;
    std::string m_uuid;
    std::string m_surfaceImage;
    // Filled from the geometries alone, so a size here may have no entry in m_images2d, and a size
    // with pictures may be absent here.
    std::vector<uint32_t> m_sizes;
    std::map<uint32_t, std::string> m_geometryFiles;
    std::map<uint32_t, Bead2dImages> m_images2d;
    uint32_t m_defaultRGB = 0xFFFFFFFFu;
    int m_defaultSize = 0;
    int m_displayOrder = 0;
    float m_blendMultiplyOverlay = 0;
    float m_blendSolid = 0;
};

} // namespace

IBeadInfo::~IBeadInfo() = default;

// The result keeps no reference to the item, which may be destroyed afterwards. The picture files
// still have to stay where they are, since they are opened on request.
std::unique_ptr<IBeadInfo> ExtractBeadInfo(const IItem& item, const std::string& language)
{
    return std::make_unique<CBeadInfo>(item, language);
}

} // namespace QorSoftware::QorResources
