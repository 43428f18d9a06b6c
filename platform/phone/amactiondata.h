#pragma once
// A named action of the application manager ("TakingPhoto", a registry entry's Action).
// invoke() hands it to the manager and returns at once.

#include <QString>

class AM_ActionData
{
public:
    void setAction(const QString &action) { m_action = action; }
    QString action() const { return m_action; }

    void invoke() const;

private:
    QString m_action;
};
