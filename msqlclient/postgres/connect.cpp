// connect.cpp - reading the host text and connecting with libpq.
#include "msqlclient/postgres/connect.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "msqlclient/interrupt.h"
#include "msqlclient/postgres/wait.h"
#include "msqlclient/process_env.h"
#include "support/address_secrets.h"

namespace msql {
namespace {

struct OptionsFreer {
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};

bool HasValue(const char *name) { return EnvironmentText(name) != nullptr; }

// libpq's message for a host it cannot read, without any password the host
// holds wherever the message quotes it.
std::string ParseError(std::string_view host, const char *message) {
    return "Bad PostgreSQL address: " +
           WithoutAddressSecrets(OneLine(message ? message : "cannot read it"), host);
}

}  // namespace

bool IsPostgresHost(std::string_view host) {
    return host.starts_with("postgresql://") || host.starts_with("postgres://");
}

void AppendSentence(std::string &text, std::string_view sentence) {
    if (sentence.empty()) return;
    if (!text.empty()) {
        char last = text.back();
        text +=
            last == '.' || last == ':' || last == '?' || last == '!' || last == ';' ? " " : ". ";
    }
    text += sentence;
}

std::string OneLine(std::string_view message) {
    // Each line of libpq's message is a sentence of its own.
    std::string text;
    while (!message.empty()) {
        std::size_t end = message.find('\n');
        std::string_view line = message.substr(0, end);
        message = end == std::string_view::npos ? std::string_view() : message.substr(end + 1);
        std::string words;
        bool blank = false;
        for (char c : line) {
            if (c == ' ' || c == '\t' || c == '\r') {
                blank = !words.empty();
                continue;
            }
            if (blank) words += ' ';
            blank = false;
            words += c;
        }
        AppendSentence(text, words);
    }
    return text;
}

PgConnectOptions::~PgConnectOptions() {
    std::fill(address_.begin(), address_.end(), '\0');
    for (auto &[keyword, value] : options_) std::fill(value.begin(), value.end(), '\0');
}

bool PgConnectOptions::Parse(const ConnectParams &params, std::string &error) {
    options_.clear();
    address_ = params.host;
    char *message = nullptr;
    std::unique_ptr<PQconninfoOption, OptionsFreer> parsed(
        PQconninfoParse(params.host.c_str(), &message));
    if (!parsed) {
        error = ParseError(params.host, message);
        PQfreemem(message);
        return false;
    }
    bool timeoutGiven = HasValue("PGCONNECT_TIMEOUT");
    bool gssGiven = HasValue("PGGSSENCMODE");
    for (PQconninfoOption *option = parsed.get(); option->keyword; ++option) {
        if (!option->val || !*option->val) continue;
        std::string_view keyword = option->keyword;
        if (keyword == "dbname") namesDatabase_ = true;
        if (keyword == "connect_timeout") timeoutGiven = true;
        if (keyword == "gssencmode") gssGiven = true;
        // The address is traced and shown in messages, so a password in it
        // would be too; it goes to the connect call or ~/.pgpass instead.
        if (keyword == "password") {
            options_.clear();
            error =
                "A password cannot be given in a PostgreSQL address: pass it to the "
                "connect call, in PGPASSWORD or in ~/.pgpass";
            return false;
        }
        options_.emplace_back(option->keyword, option->val);
    }
    // libpq's default tries Kerberos encryption first on every TCP
    // connection, which costs a look for credentials each time; a site
    // that uses it says so in the URI or in PGGSSENCMODE.
    if (!gssGiven) options_.emplace_back("gssencmode", "disable");
    // The connect call's own user and password win over the URI's.
    if (!params.user.empty()) options_.emplace_back("user", params.user);
    if (!params.password.empty()) options_.emplace_back("password", params.password);
    if (!timeoutGiven)
        options_.emplace_back("connect_timeout", std::to_string(kDefaultConnectTimeout));
    options_.emplace_back("fallback_application_name", "dorvak");
    if (!namesDatabase_) namesDatabase_ = HasValue("PGDATABASE");
    return true;
}

PGconn *PgConnectOptions::Connect(const std::string &database, std::string &error) const {
    std::vector<const char *> keywords, values;
    for (const auto &[keyword, value] : options_) {
        keywords.push_back(keyword.c_str());
        values.push_back(value.c_str());
    }
    // Later keywords win, so this one overrides the URI's database.
    if (!database.empty() || !namesDatabase_) {
        keywords.push_back("dbname");
        values.push_back(database.empty() ? "postgres" : database.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // Step by step, so that a signal ends it; libpq leaves connect_timeout
    // to its caller then.
    PGconn *conn = PQconnectStartParams(keywords.data(), values.data(), 0);
    if (!conn) {
        error = "out of memory";
        return nullptr;
    }
    const int seconds = ConnectTimeoutSeconds();
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const unsigned interrupts = InterruptBaseline();
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        WaitOutcome waited =
            WaitForSocket(conn, polling == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline,
                          nullptr, &interrupts);
        if (waited != WaitOutcome::Ready) {
            error = waited == WaitOutcome::Interrupted ? "interrupted"
                    : waited == WaitOutcome::TimedOut
                        ? "Cannot connect to the PostgreSQL server: timeout expired after " +
                              std::to_string(seconds) + " seconds (connect_timeout)"
                        : OneLine(PQerrorMessage(conn));
            PQfinish(conn);
            return nullptr;
        }
        polling = PQconnectPoll(conn);
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        error = WithoutAddressSecrets(OneLine(PQerrorMessage(conn)), address_);
        PQfinish(conn);
        return nullptr;
    }
    return conn;
}

int PgConnectOptions::ConnectTimeoutSeconds() const {
    const char *text = nullptr;
    for (const auto &[keyword, value] : options_)
        if (keyword == "connect_timeout") text = value.c_str();
    if (!text) text = EnvironmentText("PGCONNECT_TIMEOUT");
    char *end = nullptr;
    long seconds = text ? std::strtol(text, &end, 10) : 0;
    // As libpq counts it: at least 2; none (or 0) would be for ever, which
    // the call timeout bounds instead.
    if (!text || *end || seconds <= 0) return CallTimeoutSeconds();
    return seconds < 2 ? 2 : seconds > 86400 ? 86400 : static_cast<int>(seconds);
}

}  // namespace msql
