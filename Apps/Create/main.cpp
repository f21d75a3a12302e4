// qor-create: the digitizer.
#include "Apps/Create/CreateProgram.h"

int main(int argc, char** argv)
{
    return QorSoftware::Create::CreateMain(argc, argv);
}
