#include "Seamio/Qor3/Matrix_T.h"

template class Matrix_T<VFIXED>;
