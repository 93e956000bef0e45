// Arbitrary bytes as displays.xml and config.xml, read within the bounds of the program's XML
// files: nothing may crash, what was read must write back as a file that reads again, every
// display that is read must hold as many boards as its grid and read back equal after being
// written, and settings that are read must survive being written and read again.

#include "core/Uconfigfile.h"
#include "core/Udisplaylistfile.h"
#include "core/Uglobaldefs.h"
#include "core/Utappsettings.h"
#include "core/Utcomposition.h"
#include "core/Uxmlfile.h"

#include <QDomDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = (InitBoardDimensions(), true);
    (void)init;
    QDomDocument doc;
    if (ParseXml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), doc).Status !=
        eXmlLoad::Loaded)
        return 0;
    // What was read writes back as a file that reads again, however deep it nests.
    QDomDocument reread;
    if (ParseXml(XmlFileBytes(doc), reread).Status != eXmlLoad::Loaded)
        std::abort();

    std::vector<TPX5Display> list;
    ReadDisplayList(doc, list);
    for (const TPX5Display &d : list) {
        const size_t grid = size_t(d.GridColumns()) * d.BoardsDown;
        if (d.Boards.size() != grid)
            std::abort();
    }
    std::vector<TPX5Display> again;
    ReadDisplayList(WriteDisplayList("5.18", list), again);
    if (again.size() != list.size())
        std::abort();
    for (size_t i = 0; i < list.size(); ++i)
        if (again[i].Boards != list[i].Boards || again[i].Brightness != list[i].Brightness)
            std::abort();

    TComposition compo;
    TAppSettings settings;
    bool whole = true;
    const bool configured = ReadConfig(doc, compo, settings, &whole);
    if (compo.Changed || (configured && !whole))
        std::abort();
    QDomDocument written = doc.cloneNode(true).toDocument();
    WriteConfig(written, "5.18", compo, settings);
    TComposition compo2;
    TAppSettings settings2;
    const bool configured2 = ReadConfig(written, compo2, settings2);
    if (configured && (!configured2 || !(compo2.Size == compo.Size) || compo2.Mode != compo.Mode))
        std::abort();
    if (!(settings2 == settings))
        std::abort();
    return 0;
}
