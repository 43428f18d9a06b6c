#pragma once
// The idle screen's program-wide state that more than one area uses: one instance each. What
// only the desktop reads and writes is its own (desktop/desktopstate.h).

#include <QString>

class RES_ICON_Reader;

// Start-up and language.
extern QString appDir; // the program directory, ending in "/" (or empty)
extern QString languageFile; // the language file in use
extern RES_ICON_Reader &iconReader(); // the desktop's icon reader, made on first use

// Settings dialogs.
extern int screenOptionsPage; // 0 the screen options' main page, 1 its shortcut-bar page
extern QString editorMode; // "Teclas" (shortcuts) or "Botones" (buttons): what ZSettings edits
extern QString editorState; // ZSettings' view: "browser", "Reorder", "AddApp", "apps"
extern int shortcutCount; // AM/Icons as the editor's last shortcut list read it
extern int buttonNumber; // 1-8: the button whose application is being chosen
