#pragma once
// The desktop's own application main menu: a full-screen dialog showing one folder of the menu
// model (menumodel.h) as a row of eight small icons, the selected entry large above its name.
// Left and Right move along the row and slide the large picture in; the centre key or the left
// soft key opens a folder or starts the entry, and the menu stays open; the right soft key goes
// up a folder or closes the menu at the main menu; the cancel keys close it from anywhere.
//
// Children are named for tests and tools: "slotImage1".."slotImage8", "leftArrow",
// "rightArrow", "bigImage" (the picture at rest), "incomingImage" (the one sliding in) and
// "nameLabel".

#include "mybasedlg.h"

#include <QPixmap>
#include <QString>

#include <array>

class QTimer;
class ZImage;
class ZLabel;
class ZScrollPanel;
class ZSoftKey;

class MyMenu : public MyBaseDlg
{
    Q_OBJECT
public:
    // The menu always opens at the main menu; the name is the caller's and is not used.
    explicit MyMenu(const QString &name);
    ~MyMenu() override;

    static constexpr int SlideStepMs = 5;
    static constexpr int SlideStep = 10; // pixels per step
    static constexpr int BigSize = 80;

    int rowY() const { return m_rowY; }
    int bigY() const { return m_bigY; }

public Q_SLOTS:
    void CargarData(const QString &folder);
    void CargarProgramas();
    void RecargarIconos();
    void ChangeIcon();
    void mClicked();
    void slot_cancel();
    void timerTick();
    void ChangeLang();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void accept() override;

private:
    struct Slot
    {
        QString name;
        QString id;
        QString action;
        QPixmap picture;
        ZImage *image = nullptr;
    };

    QPixmap bigPicture(int index) const;
    QString text(const char *group, const char *key) const;

    QString m_appDir;
    QString m_languageFile;
    std::array<Slot, 8> m_slots;
    QPixmap m_leftArrow;
    QPixmap m_rightArrow;
    ZScrollPanel *m_panel = nullptr;
    ZImage *m_leftArrowImage = nullptr;
    ZImage *m_rightArrowImage = nullptr;
    ZImage *m_bigImage = nullptr;
    ZImage *m_incomingImage = nullptr;
    ZLabel *m_nameLabel = nullptr;
    ZSoftKey *m_softKey = nullptr;
    QTimer *m_slideTimer = nullptr;
    int m_rowY = 0;
    int m_bigY = 0;
    int m_slideX = 0;
};
