/*
 * Loads PES streams into designs and saves designs as PES streams, switching the stitches between
 * two sets of colour rules on the way. A load runs a CPESReadWrite over the stream and takes
 * designs from it only when the status is LoadOk, then converts them to the new rules. A save
 * converts to the old rules in place, so it works on clones and leaves the caller's designs alone.
 * The format object at the end forwards to these functions and holds no data.
 */
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/FormatTable.h"

namespace QorSoftware::StitchFormats {

int LoadPesDesigns(std::vector<std::shared_ptr<IDesign>>& designs, IArchiverStream& stream, int threadChart,
                   const DesignDecodingSupport& support, DesignInfo& info)
{
    CPESReadWrite reader;
    reader.SetDefaultManufacturer(threadChart);
    const int status = reader.Load(stream, support, info);
    if (status != LoadOk)
        return status;
    // Collected apart from the caller's list, so that designs already in it are not converted a
    // second time.
    std::vector<std::shared_ptr<IDesign>> read;
    reader.TakeDesigns(read);
    for (const auto& d : read) {
        ConvertStitchesForColourRules(*d, NewColourRules);
        designs.push_back(d);
    }
    return status;
}

int LoadPesDesign(IDesign& design, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
                  DesignInfo& info)
{
    CPESReadWrite reader;
    reader.SetDefaultManufacturer(threadChart);
    const int status = reader.Load(stream, support, info);
    if (status != LoadOk)
        return status;
    // The design is first touched here, so a failed load leaves it as it was.
    reader.TakeDesign(design);
    ConvertStitchesForColourRules(design, NewColourRules);
    return status;
}

namespace {

// Writes clones of the designs, which it turns to the old colour rules.
int SavePesClones(std::vector<std::shared_ptr<IDesign>> clones, IArchiverRetriever& retriever,
                  const ISaveInformation* options)
{
    // Has to come before the conversion, which dereferences each pointer. The single-design save
    // passes its clone in without testing it for stitches.
    std::erase_if(clones, [](const std::shared_ptr<IDesign>& d) { return !d || d->GetStitchCount() == 0; });
    for (const auto& clone : clones)
        ConvertStitchesForColourRules(*clone, OldColourRules);
    if (clones.empty())
        return SaveNothingToSave;
    CPESReadWrite writer(clones);
    return writer.Save(retriever, options, nullptr);
}

} // namespace

int SavePesDesigns(const std::vector<std::shared_ptr<IDesign>>& designs, IArchiverRetriever& retriever,
                   const ISaveInformation* options)
{
    std::vector<std::shared_ptr<IDesign>> clones;
    // Null and empty designs are skipped before the cost of cloning them.
    for (const auto& d : designs)
        if (d && d->GetStitchCount() != 0)
            clones.push_back(d->Clone());
    return SavePesClones(std::move(clones), retriever, options);
}

namespace {
class PesFormat final : public IMachineFormat {
public:
    int Load(DesignList& designs, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
             DesignInfo& info) const override
    {
        return LoadPesDesigns(designs, stream, threadChart, support, info);
    }
    int Load(IDesign& design, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
             DesignInfo& info) const override
    {
        return LoadPesDesign(design, stream, threadChart, support, info);
    }
    int Save(const DesignList& designs, IArchiverRetriever& retriever, const ISaveInformation* options,
             const IHusVipCodec*) const override
    {
        return SavePesDesigns(designs, retriever, options);
    }
    int Save(const IDesign& design, IArchiverRetriever& retriever, const ISaveInformation* options,
             const IHusVipCodec*) const override
    {
        // One clone, converted in place.
        return SavePesClones({std::shared_ptr<IDesign>(design.Clone())}, retriever, options);
    }
};
} // namespace

const IMachineFormat& PesFileFormat()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const PesFormat format;
    return format;
}

} // namespace QorSoftware::StitchFormats
