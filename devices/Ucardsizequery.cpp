/*
 * Runs one UDP exchange per Start. The socket connects to the host, the query goes out once it is
 * connected, and the single-shot timer starts. The first non-empty datagram is parsed for the card
 * size. Finish reports once and tears everything down through Cancel. m_running drops signals
 * arriving after Cancel or Finish, and m_sent tells errors before sending from errors after.
 */
#include "devices/Ucardsizequery.h"

namespace {
// The controller's answer fits in this; anything beyond is not read.
constexpr qint64 AnswerBufferSize = 300;
} // namespace

TCardSizeQuery::TCardSizeQuery(QObject *parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    // When nothing arrives within TimeoutMs of sending, the result is NoData.
    connect(&m_timeout, &QTimer::timeout, this, [this] { Finish(eCardQueryResult::NoData); });
    connect(&m_socket, &QUdpSocket::connected, this, &TCardSizeQuery::Connected);
    connect(&m_socket, &QUdpSocket::readyRead, this, &TCardSizeQuery::ReadAnswer);
    connect(&m_socket, &QUdpSocket::errorOccurred, this, &TCardSizeQuery::SocketError);
}

void TCardSizeQuery::Start(const QString &host)
{
    // Stops the previous timer and aborts its socket first, so an earlier query cannot report.
    Cancel();
    m_running = true;
    m_sent = false;
    // A connected socket takes datagrams from the queried display only.
    m_socket.connectToHost(host, QueryPort, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void TCardSizeQuery::Cancel()
{
    m_running = false;
    m_timeout.stop();
    m_socket.abort();
}

void TCardSizeQuery::Connected()
{
    // A short write counts as not sent.
    if (m_socket.write(DeviceQuery, DeviceQuerySize) != DeviceQuerySize) {
        Finish(eCardQueryResult::NoConnection);
        return;
    }
    m_sent = true;
    // The wait starts only once the query is out.
    m_timeout.start(TimeoutMs);
}

void TCardSizeQuery::ReadAnswer()
{
    if (!m_running)
        return;
    // readDatagram drops whatever of a larger datagram does not fit in 300 bytes.
    QByteArray answer(AnswerBufferSize, '\0');
    const qint64 size = m_socket.readDatagram(answer.data(), AnswerBufferSize);
    // An empty or failed read keeps the query running under its timer.
    if (size <= 0)
        return;
    answer.truncate(size);
    // An answer without a card-size record still reports Answered, with size 0.
    Finish(eCardQueryResult::Answered, DeviceInfoCardSize(answer).value_or(0));
}

void TCardSizeQuery::SocketError(QAbstractSocket::SocketError error)
{
    if (!m_running)
        return;
    // A display that refuses the datagram has sent nothing back.
    if (m_sent && error == QAbstractSocket::ConnectionRefusedError)
        Finish(eCardQueryResult::NoData);
    else if (!m_sent)
        Finish(eCardQueryResult::NoConnection);
}

void TCardSizeQuery::Finish(eCardQueryResult result, quint32 cardSizeMb)
{
    if (!m_running)
        return;
    // Clearing m_running before emitting lets a receiver start a new query from its slot.
    Cancel();
    emit Finished(result, cardSizeMb);
}
