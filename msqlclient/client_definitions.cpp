// client_definitions.cpp - the calls of msql.h that define tables and
// sequences in mSQL's types, handed to the engine behind the connection.
#include <span>
#include <string_view>

#include "msqlclient/client_access.h"
#include "msqlclient/msql.h"

namespace {

// A missing name is an empty one, which every engine refuses.
std::string_view Name(const char *name) { return name ? name : ""; }

}  // namespace

extern "C" {

int msqlCreateTable(int sock, const char *table, int fieldCount, const m_field_def *fields) {
    return static_cast<int>(msql::WithEngine(sock, [&](msql::Engine &engine) -> long long {
        const std::size_t count =
            fields && fieldCount > 0 ? static_cast<std::size_t>(fieldCount) : 0;
        return engine.CreateTable(Name(table), std::span(fields, count)) ? 0 : -1;
    }));
}

int msqlCreateSequence(int sock, const char *table, long long step, long long value) {
    return static_cast<int>(msql::WithEngine(sock, [&](msql::Engine &engine) -> long long {
        return engine.CreateSequence(Name(table), step, value) ? 0 : -1;
    }));
}

int msqlTableSequence(int sock, const char *table, long long *step, long long *value) {
    return static_cast<int>(msql::WithEngine(sock, [&](msql::Engine &engine) -> long long {
        long long read = 0, next = 0;
        const int found = engine.TableSequence(Name(table), read, next);
        if (found > 0) {
            if (step) *step = read;
            if (value) *value = next;
        }
        return found;
    }));
}

}  // extern "C"
