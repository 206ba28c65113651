// dorvak / tessik: run a REXX script with the package's functions registered.
#include "launcher/launcher.h"

int main(int argc, char **argv) { return RunLauncher(argc, argv); }
