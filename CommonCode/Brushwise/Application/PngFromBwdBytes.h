#pragma once
// The preview entry points: the bytes of a BWD document to PNG bytes of a requested
// size, held by a process-wide registry until the caller frees them.
#include <cstdint>

namespace QorSoftware::Brushwise {
struct LoadPFFFResult;

// Over the document's background picture, scaled to fit and centred.
const std::uint8_t* QorBwPngBytesFromBwdFileBytesByExport(const LoadPFFFResult& document, std::uint32_t width,
                                                          std::uint32_t height, std::uint32_t* length);
} // namespace QorSoftware::Brushwise

extern "C" {
// Null when no picture can be made; the length is written only with a result.
const std::uint8_t* QorBwPngBytesFromBwdFileBytes(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t width,
                                                  std::uint32_t height, std::uint32_t* length);
// Frees a result once; null and addresses never returned are ignored.
void QorBwFreePngBytes(const std::uint8_t* bytes);
}
