#pragma once
// Counting the exact colours of a picture in an eight-level octree keyed by the bits
// of red, green and blue, most significant first.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

// 0xAARRGGBB: blue in the lowest byte. A picture word becomes one by exchanging the
// lowest and the third byte.
using ARGBu32le = uint32_t;
// A colour with a pixel count (or a value the caller carries along).
using ColorRangeEntry = std::pair<ARGBu32le, uint32_t>;
using ColorRange = std::vector<ColorRangeEntry>;

template <class T, size_t N>
class CNTree {
public:
    virtual ~CNTree() = default;
    std::optional<T>& Value() { return m_value; }
    const std::optional<T>& Value() const { return m_value; }
    std::unique_ptr<CNTree>& Child(size_t i) { return m_children[i]; }
    const std::unique_ptr<CNTree>& Child(size_t i) const { return m_children[i]; }

protected:
    std::optional<T> m_value;
    std::array<std::unique_ptr<CNTree>, N> m_children;
};

class CColorOctTree : public CNTree<ColorRangeEntry, 8> {
public:
    explicit CColorOctTree(unsigned depth = 0) : m_depth(depth) {}
    unsigned Depth() const { return m_depth; }
    // Counts one occurrence; returns the leaf of depth 8 that holds the colour.
    CColorOctTree* InsertColor(const ARGBu32le& colour);
    // Depth first, children in index order: sorted by the interleaved colour bits.
    void FillColorRange(ColorRange& out) const;

private:
    unsigned m_depth;
};

class CColorCount {
public:
    CColorCount();
    ~CColorCount();
    CColorCount(const CColorCount&) = delete;
    CColorCount& operator=(const CColorCount&) = delete;

    void InsertColor(const ARGBu32le& colour, bool skipTransparent);
    void FillColorRange(ColorRange& out) const;

private:
    struct Counter {
        CColorOctTree root;
        CColorOctTree* lastLeaf = nullptr;
        ARGBu32le lastColour = 0xFF000000u;
    };
    std::unique_ptr<Counter> m_counter;
};

} // namespace QorSoftware::Graphics
