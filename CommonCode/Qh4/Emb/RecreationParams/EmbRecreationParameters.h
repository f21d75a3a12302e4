#pragma once
// The design-model layer of every recreation record, what records share, and
// the chunk base through which each record type travels in the container. A record
// type Foo with its chunk class FooParam (tag, write version, Serialize of the
// fields) registers with RegisterRecreationChunk<FooParam, Foo>().
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/IO/Qh4Chunk.h"
#include "Qh4/IO/RecreationParameters.h"
#include "StitchList/ColourData.h"
#include "StitchList/DecorationThreads.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbRecreationParameters : public libQh4::RecreationParameters {
public:
    // Widens `bounds` by what the record draws outside the stitches.
    virtual void UpdateBounds(CommonTypes::RectI& bounds) const = 0;
    // Moves the record with its sub-design.
    virtual void Transform(const Maths::AffineTransform& t) = 0;
};

// A colour block of the regenerated design and the thread that replaces its colour.
struct ThreadReplacement {
    int16_t ColourIndex = 0;
    CEmbThread thread;
};

// The anchor point of a record under `t`, in single precision.
CommonTypes::PointF TransformAnchor(const Maths::AffineTransform& t, CommonTypes::PointF p);
// The rotation of `t` in degrees: atan2(m1, m0) * 180 / 3.141592654.
float RotationOfTransform(const Maths::AffineTransform& t);
// A stored rotation (tenths of a degree) turned with `t`: one 360 added to a negative
// sum, no reduction of sums of 360 or more, rounded half away from zero, 16 bits.
uint16_t TransformRotation(uint16_t rotation, const Maths::AffineTransform& t);

// The chunk class of a record type: holds one record by value. SetData receives, and
// GetDataForPtr hands out, the record as the RecreationParameters it is attached as.
template <class Derived, class Record>
class RecreationParamChunk : public libQh4::Qh4Chunk {
public:
    const char* GetName() const override { return Derived::_GetName(); }
    bool IsMandatory() const override { return false; }
    static std::unique_ptr<libQh4::Qh4Chunk> CreateInstance() { return std::make_unique<Derived>(); }

protected:
    void SetData(const void* record) override
    {
        m_record = dynamic_cast<const Record&>(*static_cast<const libQh4::RecreationParameters*>(record));
    }
    void GetData(void* record) const override
    {
        dynamic_cast<Record&>(*static_cast<libQh4::RecreationParameters*>(record)) = m_record;
    }
    void GetDataForPtr(void*& record) const override
    {
        libQh4::RecreationParameters* base = new Record(m_record);
        record = base;
    }
    Record m_record{};
};

template <class Chunk, class Record>
void RegisterRecreationChunk()
{
    libQh4::RegisterChunk(typeid(Record), &Chunk::CreateInstance, typeid(libQh4::RecreationParameters),
                          &Chunk::_GetName);
}

} // namespace QorSoftware::Qh4::RecreationParams

