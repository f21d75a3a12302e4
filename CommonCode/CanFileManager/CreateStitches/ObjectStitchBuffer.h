#pragma once
// The per-object cache of the stitches and colours an object produced last time.
#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {

class IMyObjectStitchBuffer {
public:
    virtual ~IMyObjectStitchBuffer() = default;
    virtual void Clear() = 0;
    virtual void Add(const QorSoftware::Qh4::CEmbStitch& stitch) = 0;
    virtual void Add(const QorSoftware::Qh4::CEmbThread& colour) = 0;
    // Appends the other buffer's stitches, then its colours.
    virtual void Add(const IMyObjectStitchBuffer& other);
    // Copies the last min(n, count) entries, oldest first, when out is given; returns
    // that number, so a call without an array asks for the count.
    virtual uint32_t GetStitches(QorSoftware::Qh4::CEmbStitch* out, uint32_t n) const = 0;
    virtual uint32_t GetColours(QorSoftware::Qh4::CEmbThread* out, uint32_t n) const = 0;
    virtual std::pair<const QorSoftware::Qh4::CEmbThread*, const QorSoftware::Qh4::CEmbThread*>
    GetColourBuffer() const = 0;
    virtual const QorSoftware::Qh4::CEmbStitch* BeginStitch() const = 0;
    virtual const QorSoftware::Qh4::CEmbStitch* EndStitch() const = 0;

    static std::unique_ptr<IMyObjectStitchBuffer> MakeDefault();
};

// Moves the buffer's stitches and colours out into the vectors and leaves it empty.
void TakeStitchesAndColours(IMyObjectStitchBuffer& buffer, std::vector<QorSoftware::Qh4::CEmbStitch>& stitches,
                            std::vector<QorSoftware::Qh4::CEmbThread>& colours);

class DefaultStitchBuffer : public IMyObjectStitchBuffer {
public:
    DefaultStitchBuffer() { m_stitches.reserve(16); }
    using IMyObjectStitchBuffer::Add;
    void Clear() override;
    void Add(const QorSoftware::Qh4::CEmbStitch& stitch) override { m_stitches.push_back(stitch); }
    void Add(const QorSoftware::Qh4::CEmbThread& colour) override { m_colours.push_back(colour); }
    uint32_t GetStitches(QorSoftware::Qh4::CEmbStitch* out, uint32_t n) const override;
    uint32_t GetColours(QorSoftware::Qh4::CEmbThread* out, uint32_t n) const override;
    std::pair<const QorSoftware::Qh4::CEmbThread*, const QorSoftware::Qh4::CEmbThread*>
    GetColourBuffer() const override;
    const QorSoftware::Qh4::CEmbStitch* BeginStitch() const override;
    const QorSoftware::Qh4::CEmbStitch* EndStitch() const override;

private:
    std::vector<QorSoftware::Qh4::CEmbStitch> m_stitches;
    std::vector<QorSoftware::Qh4::CEmbThread> m_colours;
};

} // namespace ShapeListObjects
