#pragma once
// What passes between the load/save entry points and every machine-format reader
// and writer: statuses, decoding helpers, reported design information, zlib and
// text encoding, and the retriever of output streams.
#include "Fundamentals/Optional.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {

// Reader statuses.
enum LoadReturnValues : int {
    LoadOk = 0,
    LoadOutOfMemory = 1,
    LoadUnrecognizedFormat = 2,
    LoadCannotOpen = 3,
    LoadUnrecognizedExtension = 4,
    LoadCorrupt = 5,
    LoadBadCoordinates = 6,
};

// Writer statuses.
enum SaveReturnValues : int {
    SaveOk = 0,
    SaveCodecFailed = 1,
    SaveNothingToSave = 2,
    SaveCannotWrite = 3,
    SaveTooManyStitches = 4,
    SaveTooLarge = 5,
    SaveUnsupportedFormat = 6,
};

class IZLib {
public:
    virtual ~IZLib() = default;
    virtual bool Uncompress(std::uint8_t* dest, unsigned long* destLength, const std::uint8_t* source,
                            std::uint32_t sourceLength) const = 0;
    virtual bool Compress(std::uint8_t* dest, unsigned long* destLength, const std::uint8_t* source,
                          std::uint32_t sourceLength) const = 0;
};

std::unique_ptr<IZLib> MakeCustomZLib();

class ICharEncoding {
public:
    virtual ~ICharEncoding() = default;
    virtual std::string ConvertToChars(const std::wstring& text) const = 0;
    virtual std::wstring ConvertToWChars(const std::string& text) const = 0;
};

// Windows-1252, characters it lacks written as '?'.
std::unique_ptr<ICharEncoding> MakeWin1252Encoding();

struct DesignDecodingSupport {
    const ICharEncoding* charEncoding = nullptr;
    const IHusVipCodec* codec = nullptr;
    const IZLib* zlib = nullptr;
};

// A file that ends before the count or length its header gives: what was read of it and
// what the header announced. The design read is what the file holds up to there.
struct EndsEarly {
    enum Unit : std::int32_t { Stitches = 0, Bytes = 1 };
    std::uint64_t read = 0;
    std::uint64_t expected = 0;
    Unit unit = Stitches;
};

struct DesignInfo {
    optional<std::wstring> designName;
    optional<std::string> hoopId;
    optional<std::pair<std::int32_t, std::int32_t>> hoopSizeMm;
    optional<bool> hoopRotated;
    optional<std::int32_t> machineClass;
    optional<std::int32_t> brotherHoopId;
    optional<EndsEarly> endsEarly;
};

// Hands writers their output streams; a writer of several files asks for another one
// (numbered) before each of them.
class IArchiverRetriever {
public:
    virtual ~IArchiverRetriever() = default;
    virtual IArchiverStream* GetArchiver() = 0;
    virtual void CreateAnotherArchiver(bool numbered) = 0;
    virtual bool IsArchiverValid() = 0;
};

} // namespace QorSoftware::StitchFormats
