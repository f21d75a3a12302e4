// qor-info: the counts, sizes, notes, settings and colours of design files, as text,
// JSON or an HTML property page.
#include "Plugins/Previews/InfoProgram.h"

int main(int argc, char** argv)
{
    return QorSoftware::Previews::InfoMain(argc, argv);
}
