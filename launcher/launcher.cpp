// The launcher: options, the script, the package around one interpreter run.
#include "launcher/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "rxpack/function_table.h"
#include "rxpack/hooks.h"
#include "sqlcommon/errors.h"
#include "support/memory.h"

namespace {
// The usage text, on `out`: standard output when asked for, standard error
// after a mistake.
void ShowUsage(FILE *out) {
    const FunctionTable &package = *PackageHooksInUse().functions;
    std::fprintf(out,
                 "\nVersion: %s\n\nUsage:   %s [-h]\n         %s [-idvD] [-f tracefile] "
                 "[REXX-script-name | -] [arguments...]\n         %s -u\n\n"
                 "  -h, -?        show this text and exit\n"
                 "  -i            read the script from standard input: when no script name\n"
                 "                follows, or when the name is -\n"
                 "  -d            trace the variables the package sets\n"
                 "  -v            trace each call of a function and its result\n"
                 "  -D            trace the package's internal routines\n"
                 "  -f tracefile  write the trace to tracefile instead of standard error\n"
                 "  -u            deregister the package's functions and exit\n\n",
                 package.VersionText, package.PackageName, package.PackageName,
                 package.PackageName);
}

// A script must be a readable regular file: a directory "opens" but cannot be run.
bool Readable(const char *name) {
    struct stat info;
    return access(name, R_OK) == 0 && stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

// Copies standard input into a new private temporary file; its name, or "" on failure.
std::string CopyStdinToTemporaryFile() {
    const char *dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/dorvakXXXXXX";
    int fd = mkstemp(name.data());  // created exclusively, mode 0600: no race on the name
    if (fd < 0) return "";
    FILE *out = fdopen(fd, "w");
    if (out == nullptr) {
        close(fd);
        unlink(name.c_str());
        return "";
    }
    for (int c; (c = std::getchar()) != EOF;) std::fputc(c, out);
    if (std::fclose(out) != 0) {
        unlink(name.c_str());
        return "";
    }
    return name;
}

// The interpreter does not look for a bare file name in the current directory.
std::string NameTheInterpreterFinds(const std::string &name) {
    return name.find('/') == std::string::npos ? "./" + name : name;
}

// The file made for -i, removed however the run ends.
struct TemporaryFile {
    std::string name;
    ~TemporaryFile() {
        if (!name.empty()) unlink(name.c_str());
    }
};

int Run(int argc, char **argv, int (*interruptingSignal)());
}  // namespace

LauncherOptions ParseLauncherOptions(int argc, char **argv) {
    LauncherOptions options;
    // 0, not 1: only then does getopt start afresh and forget a group of
    // letters an earlier parse stopped in the middle of (-uv, -hd).
    optind = 0;
    // '?' is not among the letters, so that getopt names it in optopt like
    // any letter it does not know (optopt is not set for a letter it knows):
    // -? asks for the usage, any other letter is refused. The complaints,
    // getopt's own, are written here for the same reason.
    opterr = 0;
    const char *program = argc > 0 && argv[0] ? argv[0] : "";
    for (int c; (c = getopt(argc, argv, "+:Dudivhf:")) != -1;) {
        switch (c) {
            case 'd':
                options.runFlags |= kTraceVariables;
                break;
            case 'v':
                options.runFlags |= kTraceCalls;
                break;
            case 'D':
                options.runFlags |= kTraceInternal;
                break;
            case 'i':
                options.readStdin = true;
                break;
            case 'u':
                options.action = LauncherOptions::Action::Deregister;
                return options;
            case 'f':
                if (std::strlen(optarg) > kMaxTraceFileName) {
                    options.action = LauncherOptions::Action::Fail;
                    options.error = "Trace file name is longer than " +
                                    std::to_string(kMaxTraceFileName) + " characters: " + optarg +
                                    "\n";
                    return options;
                }
                options.traceFile = optarg;
                break;
            case 'h':
                options.action = LauncherOptions::Action::Usage;
                return options;
            case ':':
                std::fprintf(stderr, "%s: option requires an argument -- '%c'\n", program, optopt);
                options.action = LauncherOptions::Action::BadOption;
                return options;
            default:  // '?'
                if (optopt == '?') {
                    options.action = LauncherOptions::Action::Usage;
                    return options;
                }
                std::fprintf(stderr, "%s: invalid option -- '%c'\n", program, optopt);
                options.action = LauncherOptions::Action::BadOption;
                return options;
        }
    }
    if (optind < argc) options.scriptIndex = optind;
    return options;
}

std::string JoinScriptArguments(int argc, char **argv, int first) {
    std::string joined;
    for (int i = first; i < argc; ++i) {
        if (i > first) joined += ' ';
        joined += argv[i];
    }
    return joined;
}

// A shortage in the launcher's own strings ends the program the way a
// failed argument string does, with nothing started or left behind.
int RunLauncher(int argc, char **argv, const LauncherPackage &package) {
    SetPackageHooks(*package.hooks);
    try {
        return Run(argc, argv, package.interruptingSignal);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "%s: out of memory\n", argc > 0 && argv[0] ? argv[0] : "");
        return 1;
    }
}

namespace {
int Run(int argc, char **argv, int (*interruptingSignal)()) {
    LauncherOptions options = ParseLauncherOptions(argc, argv);
    switch (options.action) {
        case LauncherOptions::Action::Usage:
            ShowUsage(stdout);
            return 0;
        case LauncherOptions::Action::BadOption:  // getopt has named the option already
            ShowUsage(stderr);
            return 1;
        case LauncherOptions::Action::Deregister:
            DeregisterRxFunctions(true);
            return 0;
        case LauncherOptions::Action::Fail:
            std::fputs(options.error.c_str(), stderr);
            return 1;
        case LauncherOptions::Action::Run:
            break;
    }

    PackageGlobals tmpl{};
    tmpl.RunFlags = options.runFlags;
    std::snprintf(tmpl.TraceFileName, sizeof tmpl.TraceFileName, "%s", options.traceFile.c_str());

    std::string scriptName;
    TemporaryFile temporaryFile;
    int firstArgument = argc;
    // With -i, a script name - stands for standard input, so that
    // arguments can follow it.
    bool fromStdin = options.readStdin &&
                     (options.scriptIndex < 0 || std::strcmp(argv[options.scriptIndex], "-") == 0);
    if (options.scriptIndex >= 0 && !fromStdin) {
        scriptName = argv[options.scriptIndex];
        firstArgument = options.scriptIndex + 1;
        if (!Readable(scriptName.c_str())) {
            std::fprintf(stderr, "Could not read file: %s\n", scriptName.c_str());
            return 1;
        }
    } else if (fromStdin) {
        if (options.scriptIndex >= 0) firstArgument = options.scriptIndex + 1;
        temporaryFile.name = CopyStdinToTemporaryFile();
        if (temporaryFile.name.empty()) {
            std::fputs("Could not create temporary file for stdin\n", stderr);
            return 1;
        }
        scriptName = temporaryFile.name;
    } else {
        ShowUsage(stderr);
        return 0;
    }

    // Formed before anything is allocated that a failure here would leave
    // behind, and before the package starts.
    std::string runName = NameTheInterpreterFinds(scriptName);

    RXSTRING argument{0, nullptr};
    char *argumentBuffer = nullptr;
    if (firstArgument < argc) {
        std::string joined = JoinScriptArguments(argc, argv, firstArgument);
        argumentBuffer = static_cast<char *>(MemAlloc(joined.size() + 2));
        if (argumentBuffer == nullptr) {
            std::fprintf(stderr, "%s: out of memory\n", argv[0]);
            return 1;
        }
        std::memcpy(argumentBuffer, joined.c_str(), joined.size() + 1);
        argument.strptr = argumentBuffer;
        argument.strlength = joined.size();
    }

    SHORT returnCode = 0;
    if (int rc = PackageStartup(&tmpl); rc != 0) {
        // A shortage while the settings are installed has nowhere to be
        // reported yet (no script runs): say it here rather than exit silently.
        if (rc == -kErrOutOfMemory) std::fprintf(stderr, "%s: out of memory\n", argv[0]);
        returnCode = static_cast<SHORT>(rc);
    } else if (RegisterRxFunctions() != 0)
        returnCode = 1;
    else {
        const char *package = PackageHooksInUse().functions->PackageName;
        EnterRexxFunction(package, 0, nullptr);
        char resultBuffer[250];
        RXSTRING result{sizeof resultBuffer, resultBuffer};
        APIRET started = RexxStart(argument.strptr ? 1 : 0, &argument, runName.c_str(), nullptr,
                                   package, RXCOMMAND, nullptr, &returnCode, &result);
        // A script the interpreter could not run (a syntax error, error 42...)
        // leaves the cell at 0; exit with the interpreter's negative error
        // number instead, as regina does, so a failed run never looks like success.
        if (started != 0 && returnCode == 0) returnCode = static_cast<SHORT>(started);
        if (result.strptr != nullptr && result.strptr != resultBuffer)
            RexxFreeMemory(result.strptr);
        if (g_Package != nullptr) PackageShutdown(package, false);
        // A run a signal halted says so, as the shell's convention has it; a
        // script that trapped the halt and ended itself keeps its own code.
        if (int signo = interruptingSignal(); signo != 0 && started != 0)
            returnCode = static_cast<SHORT>(128 + signo);
    }
    MemFree(argumentBuffer);
    return returnCode;
}
}  // namespace
