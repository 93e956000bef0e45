/*
 * Measures the physical floors that benchmarks compare themselves against: one memcpy, a QSaveFile
 * replacement, a sequential file read and a loopback TCP transfer, each in seconds. Each floor
 * draws its bytes from Noise, and the file and socket floors reuse a block of at most 1 MiB. The
 * file and socket floors return 0 when a step fails. ReportRatio turns a measured time and a floor
 * into benchmark counters. StatusKb and ResetPeak read and reset the process's memory figures
 * under /proc.
 */
#include "BenchFloor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Fills the buffer with the low byte of a xorshift sequence from a fixed seed, so every call with
// the same size yields the same bytes.
std::vector<char> Noise(size_t bytes)
{
    std::vector<char> v(bytes);
    uint32_t x = 2463534242u;
    for (char &c : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return v;
}
} // namespace

double MemcpySeconds(size_t bytes)
{
    std::vector<char> src = Noise(bytes), dst(bytes);
    // Best of five copies, starting from 1e9 so that the first copy always replaces it.
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        std::memcpy(dst.data(), src.data(), bytes);
        // Keeps the copy from being optimised away, since dst is never read.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        best = std::min(best, Seconds(t));
    }
    return best;
}

namespace {
bool WriteNoise(QFileDevice &f, size_t bytes)
{
    // The pattern is capped at 1 MiB and written repeatedly; for 3.5 MiB that is three full blocks
    // and then half a block.
    const std::vector<char> data = Noise(std::min<size_t>(bytes, 1 << 20));
    for (size_t done = 0; done < bytes;) {
        const size_t n = std::min(data.size(), bytes - done);
        // Any short write fails the whole write, so a full disk yields false rather than a shorter
        // file.
        if (f.write(data.data(), qint64(n)) != qint64(n))
            return false;
        done += n;
    }
    return true;
}
} // namespace

double RawReplaceSeconds(const QString &dir, size_t bytes)
{
    const QString path = dir + QStringLiteral("/raw-replace.bin");
    // Through QSaveFile, as every save of the program goes: a new file, flushed, put in place of
    // the old one. The old file is itself a replacement, so the timed write finds the memory that
    // the replaced file gave back, as a save after a save does.
    const auto replace = [&] {
        QSaveFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteNoise(f, bytes) && f.commit();
    };
    // Two untimed replacements first, so the timed one replaces a file that was itself a
    // replacement; 0 if either fails.
    if (!replace() || !replace())
        return 0;
    QElapsedTimer t;
    t.start();
    const bool ok = replace();
    const double s = Seconds(t);
    // The file is removed whether or not the timed replacement succeeded.
    QFile::remove(path);
    return ok ? s : 0;
}

double RawReadSeconds(const QString &dir, size_t bytes)
{
    const QString path = dir + QStringLiteral("/raw-read.bin");
    {
        // The file is written inside this block, so it is closed before the timed read opens it
        // again.
        const std::vector<char> data = Noise(std::min<size_t>(bytes, 1 << 20));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        for (size_t done = 0; done < bytes;) {
            const size_t n = std::min(data.size(), bytes - done);
            f.write(data.data(), qint64(n));
            done += n;
        }
    }
    std::vector<char> buffer(1 << 20);
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Reads into one reused 1 MiB buffer until read returns 0 at the end or -1 on error.
    while (f.read(buffer.data(), qint64(buffer.size())) > 0) {
    }
    const double s = Seconds(t);
    f.close();
    QFile::remove(path);
    return s;
}

double LoopbackTcpSeconds(size_t bytes)
{
    QTcpServer server;
    // Port 0 is implied, so the system picks a free port, which is read back next.
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    const std::vector<char> data = Noise(std::min<size_t>(bytes, 1 << 20));
    QElapsedTimer t;
    // The timer starts before the sender thread exists, so connecting counts toward the transfer.
    t.start();
    QThread *sender = QThread::create([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return;
        for (size_t done = 0; done < bytes;) {
            const size_t n = std::min(data.size(), bytes - done);
            socket.write(data.data(), qint64(n));
            // The sender's thread has no event loop, so each chunk is drained with blocking waits
            // before the next is queued.
            while (socket.bytesToWrite() > 0)
                socket.waitForBytesWritten(5000);
            done += n;
        }
        socket.disconnectFromHost();
    });
    sender->start();
    size_t received = 0;
    if (server.waitForNewConnection(5000)) {
        QTcpSocket *peer = server.nextPendingConnection();
        std::vector<char> buffer(1 << 20);
        // The loop stops once every byte is counted or when no data arrives within 5 s.
        while (received < bytes && (peer->bytesAvailable() > 0 || peer->waitForReadyRead(5000)))
            received += size_t(peer->read(buffer.data(), qint64(buffer.size())));
    }
    const double s = Seconds(t);
    // The lambda holds references to data, port and bytes, so the thread must finish before this
    // function returns.
    sender->wait();
    delete sender;
    // A short transfer yields 0, like the other failed floors.
    return received == bytes ? s : 0;
}

void ReportRatio(benchmark::State &state, double seconds, double floorSeconds, const char *floorName)
{
    state.counters[std::string(floorName) + "_ms"] = floorSeconds * 1e3;
    state.counters["ms"] = seconds * 1e3;
    // A failed floor of 0 gives ratio 0 rather than a division by zero; for example, 1.2 s against
    // a 0.4 s floor gives 3.
    state.counters["ratio"] = floorSeconds > 0 ? seconds / floorSeconds : 0;
}

long StatusKb(const char *key, const char *file)
{
    std::ifstream status(file);
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

bool ResetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
    refs << "5";
    // False when the file could not be opened or the write failed.
    return bool(refs.flush());
}
