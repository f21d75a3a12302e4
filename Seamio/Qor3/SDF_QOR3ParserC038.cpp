/*
 * Reads an embroidery shape into an existing composite design, and writes a shape as a record of
 * its own. Writing goes header, body, header update: the update needs the position the header call
 * returns, and a position of 0 stops the write.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC038.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDCompositeDesignCreate.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"

bool SDF_QOR3ParserC038::Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign*)
{
    ifcSDCompositeDesignCreate* composite = design ? design->GetCompositeDesignCreateIfc() : nullptr;
    if (!file || !composite) return false;
    ifcSDEmbroideryShape* read = nullptr;
    // The shape comes back as a raw pointer this method must free; a success that delivers no
    // shape is refused too.
    if (!deserializeEmbroideryShape(file, version, read) || !read) return false;
    // the composite keeps a copy of its own
    std::unique_ptr<ifcSDEmbroideryShape> shape(read);
    composite->SetShape(shape.get());
    return true;
}

bool SDF_QOR3ParserC038::Serialize(ifcVFile* file, ifcSDEmbroideryShape* shape)
{
    if (!file || !shape) return false;
    const std::uint32_t position = serializeDataHeader(file, SD_TYPE_SHAPE, SDF_QOR3Version::GetCurrentVersion(SD_TYPE_SHAPE));
    return position && serializeEmbroideryShape(file, shape) && updateSerializedDataHeader(file, position);
}
