#pragma once
// Base of the record parsers of the pattern files: the class-record framing,
// the skip over record parts a newer version wrote, the dispatcher of the
// sub-classes and the two parser factories.
#include <cstdint>

class ifcVFile;
class ifcSDPattern;
class ifcSDPatternCreate;
class ifcSDDesign;

class SDF_SPxParser {
public:
    // Makes the parser of one pattern class; installed by the pattern-class parsers.
    using Maker = SDF_SPxParser* (*)(std::uint16_t classId, std::uint8_t version);
    // Reads the body of one sub-class record of the given version and size.
    using ClassReader = bool (*)(SDF_SPxParser& parser, ifcVFile* file, std::uint8_t version, std::uint32_t size,
                                 ifcSDPatternCreate* pattern);

    SDF_SPxParser() = default;
    SDF_SPxParser(std::uint16_t classId, std::uint8_t version) : m_classId(classId), m_version(version) {}
    virtual ~SDF_SPxParser() = default;
    SDF_SPxParser(const SDF_SPxParser&) = delete;
    SDF_SPxParser& operator=(const SDF_SPxParser&) = delete;

    virtual bool Deserialize(ifcVFile* file, ifcSDPattern*& pattern);
    virtual bool Deserialize(ifcVFile* file, ifcSDDesign*& design);
    virtual bool Serialize(ifcVFile* file, ifcSDPattern* pattern);
    virtual bool Serialize(ifcVFile* file, ifcSDDesign* design);

    std::uint16_t getClassId() const { return m_classId; }
    std::uint8_t getVersion() const { return m_version; }

    // The position of the size field, or 0 when the header was not written.
    static std::uint32_t serializeDataHeader(ifcVFile* file, std::uint16_t classId, std::uint8_t version);
    // Patches the size field at the position with the length of the body after it.
    static bool updateSerializedDataHeader(ifcVFile* file, std::uint32_t sizePosition);
    // False when the file ended inside the header.
    static bool deserializeDataHeader(ifcVFile* file, std::uint16_t& classId, std::uint8_t& version,
                                      std::uint32_t& size, std::uint32_t& consumed);
    // Moves forward to the end of a record whose reader consumed less than its
    // size; never beyond the end of the file.
    static void handleVersionSizeDifference(ifcVFile* file, int recordSize, int consumed);
    bool deserializeClass(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                          std::uint16_t expectedClassId, std::uint8_t expectedVersion, ifcSDPatternCreate* pattern);

    // The reading factory (class id and version from the file) and the writing
    // factory (SD type of the pattern); null when no parser serves it.
    static SDF_SPxParser* CreateParser(std::uint16_t classId, std::uint8_t version);
    static SDF_SPxParser* CreateParser(std::uint16_t sdType);
    // The pattern class a pattern of this SD type is written as, or 0.
    static std::uint16_t ClassIdForSDType(std::uint16_t sdType);

    // The pattern classes and sub-classes join here as they are built.
    static void InstallParserMaker(std::uint16_t classId, Maker maker);
    static void InstallClassReader(std::uint16_t classId, ClassReader reader);

private:
    std::uint16_t m_classId = 0;
    std::uint8_t m_version = 0;
};
