#pragma once
// The info program: one design file or several described on standard output, or one
// written as an HTML property page with its pictures.
namespace QorSoftware::Previews {

int InfoMain(int argc, char** argv);

} // namespace QorSoftware::Previews
