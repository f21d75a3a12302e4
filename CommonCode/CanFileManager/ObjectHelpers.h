#pragma once
// Small helpers shared by the object classes' implementations.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/MyObject.h"
#include "Maths/Rounding.h"

#include <string>

namespace ShapeListObjects::Private {

// The calling order every object's stitching follows: clean, cleared buffer,
// pushed for the emission, popped also when it throws.
template <class Emit>
void StitchFrame(const MyObject& object, ICreateStitchesContext& ctx, Emit emit)
{
    object.SetDirty(false);
    object.GetStitchBuffer()->Clear();
    ctx.PushCurrentObject(&object);
    struct Pop {
        ICreateStitchesContext& c;
        ~Pop() { c.PopCurrentObject(); }
    } pop{ctx};
    emit();
}

// The other object as T when it has exactly the given type id.
template <class T>
const T* SameType(const MyObject* other, ObjectTypes type)
{
    if (!other || other->ObjectName() != type)
        return nullptr;
    return dynamic_cast<const T*>(other);
}

// A point scaled by the context's sx and sy, rounded half away from zero.
inline PointI Scaled(const ICreateStitchesContext& ctx, const PointI& p)
{
    using QorSoftware::Maths::RoundHalfAwayFromZero;
    return {RoundHalfAwayFromZero(p.x * ctx.GetSx()), RoundHalfAwayFromZero(p.y * ctx.GetSy())};
}

// A null or empty group name asks for every group.
inline bool GroupAsked(const char* group, const char* name) { return !group || !*group || std::string(group) == name; }

} // namespace ShapeListObjects::Private
