// ezxartwork: draws every picture that ships with Sorbenix (data/) and the demo phone
// (sim/root/) into the source tree. Run by hand after changing a drawing; the output is
// committed, so a build never depends on it.

#include "appicons.h"
#include "artkit.h"
#include "pictures.h"
#include "preview.h"
#include "programart.h"
#include "skins.h"
#include "themeicons.h"
#include "themes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// Picks the source tree, then either composes previews or draws the full set of pictures. The exit
// status is 0 on success and 2 for a wrong source argument, while a failed save exits with 1 from
// within Art::save().
int main(int argc, char **argv)
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    // A value already given by the user is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ezxartwork"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the shipped pictures into data/ and sim/root/ of a source tree."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("source"),
        QStringLiteral("The source tree (default: the one this was "
                       "built from)."));
    const QCommandLineOption preview(QStringLiteral("preview"),
        QStringLiteral(
            "Only compose a rough screen of each skin into <dir>, drawing nothing else."),
        QStringLiteral("dir"));
    parser.addOption(preview);
    // process() ends the program itself for the help option and for options it does not know.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() > 1) {
        std::fprintf(stderr, "ezxartwork: at most one source directory\n");
        return 2;
    }
    const QString source
        = QDir(args.isEmpty() ? QStringLiteral(SORBENIX_SOURCE_DIR) : args.first()).absolutePath();
    // Checked before anything is drawn, in preview mode too, so a mistyped path does not fill a
    // foreign folder with pictures.
    if (!QFileInfo(source + QLatin1String("/CMakeLists.txt")).isFile()) {
        std::fprintf(stderr, "ezxartwork: %s is not the source tree\n", qPrintable(source));
        return 2;
    }

    if (parser.isSet(preview)) {
        Preview::drawAll(source, parser.value(preview));
        std::printf("ezxartwork: %d previews written to %s\n", Art::savedCount(),
            qPrintable(parser.value(preview)));
        return 0;
    }

    const QString data = source + QLatin1String("/data");
    const QString root = source + QLatin1String("/sim/root");

    ProgramArt::draw(data);
    Skins::draw(data);
    for (const Theme &theme : { skyTheme(), nightTheme() }) {
        // The theme's name becomes its folder, so two themes must not share one. Icons and
        // wallpaper of a theme end up side by side there.
        const QString dir = root + QLatin1String("/usr/language/theme/") + theme.name;
        ThemeIcons::draw(theme, dir);
        AppIcons::draw(theme, dir);
        Art::save(Pictures::themeWallpaper(theme), dir + QLatin1String("/wallpaper.jpg"));
    }
    Pictures::drawPhoneFiles(root);

    // The count covers every successful Art::save() of this run, whichever module made the call.
    std::printf(
        "ezxartwork: %d pictures written under %s\n", Art::savedCount(), qPrintable(source));
    return 0;
}
