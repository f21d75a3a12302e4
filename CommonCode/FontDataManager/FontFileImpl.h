#pragma once
// The two storages of a font database: a file on disk and bytes in memory, each over
// the engine's own stream of that kind.
#include "FontDataManager/FontDatabase.h"

#include <string>
#include <vector>

namespace QorSoftware {

class FontFileImpl_File final : public CFontDatabase::FontFileImpl {
public:
    enum OpenType : int {
        Create = 0,       // "wb+", truncating
        ReadOnly = 1,     // "rb"
        ReadWrite = 2,    // "rb+"
        ReadOnlyLongLived = 3 // "rb", for handles kept open a long time
    };

    // No file: the stand-in of a closed database (read-only, not open).
    FontFileImpl_File();
    FontFileImpl_File(const std::wstring& path, int openType);
    ~FontFileImpl_File() override;

    // Type 3 reads the file in place, as type 1 does.
    static int CreateTemporaryFileFromSrc(const std::wstring& path);

    // Each of these throws std::invalid_argument without a file.
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPos() override;
    void SetPos(std::uint64_t position) override;
    bool Flush() override;
    std::uint64_t GetSize() override;
    bool IsEOF() override;

    std::uint64_t GetLength() override { return GetSize(); }
    void SeekToEnd() override;
    bool isOpen() const override { return m_stream.GetFile() != nullptr; }
    // Closes the file now; false when the close reported an error.
    bool Close();

private:
    void CheckFile() const;

    Archivers::FileStreamRW m_stream;
    // Kept here rather than asked of the C library: the size and position are read for
    // every checked field of a glyph, and the file changes only through this object.
    std::uint64_t m_pos = 0;
    std::uint64_t m_size = 0;
};

class FontFileImpl_Mem final : public CFontDatabase::FontFileImpl {
public:
    FontFileImpl_Mem() = default;
    explicit FontFileImpl_Mem(std::vector<uint8_t> bytes) : m_stream(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override { return m_stream.Read(buffer, count); }
    std::size_t Write(const void* buffer, std::size_t count) override { return m_stream.Write(buffer, count); }
    std::uint64_t GetPos() override { return m_stream.GetPos(); }
    void SetPos(std::uint64_t position) override { m_stream.SetPos(position); }
    bool Flush() override { return true; }
    std::uint64_t GetSize() override { return m_stream.GetSize(); }
    bool IsEOF() override { return m_stream.IsEOF(); }
    const std::uint8_t* InPlaceBytes() override { return m_stream.InPlaceBytes(); }

    std::uint64_t GetLength() override { return m_stream.GetSize(); }
    void SeekToEnd() override { m_stream.SetPos(m_stream.GetSize()); }
    bool isOpen() const override { return true; }

    const std::vector<uint8_t>& GetBuffer() const { return m_stream.GetBytes(); }
    std::vector<uint8_t>& GetBuffer() { return m_stream.GetBytes(); }
    void assign(const uint8_t* bytes, std::size_t count) { m_stream.Assign(bytes, count); }

private:
    Archivers::MemoryStreamRW m_stream;
};

} // namespace QorSoftware
