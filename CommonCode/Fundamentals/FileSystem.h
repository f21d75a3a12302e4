#pragma once
// File access by wide path, the search for removable writable volumes (machine media
// are written there), and the always-on trace to the platform log.
#include "Platform/Foundation/Url.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware {

// Whether the file at the UTF-16 wide path can be opened for reading; every failure is false.
bool waccess_read(const wchar_t* path);

// The C library's fopen of a wide path and mode; null on failure. The caller closes the file.
FILE* wfopen(const wchar_t* path, const wchar_t* mode);

// The UTF-8 name wfopen opens for a wide path: surrogate pairs joined, a lone
// U+DC80-U+DCFF gives back the byte Utf8PathToWide kept in it, every other element is
// encoded as it is. Null gives empty.
std::string WidePathToUtf8(const wchar_t* path);
std::string WidePathToUtf8(const std::wstring& path);

// A platform path to a wide path that WidePathToUtf8 turns back into the same bytes:
// well-formed UTF-8 is decoded, and each byte of a name that is not UTF-8 is kept as
// U+DC00 + byte (a lone surrogate, which no decoded character can be).
std::wstring Utf8PathToWide(const std::string& path);

namespace FileSystem {

enum EMountType : int {
    // FAT of at most 2 MiB: a volume the size of a floppy disk.
    FloppySizedFat = 0,
    // Larger FAT, or HFS.
    LargeFatOrHfs = 1,
    Other = 2,
};

// Removable, writable volumes that are not the system's own, in the platform's order, with
// their kind. Never fails: volumes whose information cannot be read are skipped. Verbose
// logs each one.
std::vector<std::pair<QorPlatform::Foundation::Url, EMountType>> EnumerateRemovableWritableMounts(bool verbose);

} // namespace FileSystem

namespace Debugging {
void TraceAlways0(const char* utf8);
} // namespace Debugging

} // namespace QorSoftware
