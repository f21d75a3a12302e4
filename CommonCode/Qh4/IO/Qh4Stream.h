#pragma once
// The byte streams every container byte passes through: a C file, a caller's growing
// byte vector, an owned vector, a read-only byte range, and a file written beside
// its target and put in place only when every write succeeded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

class IStream {
public:
    virtual ~IStream() = default;
    // Number of bytes copied; a short count is the only sign of missing data.
    virtual size_t Read(void* destination, size_t count) = 0;
    virtual size_t Write(const void* source, size_t count) = 0;
    virtual size_t GetPos() = 0;
    virtual void SetPos(size_t position) = 0;
    virtual bool Flush() = 0;
    virtual size_t GetSize() = 0;
    virtual bool IsEOF() = 0;
};

class FileStreamRW : public IStream {
public:
    FileStreamRW(std::FILE* file, bool ownsFile) : m_file(file), m_owns(ownsFile) {}
    ~FileStreamRW() override;
    FileStreamRW(const FileStreamRW&) = delete;
    FileStreamRW& operator=(const FileStreamRW&) = delete;

    size_t Read(void* destination, size_t count) override;
    size_t Write(const void* source, size_t count) override;
    size_t GetPos() override;
    void SetPos(size_t position) override;
    bool Flush() override;
    // Leaves the position where it was.
    size_t GetSize() override;
    // True as soon as no further byte can be read.
    bool IsEOF() override;

private:
    std::FILE* m_file = nullptr;
    bool m_owns = false;
};

class MemoryStreamWrapper : public IStream {
public:
    explicit MemoryStreamWrapper(std::vector<uint8_t>& bytes, size_t position = 0) : m_bytes(&bytes), m_pos(position)
    {
    }
    size_t Read(void* destination, size_t count) override;
    // Overwrites inside the vector and appends past its end; a position beyond the
    // end first fills the gap with zero bytes.
    size_t Write(const void* source, size_t count) override;
    size_t GetPos() override { return m_pos; }
    void SetPos(size_t position) override { m_pos = position; }
    bool Flush() override { return true; }
    size_t GetSize() override { return m_bytes->size(); }
    bool IsEOF() override { return m_pos == m_bytes->size(); }

protected:
    MemoryStreamWrapper() = default;
    std::vector<uint8_t>* m_bytes = nullptr;
    size_t m_pos = 0;
};

class MemoryStream : public MemoryStreamWrapper {
public:
    MemoryStream() { m_bytes = &m_own; }
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_own(std::move(bytes)) { m_bytes = &m_own; }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    const std::vector<uint8_t>& Bytes() const { return m_own; }
    std::vector<uint8_t>& Bytes() { return m_own; }

private:
    std::vector<uint8_t> m_own;
};

class BufferStreamRO : public IStream {
public:
    BufferStreamRO(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    size_t Read(void* destination, size_t count) override;
    size_t Write(const void*, size_t) override { return 0; }
    size_t GetPos() override { return m_pos; }
    void SetPos(size_t position) override { m_pos = position; }
    bool Flush() override { return true; }
    size_t GetSize() override { return m_size; }
    bool IsEOF() override { return m_pos == m_size; }
    // Bytes from the position to the end; 0 when the position lies beyond it.
    size_t Remaining() const { return m_pos < m_size ? m_size - m_pos : 0; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
};

// Collects a file's bytes in memory; Commit() puts them in place of `targetPath`
// (UTF-8) through a temporary file beside it, checking every write, the flush and the
// close. Without a successful Commit() the target is as it was.
class AtomicFileStream : public MemoryStream {
public:
    explicit AtomicFileStream(std::string targetPath) : m_target(std::move(targetPath)) {}
    // True when the target now holds everything written.
    bool Commit();

private:
    std::string m_target;
};

} // namespace QorSoftware::libQh4
