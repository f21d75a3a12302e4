#pragma once
// The design model's archiver serving the graphics library's value archiver, so
// graphics values (such as one-bit maps) store into a record's archive.
#include "Graphics/ValueArchiver.h"
#include "Qh4/IO/BaseArchiver.h"

namespace QorSoftware {

class CValueArchiverAdapter final : public Graphics::IValueArchiver {
public:
    explicit CValueArchiverAdapter(CBaseArchiver& archiver) : m_archiver(archiver) {}
    bool IsStoring() const override { return m_archiver.IsStoring(); }
    // Throws Graphics::CArchiverException when the archive takes fewer bytes.
    void Write(uint64_t size, const void* data) override;
    // Throws Graphics::CArchiverException, reading nothing, when fewer bytes remain.
    void Read(uint64_t size, void* data) override;

private:
    CBaseArchiver& m_archiver;
};

} // namespace QorSoftware
