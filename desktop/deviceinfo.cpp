// The phone's IMEI and software versions, shown in a notice that goes away on its own.

#include "deviceinfotext.h"
#include "screenx.h"

#include "desktopstate.h"
#include "devicepath.h"
#include "globals.h"
#include "language.h"
#include "res_icon_reader.h"
#include "tapi.h"
#include "zcalls.h"
#include "znoticedlg.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDeviceInfo, "sorbenix.deviceinfo", QtInfoMsg)

constexpr char BaseVersionFile[] = "/etc/base_version.txt";
constexpr int NoticeType = 1;
constexpr int NoticeMs = 10000;
constexpr std::size_t BpVersionSize = 192;

const QString Calls = QStringLiteral("CALLS");

void traceFailure(int error)
{
    qCDebug(lcDeviceInfo, "*** FAIL: error %d", error);
}

} // namespace

// The dialer that asked for the information closes; a fresh one waits for the next digit.
void ScreenX::dismissDialer()
{
    zCalls *old = m_dialer;
    m_dialer = newDialer();
    if (!old)
        return;
    // It may be the caller: it goes once its key handler and its modal run have returned.
    if (old->isVisible())
        old->reject();
    old->deleteLater();
}

void ScreenX::showIMEI()
{
    dismissDialer();
    TAPI_CLIENT_Init(0, 0);
    QByteArray imei;
    if (const int error = TAPI_ACCE_GetImei(imei); error != TAPI_SUCCESS) {
        traceFailure(error);
        imei.clear();
    }
    TAPI_CLIENT_Fini();

    auto *notice = new ZNoticeDlg(
        NoticeType, NoticeMs, QString(), QString::fromLatin1(imei), this, "z", true, 0);
    // Titled like the versions notice; the IMEI is a name of its own in every language.
    notice->setTitle(Language::text(Calls, QStringLiteral("IMEI"), QStringLiteral("IMEI")));
    notice->setTitleIcon(RES_ICON_Reader().getIcon("ok_pop", false));
    notice->show();
    desk.popupOpen = 0;
}

void ScreenX::showFLEX()
{
    dismissDialer();
    const std::optional<QString> apLine
        = DeviceInfo::firstLine(Ezx::devicePath(QLatin1String(BaseVersionFile)));

    TAPI_CLIENT_Init(0, 0);
    char buffer[BpVersionSize] = {};
    if (const int error = TAPI_ACCE_GetBpVersionInfo(buffer, sizeof buffer);
        error != TAPI_SUCCESS) {
        traceFailure(error);
        buffer[0] = '\0';
    }
    TAPI_CLIENT_Fini();

    const QString text = DeviceInfo::versionText(Language::text(Calls, QStringLiteral("VERSIONAP")),
        apLine, Language::text(Calls, QStringLiteral("VERSIONBP")), QString::fromLatin1(buffer));
    auto *notice = new ZNoticeDlg(NoticeType, NoticeMs, QString(), text, this, "z", true, 0);
    notice->setTitle(Language::text(Calls, QStringLiteral("PROPERTIES")));
    notice->setTitleIcon(RES_ICON_Reader().getIcon("ok_pop", false));
    notice->show();
    desk.popupOpen = 0;
}
