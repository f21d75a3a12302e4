// Planted on purpose: the same symbols as OneDefinitionProbeA.cpp.
int QorOneDefinitionProbe() { return 2; }

struct QorOneDefinitionProbeClass {
    virtual ~QorOneDefinitionProbeClass();
    virtual int Value();
};

QorOneDefinitionProbeClass::~QorOneDefinitionProbeClass() = default;
int QorOneDefinitionProbeClass::Value() { return 2; }
