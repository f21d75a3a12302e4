/*
 * Defines the shared fixed-point constants, initialised at compile time so that static
 * initialisers in other units can read them in any order.
 */
#include "Seamio/Services/VFIXED.h"

constinit const VFIXED VFIX_0 = VFIXED(0);
constinit const VFIXED VFIX_0_28 = VFIXED(0.28f);
constinit const VFIXED VFIX_1 = VFIXED(1);
constinit const VFIXED VFIX_2 = VFIXED(2);
constinit const VFIXED VFIX_3 = VFIXED(3);
constinit const VFIXED VFIX_10 = VFIXED(10);
constinit const VFIXED VFIX_45 = VFIXED(45);
constinit const VFIXED VFIX_180 = VFIXED(180);
constinit const VFIXED VFIX_1000 = VFIXED(1000);
// The rounded raw values of these three stay exact doubles: 6434, 12868 and 25736.
constinit const VFIXED VFIX_HALF_PI = VFIXED(1.5707964f);
constinit const VFIXED VFIX_PI = VFIXED(3.1415927f);
constinit const VFIXED VFIX_DOUBLE_PI = VFIXED(6.2831855f);
constinit const VFIXED VFIX_PI_DEGREE = VFIXED(180);
constinit const VFIXED VFIX_DOUBLE_PI_DEGREE = VFIXED(360);
constinit const VFIXED VFIX_MAX_SQUARED = VFIXED(724);
