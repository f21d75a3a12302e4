#pragma once
// The embroidery font file of the sewing machines: one file per font, size, style and
// character set, each letter a small stitch design in the VP3 records. Written only.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/Vp3/Vp3Records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace QorSoftware::Zk3Lib {

using CommonTypes::SizeI;

enum class Zk3FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
enum class Zk3CharSet : int { Western1, Western2, Western3, Western4, Cyrillic1, Cyrillic2, Hiragana1 };

// One letter of the caller's map.
struct Zk3FontData {
    std::unique_ptr<IDesign> design; // legacy units
    SizeI baseLineStart{0, 0};
    SizeI baseLineEnd{0, 0};
};
using Zk3FontMap = std::map<std::uint32_t, Zk3FontData>;

enum : unsigned { Zk3Ok = 0, Zk3NoFile = 1, Zk3NoCharSetName = 3, Zk3NoCharacter = 5, Zk3NotReadable = 4 };

// A letter's record: a composite design body after its base line, framed as class 17.
class CZk3FontCharacterEmb final : public Vp3Lib::CPatternBase {
public:
    CZk3FontCharacterEmb() : CPatternBase(nullptr), m_design(nullptr) {}
    unsigned SerializeRead(Vp3Lib::CVp3Input&, std::uint8_t) override { return 0; }
    unsigned SerializeWrite(ByteWriter& out) const override;
    int GetClassID() const override { return 3; }
    void PrepareBaselineData(const SizeI& start, const SizeI& end);
    bool Load(const IDesign& design)
    {
        const PointI origin{0, 0};
        return m_design.Load(design, &origin, 0);
    }

    Vp3Lib::CPatternCompositeDesign m_design;
    int m_baseStartX = 0, m_baseStartY = 0, m_baseEndX = 0, m_baseEndY = 0;
};

// One letter ready to be written.
struct CZK3FontData {
    std::uint32_t m_byteCount = 0;
    Archivers::MemoryStreamRW m_stream;
    int m_width = 0;  // mm
    int m_height = 0; // mm
    bool Init(const IDesign& design, SizeI baseLineStart, SizeI baseLineEnd);
};

class CZK3EmbFontFile {
public:
    CZK3EmbFontFile(std::wstring name, std::uint16_t size, Zk3FontStyle style, Zk3CharSet charSet);
    bool AddFontCharacter(std::uint32_t code, const Zk3FontData& data);
    std::string GetCharSetName() const;
    unsigned SerializeWrite(ByteWriter& out) const;

    std::wstring m_name;
    std::uint16_t m_size;
    Zk3FontStyle m_style;
    Zk3CharSet m_charSet;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    std::map<std::uint32_t, std::unique_ptr<CZK3FontData>> m_characters;
};

class CZK3ReadWrite {
public:
    CZK3ReadWrite(std::wstring name, std::uint16_t size, Zk3FontStyle style, Zk3CharSet charSet,
                  Vp3Lib::CVP3ReadWrite* owner = nullptr);
    // Nothing is put in place unless the whole font was written (0); the file that was
    // there stays otherwise.
    unsigned WriteToFile(const Zk3FontMap& characters, const wchar_t* path);
    unsigned WriteToFile(const Zk3FontMap& characters, std::FILE* file);
    unsigned WriteToStream(const Zk3FontMap& characters, IArchiverStream& stream);
    unsigned WriteToBytes(const Zk3FontMap& characters, std::vector<std::uint8_t>& out);
    unsigned SerializeRead() const { return Zk3NotReadable; }

    static constexpr const char* m_strQOR = "%qor%";

private:
    unsigned WriteToStreamImpl(const Zk3FontMap& characters, ByteWriter& out) const;
    std::wstring m_name;
    std::uint16_t m_size;
    Zk3FontStyle m_style;
    Zk3CharSet m_charSet;
    Vp3Lib::CVP3ReadWrite* m_owner;
};

} // namespace QorSoftware::Zk3Lib
