#pragma once
// The library's own face of a sewing iterator.
#include "Seamio/Interfaces/ifcSDSewingIterator.h"

class SDS_IfcSewingIterator : public ifcSDSewingIterator {};
