// Arbitrary bytes as displays.xml (or a display export) and as config.xml, read within the bounds
// of the program's XML files: nothing may crash; the reading's work stays in proportion to what
// it counted; what the program's reader takes, Qt's reader takes too; every display that is read
// holds as many boards as its grid, and the list written from them reads back whole as the same
// records; settings that are read write back as a file that reads again, and survive being written
// and read again.

#include "TFuzzSupport.h"
#include "core/Uconfigfile.h"
#include "core/Udisplaylistfile.h"
#include "core/Uglobaldefs.h"
#include "core/Utappsettings.h"
#include "core/Utcomposition.h"
#include "core/Uxmlfile.h"
#include "platform/TXmlTree.h"

#include <QDomDocument>

namespace {
// Every reading of the run's input counted in proportion to its content: the search for an
// attribute given twice makes at most a few comparisons for each attribute.
void CheckTheWork(const TXmlCount &count)
{
    Check(count.NameComparisons <= 8 * count.Attributes);
    Check(count.MostAttributes <= count.Attributes);
}

void ReadAsDisplayList(const QByteArray &bytes)
{
    TXmlTree tree;
    if (ParseXml(bytes, tree).Status != eXmlLoad::Loaded)
        return;
    // A well-formed document, by Qt's reader too (which reads past our bounds, so only this way).
    QDomDocument qt;
    Check(bool(qt.setContent(bytes)));

    std::vector<TPX5Display> list;
    ReadDisplayList(tree, list);
    for (const TPX5Display &d : list)
        Check(d.Boards.size() == size_t(d.GridColumns()) * d.BoardsDown);
    // What the program writes of them, it reads back whole as the same records.
    TXmlTree written;
    Check(ParseXml(XmlFileBytes(WriteDisplayList("5.18", list)), written).Status == eXmlLoad::Loaded);
    Check(DisplayListReadWhole(written));
    std::vector<TPX5Display> again;
    Check(ReadDisplayList(written, again) == 0);
    Check(again.size() == list.size());
    for (size_t i = 0; i < list.size(); ++i)
        Check(again[i].Name == list[i].Name && again[i].Boards == list[i].Boards &&
              again[i].Brightness == list[i].Brightness);
}

void ReadAsSettings(const QByteArray &bytes)
{
    QDomDocument doc;
    if (ParseXml(bytes, doc).Status != eXmlLoad::Loaded)
        return;
    // What was read writes back as a file that reads again, however deep it nests.
    QDomDocument reread;
    Check(ParseXml(XmlFileBytes(doc), reread).Status == eXmlLoad::Loaded);

    TComposition compo;
    TAppSettings settings;
    bool whole = true;
    const bool configured = ReadConfig(doc, compo, settings, &whole);
    Check(!compo.Changed && (!configured || whole));
    QDomDocument written = doc.cloneNode(true).toDocument();
    WriteConfig(written, "5.18", compo, settings);
    // The program's additions may take a file at a bound past it; the end then writes its own
    // settings alone, which always read.
    const QByteArray bytesWritten = XmlFileBytes(written);
    if (ParseXml(bytesWritten, reread).Status != eXmlLoad::Loaded) {
        TXmlTree wellFormed;
        Check(wellFormed.Read(bytesWritten, {qint64(1) << 30, 1 << 20, 1 << 24, 1 << 24, 1 << 24, 1 << 20})
                  .Fault == eXmlFault::None);
        written = NewXmlDocument();
        WriteConfig(written, "5.18", compo, settings);
        Check(ParseXml(XmlFileBytes(written), reread).Status == eXmlLoad::Loaded);
    }
    TComposition compo2;
    TAppSettings settings2;
    const bool configured2 = ReadConfig(reread, compo2, settings2);
    Check(!configured || (configured2 && compo2.Size == compo.Size && compo2.Mode == compo.Mode));
    Check(settings2 == settings);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = (InitBoardDimensions(), SetXmlReadObserver(CheckTheWork), true);
    (void)init;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadAsDisplayList(bytes);
    ReadAsSettings(bytes);
    return 0;
}
