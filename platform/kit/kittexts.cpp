/*
 * Keeps one replaceable text source for the process, which text() consults on each call before its
 * built-in words.
 */
#include "kittexts.h"

#include <QApplication>
#include <QEvent>

namespace Ezx::KitTexts {

namespace {

KitTexts::Source &source()
{
    // Built on first use, so setSource() works even during static initialisation.
    static KitTexts::Source held;
    return held;
}

QString english(KitText id)
{
    switch (id) {
    case KitText::Select:
        return QStringLiteral("Select");
    case KitText::Cancel:
        return QStringLiteral("Cancel");
    case KitText::Ok:
        return QStringLiteral("OK");
    case KitText::Yes:
        return QStringLiteral("Yes");
    case KitText::No:
        return QStringLiteral("No");
    }
    return QString();
}

} // namespace

void setSource(Source given)
{
    // An empty Source brings the English words back.
    source() = std::move(given);
}

QString text(KitText id)
{
    // Calling an empty std::function throws, hence the test first.
    const QString given = source() ? source()(id) : QString();
    return given.isEmpty() ? english(id) : given;
}

void retranslate()
{
    // The application hands the change to every window, and each window to its children.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // sendEvent() returns after delivery, so the event can live on the stack.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &change);
    }
}

} // namespace Ezx::KitTexts
