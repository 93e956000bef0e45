#include "devices/Uaddresschecks.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <boost/tokenizer.hpp>
#include <string>

bool IsValidHostName(const QString &text)
{
    static const boost::regex label("[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
                                    "(\\.[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*");
    const std::string name = text.toStdString();
    if (name.size() > 253 || !boost::regex_match(name, label))
        return false;
    const std::string last = name.substr(name.find_last_of('.') + 1);
    return !std::all_of(last.begin(), last.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool StrToIPv4(const QString &text, std::array<uint8_t, 4> &out)
{
    const std::string dotted = text.toStdString();
    if (std::count(dotted.begin(), dotted.end(), '.') != 3)
        return false;
    using TTokenizer = boost::tokenizer<boost::char_separator<char>>;
    const TTokenizer pieces(dotted, boost::char_separator<char>("."));
    std::array<uint8_t, 4> numbers{};
    size_t taken = 0;
    for (const std::string &piece : pieces) {
        const bool digits =
            !piece.empty() && piece.size() <= 3 &&
            std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (taken == numbers.size() || !digits || (piece.size() > 1 && piece[0] == '0'))
            return false;
        const int value = std::stoi(piece);
        if (value > 255)
            return false;
        numbers[taken++] = uint8_t(value);
    }
    if (taken != numbers.size())
        return false;
    out = numbers;
    return true;
}
