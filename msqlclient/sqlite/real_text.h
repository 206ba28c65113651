/*
 * real_text.h - the text of a REAL value as a result set carries it.
 */
#ifndef MSQLCLIENT_SQLITE_REAL_TEXT_H
#define MSQLCLIENT_SQLITE_REAL_TEXT_H

namespace msql {

/*
 * Writes value into [first, last) exactly as std::to_chars(first, last,
 * value) does (the shortest text that reads back as the same double, fixed
 * or scientific, whichever is shorter) and returns the end of the text.
 * last - first must be at least 32. Values with a few decimals, which most
 * stored prices and measures are, take a short way: a whole result set of
 * them is formatted in a fraction of the time.
 */
char *RealText(char *first, char *last, double value);

}  // namespace msql

#endif
