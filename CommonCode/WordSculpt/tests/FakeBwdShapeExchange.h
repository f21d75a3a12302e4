#pragma once
// A stand-in for the paint-and-draw document library's side of the shape exchange: a
// document is a node tree kept here under the bytes it was given, and reading hands
// back the tree of bytes met before. Installed while it lives; any thread may read.
#include "WordSculpt/WordSculptController.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace WordSculptTest {

using QorSoftware::WordSculpt::BwdNode;

struct FakeExchange {
    std::vector<uint8_t> lastWritten;
    QorSoftware::optional<BwdNode> lastPath;
    std::vector<std::pair<std::vector<uint8_t>, BwdNode>> documents;
    std::mutex lock;

    void Install()
    {
        QorSoftware::WordSculpt::BwdShapeExchange e;
        e.write = [this](const BwdNode& path) {
            std::lock_guard guard(lock);
            lastPath = path;
            lastWritten = {uint8_t(documents.size()), 'B', 'W', 'D'};
            BwdNode root;
            root.children.push_back(path);
            documents.emplace_back(lastWritten, root);
            return lastWritten;
        };
        e.read = [this](const std::vector<uint8_t>& bytes) -> QorSoftware::optional<BwdNode> {
            std::lock_guard guard(lock);
            for (const auto& [b, root] : documents)
                if (b == bytes)
                    return root;
            return {};
        };
        QorSoftware::WordSculpt::SetBwdShapeExchange(std::move(e));
    }
    std::vector<uint8_t> Add(BwdNode root)
    {
        std::lock_guard guard(lock);
        std::vector<uint8_t> bytes{uint8_t(documents.size()), 'T'};
        documents.emplace_back(bytes, std::move(root));
        return bytes;
    }
    ~FakeExchange() { QorSoftware::WordSculpt::SetBwdShapeExchange({}); }
};

inline BwdNode CurvePath(std::vector<QorSoftware::CommonTypes::PointF> points)
{
    BwdNode node;
    node.kind = BwdNode::Kind::CurvePath;
    node.curves.push_back({points, std::vector<uint8_t>(points.size(), 0)});
    return node;
}

inline BwdNode BezierPath(std::vector<QorSoftware::CommonTypes::PointF> points, uint8_t state = 3)
{
    BwdNode node;
    node.kind = BwdNode::Kind::BezierPath;
    std::vector<uint8_t> states;
    for (std::size_t i = 0; i < points.size(); ++i)
        states.push_back(i % 3 == 1 ? state : 2);
    node.curves.push_back({points, states});
    return node;
}

} // namespace WordSculptTest
