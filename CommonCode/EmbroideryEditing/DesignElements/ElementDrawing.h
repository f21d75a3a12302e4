#pragma once
// Drawing steps that the elements drawn from one cached image share.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The frame of a tracker: origin and size of the untransformed rectangle.
CommonTypes::RectF TrackerRectOf(const CommonTypes::RectI& r);

// The deferred drawing of an element from its image. With an image the function
// draws a copy of it where the element is now; otherwise render makes one (null when
// it cannot) and the function follows the element, which it keeps alive, because the
// list it came from may be replaced (undo) before it runs. An element that no shared
// pointer holds lends its transform of now instead, as every element does for a
// self-contained drawing.
BaseElementDrawFunction MakeCachedImageDrawFn(IDesignElement& element, const ICachedImage* image,
                                              const std::function<const ICachedImage*()>& render,
                                              std::shared_ptr<const IBaseElement> self, bool selfContained = false);

// Draws an element whose picture could not be made as the outline of its rectangle,
// so that it stays visible; an empty rectangle draws nothing.
void DrawOutlineOfUndrawn(IDrawContext& context, const CommonTypes::RectI& rectangle);

// One step that runs the steps with a callable in their order, with the same
// context and transform.
BaseElementDrawFunction MakeSequenceDrawFn(std::vector<BaseElementDrawFunction> steps, CommonTypes::RectI rectangle);

// The highlight colour of a thread: blue for threads near orange, orange otherwise.
Qh4::CEmbThread HighlightThread(const Qh4::CEmbThread& thread);

} // namespace QorSoftware::EmbroideryEditing
