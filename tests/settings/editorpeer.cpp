// One of two editors at once: "editorpeer NAME MS" loops the shortcut editor's add, delete and
// reorder for MS milliseconds on the phone of EZX_ROOT, adding only the applications "NAME-n"
// of the registry dump and deleting only its own. It prints the shortcuts it left, one name
// a line: whatever the other editor did, the file must hold exactly those of both.

#include "globals.h"
#include "mylistbox.h"
#include "zapplication.h"
#include "zlistboxitem.h"
#include "zsettings.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>

namespace {

int rowNamed(const myListBox *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->getSubItemText(1, 0) == name)
            return i;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QString me = args.at(1);
    const int ms = args.at(2).toInt();
    editorMode = QStringLiteral("Teclas");

    ZSettings dialog;
    auto *list = dialog.findChild<myListBox *>();
    QStringList mine;
    int next = 0;
    QRandomGenerator random(static_cast<quint32>(QCoreApplication::applicationPid()));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const int op = mine.size() < 3 ? 0 : random.bounded(3);
        if (op == 0) {
            const QString name = me + QLatin1Char('-') + QString::number(next++);
            dialog.AgregarApp();
            const int row = rowNamed(list, name);
            if (row < 0)
                return 3;
            list->setCurrentItem(row);
            dialog.brClicked();
            mine.append(name);
        } else if (op == 1) {
            dialog.CargarBrowser();
            const QString name = mine.at(random.bounded(int(mine.size())));
            const int row = rowNamed(list, name);
            if (row < 0)
                return 4; // lost: the other editor overwrote it
            list->setCurrentItem(row);
            dialog.BorrarApp();
            mine.removeOne(name);
        } else {
            // Pick up a row, carry it down a few places, release it, and Done.
            dialog.CargarBrowser();
            dialog.Reordenar();
            list->setCurrentItem(random.bounded(list->count()));
            dialog.brClicked();
            for (int k = random.bounded(4); k > 0; --k)
                QTest::keyClick(list, Qt::Key_Down);
            dialog.brClicked();
            dialog.slot_cancel();
        }
    }
    for (const QString &name : std::as_const(mine))
        std::printf("%s\n", qPrintable(name));
    return 0;
}
