// placemarkers.h - finding the placemarkers of a statement text: the `?`
// marks that bind values stand for, outside literals, quoted names and
// comments, and the named forms (`:name`, `@name`, `$name`, `?NNN`) that a
// caller binding values by position must refuse.
//
// The scan knows the quoting of SQLite and PostgreSQL alike: '...' with ''
// inside (E'...' with backslash escapes as well), "...", `...`, [...],
// $tag$...$tag$, -- comments to the end of the line and /* ... */ comments.
// An engine that numbers its placemarkers ($1, $2, ... for PostgreSQL)
// rewrites the text at the offsets found here.
#ifndef MSQLCLIENT_PLACEMARKERS_H
#define MSQLCLIENT_PLACEMARKERS_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace msql {

struct Placemarkers {
    std::vector<std::size_t> offsets;  // of each `?`, in the order of the text
    std::string_view firstNamed;       // the first named placemarker, "" when none
};

Placemarkers FindPlacemarkers(std::string_view text);

}  // namespace msql

#endif
