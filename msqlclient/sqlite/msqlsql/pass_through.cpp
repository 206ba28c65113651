// pass_through.cpp - the literals of a statement SQLite reads as written,
// put in the stored forms of the fields they meet (see pass_through.h).
#include "msqlclient/sqlite/msqlsql/pass_through.h"

#include <cstddef>
#include <map>
#include <vector>

#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "msqlclient/sqlite/msqlsql/types.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace msql::lang {
namespace {

// A field whose literals the statement as written would get wrong.
bool Typed(const FieldInfo &field) { return StoredDiffers(field.type.code) || field.decimals; }

// Two fields whose declared lengths alone differ count as the same type here: the type code and
// the kept decimals decide whether a literal is converted alike for both.
bool SameType(const FieldInfo &a, const FieldInfo &b) {
    return a.type.code == b.type.code && a.decimals == b.decimals;
}

// Word operators such as LIKE and IS are not in this list, so a literal beside one of them finds
// no partner through this test.
bool IsComparison(const Token &token) {
    for (std::string_view op : {"=", "==", "<>", "!=", "<", "<=", ">", ">="})
        if (token.Is(op)) return true;
    return false;
}

// Placemarkers are left out, because their value is not in the text; callers that accept them too
// use IsValue or test for Token::Param.
bool IsLiteral(const Token &token) {
    return token.kind == Token::String || token.kind == Token::Integer || token.kind == Token::Real;
}

// A keyword such as WHERE is a Token::Name as well, so a true result does not prove an identifier.
// Callers narrow it down with IsClauseWord, or by asking the catalog or the alias map.
bool IsName(const Token &token) {
    return token.kind == Token::Name || token.kind == Token::QuotedName;
}

// A quoted name gives its decoded value, a plain one its spelling in the text. Case is not folded,
// so the alias map compares these names exactly.
std::string NameOf(const Token &token) {
    return token.kind == Token::QuotedName ? token.value : std::string(token.text);
}

// Words after a table's name that are not its alias.
bool IsClauseWord(const Token &token) {
    // CollectTables would otherwise take "where" in "FROM t WHERE" for an alias of t.
    // TypedInExpression uses the list too, to tell the parenthesis in "and (f" from the one that
    // opens a function's arguments.
    for (std::string_view word :
         {"where",  "on",      "join",   "inner",  "left",   "right",  "full",  "outer",
          "cross",  "natural", "group",  "order",  "limit",  "offset", "union", "intersect",
          "except", "set",     "values", "select", "using",  "having", "as",    "from",
          "and",    "or",      "not",    "into",   "default"})
        if (token.IsWord(word)) return true;
    return false;
}

// The field a name stands for; `ambiguous` when tables of the statement
// hold it with different types.
struct FieldRef {
    // Null when the name stands for no known field. When `ambiguous` is set it still points to the
    // first field found, so that the refusal can name it.
    const FieldInfo *field = nullptr;
    const TableInfo *table = nullptr;
    bool ambiguous = false;
};

std::string Described(const FieldInfo &field) {
    return "field \"" + field.name + "\" (" + DeclaredText(field.type) + ")";
}

// Works on the token list without building a syntax tree: it gathers the tables, finds the field
// each literal meets from the tokens around it, notes the replacement text, and splices the
// replacements into the original text at the end. An object serves one Run, since the tables,
// replacements and result pile up in its members, and the text must outlive it because the tokens
// point into it.
class Reader {
public:
    Reader(std::string_view text, Catalog &catalog)
        : text_(text), catalog_(catalog), tokens_(Tokenize(text)) {}

    // The result's `sql` is filled only when at least one literal was replaced; otherwise it stays
    // empty. A refusal leaves at once with `refused` and `error` set and drops whatever was noted
    // before it.
    PassThrough Run() {
        for (const Token &token : tokens_)
            if (token.kind == Token::Bad) return {};  // SQLite's to refuse
        // Must come before the rest: the search for a typed field below, Resolve and ReadInsert
        // all read the tables and aliases gathered here.
        CollectTables();
        // The first typed field of the statement's tables. While it is null no literal is matched
        // with a field, and the loop below merely rewrites strings that hold a backslash.
        const FieldInfo *typed = nullptr;
        const TableInfo *typedTable = nullptr;
        for (const TableInfo *table : tables_)
            for (const FieldInfo &field : table->fields)
                if (!typed && Typed(field)) typed = &field, typedTable = table;
        // Set before the first refusal can be worded, and before ReadInsert, which decides by its
        // exact text.
        part_ = Part();
        // One typed field in a table the statement names is enough to refuse, even when the select
        // list does not mention that field.
        if (typed && CreatesTableAs())
            return CannotTranslate(
                part_ + " over " + Described(*typed) + " of table \"" + typedTable->name + "\"",
                "the new table would lose the type; make it with CREATE TABLE, "
                "then fill it with INSERT ... SELECT");
        // Has to run before the loop, because it fills insertPartners_, which PartnerOf looks up.
        // When it gives false, the refusal is already in out_.
        if (typed && FirstWord("insert") && !ReadInsert()) return out_;
        // Counts literals and placemarkers that met no field. They matter after the loop, if a
        // typed field is also used inside an expression.
        std::size_t unmet = 0;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const Token &token = tokens_[i];
            if (!IsLiteral(token) && token.kind != Token::Param) continue;
            std::size_t first = StartOfValue(i);
            FieldRef ref = typed ? PartnerOf(first, i) : FieldRef{};
            if (ref.ambiguous)
                return CannotTranslate("field \"" + ref.field->name + "\" in " + part_,
                                       "more than one table has it, with different types; "
                                       "qualify it with its table");
            if (!ref.field) {
                ++unmet;
                // SQLite has no backslash escapes and would read the backslash as a character of
                // the string, so the decoded value is written in its place. Strings without one
                // stay as they are.
                if (token.kind == Token::String && token.text.find('\\') != std::string::npos)
                    Replace(i, i, Stored{Stored::Text, 0, token.value});
                continue;
            }
            // The literal did meet a field, so it is not counted in `unmet`, but that field stores
            // values in the form SQLite already reads.
            if (!Typed(*ref.field) || !StoredDiffers(ref.field->type.code)) {
                // A REAL compares by its value, whatever decimals it keeps.
                if (token.kind == Token::String && token.text.find('\\') != std::string::npos)
                    Replace(i, i, Stored{Stored::Text, 0, token.value});
                continue;
            }
            // The value would have to be converted while the text is rewritten, and a
            // placemarker's value is not known then.
            if (token.kind == Token::Param)
                return CannotTranslate(
                    "a placemarker for " + Described(*ref.field) + " in " + part_,
                    "write the value in the statement");
            ValueKind kind = token.kind == Token::String ? ValueKind::String
                             : token.kind == Token::Real ? ValueKind::Real
                                                         : ValueKind::Integer;
            // A minus sign before a number belongs to it (built by appending:
            // GCC 12 at -O3 takes an insert at the front for an overlap).
            std::string literal(first < i ? "-" : "");
            // For "f = -5", `first` is the minus and `i` the 5: the literal becomes "-5", and both
            // tokens are replaced by one. Replacing the number alone would leave the minus in
            // front of the converted value. A string never has a sign here, as StartOfValue gives
            // its own token.
            if (token.kind == Token::String)
                literal.append(token.value);
            else
                literal.append(token.text);
            Stored stored;
            std::string error;
            // A value the field's type does not take refuses the whole statement, with the message
            // ToStored wrote rather than the form of CannotTranslate.
            if (!ToStored(ref.field->type, kind, literal, ref.field->name, false, stored, error))
                return Refuse(std::move(error));
            Replace(first, i, stored);
        }
        // In "f + 1 > 5" neither number stands next to a field and a comparison, so both are
        // unmet, and f beside the "+" is found. SQLite would then calculate with the stored form
        // of f, so the statement is refused. An unmet literal alone, as in "LIMIT 10", does no
        // harm.
        if (unmet > 0 && typed)
            if (const FieldInfo *computed = TypedInExpression())
                return CannotTranslate(Described(*computed) + " inside an expression in " + part_ +
                                           " beside a literal",
                                       "compare the field itself with the literal");
        if (!replacements_.empty()) out_.sql = Rewritten();
        return out_;
    }

private:
    // Both ends are token indexes and both are included; a value without a sign has first equal to
    // last.
    struct Replacement {
        std::size_t first, last;  // tokens
        std::string text;
    };

    // The refusal is kept in out_ as well as returned, so ReadInsert can report false and leave
    // Run to return out_.
    PassThrough Refuse(std::string error) {
        out_.refused = true;
        out_.error = std::move(error);
        out_.sql.clear();
        return out_;
    }

    // The one form of every refusal of this front end's: what it cannot
    // translate, then what the script can write instead.
    PassThrough CannotTranslate(const std::string &what, const std::string &advice) {
        return Refuse("The front end cannot translate " + what + ": " + advice);
    }

    // Needs at least one token; even an empty text is expected to give the End token.
    bool FirstWord(std::string_view word) const { return tokens_[0].IsWord(word); }

    // CREATE [TEMP | TEMPORARY] TABLE ... AS: a view or a trigger keeps the
    // fields' types, whose stored forms its literals get like any other.
    bool CreatesTableAs() const {
        // In "CREATE TEMP TABLE x AS SELECT", `at` goes from 1 past "temp" to 2, finds "table",
        // and the scan then passes over the name to reach "as". A CREATE of anything else ends at
        // the test for "table".
        if (!FirstWord("create")) return false;
        std::size_t at = 1;
        if (at < tokens_.size() && (tokens_[at].IsWord("temp") || tokens_[at].IsWord("temporary")))
            ++at;
        if (at >= tokens_.size() || !tokens_[at].IsWord("table")) return false;
        for (; at < tokens_.size(); ++at)
            if (tokens_[at].IsWord("as")) return true;
        return false;
    }

    // The part of the statement the translator left to SQLite, for messages.
    std::string Part() const {
        // The first match wins, so the order counts. "INSERT INTO t SELECT ... UNION SELECT ..."
        // gives "UNION", not "INSERT ... SELECT", and ReadInsert relies on that to refuse set
        // operations.
        if (FirstWord("with")) return "WITH";
        for (std::string_view word : {"union", "intersect", "except"})
            for (const Token &token : tokens_)
                if (token.IsWord(word)) {
                    std::string upper(word);
                    // Works because the words come from the lower-case ASCII list above: 'u' (117)
                    // becomes 'U' (85). It does not suit arbitrary text.
                    for (char &c : upper) c = static_cast<char>(c - 32);
                    return upper;
                }
        if (CreatesTableAs()) return "CREATE TABLE ... AS";
        bool select = false;
        for (const Token &token : tokens_) select = select || token.IsWord("select");
        if (FirstWord("insert") && select) return "INSERT ... SELECT";
        for (std::size_t i = 0; i + 1 < tokens_.size(); ++i)
            if (tokens_[i].Is("(") && tokens_[i + 1].IsWord("select")) return "a subquery";
        return "this statement";
    }

    // The tables the statement names, and the aliases it gives them; in a
    // trigger, new and old stand for its table's row.
    void CollectTables() {
        if (FirstWord("create"))
            for (std::size_t i = 1; i + 1 < tokens_.size(); ++i)
                if (tokens_[i].IsWord("on") && IsName(tokens_[i + 1])) {
                    // The search ends at the first ON followed by a name, so an ON of a join later
                    // in a trigger's body cannot point new and old at another table.
                    if (const TableInfo *table = catalog_.Table(NameOf(tokens_[i + 1])))
                        aliases_["new"] = aliases_["old"] = table;
                    break;
                }
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            // A name on either side of a dot is not taken for a table. Any other name the catalog
            // knows as a table counts, wherever it stands, so the tables of subqueries share one
            // list with those of the outer statement.
            if (!IsName(tokens_[i]) || (i > 0 && tokens_[i - 1].Is("."))) continue;
            if (i + 1 < tokens_.size() && tokens_[i + 1].Is(".")) continue;  // a qualifier
            const TableInfo *table = catalog_.Table(NameOf(tokens_[i]));
            if (!table) continue;
            bool known = false;
            // Compared by pointer, so a self-join "t a, t b" lists t once while both aliases are
            // kept. A table listed twice would look like two sources to SameFieldsAsSource.
            for (const TableInfo *seen : tables_) known = known || seen == table;
            if (!known) tables_.push_back(table);
            aliases_[table->name] = table;
            std::size_t next = i + 1;
            if (next < tokens_.size() && tokens_[next].IsWord("as")) ++next;
            if (next < tokens_.size() && IsName(tokens_[next]) && !IsClauseWord(tokens_[next]))
                aliases_[NameOf(tokens_[next])] = table;
        }
    }

    // The field named by the token at `at`, with its qualifier before it.
    FieldRef Resolve(std::size_t at) const {
        FieldRef ref;
        std::string name = NameOf(tokens_[at]);
        // A qualified name is looked up in its own table alone. If the qualifier is unknown the
        // result is empty, with no fallback to the other tables.
        if (at >= 2 && tokens_[at - 1].Is(".") && IsName(tokens_[at - 2])) {
            auto found = aliases_.find(NameOf(tokens_[at - 2]));
            if (found != aliases_.end()) {
                ref.table = found->second;
                ref.field = found->second->Field(name);
            }
            return ref;
        }
        for (const TableInfo *table : tables_) {
            const FieldInfo *field = table->Field(name);
            if (!field) continue;
            // Several tables may hold the name as long as the types agree, since the literal is
            // then converted the same way whichever is meant. The first table in order of mention
            // supplies the field.
            if (ref.field && !SameType(*ref.field, *field)) ref.ambiguous = true;
            if (!ref.field) ref.field = field, ref.table = table;
        }
        return ref;
    }

    // The first token of the value whose last is `at`: a minus sign before a
    // number where it cannot be a subtraction.
    std::size_t StartOfValue(std::size_t at) const {
        if (at < 1 || !tokens_[at - 1].Is("-") || tokens_[at].kind == Token::String ||
            tokens_[at].kind == Token::Param)
            return at;
        // In "a - 5" the token before the minus is a name, so the value is the 5 alone. In "a =
        // -5" it is "=", so the value starts at the minus.
        if (at >= 2) {
            const Token &before = tokens_[at - 2];
            if (IsLiteral(before) || IsName(before) || before.Is(")")) return at;
        }
        return at - 1;
    }

    // Placemarkers count, so that in "f IN (?, 5)" the way back from the 5 to the IN is not cut
    // off at the "?".
    bool IsValue(std::size_t at) const {
        return IsLiteral(tokens_[at]) || tokens_[at].kind == Token::Param;
    }

    // The field named just before the keyword at `keywordAt` (NOT allowed
    // between them).
    FieldRef FieldBefore(std::size_t keywordAt) const {
        // The index handed to Resolve is that of the name's last token; a qualifier before it is
        // read there. Anything but a name before the keyword, such as a closing parenthesis, gives
        // an empty result.
        std::size_t at = keywordAt;
        if (at >= 1 && tokens_[at - 1].IsWord("not")) --at;
        if (at >= 1 && IsName(tokens_[at - 1])) return Resolve(at - 1);
        return {};
    }

    // The field the value in tokens first..last meets, if it meets one in
    // one of the forms of pass_through.h.
    FieldRef PartnerOf(std::size_t first, std::size_t last) const {
        // The forms are tried in turn, and the first whose tokens fit decides, even if the name
        // then resolves to no field. Here the field is on the left: in "t.f = 5", first - 2 is f,
        // from which Resolve reads the qualifier.
        if (first >= 2 && IsComparison(tokens_[first - 1]) && IsName(tokens_[first - 2]))
            return Resolve(first - 2);
        if (last + 2 < tokens_.size() && IsComparison(tokens_[last + 1]) &&
            IsName(tokens_[last + 2])) {
            // In "5 = t.f" the token after the comparison is the qualifier t, so the index moves
            // on by two to f, where Resolve expects to start.
            std::size_t at = last + 2;
            if (at + 2 < tokens_.size() && tokens_[at + 1].Is(".") && IsName(tokens_[at + 2]))
                at += 2;
            return Resolve(at);
        }
        if (first >= 1 && tokens_[first - 1].IsWord("between")) return FieldBefore(first - 1);
        // The upper bound of BETWEEN. The AND is traced back through the lower bound to the
        // keyword, because in other places an AND joins two conditions and the value after it has
        // nothing to do with the field before.
        if (first >= 2 && tokens_[first - 1].IsWord("and") && IsValue(first - 2)) {
            std::size_t low = StartOfValue(first - 2);
            if (low >= 1 && tokens_[low - 1].IsWord("between")) return FieldBefore(low - 1);
        }
        // Walks back over the earlier values of a list. For the 3 in "f IN (1, -2, 3)", `item`
        // moves to the minus of -2, then to the 1, before which stand "(" and IN, so f is the
        // partner. Each step lowers `item`, so the walk ends.
        std::size_t item = first;
        while (item >= 2 && tokens_[item - 1].Is(",") && IsValue(item - 2))
            item = StartOfValue(item - 2);
        if (item >= 2 && tokens_[item - 1].Is("(") && tokens_[item - 2].IsWord("in"))
            return FieldBefore(item - 2);
        // Values of an INSERT's select list have no field beside them; ReadInsert noted their
        // fields under the index of the value's first token.
        if (auto found = insertPartners_.find(first); found != insertPartners_.end())
            return {found->second, nullptr, false};
        return {};
    }

    // A typed field of the statement's tables used inside an expression:
    // next to an operator of arithmetic or as a function's argument.
    const FieldInfo *TypedInExpression() const {
        auto arithmetic = [](const Token &token) {
            for (std::string_view op : {"+", "-", "*", "/", "%", "||"})
                if (token.Is(op)) return true;
            return false;
        };
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            // A name followed by a dot is a qualifier; the field after it is looked at in its own
            // turn.
            if (!IsName(tokens_[i]) || (i + 1 < tokens_.size() && tokens_[i + 1].Is("."))) continue;
            FieldRef ref = Resolve(i);
            if (!ref.field || !Typed(*ref.field)) continue;
            // Steps back over the qualifier, so that in "1 + t.f" the token compared with the
            // operators is the "+" and not the dot.
            std::size_t start = i >= 2 && tokens_[i - 1].Is(".") ? i - 2 : i;
            bool inside = (start >= 1 && arithmetic(tokens_[start - 1])) ||
                          (i + 1 < tokens_.size() && arithmetic(tokens_[i + 1])) ||
                          (start >= 2 && tokens_[start - 1].Is("(") && IsName(tokens_[start - 2]) &&
                           !IsClauseWord(tokens_[start - 2]) && !tokens_[start - 2].IsWord("in"));
            if (inside) return ref.field;
        }
        return nullptr;
    }

    // INSERT INTO t [(fields)] SELECT ...: the fields the select list's
    // literals go into, by position. False (refused) when a value would be
    // stored in another form than its field's.
    bool ReadInsert() {
        // Searching for the word lets forms such as "INSERT OR REPLACE INTO" through. Without a
        // target the catalog knows, or without a typed field in it, the answer is true and nothing
        // is noted.
        std::size_t into = 1;
        while (into < tokens_.size() && !tokens_[into].IsWord("into")) ++into;
        if (into + 1 >= tokens_.size() || !IsName(tokens_[into + 1])) return true;
        const TableInfo *target = catalog_.Table(NameOf(tokens_[into + 1]));
        const FieldInfo *typed = nullptr;
        if (target)
            for (const FieldInfo &field : target->fields)
                if (!typed && Typed(field)) typed = &field;
        if (!typed) return true;
        std::string into_t = " into table \"" + target->name + "\"";
        // Refuses even when the field list leaves this field out. Past this loop no field of the
        // target keeps decimals, so a typed one is one whose stored form differs.
        for (const FieldInfo &field : target->fields)
            if (field.decimals) {
                CannotTranslate(
                    part_ + " into " + Described(field) + " of table \"" + target->name + "\"",
                    "it keeps the decimals of the values written; use INSERT ... "
                    "VALUES");
                return false;
            }
        std::vector<const FieldInfo *> fields;
        std::size_t at = into + 2;
        if (at < tokens_.size() && tokens_[at].Is("(")) {
            // A name the target does not have is kept as a null entry, so that later fields still
            // line up with the select list's items.
            for (++at; at < tokens_.size() && !tokens_[at].Is(")"); ++at)
                if (IsName(tokens_[at])) fields.push_back(target->Field(NameOf(tokens_[at])));
            ++at;
        } else {
            for (const FieldInfo &field : target->fields) fields.push_back(&field);
        }
        // The SELECT must follow the table or its field list directly. VALUES and DEFAULT VALUES
        // are turned away here too, as is a statement Part named otherwise.
        if (at >= tokens_.size() || !tokens_[at].IsWord("select") || part_ != "INSERT ... SELECT") {
            CannotTranslate("this INSERT" + into_t + ", whose " + Described(*typed) +
                                " takes values in another form",
                            "use INSERT ... VALUES or INSERT ... SELECT without a set operation");
            return false;
        }
        ++at;
        if (at < tokens_.size() && (tokens_[at].IsWord("distinct") || tokens_[at].IsWord("all")))
            ++at;
        // The select list's items, split at the commas outside parentheses.
        std::vector<std::pair<std::size_t, std::size_t>> items;  // [begin, end)
        std::size_t begin = at;
        int depth = 0;
        for (; at < tokens_.size(); ++at) {
            const Token &token = tokens_[at];
            if (token.Is("(")) ++depth;
            if (token.Is(")")) --depth;
            // In "SELECT a, g(b, c), 5 FROM t" the comma between b and c is at depth 1, which
            // leaves three items. A FROM inside a subquery is passed over likewise, while the End
            // token closes the last item at any depth.
            bool end = token.kind == Token::End ||
                       (depth == 0 &&
                        (token.IsWord("from") || token.IsWord("where") || token.IsWord("group") ||
                         token.IsWord("order") || token.IsWord("limit")));
            if (end || (depth == 0 && token.Is(","))) {
                items.emplace_back(begin, at);
                begin = at + 1;
            }
            if (end) break;
        }
        // Stops at the shorter of the two lists; a differing number of values and fields is not
        // judged here.
        for (std::size_t k = 0; k < items.size() && k < fields.size(); ++k) {
            const FieldInfo *field = fields[k];
            if (!field) continue;
            auto [b, e] = items[k];
            // An alias says nothing about the value.
            if (e - b >= 3 && tokens_[e - 2].IsWord("as") && IsName(tokens_[e - 1])) e -= 2;
            // An alias without AS, as in "5 x". In "-a" the name is the value itself, so it is
            // kept.
            if (e - b == 2 && IsName(tokens_[e - 1]) && !tokens_[b].Is("-")) --e;
            // A star has no items to pair with fields, so the two tables' definitions are compared
            // by position instead.
            if (e - b == 1 && tokens_[b].Is("*") && items.size() == 1) {
                if (!SameFieldsAsSource(*target)) {
                    CannotTranslate(part_ + " *" + into_t + ", whose " + Described(*typed) +
                                        " is not where the same field of the source is",
                                    "name the fields in the SELECT");
                    return false;
                }
                return true;
            }
            bool literal = (e - b == 1 && IsValue(b)) ||
                           (e - b == 2 && tokens_[b].Is("-") && IsLiteral(tokens_[b + 1]));
            if (literal) {
                // Noted for untyped fields as well, so that Run treats the literal as having met a
                // field.
                insertPartners_[b] = field;
                continue;
            }
            if (!Typed(*field)) continue;
            std::size_t last = e - 1;
            // A typed field may be copied only from a bare or qualified field of the same type,
            // whose stored form can be taken over unchanged. The form of any other expression
            // cannot be told from its tokens.
            bool named = e > b && IsName(tokens_[last]) &&
                         (e - b == 1 || (e - b == 3 && tokens_[b + 1].Is(".")));
            FieldRef source = named ? Resolve(last) : FieldRef{};
            if (!source.field || source.ambiguous || !SameType(*source.field, *field)) {
                CannotTranslate(part_ + " of this value into " + Described(*field) +
                                    " of table \"" + target->name + "\"",
                                "select a literal or a field of the same type");
                return false;
            }
        }
        return true;
    }

    // SELECT * from one table whose typed fields stand where the target's do.
    bool SameFieldsAsSource(const TableInfo &target) const {
        // Tables in subqueries count as sources too, and a second one gives false. With none
        // besides the target, as in "INSERT INTO t SELECT * FROM t", the target is compared with
        // itself.
        const TableInfo *source = nullptr;
        for (const TableInfo *table : tables_)
            if (table != &target) {
                if (source) return false;
                source = table;
            }
        if (!source) source = &target;
        if (source->fields.size() != target.fields.size()) return false;
        for (std::size_t i = 0; i < target.fields.size(); ++i)
            if (Typed(target.fields[i]) && !SameType(target.fields[i], source->fields[i]))
                return false;
        return true;
    }

    void Replace(std::size_t first, std::size_t last, const Stored &stored) {
        replacements_.push_back({first, last, SqlLiteral(stored)});
    }

    // Copies the text between replacements untouched. For "f=-5 AND g=1" with -5 replaced, `begin`
    // is 2 and `end` is 4: "f=" is copied, then the new literal, then the rest from offset 4.
    // Replacements must be in text order and must not overlap, or `begin - from` would wrap
    // around; Run's single forward loop sees to that.
    std::string Rewritten() const {
        std::string sql;
        std::size_t from = 0;
        for (const Replacement &r : replacements_) {
            std::size_t begin =
                static_cast<std::size_t>(tokens_[r.first].text.data() - text_.data());
            const Token &last = tokens_[r.last];
            std::size_t end =
                static_cast<std::size_t>(last.text.data() - text_.data()) + last.text.size();
            sql.append(text_, from, begin - from);
            sql += r.text;
            from = end;
        }
        sql.append(text_, from, std::string_view::npos);
        return sql;
    }

    std::string_view text_;
    Catalog &catalog_;
    std::vector<Token> tokens_;
    // In order of first mention, each once; that order decides which field Resolve and the
    // messages name.
    std::vector<const TableInfo *> tables_;
    // Keyed by table names, aliases, and a trigger's new and old; a name given twice stands for
    // the table noted last.
    std::map<std::string, const TableInfo *> aliases_;
    std::map<std::size_t, const FieldInfo *> insertPartners_;  // first token of a value
    std::vector<Replacement> replacements_;
    std::string part_;
    PassThrough out_;
};

}  // namespace

// The Reader lives for this call alone, so `text` need not outlast it: the result is returned by
// value.
PassThrough TranslatePassThrough(std::string_view text, Catalog &catalog) {
    return Reader(text, catalog).Run();
}

}  // namespace msql::lang
