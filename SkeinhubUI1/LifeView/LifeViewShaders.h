#pragma once
// The three shading programs of the life view scene, each a common prefix (starting with
// the GLSL 3.30 version line) and two stages: the design program (fabric, appliqués and
// the embroidery's relief, sheen, metal and glow, all per pixel), the lit beads and their
// soft contact shadows.
namespace QorSoftware {

extern const char* const g_common;
extern const char* const g_vs;
extern const char* const g_fs;
extern const char* const g_commonBead;
extern const char* const g_vsBead;
extern const char* const g_fsBead;
extern const char* const g_commonBeadShadow;
extern const char* const g_vsBeadShadow;
extern const char* const g_fsBeadShadow;

} // namespace QorSoftware
