// msqladmin.cpp - the administration command: create, drop and list the
// embedded engine's databases, and tell the versions. All the work is done by
// the client library's admin functions, so names and the data directory are
// treated exactly as msqlSelectDB treats them.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "msqlclient/admin.h"

namespace {

// Exit codes: 0 done, 1 failed (or declined), 2 wrong usage.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void PrintUsage(std::ostream &out) {
    out << "Usage: msqladmin [-f] COMMAND [NAME]\n"
           "Commands:\n"
           "  create NAME   create database NAME\n"
           "  drop NAME     drop database NAME (asks first; -f drops without asking)\n"
           "  list          list the databases\n"
           "  version       show the client and engine versions\n"
           "The databases live in $MSQL_DATA_DIR (default $XDG_DATA_HOME/msql or\n"
           "~/.local/share/msql).\n";
}

int Fail(const std::string &message) {
    std::cerr << "msqladmin: " << message << '\n';
    return kFailed;
}

int Usage(const std::string &message) {
    std::cerr << "msqladmin: " << message << '\n';
    PrintUsage(std::cerr);
    return kUsage;
}

// True when the user answers Y or y (blanks aside) to the question.
bool Confirmed(const std::string &name) {
    std::cout << "Do you really want to drop the \"" << name << "\" database?  [Y/N] "
              << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    // Only a plain Y: dropping cannot be undone, so anything else means no.
    std::size_t first = answer.find_first_not_of(" \t\r");
    std::size_t last = answer.find_last_not_of(" \t\r");
    if (first == std::string::npos || first != last) return false;
    return answer[first] == 'Y' || answer[first] == 'y';
}

int Create(const std::string &name) {
    std::string error;
    if (!msql::CreateDatabase(name, error)) return Fail(error);
    std::cout << "Database \"" << name << "\" created.\n";
    return 0;
}

int Drop(const std::string &name, bool force) {
    std::string error;
    // Checked first, so that nobody is asked about a database that is not there.
    if (!msql::DatabaseExists(name, error)) return Fail(error);
    if (!force && !Confirmed(name)) {
        std::cout << "Database \"" << name << "\" not dropped.\n";
        return kFailed;
    }
    // -f drops even a database in use: its connections then fail loudly.
    bool dropped =
        force ? msql::DropDatabase(name, error) : msql::DropDatabaseNotInUse(name, error);
    if (!dropped) return Fail(error);
    std::cout << "Database \"" << name << "\" dropped\n";
    return 0;
}

int List() {
    std::vector<std::string> names;
    std::string error;
    if (!msql::ListDatabases(names, error)) return Fail(error);
    for (const std::string &name : names) std::cout << name << '\n';
    return 0;
}

int Version() {
    std::cout << "msqladmin " << msql::ClientVersion() << '\n'
              << "Client library: dorvak mSQL client " << msql::ClientVersion() << '\n'
              << "Engine: " << msql::EngineVersion() << '\n';
    return 0;
}

int Run(int argc, char **argv) {
    bool force = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-f") {
            force = true;
        } else if (argument == "-h" || argument == "--help") {
            PrintUsage(std::cout);
            return 0;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Usage("unknown option " + argument);
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) return Usage("no command given");
    const std::string &command = words[0];
    bool takesName = command == "create" || command == "drop";
    if (!takesName && command != "list" && command != "version")
        return Usage("unknown command \"" + command + "\"");
    std::size_t expected = takesName ? 2 : 1;
    if (words.size() < expected) return Usage("command \"" + command + "\" needs a database name");
    if (words.size() > expected) return Usage("too many arguments for \"" + command + "\"");

    if (command == "create") return Create(words[1]);
    if (command == "drop") return Drop(words[1], force);
    if (command == "list") return List();
    return Version();
}

}  // namespace

int main(int argc, char **argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc &) {
        return Fail("out of memory");
    } catch (const std::exception &problem) {
        return Fail(problem.what());
    }
}
