#include "core/Uxmlfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>

TXmlLoadResult LoadXmlFile(const QString &path, QDomDocument &doc)
{
    QFile file(path);
    if (!file.exists())
        return {eXmlLoad::Missing, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {eXmlLoad::Unreadable, file.errorString()};
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(&file, &message, &line, &column))
        return {eXmlLoad::Damaged, QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column)};
    if (doc.documentElement().isNull())
        return {eXmlLoad::Damaged, QStringLiteral("no root element")};
    return {eXmlLoad::Loaded, {}};
}

namespace {
// The attributes of the program's elements in the order their files list them; others follow
// in alphabetical order. The document keeps attributes in a hash, whose order differs from run
// to run, so the file is written from this order.
const QStringList AttributeOrder = {
    QStringLiteral("ver"),          QStringLiteral("Name"),
    QStringLiteral("Adress"),       QStringLiteral("IP"),
    QStringLiteral("Port"),         QStringLiteral("x"),
    QStringLiteral("y"),            QStringLiteral("Width"),
    QStringLiteral("Height"),       QStringLiteral("DisplayType"),
    QStringLiteral("BoardType"),    QStringLiteral("Mode"),
    QStringLiteral("Checked"),      QStringLiteral("BrightnessForAllDays"),
    QStringLiteral("Bright_xA"),    QStringLiteral("Bright_xB"),
    QStringLiteral("Bright_yA"),    QStringLiteral("Bright_yB"),
    QStringLiteral("ShowFrame"),    QStringLiteral("Color"),
    QStringLiteral("FrameColor"),   QStringLiteral("BodyColor"),
    QStringLiteral("HourColor"),    QStringLiteral("MinuteColor"),
    QStringLiteral("SecondColor"),  QStringLiteral("BodyTransparency"),
    QStringLiteral("Opacity"),      QStringLiteral("Type"),
    QStringLiteral("Color1"),       QStringLiteral("Color2"),
    QStringLiteral("GradientDirection"), QStringLiteral("Color3"),
    QStringLiteral("PictureDisplayMode"), QStringLiteral("PicturePath"),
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

void WriteNode(QXmlStreamWriter &out, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement element = node.toElement();
        out.writeStartElement(element.tagName());
        for (const QString &name : OrderedAttributeNames(element))
            out.writeAttribute(name, element.attribute(name));
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            WriteNode(out, child);
        out.writeEndElement();
        break;
    }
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
    for (; !node.isNull(); node = node.nextSibling())
        WriteNode(out, node);
    return declaration + (declaration.isEmpty() || body.startsWith('\n') ? "" : "\n") + body + '\n';
}

bool SaveXmlFile(const QString &path, const QDomDocument &doc, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = XmlFileBytes(doc);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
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

QString KeepDamagedFile(const QString &path)
{
    int n = 0;
    while (QFileInfo::exists(AsideName(path, n)))
        ++n;
    return QFile::rename(path, AsideName(path, n)) ? AsideName(path, n) : QString();
}

QString KeepCopyOfFile(const QString &path)
{
    const QByteArray bytes = Contents(path);
    int n = 0;
    for (; QFileInfo::exists(AsideName(path, n)); ++n)
        if (Contents(AsideName(path, n)) == bytes)
            return AsideName(path, n);
    return QFile::copy(path, AsideName(path, n)) ? AsideName(path, n) : QString();
}

QDomDocument NewXmlDocument()
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    return doc;
}

namespace Xml {
QString BoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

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

QString KindText(uint8_t value) { return QString::number(static_cast<int8_t>(value)); }
} // namespace Xml
