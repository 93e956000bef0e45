/*
 * Reads XML bytes into a flat, read-only tree. Read first turns the bytes into UTF-8 text
 * (Utf8Text); then TXmlParser walks that text once, appending nodes to m_nodes and attributes to
 * m_attributes, and counting its work against TXmlLimits. Strings are spans: into m_text where the
 * value stands in the text as it is, or into m_made where references or line ends had to be
 * rewritten, told apart by the Made bit of the start. Node 0 is the document; children are linked
 * by FirstChild and Next indices, where 0 means none. TXmlNode and TXmlElement are a tree pointer
 * plus an index, so they stay valid only while the tree lives and is not read again.
 */
#include "platform/TXmlTree.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_set>

namespace {
std::function<void(const TXmlCount &)> &Observer()
{
    // A function-local static, so there is one observer for the whole program, shared by every
    // read.
    static std::function<void(const TXmlCount &)> observer;
    return observer;
}

bool IsSpace(uint8_t b)
{
    return b == ' ' || b == '\t' || b == '\n' || b == '\r';
}

bool IsNameStart(char32_t c)
{
    // Callers pass either an ASCII byte or a character already decoded by TakeChar.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The ASCII characters of names after their first.
constexpr auto AsciiNameChars = [] {
    // For ASCII this table agrees with IsNameChar, which lets Name scan ASCII names without
    // calling it.
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == ':' || c == '-' || c == '.';
    return table;
}();

bool IsXmlChar(char32_t c)
{
    // Surrogates and the two values just past 0xFFFD are excluded, so a character reference cannot
    // produce them.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(QByteArray &out, char32_t c)
{
    // Callers pass only characters that IsXmlChar accepts; for example, 0xE9 becomes 0xC0 | 3 and
    // 0x80 | 0x29, that is C3 A9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Whether a name read equals the one asked for; the names the readers ask for are ASCII, so most
// differ at their first character and none needs decoding.
bool SameName(QUtf8StringView read, QAnyStringView name)
{
    // For a UTF-8 view each unit is a char and is taken as a byte; Latin-1 and UTF-16 units give
    // their code through unicode(). At the first non-ASCII unit on either side the loop hands over
    // to a full compare, because beyond that point units no longer line up by index. For example,
    // "width" against "height" returns false at the first unit.
    return name.visit([&](auto asked) {
        const qsizetype common = std::min(read.size(), asked.size());
        for (qsizetype k = 0; k < common; ++k) {
            const uint8_t b = uint8_t(read.data()[k]);
            const auto unit = asked[k];
            char32_t c = 0;
            if constexpr (std::is_same_v<decltype(unit), const char>)
                c = uint8_t(unit);
            else
                c = unit.unicode();
            if (b >= 0x80 || c >= 0x80)
                return QAnyStringView::compare(read, name) == 0;
            if (b != c)
                return false;
        }
        // Past the common part, what is left on either side is a character the other lacks.
        return read.size() == asked.size();
    });
}

// The encoding a declaration at the start of an ASCII-compatible text names; empty for none.
QByteArray DeclaredEncoding(const QByteArray &bytes)
{
    // The search stops at the first "?>"; with none, the declaration is taken as empty and no
    // encoding is found. For encoding='latin1' it returns latin1: i steps past the word
    // "encoding", then past spaces and '=', and then to the quote.
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !IsSpace(uint8_t(bytes[5])))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype i = at + 8;
    while (i < declaration.size() && (IsSpace(uint8_t(declaration[i])) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    return close < 0 ? QByteArray() : declaration.mid(i + 1, close - i - 1);
}

// The text in UTF-8: UTF-8 as it is, any other encoding decoded; false with the reason when the
// bytes are not in their encoding or decode to what is not a character.
bool Utf8Text(const QByteArray &bytes, QByteArray &text, QString &error)
{
    const auto starts = [&](std::string_view prefix) {
        return bytes.size() >= qsizetype(prefix.size()) &&
               std::memcmp(bytes.constData(), prefix.data(), prefix.size()) == 0;
    };
    using namespace std::string_view_literals;
    std::optional<QStringConverter::Encoding> encoding;
    qsizetype skip = 0;
    // These bytes are kept as UTF-8 with their three-byte prefix dropped, and any encoding named
    // in a declaration is not read.
    if (starts("\xEF\xBB\xBF"sv)) {
        text = bytes.mid(3);
        return true;
    } else if (starts("\x00\x00\xFE\xFF"sv) || starts("\x00\x00\x00<"sv)) {
        encoding = QStringConverter::Utf32BE;
        skip = bytes[3] == '<' ? 0 : 4;
    } else if (starts("\xFF\xFE\x00\x00"sv) || starts("<\x00\x00\x00"sv)) {
        encoding = QStringConverter::Utf32LE;
        skip = bytes[0] == '<' ? 0 : 4;
    } else if (starts("\xFE\xFF"sv) || starts("\x00<\x00?"sv)) {
        encoding = QStringConverter::Utf16BE;
        skip = bytes[1] == '<' ? 0 : 2;
    } else if (starts("\xFF\xFE"sv) || starts("<\x00?\x00"sv)) {
        encoding = QStringConverter::Utf16LE;
        skip = bytes[0] == '<' ? 0 : 2;
    }
    const QByteArray name = encoding ? QByteArray() : DeclaredEncoding(bytes);
    // With no mark, and either no declared encoding or utf-8 in any case, the bytes are used as
    // they are; the parser checks their UTF-8 as it reads them.
    if (!encoding && (name.isEmpty() || name.compare("utf-8", Qt::CaseInsensitive) == 0)) {
        text = bytes;
        return true;
    }
    // Made where it is used, never moved: a decoder of the system's conversion library keeps
    // the address of its state, where it counts what does not decode.
    QStringDecoder decoder = encoding ? QStringDecoder(*encoding) : QStringDecoder(name.constData());
    if (!decoder.isValid()) {
        error = QStringLiteral("The encoding %1 is not supported").arg(QString::fromLatin1(name));
        return false;
    }
    // Only the bytes after a mark are decoded.
    const QString decoded = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError()) {
        error = QStringLiteral("The file is not in its encoding");
        return false;
    }
    // A lone surrogate cannot be written in UTF-8 (UTF-7 can encode one).
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        // A high surrogate followed by a low one is a pair, and both are passed; any other
        // surrogate is reported with its UTF-16 index.
        if (decoded[i].isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate())
            ++i;
        else if (decoded[i].isSurrogate()) {
            error = QStringLiteral("The file decodes to a character that is not one (%1)").arg(i);
            return false;
        }
    }
    text = decoded.toUtf8();
    return true;
}
} // namespace

// One pass over the UTF-8 text: each byte is looked at once, each character checked once.
class TXmlParser
{
public:
    // p and n point into tree.m_text, so the parser must be made after that text is final and must
    // not outlive it.
    TXmlParser(TXmlTree &tree, const TXmlLimits &limits, TXmlReadResult &result)
        : m_tree(tree), m_limits(limits), m_result(result), m_count(result.Count),
          p(reinterpret_cast<const uint8_t *>(tree.m_text.constData())), n(size_t(tree.m_text.size()))
    {
    }
    bool Parse();
    // How far parsing got; Read records it as the byte count, whether or not the parse failed.
    size_t Position() const { return i; }

private:
    using TSpan = TXmlTree::TSpan;
    // The innermost open node, with its last child kept so that appending needs no walk; a
    // LastChild of 0 means no child yet.
    struct TOpen
    {
        uint32_t Node;
        uint32_t LastChild;
    };

    bool Fail(const char *what) { return Fail(QString::fromLatin1(what)); }
    bool Fail(const QString &what);
    // Exceeding a limit sets only the fault kind, with no message and no position.
    bool Exceed(eXmlFault fault)
    {
        m_result.Fault = fault;
        return false;
    }
    bool At(std::string_view s) const
    {
        return n - i >= s.size() && std::memcmp(p + i, s.data(), s.size()) == 0;
    }
    // Returns whether any white space was skipped, for the places where white space is required.
    bool SkipSpace()
    {
        const size_t from = i;
        while (i < n && IsSpace(p[i]))
            ++i;
        return i > from;
    }
    // Decodes the character at i and moves past it; false at what is not UTF-8 or no character.
    bool TakeChar(char32_t &c);
    // A name as the namespaces of XML have it, as Qt's reader reads it: an element's or an
    // attribute's with one ':' at most, between its parts (qualified); any other without one.
    bool Name(TSpan &span, bool qualified = true);
    // After an attribute's name: '=' between white space, then the opening quote, which it gives.
    bool Equals(char &quote);
    // Resolves the reference at the '&' into out; c is the character it stands for.
    bool Reference(QByteArray &out, char32_t &c);
    // Text up to a '<' (in content) or to the quote (an attribute's value).
    bool CharData(char quote, TSpan &span, bool &blank);
    // Text up to the end marker, which is passed; line ends made LF.
    bool Until(std::string_view end, TSpan &span);
    // Raw spans point into m_text. A span from Made carries the Made flag in its start, which is
    // how View tells which buffer to read.
    TSpan Raw(size_t from, size_t to) const { return {uint32_t(from), uint32_t(to - from)}; }
    TSpan Made(qsizetype from) const
    {
        return {uint32_t(from) | TXmlTree::Made, uint32_t(m_tree.m_made.size() - from)};
    }
    // Lengths are compared first, which rejects most different names without looking at their
    // bytes.
    bool Same(TSpan a, TSpan b) const { return a.Length == b.Length && m_tree.View(a) == m_tree.View(b); }

    bool Declaration();
    bool Comment();
    bool Instruction();
    // White space, comments and processing instructions around the root.
    bool Misc();
    bool StartTag();
    bool Attributes(TXmlTree::TNode &element);
    bool EndTag();
    bool Other(TXmlTree::eKind kind, TSpan a, TSpan b = {});
    uint32_t Append(const TXmlTree::TNode &node);

    TXmlTree &m_tree;
    const TXmlLimits &m_limits;
    TXmlReadResult &m_result;
    TXmlCount &m_count;
    const uint8_t *p;
    size_t n;
    size_t i = 0;
    std::vector<TOpen> m_open{{0, 0}}; // the document, then every open element
    // The names of the attributes of an element that has more than a few.
    std::unordered_set<std::string_view> m_names;
};

bool TXmlParser::Fail(const QString &what)
{
    // Lines and columns are counted only for the message.
    int line = 1, column = 1;
    // CR LF and a lone CR each count as one line end. Columns count characters rather than bytes,
    // because UTF-8 continuation bytes are skipped; for "a\r\nb" with i at 'b' the position is
    // 2:1.
    for (size_t k = 0; k < i && k < n; ++k) {
        if (p[k] == '\n' || (p[k] == '\r' && (k + 1 >= n || p[k + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if ((p[k] & 0xC0) != 0x80 && p[k] != '\r') {
            ++column;
        }
    }
    m_result.Fault = eXmlFault::NotWellFormed;
    m_result.Error = QStringLiteral("%1 (%2:%3)").arg(what).arg(line).arg(column);
    return false;
}

// Needs i < n. ASCII control bytes other than tab, LF and CR are refused before anything else.
bool TXmlParser::TakeChar(char32_t &c)
{
    const uint8_t b = p[i];
    if (b < 0x80) {
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return Fail("Invalid character");
        c = b;
        ++i;
        return true;
    }
    size_t length = 0;
    char32_t least = 0;
    if ((b & 0xE0) == 0xC0)
        length = 2, c = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0)
        length = 3, c = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0)
        length = 4, c = b & 0x07, least = 0x10000;
    else
        return Fail("Encountered incorrectly encoded content");
    // A lead byte whose sequence would run past the end of the text.
    if (n - i < length)
        return Fail("Encountered incorrectly encoded content");
    for (size_t k = 1; k < length; ++k) {
        if ((p[i + k] & 0xC0) != 0x80)
            return Fail("Encountered incorrectly encoded content");
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    // This rejects overlong forms, surrogates and values above 0x10FFFF; E2 82 AC, for example,
    // builds 0x20AC, which passes because it is at least 0x800.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return Fail("Encountered incorrectly encoded content");
    if (!IsXmlChar(c))
        return Fail("Invalid character");
    i += length;
    return true;
}

bool TXmlParser::Name(TSpan &span, bool qualified)
{
    const size_t from = i;
    // A qualified name may hold one ':' that is neither first nor last; an unqualified one may
    // hold none. On failure i is moved to the first colon so the message points there. "a:b"
    // passes, while ":a", "a:" and "a:b:c" fail.
    const auto colons = [&] {
        const char *start = reinterpret_cast<const char *>(p + from);
        const std::string_view name(start, i - from);
        const size_t colon = name.find(':');
        if (colon == std::string_view::npos)
            return true;
        if (qualified && colon > 0 && colon + 1 < name.size() &&
            name.find(':', colon + 1) == std::string_view::npos)
            return true;
        i = from + colon;
        return Fail(qualified ? "A name holds one ':' at most, between its parts" : "This name holds no ':'");
    };
    // The fast path takes ASCII name bytes; if it stops at a non-ASCII byte, the loop below
    // carries on from there with first false.
    if (i < n && p[i] < 0x80 && IsNameStart(p[i])) {
        ++i;
        while (i < n && p[i] < 0x80 && AsciiNameChars[p[i]])
            ++i;
        if (i >= n || p[i] < 0x80) {
            span = Raw(from, i);
            return colons();
        }
    }
    for (bool first = i == from; i < n; first = false) {
        const size_t at = i;
        char32_t c = p[i];
        if (c < 0x80)
            ++i;
        else if (!TakeChar(c))
            return false;
        // i is moved back before the character that ends the name, so the caller sees that
        // character.
        if (!(first ? IsNameStart(c) : IsNameChar(c))) {
            i = at;
            break;
        }
    }
    // An empty name: the text ended, or the first character cannot start a name.
    if (i == from)
        return Fail(i >= n ? "Premature end of document" : "Invalid XML name");
    span = Raw(from, i);
    return colons();
}

bool TXmlParser::Equals(char &quote)
{
    SkipSpace();
    if (!At("="))
        return Fail("Expected '='");
    ++i;
    SkipSpace();
    if (i >= n || (p[i] != '"' && p[i] != '\''))
        return Fail("Expected a quoted value");
    quote = char(p[i++]);
    return true;
}

bool TXmlParser::Reference(QByteArray &out, char32_t &c)
{
    // The ';' must come within 32 bytes after the '&'. A found position is never 0 because it is
    // at least i, which is from + 1, so 0 can mean not found. Every failure moves i back to the
    // '&', so Fail reports the reference's position.
    const size_t from = i++;
    const size_t semicolon = [&] {
        size_t k = i;
        while (k < n && k - i < 32 && p[k] != ';')
            ++k;
        return k < n && p[k] == ';' ? k : size_t(0);
    }();
    if (semicolon == 0)
        return i = from, Fail("Expected ';' after an entity reference");
    const std::string_view name(reinterpret_cast<const char *>(p + i), semicolon - i);
    c = 0;
    if (name.size() > 1 && name[0] == '#') {
        // Only a lowercase 'x' marks hex. Because each step first checks that c is at most
        // 0x10FFFF, c * 16 + 15 still fits in 32 bits; "&#x110000;" finishes its digits and is
        // then refused by IsXmlChar. "&#65;" gives 'A'.
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return i = from, Fail("Invalid character reference");
        for (char d : digits) {
            int v = -1;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            if (v < 0 || c > 0x10FFFF)
                return i = from, Fail("Invalid character reference");
            c = c * (hex ? 16 : 10) + char32_t(v);
        }
        if (!IsXmlChar(c))
            return i = from, Fail("Invalid character reference");
    } else if (name == "lt") {
        c = '<';
    } else if (name == "gt") {
        c = '>';
    } else if (name == "amp") {
        c = '&';
    } else if (name == "apos") {
        c = '\'';
    } else if (name == "quot") {
        c = '"';
    } else {
        return i = from, Fail(QStringLiteral("Entity '%1' not declared").arg(QLatin1String(name)));
    }
    AppendUtf8(out, c);
    i = semicolon + 1;
    return true;
}

// The value stays a raw span until the first reference or line end needs rewriting. At that point
// everything read so far is copied to m_made and the rest is appended there, and the result is a
// Made span. A quote of 0 means content, which runs up to a '<'.
bool TXmlParser::CharData(char quote, TSpan &span, bool &blank)
{
    const size_t from = i;
    QByteArray &made = m_tree.m_made;
    const qsizetype madeFrom = made.size();
    bool making = false;
    blank = true;
    // Everything read so far, when the first reference or line end shows the value must be made.
    const auto startMaking = [&] {
        if (!making)
            made.append(reinterpret_cast<const char *>(p + from), qsizetype(i - from));
        making = true;
    };
    while (i < n) {
        const uint8_t b = p[i];
        // Most of a text is plain ASCII.
        if (b > 0x20 && b < 0x80 && b != '<' && b != '&' && b != '>' && b != uint8_t(quote)) {
            blank = false;
            if (making)
                made += char(b);
            ++i;
            continue;
        }
        if (quote ? b == uint8_t(quote) : b == '<')
            break;
        if (b == '&') {
            startMaking();
            char32_t c = 0;
            if (!Reference(made, c))
                return false;
            // A reference to a white space character keeps the text blank, so "&#32;" between
            // elements is dropped like a plain space.
            blank = blank && c < 0x80 && IsSpace(uint8_t(c));
            continue;
        }
        if (b == '<')
            return Fail("'<' in an attribute value");
        // Only the two bytes before the '>' within this text are checked, so "a]]>" fails while
        // "]>" does not.
        if (!quote && b == '>' && i - from >= 2 && p[i - 1] == ']' && p[i - 2] == ']')
            return Fail("Sequence ']]>' not allowed in content");
        // In content, CR and CR LF become LF. In an attribute value, tab, LF, CR and CR LF each
        // become one space.
        if (b == '\r' || (quote && (b == '\n' || b == '\t'))) {
            // Line ends become LF, and in an attribute's value every white space a space.
            startMaking();
            ++i;
            if (b == '\r' && i < n && p[i] == '\n')
                ++i;
            made += quote ? ' ' : '\n';
            continue;
        }
        const size_t at = i;
        char32_t c = 0;
        if (!TakeChar(c))
            return false;
        // The lead byte decides, so any non-ASCII character makes the text non-blank.
        blank = blank && IsSpace(b);
        if (making)
            made.append(reinterpret_cast<const char *>(p + at), qsizetype(i - at));
    }
    // A quoted value needs its closing quote. Content may run to the end, and Parse then reports
    // that end.
    if (quote && i >= n)
        return Fail("Premature end of document");
    span = making ? Made(madeFrom) : Raw(from, i);
    return true;
}

bool TXmlParser::Until(std::string_view end, TSpan &span)
{
    const size_t from = i;
    QByteArray &made = m_tree.m_made;
    const qsizetype madeFrom = made.size();
    bool making = false;
    while (!At(end)) {
        if (i >= n)
            return Fail("Premature end of document");
        // The marker is tested first, so the "--" of a closing "-->" ends the comment instead of
        // failing it.
        if (end == "-->" && At("--"))
            return Fail("'--' in a comment");
        if (p[i] == '\r') {
            if (!making)
                made.append(reinterpret_cast<const char *>(p + from), qsizetype(i - from));
            making = true;
            ++i;
            if (i < n && p[i] == '\n')
                ++i;
            made += '\n';
            continue;
        }
        const size_t at = i;
        char32_t c = 0;
        if (!TakeChar(c))
            return false;
        if (making)
            made.append(reinterpret_cast<const char *>(p + at), qsizetype(i - at));
    }
    // i moves past the end marker, which is not part of the span.
    span = making ? Made(madeFrom) : Raw(from, i);
    i += end.size();
    return true;
}

uint32_t TXmlParser::Append(const TXmlTree::TNode &node)
{
    const uint32_t index = uint32_t(m_tree.m_nodes.size());
    m_tree.m_nodes.push_back(node);
    // Node 0, the document, is never anyone's child, so an index of 0 can mean "none" for
    // LastChild, FirstChild and Next.
    TOpen &parent = m_open.back();
    if (parent.LastChild)
        m_tree.m_nodes[parent.LastChild].Next = index;
    else
        m_tree.m_nodes[parent.Node].FirstChild = index;
    parent.LastChild = index;
    return index;
}

bool TXmlParser::Other(TXmlTree::eKind kind, TSpan a, TSpan b)
{
    // The count goes up before the limit test, so the node past the limit is refused and never
    // appended.
    if (++m_count.OtherNodes > m_limits.OtherNodes)
        return Exceed(eXmlFault::OtherNodes);
    TXmlTree::TNode node;
    node.Kind = kind;
    node.A = a;
    node.B = b;
    Append(node);
    return true;
}

bool TXmlParser::Declaration()
{
    // At "<?xml" and white space; the encoding was settled before the text was read.
    i += 5;
    // The pseudo-attributes must come as version first, then an optional encoding, then an
    // optional standalone, each at most once; any other order or repeat fails.
    bool version = false, encoding = false, standalone = false;
    for (;;) {
        const bool space = SkipSpace();
        if (At("?>")) {
            i += 2;
            return version || Fail("The XML declaration has no version");
        }
        TSpan name;
        if (!space)
            return Fail("Expected '?>'");
        char quote = 0;
        if (!Name(name) || !Equals(quote))
            return false;
        const size_t from = i;
        // Values are read as printable ASCII up to the quote; anything else ends the loop and
        // fails below.
        while (i < n && p[i] != uint8_t(quote) && p[i] > 0x20 && p[i] < 0x80)
            ++i;
        if (i >= n || p[i] != uint8_t(quote))
            return Fail("Invalid value in the XML declaration");
        const std::string_view value(reinterpret_cast<const char *>(p + from), i - from);
        ++i;
        const QUtf8StringView key = m_tree.View(name);
        if (!version && key == "version") {
            // As Qt's reader has it, the only version the program writes.
            if (value != "1.0")
                return Fail("Unsupported XML version");
            version = true;
        } else if (version && !encoding && !standalone && key == "encoding") {
            // A letter, then letters, digits, '.', '_' and '-'.
            const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
            if (value.empty() || !letter(value[0]) || !std::all_of(value.begin(), value.end(), [&](char c) {
                    return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                }))
                return Fail("Invalid encoding name");
            encoding = true;
        } else if (version && !standalone && key == "standalone" && (value == "yes" || value == "no")) {
            standalone = true;
        } else {
            return Fail("Invalid XML declaration");
        }
    }
}

bool TXmlParser::Comment()
{
    // At "<!--".
    i += 4;
    TSpan content;
    return Until("-->", content) && Other(TXmlTree::Comment, content);
}

bool TXmlParser::Instruction()
{
    // At "<?".
    i += 2;
    TSpan target, data;
    if (!Name(target, false))
        return false;
    const QUtf8StringView name = m_tree.View(target);
    // A target of xml in any case is refused here, because Parse reads a declaration only at the
    // first byte; "<?xml?>" at the start ends up here too, since it lacks the white space after
    // "xml".
    if (name.size() == 3 && QAnyStringView::compare(name, u"xml", Qt::CaseInsensitive) == 0)
        return Fail("The XML declaration is not at the start");
    // The target must be followed by white space or by "?>" directly.
    if (!SkipSpace() && !At("?>"))
        return Fail("Expected '?>'");
    return Until("?>", data) && Other(TXmlTree::Instruction, target, data);
}

bool TXmlParser::Misc()
{
    for (;;) {
        SkipSpace();
        if (At("<!--")) {
            if (!Comment())
                return false;
        } else if (At("<?")) {
            if (!Instruction())
                return false;
        } else {
            // Misc stops at the first thing that is none of these, and the caller decides what
            // that thing may be.
            return !At("<!DOCTYPE") || Fail("Document type declarations are not read");
        }
    }
}

bool TXmlParser::Attributes(TXmlTree::TNode &element)
{
    const uint32_t first = uint32_t(m_tree.m_attributes.size());
    // An element's B holds the index of its first attribute and its count. Its attributes sit
    // together in m_attributes because they are all pushed before any child is parsed.
    element.B.Start = first;
    for (;;) {
        const bool space = SkipSpace();
        if (i >= n)
            return Fail("Premature end of document");
        // The '>' or "/>" is left for StartTag to consume.
        if (p[i] == '>' || At("/>"))
            return true;
        if (!space)
            return Fail("Expected white space before an attribute");
        TXmlTree::TAttribute attribute;
        char quote = 0;
        if (!Name(attribute.Name) || !Equals(quote))
            return false;
        bool blank = true;
        if (!CharData(quote, attribute.Value, blank))
            return false;
        // Steps over the closing quote, where CharData stopped.
        ++i;
        // The count includes the new attribute, so first + element.B.Length - 1 ends the loop
        // before it.
        const qint64 count = qint64(++element.B.Length);
        m_count.MostAttributes = std::max(m_count.MostAttributes, count);
        if (count > m_limits.AttributesPerElement)
            return Exceed(eXmlFault::AttributesPerElement);
        if (++m_count.Attributes > m_limits.Attributes)
            return Exceed(eXmlFault::Attributes);
        // A few are compared with each other, more are looked up.
        constexpr uint32_t Few = 8;
        bool twice = false;
        // Up to 8 attributes, each new name is compared with the earlier ones. At the 9th, the
        // first 8 go into m_names and the new one is inserted, so from then on each check is one
        // hash lookup. NameComparisons counts either kind of step, which lets a test bound the
        // work independently of time.
        if (count <= Few) {
            for (uint32_t k = first; k < first + element.B.Length - 1 && !twice; ++k) {
                ++m_count.NameComparisons;
                twice = Same(m_tree.m_attributes[k].Name, attribute.Name);
            }
        } else {
            if (count == Few + 1) {
                m_names.clear();
                for (uint32_t k = first; k < first + Few; ++k)
                    m_names.insert(std::string_view(m_tree.View(m_tree.m_attributes[k].Name).data(),
                                                    size_t(m_tree.m_attributes[k].Name.Length)));
            }
            ++m_count.NameComparisons;
            const QUtf8StringView name = m_tree.View(attribute.Name);
            twice = !m_names.insert(std::string_view(name.data(), size_t(name.size()))).second;
        }
        if (twice)
            return Fail(QStringLiteral("Attribute '%1' redefined").arg(m_tree.String(attribute.Name)));
        m_tree.m_attributes.push_back(attribute);
    }
}

bool TXmlParser::StartTag()
{
    // At the '<'.
    ++i;
    TXmlTree::TNode element;
    element.Kind = TXmlTree::Element;
    if (!Name(element.A))
        return false;
    // The depth is the number of open entries, the document included, so the root has depth 1; the
    // depth and element limits are checked before any attribute is read.
    m_count.Depth = std::max(m_count.Depth, qint64(m_open.size()));
    if (m_count.Depth > m_limits.Depth)
        return Exceed(eXmlFault::Depth);
    if (++m_count.Elements > m_limits.Elements)
        return Exceed(eXmlFault::Elements);
    if (!Attributes(element))
        return false;
    // Appended after its attributes, because the node is copied into m_nodes with B already
    // filled; only an element that is not empty becomes the innermost open node.
    const uint32_t index = Append(element);
    if (At("/>")) {
        i += 2;
    } else {
        ++i;
        m_open.push_back({index, 0});
    }
    return true;
}

bool TXmlParser::EndTag()
{
    // At "</".
    i += 2;
    TSpan name;
    if (!Name(name))
        return false;
    SkipSpace();
    if (!At(">"))
        return Fail("Expected '>'");
    // The end tag is compared with the innermost open element; white space is allowed before its
    // '>'.
    if (!Same(name, m_tree.m_nodes[m_open.back().Node].A))
        return Fail("Opening and ending tag mismatch");
    ++i;
    m_open.pop_back();
    return true;
}

bool TXmlParser::Parse()
{
    // A declaration is read only at the first byte and only when white space follows "<?xml".
    if (At("<?xml") && n > 5 && IsSpace(p[5])) {
        if (!Declaration())
            return false;
        m_tree.m_declaration = true;
    }
    if (!Misc())
        return false;
    // After the leading misc, the root start tag must come next.
    if (i >= n || p[i] != '<' || At("</") || At("<!"))
        return Fail(i >= n ? "Premature end of document" : "Start tag expected");
    if (!StartTag())
        return false;
    while (m_open.size() > 1) {
        if (i >= n)
            return Fail("Premature end of document");
        TSpan a;
        if (p[i] != '<') {
            bool blank = true;
            // Blank text is not stored, so white space between elements leaves no node.
            if (!CharData(0, a, blank) || (!blank && !Other(TXmlTree::Text, a)))
                return false;
        } else if (At("</")) {
            if (!EndTag())
                return false;
        } else if (At("<!--")) {
            if (!Comment())
                return false;
        } else if (At("<?")) {
            if (!Instruction())
                return false;
        } else if (At("<![CDATA[")) {
            // CDATA content is taken as it stands, except that Until turns its line ends into LF.
            i += 9;
            if (!Until("]]>", a) || !Other(TXmlTree::CData, a))
                return false;
        } else if (At("<!")) {
            return Fail(At("<!DOCTYPE") ? "Document type declarations are not read" : "Unexpected '<!'");
        } else if (!StartTag()) {
            return false;
        }
    }
    if (!Misc())
        return false;
    // After the root closes, only white space, comments and instructions may follow.
    return i >= n || Fail("Extra content at the end of the document");
}

TXmlReadResult TXmlTree::Read(const QByteArray &bytes, const TXmlLimits &limits)
{
    Clear();
    TXmlReadResult result;
    // The byte limit is checked on the raw bytes, before any decoding; then Count stays at its
    // defaults.
    if (bytes.size() > limits.Bytes) {
        result.Fault = eXmlFault::Bytes;
    } else if (!Utf8Text(bytes, m_text, result.Error)) {
        result.Fault = eXmlFault::NotWellFormed;
    } else {
        // Node 0 is the document, which the parser's first open entry refers to.
        m_nodes.push_back({});
        TXmlParser parser(*this, limits, result);
        parser.Parse();
        result.Count.Bytes = qint64(parser.Position());
    }
    // On any fault the tree is cleared, so a partial tree is never left readable, while the counts
    // are still returned and observed.
    if (result.Fault != eXmlFault::None)
        Clear();
    if (Observer())
        Observer()(result.Count);
    return result;
}

void TXmlTree::Clear()
{
    m_text.clear();
    m_made.clear();
    m_nodes.clear();
    m_attributes.clear();
    m_declaration = false;
}

QUtf8StringView TXmlTree::View(TSpan span) const
{
    // The Made bit selects m_made and is masked off to give the offset.
    const QByteArray &from = span.Start & Made ? m_made : m_text;
    return QUtf8StringView(from.constData() + (span.Start & ~Made), qsizetype(span.Length));
}

TXmlElement TXmlTree::documentElement() const
{
    // The first element among the document's children; comments and instructions before it are
    // passed over.
    for (TXmlNode node = firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isElement())
            return node.toElement();
    return {};
}

TXmlNode TXmlTree::firstChild() const
{
    return m_nodes.empty() || !m_nodes[0].FirstChild ? TXmlNode() : TXmlNode(this, m_nodes[0].FirstChild);
}

bool TXmlNode::isElement() const
{
    return m_tree && m_tree->m_nodes[m_index].Kind == TXmlTree::Element;
}

bool TXmlNode::isText() const
{
    // CDATA sections count as text too.
    return m_tree && (m_tree->m_nodes[m_index].Kind == TXmlTree::Text || isCDATASection());
}

bool TXmlNode::isCDATASection() const
{
    return m_tree && m_tree->m_nodes[m_index].Kind == TXmlTree::CData;
}

bool TXmlNode::isComment() const
{
    return m_tree && m_tree->m_nodes[m_index].Kind == TXmlTree::Comment;
}

bool TXmlNode::isProcessingInstruction() const
{
    return m_tree && m_tree->m_nodes[m_index].Kind == TXmlTree::Instruction;
}

QString TXmlNode::nodeName() const
{
    // The element's name or the instruction's target; text and comment nodes have no name.
    return isElement() || isProcessingInstruction() ? m_tree->String(m_tree->m_nodes[m_index].A) : QString();
}

QString TXmlNode::nodeValue() const
{
    if (!m_tree || isElement())
        return {};
    const TXmlTree::TNode &node = m_tree->m_nodes[m_index];
    // An instruction's value is its data; other nodes keep their value in A.
    return m_tree->String(node.Kind == TXmlTree::Instruction ? node.B : node.A);
}

TXmlNode TXmlNode::firstChild() const
{
    // Only elements have children.
    return isElement() && m_tree->m_nodes[m_index].FirstChild
               ? TXmlNode(m_tree, m_tree->m_nodes[m_index].FirstChild)
               : TXmlNode();
}

TXmlNode TXmlNode::nextSibling() const
{
    return m_tree && m_tree->m_nodes[m_index].Next ? TXmlNode(m_tree, m_tree->m_nodes[m_index].Next)
                                                   : TXmlNode();
}

bool TXmlNode::IsElementNamed(QAnyStringView name) const
{
    // An empty name matches every element.
    return isElement() && (name.isEmpty() || SameName(m_tree->View(m_tree->m_nodes[m_index].A), name));
}

TXmlElement TXmlNode::toElement() const
{
    return isElement() ? TXmlElement(m_tree, m_index) : TXmlElement();
}

int TXmlElement::attributeCount() const
{
    return isElement() ? int(m_tree->m_nodes[m_index].B.Length) : 0;
}

uint32_t TXmlElement::AttributeIndex(int i) const
{
    // i must lie in [0, attributeCount()); it is not checked.
    return m_tree->m_nodes[m_index].B.Start + uint32_t(i);
}

QString TXmlElement::attributeName(int i) const
{
    return m_tree->String(m_tree->m_attributes[AttributeIndex(i)].Name);
}

QString TXmlElement::attributeValue(int i) const
{
    return m_tree->String(m_tree->m_attributes[AttributeIndex(i)].Value);
}

int TXmlElement::Find(QAnyStringView name) const
{
    if (!isElement())
        return -1;
    const TXmlTree::TNode &node = m_tree->m_nodes[m_index];
    // Linear and first-match; the parser refuses duplicate names, so at most one can match.
    for (uint32_t i = 0; i < node.B.Length; ++i)
        if (SameName(m_tree->View(m_tree->m_attributes[node.B.Start + i].Name), name))
            return int(i);
    return -1;
}

bool TXmlElement::hasAttribute(QAnyStringView name) const
{
    return Find(name) >= 0;
}

QString TXmlElement::attribute(QAnyStringView name, const QString &fallback) const
{
    const int at = Find(name);
    // The fallback is given only for a missing attribute; one present with an empty value returns
    // an empty string.
    return at < 0 ? fallback : attributeValue(at);
}

TXmlElement TXmlElement::firstChildElement(QAnyStringView name) const
{
    for (TXmlNode node = firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.IsElementNamed(name))
            return node.toElement();
    return {};
}

TXmlElement TXmlElement::nextSiblingElement(QAnyStringView name) const
{
    for (TXmlNode node = nextSibling(); !node.isNull(); node = node.nextSibling())
        if (node.IsElementNamed(name))
            return node.toElement();
    return {};
}

QString TXmlElement::text() const
{
    QString text;
    // Walked, not recursed: the nesting is the file's.
    std::vector<TXmlNode> below;
    // Depth-first in document order: below holds the elements whose next sibling is where the walk
    // resumes. Text and CDATA of every descendant are joined, and comments and instructions add
    // nothing. For <a>x<b>y</b>z</a> the result is "xyz".
    for (TXmlNode node = firstChild(); !node.isNull() || !below.empty();) {
        if (node.isNull()) {
            node = below.back().nextSibling();
            below.pop_back();
            continue;
        }
        if (node.isText())
            text += node.nodeValue();
        if (node.isElement() && !node.firstChild().isNull()) {
            below.push_back(node);
            node = node.firstChild();
        } else {
            node = node.nextSibling();
        }
    }
    return text;
}

void SetXmlReadObserver(std::function<void(const TXmlCount &)> observer)
{
    // Replaces any earlier observer; an empty function stops the reports.
    Observer() = std::move(observer);
}
