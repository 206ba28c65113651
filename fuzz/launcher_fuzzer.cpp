// launcher_fuzzer.cpp - the launcher's option and argument handling against
// a plain model of getopt with "+Dudivh?f:": option letters grouped behind
// one dash, -f with its value attached or as the next argument, scanning
// stopped by the first operand, a lone "-" or "--". The input, split at
// its NUL bytes, is the argument vector after the program name. Each input
// is parsed twice, the second time after the first vector is gone, so that
// no state of one parse may reach into the next.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/launcher.h"

namespace {
using Action = LauncherOptions::Action;

LauncherOptions Model(const std::vector<std::string> &args) {
    LauncherOptions expected;
    std::size_t i = 1;
    while (i < args.size()) {
        const std::string &arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') break;  // an operand: the script name
        ++i;
        for (std::size_t j = 1; j < arg.size(); ++j) {
            char c = arg[j];
            if (c == 'd')
                expected.runFlags |= kTraceVariables;
            else if (c == 'v')
                expected.runFlags |= kTraceCalls;
            else if (c == 'D')
                expected.runFlags |= kTraceInternal;
            else if (c == 'i')
                expected.readStdin = true;
            else if (c == 'u') {
                expected.action = Action::Deregister;
                return expected;
            } else if (c == 'f') {
                std::string value;
                if (j + 1 < arg.size())
                    value = arg.substr(j + 1);
                else if (i < args.size())
                    value = args[i++];
                else {
                    expected.action = Action::BadOption;  // -f without its value
                    return expected;
                }
                if (value.size() > kMaxTraceFileName) {
                    expected.action = Action::Fail;
                    return expected;
                }
                expected.traceFile = value;
                break;  // the rest of this argument was the value
            } else {
                // -h and -? ask for the usage; every other letter is refused.
                expected.action = c == 'h' || c == '?' ? Action::Usage : Action::BadOption;
                return expected;
            }
        }
    }
    if (i < args.size()) expected.scriptIndex = static_cast<int>(i);
    return expected;
}

void Check(bool right) {
    if (!right) std::abort();
}

void ParseAndCheck(const std::vector<std::string> &args) {
    std::vector<std::string> owned(args);  // freed before the next parse
    std::vector<char *> argv;
    for (std::string &arg : owned) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(owned.size());

    LauncherOptions got = ParseLauncherOptions(argc, argv.data());
    LauncherOptions expected = Model(args);
    Check(got.action == expected.action);
    if (got.action == Action::Fail) {
        Check(got.error.rfind("Trace file name is longer than 255 characters: ", 0) == 0);
        return;
    }
    Check(got.runFlags == expected.runFlags && got.readStdin == expected.readStdin);
    if (got.action != Action::Run) return;
    Check(got.traceFile == expected.traceFile && got.scriptIndex == expected.scriptIndex);

    // The script's argument string: everything behind the script name.
    int first = got.scriptIndex < 0 ? argc : got.scriptIndex + 1;
    std::string joined;
    for (int i = first; i < argc; ++i)
        joined += (i > first ? " " : "") + args[static_cast<std::size_t>(i)];
    Check(JoinScriptArguments(argc, argv.data(), first) == joined);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // getopt's complaints about unknown options would flood the output; the
    // sanitizers and libFuzzer write to the descriptor, not to this stream.
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> args{"dorvak"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0 && args.size() < 64) args.push_back(current);
    ParseAndCheck(args);
    ParseAndCheck({"dorvak", "-d", "script.rexx", "x"});  // a plain run right after any other
    return 0;
}
