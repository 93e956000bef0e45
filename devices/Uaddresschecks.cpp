/*
 * Checks the address texts typed into the display dialogs. StrToIPv4 reads four dot-separated
 * decimal parts and returns their numbers. IsValidHostName matches labels with a regular
 * expression and refuses names whose last label would read as a number. ConnectableAddress tries
 * the dotted form first, so a dotted text comes back rewritten without leading zeros; any other
 * text is checked as a host name.
 */
#include "devices/Uaddresschecks.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <boost/tokenizer.hpp>
#include <string>

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Not empty, and every character from the given one on of the class.
bool AllOf(const std::string &text, size_t from, bool (*isClass)(char))
{
    // The from < size test makes an empty remainder fail, so "0x" alone is not a hex number and an
    // empty piece is not a number.
    return from < text.size() && std::all_of(text.begin() + long(from), text.end(), isClass);
}
} // namespace

bool IsValidHostName(const QString &text)
{
    static const boost::regex label("[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
                                    "(\\.[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*");
    const std::string name = text.toStdString();
    if (name.size() > 253 || !boost::regex_match(name, label))
        return false;
    // find_last_of gives npos for a name without a dot, and npos + 1 wraps to 0, so last is then
    // the whole name.
    const std::string last = name.substr(name.find_last_of('.') + 1);
    const bool hexNumber =
        last.size() > 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') && AllOf(last, 2, IsHexDigit);
    return !AllOf(last, 0, IsDigit) && !hexNumber;
}

bool StrToIPv4(const QString &text, std::array<uint8_t, 4> &out)
{
    const std::string dotted = text.toStdString();
    // char_separator drops empty pieces, so "1..2.3" has three dots but only three pieces; the
    // count check after the loop refuses it.
    if (std::count(dotted.begin(), dotted.end(), '.') != 3)
        return false;
    using TTokenizer = boost::tokenizer<boost::char_separator<char>>;
    const TTokenizer pieces(dotted, boost::char_separator<char>("."));
    std::array<uint8_t, 4> numbers{};
    size_t taken = 0;
    for (const std::string &piece : pieces) {
        if (taken == numbers.size() || !AllOf(piece, 0, IsDigit))
            return false;
        // significant is the first non-zero digit but at most the last one, so "000" keeps "0" and
        // "011" keeps "11"; more than three digits beyond that are refused before stoi could
        // overflow.
        const size_t significant = std::min(piece.find_first_not_of('0'), piece.size() - 1);
        if (piece.size() - significant > 3)
            return false;
        const int value = std::stoi(piece.substr(significant));
        if (value > 255)
            return false;
        numbers[taken++] = uint8_t(value);
    }
    if (taken != numbers.size())
        return false;
    out = numbers;
    return true;
}

QString ConnectableAddress(const QString &text)
{
    std::array<uint8_t, 4> octets{};
    if (StrToIPv4(text, octets))
        return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
    return IsValidHostName(text) ? text : QString();
}
