/*
 * Defines the program-wide variables with their starting values; the icon reader is instead
 * constructed by its first call.
 */
#include "globals.h"

#include "res_icon_reader.h"

QString appDir;
QString languageFile;

RES_ICON_Reader &iconReader()
{
    static RES_ICON_Reader reader;
    return reader;
}

// Settings dialogs.
int screenOptionsPage = 0;
QString editorMode = QStringLiteral("Teclas");
QString editorState = QStringLiteral("browser");
int shortcutCount = 0;
int buttonNumber = 1;
