#pragma once
// The engine's one byte stream and its implementations: a C file, an owned byte
// vector, a caller's byte vector and a read-only byte range. The machine stitch
// files, the Qh4 container (as libQh4::IStream) and the font database work on it.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace QorSoftware {

class IArchiverStream {
public:
    virtual ~IArchiverStream() = default;
    // Returns the number of bytes actually read (fewer at the end of the data).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Returns the number of bytes written; fewer means the medium refused them.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t GetPos() = 0;
    // Absolute position; positions past the end are allowed.
    virtual void SetPos(std::uint64_t position) = 0;
    // False when buffered data could not be handed to the medium.
    virtual bool Flush() = 0;
    virtual std::uint64_t GetSize() = 0;
    virtual bool IsEOF() = 0;
    // Streams over memory hand out their GetSize() bytes in place (valid until the next
    // write); others give null.
    virtual const std::uint8_t* InPlaceBytes() { return nullptr; }
    // An empty memory stream at position 0 takes bytes as its content without a copy
    // (bytes then holds what it had) and stands at its end; others refuse.
    virtual bool TakeBytes(std::vector<std::uint8_t>&) { return false; }
};

namespace Archivers {

class FileStreamRW final : public IArchiverStream {
public:
    FileStreamRW(std::FILE* file, bool owns) : m_file(file), m_owns(owns) {}
    ~FileStreamRW() override;
    FileStreamRW(const FileStreamRW&) = delete;
    FileStreamRW& operator=(const FileStreamRW&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPos() override;
    void SetPos(std::uint64_t position) override;
    bool Flush() override;
    std::uint64_t GetSize() override;
    bool IsEOF() override;

    std::FILE* GetFile() const { return m_file; }
    // Closes an owned file now; false when the close reports an error (data lost).
    bool Close();

private:
    std::FILE* m_file;
    bool m_owns;
};

// Reads and writes a caller's vector: overwrites inside it and appends past its end;
// a position beyond the end first fills the gap with zero bytes.
class MemoryStreamWrapper : public IArchiverStream {
public:
    explicit MemoryStreamWrapper(std::vector<std::uint8_t>& bytes, std::uint64_t position = 0)
        : m_bytes(&bytes), m_pos(position)
    {
    }
    MemoryStreamWrapper(const MemoryStreamWrapper&) = delete;
    MemoryStreamWrapper& operator=(const MemoryStreamWrapper&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPos() override { return m_pos; }
    void SetPos(std::uint64_t position) override { m_pos = position; }
    bool Flush() override { return true; }
    std::uint64_t GetSize() override { return m_bytes->size(); }
    bool IsEOF() override { return m_pos == m_bytes->size(); }
    const std::uint8_t* InPlaceBytes() override { return m_bytes->data(); }
    bool TakeBytes(std::vector<std::uint8_t>& bytes) override
    {
        if (m_pos != 0 || !m_bytes->empty())
            return false;
        m_bytes->swap(bytes);
        m_pos = m_bytes->size();
        return true;
    }

protected:
    MemoryStreamWrapper() = default;
    std::vector<std::uint8_t>* m_bytes = nullptr;
    std::uint64_t m_pos = 0;
};

// The same over a vector of its own.
class MemoryStreamRW : public MemoryStreamWrapper {
public:
    MemoryStreamRW() { m_bytes = &m_own; }
    explicit MemoryStreamRW(std::vector<std::uint8_t> bytes) : m_own(std::move(bytes)) { m_bytes = &m_own; }
    MemoryStreamRW(const std::uint8_t* bytes, std::size_t count) : m_own(bytes, bytes + count) { m_bytes = &m_own; }

    void Assign(const std::uint8_t* bytes, std::size_t count)
    {
        m_own.assign(bytes, bytes + count);
        m_pos = 0;
    }
    const std::vector<std::uint8_t>& GetBytes() const { return m_own; }
    std::vector<std::uint8_t>& GetBytes() { return m_own; }
    const std::vector<std::uint8_t>& Bytes() const { return m_own; }
    std::vector<std::uint8_t>& Bytes() { return m_own; }

private:
    std::vector<std::uint8_t> m_own;
};

// Reads a caller's bytes, which must outlive the stream; a write throws
// std::runtime_error, as the stream is only for reading archives out of buffers.
class BufferStreamRO final : public IArchiverStream {
public:
    BufferStreamRO(const void* data, std::size_t size) : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void*, std::size_t) override;
    std::uint64_t GetPos() override { return m_pos; }
    void SetPos(std::uint64_t position) override { m_pos = position; }
    bool Flush() override { return true; }
    std::uint64_t GetSize() override { return m_size; }
    bool IsEOF() override { return m_pos == m_size; }
    const std::uint8_t* InPlaceBytes() override { return m_data; }
    // Bytes from the position to the end; 0 when the position lies beyond it.
    std::size_t Remaining() const { return m_pos < m_size ? static_cast<std::size_t>(m_size - m_pos) : 0; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::uint64_t m_pos = 0;
};

// A read-only window of another stream: bytes [start, start + size) of it, read in
// place (nested container chunks are read this way without copying their bodies).
// Reads move the other stream's position.
class StreamWindow final : public IArchiverStream {
public:
    StreamWindow(IArchiverStream& stream, std::uint64_t start, std::uint64_t size)
        : m_stream(stream), m_start(start), m_size(size)
    {
    }
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::uint64_t GetPos() override { return m_pos; }
    void SetPos(std::uint64_t position) override { m_pos = position; }
    bool Flush() override { return true; }
    std::uint64_t GetSize() override { return m_size; }
    bool IsEOF() override { return m_pos == m_size; }

private:
    IArchiverStream& m_stream;
    std::uint64_t m_start;
    std::uint64_t m_size;
    std::uint64_t m_pos = 0;
};

} // namespace Archivers
} // namespace QorSoftware
