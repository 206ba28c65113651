// The settings table, its package-wide storage and its computed values.
#include "msqldriver/settings_table.h"

#include <cstdio>
#include <cstring>

#include "msqlclient/msql.h"
#include "msqldriver/datatypes.h"
#include "msqldriver/environment.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/flavour.h"
#include "sqlcommon/package_init.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

int g_RowLimit;
static int g_LongLimit, g_SaveSql, g_AutoCommit, g_IgnoreTruncate, g_StandardPlacemarkers;
static int g_SupportsDmlRowCount, g_SupportsPlacemarkers, g_SupportsTransactions,
    g_SupportsSqlGetData;

StringSetting<32> g_NullStringOut;
StringSetting<32> g_NullStringIn;
static StringSetting<104> g_Version;
static StringSetting<104> g_DbmsName;
// Room for DBMSVERSION, terminator included.
constexpr std::size_t kDbmsVersionSize = 52;

namespace {
struct SQLVariableDef {
    char name[kSettingNameSize];
    unsigned char settable;
    unsigned char kind;
    void *value; /* null: computed at installation from source */
    int source;
};

// Each section ends with an entry whose name is empty.
const SQLVariableDef kGlobalSection[] = {
    {"DEBUG", 1, kKindInteger, nullptr, kSourceDebug},
    {"ROWLIMIT", 1, kKindInteger, &g_RowLimit, 0},
    {"LONGLIMIT", 1, kKindInteger, &g_LongLimit, 0},
    {"SAVESQL", 1, kKindBoolean, &g_SaveSql, 0},
    {"AUTOCOMMIT", 1, kKindBoolean, &g_AutoCommit, 0},
    {"IGNORETRUNCATE", 1, kKindBoolean, &g_IgnoreTruncate, 0},
    {"NULLSTRINGIN", 1, kKindString, nullptr, 1},
    {"NULLSTRINGOUT", 1, kKindString, nullptr, 2},
    {"STANDARDPLACEMARKERS", 1, kKindBoolean, &g_StandardPlacemarkers, 0},
    {"SUPPORTSDMLROWCOUNT", 0, kKindBoolean, &g_SupportsDmlRowCount, 0},
    {"SUPPORTSPLACEMARKERS", 0, kKindBoolean, &g_SupportsPlacemarkers, 0},
    {"VERSION", 0, kKindString, nullptr, 3},
    {"", 0, 0, nullptr, 0},
};

const SQLVariableDef kConnectionSection[] = {
    {"SUPPORTSTRANSACTIONS", 0, kKindBoolean, nullptr, 4},
    {"SUPPORTSSQLGETDATA", 0, kKindBoolean, nullptr, 5},
    {"DESCRIBECOLUMNS", 0, kKindStringList, nullptr, 6},
    {"DATATYPES", 0, kKindDatatypeList, nullptr, 7},
    {"DBMSNAME", 0, kKindString, nullptr, 8},
    {"DBMSVERSION", 0, kKindString, nullptr, 9},
    {"", 0, 0, nullptr, 0},
};

// Lists built for one connection, and its engine's version, are that
// connection's, released with it.
bool IsPerConnectionList(int source) { return source == 6 || source == 7 || source == 9; }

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

// A separately allocated copy of `text`, cut to the 51 characters the
// DBMSVERSION setting holds; null when memory runs out.
RXSTRING *SetOwnedVersion(const char *text) {
    char cut[kDbmsVersionSize];
    CopyCountedString(cut, sizeof cut, text, std::strlen(text));
    auto *version = static_cast<RXSTRING *>(MemAllocZero(sizeof(RXSTRING)));
    if (version == nullptr) return nullptr;
    if (!CopyName(version, cut)) {
        MemFree(version);
        return nullptr;
    }
    return version;
}

RXSTRING *SetDescribeColumns() {
    auto *list =
        static_cast<RXSTRING *>(MemAllocZero(sizeof(RXSTRING) * (kDescribeAttributeCount + 1)));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < kDescribeAttributeCount; ++i) {
        if (!CopyName(&list[i], DescribeAttributes[i])) {
            FreeSettingValue(kKindStringList, list);
            return nullptr;
        }
    }
    return list;
}

int InstallSection(const SQLVariableDef *section, SQLVariable **head, Connection *connection) {
    for (const SQLVariableDef *def = section; def->name[0] != '\0'; ++def) {
        void *value = def->value ? def->value : GetSqlVariableValue(def->source, connection);
        if (value == nullptr && IsPerConnectionList(def->source))
            return -kErrOutOfMemory;  // already reported
        int flags = IsPerConnectionList(def->source) ? kOwnsValue : 0;
        int rc = 0;
        SQLVariable *node = InstallSQLVariable(&rc, def->name, *head, def->settable, def->kind,
                                               flags, value, def->source);
        if (node == nullptr) {
            if (flags & kOwnsValue) FreeSettingValue(def->kind, value);
            return rc;
        }
        if (*head == nullptr) *head = node;
    }
    return 0;
}
}  // namespace

void SetDefaultSettings() {
    g_RowLimit = 0;
    g_LongLimit = 32768;
    g_SaveSql = 1;
    g_AutoCommit = 0;
    g_IgnoreTruncate = 0;
    g_StandardPlacemarkers = 0;
    g_SupportsTransactions = 0;
    g_SupportsPlacemarkers = 0;
    g_SupportsDmlRowCount = 1;
    g_SupportsSqlGetData = 0;
}

int InstallSQLVariables() {
    TraceInternalCall("InstallSQLVariables", nullptr);
    return InstallSection(kGlobalSection, &g_GlobalSettings, nullptr);
}

int InstallConnectionSettings(Connection *connection) {
    return InstallSection(kConnectionSection, &connection->settings, connection);
}

void FollowCurrentConnection(const Connection *connection) {
    g_SupportsPlacemarkers = connection ? connection->supportsPlacemarkers : 0;
}

int DBInitialise() {
    TraceInternalCall("DBInitialise", nullptr);
    return 0;
}

namespace {

// True when the connection reaches an mSQL server (which has more types than
// the embedded engine).
bool OnMsqlServer(const Connection *connection) {
    m_engine_info info{};
    return connection && msqlGetEngineInfo(connection->socket, &info) == 0 && info.protoInfo > 0 &&
           std::strcmp(info.name, "mSQL") == 0;
}

}  // namespace

DatatypeEntry *SetDatatypes(Connection *connection) {
    TraceInternalCall("SetDatatypes", "%lx", TraceAddr(connection));
    const int count = kDatatypeCount + (OnMsqlServer(connection) ? kServerDatatypeCount : 0);
    auto *list = static_cast<DatatypeEntry *>(MemAllocZero(sizeof(DatatypeEntry) * (count + 1)));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        const DatatypeRow &row =
            i < kDatatypeCount ? DatatypeTable[i] : ServerDatatypeTable[i - kDatatypeCount];
        if (!CopyName(&list[i].name, row.name)) {
            FreeSettingValue(kKindDatatypeList, list);
            return nullptr;
        }
        list[i].typeCode = row.typeCode;
    }
    return list;
}

void *GetSqlVariableValue(int source, Connection *connection) {
    TraceInternalCall("GetSqlVariableValue", "%d,%lx", source, TraceAddr(connection));
    auto step = [connection](const char *name) {
        TraceInternalCall(name, "%lx", TraceAddr(connection));
    };
    switch (source) {
        case 1:
            step("SetNullStringIn");
            return SetString(g_NullStringIn, "");
        case 2:
            step("SetNullStringOut");
            return SetString(g_NullStringOut, "");
        case 3: {
            step("SetVersion");
            char text[104];
            std::snprintf(text, sizeof text, "%s %s %s %s %s", g_Flavour.packageName, "2.4",
                          "02 Jan 2000", "OS/2", "mSQL");
            return SetString(g_Version, text);
        }
        case 4:
            step("SetSupportsTransactions");
            return connection ? &connection->supportsTransactions : &g_SupportsTransactions;
        case 5:
            step("SetSqlGetData");
            return &g_SupportsSqlGetData;
        case 6: {
            step("SetDescribeColumns");
            RXSTRING *list = SetDescribeColumns();
            if (list == nullptr) SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
            return list;
        }
        case 7: {
            DatatypeEntry *list = SetDatatypes(connection);
            if (list == nullptr) SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
            return list;
        }
        case 8:
            step("SetDBMSName");
            return SetString(g_DbmsName, "mSQL");
        case 9: {
            // The version of this connection's engine, not of the last one made.
            step("SetDBMSVer");
            m_engine_info engine{};
            const char *info = connection && msqlGetEngineInfo(connection->socket, &engine) == 0
                                   ? engine.version
                                   : msqlGetServerInfo();
            RXSTRING *version = SetOwnedVersion(info ? info : "");
            if (version == nullptr) SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
            return version;
        }
        default:
            return nullptr;
    }
}
