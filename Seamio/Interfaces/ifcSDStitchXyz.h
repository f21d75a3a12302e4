/*
 * Holds one stitch as a command and three float coordinates, starting as command 0 at the origin.
 * The setters store values unchecked.
 */
#pragma once
// One stitch as the stitch and sewing iterators deliver it.

#include "Seamio/Interfaces/SDTypes.h"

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
        // The command counts too, so two stitches at one place with different commands differ;
        // 0.0f and -0.0f compare equal.
        return m_command == o.m_command && m_x == o.m_x && m_y == o.m_y && m_z == o.m_z;
    }

private:
    SD_COMMAND m_command = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
