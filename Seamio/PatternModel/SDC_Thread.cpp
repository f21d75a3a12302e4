/*
 * Keeps a thread's description and its ordered colour objects, and copies and compares them. The
 * thread holds raw pointers to colours it normally creates itself; the delete methods and the
 * destructor free them, while the relation methods only change the list. Two copy paths exist: one
 * reads a source through its interface getters and reuses the colours already here, the other
 * reads another SDC_Thread's fields directly and matches its colour count. Both end in the
 * colour's own Copy.
 */
#include "Seamio/PatternModel/SDC_Thread.h"

#include <algorithm>

bool SDC_ThreadColour::Copy(SDC_ThreadColour const* source)
{
    // The cast selects the interface overload below; without it this call would resolve to itself
    // and never end.
    return Copy(static_cast<ifcSDThreadColour const*>(source));
}

bool SDC_ThreadColour::Copy(ifcSDThreadColour const* source)
{
    if (!source) return false;
    // The interface's getters are not const; reading changes nothing.
    ifcSDThreadColour* s = const_cast<ifcSDThreadColour*>(source);
    s->GetColour(m_colour);
    s->GetVariegationLength(m_variegationLength);
    s->GetDistanceResolution(m_distanceResolution);
    return true;
}

SDC_Thread::SDC_Thread(ifcSDThread const* source) { Copy(source); }

SDC_Thread::SDC_Thread(SDC_Thread const* source) { Copy(source); }

SDC_Thread& SDC_Thread::operator=(const SDC_Thread& other)
{
    // The pointer type picks the overload that matches the colour count, so surplus colours of the
    // old value go away.
    if (this != &other) Copy(&other);
    return *this;
}

int SDC_Thread::AddThreadColour()
{
    m_colours.push_back(new SDC_ThreadColour());
    return 0;
}

int SDC_Thread::DeleteThreadColour(unsigned short index)
{
    // An index past the end gives 4 and changes nothing; a successful delete gives 0 and moves
    // later colours down by one.
    if (index >= m_colours.size()) return 4;
    SDC_ThreadColour* colour = m_colours[index];
    m_colours.erase(m_colours.begin() + index);
    delete colour;
    return 0;
}

int SDC_Thread::DeleteAllThreadColours()
{
    while (!m_colours.empty()) {
        delete m_colours.back();
        m_colours.pop_back();
    }
    return 0;
}

ifcSDThreadColour* SDC_Thread::GetThreadColour(unsigned short index)
{
    return index < m_colours.size() ? m_colours[index] : nullptr;
}

SDC_ThreadColour* SDC_Thread::getItsSDC_ThreadColourAt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_colours.size() ? m_colours[index] : nullptr;
}

// Takes the pointer out of the list without deleting the object, so the caller must free it from
// then on. A colour that is not in the list is ignored.
void SDC_Thread::removeItsSDC_ThreadColour(SDC_ThreadColour* colour)
{
    auto at = std::find(m_colours.begin(), m_colours.end(), colour);
    if (at != m_colours.end()) m_colours.erase(at);
}

RGB_T SDC_Thread::GetColour(int) const
{
    if (m_colours.empty()) return RGB_T {255, 255, 255};
    return m_colours.front()->getM_colour();
}

void SDC_Thread::SetColour(unsigned short, RGB_T colour)
{
    if (m_colours.empty()) m_colours.push_back(new SDC_ThreadColour(colour));
    else m_colours.front()->setM_colour(colour);
}

bool SDC_Thread::Copy(ifcSDThread const* source)
{
    if (!source) return false;
    if (source == this) return true;
    ifcSDThread* s = const_cast<ifcSDThread*>(source);
    unsigned short n = s->GetNumberOfColours();
    s->GetManufacturer(m_manufacturer);
    s->GetMaterialType(m_materialType);
    s->GetNickname(m_nickName);
    s->GetSerialNr(m_serialNr);
    s->GetThreadWeight(m_threadWeight);
    s->GetVariegationBlend(m_variegationBlend);
    for (unsigned short i = 0; i < n; ++i) {
        ifcSDThreadColour* from = s->GetThreadColour(i);
        if (!from) continue;
        if (i >= m_colours.size()) m_colours.push_back(new SDC_ThreadColour());
        m_colours[i]->Copy(from);
    }
    return true;
}

bool SDC_Thread::Copy(SDC_Thread const* source)
{
    if (!source) return false;
    if (source == this) return true;
    m_manufacturer = source->m_manufacturer;
    m_materialType = source->m_materialType;
    m_nickName = source->m_nickName;
    m_serialNr = source->m_serialNr;
    m_threadWeight = source->m_threadWeight;
    m_variegationBlend = source->m_variegationBlend;
    // With equal counts the colour objects are overwritten in place, and pointers obtained from
    // GetThreadColour stay valid. With different counts, say 3 here and 2 in the source, all three
    // are deleted and two new ones made, so older pointers must not be used.
    if (m_colours.size() != source->m_colours.size()) {
        DeleteAllThreadColours();
        for (std::size_t i = 0; i < source->m_colours.size(); ++i) AddThreadColour();
    }
    for (std::size_t i = 0; i < m_colours.size(); ++i) m_colours[i]->Copy(source->m_colours[i]);
    return true;
}

int SDC_Thread::operator==(ifcSDThread const& other) const
{
    ifcSDThread& o = const_cast<ifcSDThread&>(other);
    OMString text;
    unsigned char byte = 0;
    o.GetManufacturer(text);
    if (!(text == m_manufacturer)) return 0;
    o.GetMaterialType(byte);
    if (byte != m_materialType) return 0;
    o.GetNickname(text);
    if (!(text == m_nickName)) return 0;
    o.GetSerialNr(text);
    if (!(text == m_serialNr)) return 0;
    o.GetThreadWeight(byte);
    if (byte != m_threadWeight) return 0;
    o.GetVariegationBlend(byte);
    if (byte != m_variegationBlend) return 0;
    // Equal counts are required first, so the loop below covers both lists completely. Colours are
    // matched by position and by RGB value; variegation length and distance resolution do not take
    // part.
    if (o.GetNumberOfColours() != m_colours.size()) return 0;
    for (unsigned short i = 0; i < m_colours.size(); ++i) {
        ifcSDThreadColour* theirs = o.GetThreadColour(i);
        if (!theirs) return 0;
        RGB_T a = m_colours[i]->getM_colour(), b;
        theirs->GetColour(b);
        if (!(a == b)) return 0;
    }
    return 1;
}
