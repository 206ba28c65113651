// dorvak / tessik: run a REXX script with the package's functions registered.
#include "launcher/launcher.h"
#include "msqldriver/flavour.h"

// The hooks are those of the package this program is linked with.
int main(int argc, char **argv) { return RunLauncher(argc, argv, g_PackageHooks); }
