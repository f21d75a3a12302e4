// qor-convert: converts design files into one machine format.
#include "Services/FinderConvert/ConvertProgram.h"

int main(int argc, char** argv)
{
    return QorSoftware::Services::ConvertMain(argc, argv);
}
