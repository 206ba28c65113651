// client_states.h - what the PostgreSQL engine itself tells of a call that
// went wrong: the SQLSTATEs of the failures the client sees (the server
// gives its own), and how long a cancel is given.
#ifndef MSQLCLIENT_POSTGRES_CLIENT_STATES_H
#define MSQLCLIENT_POSTGRES_CLIENT_STATES_H

#include <chrono>

namespace msql {

// SQLSTATEs for what the client itself sees go wrong with the connection.
inline constexpr const char *kConnectionFailure = "08006";
inline constexpr const char *kCannotConnect = "08001";
inline constexpr const char *kNoConnection = "08003";
inline constexpr const char *kFailedTransaction = "25P02";
inline constexpr const char *kUnknownDatabase = "3D000";
inline constexpr const char *kNotInRepertoire = "22021";
inline constexpr const char *kNotSupported = "0A000";
inline constexpr const char *kObjectInUse = "55006";
inline constexpr const char *kUnknownStatement = "26000";

// How long the server's answer to a cancel request is awaited.
inline constexpr std::chrono::seconds kCancelWait{5};

}  // namespace msql

#endif
