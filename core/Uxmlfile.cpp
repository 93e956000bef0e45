/*
 * Loads, checks, writes and sets aside the program's XML files. Reading always goes through
 * TXmlTree: record files are bounded by XmlBounds::Records and settings files by
 * XmlBounds::Settings. The settings path then copies the tree into a QDomDocument and refuses any
 * document whose written bytes would not read back within the same bounds. Writing walks a
 * QDomDocument without recursion, with a fixed declaration and a fixed attribute order, so equal
 * documents give equal bytes on every run. KeepDamagedFile and KeepCopyOfFile put a file aside
 * under the first free or matching .damaged name.
 */
#include "core/Uxmlfile.h"

#include "core/Ulngmessages.h"
#include "platform/TSafeSave.h"
#include "platform/TWorkCount.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cerrno>
#include <new>

namespace {
// Indexes into the message table for FormatMessage; each message is given the limit that was
// exceeded.
constexpr int MsgTooLarge = 353;
constexpr int MsgTooDeep = 354;
constexpr int MsgTooManyElements = 355;
constexpr int MsgTooManyAttributes = 450;
constexpr int MsgTooManyOnOneElement = 451;
constexpr int MsgTooManyOtherNodes = 452;
constexpr int MsgWouldNotReadAgain = 453;

TXmlLoadResult Damaged(const QString &why)
{
    return {eXmlLoad::Damaged, why};
}

// The reason a reading gives; empty when it read.
QString Reason(const TXmlReadResult &read, const TXmlLimits &limits)
{
    switch (read.Fault) {
    case eXmlFault::None:
        return {};
    case eXmlFault::Bytes:
        // The byte limit is shown in whole mebibytes, rounded down: a limit of 5 MiB plus one byte
        // shows as 5.
        return FormatMessage(MsgTooLarge, int(limits.Bytes >> 20));
    case eXmlFault::Depth:
        return FormatMessage(MsgTooDeep, limits.Depth);
    case eXmlFault::Elements:
        return FormatMessage(MsgTooManyElements, int(limits.Elements));
    case eXmlFault::OtherNodes:
        return FormatMessage(MsgTooManyOtherNodes, int(limits.OtherNodes));
    case eXmlFault::Attributes:
        return FormatMessage(MsgTooManyAttributes, int(limits.Attributes));
    case eXmlFault::AttributesPerElement:
        return FormatMessage(MsgTooManyOnOneElement, int(limits.AttributesPerElement));
    case eXmlFault::NotWellFormed:
        break;
    }
    // A text parse error, and any fault not listed above, reports the reader's own error text.
    return read.Error;
}

// Qt's document of what the tree holds, node for node.
void BuildDocument(const TXmlTree &tree, QDomDocument &doc)
{
    // Reset first so nothing of a previous document survives, whether or not a declaration is
    // added.
    doc = QDomDocument();
    // The declaration as a processing instruction, as Qt's reader gives it; the text is in UTF-8 now.
    if (tree.HasDeclaration())
        doc = NewXmlDocument();
    // Walked, not recursed: each entry is the next node to copy and the node to copy it into, none
    // for the document, which is made with its first node.
    std::vector<std::pair<TXmlNode, QDomNode>> pending{{tree.firstChild(), QDomNode()}};
    while (!pending.empty()) {
        const TXmlNode node = pending.back().first;
        QDomNode parent = pending.back().second;
        // A null node ends one level's run of siblings. Popping it returns the walk to the level
        // above.
        if (node.isNull()) {
            pending.pop_back();
            continue;
        }
        // The entry moves on to the sibling before the children are pushed. When the children's
        // entry is popped, the walk resumes at that sibling, which keeps document order.
        pending.back().first = node.nextSibling();
        QDomNode made;
        if (node.isElement()) {
            const TXmlElement element = node.toElement();
            QDomElement e = doc.createElement(element.tagName());
            for (int i = 0; i < element.attributeCount(); ++i)
                e.setAttribute(element.attributeName(i), element.attributeValue(i));
            made = e;
        } else if (node.isCDATASection()) {
            made = doc.createCDATASection(node.nodeValue());
        } else if (node.isText()) {
            made = doc.createTextNode(node.nodeValue());
        } else if (node.isComment()) {
            made = doc.createComment(node.nodeValue());
        } else {
            made = doc.createProcessingInstruction(node.nodeName(), node.nodeValue());
        }
        // A null parent marks a top-level node, which goes straight into the document.
        if (parent.isNull())
            doc.appendChild(made);
        else
            parent.appendChild(made);
        if (!node.firstChild().isNull())
            pending.emplace_back(node.firstChild(), made);
    }
}

QByteArray ReadBounded(QFile &file, const TXmlLimits &limits, TXmlLoadResult &result)
{
    // Never more than one byte past the bound, whatever the file says its size is.
    const qint64 limit = limits.Bytes + 1;
    // The size test allows exactly limits.Bytes. With a 1 MiB limit, a 1048576-byte file is read
    // and a 1048577-byte one is refused before any read.
    if (file.size() >= limit) {
        result = Damaged(FormatMessage(MsgTooLarge, int(limits.Bytes >> 20)));
        return {};
    }
    const QByteArray bytes = file.read(limit);
    CountWork(eWork::FileBytesRead, bytes.size());
    // A read error replaces the Loaded result, so LoadFile returns it without parsing the bytes
    // read so far.
    if (file.error() != QFileDevice::NoError)
        result = {eXmlLoad::Unreadable, file.errorString()};
    return bytes;
}

template <typename TDocument>
TXmlLoadResult LoadFile(const QString &path, const TXmlLimits &limits, TDocument &doc)
{
    QFile file(path);
    // Missing comes back with no reason text, apart from the Unreadable case below that carries
    // the system's message.
    if (!file.exists())
        return {eXmlLoad::Missing, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {eXmlLoad::Unreadable, file.errorString()};
    TXmlLoadResult result{eXmlLoad::Loaded, {}};
    const QByteArray bytes = ReadBounded(file, limits, result);
    // Only a clean read is parsed; a too-large or unreadable result is returned as it stands.
    return result.Status == eXmlLoad::Loaded ? ParseXml(bytes, doc) : result;
}
} // namespace

TXmlLoadResult ParseXml(const QByteArray &bytes, TXmlTree &tree)
{
    try {
        const TXmlReadResult read = tree.Read(bytes, XmlBounds::Records);
        if (read.Fault != eXmlFault::None)
            return Damaged(Reason(read, XmlBounds::Records));
    } catch (const std::bad_alloc &) {
        // Clear drops whatever the failed read had built, so the caller never sees a partial tree.
        tree.Clear();
        return Damaged(SystemErrorText(ENOMEM));
    }
    return {eXmlLoad::Loaded, {}};
}

TXmlLoadResult ParseXml(const QByteArray &bytes, QDomDocument &doc)
{
    try {
        TXmlTree tree;
        const TXmlReadResult read = tree.Read(bytes, XmlBounds::Settings);
        if (read.Fault != eXmlFault::None)
            return Damaged(Reason(read, XmlBounds::Settings));
        // Counted only after a read without fault.
        CountWork(eWork::DocumentBytesParsed, bytes.size());
        BuildDocument(tree, doc);
        // The file is written back from this document: one that would not read again then is
        // refused now, not found damaged at the next start.
        QString why;
        if (!XmlReadsAgain(XmlFileBytes(doc), XmlBounds::Settings, why)) {
            // The refused document is emptied so the caller cannot go on using it.
            doc = QDomDocument();
            return Damaged(FormatMessageTexts(MsgWouldNotReadAgain, {why}));
        }
    } catch (const std::bad_alloc &) {
        doc = QDomDocument();
        return Damaged(SystemErrorText(ENOMEM));
    }
    return {eXmlLoad::Loaded, {}};
}

TXmlLoadResult LoadXmlFile(const QString &path, QDomDocument &doc)
{
    return LoadFile(path, XmlBounds::Settings, doc);
}

TXmlLoadResult LoadXmlFile(const QString &path, TXmlTree &tree)
{
    return LoadFile(path, XmlBounds::Records, tree);
}

bool XmlReadsAgain(const QByteArray &bytes, const TXmlLimits &limits, QString &why)
{
    TXmlTree tree;
    // Told by the fault, not by the reason's text: before the start loads a language the
    // messages are empty.
    const TXmlReadResult read = tree.Read(bytes, limits);
    // why comes back empty when the read had no fault.
    why = Reason(read, limits);
    return read.Fault == eXmlFault::None;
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
    // Names in AttributeOrder rank by their position. Every other name ranks after all of them, so
    // ties among them fall to the name comparison.
    const auto rank = [](const QString &name) {
        const qsizetype at = AttributeOrder.indexOf(name);
        return at < 0 ? AttributeOrder.size() : at;
    };
    // Example: Alpha, Width, Zed and Name sort as Name, Width, Alpha, Zed. The tie-break compares
    // UTF-16 code units, so upper-case names precede lower-case ones.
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
    // Node types other than text, CDATA, comment and processing instruction are written as
    // nothing.
    default:
        break;
    }
}

// The node, its following siblings and everything below them, in document order. Walked, not
// recursed, so no nesting of a document can exhaust the stack.
void WriteNodes(QXmlStreamWriter &out, QDomNode node)
{
    // Climbing stops at the starting node's parent, so only the start, its following siblings and
    // their subtrees are written.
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
        // The written declaration is always this fixed text, whatever the source document held.
        declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
        node = node.nextSibling();
    }
    QByteArray body;
    QXmlStreamWriter out(&body);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(2);
    WriteNodes(out, node);
    // A newline goes between declaration and body only when the body does not already start with
    // one, and the bytes always end with a newline. An empty document without a declaration gives
    // a single newline.
    return declaration + (declaration.isEmpty() || body.startsWith('\n') ? "" : "\n") + body + '\n';
}

bool SaveXmlFile(const QString &path, const QDomDocument &doc, QString *error)
{
    QString reason;
    if (SaveFileSafely(path, XmlFileBytes(doc), reason))
        return true;
    // The reason is passed back only when the caller gave somewhere to put it.
    if (error)
        *error = reason;
    return false;
}

namespace {
QString AsideName(const QString &path, int n)
{
    // Names run path.damaged, path.damaged1, path.damaged2 and so on.
    return path + QStringLiteral(".damaged") + (n > 0 ? QString::number(n) : QString());
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TKeptFile KeepDamagedFile(const QString &path)
{
    int n = 0;
    while (QFileInfo::exists(AsideName(path, n)))
        ++n;
    // The chosen name is returned even if the rename failed; Error holds whatever RenameSafely put
    // in it.
    TKeptFile kept{AsideName(path, n), {}};
    RenameSafely(path, kept.Name, kept.Error);
    return kept;
}

TKeptFile KeepCopyOfFile(const QString &path)
{
    QFile file(path);
    // When the file itself cannot be read, its own path comes back with the open error.
    if (!file.open(QIODevice::ReadOnly))
        return {path, file.errorString()};
    const QByteArray bytes = file.readAll();
    int n = 0;
    // An existing aside file with identical bytes is returned as it is, and nothing new is
    // written. If .damaged differs and .damaged1 matches, .damaged1 is the answer.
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
    // Only the first child element of that name is looked at. A new one is added only when none
    // exists, and a document node serves as its own owner.
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) {
        QDomDocument doc = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
        child = doc.createElement(name);
        parent.appendChild(child);
    }
    return child;
}

bool ParseInt(const QString &text, int64_t min, int64_t max, int64_t &value)
{
    bool ok = false;
    // Surrounding spaces are allowed and the base is 10, so " 12 " passes and "0x10" fails. A
    // number outside min..max also fails, and value is left as it was on any failure.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < min || v > max)
        return false;
    value = v;
    return true;
}

bool ParseBool(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    // Only the exact lower-case words after trimming pass; "True" and "1" fail and leave value
    // unchanged.
    if (t == QLatin1String("true") || t == QLatin1String("false")) {
        value = t == QLatin1String("true");
        return true;
    }
    return false;
}

void SetText(QDomElement element, const QString &text)
{
    // Every child is removed first, so the element ends with exactly one text node, even for empty
    // text.
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(element.ownerDocument().createTextNode(text));
}

QString KindText(uint8_t value)
{
    // The byte is read as signed: 255 gives "-1" and 128 gives "-128".
    return QString::number(static_cast<int8_t>(value));
}
} // namespace Xml
