// The baseline of the start-up figures: a bare Qt 6 Widgets window with the
// same nine controls as the calculator (three labels, three line edits,
// three push buttons) at the same places, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setGeometry(192, 107, 405, 163);
  for (int row = 0; row < 3; ++row) {
    const int top = 24 + 32 * row;
    auto* label = new QLabel(QStringLiteral("Label"), &window);
    label->move(20, top + 4);
    auto* edit = new QLineEdit(QStringLiteral("0"), &window);
    edit->setGeometry(104, top, 121, 21);
    auto* button = new QPushButton(QStringLiteral("Button"), &window);
    button->setGeometry(240, top, 125, 25);
  }
  window.show();
  return QApplication::exec();
}
