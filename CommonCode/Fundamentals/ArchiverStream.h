#pragma once
// The older byte stream of the engine and its file and memory implementations, on
// which the machine stitch-file readers and writers (and the font database) work.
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

class MemoryStreamRW final : public IArchiverStream {
public:
    MemoryStreamRW() = default;
    explicit MemoryStreamRW(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    MemoryStreamRW(const std::uint8_t* bytes, std::size_t count) : m_bytes(bytes, bytes + count) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPos() override { return m_pos; }
    void SetPos(std::uint64_t position) override { m_pos = position; }
    bool Flush() override { return true; }
    std::uint64_t GetSize() override { return m_bytes.size(); }
    bool IsEOF() override { return m_pos == m_bytes.size(); }

    void Assign(const std::uint8_t* bytes, std::size_t count)
    {
        m_bytes.assign(bytes, bytes + count);
        m_pos = 0;
    }
    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    std::vector<std::uint8_t>& GetBytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_pos = 0;
};

} // namespace Archivers
} // namespace QorSoftware
