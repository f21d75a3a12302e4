#pragma once
// Hanging new path nodes into a drawing tree at a given place without moving them on
// the canvas: the node's transform is taken to be in drawing coordinates and is made
// relative to the parent.
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/Optional.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise {

// Parent link, transform inverse(GetCTM(parent)) x T, inserted before the child at
// index (appended without one or past the count), change ids raised with the
// ancestors. A parent whose matrix cannot be inverted or is not finite takes no child:
// false, nothing changed.
bool AddPath(std::shared_ptr<CNode> child, CNode& parent, optional<unsigned int> index);

// Optionally resets the styles (no fill, the default line), names the node and adds
// it; the node, or none when the parent took nothing.
template <class Path>
Path* AddPathAsChild(std::shared_ptr<Path> path, CNode& parent, const std::wstring& name,
                     optional<unsigned int> index, bool resetStyles);

// From points: none for an empty list or flags of another length. Styles reset.
CCardinalPath* AddCardinalPath(const std::vector<PointI>& points, const std::vector<int>& cornerFlags, CNode& parent,
                               const std::wstring& name, optional<unsigned int> index);
CQorCurvePath* AddQorCurvePath(const std::vector<PointI>& points, const std::vector<int>& cornerFlags, CNode& parent,
                               const std::wstring& name, optional<unsigned int> index);
// None also for a count that is not whole triples.
CQorBezierPath* AddQorBezierPath(const std::vector<PointF>& points, const std::vector<StatesBezierPoint>& states,
                                 CNode& parent, const std::wstring& name, optional<unsigned int> index);
// Clones of the source with its styles kept and the name replaced; none without a source.
CCardinalPath* AddCardinalPath(const std::shared_ptr<CCardinalPath>& source, CNode& parent, const std::wstring& name,
                               optional<unsigned int> index);
CQorCurvePath* AddQorCurvePath(const std::shared_ptr<CQorCurvePath>& source, CNode& parent, const std::wstring& name,
                               optional<unsigned int> index);
CQorBezierPath* AddQorBezierPath(const std::shared_ptr<CQorBezierPath>& source, CNode& parent,
                                 const std::wstring& name, optional<unsigned int> index);
// The control points fitted to a traced pixel line (precision 2) as a cardinal path.
CCardinalPath* AddCardinalPathFromPixelPoints(const std::vector<PointI>& pixels, CNode& parent,
                                              const std::wstring& name, optional<unsigned int> index);

} // namespace QorSoftware::Brushwise
