#pragma once
// The platform application object. It listens on its own channel ("EZX/Application/" + name)
// from construction on, and on "EZX/Platform/" + name, where the simulator speaks to it.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCopChannel;

class ZApplication : public QApplication
{
    Q_OBJECT
public:
    enum Type { Tty, GuiClient, GuiServer };

    ZApplication(int &argc, char **argv, Type type = GuiClient);
    ~ZApplication() override;

    // EZX_APP_NAME, or the executable's name with its first letter in capitals.
    static QString appNameFor(const QString &argv0);

    QString getAppChannelName() const;
    QString getPlatformChannelName() const;

    // Runs the event loop. Called while the loop already runs, it returns at once.
    int exec();

    void showMainWidget(QWidget *widget);
    QWidget *mainWidget() const { return m_mainWidget; }

Q_SIGNALS:
    void sliderStatusChanged(int);
    void askReturnToIdle(int);
    void signalThemeChange();
    void signalLanguageChange();

private Q_SLOTS:
    void platformMessage(const QByteArray &msg, const QByteArray &data);

private:
    QCopChannel *m_appChannel = nullptr;
    QCopChannel *m_platformChannel = nullptr;
    QString m_name;
    QPointer<QWidget> m_mainWidget;
    bool m_running = false;
};
