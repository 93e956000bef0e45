#pragma once
// The UDP side of the display simulator: on 127.0.0.1 it answers each device query "TVX?" with
// the datagrams of its script, from its own thread.

#include <QByteArray>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// One type-length-value record of an answer: the value's low `length` bytes, most significant
// first.
QByteArray SimRecord(uint8_t type, uint64_t value, int length);

class TSimUdpSide
{
public:
    // Answers, until changed, with the TCP port (type 4) and the card size (type 10).
    TSimUdpSide(uint16_t udpPort, uint16_t tcpPort, uint32_t cardSizeMb);
    ~TSimUdpSide();

    uint16_t Port() const { return m_port; }
    // Every datagram is sent back to each query, in order; none is silence.
    void SetAnswers(std::vector<QByteArray> answers);
    int Queries() const { return m_queries.load(); }

private:
    void Run(uint16_t udpPort);

    std::unique_ptr<QThread> m_thread;
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_answers;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_queries{0};
    std::atomic<bool> m_ready{false};
    uint16_t m_port = 0;
};
