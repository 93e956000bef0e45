/*
 * Builds displays, wiring and frames for upload tests, calling InitBoardDimensions before any
 * geometry is set. NoiseFrame and FlatFrame fill the pixel bytes of a frame of the given size.
 * TUploadHold blocks the simulator's event handler on event 7 until it is released.
 */
#include "tests/support/TUploadFixture.h"

#include "core/Uglobaldefs.h"

#include <QString>
#include <QThread>

namespace {
// Module type 0 is one board a module.
constexpr uint8_t OneBoardModule = ebtTVX30;
} // namespace

TPX5Display SimDisplay(uint16_t port, int width, int height)
{
    InitBoardDimensions();
    TPX5Display display;
    display.SetGeometry(width, height, edtRectangle, OneBoardModule);
    for (size_t i = 0; i < display.Boards.size(); ++i) {
        TBoard &board = display.Boards[i];
        // Boards fill rows left to right: with width 4, board 5 sits at x 1, y 1.
        board.x = uint32_t(i % size_t(width));
        board.y = uint32_t(i / size_t(width));
        // Ports step by 3 modulo 8, so boards 0 to 7 take ports 0, 3, 6, 1, 4, 7, 2, 5.
        board.Port = uint8_t((i * 3) % 8);
        board.Adress = QStringLiteral("0A%1").arg(i, 4, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    display.IP = QStringLiteral("127.0.0.1");
    display.Port = port;
    display.Checked = true;
    return display;
}

std::vector<TSimBoard> Wiring(const TPX5Display &display)
{
    std::vector<TSimBoard> wiring;
    for (const TBoard &board : display.Boards)
        wiring.push_back({board.Port, board.x, board.y});
    return wiring;
}

void SizeComposition(TComposition &composition, int width, int height)
{
    InitBoardDimensions();
    composition.SetDisplaySettings(width, height, edtRectangle, OneBoardModule);
}

TFrm NoiseFrame(int pixelCount, uint32_t seed, uint32_t timeMs)
{
    TFrm frame(pixelCount, timeMs);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t &byte : frame.Pixels) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte of each linear congruential step, because its low bits repeat with
        // short periods.
        byte = uint8_t(state >> 24);
    }
    return frame;
}

TFrm FlatFrame(int pixelCount, uint8_t blue, uint8_t green, uint8_t red, uint32_t timeMs)
{
    TFrm frame(pixelCount, timeMs);
    for (size_t i = 0; i < frame.Pixels.size(); i += 3) {
        frame.Pixels[i] = blue;
        frame.Pixels[i + 1] = green;
        frame.Pixels[i + 2] = red;
    }
    return frame;
}

void TUploadHold::Hold(TSimOptions &options)
{
    options.OnEvent = [this](const QString &event) {
        if (event != QLatin1String("7"))
            return;
        m_arrived = true;
        // Whatever thread calls the handler stays here, polling every 5 ms, until Release sets the
        // flag.
        while (!m_release)
            QThread::msleep(5);
    };
}
