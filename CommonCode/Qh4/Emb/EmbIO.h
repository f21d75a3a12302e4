#pragma once
// Loading and saving designs in the container: streams, byte vectors, file paths and
// Base64 text. Every result is a LoadSaveStatus (1 and 2 are success).
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/LongStitchPass.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/IO/Qh4Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4::EmbIO {

class LoadSaveStatus {
public:
    LoadSaveStatus() = default;
    explicit LoadSaveStatus(int32_t code) : m_code(code) {}
    static LoadSaveStatus FromQh4FileRead(int32_t code) { return LoadSaveStatus(code); }
    static LoadSaveStatus FromQh4FileWrite(int32_t code) { return LoadSaveStatus(code); }
    int32_t Code() const { return m_code; }
    explicit operator bool() const { return m_code == 1 || m_code == 2; }

private:
    int32_t m_code = 1;
};

// Zero writes the info block's counts and box as the design holds them; any other
// value recomputes them from the sub-designs (what the programs pass).
enum EOverwriteQh4DesignDataCountsAndBounds : int {
    DoNotOverwriteCountsAndBounds = 0,
    OverwriteCountsAndBounds = 1,
};

struct Qh4InBase64 {
    std::string text;
    std::function<std::vector<uint8_t>(std::string)> decode; // empty bytes: nothing to load
};

// The recreation record chunk classes; repeated calls are harmless.
void RegisterExtraChunks();

// A load adds the file's sub-designs behind those the design holds; hoop, background
// and splitting are replaced by what the file held even when the load fails, and a
// failed load adds no sub-design. Each sub-design read gets its long stitches hidden
// unless the caller skips that pass.
LoadSaveStatus Load(libQh4::IStream& stream, Qh4DesignData& design,
                    Qh4::LongStitchPass pass = Qh4::LongStitchPass::Run);
LoadSaveStatus Load(const std::vector<uint8_t>& bytes, Qh4DesignData& design,
                    Qh4::LongStitchPass pass = Qh4::LongStitchPass::Run);
LoadSaveStatus Load(const std::wstring& path, Qh4DesignData& design,
                    Qh4::LongStitchPass pass = Qh4::LongStitchPass::Run);
LoadSaveStatus Load(libQh4::IStream& stream, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns);
LoadSaveStatus Load(const std::vector<uint8_t>& bytes, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns);
LoadSaveStatus Load(const std::wstring& path, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns);
LoadSaveStatus Load(const std::vector<uint8_t>& bytes, libQh4::Info& info);
optional<Qh4DesignData> Load(const Qh4InBase64& text);

LoadSaveStatus Save(libQh4::IStream& stream, const Qh4DesignData& design,
                    EOverwriteQh4DesignDataCountsAndBounds option);
// The vector ends up holding exactly the container.
LoadSaveStatus Save(std::vector<uint8_t>& bytes, const Qh4DesignData& design,
                    EOverwriteQh4DesignDataCountsAndBounds option);
// Written beside the target and put in place only when complete: a failed save
// leaves the old file as it was.
LoadSaveStatus Save(const std::wstring& path, const Qh4DesignData& design,
                    EOverwriteQh4DesignDataCountsAndBounds option);
LoadSaveStatus Save(const std::wstring& path, const std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns);
// One sub-design as a container of its own.
LoadSaveStatus Save(const std::wstring& path, IEmbSubDesign& subDesign);

// Readable JSON of a container read from the stream's position; false (and `json`
// untouched) when the container does not read.
bool DumpToJson(libQh4::IStream& stream, std::string& json);

} // namespace QorSoftware::Qh4::EmbIO
