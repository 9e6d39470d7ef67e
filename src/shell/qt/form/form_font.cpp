#include "shell/qt/form/form_font.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>

namespace ohm::qt {

QFont FormFont(int fontHeight) {
  QFont font(QString::fromLatin1(kStandInFontFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferNoHinting);
  if (fontHeight < 0) {
    font.setPixelSize(-fontHeight);
  } else if (fontHeight > 0) {
    // A cell height: scale the em size by the font's own cell-to-em ratio.
    font.setPixelSize(fontHeight);
    const int cell = QFontMetrics(font).height();
    if (cell > 0) {
      font.setPixelSize(std::max(1, fontHeight * fontHeight / cell));
    }
  }
  return font;
}

}  // namespace ohm::qt
