// Qt's own texts in the user's language: the field's context menu (Undo,
// Copy, Paste ...) and the boxes' buttons, as the system's own texts follow
// the user's language on Windows. The program's captions and messages are
// its own and stay as they are.
#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ohm::qt {

// Loads Qt's translation for `locale` (qtbase_<language>.qm from Qt's
// translations directory; Debian: qt6-translations-l10n) and installs it on
// the application; nothing where there is none (English, or the package
// missing). The translator is installed while the result lives.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace ohm::qt
