#include "shell/qt/form/field_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>

namespace ohm::qt {
namespace {

class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The result is a void pointer, so each cast must first pick the right base: with several bases,
  // each has its own address inside the object, and a plain this would be read through the wrong
  // function table.
  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  // The name is the field's accessible name (its row's label); the value
  // its text.
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return Edit()->text();
    }
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value) {
      Edit()->setText(text);
      return;
    }
    QAccessibleWidget::setText(kind, text);
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Edit()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
  }

  // --- text ---

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && Edit()->hasSelectedText()) {
      *startOffset = Edit()->selectionStart();
      *endOffset = Edit()->selectionEnd();
    }
  }
  [[nodiscard]] int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) {
      const int caret = Edit()->cursorPosition();
      Edit()->deselect();
      Edit()->setCursorPosition(caret);
    }
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) {
      Edit()->setSelection(startOffset, endOffset - startOffset);
    }
  }
  [[nodiscard]] int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  [[nodiscard]] QString text(int startOffset, int endOffset) const override {
    return Edit()->text().mid(startOffset, endOffset - startOffset);
  }
  [[nodiscard]] int characterCount() const override {
    return static_cast<int>(Edit()->text().size());
  }
  // On the screen, as the field lays its text out while it is not scrolled
  // (the fields are wide enough for the numbers they show).
  [[nodiscard]] QRect characterRect(int offset) const override {
    const QLineEdit& edit = *Edit();
    const QString shown = edit.text();
    if (offset < 0 || offset >= shown.size()) {
      return {};
    }
    const QFontMetrics metrics(edit.font());
    const QRect contents = edit.contentsRect().marginsRemoved(edit.textMargins());
    constexpr int kHorizontalMargin = 2;  // QLineEdit's own, around its text
    const int left =
        contents.left() + kHorizontalMargin + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
    const int top = contents.top() + std::max(0, (contents.height() - metrics.height()) / 2);
    return {edit.mapToGlobal(QPoint(left, top)), QSize(width, metrics.height())};
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Edit()->mapFromGlobal(point);
    return Edit()->rect().contains(local) ? Edit()->cursorPositionAt(local) : -1;
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
  }
  // One run without attributes over the whole text, whatever the offset.
  [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const int length = characterCount();
    const bool inText = offset >= 0 && offset <= length;
    *startOffset = inText ? 0 : -1;
    *endOffset = inText ? length : -1;
    return {};
  }

  // --- editable text ---

  void deleteText(int startOffset, int endOffset) override {
    // The edits rebuild the whole text and hand it to setText, which also moves the caret to the
    // end and clears the undo history. Deleting 1 to 3 from 12.5 leaves 15.
    Edit()->setText(Edit()->text().remove(startOffset, endOffset - startOffset));
  }
  void insertText(int offset, const QString& text) override {
    Edit()->setText(Edit()->text().insert(offset, text));
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
  }

 private:
  // The cast holds because the constructor accepts nothing but a QLineEdit.
  [[nodiscard]] QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

}  // namespace

QAccessibleInterface* MakeFieldAccessible(QLineEdit* edit) {
  // The echo mode is checked only here, when the object is made.
  if (edit == nullptr || edit->echoMode() != QLineEdit::Normal) {
    return nullptr;
  }
  return new FieldAccessible(edit);
}

}  // namespace ohm::qt
