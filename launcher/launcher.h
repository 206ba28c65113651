/*
 * launcher.h - the program that runs a REXX script with the package's
 * functions registered: options, the script, its argument string, the run.
 */
#ifndef LAUNCHER_LAUNCHER_H
#define LAUNCHER_LAUNCHER_H

#include <string>

#include "rxpack/hooks.h"
#include "rxpack/package.h"

/* What the command line asks for. */
struct LauncherOptions {
    enum class Action { Run, Usage, BadOption, Deregister, Fail };
    Action action = Action::Run;
    int runFlags = 0;
    std::string traceFile = "stderr";
    bool readStdin = false;
    int scriptIndex = -1; /* argv index of the script name, -1 when none */
    std::string error;    /* for Fail: the message for standard error */
};

constexpr std::size_t kMaxTraceFileName = kTraceFileNameSize - 1;

/* Reads the options the way getopt does with "Dudivh?f:" (scanning stops at the first operand). */
LauncherOptions ParseLauncherOptions(int argc, char **argv);

/* The script's single argument string: the arguments joined by single blanks. */
std::string JoinScriptArguments(int argc, char **argv, int first);

/* The package a launcher runs scripts with. */
struct LauncherPackage {
    const PackageHooks *hooks;
    int (*interruptingSignal)(); /* the signal that halted the run, 0 when none came */
};

/* The whole program with that package; returns the exit code. */
int RunLauncher(int argc, char **argv, const LauncherPackage &package);

#endif
