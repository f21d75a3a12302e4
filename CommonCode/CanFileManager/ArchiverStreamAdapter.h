#pragma once
// An archiver seen as a byte stream, for record parts written by stream-level code
// (thread chunks): reads stop where the archiver's reads stop.
#include "Fundamentals/ArchiverStream.h"
#include "Qh4/IO/BaseArchiver.h"

namespace ShapeListObjects::Private {

class ArchiverAsStream final : public QorSoftware::IArchiverStream {
public:
    explicit ArchiverAsStream(QorSoftware::CBaseArchiver& ar) : m_ar(ar) {}
    std::size_t Read(void* buffer, std::size_t count) override { return m_ar.Read(count, buffer); }
    std::size_t Write(const void* buffer, std::size_t count) override { return m_ar.Write(count, buffer); }
    std::uint64_t GetPos() override { return m_ar.GetPos(); }
    void SetPos(std::uint64_t position) override { m_ar.SetPos(position); }
    bool Flush() override { return true; }
    std::uint64_t GetSize() override { return m_ar.GetPos() + m_ar.BytesRemaining(); }
    bool IsEOF() override { return m_ar.BytesRemaining() == 0; }

private:
    QorSoftware::CBaseArchiver& m_ar;
};

} // namespace ShapeListObjects::Private
