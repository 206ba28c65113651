// msqladmin.cpp - the administration command: its options, its table of
// commands, and the usage text made from that table. The commands work
// through the client library's functions (commands.h), on the embedded
// engine or, with -h HOST, on a server.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "tools/msqladmin/commands.h"

namespace admin {
namespace {

// One row of the command table. Run searches the rows by name and checks the argument count before
// calling `run`, so a command may read args[0] up to args[count - 1] without a check of its own.
// PrintUsage prints the same rows, so a new command needs only its row here and its function.
struct Command {
    const char *name;
    const char *arguments;  // as the usage text shows them
    // Completes the sentence 'command "copy" needs two database names'. It may stay empty when
    // `count` is 0, since too few arguments cannot then occur.
    const char *needs;      // what is missing when they are not given
    // The least number of arguments, and also the greatest unless `orMore` is set.
    std::size_t count;
    // Its result becomes the exit status of the process.
    int (*run)(const Options &, const std::vector<std::string> &);
    const char *does;
    bool orMore = false;  // takes more arguments than `count`
};

// The order here is the order of the usage text.
constexpr Command kCommands[] = {
    {"create", "NAME", "a database name", 1, Create, "create database NAME"},
    {"drop", "NAME", "a database name", 1, Drop,
     "drop database NAME (asks first; -f drops without asking)"},
    {"copy", "FROM TO", "two database names", 2, Copy, "copy database FROM to the new database TO"},
    {"move", "FROM TO", "two database names", 2, Move, "rename database FROM to TO"},
    {"list", "", "", 0, List, "list the databases"},
    {"tables", "NAME", "a database name", 1, Tables, "list the tables of database NAME"},
    {"fields", "NAME TABLE", "a database name and a table name", 2, Fields,
     "show the fields and indexes of TABLE"},
    {"export", "NAME TABLE", "a database name and a table name", 2, Export,
     "write TABLE as CSV to standard output"},
    {"import", "NAME TABLE", "a database name and a table name", 2, Import,
     "add the CSV rows on standard input to TABLE, all or none"},
    {"dump", "NAME [TABLE...]", "a database name", 1, Dump,
     "write NAME (or its TABLEs) as mSQL dump statements", true},
    {"load", "NAME", "a database name", 1, Load,
     "run the dump statements on standard input in NAME", false},
    {"version", "", "", 0, Version, "show the client and engine versions"},
    {"reload", "", "", 0, Reload, "make the server (-h) read its access control lists again"},
    {"shutdown", "", "", 0, Shutdown, "stop the server (-h)"},
};

void PrintUsage(std::ostream &out) {
    out << "Usage: msqladmin [-f] [-h HOST] COMMAND [ARGUMENTS]\n"
           "       msqladmin --help | --version\n"
           "Commands:\n";
    for (const Command &command : kCommands) {
        std::string shown = std::string(command.name) + ' ' + command.arguments;
        // Pads to 19 columns but leaves at least one blank after a longer entry: "create NAME" (11
        // characters) grows to 19, while "dump NAME [TABLE...]" (20) becomes 21, and its
        // description starts two columns further right.
        shown.resize(std::max<std::size_t>(shown.size() + 1, 19), ' ');
        out << "  " << shown << command.does << '\n';
    }
    out << "Options:\n"
           "  -f, -q      drop without asking; -q: no progress or summary either\n"
           "  -h HOST     work on the databases of the mSQL server on HOST\n"
           "  --help      show this text\n"
           "  --version   show the version\n"
           "The embedded databases live in $MSQL_DATA_DIR (default $XDG_DATA_HOME/msql\n"
           "or ~/.local/share/msql). Exit status: 0 done, 1 failed, 2 wrong usage.\n";
}

// Goes to standard error, so that output piped from a command never holds it; --help prints the
// same text on standard output.
int Usage(const std::string &message) {
    std::cerr << "msqladmin: " << message << '\n';
    PrintUsage(std::cerr);
    return kUsage;
}

// Options are taken wherever they stand, so "drop NAME -f" works like "-f drop NAME". The other
// words are collected first, and the command is looked up once all options are known.
int Run(int argc, char **argv) {
    Options options;
    std::vector<std::string> words;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A lone "-" counts as a word, and so does everything after "--", which lets a name begin
        // with a dash.
        if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
            words.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help") {
            PrintUsage(std::cout);
            return kDone;
        } else if (argument == "--version") {
            std::cout << "msqladmin " << msql::ClientVersion() << '\n';
            return kDone;
        } else if (argument == "-f" || argument == "-q") {
            options.force = true;  // -q: mSQL's msqladmin, quietly
            options.quiet = argument == "-q";
        } else if (argument.starts_with("-h")) {
            // The host may be attached or follow as the next argument: "-hdb1" and "-h db1" both
            // give "db1".
            if (argument.size() > 2) {
                options.host = argument.substr(2);
            } else if (i + 1 < argc) {
                options.host = argv[++i];
            } else {
                return Usage("option -h needs a host name");
            }
            // Catches an empty argument, as from an unset shell variable in -h "$HOST".
            if (options.host.empty()) return Usage("option -h needs a host name");
        } else {
            return Usage("unknown option " + argument);
        }
    }
    if (words.empty()) return Usage("no command given");
    for (const Command &command : kCommands) {
        if (words[0] != command.name) continue;
        std::vector<std::string> args(words.begin() + 1, words.end());
        if (args.size() < command.count)
            return Usage("command \"" + words[0] + "\" needs " + command.needs);
        // "dump" has a count of 1 and `orMore`, so the tables after the database name pass; "load
        // a b" stops here.
        if (args.size() > command.count && !command.orMore)
            return Usage("too many arguments for \"" + words[0] + "\"");
        return command.run(options, args);
    }
    return Usage("unknown command \"" + words[0] + "\"");
}

}  // namespace
}  // namespace admin

int main(int argc, char **argv) {
    // Exceptions from any command end here as a message and a failure status. bad_alloc derives
    // from std::exception, so its handler has to come first to give its own message.
    try {
        return admin::Run(argc, argv);
    } catch (const std::bad_alloc &) {
        return admin::Fail("out of memory");
    } catch (const std::exception &problem) {
        return admin::Fail(problem.what());
    }
}
