#pragma once
// A display list past 300,000 boards, the most a document of Qt's was let hold: two two-sided
// displays of the largest size (255 x 255 boards a side) and a third of 255 x 79, every board
// with an address of its own.

#include "core/Uglobaldefs.h"
#include "core/Utpx5display.h"

#include <QByteArray>
#include <vector>

inline std::vector<TPX5Display> LargeDisplays()
{
    InitBoardDimensions();
    std::vector<TPX5Display> list(3);
    const int heights[] = {255, 255, 79};
    for (size_t d = 0; d < list.size(); ++d) {
        list[d].Name = QStringLiteral("Wall %1").arg(d + 1);
        list[d].SetGeometry(255, heights[d], edtRectangleDouble, ebtTVX30);
        for (size_t i = 0; i < list[d].Boards.size(); ++i)
            list[d].Boards[i].Adress = QByteArray::number(0x100000 + uint(i), 16).toUpper().toStdString();
    }
    return list;
}
