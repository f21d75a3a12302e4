/*
 * Gathers small value classes and the abstract types used beside them. The stitches and the font
 * id hold their own data and copy member by member, while threads, thread colours, fonts and
 * commands are used through virtual calls. A thread leads to its colours by index, and a font
 * fills references supplied by the caller with characters, names, patterns or designs. A command
 * creates iterators and takes observers through Attach and Detach, and the observers' one callback
 * is NotifyDelete.
 */
#pragma once
// Stitch values, the unique font id, and the interfaces of threads, thread
// colours, fonts and the command items of pattern sequences.
#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/VFIXED.h"

class ifcSDDesign;
class ifcSDPattern;
class ifcSDSewingIterator;
class ifcSDStitchIterator;

// One stitch as the stitch and sewing iterators deliver it.
class ifcSDStitchXyz {
public:
    ifcSDStitchXyz() = default;
    ifcSDStitchXyz(const ifcSDStitchXyz&) = default;
    ifcSDStitchXyz& operator=(const ifcSDStitchXyz&) = default;
    virtual ~ifcSDStitchXyz() = default;

    SD_COMMAND GetCommand() const { return m_command; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    void setM_command(SD_COMMAND const& command) { m_command = command; }
    void setM_x(float const& x) { m_x = x; }
    void setM_y(float const& y) { m_y = y; }
    void setM_z(float const& z) { m_z = z; }
    // Exact float comparison: a NaN coordinate equals nothing.
    bool operator==(const ifcSDStitchXyz& o) const
    {
        // Values that differ only by rounding are unequal, while 0.0f and -0.0f are equal. The
        // command must match as well.
        return m_command == o.m_command && m_x == o.m_x && m_y == o.m_y && m_z == o.m_z;
    }

private:
    // These initialisers make a default stitch command 0 at (0, 0, 0), so no coordinate is ever
    // left undefined.
    SD_COMMAND m_command = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};

// One stitch of an embroidery design as the embroidery iterator delivers it.
class ifcSDStitchXy {
public:
    ifcSDStitchXy() = default;
    ifcSDStitchXy(const ifcSDStitchXy&) = default;
    ifcSDStitchXy& operator=(const ifcSDStitchXy&) = default;
    virtual ~ifcSDStitchXy() = default;

    SD_COMMAND GetCommand() const { return m_command; }
    VFIXED GetX() const { return m_x; }
    VFIXED GetY() const { return m_y; }
    void setM_command(SD_COMMAND const& command) { m_command = command; }
    void setM_x(VFIXED const& x) { m_x = x; }
    void setM_y(VFIXED const& y) { m_y = y; }

private:
    SD_COMMAND m_command = 0;
    // Without an initialiser here, x and y start at whatever VFIXED's default constructor gives.
    VFIXED m_x;
    VFIXED m_y;
};

// The unique id of a font: stored and read unique1 first.
class ifcSDFontUniqueVal {
public:
    ifcSDFontUniqueVal() = default;
    // Stored last first: unique4 = a, ..., unique1 = d.
    ifcSDFontUniqueVal(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
        : unique1(d), unique2(c), unique3(b), unique4(a)
    {
    }
    // Explicit, so a plain number does not silently become a font id. The other parts stay 0: an
    // id made from 7 has unique1 = 7 and unique2 to unique4 = 0.
    explicit ifcSDFontUniqueVal(unsigned int v) : unique1(v) {}
    ifcSDFontUniqueVal(const ifcSDFontUniqueVal&) = default;
    ifcSDFontUniqueVal& operator=(const ifcSDFontUniqueVal&) = default;
    virtual ~ifcSDFontUniqueVal() = default;

    // Because the four-part constructor reverses its arguments, an id built from (1, 2, 3, 4)
    // returns 4 here and 1 from getUnique4.
    unsigned int getUnique1() const { return unique1; }
    unsigned int getUnique2() const { return unique2; }
    unsigned int getUnique3() const { return unique3; }
    unsigned int getUnique4() const { return unique4; }
    void setUnique1(unsigned int v) { unique1 = v; }
    void setUnique2(unsigned int v) { unique2 = v; }
    void setUnique3(unsigned int v) { unique3 = v; }
    void setUnique4(unsigned int v) { unique4 = v; }

private:
    // The class defines no comparison of its own, so two ids are matched part by part through the
    // getters.
    unsigned int unique1 = 0;
    unsigned int unique2 = 0;
    unsigned int unique3 = 0;
    unsigned int unique4 = 0;
};

// One colour of a thread, reached by index through ifcSDThread. Values come back through reference
// arguments, which keeps the int result free for a status.
class ifcSDThreadColour {
public:
    virtual ~ifcSDThreadColour() = default;
    virtual int GetColour(RGB_T& colour) = 0;
    virtual int GetDistanceResolution(unsigned char& resolution) = 0;
    virtual int GetVariegationLength(unsigned short& length) = 0;
    virtual int SetColour(RGB_T const& colour) = 0;
    virtual int SetDistanceResolution(signed char resolution) = 0;
    virtual int SetVariegationLength(unsigned short length) = 0;
};

class ifcSDThread {
public:
    virtual ~ifcSDThread() = default;
    // No colour is passed in; the new entry is filled through the ifcSDThreadColour that
    // GetThreadColour returns.
    virtual int AddThreadColour() = 0;
    virtual ifcSDThread* Clone() = 0;
    virtual int DeleteAllThreadColours() = 0;
    virtual int GetManufacturer(OMString& manufacturer) = 0;
    virtual int GetMaterialType(unsigned char& type) = 0;
    virtual int GetNickname(OMString& nickname) = 0;
    virtual unsigned short GetNumberOfColours() = 0;
    virtual int GetSerialNr(OMString& serial) = 0;
    virtual ifcSDThreadColour* GetThreadColour(unsigned short index) = 0;
    virtual int GetThreadWeight(unsigned char& weight) = 0;
    virtual int GetVariegationBlend(unsigned char& blend) = 0;
    virtual int SetManufacturer(OMString manufacturer) = 0;
    virtual int SetMaterialType(unsigned char type) = 0;
    virtual int SetNickname(OMString nickname) = 0;
    virtual int SetSerialNr(OMString serial) = 0;
    virtual int SetThreadWeight(unsigned char weight) = 0;
    virtual int SetVariegationBlend(unsigned char blend) = 0;
    // Separate from operator==, so each implementation must keep the two results opposite.
    virtual int operator!=(ifcSDThread const& other) const = 0;
    virtual int operator==(ifcSDThread const& other) const = 0;
};

// A font that yields its characters either as patterns or as designs. Characters are unsigned
// short codes throughout, in the list of all characters as in the single lookups.
class ifcSDFont {
public:
    virtual ~ifcSDFont() = default;
    virtual int GetAllCharactersInFont(std::vector<unsigned short>& characters) = 0;
    virtual int GetCharSet(OMString& charSet) = 0;
    // The type of the caller's pointer variable picks the overload: an ifcSDPattern* asks for a
    // pattern, an ifcSDDesign* for a design. The argument is a reference to that pointer, so a
    // bare nullptr cannot be passed.
    virtual int GetFontChar(unsigned short character, ifcSDPattern*& pattern) = 0;
    virtual int GetFontChar(unsigned short character, ifcSDDesign*& design) = 0;
    // The name arrives as unsigned short units, not as the OMString that GetCharSet fills.
    virtual int GetFontName(std::vector<unsigned short>& name) = 0;
    virtual int GetFontStyle(unsigned char& style) = 0;
    virtual int GetFontUniqueValue(ifcSDFontUniqueVal& id) = 0;
    virtual int GetMaxHeight(unsigned short& height) = 0;
    virtual int GetMaxWidth(unsigned short& width) = 0;
    virtual int GetSize(unsigned short& size) = 0;
    virtual int IsInFont(unsigned short character) = 0;
    virtual int LoadFont() = 0;
};

// Declared ahead because the command and its observer name each other.
class ifcSDCommandObserver;

class ifcSDCommand {
public:
    virtual ~ifcSDCommand() = default;
    virtual void Attach(ifcSDCommandObserver* observer) = 0;
    virtual ifcSDSewingIterator* CreateSewingIterator() = 0;
    virtual ifcSDStitchIterator* CreateStitchIterator() = 0;
    virtual void Detach(ifcSDCommandObserver* observer) = 0;
    virtual SD_CMD_PATTERN GetCommandType() const = 0;
    virtual unsigned short GetNodeId() const = 0;
};

class ifcSDCommandObserver {
public:
    virtual ~ifcSDCommandObserver() = default;
    // Passes the command along, so an observer attached to several commands can tell which one is
    // meant.
    virtual void NotifyDelete(ifcSDCommand* command) = 0;
};
