/*
 * Reads and writes the display list XML. Each display becomes an element with its connection, size
 * and kinds as attributes, a Boards child with one element per board, and a Brightness child whose
 * text has one letter per hour of the week. Loading checks each attribute against its range and
 * leaves the name of what failed in fault. ReadDisplayList loads each display element into a fresh
 * record, keeps those that read and reports the first few that do not. DisplayListReadWhole checks
 * separately that the root holds nothing but one Displays list.
 */
#include "core/Udisplaylistfile.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Uxmlfile.h"

#include <QDomElement>

namespace {
constexpr int MsgDisplayNotLoaded = 315;
constexpr int MsgNotValid = 316;
// An hour with this value is written as X.
constexpr uint8_t NoBrightness = 255;
constexpr int MaxBrightness = 10;
constexpr int HoursAWeek = 7 * 24;
constexpr int64_t MaxTcpPort = 65535;
// Positions on a two-sided display run across both sides, hence twice one side's limit.
constexpr int64_t MaxBoardPosition = 2 * TPX5Display::MaxBoardsPerSide;

// Accepts digits of either case.
bool IsHexAddress(const QString &text)
{
    if (text.size() != 6)
        return false;
    for (QChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// An element whose children are text only (an empty one included).
bool HoldsTextOnly(const TXmlElement &e)
{
    for (TXmlNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (!n.isText())
            return false;
    return true;
}
// One child per item, named by the stem and the item's position counted from 1.
template <typename T>
void AppendNumbered(QDomElement parent, const QString &stem, const std::vector<T> &items)
{
    // For example, three boards become BD1, BD2 and BD3.
    for (size_t i = 0; i < items.size(); ++i) {
        QDomElement e = parent.ownerDocument().createElement(stem + QString::number(i + 1));
        items[i].SaveToXML(e);
        parent.appendChild(e);
    }
}
} // namespace

bool TBoard::LoadFromXML(const TXmlElement &element)
{
    // All four attributes must be present; Adress may be empty but not missing.
    for (const char *name : {"Adress", "Port", "x", "y"})
        if (!element.hasAttribute(QLatin1String(name)))
            return false;
    const QString adress = element.attribute(QStringLiteral("Adress"));
    // Values are read into a copy, so an element that fails leaves this board unchanged.
    TBoard read;
    // An address is six hexadecimal digits once given; the port one of the controller's eight.
    if ((!adress.isEmpty() && !IsHexAddress(adress)) ||
        !Xml::ReadNumber(element, QStringLiteral("Port"), 0, GlobalDefs::OutputCount - 1, read.Port) ||
        !Xml::ReadNumber(element, QStringLiteral("x"), 0, MaxBoardPosition, read.x) ||
        !Xml::ReadNumber(element, QStringLiteral("y"), 0, MaxBoardPosition, read.y))
        return false;
    read.Adress = adress.toLatin1().toStdString();
    *this = read;
    return true;
}

void TBoard::SaveToXML(QDomElement &element) const
{
    element.setAttribute(QStringLiteral("Adress"), QString::fromStdString(Adress));
    element.setAttribute(QStringLiteral("Port"), QString::number(Port));
    element.setAttribute(QStringLiteral("x"), QString::number(x));
    element.setAttribute(QStringLiteral("y"), QString::number(y));
}

QString BrightnessText(const TPX5Display &display)
{
    QString text;
    // Seven days of 24 hours give 168 letters.
    text.reserve(HoursAWeek);
    for (const auto &day : display.Brightness)
        for (uint8_t b : day)
            text += b == NoBrightness ? QChar('X') : QChar('A' + std::min<int>(b, MaxBrightness));
    return text;
}

void TPX5Display::SaveToXML(QDomElement &element) const
{
    QDomDocument doc = element.ownerDocument();
    element.setAttribute(QStringLiteral("Name"), Name);
    element.setAttribute(QStringLiteral("IP"), IP);
    element.setAttribute(QStringLiteral("Port"), QString::number(Port));
    element.setAttribute(QStringLiteral("Width"), QString::number(Width));
    element.setAttribute(QStringLiteral("Height"), QString::number(Height));
    element.setAttribute(QStringLiteral("DisplayType"), Xml::KindText(DisplayType));
    element.setAttribute(QStringLiteral("BoardType"), Xml::KindText(BoardType));
    element.setAttribute(QStringLiteral("Checked"), Xml::BoolText(Checked));

    // Boards go into an existing Boards child if the element has one; Brightness is always
    // appended as a new child.
    AppendNumbered(Xml::FindOrAddChild(element, QStringLiteral("Boards")), QStringLiteral("BD"), Boards);

    QDomElement bright = doc.createElement(QStringLiteral("Brightness"));
    bright.setAttribute(QStringLiteral("BrightnessForAllDays"), Xml::BoolText(BrightnessForAllDays));
    bright.setAttribute(QStringLiteral("Bright_xA"), QString::number(Bright_xA));
    bright.setAttribute(QStringLiteral("Bright_xB"), QString::number(Bright_xB));
    bright.setAttribute(QStringLiteral("Bright_yA"), QString::number(Bright_yA));
    bright.setAttribute(QStringLiteral("Bright_yB"), QString::number(Bright_yB));
    bright.appendChild(doc.createTextNode(BrightnessText(*this)));
    element.appendChild(bright);
}

// Fields read before a failure stay changed, so a failed load leaves this display partly filled.
// ReadDisplayList uses a fresh record for each element for this reason.
bool TPX5Display::LoadFromXML(const TXmlElement &element, QString *fault, QString *boardCount)
{
    const auto failed = [fault](const QString &what) {
        if (fault)
            *fault = what;
        return false;
    };
    // The name first, so that a display that does not read can still be named.
    Name = element.attribute(QStringLiteral("Name"));
    IP = element.attribute(QStringLiteral("IP"));
    int64_t width = 0, height = 0;
    if (!Xml::ReadNumber(element, QStringLiteral("Port"), 0, MaxTcpPort, Port))
        return failed(QStringLiteral("Port"));
    if (!Xml::ReadInt(element, QStringLiteral("Width"), 1, MaxModules, width))
        return failed(QStringLiteral("Width"));
    if (!Xml::ReadInt(element, QStringLiteral("Height"), 1, MaxModules, height))
        return failed(QStringLiteral("Height"));
    if (!Xml::ReadKind(element, QStringLiteral("DisplayType"), edtCrossDouble, DisplayType))
        return failed(QStringLiteral("DisplayType"));
    if (!Xml::ReadKind(element, QStringLiteral("BoardType"), BoardTypeCount - 1, BoardType))
        return failed(QStringLiteral("BoardType"));
    if (!Xml::ReadBool(element, QStringLiteral("Checked"), Checked))
        return failed(QStringLiteral("Checked"));

    Boards.clear();
    const TXmlElement boards = element.firstChildElement(QStringLiteral("Boards"));
    // The size is checked before anything is allocated for it.
    if (boards.isNull() || !SizeAllowed(int(width), int(height)))
        return failed(QStringLiteral("Boards"));
    std::vector<TXmlElement> boardElements;
    for (TXmlElement e = boards.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        boardElements.push_back(e);
    // The boards of the size are made only when the file holds as many: a display that claims
    // many it does not hold costs no more than its element.
    const TBoardDimensions dims = BoardDimensionsOf(BoardType);
    // For example, a two-sided display of 3 × 2 modules, each 2 boards across and 1 down, claims 2
    // × 2 × 3 × 1 × 2 = 24 board elements.
    const uint64_t claimed = (IsDoubleSided(DisplayType) ? 2u : 1u) * uint64_t(dims.BoardsAcross) *
                             uint64_t(width) * dims.BoardsDown * uint64_t(height);
    if (boardElements.size() != claimed) {
        if (boardCount)
            *boardCount = QStringLiteral("LoadDisplay:: %1 <> %2!\n%3, %4, %5x%6\n%7")
                              .arg(claimed)
                              .arg(boardElements.size())
                              .arg(Name, IP)
                              .arg(width)
                              .arg(height)
                              .arg(BoardTypeName(BoardType));
        return failed(QStringLiteral("Boards"));
    }
    // SetSize creates the boards, and their number must match the claim once more.
    if (!SetSize(int(width), int(height)) || Boards.size() != claimed)
        return failed(QStringLiteral("Boards"));
    // Each board element loads into the board at the same position in the list.
    for (size_t i = 0; i < Boards.size(); ++i)
        if (!Boards[i].LoadFromXML(boardElements[i]))
            return failed(boardElements[i].tagName());

    const TXmlElement bright = element.firstChildElement(QStringLiteral("Brightness"));
    if (bright.isNull() || !HoldsTextOnly(bright))
        return failed(QStringLiteral("Brightness"));
    if (!Xml::ReadBool(bright, QStringLiteral("BrightnessForAllDays"), BrightnessForAllDays))
        return failed(QStringLiteral("Brightness BrightnessForAllDays"));
    for (const auto &[name, value] : {std::pair{"Bright_xA", &Bright_xA}, std::pair{"Bright_xB", &Bright_xB},
                                      std::pair{"Bright_yA", &Bright_yA}, std::pair{"Bright_yB", &Bright_yB}})
        if (!Xml::ReadNumber(bright, QString::fromLatin1(name), 0, 255, *value))
            return failed(QStringLiteral("Brightness ") + QString::fromLatin1(name));
    const QString text = bright.text();
    // The text must be exactly 168 characters; whitespace is not trimmed.
    if (text.size() != HoursAWeek)
        return failed(QStringLiteral("Brightness"));
    for (int i = 0; i < HoursAWeek; ++i) {
        const QChar c = text[i];
        if (c != 'X' && (c < 'A' || c > QChar('A' + MaxBrightness)))
            return failed(QStringLiteral("Brightness"));
        // For example, index 30 is day 1, hour 6, and the letter D stores 3.
        Brightness[size_t(i / 24)][size_t(i % 24)] = c == 'X' ? NoBrightness : uint8_t(c.unicode() - 'A');
    }
    return true;
}

const QString DisplayExportSuffix = QStringLiteral("tvxpx5c");

QString DisplayExportFileName(const QString &chosen)
{
    const QString ending = QLatin1Char('.') + DisplayExportSuffix;
    // A name that already ends in the extension, in any letter case, is kept; otherwise a dot and
    // the extension are appended.
    return chosen.endsWith(ending, Qt::CaseInsensitive) ? chosen : chosen + ending;
}

QDomDocument WriteDisplayList(const QString &version, const std::vector<TPX5Display> &list)
{
    QDomDocument doc = NewXmlDocument();
    QDomElement root = doc.createElement(QString::fromLatin1(Identity::XmlRootTag));
    root.setAttribute(QStringLiteral("ver"), version);
    doc.appendChild(root);
    AppendNumbered(Xml::FindOrAddChild(root, QStringLiteral("Displays")), QStringLiteral("Display"), list);
    return doc;
}

// The list is appended to and never cleared here.
size_t ReadDisplayList(const TXmlTree &doc, std::vector<TPX5Display> &list)
{
    size_t skipped = 0;
    const TXmlElement displays = doc.documentElement().firstChildElement(QStringLiteral("Displays"));
    for (TXmlElement e = displays.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // A display starts from the defaults, so what the element lacks never comes from another.
        TPX5Display display;
        QString fault, boardCount;
        if (display.LoadFromXML(e, &fault, &boardCount)) {
            list.push_back(std::move(display));
            continue;
        }
        // Every failure is counted, but only the first DisplayFaultsShown are shown.
        if (++skipped > DisplayFaultsShown)
            continue;
        if (!boardCount.isEmpty())
            ShowErrorMessage(boardCount);
        // A display without a name is reported by its element's tag name.
        const QString name = display.Name.isEmpty() ? e.tagName() : display.Name;
        ShowErrorMessage(
            FormatMessageTexts(MsgDisplayNotLoaded, {name, FormatMessageTexts(MsgNotValid, {fault})}));
    }
    return skipped;
}

bool DisplayListReadWhole(const TXmlTree &doc)
{
    int lists = 0;
    for (TXmlNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
        // The first Displays element is allowed, and a second one falls through and fails.
        // Whitespace text, comments and processing instructions pass.
        if (n.isElement() && n.nodeName() == QLatin1String("Displays") && ++lists == 1)
            continue;
        if (n.isElement() || n.isCDATASection() || (n.isText() && !n.nodeValue().trimmed().isEmpty()))
            return false;
    }
    return true;
}
