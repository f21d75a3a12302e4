#pragma once
// Base of the container loaders: the header and the produced-by text in front of
// the root record.
class ifcVFile;

class SDF_QOR3Load {
public:
    virtual ~SDF_QOR3Load() = default;
    // Reads the text and discards it.
    virtual bool readProducedByStr(ifcVFile* file);
    // The format code and version; false without reading when fewer than six bytes are left.
    virtual bool readQORHeader(ifcVFile* file);
};
