// Arbitrary bytes as a composition file, read as after an open and as after a merge.

#include "core/Uglobaldefs.h"
#include "core/Utcompoloader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        InitBoardDimensions();
        return true;
    }();
    (void)ready;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int existingSpots : {0, 2}) {
        TComposition compo;
        for (int i = 0; i < existingSpots; ++i)
            compo.AddSpot();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool ok = LoadComposition(compo, buffer);
        // A failed load keeps what was there, or leaves one spot; a good one only appends.
        if (!ok && compo.GetSpotCount() != (existingSpots ? existingSpots : 1))
            __builtin_trap();
        if (ok && compo.GetSpotCount() < existingSpots)
            __builtin_trap();
    }
    return 0;
}
