// FormWindow: the main window `TForm1` on Qt 6 Widgets.
//
// Classes and data flow:
//   ohm::WindowController (src/form) the window's behaviour: events in,
//                                    ordered commands out (layout, caption
//                                    fit, focus, keys, scroll, clicks, boxes,
//                                    what is said)
//   FormWindow           (here)      builds the widgets of the stored layout,
//                                    turns Qt's events into the controller's
//                                    and carries its commands out; a box's
//                                    commands go to the application object
//
// The window owns its controls as plain members: a QScrollArea fills the
// client area and scrolls a content widget sized to the controls' scroll range,
// on which the labels, fields and buttons sit at their scaled places.
//
// Geometry: the stored 405 x 163 is the OUTER size. Qt's move() places the
// frame, resize() sizes the client area, so the window starts with client =
// outer (right without a window manager, whose frame is 0) and, once the
// window manager reports its frame margins (first show or first activation),
// the client area is shrunk by them so that the frame measures 405 x 163.
//
// main() must call ohm::qt::PrepareHighDpi() before constructing QApplication
// and must not set an application display name (Qt would append it to the
// title bar text).
#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "form/window_controller.h"
#include "shell/qt/click_boxes.h"
#include "shell/qt/form/form_accessibility.h"

namespace ohm::qt {

class FormWindow : public QWidget, private WindowShell {  // realises TForm1
  Q_OBJECT

 public:
  // Built for the density of the screen the window starts on. `boxes` shows
  // the boxes of the window.
  explicit FormWindow(ClickBoxes boxes, QWidget* parent = nullptr);
  // Built for a given density in pixels per inch (tests, other screens).
  FormWindow(ClickBoxes boxes, int density, QWidget* parent = nullptr);
  ~FormWindow() override;

  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // The nine controls by name.
  QLabel* Label1() { return &labels_[0]; }
  QLabel* Label2() { return &labels_[1]; }
  QLabel* Label3() { return &labels_[2]; }
  QLineEdit* Edit1() { return &edits_[0]; }
  QLineEdit* Edit2() { return &edits_[1]; }
  QLineEdit* Edit3() { return &edits_[2]; }
  QPushButton* Button1() { return &buttons_[0]; }
  QPushButton* Button2() { return &buttons_[1]; }
  QPushButton* Button3() { return &buttons_[2]; }
  QWidget* Control(ControlId id);

  // The scroll area filling the client area, and the widget it scrolls.
  QScrollArea* ScrollArea() { return &scrollArea_; }
  QWidget* Content() { return &content_; }

  // The window's font at a density: the stand-in font at the stored height,
  // scaled for that density. The program makes it the application's font
  // before the window exists, so that no other face is loaded for nothing.
  static QFont WindowFont(int density);

  // D and H of the density scaling, as this window was built.
  [[nodiscard]] int Density() const { return density_; }
  [[nodiscard]] int TextHeight() const { return textHeight_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // What the controller asks of Qt.
  [[nodiscard]] std::string FieldText(ControlId field) const override;
  [[nodiscard]] Size TextExtent(Face face, std::string_view text) const override;
  [[nodiscard]] int ButtonFrame() const override;
  [[nodiscard]] BoxFrame BoxFrameFor(BoxKind kind) const override;

  void BuildControls();
  // The ControlId of one of the six focusable controls, or nullopt.
  [[nodiscard]] std::optional<ControlId> FocusableId(const QObject* object);
  [[nodiscard]] QLineEdit& Edit(ControlId field);
  [[nodiscard]] QPushButton& Button(ControlId button);
  // A field's paste, by keys, middle button, context menu or drop: it takes
  // the text before the first line break. True when the event was handled.
  bool FilterFieldPaste(QLineEdit& edit, QEvent& event);
  // Hands an event to the controller and carries its commands out in order;
  // true when the key it was about is not the window's (PassKey).
  bool Handle(const Event& event);
  void Apply(const Command& command);
  void FitOuterSize();

  ClickBoxes boxes_;
  int density_;
  int textHeight_ = 0;
  bool outerSizeSettled_ = false;
  bool activatedOnShow_ = false;
  QMargins appliedFrameMargins_;

  // Declaration order is destruction order reversed: controls go first, then
  // the content widget, then the scroll area that holds it.
  QScrollArea scrollArea_;
  QWidget* viewport_ = nullptr;  // the scroll area's, whose size it tells
  QWidget content_;
  std::array<QLabel, 3> labels_;
  std::array<QLineEdit, 3> edits_;
  std::array<QPushButton, 3> buttons_;

  // Says each result (see form_accessibility.h).
  ResultAnnouncer announcer_;
  WindowController controller_;
};

}  // namespace ohm::qt
