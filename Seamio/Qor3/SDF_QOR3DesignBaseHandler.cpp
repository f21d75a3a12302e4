#include "Seamio/Qor3/SDF_QOR3DesignBaseHandler.h"

#include <memory>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"

bool SDF_QOR3DesignBaseHandler::readRootFrame(ifcVFile* file, std::uint8_t& version)
{
    if (!readQORHeader(file) || !readProducedByStr(file)) return false;
    std::uint16_t id = 0;
    std::uint32_t size = 0;
    if (!QOR3Read_u16(file, id, "Classes: A + 1: Class Id") || !QOR3Read_u8(file, version, "Classes: A + 3: Class version") ||
        !QOR3Read_u32(file, size, "Classes: A + 4: No of bytes in class"))
        return false;
    return id == SD_TYPE_ROOT && version <= SDF_QOR3Version::GetCurrentVersion(SD_TYPE_ROOT);
}

bool SDF_QOR3DesignBaseHandler::Load(ifcVFile* file, ifcSDDesign*& design)
{
    std::uint8_t version = 0;
    if (!file || design || !readRootFrame(file, version)) return false;
    std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_ROOT));
    if (!parser) return false;
    ifcSDDesignCreate* read = nullptr;
    const bool ok = parser->Deserialize(file, version, read, nullptr);
    design = read;
    return ok;
}

bool SDF_QOR3DesignBaseHandler::Load(ifcVFile* file, SD_DESIGN_PROPERTIES& properties)
{
    std::uint8_t version = 0;
    if (!file || !readRootFrame(file, version)) return false;
    std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_ROOT));
    return parser && parser->Deserialize(file, version, properties);
}

bool SDF_QOR3DesignBaseHandler::Save(ifcVFile* file, ifcSDDesign* design)
{
    if (!file || !design || !writeQORHeader(file) || !writeProducedByStr(file)) return false;
    std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_ROOT));
    return parser && parser->Serialize(file, design, nullptr);
}
