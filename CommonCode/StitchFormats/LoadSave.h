#pragma once
// The public load and save entry points of the machine stitch files: the format comes
// from the file name, the readers' and writers' statuses become result records.
#include "Fundamentals/Optional.h"
#include "StitchFormats/Format.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/Export/OldColourRules.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Archivers {
class MemoryStreamRW;
}

namespace QorSoftware::StitchFormats {

enum LoadErrorCode : std::int32_t {
    ErrLoadOutOfMemory = 0,
    ErrLoadUnrecognizedFormat = 1,
    ErrLoadCannotOpen = 2,
    ErrLoadUnrecognizedExtension = 3,
    ErrLoadCorrupt = 4,
    ErrLoadBadCoordinates = 5,
    ErrVp3CannotOpen = 6,
    ErrVp3Corrupt = 7,
    ErrVp3NoStitches = 8,
    ErrVp3NotVp3 = 9,
};

enum LoadWarningCode : std::int32_t {
    WarnVp3UnexpectedRoot = 0,
    WarnVp3UnsupportedVersion = 1,
    // The file is shorter than its header says: endsEarly tells how much was read.
    WarnFileEndsEarly = 2,
};

enum SaveErrorCode : std::int32_t {
    ErrSaveCodecFailed = 1,
    ErrSaveNothingToSave = 2,
    ErrSaveCannotWrite = 3,
    ErrSaveTooManyStitches = 4,
    ErrSaveTooLarge = 5,
    ErrSaveUnsupportedFormat = 6,
    ErrVp3SaveCannotOpen = 8,
    ErrVp3SaveFailed = 9,
    ErrVp3SaveUnknown = 10,
};

struct LoadReturn {
    optional<std::int32_t> error;
    optional<std::int32_t> warning;
    optional<EndsEarly> endsEarly;
    bool Succeeded() const { return !error.has_value(); }
    // Read, but not all of the file's design was there.
    bool Damaged() const { return endsEarly.has_value(); }
    static LoadReturn MakeFromStitchFormatsLoadValue(int value);
    static LoadReturn MakeFromVp3LoadValue(int status);
};

struct SaveReturn {
    optional<std::int32_t> error;
    bool Succeeded() const { return !error.has_value(); }
    static SaveReturn MakeFromStitchFormatsSaveValue(int value);
    static SaveReturn MakeFromVp3SaveValue(int status);
};

// The error id and English message of a failed load for the handler (1 "Not enough
// memory available to perform function.", 2 "Unrecognized file format.", 3 "Cannot open
// embroidery.", 4 "Unrecognized file extension.", 5 "Embroidery XY coordinates
// incorrect.", 6 "Embroidery is corrupt."); nothing is called without an error.
void HandleLoadErrors(const LoadReturn& result, const std::function<void(int errorId, const std::string& message)>& handler);

// "the file ends early: N of M stitches read" (or "bytes of stitch data").
std::string EndsEarlyText(const EndsEarly& endsEarly);

enum EColourRulesType : int { OldColourRules = 0, NewColourRules = 1 };


// Stream forms: the format is known.
int Load(DesignList& designs, IArchiverStream& stream, int threadChart, Format format,
         const DesignDecodingSupport& support, DesignInfo& info);
int Load(IDesign& design, IArchiverStream& stream, int threadChart, Format format,
         const DesignDecodingSupport& support, DesignInfo& info);
int Save(const DesignList& designs, IArchiverRetriever& retriever, Format format, const ISaveInformation* options,
         const IHusVipCodec* codec);
int Save(const IDesign& design, IArchiverRetriever& retriever, Format format, const ISaveInformation* options,
         const IHusVipCodec* codec);

namespace Private {
int SaveImpl(const IDesign& design, IArchiverRetriever& retriever, Format format, const ISaveInformation* options,
             const IHusVipCodec* codec);
}

// The longest stitch file the path forms read (a million-stitch PES is some 10 MB).
inline constexpr std::uint64_t kMaxStitchFileBytes = std::uint64_t(256) << 20;

// The bytes of a file whose format Identify (FormatTable.h) told.
LoadReturn Load(const std::vector<std::uint8_t>& bytes, Format format, DesignList& designs, int threadChart,
                DesignInfo& info);
// Path and byte forms: the format is Identify's, from the bytes first and the name
// where they tell nothing. A path that is no regular file, or one longer than
// kMaxStitchFileBytes, is not read.
LoadReturn Load(const std::wstring& path, DesignList& designs, int threadChart, DesignInfo& info);
LoadReturn Load(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName, DesignList& designs,
                int threadChart, DesignInfo& info);
LoadReturn Load(const std::wstring& path, IDesign& design, int threadChart, DesignInfo& info);
// The whole file at the path for a loader: its bytes, or the status a load of it
// reports (an unknown name, or the format's own cannot-open status).
struct StitchFileBytes {
    std::vector<std::uint8_t> bytes;
    std::optional<LoadReturn> failure;
};
StitchFileBytes ReadStitchFile(const std::wstring& path);
// The design-record forms are in DesignRecordLoadSave.h.
// A save goes through one save transaction: a refused or failed save leaves existing
// files as they were.
SaveReturn Save(const std::wstring& path, const DesignList& designs, const ISaveInformation* options);
SaveReturn Save(const std::wstring& path, const IDesign& design, const ISaveInformation* options);

void ConvertStitchesForColourRules(IDesign& design, EColourRulesType rules);

// Retriever of in-memory saves (machine media, previews): one memory stream per file.
class CMemoryArchiverRetriever : public IArchiverRetriever {
public:
    CMemoryArchiverRetriever();
    ~CMemoryArchiverRetriever() override;
    IArchiverStream* GetArchiver() override;
    void CreateAnotherArchiver(bool numbered) override;
    bool IsArchiverValid() override { return m_valid && !m_streams.empty(); }
    // Makes the retriever refuse every stream (tests of the writers' refusal).
    void SetValid(bool valid) { m_valid = valid; }
    std::size_t Count() const { return m_streams.size(); }
    int NumberedCalls() const { return m_numberedCalls; }
    const std::vector<std::uint8_t>& Bytes(std::size_t i = 0) const;

private:
    std::vector<std::unique_ptr<Archivers::MemoryStreamRW>> m_streams;
    bool m_valid = true;
    int m_numberedCalls = 0;
};

// Retriever of the path saves: base + ("_n") + extension, each held in memory until
// Commit writes them all in one save transaction.
class CFileArchiverRetriever final : public IArchiverRetriever {
public:
    // Numbered files take the table's extension; the unnumbered one, when a path is
    // given, is that path as the caller spelled it.
    CFileArchiverRetriever(std::wstring basePath, std::wstring extension, std::wstring unnumberedPath = {});
    ~CFileArchiverRetriever() override;
    IArchiverStream* GetArchiver() override;
    void CreateAnotherArchiver(bool numbered) override;
    bool IsArchiverValid() override;
    // Puts every file in place of its target; false (and every target as it was) when
    // any write, sync or rename fails.
    bool Commit();
    std::vector<std::wstring> TargetPaths() const;

private:
    struct File;
    std::wstring m_base;
    std::wstring m_extension;
    std::wstring m_unnumbered;
    std::vector<std::unique_ptr<File>> m_files;
};

} // namespace QorSoftware::StitchFormats
