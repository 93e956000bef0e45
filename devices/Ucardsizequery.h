#pragma once
// Asks one display for the size of its memory card by UDP, without blocking the main thread.

#include "devices/Udeviceinfo.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUdpSocket>
#include <cstdint>

enum class eCardQueryResult
{
    NoConnection, // the address could not be resolved or the query not sent
    NoData,       // nothing came back in time
    Answered      // an answer came; its card size may be 0 (none given)
};

class TCardSizeQuery : public QObject
{
    Q_OBJECT
public:
    explicit TCardSizeQuery(QObject *parent = nullptr);

    uint16_t QueryPort = DeviceInfoPort;
    int TimeoutMs = 500;

    // Starts a query to the display's address or host name; a query in hand is dropped.
    void Start(const QString &host);
    // Drops the query in hand without a Finished report.
    void Cancel();
    bool Running() const { return m_running; }

signals:
    void Finished(eCardQueryResult result, quint32 cardSizeMb);

private:
    void Connected();
    void ReadAnswer();
    void SocketError(QAbstractSocket::SocketError error);
    void Finish(eCardQueryResult result, quint32 cardSizeMb = 0);

    QUdpSocket m_socket;
    QTimer m_timeout;
    bool m_running = false;
    bool m_sent = false;
};
