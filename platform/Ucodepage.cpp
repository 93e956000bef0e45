#include "platform/Ucodepage.h"

#include <QList>
#include <QtEndian>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {
// One handle per call: iconv handles keep shift state and must not be shared between threads.
class TIconv
{
public:
    TIconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~TIconv()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    TIconv(const TIconv &) = delete;
    TIconv &operator=(const TIconv &) = delete;
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return m_cd; }

private:
    iconv_t m_cd;
};
} // namespace

QByteArray ToDeviceCodePage(const QString &text)
{
    // Code points in a fixed width, so an unmappable one is skipped by exactly four bytes.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray out(ucs4.size(), '?');
    if (ucs4.isEmpty())
        return out;
    std::vector<char32_t> units(ucs4.begin(), ucs4.end());
    for (char32_t &u : units)
        u = qToLittleEndian(u);

    TIconv cd("WINDOWS-1250", "UTF-32LE");
    if (!cd.Ok())
        return out;
    char *in = reinterpret_cast<char *>(units.data());
    size_t inLeft = units.size() * sizeof(char32_t);
    char *dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd.Handle(), &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ || dstLeft == 0)
            break;
        *dst++ = '?';
        --dstLeft;
        in += sizeof(char32_t);
        inLeft -= sizeof(char32_t);
    }
    // One byte per code point: whatever a failed call left unconverted stays '?'.
    return out;
}
