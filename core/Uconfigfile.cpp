#include "core/Uconfigfile.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utappsettings.h"
#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "core/Uxmlfile.h"

#include <utility>

namespace {
constexpr int LastDisplayType = edtCrossDouble;
constexpr int LastBoardType = BoardTypeCount - 1;

// The display record's rule, so a damaged file cannot make the program allocate wildly.
bool SizeAllowed(int64_t width, int64_t height, uint8_t boardType)
{
    TPX5Display display;
    display.BoardType = boardType;
    return display.SizeAllowed(int(width), int(height));
}
} // namespace

void WriteConfig(QDomDocument &doc, const QString &version, const TComposition &composition,
                 const TAppSettings &settings)
{
    const QString rootTag = QString::fromLatin1(Identity::XmlRootTag);
    // A second root would make the file unreadable; a foreign root is taken over instead.
    if (!doc.documentElement().isNull() && doc.documentElement().tagName() != rootTag)
        doc.documentElement().setTagName(rootTag);
    QDomElement root = Xml::FindOrAddChild(doc, rootTag);
    root.setAttribute(QStringLiteral("ver"), version);

    QDomElement defaults = Xml::FindOrAddChild(root, QStringLiteral("DefaultSettings"));
    const TSizeHelper &size = composition.Size;
    defaults.setAttribute(QStringLiteral("Width"), QString::number(size.Width));
    defaults.setAttribute(QStringLiteral("Height"), QString::number(size.Height));
    defaults.setAttribute(QStringLiteral("DisplayType"), Xml::KindText(size.DisplayType));
    defaults.setAttribute(QStringLiteral("BoardType"), Xml::KindText(size.BoardType));
    defaults.setAttribute(QStringLiteral("Mode"), QString::number(composition.Mode));

    QDomElement app = Xml::FindOrAddChild(root, QStringLiteral("AppSettings"));
    settings.SaveToXML(app);
}

bool ReadConfig(const QDomDocument &doc, TComposition &composition, TAppSettings &settings, bool *readWhole)
{
    const QDomElement root = doc.documentElement();
    bool configured = false, impossible = false;
    const QDomElement defaults = root.firstChildElement(QStringLiteral("DefaultSettings"));
    int64_t width = 0, height = 0, mode = 0;
    uint8_t displayType = 255, boardType = 255;
    if (!defaults.isNull()) {
        const std::pair<const char *, bool> read[] = {
            {"Width", Xml::ReadInt(defaults, QStringLiteral("Width"), 1, TPX5Display::MaxModules, width)},
            {"Height", Xml::ReadInt(defaults, QStringLiteral("Height"), 1, TPX5Display::MaxModules, height)},
            {"DisplayType",
             Xml::ReadKind(defaults, QStringLiteral("DisplayType"), LastDisplayType, displayType)},
            {"BoardType", Xml::ReadKind(defaults, QStringLiteral("BoardType"), LastBoardType, boardType)},
            {"Mode", Xml::ReadInt(defaults, QStringLiteral("Mode"), 0, CompositionModeCount - 1, mode)},
        };
        bool complete = true;
        for (const auto &[name, ok] : read) {
            complete = complete && ok;
            // A missing setting is an unconfigured program; one that is there but cannot be
            // taken is a damaged file.
            impossible = impossible || (!ok && defaults.hasAttribute(QString::fromLatin1(name)));
        }
        // A size without a display kind or a module type is what an unconfigured run leaves.
        if (complete && displayType != edtNone && boardType != ebtNone) {
            if (SizeAllowed(width, height, boardType)) {
                // Taking the stored mode is no edit of the operator's, so it must not ask to save.
                composition.AssignMode(static_cast<uint8_t>(mode));
                composition.SetDisplaySettings(int(width), int(height), displayType, boardType);
                configured = true;
            } else {
                impossible = true;
            }
        }
    }
    if (readWhole)
        *readWhole = !impossible;
    const QDomElement app = root.firstChildElement(QStringLiteral("AppSettings"));
    if (!app.isNull())
        settings.LoadFromXML(app);
    return configured;
}
