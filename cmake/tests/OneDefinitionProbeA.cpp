// Planted on purpose: the strong symbols of OneDefinitionProbeB.cpp again, which the
// one-definition check must refuse: a function defined twice, and a class of the same
// name whose tables this file emits from inline members and the other from its key
// function.
int QorOneDefinitionProbe() { return 1; }

struct QorOneDefinitionProbeClass {
    virtual ~QorOneDefinitionProbeClass() = default;
    virtual int Value() { return 1; }
};

int QorOneDefinitionProbeUse()
{
    QorOneDefinitionProbeClass probe;
    QorOneDefinitionProbeClass* p = &probe;
    return p->Value();
}
