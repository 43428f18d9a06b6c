#pragma once
// The platform's message editor: composeMsg() opens it with a prepared message.

#include <QObject>
#include <QString>

class ZSMS_OutgoingMsg
{
public:
    ZSMS_OutgoingMsg(const QString &to = QString(), const QString &text = QString())
        : m_to(to)
        , m_text(text)
    {
    }

    QString to() const { return m_to; }
    QString text() const { return m_text; }

private:
    QString m_to;
    QString m_text;
};

class ZSMS : public QObject
{
    Q_OBJECT
public:
    explicit ZSMS(QObject *parent = nullptr, const char *name = nullptr);

    void composeMsg(const ZSMS_OutgoingMsg &msg);
};
