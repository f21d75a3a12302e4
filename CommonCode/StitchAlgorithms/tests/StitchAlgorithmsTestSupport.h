/*
 * Turns short lists of lettered stitches into designs of both stitch records, and reads back which
 * stitches are visible. SubDesign and Legacy walk the list in order and keep a counter of colour
 * changes, which picks the next thread or colour and, in Legacy, the colour index of the stitches
 * that follow. Neither keeps state between calls, so equal lists give equal designs.
 */
#pragma once
// Small designs for the stitch optimisation tests, written as lists of stitches.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchList/SimpleDesign.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace StitchAlgorithmsTest {

using QorSoftware::CAbsStitch;
using QorSoftware::ColourData;
using QorSoftware::CSimpleDesign;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

// One stitch of a test design: kind letter, position.
//   c colour change, s stitch, t trim, p stop, a appliqué (sub-design), j jump (legacy)
struct S {
    char kind;
    int x, y;
};

inline CEmbThread Thread(const std::string& code, uint32_t rgb = 0x000000FF)
{
    // The code appears in both the serial number and the nickname, so threads with different codes
    // differ even when they share the default colour.
    CEmbThread t;
    t.manufacturerName = "Test Rayon";
    t.serialNumber = code;
    t.nickName = "Thread " + code;
    t.colours = {{rgb, 1}};
    return t;
}

// Colour changes take the next thread of `threads` (a default one past the end).
inline CEmbSubDesign SubDesign(std::initializer_list<S> stitches, const std::vector<CEmbThread>& threads = {})
{
    CEmbSubDesign d;
    size_t next = 0;
    for (const S& s : stitches) {
        const PointI p{s.x, s.y};
        switch (s.kind) {
        case 'c':
            // Past the end of the list the counter itself becomes the code: with one thread given,
            // the second colour change gets code 1.
            d.AddColourStitch(next < threads.size() ? threads[next] : Thread(std::to_string(next)), p, true, true);
            ++next;
            break;
        case 't':
            d.AddStitch(CEmbStitch(p, EmbStitchType::Trim, true, true));
            break;
        case 'p':
            d.AddStitch(CEmbStitch(p, EmbStitchType::Stop, true, true));
            break;
        case 'a':
            d.AddStitch(CEmbStitch(p, EmbStitchType::Applique, true, true));
            break;
        // Letters without a case of their own, j among them, become plain stitches here.
        default:
            d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
            break;
        }
    }
    return d;
}

inline ColourData Colour(const std::string& code, uint32_t rgb = 0x000000FF)
{
    ColourData c;
    c.colours[0] = rgb;
    // Copies at most one byte less than the field holds, so a long code is cut and never writes to
    // the last byte.
    std::strncpy(c.code, code.c_str(), sizeof c.code - 1);
    std::strncpy(c.manufacturer, "Test Rayon", sizeof c.manufacturer - 1);
    return c;
}

inline CSimpleDesign Legacy(std::initializer_list<S> stitches, const std::vector<ColourData>& colours = {})
{
    CSimpleDesign d;
    size_t next = 0;
    for (const S& s : stitches) {
        const PointI p{s.x, s.y};
        if (s.kind == 'c') {
            d.AddColourStitch(next < colours.size() ? colours[next] : Colour(std::to_string(next)), p, false);
            ++next;
            continue;
        }
        CAbsStitch a;
        a.position = p;
        // The counter is already one past the current colour: after the second c it is 2 and the
        // index is 1. Stitches before the first c use index 0, since subtracting from 0 would
        // wrap.
        a.colourIndex = uint32_t(next == 0 ? 0 : next - 1);
        // Jump, stop and trim become 1, 3 and 4. Any other letter gives 0, including a, which has
        // no legacy form here.
        a.command = s.kind == 'j' ? 1 : s.kind == 'p' ? 3 : s.kind == 't' ? 4 : 0;
        d.AddStitch(a);
    }
    return d;
}

inline std::vector<uint8_t> VisibleFlags(const CEmbSubDesign& d)
{
    std::vector<uint8_t> v;
    for (const auto& s : d.stitches)
        v.push_back(s.visible ? 1 : 0);
    return v;
}

inline std::vector<uint8_t> VisibleFlags(const CSimpleDesign& d)
{
    std::vector<uint8_t> v;
    // The legacy flag is copied as stored, whereas the overload above reduces it to 1 or 0.
    for (const auto& s : d.GetStitches())
        v.push_back(s.visible);
    return v;
}

} // namespace StitchAlgorithmsTest
