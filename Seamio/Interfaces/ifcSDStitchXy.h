/*
 * Holds a command with a VFIXED x and y and hands them out by value. The setters store what they
 * are given unchecked, and the virtual destructor allows deletion through a pointer to this class.
 */
#pragma once
// One stitch of an embroidery design as the embroidery iterator delivers it.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/VFIXED.h"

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
    VFIXED m_x;
    VFIXED m_y;
};
