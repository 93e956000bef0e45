// A display controller on 127.0.0.1 for trying the program without a display: it answers every
// command and prints what it receives, and answers the device query on its UDP port.

#include "tests/support/TDisplaySimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Parses and checks the options, builds the simulator from them and runs the event loop.
// Unreadable options exit with 2 and a TCP port that cannot be listened on exits with 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Display controller simulator on 127.0.0.1"));
    parser.addHelpOption();
    // Each option is read as text and converted below, so a bad value such as "abc" or "70000"
    // fails the conversion rather than the parser.
    const QCommandLineOption portOption(QStringList{"p", "port"}, QStringLiteral("TCP port (default 2101)."),
                                        QStringLiteral("port"), QStringLiteral("2101"));
    const QCommandLineOption replyOption(QStringList{"r", "reply"},
                                         QStringLiteral("Answer a command with a reply code, e.g. 7=209."),
                                         QStringLiteral("command=code"));
    const QCommandLineOption udpPortOption(QStringList{"u", "udp-port"},
                                           QStringLiteral("UDP port of the device query (default 9666)."),
                                           QStringLiteral("port"), QStringLiteral("9666"));
    const QCommandLineOption cardOption(
        QStringList{"c", "card-size"},
        QStringLiteral("Memory card size in MB that the query answers (default 1024)."), QStringLiteral("MB"),
        QStringLiteral("1024"));
    parser.addOption(portOption);
    parser.addOption(replyOption);
    parser.addOption(udpPortOption);
    parser.addOption(cardOption);
    parser.process(app);

    QTextStream out(stdout);
    TSimOptions options;
    bool ok = false;
    // toUShort clears ok for anything outside 0 to 65535, so "70000" is reported and not wrapped.
    options.Port = parser.value(portOption).toUShort(&ok);
    if (!ok) {
        out << "invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    options.UdpPort = parser.value(udpPortOption).toUShort(&ok);
    if (!ok) {
        out << "invalid UDP port: " << parser.value(udpPortOption) << Qt::endl;
        return 2;
    }
    options.CardSizeMb = parser.value(cardOption).toUInt(&ok);
    if (!ok) {
        out << "invalid card size: " << parser.value(cardOption) << Qt::endl;
        return 2;
    }
    // The reply option may be given many times. "7=209" splits into "7" and "209". "7" alone
    // leaves parts.value(1) empty, so its conversion fails. "7=2=3" has three parts. Both are
    // rejected. A later reply for the same command overwrites an earlier one.
    for (const QString &reply : parser.values(replyOption)) {
        const QStringList parts = reply.split('=');
        bool commandOk = false, codeOk = false;
        const uint command = parts.value(0).toUInt(&commandOk);
        const uint code = parts.value(1).toUInt(&codeOk);
        // The 255 limits keep the uint8_t casts below from truncating, so "7=300" is refused
        // rather than stored as 44.
        if (parts.size() != 2 || !commandOk || !codeOk || command > 255 || code > 255) {
            out << "invalid reply: " << reply << Qt::endl;
            return 2;
        }
        // The same code fills both members of the pair.
        options.Faults.Replies[uint8_t(command)] = {uint8_t(code), uint8_t(code)};
    }
    // Each event gets a fresh stream on stdout, and endl flushes it, so each line appears as soon
    // as it is received.
    options.OnEvent = [](const QString &event) {
        QTextStream line(stdout);
        line << event << Qt::endl;
    };
    TDisplaySimulator simulator(std::move(options));
    // The simulator reports a port of 0 when it could not listen on TCP.
    if (simulator.Port() == 0) {
        out << "cannot listen on 127.0.0.1:" << parser.value(portOption) << Qt::endl;
        return 1;
    }
    out << "listening on 127.0.0.1:" << simulator.Port() << Qt::endl;
    // A UDP failure is only reported. The TCP side keeps running.
    if (simulator.Udp().Port() == 0)
        out << "cannot answer device queries on 127.0.0.1:" << parser.value(udpPortOption) << Qt::endl;
    else
        out << "answering device queries on 127.0.0.1:" << simulator.Udp().Port() << Qt::endl;
    return app.exec();
}
