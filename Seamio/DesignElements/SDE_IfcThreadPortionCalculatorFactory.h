#pragma once
// Where colour blocks and their stitch iterators get an embroidery thread-portion
// calculator. The library registers none, so the calculation stays off until a
// program constructs a factory of its own before designs are built. The factory
// owns and frees what it hands out: the consumers Init() a calculator, use it and
// only ever drop the pointer.
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ThreadPortionCalculatorEmb;

class SDE_IfcThreadPortionCalculatorFactory {
    SEAMIO_FACTORY_REGISTRATION(SDE_IfcThreadPortionCalculatorFactory)
    // A calculator ready for Init(), or null.
    virtual ThreadPortionCalculatorEmb* Create() = 0;
};
