#pragma once
// One design file handed to a service program: read through the stitch-file loader
// into sub-designs with the hoop stored with it, and the edits a service applies
// before it writes the design again.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "StitchFormats/LoadSave.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Services {

class QORDesignFile {
public:
    // Reads the file at the UTF-8 path (a regular file only); the format is the one its
    // bytes tell, else its name's (StitchFormats::Identify). isValid() tells whether it
    // loaded. Files above maxBytes are not read.
    explicit QORDesignFile(const std::string& path, std::uint64_t maxBytes = kDefaultMaxBytes);
    // The same from bytes already read; `name` is heard where the bytes tell nothing.
    QORDesignFile(const std::vector<std::uint8_t>& bytes, const std::string& name);

    static constexpr std::uint64_t kDefaultMaxBytes = StitchFormats::kMaxStitchFileBytes;

    bool isValid() const { return m_valid; }
    // Why the load failed, one line; empty after a good load.
    const std::string& error() const { return m_error; }
    // Read, but the file held less than its header announced ("the file ends early: ...");
    // empty for a whole file.
    const std::string& warning() const { return m_warning; }
    bool isDamaged() const { return !m_warning.empty(); }
    const std::string& path() const { return m_path; }
    // The name the file holds for its design (SHV, PES), UTF-8; empty when it holds none.
    const std::string& designName() const { return m_designName; }
    // The hoop record stored with the design; none when the file names no hoop.
    const std::optional<libQh4::Hoop>& hoop() const { return m_hoop; }
    // The design's notation text blocks (type 0 notes, 1 settings), in file order.
    const std::vector<libQh4::NotationTextBlock>& notation() const { return m_notation; }

    // The sub-designs in file order (shared, not copied).
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> innerDesigns() const { return m_designs; }

    // Puts the note, "; " and the old notes of the first sub-design in its place; an
    // empty note or an empty design changes nothing.
    void addExtraNote(const std::string& utf8Note);
    // Width and height in 0.1 mm; a zero size is no restriction.
    bool isFitIntoHoopSize(CommonTypes::SizeI size) const;
    // The extent of all sub-designs' stitches in 0.1 mm.
    CommonTypes::SizeI designSize() const;

private:
    void Load(const std::vector<std::uint8_t>& bytes, const std::string& name);

    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> m_designs;
    std::string m_path;
    std::string m_error;
    std::string m_designName;
    std::string m_warning;
    std::optional<libQh4::Hoop> m_hoop;
    std::vector<libQh4::NotationTextBlock> m_notation;
    bool m_valid = false;
};

// The loader's error codes as short texts.
std::string LoadErrorText(int code);
// The one wording every program gives a design file it cannot read, after the file's
// name: "cannot read the design: REASON" (REASON as QORDesignFile::error() gives it).
std::string UnreadableDesignText(const std::string& reason);

// Whether bounds fit a hoop of the size once centred in it, as the machine places a
// design: each axis's extent must not exceed the hoop's.
bool FitsHoop(const CommonTypes::RectI& bounds, CommonTypes::SizeI size);

} // namespace QorSoftware::Services
