// The settings table, its package-wide storage and its computed values.
#include "msqldriver/settings_table.h"

#include <cstring>
#include <iterator>

#include "msqlclient/msql.h"
#include "msqlclient/pg_types.h"
#include "msqldriver/datatypes.h"
#include "msqldriver/environment.h"
#include "msqldriver/flavour.h"
#include "msqldriver/package_init.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

int g_RowLimit;
int g_Streaming;
StringSetting<32> g_NullStringOut;
StringSetting<32> g_NullStringIn;

namespace {
int g_LongLimit, g_SaveSql, g_AutoCommit, g_IgnoreTruncate, g_StandardPlacemarkers;
int g_SupportsDmlRowCount, g_SupportsPlacemarkers, g_SupportsSqlGetData;
StringSetting<104> g_Version;

enum class Section { Global, Connection };

struct SettingDefinition {
    Section section;
    const char *name;
    bool settable;
    SettingKind kind;
    SettingSource source;
    int *stored = nullptr; /* the storage of SettingSource::Stored */
    int initial = 0;       /* what it holds after the package's start */
};

// Each section in the order it is installed. SQLVARIABLE reaches the global
// section, SQLGETINFO a connection's.
constexpr SettingDefinition kSettings[] = {
    {Section::Global, "DEBUG", true, kKindInteger, SettingSource::RunFlags},
    {Section::Global, "ROWLIMIT", true, kKindInteger, SettingSource::Stored, &g_RowLimit, 0},
    {Section::Global, "LONGLIMIT", true, kKindInteger, SettingSource::Stored, &g_LongLimit, 32768},
    {Section::Global, "SAVESQL", true, kKindBoolean, SettingSource::Stored, &g_SaveSql, 1},
    {Section::Global, "AUTOCOMMIT", true, kKindBoolean, SettingSource::Stored, &g_AutoCommit, 0},
    {Section::Global, "IGNORETRUNCATE", true, kKindBoolean, SettingSource::Stored,
     &g_IgnoreTruncate, 0},
    {Section::Global, "NULLSTRINGIN", true, kKindString, SettingSource::NullStringIn},
    {Section::Global, "NULLSTRINGOUT", true, kKindString, SettingSource::NullStringOut},
    {Section::Global, "STANDARDPLACEMARKERS", true, kKindBoolean, SettingSource::Stored,
     &g_StandardPlacemarkers, 0},
    {Section::Global, "SUPPORTSDMLROWCOUNT", false, kKindBoolean, SettingSource::Stored,
     &g_SupportsDmlRowCount, 1},
    // What the current connection's engine does (FollowCurrentConnection),
    // 0 without one; SQLGETINFO asks a connection's own.
    {Section::Global, "SUPPORTSPLACEMARKERS", false, kKindBoolean, SettingSource::Stored,
     &g_SupportsPlacemarkers, 0},
    {Section::Global, "VERSION", false, kKindString, SettingSource::Version},
    // SQLOPEN and SQLEXECUTE read a query's rows as SQLFETCH asks for them.
    {Section::Global, "STREAMING", true, kKindBoolean, SettingSource::Stored, &g_Streaming, 0},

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

template <int Size>
RXSTRING *SetString(StringSetting<Size> &setting, const char *text) {
    CopyCountedString(setting.buffer, sizeof setting.buffer, text, std::strlen(text));
    setting.rx.strptr = setting.buffer;
    setting.rx.strlength = std::strlen(setting.buffer);
    return &setting.rx;
}

// A separately allocated copy of a name, as an RXSTRING; false when memory runs out.
bool CopyName(RXSTRING *out, const char *name) {
    std::size_t length = std::strlen(name);
    char *copy = AllocStringBuffer(name, length);
    if (copy == nullptr) return false;
    CopyCountedString(copy, length + 1, name, length);
    out->strptr = copy;
    out->strlength = length;
    return true;
}

RXSTRING *SetDescribeColumns() {
    auto *list =
        static_cast<RXSTRING *>(MemAllocZero(sizeof(RXSTRING) * (kDescribeAttributeCount + 1)));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < kDescribeAttributeCount; ++i) {
        if (!CopyName(&list[i], DescribeAttributes[i])) {
            SettingValue{kKindStringList, true, list}.Release();
            return nullptr;
        }
    }
    return list;
}

// What the connection's engine says it is, into the connection's own storage.
void ReadEngineIdentity(Connection *connection) {
    m_engine_info info{};
    if (msqlGetEngineInfo(connection->socket, &info) != 0) info = m_engine_info{};
    EngineSettings &engine = connection->engine;
    engine.supportsTransactions = info.transactions ? 1 : 0;
    engine.supportsPlacemarkers = info.placemarkers ? 1 : 0;
    SetString(engine.dbmsName, info.name ? info.name : "");
    SetString(engine.dbmsVersion, info.version ? info.version : "");
}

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
static_assert(std::size(kStepTraceNames) ==
              static_cast<int>(SettingSource::SupportsPlacemarkers) + 1);

// The storage of a value the definition does not hold (traced with the
// source's number, then its step). A list is built anew and owned by its
// node; null storage for a list means memory ran out.
void *ComputedStorage(SettingSource source, Connection *connection) {
    TraceInternalCall("GetSqlVariableValue", "%d,%lx", static_cast<int>(source),
                      TraceAddr(connection));
    if (const char *step = kStepTraceNames[static_cast<int>(source)])
        TraceInternalCall(step, "%lx", TraceAddr(connection));
    switch (source) {
        case SettingSource::NullStringIn:
            return SetString(g_NullStringIn, "");
        case SettingSource::NullStringOut:
            return SetString(g_NullStringOut, "");
        case SettingSource::Version:
            return SetString(g_Version, g_Flavour.versionText);
        case SettingSource::SupportsTransactions:
            return &connection->engine.supportsTransactions;
        case SettingSource::SupportsSqlGetData:
            return &g_SupportsSqlGetData;
        case SettingSource::DescribeColumns:
            return SetDescribeColumns();
        case SettingSource::Datatypes:
            return SetDatatypes(connection);
        case SettingSource::DbmsName:
            return &connection->engine.dbmsName.rx;
        case SettingSource::DbmsVersion:
            return &connection->engine.dbmsVersion.rx;
        case SettingSource::SupportsPlacemarkers:
            return &connection->engine.supportsPlacemarkers;
        case SettingSource::Stored:
        case SettingSource::RunFlags:
            break;
    }
    return nullptr;
}

bool IsBuiltForTheConnection(SettingSource source) {
    return source == SettingSource::DescribeColumns || source == SettingSource::Datatypes;
}

int InstallSectionOrReport(Section section, SQLVariable **head, Connection *connection) {
    for (const SettingDefinition &def : kSettings) {
        if (def.section != section) continue;
        SettingValue value{def.kind, IsBuiltForTheConnection(def.source), def.stored};
        if (def.source != SettingSource::Stored) {
            value.storage = ComputedStorage(def.source, connection);
            if (value.owned && value.storage == nullptr)
                return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
        }
        int rc = 0;
        SQLVariable *node = InstallSQLVariableOrReport(&rc, def.name, *head, def.settable ? 1 : 0,
                                                       value, static_cast<int>(def.source));
        if (node == nullptr) return rc;
        if (*head == nullptr) *head = node;
    }
    return 0;
}
}  // namespace

void SetDefaultSettings() {
    for (const SettingDefinition &def : kSettings)
        if (def.stored != nullptr) *def.stored = def.initial;
}

int InstallSQLVariablesOrReport() {
    TraceInternalCall("InstallSQLVariables", nullptr);
    return InstallSectionOrReport(Section::Global, &g_GlobalSettings, nullptr);
}

int InstallConnectionSettingsOrReport(Connection *connection) {
    ReadEngineIdentity(connection);
    return InstallSectionOrReport(Section::Connection, &connection->settings, connection);
}

void FollowCurrentConnection(const Connection *connection) {
    g_SupportsPlacemarkers = connection ? connection->engine.supportsPlacemarkers : 0;
}

namespace {

// Whose types of the datatype tables a connection lists: the embedded
// engine's (DatatypeTable), all an mSQL server has, or those PostgreSQL's
// columns read as.
enum class EngineTypes { kEmbedded, kMsqlServer, kPostgres };

EngineTypes TypesOf(const Connection *connection) {
    m_engine_info info{};
    if (!connection || msqlGetEngineInfo(connection->socket, &info) != 0 || info.protoInfo <= 0 ||
        !info.name)
        return EngineTypes::kEmbedded;
    if (std::strcmp(info.name, "mSQL") == 0) return EngineTypes::kMsqlServer;
    if (std::strcmp(info.name, "PostgreSQL") == 0) return EngineTypes::kPostgres;
    return EngineTypes::kEmbedded;
}

bool Lists(EngineTypes types, const DatatypeRow &row, bool serverOnly) {
    switch (types) {
        case EngineTypes::kMsqlServer:
            return true;
        case EngineTypes::kPostgres:
            return msql::PgGivesType(row.typeCode);
        case EngineTypes::kEmbedded:
            break;
    }
    return !serverOnly;
}

}  // namespace

DatatypeEntry *SetDatatypes(Connection *connection) {
    TraceInternalCall("SetDatatypes", "%lx", TraceAddr(connection));
    const EngineTypes types = TypesOf(connection);
    const DatatypeRow *listed[kDatatypeCount + kServerDatatypeCount];
    int count = 0;
    for (const DatatypeRow &row : DatatypeTable)
        if (Lists(types, row, false)) listed[count++] = &row;
    for (const DatatypeRow &row : ServerDatatypeTable)
        if (Lists(types, row, true)) listed[count++] = &row;
    auto *list = static_cast<DatatypeEntry *>(MemAllocZero(sizeof(DatatypeEntry) * (count + 1)));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (!CopyName(&list[i].name, listed[i]->name)) {
            SettingValue{kKindDatatypeList, true, list}.Release();
            return nullptr;
        }
        list[i].typeCode = listed[i]->typeCode;
    }
    return list;
}
