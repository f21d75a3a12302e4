#pragma once
// The loader of ".sp3" pattern files: a container whose root holds one pattern
// record, loaded as that pattern, or as a pattern sequence when the record
// yields several. The library writes no such files.
#include "Seamio/Qor3/SDF_QOR3Load.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"

class SDF_QORSP3Load : public SDF_QOR3Load, public SDF_ExtensionLoad {
public:
    SDF_QORSP3Load() = default;
    ~SDF_QORSP3Load() override = default;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionLoad::Load;
    // The slot is none after a failed read of the root.
    bool Load(ifcVFile* file, ifcSDPattern*& pattern) override;
};
