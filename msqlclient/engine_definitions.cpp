// engine_definitions.cpp - definitions in mSQL's types for an engine that
// speaks mSQL's language: its own statements, its own field list.
#include <optional>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/definitions.h"
#include "msqlclient/engine.h"

namespace msql {

// Creates tables and sequences by checking the names, building the statement text and running it
// through Execute, so a refused name never reaches the engine. Reading back goes the other way:
// ListDefinedFields copies what ListFields gives into specifications and rebuilds a result from
// them with one added row, while TableSequence asks SequenceInfo. Failures leave their message
// through Fail or the engine call that failed.
bool Engine::CheckDefinitionNames(std::string_view table, std::span<const m_field_def> fields,
                                  bool needsFields) {
    std::optional<std::string> refused = CheckPlainName(table, "table");
    // Stops at the first refusal, so that one is reported; a null field name is checked as an
    // empty one.
    for (std::size_t i = 0; !refused && i < fields.size(); ++i)
        refused = CheckPlainName(fields[i].name ? fields[i].name : "", "column");
    if (!refused && needsFields && fields.empty()) refused = "A table needs at least one field";
    return refused ? Fail(*refused) : true;
}

bool Engine::CreateTable(std::string_view table, std::span<const m_field_def> fields) {
    if (!CheckDefinitionNames(table, fields, true)) return false;
    ResultPtr none;
    // Zero counts as success, since only a negative return means failure.
    return Execute(CreateTableText(table, fields), {}, none) >= 0;
}

bool Engine::CreateSequence(std::string_view table, long long step, long long value) {
    if (!CheckDefinitionNames(table)) return false;
    ResultPtr none;
    return Execute(CreateSequenceText(table, step, value), {}, none) >= 0;
}

std::vector<FieldSpec> Engine::SpecsOf(const m_result &result) {
    std::vector<FieldSpec> specs;
    specs.reserve(static_cast<std::size_t>(result.fieldCount));
    for (int i = 0; i < result.fieldCount; ++i) {
        const m_field &field = result.fields[i];
        specs.push_back({field.name ? field.name : "", field.table ? field.table : "", field.type,
                         field.length, field.flags});
    }
    return specs;
}

bool Engine::DefinedFields(const std::vector<FieldSpec> &fields,
                           std::span<const std::string> natives, ResultPtr &result) {
    ResultBuilder builder;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // `natives` may be shorter than `fields`: three fields with natives {"", "uuid"} give the
        // row NULL, "uuid", NULL.
        const bool native = i < natives.size() && !natives[i].empty();
        if (!(native ? builder.AppendValue(natives[i].data(), natives[i].size())
                     : builder.AppendNull()))
            return Fail("out of memory");
    }
    builder.EndRow();
    result.reset(builder.Finish(fields));
    return result ? true : Fail("out of memory");
}

bool Engine::ListDefinedFields(std::string_view table, ResultPtr &result) {
    ResultPtr listed;
    if (!ListFields(table, listed)) return false;
    return DefinedFields(SpecsOf(*listed), {}, result);
}

int Engine::TableSequence(std::string_view table, long long &step, long long &value) {
    if (!CheckDefinitionNames(table)) return -1;
    // SequenceInfo fills ints, so locals take them and the caller's `step` and `value` stay
    // untouched on a refusal.
    int read = 0, next = 0;
    if (!SequenceInfo(table, read, next)) return 0;
    step = read;
    value = next;
    return 1;
}

}  // namespace msql
