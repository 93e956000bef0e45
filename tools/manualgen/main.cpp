// Lays out each manual/manual_<code>.html as "TVX Pixmere <code>.pdf" beside it: A4 pages with
// margins, the text in DejaVu Sans so that every language's letters are there.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char **argv)
{
    // Qt needs a QGuiApplication for fonts before the document and the PDF writer use them.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: px5_manualgen <manual folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList manuals = folder.entryList({QStringLiteral("manual_*.html")}, QDir::Files);
    if (manuals.isEmpty()) {
        std::fprintf(stderr, "no manual_*.html in %s\n", argv[1]);
        return 1;
    }
    // The first unreadable manual ends the run with 1; the PDFs written before it stay.
    for (const QString &name : manuals) {
        QFile source(folder.filePath(name));
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(source.fileName()));
            return 1;
        }
        // Drops the 7 characters of "manual_" and the 5 of ".html": "manual_de.html" has 14, so
        // mid(7, 2) gives "de".
        const QString code = name.mid(7, name.size() - 12);
        const QString pdf = folder.filePath(QStringLiteral("TVX Pixmere %1.pdf").arg(code));
        QPdfWriter writer(pdf);
        writer.setTitle(QStringLiteral("TVX Pixmere 5"));
        writer.setCreator(QStringLiteral("TVX Pixmere 5"));
        // Portrait A4 with 20 mm margins on each side.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        writer.setResolution(300);
        QTextDocument document;
        // Set before the HTML, so text without a font of its own is laid out in DejaVu Sans.
        document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        document.setHtml(QString::fromUtf8(source.readAll()));
        document.print(&writer);
        // Each written PDF's path goes to standard output.
        std::printf("%s\n", qPrintable(pdf));
    }
    return 0;
}
