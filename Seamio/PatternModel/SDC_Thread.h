/*
 * Holds a thread's properties in memory behind the ifcSDThread interface, together with the colour
 * objects that belong to it. Values go in and out by copy, but colours are handed out as pointers
 * into the thread's own list, so they live no longer than their entry there. Copying goes through
 * the Copy overloads, which the pointer constructors, assignment and Clone all use, because each
 * thread must have colour objects of its own.
 */
#pragma once
// The thread of a pattern: maker, names, material and weight, and its colours in
// order (several for a variegated thread, each with its length).
#include <vector>

#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"

// Three 8-bit channels compared member by member; a default value is black.
struct RGB_T {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    bool operator==(const RGB_T&) const = default;
};

// One colour entry, a plain value without pointers. The interface getters write into the caller's
// variable, and the getM_ methods return the same fields directly for code that has a const
// object.
class SDC_ThreadColour : public ifcSDThreadColour {
public:
    SDC_ThreadColour() = default;
    explicit SDC_ThreadColour(RGB_T colour) : m_colour(colour) {}

    int GetColour(RGB_T& colour) override { colour = m_colour; return 0; }
    int GetDistanceResolution(unsigned char& resolution) override { resolution = m_distanceResolution; return 0; }
    int GetVariegationLength(unsigned short& length) override { length = m_variegationLength; return 0; }
    int SetColour(RGB_T const& colour) override { m_colour = colour; return 0; }
    // The signed argument is kept as its byte value, so -1 is stored and read back as 255.
    int SetDistanceResolution(signed char resolution) override
    {
        m_distanceResolution = static_cast<unsigned char>(resolution);
        return 1;
    }
    int SetVariegationLength(unsigned short length) override { m_variegationLength = length; return 1; }
    // False for a null source.
    bool Copy(SDC_ThreadColour const* source);
    bool Copy(ifcSDThreadColour const* source);

    RGB_T getM_colour() const { return m_colour; }
    void setM_colour(RGB_T colour) { m_colour = colour; }
    unsigned char getM_distanceResolution() const { return m_distanceResolution; }
    unsigned short getM_variegationLength() const { return m_variegationLength; }

private:
    RGB_T m_colour;
    unsigned char m_distanceResolution = 1;
    unsigned short m_variegationLength = 0;
};

// Owns the colours in its list through raw pointers. Any code that changes the list has to keep
// each object in exactly one thread, or it will be deleted twice.
class SDC_Thread : public ifcSDThread {
public:
    SDC_Thread() = default;
    explicit SDC_Thread(ifcSDThread const* source);
    explicit SDC_Thread(SDC_Thread const* source);
    // A memberwise copy would share the raw colour pointers and both destructors would delete
    // them. Use the pointer constructors or Clone to get a separate thread.
    SDC_Thread(const SDC_Thread&) = delete;
    SDC_Thread& operator=(const SDC_Thread& other);
    ~SDC_Thread() override { DeleteAllThreadColours(); }

    int AddThreadColour() override;
    // Builds a new thread with its own colour objects; the caller owns the result.
    ifcSDThread* Clone() override { return new SDC_Thread(this); }
    int DeleteAllThreadColours() override;
    int DeleteThreadColour(unsigned short index) override;
    int GetManufacturer(OMString& v) override { v = m_manufacturer; return 0; }
    int GetMaterialType(unsigned char& v) override { v = m_materialType; return 0; }
    int GetNickname(OMString& v) override { v = m_nickName; return 0; }
    unsigned short GetNumberOfColours() override { return static_cast<unsigned short>(m_colours.size()); }
    int GetSerialNr(OMString& v) override { v = m_serialNr; return 0; }
    ifcSDThreadColour* GetThreadColour(unsigned short index) override;
    int GetThreadWeight(unsigned char& v) override { v = m_threadWeight; return 0; }
    int GetVariegationBlend(unsigned char& v) override { v = m_variegationBlend; return 0; }
    int SetManufacturer(OMString v) override { m_manufacturer = v; return 0; }
    int SetMaterialType(unsigned char v) override { m_materialType = v; return 0; }
    int SetNickname(OMString v) override { m_nickName = v; return 0; }
    int SetSerialNr(OMString v) override { m_serialNr = v; return 0; }
    int SetThreadWeight(unsigned char v) override { m_threadWeight = v; return 0; }
    int SetVariegationBlend(unsigned char v) override { m_variegationBlend = v; return 0; }
    // Negates operator==, so the rules for what counts as equal live in one place.
    int operator!=(ifcSDThread const& other) const override { return !(*this == other); }
    int operator==(ifcSDThread const& other) const override;

    // The first colour, whatever the index; white without one.
    RGB_T GetColour(int index) const;
    // Sets the first colour, making it when there is none.
    void SetColour(unsigned short index, RGB_T colour);
    // Colours beyond the source's count stay.
    bool Copy(ifcSDThread const* source);
    // Afterwards this thread has exactly the source's colours.
    bool Copy(SDC_Thread const* source);

    OMString getM_manufacturer() const { return m_manufacturer; }
    OMString getM_nickName() const { return m_nickName; }
    OMString getM_serialNr() const { return m_serialNr; }
    void setM_manufacturer(OMString v) { m_manufacturer = v; }
    void setM_nickName(OMString v) { m_nickName = v; }
    void setM_serialNr(OMString v) { m_serialNr = v; }
    unsigned char getM_materialType() const { return m_materialType; }
    unsigned char getM_threadWeight() const { return m_threadWeight; }
    unsigned char getM_variegationBlend() const { return m_variegationBlend; }

    // The thread takes over the object: it must come from new, must not be null because Copy and
    // the comparison dereference it, and must not be deleted by the caller while it is listed.
    void addItsSDC_ThreadColour(SDC_ThreadColour* colour) { m_colours.push_back(colour); }
    void removeItsSDC_ThreadColour(SDC_ThreadColour* colour);
    // Empties the list without deleting the colours, unlike DeleteAllThreadColours. Use it when
    // the objects are owned elsewhere, otherwise they are lost.
    void clearItsSDC_ThreadColour() { m_colours.clear(); }
    SDC_ThreadColour* getItsSDC_ThreadColourAt(int index) const;

private:
    OMString m_manufacturer;
    unsigned char m_materialType = 0;
    OMString m_nickName;
    OMString m_serialNr;
    unsigned char m_threadWeight = 0;
    unsigned char m_variegationBlend = 0;
    // Order matters: the front entry is what GetColour and SetColour work on, and comparison goes
    // position by position.
    std::vector<SDC_ThreadColour*> m_colours;
};
