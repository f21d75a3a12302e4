#pragma once
// Writes through a font's storage and notes any write that the storage took short, so
// that every save and flush can refuse to report success over a lost byte.
#include "Fundamentals/ArchiverStream.h"

namespace QorSoftware {

class FontStorageWrites final : public IArchiverStream {
public:
    explicit FontStorageWrites(IArchiverStream& storage) : m_storage(storage) {}
    std::size_t Read(void* buffer, std::size_t count) override { return m_storage.Read(buffer, count); }
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const std::size_t n = m_storage.Write(buffer, count);
        if (n != count)
            m_short = true;
        return n;
    }
    std::uint64_t GetPos() override { return m_storage.GetPos(); }
    void SetPos(std::uint64_t position) override { m_storage.SetPos(position); }
    bool Flush() override { return m_storage.Flush(); }
    std::uint64_t GetSize() override { return m_storage.GetSize(); }
    bool IsEOF() override { return m_storage.IsEOF(); }
    bool ShortWrite() const { return m_short; }

private:
    IArchiverStream& m_storage;
    bool m_short = false;
};

} // namespace QorSoftware
