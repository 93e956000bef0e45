/*
 * Answers device queries over UDP from a thread of its own: the constructor starts Run and returns
 * only once the bind has been tried, and SetAnswers replaces the script that Run copies under the
 * mutex for each query.
 */
#include "tests/support/TDisplaySimulatorUdp.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

QByteArray SimRecord(uint8_t type, uint64_t value, int length)
{
    QByteArray record;
    record.append(char(type));
    record.append(char(uint8_t(length)));
    // Pads with zeros above the eighth byte; SimRecord(4, 5000, 2) gives 4, 2, 0x13, 0x88.
    for (int i = length - 1; i >= 0; --i)
        record.append(char(i < 8 ? uint8_t(value >> (8 * i)) : 0));
    return record;
}

TSimUdpSide::TSimUdpSide(uint16_t udpPort, uint16_t tcpPort, uint32_t cardSizeMb)
    : m_answers{SimRecord(4, tcpPort, 2) + SimRecord(10, cardSizeMb, 4)}
{
    m_thread.reset(QThread::create([this, udpPort] { Run(udpPort); }));
    m_thread->start();
    // Busy-waits so that Port() already holds the bound port, or 0, when the constructor returns.
    while (!m_ready.load())
        QThread::msleep(1);
}

TSimUdpSide::~TSimUdpSide()
{
    m_stop = true;
    m_thread->wait();
}

void TSimUdpSide::SetAnswers(std::vector<QByteArray> answers)
{
    std::lock_guard lock(m_mutex);
    m_answers = std::move(answers);
}

void TSimUdpSide::Run(uint16_t udpPort)
{
    QUdpSocket socket;
    if (socket.bind(QHostAddress::LocalHost, udpPort))
        m_port = socket.localPort();
    m_ready = true;
    while (m_port != 0 && !m_stop) {
        // The 20 ms wait bounds how long the destructor's stop flag goes unseen.
        if (!socket.waitForReadyRead(20))
            continue;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram query = socket.receiveDatagram();
            if (query.data() != "TVX?")
                continue;
            ++m_queries;
            std::vector<QByteArray> answers;
            {
                std::lock_guard lock(m_mutex);
                answers = m_answers;
            }
            for (const QByteArray &answer : answers)
                socket.writeDatagram(answer, query.senderAddress(), quint16(query.senderPort()));
        }
    }
}
