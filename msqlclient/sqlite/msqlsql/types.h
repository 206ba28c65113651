// types.h - the column types of mSQL's language: the names CREATE TABLE
// accepts, the type codes and lengths SQLDESCRIBE reports, and the declared
// type each is stored under in SQLite.
//
// A column's declared type in the SQLite file is what tells the engine later
// which mSQL type it holds, so the declared texts written here are read back
// by TypeFromDeclared (and by databases made before the language front end,
// whose tables declared the plain mSQL names).
#ifndef MSQLCLIENT_MSQLSQL_TYPES_H
#define MSQLCLIENT_MSQLSQL_TYPES_H

#include <optional>
#include <string>
#include <string_view>

namespace msql::lang {

// A column as the front end checks and converts it. code 0: a type mSQL
// does not have (made by plain SQLite SQL), whose values pass unchanged.
struct ColumnType {
    int code = 0;
    int length = 0;  // CHAR(n)/TEXT(n): n; else the fixed length
};

// What mSQL reports for a result column where SQLite cannot tell: a system
// variable's or a function's type, the alias of a table a field is read
// from. code 0: the type, length and flags SQLite and the values tell.
struct ResultColumn {
    int code = 0;
    int length = 0;  // -1: the longest value's
    bool notNull = false;
    std::string table;    // the table (or alias) it is read from; "": SQLite's
    int decimalsAt = -1;  // a REAL field's: the result column of its decimals, if kept
    bool hidden = false;  // such decimals, which are not shown
};

// A value bound to the first row of an INSERT that goes into a field as it
// is: checked and converted for the field when it is bound (BindStored),
// not by msql_store each time the row is written.
struct BoundField {
    int placemarker = 0;  // the "?N" it is bound to
    ColumnType type;
    std::string field;   // for messages
    int decimalsAt = 0;  // a REAL's with its decimals kept: the "?N" they are bound to
};

// The type named in a CREATE TABLE field definition, `size` being the
// number in parentheses (-1 for none, 0 for an empty pair "()"). Nothing for
// a name mSQL does not know or a size it does not allow.
std::optional<ColumnType> TypeFromName(std::string_view name, long size);

// A declared type such as "CHAR(20)" taken apart: the name before the
// parenthesis and the number after it, as strtol reads it.
struct DeclaredParts {
    std::string_view base;  // the whole text when there is no "("
    bool sized = false;     // a "(" follows the name
    bool number = false;    // a number follows the "("
    bool closed = false;    // and a ")" right after the number
    long size = 0;
};
DeclaredParts SplitDeclared(std::string_view declared);

// The declared type text SQLite stores for `type`.
std::string DeclaredText(ColumnType type);

// The mSQL type of a column declared as `declared` in SQLite ("" or a
// foreign name: code 0).
ColumnType TypeFromDeclared(std::string_view declared);

// True for the types whose stored form differs from their text form, so
// that values read back need TextForm.
bool StoredDiffers(int code);

}  // namespace msql::lang

#endif
