/*
 * Writes the held text in a single call and reads a file back as rows, block by block. A line may
 * cross a block boundary, so its first part waits in a carry string until the line feed arrives.
 */
#include "Seamio/Xml/SDF_XMLFile.h"

#include <cstring>

#include "Seamio/Services/ifcVFile.h"

namespace {
constexpr unsigned int kReadBlockSize = 64u * 1024u;
} // namespace

bool SDF_XMLFile::Serialize(ifcVFile* file)
{
    if (!file) return false;
    const std::string& bytes = m_text.str();
    if (bytes.empty()) return true;
    if (bytes.size() > kMaxDocumentSize) return false;
    const unsigned int length = static_cast<unsigned int>(bytes.size());
    return file->Write(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), length) == length;
}

int SDF_XMLFile::Deserialize(ifcVFile* file, std::vector<OMString>& rows)
{
    if (!file) return -1;
    unsigned int size = 0;
    file->GetSize(size);
    const unsigned int at = file->Tell();
    // The test at <= size comes before the subtraction because unsigned size - at would wrap to a
    // huge number for a position beyond the end.
    if (at != 0xFFFFFFFFu && at <= size && size - at > kMaxDocumentSize) return -1;

    std::vector<unsigned char> block(kReadBlockSize);
    std::string row;
    std::uint64_t total = 0;
    for (;;) {
        const unsigned int got = file->Read(block.data(), kReadBlockSize);
        if (got == 0) {
            // nothing more: the end of the file, or a read that failed
            if (file->IsEOF()) break;
            return -1;
        }
        if (got > kReadBlockSize) return -1;
        total += got;
        if (total > kMaxDocumentSize) return -1;
        const char* p = reinterpret_cast<const char*>(block.data());
        const char* end = p + got;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!nl) {
                row.append(p, end);
                break;
            }
            // With blocks "ab\ncd" and "e\n", the first gives row "ab" and carries "cd"; the
            // second completes it to "cde".
            if (row.empty()) {
                rows.emplace_back(std::string(p, nl));
            } else {
                row.append(p, nl);
                rows.emplace_back(std::move(row));
                // A moved-from string has unspecified contents, and the row.empty() test relies on
                // it being empty.
                row.clear();
            }
            p = nl + 1;
        }
    }
    // Rows present before the call are counted too, so callers pass an empty list, as SDF_XMLLoad
    // does.
    return static_cast<int>(rows.size());
}
