// The settings table, its package-wide storage and its computed values.
#include "msqldriver/settings_table.h"

#include <cstring>
#include <iterator>

#include "msqlclient/msql.h"
#include "msqlclient/datatypes.h"
#include "msqldriver/environment.h"
#include "msqldriver/package_init.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

namespace {
enum class Section { Global, Connection };

struct SettingDefinition {
    Section section;
    const char *name;
    bool settable;
    SettingKind kind;
    SettingSource source;
    int SettingsStorage::*stored = nullptr; /* the storage of SettingSource::Stored */
    int initial = 0;                        /* what it holds after the package's start */
};

// Each section in the order it is installed. SQLVARIABLE reaches the global
// section, SQLGETINFO a connection's.
constexpr SettingDefinition kSettings[] = {
    {Section::Global, "DEBUG", true, kKindInteger, SettingSource::RunFlags},
    {Section::Global, "ROWLIMIT", true, kKindInteger, SettingSource::Stored,
     &SettingsStorage::rowLimit, 0},
    {Section::Global, "LONGLIMIT", true, kKindInteger, SettingSource::Stored,
     &SettingsStorage::longLimit, 32768},
    {Section::Global, "SAVESQL", true, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::saveSql, 1},
    {Section::Global, "AUTOCOMMIT", true, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::autoCommit, 0},
    {Section::Global, "IGNORETRUNCATE", true, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::ignoreTruncate, 0},
    {Section::Global, "NULLSTRINGIN", true, kKindValue, SettingSource::NullStringIn},
    {Section::Global, "NULLSTRINGOUT", true, kKindValue, SettingSource::NullStringOut},
    {Section::Global, "STANDARDPLACEMARKERS", true, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::standardPlacemarkers, 0},
    {Section::Global, "SUPPORTSDMLROWCOUNT", false, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::supportsDmlRowCount, 1},
    // What the current connection's engine does (FollowCurrentConnection),
    // 0 without one; SQLGETINFO asks a connection's own.
    {Section::Global, "SUPPORTSPLACEMARKERS", false, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::supportsPlacemarkers, 0},
    {Section::Global, "VERSION", false, kKindString, SettingSource::Version},
    // SQLOPEN and SQLEXECUTE read a query's rows as SQLFETCH asks for them.
    {Section::Global, "STREAMING", true, kKindBoolean, SettingSource::Stored,
     &SettingsStorage::streaming, 0},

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

// A value setting emptied, taking at most *limit bytes from now on.
ValueSetting *EmptyValue(ValueSetting &setting, const int *limit) {
    setting.Assign("", 0);
    setting.limit = limit;
    return &setting;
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
// The global section's sources read storage and versionText, the
// connection section's the connection.
void *ComputedStorage(SettingsStorage *storage, const char *versionText, SettingSource source,
                      Connection *connection) {
    TraceInternalCall("GetSqlVariableValue", "%d,%lx", static_cast<int>(source),
                      TraceAddr(connection));
    if (const char *step = kStepTraceNames[static_cast<int>(source)])
        TraceInternalCall(step, "%lx", TraceAddr(connection));
    switch (source) {
        case SettingSource::NullStringIn:
            return EmptyValue(storage->nullStringIn, &storage->longLimit);
        case SettingSource::NullStringOut:
            return EmptyValue(storage->nullStringOut, &storage->longLimit);
        case SettingSource::Version:
            return SetString(storage->version, versionText);
        case SettingSource::SupportsTransactions:
            return &connection->engine.supportsTransactions;
        case SettingSource::SupportsSqlGetData:
            return &connection->engine.supportsSqlGetData;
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

int InstallSectionOrReport(SettingsStorage *storage, const char *versionText, Section section,
                           SQLVariable **head, Connection *connection) {
    for (const SettingDefinition &def : kSettings) {
        if (def.section != section) continue;
        SettingValue value{def.kind, IsBuiltForTheConnection(def.source),
                           def.stored ? &(storage->*def.stored) : nullptr};
        if (def.source != SettingSource::Stored) {
            value.storage = ComputedStorage(storage, versionText, def.source, connection);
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

void SetDefaultSettings(SettingsStorage &storage) {
    for (const SettingDefinition &def : kSettings)
        if (def.stored != nullptr) storage.*def.stored = def.initial;
}

int InstallSQLVariablesOrReport(SettingsStorage &storage, const char *versionText,
                                SQLVariable **head) {
    TraceInternalCall("InstallSQLVariables", nullptr);
    return InstallSectionOrReport(&storage, versionText, Section::Global, head, nullptr);
}

int InstallConnectionSettingsOrReport(Connection *connection) {
    ReadEngineIdentity(connection);
    // The connection section reads the connection alone, never the package-wide storage.
    return InstallSectionOrReport(nullptr, nullptr, Section::Connection, &connection->settings,
                                  connection);
}

void FollowCurrentConnection(SettingsStorage &storage, const Connection *connection) {
    storage.supportsPlacemarkers = connection ? connection->engine.supportsPlacemarkers : 0;
}

DatatypeEntry *SetDatatypes(Connection *connection) {
    TraceInternalCall("SetDatatypes", "%lx", TraceAddr(connection));
    // The engine's own list; the base types of the table for no connection.
    m_engine_info info{};
    int base[kDatatypeCount];
    if (!connection || msqlGetEngineInfo(connection->socket, &info) != 0) {
        for (int i = 0; i < kDatatypeCount; ++i) base[i] = DatatypeTable[i].typeCode;
        info.types = base;
        info.typeCount = kDatatypeCount;
    }
    const int count = info.typeCount;
    auto *list = static_cast<DatatypeEntry *>(MemAllocZero(sizeof(DatatypeEntry) * (count + 1)));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (!CopyName(&list[i].name, DatatypeName(info.types[i]))) {
            SettingValue{kKindDatatypeList, true, list}.Release();
            return nullptr;
        }
        list[i].typeCode = info.types[i];
    }
    return list;
}
