// The settings table and its computed values.
#include "msqldriver/settings_table.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "msqlclient/datatypes.h"
#include "msqlclient/msql.h"
#include "msqldriver/environment.h"
#include "rxpack/package.h"
#include "sqlcommon/sqlca.h"

namespace {
// Says whose list a row belongs to. InstallSectionOrReport passes over the rows of the other
// section, so one name may stand once in each: SUPPORTSPLACEMARKERS does, and the two are separate
// settings with separate values.
enum class Section { Global, Connection };

// One row of the table. The source decides how the first value is made: a Stored row goes through
// StoredValue, which reads initial, and the others go through ComputedValue, which never looks at
// it, so those rows leave it out.
struct SettingDefinition {
    Section section;
    const char *name;
    bool settable;
    SettingKind kind;
    SettingSource source;
    int initial = 0;  // a stored number's value after the package's start
};

// Each section in the order it is installed. SQLVARIABLE reaches the global
// section, SQLGETINFO a connection's.
constexpr SettingDefinition kSettings[] = {
    {Section::Global, "DEBUG", true, kKindInteger, SettingSource::RunFlags},
    {Section::Global, "ROWLIMIT", true, kKindInteger, SettingSource::Stored, 0},
    {Section::Global, "LONGLIMIT", true, kKindInteger, SettingSource::Stored, 32768},
    {Section::Global, "SAVESQL", true, kKindBoolean, SettingSource::Stored, 1},
    {Section::Global, "AUTOCOMMIT", true, kKindBoolean, SettingSource::Stored, 0},
    {Section::Global, "IGNORETRUNCATE", true, kKindBoolean, SettingSource::Stored, 0},
    {Section::Global, "NULLSTRINGIN", true, kKindValue, SettingSource::NullStringIn},
    {Section::Global, "NULLSTRINGOUT", true, kKindValue, SettingSource::NullStringOut},
    {Section::Global, "STANDARDPLACEMARKERS", true, kKindBoolean, SettingSource::Stored, 0},
    {Section::Global, "SUPPORTSDMLROWCOUNT", false, kKindBoolean, SettingSource::Stored, 1},
    // What the current connection's engine does (FollowCurrentConnection),
    // 0 without one; SQLGETINFO asks a connection's own.
    {Section::Global, "SUPPORTSPLACEMARKERS", false, kKindBoolean, SettingSource::Stored, 0},
    {Section::Global, "VERSION", false, kKindString, SettingSource::Version},
    // SQLOPEN and SQLEXECUTE read a query's rows as SQLFETCH asks for them.
    {Section::Global, "STREAMING", true, kKindBoolean, SettingSource::Stored, 0},

    {Section::Connection, "SUPPORTSTRANSACTIONS", false, kKindBoolean,
     SettingSource::SupportsTransactions},
    {Section::Connection, "SUPPORTSSQLGETDATA", false, kKindBoolean,
     SettingSource::SupportsSqlGetData},
    {Section::Connection, "DESCRIBECOLUMNS", false, kKindStringList,
     SettingSource::DescribeColumns},
    {Section::Connection, "DATATYPES", false, kKindDatatypeList, SettingSource::Datatypes},
    {Section::Connection, "DBMSNAME", false, kKindString, SettingSource::DbmsName},
    {Section::Connection, "DBMSVERSION", false, kKindString, SettingSource::DbmsVersion},
    {Section::Connection, "SUPPORTSPLACEMARKERS", false, kKindBoolean,
     SettingSource::SupportsPlacemarkers},
};

// The longest texts VERSION and DBMSNAME, and DBMSVERSION, hold: longer ones are cut.
constexpr std::size_t kNameTextLimit = 103;
constexpr std::size_t kServerTextLimit = 51;

// Null counts as empty, since a string_view must not be built from a null pointer. The result is a
// copy, so it does not depend on how long the text lives. With a limit of 51, a text of 60 bytes
// keeps its first 51 and one of 20 stays whole.
std::string Cut(const char *text, std::size_t limit) {
    return std::string(std::string_view(text ? text : "").substr(0, limit));
}

BooleanSetting Flag(bool on) { return BooleanSetting{on ? 1 : 0}; }

// The trace line of each source's step, by its number (null: none, or, for
// the datatypes, SetDatatypes' own).
constexpr const char *kStepTraceNames[] = {
    nullptr,                    // Stored
    "SetNullStringIn",          // NullStringIn
    "SetNullStringOut",         // NullStringOut
    "SetVersion",               // Version
    "SetSupportsTransactions",  // SupportsTransactions
    "SetSqlGetData",            // SupportsSqlGetData
    "SetDescribeColumns",       // DescribeColumns
    nullptr,                    // Datatypes
    "SetDBMSName",              // DbmsName
    "SetDBMSVer",               // DbmsVersion
    nullptr,                    // RunFlags
    "SetSupportsPlacemarkers",  // SupportsPlacemarkers
};
// The array is indexed by the source's number, so its entries must stand in the order of the enum.
// This checks only the size (11 + 1 = 12 entries), not the order, and a source numbered after
// SupportsPlacemarkers has to take its place here.
static_assert(std::size(kStepTraceNames) ==
              static_cast<int>(SettingSource::SupportsPlacemarkers) + 1);

// A value the table does not hold (traced with the source's number, then
// its step). The global section's sources read versionText, the connection
// section's the connection and what its engine said it is. Throws
// std::bad_alloc when memory runs out.
SettingValue ComputedValue(SettingSource source, const char *versionText, Connection *connection,
                           const m_engine_info &engine) {
    TraceInternalCall("GetSqlVariableValue", "%d,%lx", static_cast<int>(source),
                      TraceAddr(connection));
    if (const char *step = kStepTraceNames[static_cast<int>(source)])
        TraceInternalCall(step, "%lx", TraceAddr(connection));
    // Every source is named and there is no default, so a compiler that warns about unhandled
    // enumerators points here when a source is added.
    switch (source) {
        case SettingSource::NullStringIn:
        case SettingSource::NullStringOut:
            return ValueSetting{};
        case SettingSource::Version:
            return Cut(versionText, kNameTextLimit);
        case SettingSource::SupportsTransactions:
            return Flag(engine.transactions);
        case SettingSource::SupportsSqlGetData:
            return Flag(false);
        case SettingSource::DescribeColumns:
            return StringList(std::begin(DescribeAttributes), std::end(DescribeAttributes));
        case SettingSource::Datatypes:
            // Asks the engine again instead of using the description passed in, and has its own
            // fallback: when the engine cannot be asked, the other settings read as off or empty,
            // but DATATYPES still lists the table's base types.
            return SetDatatypes(connection);
        case SettingSource::DbmsName:
            return Cut(engine.name, kNameTextLimit);
        case SettingSource::DbmsVersion:
            return Cut(engine.version, kServerTextLimit);
        case SettingSource::SupportsPlacemarkers:
            return Flag(engine.placemarkers);
        case SettingSource::Stored:
        case SettingSource::RunFlags:
            break;
    }
    // Reached for RunFlags, where the number is a mere placeholder for DEBUG. Stored rows do not
    // come this way, because InstallSectionOrReport sends them to StoredValue.
    return IntegerSetting{};
}

// Handles only the two kinds the Stored rows have: a boolean becomes 0 or 1, and anything else an
// integer, as LONGLIMIT's 32768. A Stored row of a text or list kind would come out as an integer
// too.
SettingValue StoredValue(const SettingDefinition &def) {
    if (def.kind == kKindBoolean) return Flag(def.initial != 0);
    return IntegerSetting{def.initial};
}

// Stops at the first failure. The settings installed before it stay in the list, so releasing them
// is left to the caller.
int InstallSectionOrReport(Section section, const char *versionText, Connection *connection,
                           const m_engine_info &engine, SQLVariables &list) {
    for (const SettingDefinition &def : kSettings) {
        if (def.section != section) continue;
        SettingValue value;
        // Building a text or a list may throw. The exception is turned into a reported code here
        // because the callers work with return codes, and the row that failed has not touched the
        // list yet.
        try {
            value = def.source == SettingSource::Stored
                        ? StoredValue(def)
                        : ComputedValue(def.source, versionText, connection, engine);
        } catch (const std::bad_alloc &) {
            return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
        }
        if (int rc = InstallSQLVariableOrReport(list, def.name, def.settable, std::move(value),
                                                static_cast<int>(def.source));
            rc != 0)
            return rc;
    }
    return 0;
}

// A setting that is not in the list reads as 0, the same as one switched off, so callers need no
// check of their own.
int NumberOf(const SQLVariables &list, std::string_view name) {
    const SQLVariable *setting = FindSQLVariable(list, name);
    return setting ? Number(setting->value) : 0;
}

// The result borrows the setting's own buffer: it must be neither written to nor freed, and the
// const_cast is there only because RXSTRING holds a plain char pointer. A missing setting, or one
// that holds no ValueSetting, gives length 0 with a pointer that is not null.
RXSTRING TextOf(const SQLVariables &list, std::string_view name) {
    const SQLVariable *setting = FindSQLVariable(list, name);
    const ValueSetting *held = setting ? std::get_if<ValueSetting>(&setting->value) : nullptr;
    if (held == nullptr) return RXSTRING{0, const_cast<char *>("")};
    return RXSTRING{held->text.size(), const_cast<char *>(held->text.c_str())};
}
}  // namespace

int InstallSQLVariablesOrReport(const char *versionText, SQLVariables &list) {
    TraceInternalCall("InstallSQLVariables", nullptr);
    // A null connection and an empty engine description are enough, as no global row has a source
    // that reads either.
    return InstallSectionOrReport(Section::Global, versionText, nullptr, m_engine_info{}, list);
}

int InstallConnectionSettingsOrReport(Connection *connection) {
    m_engine_info engine{};
    // A failed query is no error here. The description is cleared again in case it was partly
    // filled, and the connection still gets all its settings.
    if (msqlGetEngineInfo(connection->clientHandle, &engine) != 0) engine = m_engine_info{};
    return InstallSectionOrReport(Section::Connection, nullptr, connection, engine,
                                  connection->settings);
}

// The global value is a copy made at the time of the call, so this has to run again whenever the
// current connection changes.
void FollowCurrentConnection(SQLVariables &global, const Connection *connection) {
    if (SQLVariable *mirror = FindSQLVariable(global, "SUPPORTSPLACEMARKERS"))
        mirror->value = Flag(connection != nullptr && TakesPlacemarkers(*connection));
}

std::uint32_t RowLimit(const SQLVariables &global) {
    // The cast keeps the bits: a stored -1 would be read as 4294967295.
    return static_cast<std::uint32_t>(NumberOf(global, "ROWLIMIT"));
}

long LongLimit(const SQLVariables &global) { return NumberOf(global, "LONGLIMIT"); }

RXSTRING NullStringIn(const SQLVariables &global) { return TextOf(global, "NULLSTRINGIN"); }

RXSTRING NullStringOut(const SQLVariables &global) { return TextOf(global, "NULLSTRINGOUT"); }

bool Streaming(const SQLVariables &global) { return NumberOf(global, "STREAMING") != 0; }

bool TakesPlacemarkers(const Connection &connection) {
    // Reads the connection's own list, so the answer is 0 until InstallConnectionSettingsOrReport
    // has run for it.
    return NumberOf(connection.settings, "SUPPORTSPLACEMARKERS") != 0;
}

DatatypeList SetDatatypes(Connection *connection) {
    TraceInternalCall("SetDatatypes", "%lx", TraceAddr(connection));
    // The engine's own list; the base types of the table for no connection.
    m_engine_info info{};
    // Declared outside the branch because info.types may point to it until the loop below has
    // finished.
    int base[kDatatypeCount];
    if (!connection || msqlGetEngineInfo(connection->clientHandle, &info) != 0) {
        for (int i = 0; i < kDatatypeCount; ++i) base[i] = DatatypeTable[i].typeCode;
        info.types = base;
        info.typeCount = kDatatypeCount;
    }
    DatatypeList list;
    list.reserve(static_cast<std::size_t>(info.typeCount));
    for (int i = 0; i < info.typeCount; ++i)
        list.push_back(DatatypeEntry{DatatypeName(info.types[i]), info.types[i]});
    return list;
}
