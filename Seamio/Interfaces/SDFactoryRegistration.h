#pragma once
// Registration of factory and singleton interfaces: the first implementation
// constructed registers itself as the interface's instance; destroying the
// registered one clears the slot, so a later start-up registers its own instead
// of leaving a dangling one behind.

#define SEAMIO_FACTORY_REGISTRATION(Name)  \
public:                                    \
    static Name* Instance();               \
                                           \
protected:                                 \
    Name();                                \
                                           \
public:                                    \
    virtual ~Name();                       \
    Name(const Name&) = delete;            \
    Name& operator=(const Name&) = delete; \
                                           \
protected:                                 \
    static Name* theInstance;              \
                                           \
public:

// The definitions, in the interface's own source file.
#define SEAMIO_FACTORY_REGISTRATION_BODY(Name)          \
    Name* Name::theInstance = nullptr;                  \
    Name* Name::Instance() { return theInstance; }      \
    Name::Name()                                        \
    {                                                   \
        if (!theInstance) theInstance = this;           \
    }                                                   \
    Name::~Name()                                       \
    {                                                   \
        if (theInstance == this) theInstance = nullptr; \
    }
