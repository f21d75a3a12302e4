#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"

#include <algorithm>

namespace ShapeListObjects {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;

namespace {
constexpr uint32_t kAll = 1073741824;

template <class T>
uint32_t CopyLast(const std::vector<T>& from, T* out, uint32_t n)
{
    const uint32_t k = uint32_t(std::min<size_t>(n, from.size()));
    if (out)
        std::copy(from.end() - k, from.end(), out);
    return k;
}
} // namespace

void IMyObjectStitchBuffer::Add(const IMyObjectStitchBuffer& other)
{
    std::vector<CEmbStitch> stitches(other.GetStitches(nullptr, kAll));
    other.GetStitches(stitches.data(), uint32_t(stitches.size()));
    for (const auto& s : stitches)
        Add(s);
    std::vector<CEmbThread> colours(other.GetColours(nullptr, kAll));
    other.GetColours(colours.data(), uint32_t(colours.size()));
    for (const auto& c : colours)
        Add(c);
}

std::unique_ptr<IMyObjectStitchBuffer> IMyObjectStitchBuffer::MakeDefault()
{
    return std::make_unique<DefaultStitchBuffer>();
}

void DefaultStitchBuffer::Clear()
{
    m_stitches.clear();
    m_colours.clear();
}

uint32_t DefaultStitchBuffer::GetStitches(CEmbStitch* out, uint32_t n) const { return CopyLast(m_stitches, out, n); }

uint32_t DefaultStitchBuffer::GetColours(CEmbThread* out, uint32_t n) const { return CopyLast(m_colours, out, n); }

std::pair<const CEmbThread*, const CEmbThread*> DefaultStitchBuffer::GetColourBuffer() const
{
    return {m_colours.data(), m_colours.data() + m_colours.size()};
}

const CEmbStitch* DefaultStitchBuffer::BeginStitch() const
{
    return m_stitches.empty() ? nullptr : m_stitches.data();
}

const CEmbStitch* DefaultStitchBuffer::EndStitch() const
{
    return m_stitches.empty() ? nullptr : m_stitches.data() + m_stitches.size();
}

void TakeStitchesAndColours(IMyObjectStitchBuffer& buffer, std::vector<QorSoftware::Qh4::CEmbStitch>& stitches,
                            std::vector<QorSoftware::Qh4::CEmbThread>& colours)
{
    stitches.assign(buffer.BeginStitch(), buffer.EndStitch());
    const auto threads = buffer.GetColourBuffer();
    colours.assign(threads.first, threads.second);
    buffer.Clear();
}

} // namespace ShapeListObjects
