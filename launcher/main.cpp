// dorvak / tessik: run a REXX script with the package's functions registered.
#include "launcher/launcher.h"
#include "msqldriver/flavour.h"
#include "msqldriver/interrupts.h"

// The package is the one this program is linked with.
int main(int argc, char **argv) {
    return RunLauncher(argc, argv, LauncherPackage{&g_PackageHooks, InterruptingSignal});
}
