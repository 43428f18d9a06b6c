/*
 * Finds the theme folders next to the one named in the phone's settings, and switches the setting
 * to another of them. Both jobs start from the stored value: list() splits it into a parent folder
 * and a name, and apply() calls list() afresh, looks for the wanted folder on disk, writes the new
 * value and then sends the signal. Nothing is kept between calls, so each one works on the
 * settings as they are at that moment. Paths stay in the phone's form and go through
 * Ezx::devicePath() where the disk is touched.
 */
#include "themes.h"

#include "platformchannels.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "qcopchannel.h"
#include "zconfig.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Sim::Themes {

namespace {

QString settingsFile()
{
    return Ezx::devicePath(QLatin1String(Ezx::Theme::SettingsFile));
}

} // namespace

Listing list()
{
    Listing listing;
    const ZConfig settings(settingsFile(), false);
    const QString current
        = settings.readEntry(QLatin1String(Ezx::Theme::Group), QLatin1String(Ezx::Theme::Key));
    // "/themes/Blue/" is first cut to "/themes/Blue", whose last slash, at index 7, gives the
    // parent "/themes/" and the name "Blue". With the closing slash left on, the name would come
    // out empty.
    QString trimmed = current.trimmed();
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (trimmed.isEmpty() || slash < 0) {
        listing.error
            = QStringLiteral("no current theme folder in %1 (%2/%3 = '%4')")
                  .arg(QLatin1String(Ezx::Theme::SettingsFile), QLatin1String(Ezx::Theme::Group),
                      QLatin1String(Ezx::Theme::Key), current);
        return listing;
    }
    listing.parent = trimmed.left(slash + 1);
    listing.current = trimmed.mid(slash + 1);
    // A parent folder that does not exist gives an empty list here and no error; apply() then
    // reports the themes there as "none".
    listing.names
        = QDir(Ezx::devicePath(listing.parent))
              .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return listing;
}

bool isThemeName(const QString &name)
{
    // A name, not a path: the theme must stay beside the current one.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1String(".."))
        && std::none_of(name.cbegin(), name.cend(),
            [](QChar c) { return c.category() == QChar::Other_Control; });
}

Result apply(const QString &name)
{
    // An empty name or "." would pass the folder test further down, since both lead to the parent
    // folder itself.
    if (!isThemeName(name))
        return { Outcome::BadName, QStringLiteral("'%1' is not a theme folder name").arg(name) };
    const Listing listing = list();
    if (!listing.error.isEmpty())
        return { Outcome::Failed, listing.error };
    QString chosen = listing.parent + name;
    if (!QFileInfo(Ezx::devicePath(chosen)).isDir()) {
        const QString names = listing.names.isEmpty() ? QStringLiteral("none")
                                                      : listing.names.join(QLatin1String(", "));
        return { Outcome::NoSuchTheme,
            QStringLiteral("there is no theme %1 in %2 (themes there: %3)")
                .arg(name, listing.parent, names) };
    }
    ZConfig settings(settingsFile());
    const QString group = QLatin1String(Ezx::Theme::Group);
    // The value keeps the form of the one it replaces.
    if (settings.readEntry(group, QLatin1String(Ezx::Theme::Key)).endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    if (!settings.writeEntry(group, QLatin1String(Ezx::Theme::Key), chosen))
        return { Outcome::Failed, QStringLiteral("cannot write %1").arg(settings.path()) };
    // Reached only after a successful write, so an application that reads the setting on this
    // signal finds the new theme. Applying the theme that is already current writes and signals as
    // well.
    tellEveryApplication("signalThemeChange()");
    return { Outcome::Applied, QString() };
}

void tellEveryApplication(const QByteArray &message)
{
    for (const QString &channel : Ezx::listeningPlatformChannels())
        QCopChannel::send(channel, message);
    // isRegistered() asks the bus daemon and waits for the answer, on the connection that
    // carries our messages; the daemon answers after it has taken everything sent before.
    QCopChannel::isRegistered(QStringLiteral("ezxphone/flush"));
}

} // namespace Sim::Themes
