#pragma once
// Reading a whole file into memory: only a regular file is read (a folder, a pipe, a
// device or a socket is refused before a byte is read, and opening never blocks), and no
// more than the caller's cap is ever held, even of a file that grows while it is read.
#include <cstdint>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

enum class FileReadStatus {
    Read,
    NotFound,
    Folder,
    Pipe,       // a FIFO
    Device,     // a character or block device
    NotRegular, // a socket or anything else that is no regular file
    Unreadable, // no permission, or the file cannot be opened or read to its end
    OverCap,
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::NotFound;
    std::vector<std::uint8_t> bytes; // empty unless Read
    bool Succeeded() const { return status == FileReadStatus::Read; }
};

// The bytes of the regular file at the UTF-8 path (a symbolic link is followed). A file
// longer than cap bytes, by its size or by what reading finds, is OverCap.
FileReadResult ReadRegularFile(const std::string& utf8Path, std::uint64_t cap);

// A short English reason for the log and for messages ("a folder, not a file").
const char* FileReadStatusText(FileReadStatus status);

} // namespace QorPlatform::Foundation
