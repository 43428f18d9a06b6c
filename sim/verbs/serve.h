#pragma once
// The platform side of the simulated phone: the receivers of the platform's channels, the
// application manager's answer to "launchApp" (and, while the phone's window server runs, the
// program it shows), the ending of simulated applications, and the phone application. Every message
// it gets is printed as one line.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include "programstarter.h"

namespace Sim {

class PhoneServer : public QObject
{
    Q_OBJECT
public:
    explicit PhoneServer(QObject *parent = nullptr);

    // Writes the keys of a phone at rest that the state file lacks, and the phone's id.
    static bool seedPhoneState();

private:
    void listen(const QString &channel);
    void received(const QString &channel, const QByteArray &msg, const QByteArray &data);
    // What the phone shows for a request of the platform server, as a line for the output.
    QString showRequest(const QByteArray &msg, const QByteArray &data);

    ProgramStarter m_programs;
};

} // namespace Sim
