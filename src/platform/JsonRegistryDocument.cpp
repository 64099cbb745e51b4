// The store and hive documents of JsonRegistryBackend, read straight into its trees and written
// from them. A store of a million values would take several times its size as a generic JSON
// document and then be copied once more; read in one pass it costs little more than its trees.

#include "platform/JsonRegistryBackend.h"

#include "core/Translate.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

using Key = JsonRegistryBackend::Key;

// The reader compares a document's "format" member with one of these two strings and the writers
// below put the same string in, so a hive given to the store parser, or a store given to the hive
// parser, is turned down even though the keys inside have the same shape.
const QByteArrayView kStoreFormat = "ombrelayne-registry-store";
const QByteArrayView kHiveFormat = "ombrelayne-hive";

// Documents nested deeper are refused, as Qt's own JSON reader refuses them, so that a hostile
// file cannot run the reader out of stack.
constexpr int kNestingLimit = 1024;
// Names are mostly repeated ("Version", "(default)", "InstallPath"...): equal names share one
// string. The table is emptied when it grows past this, so that unique names cannot swell it.
constexpr int kSharedNames = 4096;

// A JSON string as read: a view of its bytes in the document, or its text where it held escapes.
struct JsonString
{
    // Set when the string held no escapes, and then a view into the document's own bytes, so it
    // must not outlive them. It has not been checked for valid UTF-8; readName does that for the
    // strings that are kept as names.
    QByteArrayView raw;
    QString unescaped;
    bool escaped = false;
    // Escaped text whose bytes were not all UTF-8 or whose escapes left a lone surrogate: what
    // was read is not what the document holds, and cannot be written back as it stood.
    bool unfaithful = false;

    bool is(QByteArrayView name) const { return escaped ? unescaped == QLatin1String(name) : raw == name; }
};

// The members of one object already met.
struct PerMember
{
    // A fresh set belongs to one object, so the same member in two sibling objects does not count
    // as repeated.
    bool name = false;
    bool type = false;
    bool data = false;
    bool values = false;
    bool subkeys = false;
};

bool hasLoneSurrogate(QStringView text)
{
    // A high surrogate directly followed by a low one is a pair and both are stepped over; a
    // surrogate met in another position is alone. For example D83D DE00 passes, while DE00 D83D is
    // caught at its first unit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Whether two of the names differ only in case: the registry holds no such pair, and each would
// open the other. Most keys hold a handful of names; a large one is sorted once.
bool namesDifferOnlyInCase(QStringList names)
{
    if (names.size() < 2)
        return false;
    // Two identical names count as well, since they also compare equal without regard to case. Up
    // to 16 names are compared pair by pair, at most 120 comparisons with no copy of the strings.
    if (names.size() <= 16) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (qsizetype j = i + 1; j < names.size(); ++j) {
                if (names[i].compare(names[j], Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        return false;
    }
    // The list was passed by value, so folding and sorting it leaves the caller's names and their
    // order alone. After sorting, equal folded names lie next to each other and one pass finds
    // them.
    for (QString& name : names)
        name = name.toCaseFolded();
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.cbegin(), names.cend()) != names.cend();
}

struct DocumentReader
{
public:
    // Keeps pointers into the document rather than a copy, so the byte array must stay alive and
    // unchanged as long as the reader does.
    explicit DocumentReader(const QByteArray& document)
        : begin(document.constData()), at(begin), end(begin + document.size())
    {
    }

    QString error;
    // Something was skipped that a document written back from the trees would not hold.
    bool skipped = false;
    // The first member of the wrong type (or out of range), with where it is: the element that
    // holds it is passed over, the rest is read.
    QString damage;

    // Damage does not stop the reading: it returns true so that a caller can go on with "&&
    // skipValue(...)" or assign the result to a flag. The first damage is kept, the later ones are
    // dropped.
    bool damaged(const char* reason, const char* where)
    {
        if (damage.isEmpty())
            damage = trText("%1 at offset %2").arg(trText(reason)).arg(where - begin);
        return true;
    }

    // Ends the reading: false is handed up through the nested readers to the caller. The first
    // reason is kept, as it is the one nearest the cause.
    bool fail(const QString& reason)
    {
        if (error.isEmpty())
            error = reason;
        return false;
    }
    bool failAtOffset(const char* reason)
    {
        return fail(trText("%1 at offset %2").arg(trText(reason)).arg(at - begin));
    }

    // Skips white space before it looks, so it moves the position even though it takes nothing.
    // The '\0' it gives at the end can also be a zero byte in the document, which is why atEnd()
    // checks the position as well.
    char peek()
    {
        while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
        return at < end ? *at : '\0';
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++at;
        return true;
    }
    bool atEnd() { return peek() == '\0' && at == end; }
    const char* position() const { return at; }
    void rewind(const char* to) { at = to; }

    bool readString(JsonString* string);
    bool readNumber(double* number);
    bool skipValue(int depth);
    // Calls `member(name)` for every member of an object, which must read its value.
    template<typename Member>
    bool readObject(int depth, Member member);
    // The element callback must consume exactly one value, or return false after telling the
    // error; the separators are handled here.
    template<typename Element>
    bool readArray(int depth, Element element);
    // A member that should be a string: read when it is one, else passed over.
    bool readIfString(int depth, JsonString* string, bool* isString);
    // A document's "format" member: whether it is the string `expected`.
    bool readFormat(int depth, QByteArrayView expected, bool* matches);

    // Equal names as one shared string.
    QString sharedName(const JsonString& string);
    // A name read at `where`: false, with the damage told, when the name cannot be held and
    // written back as the document has it (bytes that are not UTF-8, a lone surrogate escape).
    bool readName(const JsonString& string, const char* where, QString* name);
    // A member met again in one object: the damage told, as a write would keep only one.
    bool repeated(bool* seen, const char* where);
    // `usable` (when given) turns false for a key that is no object, or a subkey without a
    // proper name: the caller passes it over.
    bool readKey(Key* key, int depth, bool named, bool* usable = nullptr);

private:
    template<typename Element>
    bool readSequence(int depth, char open, char close, Element element);
    bool readValue(QList<RegistryValue>* values, int depth);
    bool readEscaped(const char* start, JsonString* string);

    const char* begin;
    const char* at;
    const char* end;
    // The keys are views into the document, so the table costs no copy of the bytes. Emptying it
    // does not touch names already given out, as each QString holds its own reference to its text.
    QHash<QByteArrayView, QString> names;
};

bool DocumentReader::readString(JsonString* string)
{
    if (!take('"'))
        return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a string was expected"));
    // The common case, a string without escapes, is taken as a view with no allocation. A
    // backslash, a control character or the end of the document stops the scan and leaves the rest
    // to readEscaped.
    const char* start = at;
    while (at < end && *at != '"' && *at != '\\' && uchar(*at) >= 0x20)
        ++at;
    if (at < end && *at == '"') {
        string->raw = QByteArrayView(start, at - start);
        string->escaped = false;
        ++at;
        return true;
    }
    return readEscaped(start, string);
}

bool DocumentReader::readEscaped(const char* start, JsonString* string)
{
    // The part scanned before the first backslash is kept, and the loop carries on from there.
    // UTF-8 is checked run by run, so a character whose bytes are split by an escape counts as not
    // valid.
    QString text = QString::fromUtf8(start, at - start);
    bool faithful = QByteArrayView(start, at - start).isValidUtf8();
    while (at < end && *at != '"') {
        const char* run = at;
        while (at < end && *at != '"' && *at != '\\' && uchar(*at) >= 0x20)
            ++at;
        faithful = faithful && QByteArrayView(run, at - run).isValidUtf8();
        text += QString::fromUtf8(run, at - run);
        if (at == end || *at == '"')
            break;
        if (uchar(*at) < 0x20)
            return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a control character in a string"));
        if (++at == end)
            break;
        switch (*at++) {
        case '"': text += QLatin1Char('"'); break;
        case '\\': text += QLatin1Char('\\'); break;
        case '/': text += QLatin1Char('/'); break;
        case 'b': text += QLatin1Char('\b'); break;
        case 'f': text += QLatin1Char('\f'); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'u': {
            bool ok = end - at >= 4;
            const ushort unit = ok ? QByteArray(at, 4).toUShort(&ok, 16) : 0;
            if (!ok)
                return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a bad escape in a string"));
            text += QChar(unit);
            at += 4;
            break;
        }
        default: return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a bad escape in a string"));
        }
    }
    if (!take('"'))
        return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "an unterminated string"));
    // Surrogates can be judged only now that the whole text is there, as one escape alone does not
    // show whether its partner follows. The string is still accepted; readName refuses it when it
    // is to be a name.
    string->unfaithful = !faithful || hasLoneSurrogate(text);
    string->unescaped = text;
    string->escaped = true;
    return true;
}

bool DocumentReader::readNumber(double* number)
{
    // Moves past white space so that the start, from which the text is converted again for
    // fractions and long numbers, lies on the number itself.
    peek();
    const char* start = at;
    if (at < end && *at == '-')
        ++at;
    quint64 whole = 0;
    int digits = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        whole = whole * 10 + quint64(*at++ - '0');
        ++digits;
    }
    // JSON allows no leading zero: "0" has one digit and passes, "07" has two with a zero in front
    // and is refused. A minus sign without digits has a count of 0 and is refused too.
    if (digits == 0 || (digits > 1 && *(at - digits) == '0'))
        return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a bad number"));
    // A number with a fraction or an exponent is checked against the JSON grammar first and then
    // converted from its text; the whole part gathered above is not used. "1." and "1e" are
    // refused because a digit must follow.
    if (at < end && (*at == '.' || *at == 'e' || *at == 'E')) {
        if (*at == '.' && (++at == end || *at < '0' || *at > '9'))
            return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a bad number"));
        while (at < end && *at >= '0' && *at <= '9')
            ++at;
        if (at < end && (*at == 'e' || *at == 'E')) {
            if (++at < end && (*at == '+' || *at == '-'))
                ++at;
            if (at == end || *at < '0' || *at > '9')
                return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a bad number"));
            while (at < end && *at >= '0' && *at <= '9')
                ++at;
        }
        bool ok = false;
        *number = QByteArray(start, at - start).toDouble(&ok);
        return ok || failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a bad number"));
    }
    // Eighteen digits, at most 999999999999999999, fit in 64 bits. With more the sum above may
    // have wrapped around, so the text is converted instead.
    if (digits > 18) {
        *number = QByteArray(start, at - start).toDouble();
        return true;
    }
    *number = *start == '-' ? -double(whole) : double(whole);
    return true;
}

// Consumes one value of whatever type and checks its syntax on the way, so a passed-over part that
// is not valid JSON still fails the document.
bool DocumentReader::skipValue(int depth)
{
    switch (peek()) {
    case '"': {
        JsonString string;
        return readString(&string);
    }
    case '{': return readObject(depth, [this, depth](const JsonString&) { return skipValue(depth + 1); });
    case '[': return readArray(depth, [this, depth]() { return skipValue(depth + 1); });
    case 't':
    case 'f':
    case 'n':
        // The comparison is cut to the bytes that are left, so a document ending in "tru" is not
        // read past its end. Letters after a matched word are caught by the caller, which expects
        // a comma or a closing bracket there.
        for (const QByteArrayView word : {QByteArrayView("true"), QByteArrayView("false"), QByteArrayView("null")}) {
            if (QByteArrayView(at, qMin<qsizetype>(end - at, word.size())) == word) {
                at += word.size();
                return true;
            }
        }
        return failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "an unknown word"));
    default: {
        double number;
        return readNumber(&number);
    }
    }
}

template<typename Element>
bool DocumentReader::readSequence(int depth, char open, char close, Element element)
{
    // This bounds the recursion of the key reader and of skipValue alike. A store's root key is
    // read at depth 3 and a level of subkeys adds two, one for the array and one for the object,
    // so roughly 500 levels of subkeys fit within 1024.
    if (depth > kNestingLimit)
        return fail(trText("the document is nested too deeply"));
    if (!take(open))
        return failAtOffset(open == '{' ? "an object was expected" : "an array was expected");
    if (take(close))
        return true;
    // After a comma another element must follow, so "[1,]" fails: the element reader meets the
    // bracket and tells the error.
    do {
        if (!element())
            return false;
    } while (take(','));
    return take(close) || failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a comma or the end of an object or array was expected"));
}

template<typename Member>
bool DocumentReader::readObject(int depth, Member member)
{
    return readSequence(depth, '{', '}', [this, &member]() {
        JsonString name;
        return readString(&name) && (take(':') || failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "a colon was expected"))) && member(name);
    });
}

template<typename Element>
bool DocumentReader::readArray(int depth, Element element)
{
    return readSequence(depth, '[', ']', element);
}

bool DocumentReader::readIfString(int depth, JsonString* string, bool* isString)
{
    *isString = peek() == '"';
    return *isString ? readString(string) : skipValue(depth);
}

bool DocumentReader::readFormat(int depth, QByteArrayView expected, bool* matches)
{
    // Returns false only for broken JSON. A format of another type or text is consumed and told
    // through `matches`, so the caller can read on and judge once the whole document is known.
    JsonString format;
    bool isString = false;
    if (!readIfString(depth, &format, &isString))
        return false;
    *matches = isString && format.is(expected);
    return true;
}

bool DocumentReader::readName(const JsonString& string, const char* where, QString* name)
{
    // Invalid bytes would be turned into replacement characters, and writing the name back would
    // give the key or value another name. Refusing it here counts as damage, which marks the store
    // as not complete.
    if (string.escaped ? string.unfaithful : !string.raw.isValidUtf8())
        return !damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a name is not text this program can write back as it is"),
                        where);
    *name = sharedName(string);
    return true;
}

bool DocumentReader::repeated(bool* seen, const char* where)
{
    // The result is not a test for repetition: it is true after every call. Reading goes on, and
    // for values and subkeys the later array replaces the earlier.
    if (*seen)
        damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a member is repeated"), where);
    *seen = true;
    return *seen;
}

QString DocumentReader::sharedName(const JsonString& string)
{
    // An escaped name has no bytes in the document that equal its text, so it cannot be a key of
    // the table and is returned unshared.
    if (string.escaped)
        return string.unescaped;
    const auto found = names.constFind(string.raw);
    if (found != names.cend())
        return *found;
    if (names.size() >= kSharedNames)
        names.clear();
    const QString name = QString::fromUtf8(string.raw);
    names.insert(string.raw, name);
    return name;
}

// Appends the value only when its name, type and data were all good. A value with a wrong member
// is dropped and the result is still true, so its neighbours are read; false means that the JSON
// itself is broken.
bool DocumentReader::readValue(QList<RegistryValue>* values, int depth)
{
    peek();
    const char* start = at;
    if (peek() != '{')
        return damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a value must be an object"), start) && skipValue(depth);
    RegistryValue value;
    bool named = false;
    bool typed = false;
    bool withData = false;
    bool wrong = false;
    PerMember seen;
    const bool read = readObject(depth, [&](const JsonString& member) {
        // Moves past white space first, so that the offset told with a damage points at the
        // member's value.
        peek();
        const char* where = at;
        if (member.is("name")) {
            repeated(&seen.name, where);
            JsonString name;
            if (!readIfString(depth + 1, &name, &named))
                return false;
            if (!named)
                wrong = damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a value's name must be a string"), where);
            else if (!readName(name, where, &value.name))
                wrong = true;
        } else if (member.is("type")) {
            repeated(&seen.type, where);
            // The type is checked by its first character, as readNumber would fail the whole
            // document on a string or another type, where here only this value is to be lost.
            const char next = peek();
            if (next != '-' && (next < '0' || next > '9')) {
                wrong = damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a value's type must be a number"), where);
                return skipValue(depth + 1);
            }
            double code = 0;
            if (!readNumber(&code))
                return false;
            // The range is tested before the conversion to an integer, which is undefined for a
            // double that does not fit. Comparing back refuses fractions: 1.5 becomes 1 and
            // differs, while 1e2 is 100 and is accepted.
            typed = code >= 0 && code <= 0xFFFFFFFFu && code == double(qint64(code));
            if (!typed)
                wrong = damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a value's type is out of range"), where);
            value.type = typed ? quint32(code) : 0;
        } else if (member.is("data")) {
            repeated(&seen.data, where);
            JsonString data;
            if (!readIfString(depth + 1, &data, &withData))
                return false;
            if (!withData) {
                wrong = damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a value's data must be base64 text"), where);
                // readIfString has already consumed the member, whatever its type, so nothing is
                // left to skip.
                return true;
            }
            // Base64 uses '/', which a JSON writer may put as "\/", so the escaped form must be
            // decoded too. Without escapes the bytes are wrapped and not copied, which matters for
            // large data; the decoder makes its own result.
            const QByteArray base64 = data.escaped ? data.unescaped.toLatin1()
                                                   : QByteArray::fromRawData(data.raw.data(), data.raw.size());
            auto bytes = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes) {
                withData = false;
                wrong = damaged(QT_TRANSLATE_NOOP("Ombrelayne", "value data is not base64"), where);
                return true;
            }
            value.data = std::move(*bytes);
        } else {
            // A member not known here is no damage, but a document written from the trees would
            // lose it. parseRegistryStore therefore takes the store as not complete; the hive
            // parser does not look at this flag.
            skipped = true;
            return skipValue(depth + 1);
        }
        return true;
    });
    if (!read)
        return false;
    if (!wrong && (!named || !typed || !withData))
        damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a value needs a name, a type code and base64 data"), start);
    if (named && typed && withData && !wrong)
        values->append(std::move(value));
    return true;
}

// Reads a key and, through itself, its subkeys. `named` is true for subkeys; a root or a hive's
// key has no name of its own, so a "name" member there is treated like an unknown one.
bool DocumentReader::readKey(Key* key, int depth, bool named, bool* usable)
{
    peek();
    const char* start = at;
    if (peek() != '{') {
        damaged(named ? QT_TRANSLATE_NOOP("Ombrelayne", "a subkey must be an object") : QT_TRANSLATE_NOOP("Ombrelayne", "a key must be an object"), start);
        if (usable)
            *usable = false;
        return skipValue(depth);
    }
    PerMember seen;
    bool faithfulName = true;
    const bool read = readObject(depth, [&](const JsonString& member) {
        peek();
        const char* where = at;
        if (member.is("values")) {
            repeated(&seen.values, where);
            // A repeated "values" member starts over, so the arrays are not joined into one list.
            key->values.clear();
            if (peek() != '[')
                return damaged(QT_TRANSLATE_NOOP("Ombrelayne", "values must be an array"), where) && skipValue(depth + 1);
            return readArray(depth + 1, [&]() { return readValue(&key->values, depth + 2); });
        }
        if (member.is("subkeys")) {
            repeated(&seen.subkeys, where);
            key->subkeys.clear();
            if (peek() != '[')
                return damaged(QT_TRANSLATE_NOOP("Ombrelayne", "subkeys must be an array"), where) && skipValue(depth + 1);
            return readArray(depth + 1, [&]() {
                // The subkey is read in place to save moving a whole tree. The pointer stays valid
                // meanwhile, because this vector grows again only after the nested call has
                // returned; that call fills the vectors of the child.
                key->subkeys.emplace_back();
                bool subkeyUsable = true;
                if (!readKey(&key->subkeys.back(), depth + 2, true, &subkeyUsable))
                    return false;
                // One that cannot be told by its name is passed over.
                if (!subkeyUsable)
                    key->subkeys.pop_back();
                return true;
            });
        }
        if (named && member.is("name")) {
            repeated(&seen.name, where);
            JsonString name;
            bool isString = false;
            if (!readIfString(depth + 1, &name, &isString))
                return false;
            if (isString)
                faithfulName = readName(name, where, &key->name);
            return true;
        }
        skipped = true;
        return skipValue(depth + 1);
    });
    if (!read)
        return false;
    // readName has already told this damage, so the key is only marked for the caller to pass
    // over.
    if (!faithfulName) {
        if (usable)
            *usable = false;
    } else if (named && (key->name.isEmpty() || key->name.contains(QLatin1Char('\\')))) {
        // A backslash separates the keys of a path, so such a name could not be told from a path
        // of two keys. A name that was missing or no string is still empty here and is caught by
        // the same test.
        damaged(QT_TRANSLATE_NOOP("Ombrelayne", "a subkey needs a name without backslashes"), start);
        if (usable)
            *usable = false;
    }
    // Checked after all members are read, so that passed-over subkeys and replaced arrays do not
    // count. Both twins stay in the tree; the damage told is what keeps the document from being
    // taken as complete.
    QStringList subkeyNames;
    subkeyNames.reserve(qsizetype(key->subkeys.size()));
    for (const Key& subkey : key->subkeys)
        subkeyNames.append(subkey.name);
    if (namesDifferOnlyInCase(subkeyNames))
        damaged(QT_TRANSLATE_NOOP("Ombrelayne", "two subkeys' names differ only in case"), start);
    QStringList valueNames;
    valueNames.reserve(key->values.size());
    for (const RegistryValue& value : key->values)
        valueNames.append(value.name);
    if (namesDifferOnlyInCase(valueNames))
        damaged(QT_TRANSLATE_NOOP("Ombrelayne", "two values' names differ only in case"), start);
    // Gives back the spare room left by growing, as the tree is not changed once loaded. The index
    // holds positions, so it is built last, when the subkeys are final.
    key->subkeys.shrink_to_fit();
    key->reindex();
    return true;
}

void appendString(QByteArray* out, const QString& text)
{
    out->append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"': out->append("\\\""); break;
        case '\\': out->append("\\\\"); break;
        case '\n': out->append("\\n"); break;
        case '\r': out->append("\\r"); break;
        case '\t': out->append("\\t"); break;
        default:
            if (uchar(c) < 0x20)
                out->append("\\u00").append(QByteArray::number(uchar(c), 16).rightJustified(2, '0'));
            else
                out->append(c);
        }
    }
    out->append('"');
}

// Members in the order Qt's own writer puts them, so that documents written before read the same.
void appendKey(QByteArray* out, const Key& key, bool named)
{
    out->append('{');
    if (named) {
        out->append("\"name\":");
        appendString(out, key.name);
        out->append(',');
    }
    out->append("\"subkeys\":[");
    // The address of the first element tells where no comma is needed; front() is reached only
    // inside the loop, so an empty list is no problem.
    for (const Key& sub : key.subkeys) {
        if (&sub != &key.subkeys.front())
            out->append(',');
        appendKey(out, sub, true);
    }
    out->append("],\"values\":[");
    for (const RegistryValue& value : key.values) {
        if (&value != &key.values.front())
            out->append(',');
        out->append("{\"data\":\"").append(value.data.toBase64()).append("\",\"name\":");
        appendString(out, value.name);
        out->append(",\"type\":").append(QByteArray::number(value.type)).append('}');
    }
    out->append("]}");
}

} // namespace

// The key's own name is not written. An empty key gives
// {"format":"ombrelayne-hive","key":{"subkeys":[],"values":[]}}.
QByteArray JsonRegistryBackend::hiveDocument(const Key& key)
{
    QByteArray document = "{\"format\":\"" + kHiveFormat.toByteArray() + "\",\"key\":";
    appendKey(&document, key, false);
    return document.append('}');
}

std::shared_ptr<const Key> JsonRegistryBackend::parseHiveDocument(const QByteArray& document, QString* error)
{
    // Unlike a store, a hive is all or nothing: a single damage anywhere in the key refuses it.
    // The format is judged after the whole document is read, because "format" may stand after
    // "key". `error` is written only on failure.
    DocumentReader reader(document);
    auto key = std::make_shared<Key>();
    bool isHive = false;
    bool keyed = false;
    const auto member = [&](const JsonString& name) {
        if (name.is("format"))
            return reader.readFormat(2, kHiveFormat, &isHive);
        // A "key" that is no object is skipped and leaves `keyed` as it was, so the document is
        // refused for holding no key.
        if (name.is("key") && reader.peek() == '{') {
            keyed = true;
            *key = Key();
            return reader.readKey(key.get(), 2, false);
        }
        return reader.skipValue(2);
    };
    const bool read = reader.peek() == '{' ? reader.readObject(1, member) : reader.fail(trText("not an object"));
    if (read && !reader.atEnd())
        reader.failAtOffset(QT_TRANSLATE_NOOP("Ombrelayne", "garbage after the document"));
    else if (read && !isHive)
        reader.fail(trText("not a hive document"));
    else if (read && !keyed)
        reader.fail(trText("the hive holds no key"));
    else if (read && !reader.damage.isEmpty())
        reader.fail(reader.damage);
    if (reader.error.isEmpty())
        return key;
    if (error)
        *error = reader.error;
    return nullptr;
}

RegistryStoreDocument parseRegistryStore(const QByteArray& document)
{
    RegistryStoreDocument store;
    // Every way out must give five trees that are not null, so the result starts with empty ones.
    // What is read gathers in a second set and replaces them only once the whole document has been
    // accepted.
    for (auto& root : store.roots)
        root = std::make_shared<Key>();
    std::array<std::shared_ptr<Key>, 5> read;
    for (auto& root : read)
        root = std::make_shared<Key>();
    DocumentReader reader(document);
    bool isStore = false;
    std::array<bool, std::size(kStoreRoots)> rootsSeen{};
    const bool parsed = reader.peek() == '{' && reader.readObject(1, [&](const JsonString& member) {
        if (member.is("format"))
            return reader.readFormat(2, kStoreFormat, &isStore);
        if (member.is("earlierUserStoreMerged")) {
            // The first letter is enough, as skipValue then checks the whole word; anything but
            // true reads as false.
            store.earlierUserStoreMerged = reader.peek() == 't';
            return reader.skipValue(2);
        }
        if (!member.is("roots")) {
            store.complete = false;
            return reader.skipValue(2);
        }
        if (reader.peek() != '{')
            return reader.damaged(QT_TRANSLATE_NOOP("Ombrelayne", "the roots must be an object"), reader.position()) && reader.skipValue(2);
        return reader.readObject(2, [&](const JsonString& name) {
            for (size_t i = 0; i < std::size(kStoreRoots); ++i) {
                // Roots are matched by name, so their order in the document does not matter, and
                // the position in kStoreRoots decides where each goes. The comparison here regards
                // case.
                if (!name.is(JsonRegistryBackend::rootName(kStoreRoots[i]).toLatin1()))
                    continue;
                reader.repeated(&rootsSeen[i], reader.position());
                *read[i] = Key();
                bool usable = true;
                if (!reader.readKey(read[i].get(), 3, false, &usable))
                    return false;
                // A root that is not a key reads as empty, as the damage is told.
                if (!usable)
                    *read[i] = Key();
                return true;
            }
            store.complete = false;
            return reader.skipValue(3);
        });
    });
    // A document cut short may already have filled some trees; they are dropped, and the flag is
    // reset in case it was read before the fault. An empty document ends here too.
    if (!parsed || !reader.atEnd() || !isStore) {
        store.complete = false;
        store.readable = false;
        store.earlierUserStoreMerged = false;
        return store;
    }
    store.damage = reader.damage;
    // A store can be free of damage and still not complete: an unknown member inside a value is
    // skipped and the rest reads well, but writing the store back would lose that member.
    store.complete = store.complete && !reader.skipped && store.damage.isEmpty();
    for (size_t i = 0; i < read.size(); ++i)
        store.roots[i] = std::move(read[i]);
    return store;
}

QByteArray registryStoreDocument(const JsonRegistryBackend::Roots& roots, bool earlierUserStoreMerged)
{
    // The roots must not be null. The flag is written only when true, as a missing one reads as
    // false. Five empty roots give a document with an empty "roots" object.
    QByteArray document = "{";
    if (earlierUserStoreMerged)
        document += "\"earlierUserStoreMerged\":true,";
    document += "\"format\":\"" + kStoreFormat.toByteArray() + "\",\"roots\":{";
    bool first = true;
    for (size_t i = 0; i < roots.size(); ++i) {
        // Empty roots are left out: they read as empty when missing.
        if (roots[i]->isEmpty())
            continue;
        // The index cannot tell whether a comma is needed, since earlier roots may have been left
        // out: with keys in HKEY_CURRENT_USER alone, the first root written has index 1.
        if (!first)
            document += ',';
        first = false;
        appendString(&document, JsonRegistryBackend::rootName(kStoreRoots[i]));
        document += ':';
        appendKey(&document, *roots[i], false);
    }
    return document.append("}}");
}
