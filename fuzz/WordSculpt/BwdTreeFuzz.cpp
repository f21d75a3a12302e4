// A paint-and-draw node tree read from fields (kind, transform, curves of points and
// state bytes, children), then its first closed path taken as a word sculpt shape;
// any input ends in a shape or an error value.
#include "fuzz/FuzzBytes.h"
#include "WordSculpt/WordSculptController.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace QorSoftware::WordSculpt;

namespace {

float Float(QorFuzz::Reader& in)
{
    const uint32_t bits = in.word();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ReadNode(QorFuzz::Reader& in, BwdNode& node, int depth)
{
    node.kind = BwdNode::Kind(in.byte() % 3);
    for (float& m : node.transform)
        m = in.byte() & 1 ? Float(in) : m;
    for (int c = in.byte() % 4; c > 0; --c) {
        BwdNode::Curve curve;
        for (int p = in.byte() % 16; p > 0; --p) {
            curve.first.push_back({Float(in), Float(in)});
            curve.second.push_back(in.byte());
        }
        node.curves.push_back(std::move(curve));
    }
    if (depth < 300)
        for (int k = in.byte() % 3; k > 0 && in.at < in.size; --k) {
            node.children.emplace_back();
            ReadNode(in, node.children.back(), depth + 1);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QorFuzz::Reader in{data, size};
    BwdNode root;
    ReadNode(in, root, 0);
    (void)BwdShape::ShapeFromTree(root);
    return 0;
}
