#include "core/Uxmlfile.h"

#include "core/Ulngmessages.h"
#include "platform/TSafeSave.h"
#include "platform/TWorkCount.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cerrno>
#include <new>

namespace {
constexpr int MsgTooLarge = 353;
constexpr int MsgTooDeep = 354;
constexpr int MsgTooManyElements = 355;

TXmlLoadResult Damaged(const QString &why)
{
    return {eXmlLoad::Damaged, why};
}

// The document's reader costs time with the square of the nesting, and a file may ask for more
// elements than memory holds: the bounds are checked by a reader that costs neither, before the
// document is built. False, with the reason, past a bound.
bool WithinBounds(const QByteArray &bytes, QString &why, bool &utf8)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    qint64 elements = 0;
    utf8 = true;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartDocument) {
            const QStringView encoding = reader.documentEncoding();
            utf8 = encoding.isEmpty() || encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
        } else if (token == QXmlStreamReader::StartElement) {
            if (++depth > XmlBounds::MaxDepth) {
                why = FormatMessage(MsgTooDeep, XmlBounds::MaxDepth);
                return false;
            }
            if (++elements > XmlBounds::MaxElements) {
                why = FormatMessage(MsgTooManyElements, XmlBounds::MaxElements);
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A file that is not well-formed is reported by the document's own reader.
    return true;
}

bool ReadDocument(QDomDocument &doc, const QByteArray &bytes, QString &message, int &line, int &column)
{
    CountWork(eWork::DocumentBytesParsed, bytes.size());
    return doc.setContent(bytes, &message, &line, &column);
}
} // namespace

TXmlLoadResult ParseXml(const QByteArray &bytes, QDomDocument &doc)
{
    if (bytes.size() > XmlBounds::MaxFileSize)
        return Damaged(FormatMessage(MsgTooLarge, int(XmlBounds::MaxFileSize >> 20)));
    try {
        QString why;
        bool utf8 = true;
        if (!WithinBounds(bytes, why, utf8))
            return Damaged(why);
        QString message;
        int line = 0, column = 0;
        if (!ReadDocument(doc, bytes, message, line, column))
            return Damaged(QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column));
        // The program writes its files in UTF-8. Another encoding may decode to characters that
        // XML does not allow (a lone surrogate of UTF-7, say): a document that would not read
        // again once written is refused now, not found damaged at the next start.
        QDomDocument again;
        if (!utf8 && !ReadDocument(again, XmlFileBytes(doc), message, line, column)) {
            doc = QDomDocument();
            return Damaged(QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column));
        }
    } catch (const std::bad_alloc &) {
        doc = QDomDocument();
        return Damaged(SystemErrorText(ENOMEM));
    }
    if (doc.documentElement().isNull())
        return Damaged(QStringLiteral("no root element"));
    return {eXmlLoad::Loaded, {}};
}

TXmlLoadResult LoadXmlFile(const QString &path, QDomDocument &doc)
{
    QFile file(path);
    if (!file.exists())
        return {eXmlLoad::Missing, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {eXmlLoad::Unreadable, file.errorString()};
    // Never more than one byte past the bound, whatever the file says its size is.
    const qint64 limit = XmlBounds::MaxFileSize + 1;
    if (file.size() >= limit)
        return Damaged(FormatMessage(MsgTooLarge, int(XmlBounds::MaxFileSize >> 20)));
    const QByteArray bytes = file.read(limit);
    CountWork(eWork::FileBytesRead, bytes.size());
    if (file.error() != QFileDevice::NoError)
        return {eXmlLoad::Unreadable, file.errorString()};
    return ParseXml(bytes, doc);
}

namespace {
// The attributes of the program's elements in the order their files list them; others follow
// in alphabetical order. The document keeps attributes in a hash, whose order differs from run
// to run, so the file is written from this order.
const QStringList AttributeOrder = {
    QStringLiteral("ver"),
    QStringLiteral("Name"),
    QStringLiteral("Adress"),
    QStringLiteral("IP"),
    QStringLiteral("Port"),
    QStringLiteral("x"),
    QStringLiteral("y"),
    QStringLiteral("Width"),
    QStringLiteral("Height"),
    QStringLiteral("DisplayType"),
    QStringLiteral("BoardType"),
    QStringLiteral("Mode"),
    QStringLiteral("Checked"),
    QStringLiteral("BrightnessForAllDays"),
    QStringLiteral("Bright_xA"),
    QStringLiteral("Bright_xB"),
    QStringLiteral("Bright_yA"),
    QStringLiteral("Bright_yB"),
    QStringLiteral("ShowFrame"),
    QStringLiteral("Color"),
    QStringLiteral("FrameColor"),
    QStringLiteral("BodyColor"),
    QStringLiteral("HourColor"),
    QStringLiteral("MinuteColor"),
    QStringLiteral("SecondColor"),
    QStringLiteral("BodyTransparency"),
    QStringLiteral("Opacity"),
    QStringLiteral("Type"),
    QStringLiteral("Color1"),
    QStringLiteral("Color2"),
    QStringLiteral("GradientDirection"),
    QStringLiteral("Color3"),
    QStringLiteral("PictureDisplayMode"),
    QStringLiteral("PicturePath"),
    QStringLiteral("PictureBackground"),
};

QStringList OrderedAttributeNames(const QDomElement &element)
{
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    const auto rank = [](const QString &name) {
        const qsizetype at = AttributeOrder.indexOf(name);
        return at < 0 ? AttributeOrder.size() : at;
    };
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    return names;
}

void WriteStartElement(QXmlStreamWriter &out, const QDomElement &element)
{
    out.writeStartElement(element.tagName());
    for (const QString &name : OrderedAttributeNames(element))
        out.writeAttribute(name, element.attribute(name));
}

void WriteLeaf(QXmlStreamWriter &out, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::TextNode:
        out.writeCharacters(node.nodeValue());
        break;
    case QDomNode::CDATASectionNode:
        out.writeCDATA(node.nodeValue());
        break;
    case QDomNode::CommentNode:
        out.writeComment(node.nodeValue());
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out.writeProcessingInstruction(pi.target(), pi.data());
        break;
    }
    default:
        break;
    }
}

// The node, its following siblings and everything below them, in document order. Walked, not
// recursed, so no nesting of a document can exhaust the stack.
void WriteNodes(QXmlStreamWriter &out, QDomNode node)
{
    const QDomNode top = node.parentNode();
    while (!node.isNull()) {
        if (node.isElement()) {
            WriteStartElement(out, node.toElement());
            if (node.hasChildNodes()) {
                node = node.firstChild();
                continue;
            }
            out.writeEndElement();
        } else {
            WriteLeaf(out, node);
        }
        // Up to the nearest node with a next sibling, closing each element left behind.
        while (node.nextSibling().isNull()) {
            node = node.parentNode();
            if (node.isNull() || node == top)
                return;
            out.writeEndElement();
        }
        node = node.nextSibling();
    }
}
} // namespace

QByteArray XmlFileBytes(const QDomDocument &doc)
{
    QDomNode node = doc.firstChild();
    QByteArray declaration;
    // The declaration as the program writes it, however a file that was read spelt it.
    if (node.isProcessingInstruction() && node.toProcessingInstruction().target() == QLatin1String("xml")) {
        declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
        node = node.nextSibling();
    }
    QByteArray body;
    QXmlStreamWriter out(&body);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(2);
    WriteNodes(out, node);
    return declaration + (declaration.isEmpty() || body.startsWith('\n') ? "" : "\n") + body + '\n';
}

bool SaveXmlFile(const QString &path, const QDomDocument &doc, QString *error)
{
    QString reason;
    if (SaveFileSafely(path, XmlFileBytes(doc), reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

namespace {
QString AsideName(const QString &path, int n)
{
    return path + QStringLiteral(".damaged") + (n > 0 ? QString::number(n) : QString());
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TKeptFile KeepDamagedFile(const QString &path)
{
    int n = 0;
    while (QFileInfo::exists(AsideName(path, n)))
        ++n;
    TKeptFile kept{AsideName(path, n), {}};
    RenameSafely(path, kept.Name, kept.Error);
    return kept;
}

TKeptFile KeepCopyOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {path, file.errorString()};
    const QByteArray bytes = file.readAll();
    int n = 0;
    for (; QFileInfo::exists(AsideName(path, n)); ++n)
        if (Contents(AsideName(path, n)) == bytes)
            return {AsideName(path, n), {}};
    TKeptFile kept{AsideName(path, n), {}};
    SaveFileSafely(kept.Name, bytes, kept.Error);
    return kept;
}

QDomDocument NewXmlDocument()
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    return doc;
}

namespace Xml {
QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QDomElement FindOrAddChild(QDomNode parent, const QString &name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) {
        QDomDocument doc = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
        child = doc.createElement(name);
        parent.appendChild(child);
    }
    return child;
}

bool ReadInt(const QDomElement &element, const QString &name, int64_t min, int64_t max, int64_t &value)
{
    if (!element.hasAttribute(name))
        return false;
    bool ok = false;
    const qlonglong v = element.attribute(name).trimmed().toLongLong(&ok, 10);
    if (!ok || v < min || v > max)
        return false;
    value = v;
    return true;
}

bool ParseBool(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("false")) {
        value = t == QLatin1String("true");
        return true;
    }
    return false;
}

bool ReadBool(const QDomElement &element, const QString &name, bool &value)
{
    return element.hasAttribute(name) && ParseBool(element.attribute(name), value);
}

void SetText(QDomElement element, const QString &text)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(element.ownerDocument().createTextNode(text));
}

bool ReadKind(const QDomElement &element, const QString &name, int last, uint8_t &value)
{
    int64_t v = 0;
    if (!ReadInt(element, name, -1, last, v))
        return false;
    value = v < 0 ? 255 : static_cast<uint8_t>(v);
    return true;
}

QString KindText(uint8_t value)
{
    return QString::number(static_cast<int8_t>(value));
}
} // namespace Xml
