#pragma once
// Path nodes and whole node trees as fills and strokes on a drawing target, in three
// styles, with the ghosted copies of multiplied nodes.
#include "Brushwise/Draw/Drawing/GraphicsContext.h"
#include "Brushwise/Draw/Multiply.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/Optional.h"

#include <memory>

namespace QorSoftware::Brushwise {

enum EDrawStyle : std::int32_t { Normal = 0, OutlineOnly = 1, FaintFill = 2 };

// The most alpha a FaintFill fill keeps, and the ghost factor of multiply copies.
inline constexpr std::uint32_t kFaintFillMaxAlpha = 64;
inline constexpr float kMultiplyGhostFactor = 0.6f;

// Alpha scaled by the factor (its integer part), colour unchanged.
Color MakeGhostOutColor(float factor, Color colour);

// In the node's own transform; nodes of neither point-state kind draw nothing.
void Draw(IGraphicsContext& context, const CPathBase& path, EDrawStyle style, optional<float> ghost);

// Every path below the root in stacking order, optionally only those reaching the clip
// and without one node (nor its copies); nodes whose multiply has the counter of the
// given one are drawn with their copies, ghosted.
void DrawFromRoot(IGraphicsContext& context, const CNode& root, const std::shared_ptr<const Multiply>& multiply,
                  EDrawStyle style, optional<RectF> clip, const CNode* leftOut);

// The path in drawing coordinates under M x CTM; closed when a curve ends exactly on
// its first point. None without curves.
std::unique_ptr<GraphicsPath> CPathBase_PreparePath(const CPathBaseT<StatesCornerNonCorner>& path, bool& closed,
                                                    const CMatrix3x3& m);
std::unique_ptr<GraphicsPath> CPathBase_PreparePath(const CPathBaseT<StatesBezierPoint>& path, bool& closed,
                                                    const CMatrix3x3& m);
void CPathBase_Draw(const CPathBase& node, const GraphicsPath& path, bool closed, IGraphicsContext& context,
                    const CMatrix3x3& ctm, EDrawStyle style, optional<float> ghost);
void DrawFromRootRecursive(IGraphicsContext& context, const CNode& node, bool isCopy, const CNode* leftOut,
                           optional<RectF> clip, EDrawStyle style);

} // namespace QorSoftware::Brushwise
