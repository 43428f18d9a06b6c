/*
 * Shows one folder of the shared menu model as a row of icons with a large picture and name, and
 * turns keys into moves, folder changes and launches. CargarData fills the model from the
 * configuration files, RecargarIconos copies the visible window into the slots and places them,
 * and ChangeIcon then sets the large picture at rest or starts a slide that timerTick carries on.
 * A folder change therefore needs CargarData before RecargarIconos, while a move along the row
 * needs only the redraw. The model outlives the dialog, so the constructor resets it before
 * loading anything.
 */
#include "mymenu.h"

#include "amactiondata.h"
#include "configfiles.h"
#include "devicefile.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "launch.h"
#include "lookup.h"
#include "menumodel.h"
#include "menunav.h"
#include "phonekeys.h"
#include "res_icon_reader.h"
#include "screenmetrics.h"
#include "startup.h"
#include "zapplication.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAppMenu, "sorbenix.menu", QtInfoMsg)

namespace {

constexpr int PanelWidth = 240;
constexpr int PanelHeight = 320;
constexpr int RowBase = 290;
constexpr int SlotSize = 20;
constexpr int SelectedSize = 24;
constexpr int ArrowSize = 7;
constexpr int BigX = 80;
constexpr int BigParkedX = 240;
constexpr int IncomingStartX = 200;
constexpr int LabelWidth = 230;
constexpr int LabelHeight = 40;
constexpr int LabelFontPixels = 18;
constexpr int FolderType = 1;
constexpr int ActionType = 4;

const char NullPicture[] = "/ezxlocal/Vorlaxen/usr/bin/panelkit/images/null.png";

// One reader for the menu's icons, for the life of the program.
const RES_ICON_Reader &menuIcons()
{
    static const RES_ICON_Reader reader;
    return reader;
}

QPixmap scaled(const QPixmap &picture, int size)
{
    // The result is a square of the given size whatever the shape of the source, so the fixed
    // offsets used for placing fit every scaled picture.
    return picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A FIFO in a picture's place would stall the menu; anything but a regular file is no picture.
QPixmap phonePicture(const QString &phonePath)
{
    return QPixmap::fromImage(Ezx::DevicePicture::image(Ezx::devicePath(phonePath)));
}

} // namespace

MyMenu::MyMenu(const QString &)
{
    // Must come before the first CargarData, which reads the depth and the remembered positions
    // that this resets.
    Menu::startMenu(Menu::model());
    m_appDir = Startup::appDirFrom(QCoreApplication::arguments().value(0));
    // Installed since the last menu: the dump is made afresh for every menu.
    Startup::dumpRegistry();
    // Set before the first call of text(), which opens this file for each lookup.
    m_languageFile = Lookup::languageFile(m_appDir);
    setMainWidgetTitle(text("COMMON", "MENU_MAIN"));

    m_slideTimer = new QTimer(this);
    connect(m_slideTimer, &QTimer::timeout, this, &MyMenu::timerTick);

    const int labelColor = Lookup::themeFonts().listItemColor;

    m_panel = new ZScrollPanel(this, "menuPanel");
    m_panel->resize(PanelWidth, PanelHeight);
    // The k-th slot is counted from 0 here but from 1 in the child names and in menuSelection.
    for (int k = 0; k < Menu::WindowSlots; ++k) {
        const QByteArray name = "slotImage" + QByteArray::number(k + 1);
        m_slots[k].image = new ZImage(m_panel, name.constData());
    }
    m_leftArrowImage = new ZImage(m_panel, "leftArrow");
    m_rightArrowImage = new ZImage(m_panel, "rightArrow");
    m_bigImage = new ZImage(m_panel, "bigImage");
    m_incomingImage = new ZImage(m_panel, "incomingImage");
    m_nameLabel = new ZLabel(m_panel, "nameLabel");
    m_nameLabel->resize(LabelWidth, LabelHeight);
    m_nameLabel->setText(QString());
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFontColor(QColor::fromRgb(QRgb(labelColor)));
    // A name too long for the label ends in dots rather than in half a letter.
    m_nameLabel->setTruncateString(QStringLiteral("..."));
    QFont labelFont = m_nameLabel->font();
    labelFont.setPixelSize(LabelFontPixels);
    labelFont.setBold(true);
    m_nameLabel->setFont(labelFont);
    if (auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance()))
        connect(app, &ZApplication::signalLanguageChange, this, &MyMenu::ChangeLang);
    setContentWidget(m_panel);

    m_softKey = new ZSoftKey("CST_2A", this, this);
    m_softKey->setText(ZSoftKey::LEFT, text("COMMON", "MENU_SELECT"));
    m_softKey->setClickedSlot(ZSoftKey::LEFT, this, [this] { mClicked(); });
    m_softKey->setText(ZSoftKey::RIGHT, text("COMMON", "MENU_BACK"));
    m_softKey->setClickedSlot(ZSoftKey::RIGHT, this, [this] { slot_cancel(); });
    setCSTWidget(m_softKey);

    // The rows follow from what the platform leaves between its header and soft-key bar.
    const int bars = headerSize().height() + m_softKey->height();
    const int middle = (PanelHeight - bars) / 2;
    // With bars of 60 pixels in all, middle is 130, the row stands at 230, the large picture at 65
    // and the label at 160. The picture is 80 high and ends at 145, above the label.
    m_rowY = RowBase - bars;
    m_bigY = middle - 65;
    m_panel->addChild(m_bigImage, BigX, m_bigY);
    m_panel->addChild(m_incomingImage, IncomingStartX, m_bigY);
    m_panel->addChild(m_nameLabel, 5, middle + 30);
    // The slots and arrows wait at the parked position until RecargarIconos below moves them into
    // the row.
    for (Slot &slot : m_slots)
        m_panel->addChild(slot.image, Ezx::Screen::Parked, Ezx::Screen::Parked);
    m_panel->addChild(m_leftArrowImage, Ezx::Screen::Parked, Ezx::Screen::Parked);
    m_panel->addChild(m_rightArrowImage, Ezx::Screen::Parked, Ezx::Screen::Parked);

    // The order matters: the redraw takes its names, icons and count from the model that this call
    // fills.
    CargarData(QLatin1String(Menu::MainMenuId));
    RecargarIconos();
}

MyMenu::~MyMenu() = default;

QString MyMenu::text(const char *group, const char *key) const
{
    const ZConfig language(m_languageFile, false);
    return language.readEntry(QLatin1String(group), QLatin1String(key), QString());
}

void MyMenu::CargarData(const QString &folder)
{
    // The three files are opened again for each load. Sources holds only references to them, so
    // they must live until loadFolder has returned.
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const ZConfig tree(Ezx::devicePath(QLatin1String(Files::UserMenuTree)), false);
    const ZConfig language(m_languageFile, false);
    setMainWidgetTitle(Menu::loadFolder(Menu::model(), folder, { dump, tree, language }));
}

void MyMenu::CargarProgramas()
{
    const Menu::Model &m = Menu::model();
    for (int k = 0; k < Menu::WindowSlots; ++k) {
        Slot &slot = m_slots[k];
        // Slot k shows entry menuFirst + k: with menuFirst at 2, the last slot shows entry 9.
        const int i = m.menuFirst + k;
        if (i < 0 || i >= m.menuCount) {
            // An emptied id is what makes mClicked ignore a slot that has no entry.
            slot.name.clear();
            slot.id.clear();
            slot.action.clear();
            slot.picture = QPixmap::fromImage(
                Ezx::DevicePicture::image(m_appDir + QLatin1String(Files::Placeholder)));
            continue;
        }
        slot.name = m.menuNames.at(i);
        slot.id = m.menuIds.at(i);
        slot.action = m.menuActions.at(i);
        const QString &icon = m.menuIcons.at(i);
        // resolveIcon leaves a name without "/" only for platform icons; anything else is a path
        // on the phone.
        if (!icon.contains(QLatin1Char('/'))) {
            slot.picture = menuIcons().getIcon(icon);
        } else if (const QPixmap loaded = phonePicture(icon); !loaded.isNull()) {
            slot.picture = loaded;
        }
    }
    // Stands in for an arrow that is not to be seen, so both arrow images can be set and placed in
    // the same way every time.
    const QPixmap none = phonePicture(QLatin1String(NullPicture));
    m_leftArrow
        = Menu::leftArrowShown(m) ? menuIcons().getIcon(QStringLiteral("left_nav_icon_std")) : none;
    m_rightArrow = Menu::rightArrowShown(m)
        ? menuIcons().getIcon(QStringLiteral("right_nav_icon_std"))
        : none;
}

void MyMenu::RecargarIconos()
{
    // Refills the slots first, since the sizes, positions and name below are taken from them.
    CargarProgramas();
    const Menu::Model &m = Menu::model();
    const int x0 = Menu::rowStart(m.menuCount);
    for (int k = 0; k < Menu::WindowSlots; ++k) {
        Slot &slot = m_slots[k];
        const bool selected = k + 1 == m.menuSelection;
        const int size = selected ? SelectedSize : SlotSize;
        // Pictures are only ever made smaller, judged by their height; one that already fits keeps
        // its size.
        if (slot.picture.height() > size)
            slot.picture = scaled(slot.picture, size);
        int x = x0 + Menu::SlotPitch * k;
        int y = m_rowY;
        // The selected icon is 24 pixels instead of 20: 2 to the left keeps it centred on its
        // slot, 4 up keeps its lower edge level with the row. For a row starting at 83, the second
        // slot is at 108, or at 106 when selected.
        if (selected) {
            x -= 2;
            y -= 4;
        }
        m_panel->moveChild(slot.image, x, y);
        slot.image->setPixmap(slot.picture);
    }
    // A null picture is passed on as it is, because QPixmap::scaled() warns when called on one.
    m_leftArrowImage->setPixmap(
        m_leftArrow.isNull() ? m_leftArrow : scaled(m_leftArrow, ArrowSize));
    m_rightArrowImage->setPixmap(
        m_rightArrow.isNull() ? m_rightArrow : scaled(m_rightArrow, ArrowSize));
    m_panel->moveChild(m_leftArrowImage, 6, m_rowY + 6);
    m_panel->moveChild(m_rightArrowImage, 227, m_rowY + 6);
    const int selection = m.menuSelection - 1;
    // The label takes the slot's copy of the name, so the slots must already be filled for the
    // present window.
    m_nameLabel->setText(
        selection >= 0 && selection < Menu::WindowSlots ? m_slots[selection].name : QString());
    ChangeIcon();
}

QPixmap MyMenu::bigPicture(int index) const
{
    const Menu::Model &m = Menu::model();
    // The index may be -1, from shownIndex or leavingIndex in an empty folder; a null picture then
    // leaves the large image blank.
    if (index < 0 || index >= m.menuCount)
        return QPixmap();
    for (const Menu::PictureLookup &look : Menu::bigPictureLookups(m.menuIcons.at(index))) {
        const QPixmap picture = look.kind == Menu::PictureLookup::PlatformIcon
            ? menuIcons().getIcon(look.name)
            : phonePicture(look.name);
        // A lookup that finds nothing has no width, and the loop goes on to the next name. The
        // small icon itself is thus enlarged when no "_big" one exists.
        if (picture.width() > 0)
            return scaled(picture, BigSize);
    }
    return QPixmap();
}

void MyMenu::ChangeIcon()
{
    const Menu::Model &m = Menu::model();
    // With no direction set, the selected picture is put straight at its resting place and the
    // incoming one is moved out of the panel.
    if (m.slideDirection != Menu::FromLeft && m.slideDirection != Menu::FromRight) {
        // A slide cut short (the centre key, going up a folder) stops where the picture rests.
        m_slideTimer->stop();
        m_bigImage->setPixmap(bigPicture(Menu::shownIndex(m)));
        m_panel->moveChild(m_bigImage, BigX, m_bigY);
        m_panel->moveChild(m_incomingImage, BigParkedX, m_bigY);
        return;
    }
    // Everything is loaded and scaled before the slide starts; the steps only move pictures.
    m_bigImage->setPixmap(bigPicture(Menu::leavingIndex(m)));
    m_panel->moveChild(m_bigImage, BigX, m_bigY);
    // Moved past the panel's right edge before it gets its new picture, so that the new one is not
    // seen where an interrupted slide had stopped.
    m_panel->moveChild(m_incomingImage, BigParkedX, m_bigY);
    m_incomingImage->setPixmap(bigPicture(Menu::shownIndex(m)));
    // Either start lies just outside the panel and 160 pixels from BigX: -80 to 80, or 240 to 80.
    // That is 16 steps of 10, about 80 ms. The timer stops only on exact equality with BigX, so
    // SlideStep must divide this distance.
    m_slideX = m.slideDirection == Menu::FromLeft ? -BigSize : BigParkedX;
    m_slideTimer->stop();
    m_slideTimer->start(SlideStepMs);
}

void MyMenu::timerTick()
{
    if (m_slideX == BigX) {
        m_slideTimer->stop();
        return;
    }
    // The old picture leaves 160 pixels away on the other side while the new one comes to rest.
    const int away = 2 * BigSize + SlideStep;
    // From the left, the first step puts the new picture at -70 and the old one at 90; the last
    // puts them at 80 and 240. From the right, the first gives 230 and 70, the last 80 and -80.
    // The two stay 160 pixels apart throughout.
    switch (Menu::model().slideDirection) {
    case Menu::FromLeft:
        m_panel->moveChild(m_incomingImage, m_slideX + SlideStep, m_bigY);
        m_panel->moveChild(m_bigImage, m_slideX + away, m_bigY);
        m_slideX += SlideStep;
        break;
    case Menu::FromRight:
        m_panel->moveChild(m_incomingImage, m_slideX - SlideStep, m_bigY);
        m_panel->moveChild(m_bigImage, m_slideX - away, m_bigY);
        m_slideX -= SlideStep;
        break;
    default:
        break;
    }
    // Stops on the step that arrives, without waiting for another timeout.
    if (m_slideX == BigX)
        m_slideTimer->stop();
}

void MyMenu::keyPressEvent(QKeyEvent *event)
{
    // Every key ends here: none is passed on.
    event->accept();
    Menu::Model &m = Menu::model();
    const int key = event->key();
    if (key == Ezx::Keys::Left || key == Ezx::Keys::Right) {
        // An empty folder has nothing to move to.
        if (m.menuCount <= 0)
            return;
        if (key == Ezx::Keys::Left)
            Menu::stepLeft(m);
        else
            Menu::stepRight(m);
        // The step has set the slide direction, so the redraw ends by starting the slide.
        RecargarIconos();
    } else if (key == Ezx::Keys::Select) {
        // Cleared before ChangeIcon, which then stops the timer and shows the selected picture at
        // rest before the entry is opened.
        m.slideDirection = Menu::NoSlide;
        ChangeIcon();
        mClicked();
    } else if (Ezx::Keys::isCancel(key)) {
        reject();
    }
}

void MyMenu::accept()
{
    // Only reject() closes the menu.
}

void MyMenu::mClicked()
{
    Menu::Model &m = Menu::model();
    const int slot = m.menuSelection - 1;
    if (slot < 0 || slot >= Menu::WindowSlots)
        return;
    const QString id = m_slots[slot].id;
    if (id.isEmpty())
        return;
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const QString type = dump.readEntry(id, QStringLiteral("Type"), QString());
    qCDebug(lcAppMenu) << "chosen" << id << "type" << type;
    // Types are compared as text: "1" opens a folder, "4" runs an action, and any other value, a
    // missing one included, is launched as an application.
    if (type == QString::number(FolderType)) {
        // EnterFolder runs first: it saves the present position and raises the depth, whereas
        // loadFolder overwrites the selection and looks up the position for the new depth.
        CargarData(Menu::EnterFolder(m, id));
        RecargarIconos();
    } else if (type == QString::number(ActionType)) {
        AM_ActionData action;
        // The action was copied into the slot with the rest of the entry; loadFolder stores "-"
        // for an entry that has none.
        action.setAction(m_slots[slot].action);
        action.invoke();
    } else {
        // The model keeps ids without braces, and LaunchApplication ignores a value that holds no
        // "}", so they are put back here.
        LaunchApplication(QLatin1Char('{') + id + QLatin1Char('}'));
    }
}

void MyMenu::slot_cancel()
{
    Menu::Model &m = Menu::model();
    if (m.menuFolder == QLatin1String(Menu::MainMenuId)) {
        reject();
        return;
    }
    // LeaveFolder shortens the path and lowers the depth before the load: from "main;A;B" at depth
    // 2 it returns A at depth 1, and loadFolder then restores the position saved there.
    CargarData(Menu::LeaveFolder(m));
    RecargarIconos();
}

void MyMenu::ChangeLang()
{
    // Chosen anew before the reload, which opens it. Names and title are translated while a folder
    // loads, so a redraw alone would keep the old language.
    m_languageFile = Lookup::languageFile(m_appDir);
    CargarData(Menu::model().menuFolder);
    RecargarIconos();
}
