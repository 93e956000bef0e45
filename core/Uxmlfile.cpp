#include "core/Uxmlfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool SaveXmlFile(const QString &path, const QDomDocument &doc, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = doc.toByteArray(2);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

QString KeepDamagedFile(const QString &path)
{
    QString target = path + QStringLiteral(".damaged");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged") + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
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
