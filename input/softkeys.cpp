// The desktop's soft-key bar.

#include "language.h"
#include "screenx.h"
#include "zsoftkey.h"

// Needs softKey to exist: buildWindow() creates it just before and hands the labelled bar to the
// window afterwards. The left key's text is read once and also serves as its label for when the
// options menu is hidden.
void ScreenX::SetupSoftKeys()
{
    const QString common = QStringLiteral("COMMON");
    const QString menu = Language::text(common, QStringLiteral("MENU_MENU"));
    softKey->setText(ZSoftKey::LEFT, menu, 0);
    softKey->setTextForOptMenuHide(menu);
    softKey->setTextForOptMenuShow(Language::text(common, QStringLiteral("MENU_SELECT")),
                                   Language::text(common, QStringLiteral("MENU_CANCEL")));
    softKey->setText(ZSoftKey::RIGHT, Language::text(common, QStringLiteral("MENU_MAIN")), 0);
    softKey->setClickedSlot(ZSoftKey::RIGHT, this, [this] { mainmenu(); });
}

void ScreenX::RecargarMenu() {}

void ScreenX::CheckAvion() {}

void ScreenX::CheckBT() {}
