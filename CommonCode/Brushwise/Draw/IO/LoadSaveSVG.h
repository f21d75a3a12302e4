#pragma once
// The SVG import's entry points: a file (or its bytes) read into a small tree of path
// nodes in tenths of a millimetre, named after the file. A file that cannot be read
// fails as a whole; no exception leaves these functions.
//
// The two-argument form answers a CGroup. A caller that writes the drawing straight
// into a BWD document, whose tree is a root, moves the group's children into a CRoot.
#include "Brushwise/Draw/IO/SVGReader.h"
#include "Brushwise/Draw/Node.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QorSoftware::Brushwise {

struct SVGLoadResult {
    bool failed = false;
    int failureKind = 0; // 1 nothing loadable, 0 unreadable
    std::unique_ptr<CNode> node;
};

enum SVGLoadStatus : int {
    SVGLoaded = 0,
    SVGReadFailed = 2,
    SVGNothingLoaded = 4,
    SVGUnsupportedSkipped = 0x20000, // added to 0 or 4
};

class ISVGReader {
public:
    virtual ~ISVGReader() = default;
    virtual SVGLoadResult ProcessSVG(const std::wstring& path, CurveType type) = 0;
};

class SVGReader final : public ISVGReader {
public:
    SVGLoadResult ProcessSVG(const std::wstring& path, CurveType type) override;
};

// ProcessSVG, then the drawing program's line caps and joins on every path.
SVGLoadResult LoadSVGGraphics(const wchar_t* path, CurveType type);
// A status of SVGLoadStatus; out holds the top node (a CGroup or a CRoot) only on 0 and
// 0x20000, named after the file's stem.
int LoadSVGGraphics(const wchar_t* path, std::unique_ptr<CNode>& out, CurveType type, bool asGroup);
// The same over bytes already read; the top node is named name.
int LoadSVGGraphicsFromBytes(const void* bytes, std::size_t size, const std::wstring& name,
                             std::unique_ptr<CNode>& out, CurveType type, bool asGroup);

// The last component of the UTF-8 path without its extension.
std::wstring SVGFileStem(const std::wstring& path);

} // namespace QorSoftware::Brushwise
