#pragma once
// Qt's own texts (message-box and dialog-box buttons, the file and colour dialogs, the menus of text
// fields and spin boxes, scroll-bar menus) in the interface language: Estonian through the program's own
// translation (res/i18n/qt_et.ts, built into the program) with Estonian dates and numbers in them, English
// as Qt writes them. The program uses Qt's own file and colour dialogs, not the desktop's, so that the
// translation reaches them.

#include "domain/TypGrView.h"

// Installs the Estonian translation or takes it away; a second call with the same language does nothing.
// False when the Estonian translation cannot be read (the texts then stay English).
bool SetQtLanguage(TUILanguage language);
TUILanguage QtLanguage();
