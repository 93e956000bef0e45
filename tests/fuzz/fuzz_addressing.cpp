// Arbitrary bytes as an addressing file (read within the bounds of the program's XML files) and
// as pasted text: nothing may crash, a file is taken only whole with the display's count of valid
// boards, and a paste changes all or nothing and never reaches a corner of a cross.

#include "core/Uglobaldefs.h"
#include "core/Uxmlfile.h"
#include "devices/Uaddressfile.h"
#include "devices/Uaddressgrid.h"
#include "platform/TXmlTree.h"

#include <cstdlib>

namespace {
bool SameCells(const TAddressGrid &a, const TAddressGrid &b)
{
    for (int c = 1; c <= a.Columns(); ++c)
        for (int r = 1; r <= a.Rows(); ++r)
            if (a.Text(c, r) != b.Text(c, r) || a.Port(c, r) != b.Port(c, r))
                return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = (InitBoardDimensions(), true);
    (void)init;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    TPX5Display rectangle;
    rectangle.SetGeometry(2, 1, edtRectangleDouble, ebtTVX30);
    TXmlTree doc;
    if (ParseXml(bytes, doc).Status == eXmlLoad::Loaded) {
        std::vector<TBoard> boards;
        QString error;
        if (ReadAddressDocument(doc, rectangle, boards, error)) {
            if (boards.size() != rectangle.Boards.size())
                std::abort();
            for (const TBoard &board : boards)
                if (board.Port >= GlobalDefs::OutputCount ||
                    (!board.Adress.empty() && board.Adress.size() != 6))
                    std::abort();
            rectangle.Boards = boards;
            // What the program writes, it reads back whole.
            TXmlTree written;
            std::vector<TBoard> again;
            if (ParseXml(XmlFileBytes(WriteAddressDocument("5.18", rectangle)), written).Status !=
                    eXmlLoad::Loaded ||
                !ReadAddressDocument(written, rectangle, again, error) || again != boards)
                std::abort();
        }
    }

    TPX5Display cross;
    cross.SetGeometry(3, 3, edtCross, ebtTVX20);
    TAddressGrid grid;
    grid.Load(cross);
    const TAddressGrid before = grid;
    QString error;
    const bool pasted = grid.Paste(2, 1, QString::fromUtf8(bytes), error);
    if (!pasted && !SameCells(grid, before))
        std::abort();
    for (int c = 1; c <= grid.Columns(); ++c)
        for (int r = 1; r <= grid.Rows(); ++r) {
            const QString &text = grid.Text(c, r);
            if (text.size() > TAddressGrid::AddressLength || text != text.toUpper() ||
                grid.Port(c, r) != before.Port(c, r))
                std::abort();
            if (grid.IsEmptyCell(c, r) && text != before.Text(c, r))
                std::abort();
        }
    return 0;
}
