#pragma once
// Base of the container savers: the header and the produced-by text in front of
// the root record.
class ifcVFile;

class SDF_QOR3Save {
public:
    virtual ~SDF_QOR3Save() = default;
    virtual bool writeProducedByStr(ifcVFile* file);
    virtual bool writeQORHeader(ifcVFile* file);
};
