#pragma once
// Base of the container's class parsers: the parser factory by class id, the
// class id a design is stored under, the record frame, a design's children, the
// switches for colour effects and embedded shapes, and the blocks several classes
// share (thread, stitch data, embedded shape, colour effect, embedded pattern).
// A parser serves one record and is destroyed by its caller.
#include <cstdint>
#include <list>
#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDDesignProperties.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"

class ifcVFile;
class ifcSDPattern;
class ifcSDDesign;
class ifcSDDesignCreate;
class ifcSDColourBlock;
class ifcSDColourEffect;
class ifcSDEmbroideryShape;
class ifcSDThread;
struct SD_STITCH_DATA;

// Carried for callers; nothing in the library reads them.
struct SDF_QOR3ParserOptions {
    std::uint32_t option1 = 0;
    std::uint32_t option2 = 0;
    std::uint32_t option3 = 0;
};

struct SDF_QOR3_COLOUR_INFO {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::int8_t distanceResolution = 0;
    std::uint16_t variegationLength = 0;
};

struct SDF_QOR3_THREAD_INFO {
    std::uint8_t variegationBlend = 0;
    std::uint8_t materialType = 0;
    std::uint8_t threadWeight = 0;
    OMString serialNumber;
    OMString nickname;
    OMString manufacturer;
    std::vector<SDF_QOR3_COLOUR_INFO> colours;
};

// The thread block holds its colour count in one byte.
inline constexpr unsigned SDF_QOR3_MAX_THREAD_COLOURS = 255;
// Design records inside design records that a read follows; deeper ones fail it.
inline constexpr int SDF_QOR3_MAX_DESIGN_NESTING = 16;

class SDF_QOR3Parser {
public:
    using PatternList = std::list<ifcSDPattern*>;
    // Makes the parser of one class; value and font id matter to the font-character classes only.
    using Maker = SDF_QOR3Parser* (*)(std::uint16_t classId, std::uint16_t value, const ifcSDFontUniqueVal& fontId);

    explicit SDF_QOR3Parser(std::uint16_t classId) : m_classId(classId) {}
    virtual ~SDF_QOR3Parser() = default;
    SDF_QOR3Parser(const SDF_QOR3Parser&) = delete;
    SDF_QOR3Parser& operator=(const SDF_QOR3Parser&) = delete;

    // The record's body after its frame; each answers false unless its class supports it.
    // Patterns read are appended to the list as soon as they exist: the caller owns them.
    virtual bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns);
    // The reference design is only read.
    virtual bool Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference);
    virtual bool Deserialize(ifcVFile* file, std::uint8_t version, SD_DESIGN_PROPERTIES& properties);
    // A whole record, frame included.
    virtual bool Serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference);
    virtual bool Serialize(ifcVFile* file, ifcSDColourBlock* block, ifcSDDesign* design);
    virtual bool Serialize(ifcVFile* file, ifcSDPattern* pattern);
    virtual bool Serialize(ifcVFile* file, ifcSDEmbroideryShape* shape);

    virtual bool deserializeColourEffect(ifcVFile* file, std::uint8_t version, ifcSDColourEffect*& effect);
    virtual bool deserializeEmbroideryShape(ifcVFile* file, std::uint8_t version, ifcSDEmbroideryShape*& shape);
    virtual bool deserializePattern(ifcVFile* file, std::uint8_t version, ifcSDPattern*& pattern);
    // The block's fields up to the data, which the class reader reads itself.
    virtual bool deserializeStitchData(ifcVFile* file, std::uint8_t version, SD_STITCH_DATA& data);
    virtual bool deserializeThread(ifcVFile* file, std::uint8_t version, ifcSDThread*& thread);
    virtual bool serializeColourEffect(ifcVFile* file, ifcSDColourEffect* effect);
    virtual bool serializeEmbroideryShape(ifcVFile* file, ifcSDEmbroideryShape* shape);
    virtual bool serializePattern(ifcVFile* file, ifcSDPattern* pattern);
    virtual bool serializeThread(ifcVFile* file, const ifcSDThread* thread);

    // Null for a class the container does not hold, and while its switch is off.
    static SDF_QOR3Parser* CreateParser(std::uint16_t classId, std::uint16_t value = 0,
                                        const ifcSDFontUniqueVal& fontId = ifcSDFontUniqueVal());
    // Replaces the maker of a class; returns the one it replaced.
    static Maker InstallParserMaker(std::uint16_t classId, Maker maker);
    // 0 when the design has no class.
    static bool designToClassId(ifcSDDesign* design, std::uint16_t& classId);

    // The position of the byte count, 0 for a missing file.
    static std::uint32_t serializeDataHeader(ifcVFile* file, std::uint16_t classId, std::uint8_t version);
    static bool updateSerializedDataHeader(ifcVFile* file, std::uint32_t position);
    // False when the file ended inside the frame.
    static bool deserializeDataHeader(ifcVFile* file, std::uint16_t& classId, std::uint8_t& version, std::uint32_t& size);
    // Whether a child read with this frame is taken by its parser; the caller
    // skips it by its size otherwise.
    static bool acceptsChild(std::uint16_t classId, std::uint8_t version, const SDF_QOR3Parser* parser);

    // Every child is written; false when one of them failed.
    bool serializeDesignChildren(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference);
    // The k-th letter among the children (class 17) is read as the k-th code of
    // letters and with the font id: a letter's record does not hold them itself.
    bool deserializeDesignChildren(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference,
                                   const std::vector<unsigned short>& letters = {},
                                   const ifcSDFontUniqueVal& fontId = ifcSDFontUniqueVal());

    // The record of a thread (at most 255 colours; none for no thread), and a thread set from one.
    static SDF_QOR3_THREAD_INFO threadInfo(ifcSDThread* thread);
    static void applyThreadInfo(ifcSDThread* thread, const SDF_QOR3_THREAD_INFO& info);
    static bool writeThread(ifcVFile* file, const SDF_QOR3_THREAD_INFO& info);
    static bool readThread(ifcVFile* file, std::uint8_t version, SDF_QOR3_THREAD_INFO& info);
    // False for a resolution the block's byte cannot carry.
    static bool serializeStitchData(ifcVFile* file, const SD_STITCH_DATA& data);
    // The byte of a stitch-data block for micrometres per unit: false when the
    // quotient is 0 (it would read back as no resolution) or above largest.
    static bool unitsPerMillimetre(int micrometres, int largest, std::uint8_t& out);

    static bool UsesColourEffect(bool on);
    static bool UsesEmbeddedShape(bool on);
    static bool MayUseColourEffect() { return s_mayUseColourEffect; }
    static bool MayUseEmbeddedShape() { return s_mayUseEmbeddedShape; }

    void SetParserOptions(const SDF_QOR3ParserOptions& options) { m_options = options; }
    SDF_QOR3ParserOptions GetParserOptions() const { return m_options; }
    std::uint16_t getClassId() const { return m_classId; }

private:
    static bool s_mayUseColourEffect;
    static bool s_mayUseEmbeddedShape;

    std::uint16_t m_classId = 0;
    SDF_QOR3ParserOptions m_options;
};

// Sets the embedded-shape switch for its lifetime and then restores it.
class SDF_EmbeddedShapeEnabler {
public:
    explicit SDF_EmbeddedShapeEnabler(bool on) : m_previous(SDF_QOR3Parser::UsesEmbeddedShape(on)) {}
    ~SDF_EmbeddedShapeEnabler() { SDF_QOR3Parser::UsesEmbeddedShape(m_previous); }
    SDF_EmbeddedShapeEnabler(const SDF_EmbeddedShapeEnabler&) = delete;
    SDF_EmbeddedShapeEnabler& operator=(const SDF_EmbeddedShapeEnabler&) = delete;

private:
    bool m_previous;
};
