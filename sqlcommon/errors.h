/*
 * errors.h - the package's internal error codes and their messages.
 *
 * Internal routines return 0 or minus one of these codes. The messages are
 * printf formats: "%s" always receives a normalised identifier.
 */
#ifndef SQLCOMMON_ERRORS_H
#define SQLCOMMON_ERRORS_H

// Pairs the internal failure numbers with the printf formats that describe them. SetIntError takes
// a number and a format separately, formats the text into INTERRM, writes the negated number to
// INTCODE and returns that negated number, so a routine can pass the result straight up to its
// caller. Numbers and formats are not tied one to one: the call site picks the format, and one
// number may go with several. The arguments travel as varargs, so each must match its conversion
// in type and order.
enum IntErrorCode : int {
    // Covers an overlong value as well, then with kMsgValueTooLong. SetIntError returns it as -6
    // and begins the text with "DORVAK-06: ".
    kErrIdentifierTooLong = 6,
    kErrNotInteger = 7,
    kErrOutOfMemory = 10,
    kErrUnknownVariable = 11,
    kErrNotSettable = 12,
    kErrNotAQuery = 13,
    // Also a switch: ParseNumberOrReport picks the <num-rows> wording when it is given this code.
    kErrBadRowCount = 14,
    kErrSetVariable = 16,
    kErrPrepareNameOmitted = 18,
    kErrNullVariableName = 19,
    kErrConnectionOpen = 20,
    kErrConnectionNotOpen = 21,
    kErrNoConnections = 22,
    kErrStatementNameOmitted = 23,
    kErrNoSuchStatement = 24,
    kErrNoCurrentConnection = 25,
    kErrNotOpened = 26,
    kErrBindValues = 27,
    // RefuseNulOrReport reports this for arguments too, with kMsgNulInArgument.
    kErrNulInText = 28,
    kErrZeroLengthIdentifier = 51,
    kErrGarbageInIdentifier = 52,
    kErrNoDatabaseName = 75,
    kErrStemNeedsDot = 91,
    kErrNotBoolean = 97,
};

// The limit is an argument because it varies: a string setting passes kMaxSettableString, 30, not
// kIdentifierLimit.
inline constexpr const char kMsgIdentifierTooLong[] = "identifier is too long; max length is %d";
inline constexpr const char kMsgValueTooLong[] = "value is too long; max length is %d (LONGLIMIT)";
inline constexpr const char kMsgNotInteger[] = "value is not a valid integer.";
inline constexpr const char kMsgOutOfMemory[] = "out of memory";
// Differs from kMsgOutOfMemory only in the full stop, which a script can see in INTERRM.
inline constexpr const char kMsgOutOfMemoryDot[] = "out of memory.";  // SQLCONNECT's own wording
inline constexpr const char kMsgUnknownVariable[] = "unknown variable \"%s\".";
inline constexpr const char kMsgNotSettable[] = "variable \"%s\" is not settable.";
inline constexpr const char kMsgNotAQuery[] = "statement \"%s\" is not a query.";
inline constexpr const char kMsgBadRowCount[] = "<num-rows> is not a valid integer.";
/* For a number out of range: the number as given (its start when long) and the limit. */
inline constexpr const char kMsgIntegerRange[] = "value %s is out of range: at most %u.";
// Takes the same arguments as kMsgIntegerRange, a terminated string and then an unsigned limit,
// because one call in ParseNumberOrReport serves both.
inline constexpr const char kMsgRowCountRange[] = "<num-rows> %s is out of range: at most %u.";
inline constexpr const char kMsgSetVariable[] = "unable to set REXX variable";
inline constexpr const char kMsgStatementNameOmitted[] = "statement name omitted or null";
inline constexpr const char kMsgNullVariableName[] = "null (\"\") variable name.";
inline constexpr const char kMsgConnectionOpen[] = "connection already open with name \"%s\".";
inline constexpr const char kMsgConnectionNotOpen[] = "connection \"%s\" is not open.";
inline constexpr const char kMsgNoConnections[] = "no connections open.";
inline constexpr const char kMsgNoSuchStatement[] = "statement \"%s\" does not exist";
inline constexpr const char kMsgNoCurrentConnection[] = "no connection is current";
inline constexpr const char kMsgNotOpened[] = "statement \"%s\" has not been OPENed or EXECUTEd";
inline constexpr const char kMsgPlacemarkerCount[] =
    "placemarkers (?) in the statement: %d, values given: %d; the two must agree";
// Same two int conversions in the same order as kMsgPlacemarkerCount, so either format fits one
// argument list.
inline constexpr const char kMsgTooFewValues[] =
    "placemarkers (?) in the statement: %d, values given: %d; the two must agree (REXX does not "
    "count omitted values at the end of a call: set NULLSTRINGIN and pass its value for a NULL)";
inline constexpr const char kMsgNamedPlacemarker[] =
    "named placemarker \"%s\" cannot be bound: use ? and pass the values in order";
inline constexpr const char kMsgCannotBind[] =
    "values were given, but the database engine of connection \"%s\" cannot bind them";
inline constexpr const char kMsgNulInText[] =
    "statement text holds a NUL byte (at offset %d): nothing was sent";
/* What the argument is ("the password", "the value"); no offset, which would tell a
 * password's length. */
inline constexpr const char kMsgNulInArgument[] = "%s holds a NUL byte: nothing was done";
inline constexpr const char kMsgZeroLengthIdentifier[] = "zero length identifier";
inline constexpr const char kMsgGarbageInIdentifier[] = "garbage in identifier name";
// The %s stands directly before COMMAND: with the prefix SQL the hint reads SQLCOMMAND(,
// statement, value...).
inline constexpr const char kMsgGarbageInStemName[] =
    "garbage in identifier name: the first of two or more arguments is the stem name; a statement "
    "with bind values and no stem is written %sCOMMAND(, statement, value...)";
inline constexpr const char kMsgNoDatabaseName[] = "no database name supplied";
inline constexpr const char kMsgStemNeedsDot[] = "stem name MUST have trailing '.'";
inline constexpr const char kMsgNotBoolean[] = "value is not a valid boolean.";

/* Normalised identifiers: at most 31 characters, in a 32-character buffer. */
constexpr int kIdentifierLimit = 31;
// kIdentifierLimit plus one for the terminating NUL; raise the two together.
constexpr int kIdentifierSize = 32;

#endif
