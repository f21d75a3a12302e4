/*
 * Turns the nodes of a drawing tree into labelled thumbnails and keeps finished pictures under a
 * key of type, object id and change id. MakeItem works out label, depth and selection on each
 * call, but takes the picture from the cache when it can. On a miss it fits the node's box into
 * the thumbnail, draws it through the caller's renderer functions, blends it over a checker or
 * frame if asked, and stores the result. The enumerator supplies the rows below the root, and the
 * cache walks it too, to decide which entries survive a strip.
 */
#include "Brushwise/Draw/Drawing/Filmstrip.h"

#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/Drawing/DrawNodes.h"
#include "Fundamentals/Uuid.h"
#include "Graphics/ColourMap32bit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace QorSoftware::Brushwise {

namespace {

using Graphics::CColourMap32bit;

// The top byte is alpha, so these are opaque words. They read the same in straight and
// premultiplied form, and blending over them gives an opaque pixel with either compose function.
constexpr std::uint32_t kFilmstripCheckerLight = 0xFFF4F5E1u;
constexpr std::uint32_t kFilmstripCheckerDark = 0xFFF0D7D7u;
constexpr std::uint32_t kFilmstripFrame = 0xFF000000u;

// The aliasing constructor with an empty owner gives a pointer that counts no references and
// deletes nothing. The node must therefore outlive it. The const is cast away because the node
// iterator takes a pointer to a mutable node.
std::shared_ptr<CNode> FilmstripNotOwning(const CNode& node)
{
    return std::shared_ptr<CNode>(std::shared_ptr<CNode>(), const_cast<CNode*>(&node));
}

class FilmstripItemCache final : public IFilmstripItemCache {
public:
    FilmstripItemCache() { m_map.max_load_factor(1.0f); }

    std::string MakeCacheKey(const CNode& node) const override
    {
        return std::string(node.GetTypeName()) + ";" + UuidAsHexString(node.GetObjectID().data()) + ";" +
               std::to_string(node.GetChangeID());
    }

    // Looks up the current key of each node in the tree and carries over the hits. Entries for
    // deleted nodes, or for older change ids, are simply not copied and go with the old map.
    // Pictures are shared, so a row still holding a dropped one keeps it alive.
    void StripRedundantCacheItems(const CNode& root) override
    {
        std::unordered_map<std::string, FilmstripImage> kept;
        kept.max_load_factor(1.0f);
        const auto next = MakeFilmstripItemEnumerator(root);
        for (FilmstripEnumItem item = next(); item.node; item = next()) {
            std::string key = MakeCacheKey(*item.node);
            const auto it = m_map.find(key);
            if (it != m_map.end())
                kept.emplace(std::move(key), it->second);
        }
        m_map.swap(kept);
    }

    optional<std::pair<std::string, FilmstripImage>> find(const std::string& key) const override
    {
        const auto it = m_map.find(key);
        if (it == m_map.end())
            return {};
        return std::pair<std::string, FilmstripImage>(it->first, it->second);
    }

    void insert(const std::string& key, FilmstripImage image) override { m_map.emplace(key, std::move(image)); }
    std::size_t size() const override { return m_map.size(); }

private:
    std::unordered_map<std::string, FilmstripImage> m_map;
};

// Source over for premultiplied words: d + b * (1 - da), rounded, with alpha treated like the
// colours. With da = 128, dc = 0 and bc = 200 it gives (51000 - 25600 + 127) / 255 = 100. The cap
// at 255 matters only where a colour of d exceeds its alpha.
std::uint32_t FilmstripComposePremultiplied(std::uint32_t d, std::uint32_t b)
{
    const std::uint32_t da = d >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t dc = (d >> shift) & 0xFF, bc = (b >> shift) & 0xFF;
        out |= std::min<std::uint32_t>(255, (255 * (dc + bc) - bc * da + 127) / 255) << shift;
    }
    return out;
}

// Source over for straight alpha, d on top. The early returns also keep the division below from
// meeting a zero alpha. Scaling by 255.99 and truncating maps 1.0 to 255. A black d with alpha 128
// over an opaque 200 gives 99.
std::uint32_t FilmstripComposeStraight(std::uint32_t d, std::uint32_t b)
{
    const std::uint32_t da = d >> 24, ba = b >> 24;
    if (ba == 0 || da == 255)
        return d;
    if (da == 0)
        return b;
    const double u = ba / 255.0, v = da / 255.0, a = u + v - u * v;
    auto clamp = [](double x) { return std::uint32_t(std::clamp(std::trunc(x), 0.0, 255.0)); };
    std::uint32_t out = clamp(255.99 * a) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double cb = ((b >> shift) & 0xFF) / 255.0, cd = ((d >> shift) & 0xFF) / 255.0;
        out |= clamp(255.99 * (u * cb + v * cd - u * v * cb) / a) << shift;
    }
    return out;
}

// A clear pixel instead of null, so that MakeItem caches a node that can't be drawn like any other
// and doesn't try it again while its key stays the same.
std::shared_ptr<const CColourMap32bit> EmptyFilmstripThumbnail()
{
    auto one = std::make_shared<CColourMap32bit>(1, 1);
    one->Fill(0);
    return one;
}

class FilmstripItemGenerator final : public IFilmstripItemGenerator {
public:
    explicit FilmstripItemGenerator(FilmstripOsRenderer renderer)
        : m_renderer(std::move(renderer)), m_number(MakeNodeNumberIdentifierFn())
    {
    }

    FilmstripThumbnail MakeItem(const CNode& node, IFilmstripItemCache& cache, const std::set<Style>& styles) override
    {
        const std::string key = cache.MakeCacheKey(node);
        const bool checker = styles.count(CheckeredBackground) != 0;
        const bool groupFrame = styles.count(GroupFrame) != 0 && std::strcmp(node.GetTypeName(), "Group") == 0;
        FilmstripThumbnail out;
        // These depend on ancestors and flags, which are not part of the key, so they are worked
        // out even when the picture is cached.
        LabelAndDepth(node, out.label, out.depth);
        out.selected = (node.GetFlags() & kDrawNodeSelected) != 0;
        if (const auto found = cache.find(key); found && found->second) {
            out.image = found->second;
            return out;
        }
        out.image = Render(node, checker, groupFrame);
        cache.insert(key, out.image);
        return out;
    }

private:
    // Climbs from the node to the root, putting each ancestor's mark in front. A BezierPath in two
    // nested groups, none numbered before, grows as "b.", "0.b.", "1.0.b.", since the inner group
    // is asked first; the trailing dot is then cut, giving "1.0.b" at depth 3. Types not listed
    // add their first letter without a dot.
    void LabelAndDepth(const CNode& node, std::string& label, std::int32_t& depth)
    {
        depth = 0;
        for (const CNode* n = &node; n; n = n->GetParent()) {
            const char* type = n->GetTypeName();
            if (std::strcmp(type, "Root") == 0)
                break;
            ++depth;
            if (std::strcmp(type, "QorBezierPath") == 0)
                label.insert(0, "B.");
            else if (std::strcmp(type, "BezierPath") == 0)
                label.insert(0, "b.");
            else if (std::strcmp(type, "CardinalPath") == 0)
                label.insert(0, "C.");
            else if (std::strcmp(type, "Group") == 0)
                label.insert(0, m_number(n) + ".");
            else if (type[0] != '\0')
                label.insert(0, 1, type[0]);
        }
        while (!label.empty() && label.back() == '.')
            label.pop_back();
    }

    FilmstripImage Render(const CNode& node, bool checker, bool groupFrame)
    {
        const RectF box = GetBBoxRecurse(node, true, CMatrix3x3::Identity());
        // Written as negated comparisons so that a NaN size is turned away too.
        if (!(box.width >= 0.001f) || !(box.height >= 0.001f))
            return EmptyFilmstripThumbnail();
        // Leaves half a pixel free on each side, or three pixels for a group so that the frame
        // stays visible. A box 62 wide at left 10 gets scale 0.5 and offset 16 - 41 * 0.5 = -4.5,
        // landing on 0.5 to 31.5.
        const double fit = groupFrame ? 26 : 31;
        const double s = std::min(fit / box.width, fit / box.height);
        const double half = kFilmstripThumbnailSide / 2;
        DrawRendererSettings settings;
        settings.scaleX = settings.scaleY = float(s);
        settings.offsetX = float(half - (double(box.left) + double(box.width) / 2) * s);
        settings.offsetY = float(half - (double(box.top) + double(box.height) / 2) * s);
        if (!std::isfinite(settings.scaleX) || !(settings.scaleX > 0) || !std::isfinite(settings.offsetX) ||
            !std::isfinite(settings.offsetY))
            return EmptyFilmstripThumbnail();
        std::unique_ptr<CColourMap32bit> picture;
        // Saved first because making a context may replace the current one. Exceptions are caught
        // so that the restore below runs on failure as well, and the node then gets the empty
        // thumbnail.
        m_renderer.SaveState();
        try {
            if (auto context = m_renderer.MakeContext({kFilmstripThumbnailSide, kFilmstripThumbnailSide}, settings)) {
                DrawFromRoot(*context, node, nullptr, Normal, {}, nullptr);
                picture = m_renderer.ExtractBitmap(*context);
            }
        } catch (...) {
            picture.reset();
        }
        m_renderer.RestoreState();
        if (!picture)
            return EmptyFilmstripThumbnail();
        if (!checker && !groupFrame)
            return picture;
        const CommonTypes::SizeI size = picture->GetSize();
        auto background = std::make_shared<CColourMap32bit>(std::uint32_t(size.width), std::uint32_t(size.height));
        background->Fill(kFilmstripFrame);
        std::uint32_t* bg = background->GetData();
        const std::uint32_t* px = picture->GetData();
        const bool premultiplied = picture->ImplData().premultiplied;
        for (std::int32_t y = 0; y < size.height; ++y)
            for (std::int32_t x = 0; x < size.width; ++x) {
                std::uint32_t& b = bg[y * size.width + x];
                // Bit 2 of x ^ y flips every four pixels in either direction: (0, 0) and (4, 4)
                // are dark, (4, 0) is light.
                if (checker)
                    b = ((x ^ y) & 4) != 0 ? kFilmstripCheckerLight : kFilmstripCheckerDark;
                if (groupFrame && (x == 0 || y == 0 || x == size.width - 1 || y == size.height - 1))
                    b = kFilmstripFrame;
                const std::uint32_t d = px[y * size.width + x];
                b = premultiplied ? FilmstripComposePremultiplied(d, b) : FilmstripComposeStraight(d, b);
            }
        background->ImplData().premultiplied = premultiplied;
        return background;
    }

    FilmstripOsRenderer m_renderer;
    // Kept for the generator's lifetime, so a group has the same number in the labels of all its
    // descendants.
    std::function<std::string(const CNode*)> m_number;
};

} // namespace

std::function<std::string(const CNode*)> MakeNodeNumberIdentifierFn()
{
    // Shared by copies of the returned function, which therefore continue one numbering. Nodes are
    // told apart by address.
    auto numbers = std::make_shared<std::unordered_map<const CNode*, std::string>>();
    return [numbers](const CNode* node) {
        const auto it = numbers->find(node);
        if (it != numbers->end())
            return it->second;
        std::string text = std::to_string(numbers->size());
        numbers->emplace(node, text);
        return text;
    };
}

std::unique_ptr<IFilmstripItemCache> MakeFilmstripItemCache() { return std::make_unique<FilmstripItemCache>(); }

// The iterator and row counter are shared by copies of the function. Skipped roots use up no row
// number, and calls after the last row keep returning an item without a node. The tree must
// outlive the function and its items.
std::function<FilmstripEnumItem()> MakeFilmstripItemEnumerator(const CNode& root)
{
    auto it = std::make_shared<CNodeIterator>(FilmstripNotOwning(root));
    auto row = std::make_shared<int>(0);
    return [it, row]() {
        const CNodeIterator last = it->end();
        while (!(*it == last)) {
            // Copied before the iterator moves on, since the item is built from it afterwards.
            const std::shared_ptr<CNode> node = **it;
            ++*it;
            if (std::strcmp(node->GetTypeName(), "Root") == 0)
                continue;
            return FilmstripEnumItem{node.get(), (*row)++, FilmstripNotOwning(*node)};
        }
        return FilmstripEnumItem{};
    };
}

std::unique_ptr<IFilmstripItemGenerator> MakeFilmstripItemGenerator(FilmstripOsRenderer renderer)
{
    return std::make_unique<FilmstripItemGenerator>(std::move(renderer));
}

CNodeIterator end(const std::shared_ptr<CNode>& start) { return CNodeIterator(start).end(); }

} // namespace QorSoftware::Brushwise
