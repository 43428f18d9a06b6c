#include "zcalls.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "pendingevents.h"
#include "phonekeys.h"
#include "voicecallsender.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

constexpr int NumberPixelSize = 30;
constexpr char ImeiCode[] = "*#06#";
constexpr char VersionsCode[] = "*#4782#";

QString &number()
{
    static QString dialled;
    return dialled;
}

bool isDialKey(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Asterisk
        || key == Qt::Key_NumberSign;
}

// The theme's colour for a number being dialled (an RGB int, 0 when the theme has none).
QColor dialingColor()
{
    const QString dir = Ezx::Theme::currentDir();
    const ZConfig phone(Ezx::devicePath(dir + QStringLiteral("/phone_p.ini")), false);
    const int rgb
        = phone.readNumEntry(QStringLiteral("Font_DialingSmallStd"), QStringLiteral("Color"), 0);
    // This constructor ignores the alpha byte, so 0 gives opaque black.
    return QColor(QRgb(rgb));
}

// The most characters a number typed here has: an E.164 number has at most 15 digits; with an
// international prefix (up to 4) and a supplementary-service code around it (such as
// "**21*" ... "#", a few more) it stays within this, and a burst of digits cannot grow it.
constexpr qsizetype MaxNumberLength = 32;

// Paints the number before the next key is read; keys wait for their turn.
void letPaint()
{
    Ezx::runPendingEvents(Ezx::PendingEvents::NoUserInput);
}

} // namespace

zCalls::zCalls(const QString &languageFile)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
{
    Q_UNUSED(languageFile);
    // The service codes are looked for after every key, the soft and cancel keys too.
    setTakesEveryKey(true);
}

void zCalls::SetupDialer(const QString &languageFile)
{
    const ZConfig texts(languageFile, false);
    const QString group = QStringLiteral("CALLS");
    QFont font;
    font.setPixelSize(NumberPixelSize);
    setInstructFont(font);
    setInstructFontColor(dialingColor());
    setTitleIcon(QStringLiteral("call_enter_thb"));
    setSoftkeyTextLeft(texts.readEntry(group, QStringLiteral("CALL")));
    setSoftkeyTextRight(texts.readEntry(group, QStringLiteral("CANCEL")));
    setTitle(texts.readEntry(group, QStringLiteral("DIAL")));
}

void zCalls::SetFirstDigit(const QString &first)
{
    setInstructText(QString());
    number() = first;
    showNumber();
}

QString zCalls::dialedNumber()
{
    return number();
}

void zCalls::showNumber()
{
    setInstructText(number());
}

void zCalls::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const int key = event->key();
    const QString before = number();
    if (isDialKey(key) && number().size() < MaxNumberLength)
        number().append(QChar(key));
    // Only a number that changed is drawn again.
    if ((isDialKey(key) || (key >= 0 && key <= Qt::Key_Asterisk)) && number() != before) {
        showNumber();
        letPaint();
    }
    if (key == Ezx::Keys::Call || key == Ezx::Keys::SoftLeft) {
        accept();
    } else if (key == Ezx::Keys::Clear) {
        if (!number().isEmpty())
            number().chop(1);
        showNumber();
        letPaint();
        if (number().isEmpty())
            reject();
    } else if (Ezx::Keys::isCancel(key) || key == Ezx::Keys::SoftRight) {
        reject();
    }
    checkServiceCodes();
}

// A service code ends the dialer and shows what it asks for.
void zCalls::checkServiceCodes()
{
    const bool imei = number() == QLatin1String(ImeiCode);
    if (!imei && number() != QLatin1String(VersionsCode))
        return;
    // Closing comes first, so closed() has gone out before the code's own signal.
    reject();
    if (imei)
        Q_EMIT imeiAsked();
    else
        Q_EMIT versionsAsked();
}

// Ends in reject(), not the base accept(), so a modal run reports rejected even after a call was
// placed.
void zCalls::accept()
{
    PHONE_VoiceCallSender::makeCall(number().toLatin1(), 0);
    reject();
}

void zCalls::hideEvent(QHideEvent *event)
{
    ZPopup::hideEvent(event);
    Q_EMIT closed();
}
