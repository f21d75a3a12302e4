#pragma once
// The engine side of the drawing's object list: one row per node below the root with a
// label and a 32 x 32 thumbnail, and the cache that keeps a thumbnail until its node
// changes.
#include "Brushwise/Draw/Drawing/GraphicsContext.h"
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/Optional.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

struct FilmstripEnumItem {
    const CNode* node = nullptr; // none after the last row
    int row = 0;
    std::shared_ptr<CNode> shared; // not owning
};

using FilmstripImage = std::shared_ptr<const Graphics::CColourMap32bit>;

class IFilmstripItemCache {
public:
    virtual ~IFilmstripItemCache() = default;
    // "type;id;change".
    virtual std::string MakeCacheKey(const CNode& node) const = 0;
    // Keeps only the thumbnails of the tree's nodes as they are now.
    virtual void StripRedundantCacheItems(const CNode& root) = 0;
    virtual optional<std::pair<std::string, FilmstripImage>> find(const std::string& key) const = 0;
    // An entry with the key already is kept.
    virtual void insert(const std::string& key, FilmstripImage image) = 0;
    virtual std::size_t size() const = 0;
};

struct FilmstripThumbnail {
    std::string label;
    FilmstripImage image;
    bool selected = false;
    std::int32_t depth = 0;
};

struct FilmstripOsRenderer {
    std::function<void()> SaveState;
    std::function<void()> RestoreState;
    std::function<std::unique_ptr<IGraphicsContext>(CommonTypes::SizeI, const DrawRendererSettings&)> MakeContext;
    std::function<std::unique_ptr<Graphics::CColourMap32bit>(IGraphicsContext&)> ExtractBitmap;
};

class IFilmstripItemGenerator {
public:
    enum Style : int { CheckeredBackground = 0, GroupFrame = 1 };
    virtual ~IFilmstripItemGenerator() = default;
    virtual FilmstripThumbnail MakeItem(const CNode& node, IFilmstripItemCache& cache, const std::set<Style>& styles) = 0;
};

inline constexpr int kFilmstripThumbnailSide = 32;

// Numbers nodes "0", "1", ... in the order first asked, for the function's lifetime.
std::function<std::string(const CNode*)> MakeNodeNumberIdentifierFn();
std::unique_ptr<IFilmstripItemCache> MakeFilmstripItemCache();
// Each call gives the next row: the walk from the root, roots left out.
std::function<FilmstripEnumItem()> MakeFilmstripItemEnumerator(const CNode& root);
std::unique_ptr<IFilmstripItemGenerator> MakeFilmstripItemGenerator(FilmstripOsRenderer renderer);
CNodeIterator end(const std::shared_ptr<CNode>& start);

} // namespace QorSoftware::Brushwise
