// FormWindow: the main window `TForm1` on Qt 6 Widgets.
//
// Classes and data flow:
//   ohm::StoredLayout()  (src/form)  the window's settings and nine controls
//   ohm::PlaceControls   (src/form)  density scaling with the measured font
//   ohm::KeyActionFor    (src/form)  what each key does for the focused control
//   ohm::shell::RunClick (shell/common) a click through TForm1, as its effects
//   FormWindow           (here)      builds the widgets from that table, turns
//                                    Qt key/focus events into those rules,
//                                    writes the fields a click writes and
//                                    hands its boxes to the application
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
#include <functional>
#include <memory>
#include <optional>

#include "form/Unit1.h"
#include "form/focus_tracker.h"
#include "shell/qt/click_boxes.h"
#include "shell/qt/form/form_accessibility.h"

namespace ohm::qt {

class FormWindow : public QWidget {  // realises TForm1
  Q_OBJECT

 public:
  // Built for the density of the screen the window starts on. `boxes` shows
  // the boxes of each click, with the window as sender; it must show them.
  explicit FormWindow(ClickBoxes boxes, QWidget* parent = nullptr);
  // Built for a given density in pixels per inch (tests, other screens).
  FormWindow(ClickBoxes boxes, int density, QWidget* parent = nullptr);
  ~FormWindow() override;

  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // The nine controls by name.
  QLabel* Label1() { return &label1_; }
  QLabel* Label2() { return &label2_; }
  QLabel* Label3() { return &label3_; }
  QLineEdit* Edit1() { return &edit1_; }
  QLineEdit* Edit2() { return &edit2_; }
  QLineEdit* Edit3() { return &edit3_; }
  QPushButton* Button1() { return &button1_; }
  QPushButton* Button2() { return &button2_; }
  QPushButton* Button3() { return &button3_; }
  QWidget* Control(ControlId id) { return controls_.at(IndexOf(id)); }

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
  class Fields;

  void BuildControls();
  void BindClicks();
  // The ControlId of one of the six focusable controls, or nullopt.
  [[nodiscard]] std::optional<ControlId> FocusableId(const QObject* object) const;
  bool HandleKeyPress(ControlId focused, QKeyEvent& key);
  // A field's paste, by keys, middle button, context menu or drop: it takes
  // the text before the first line break. True when the event was handled.
  bool FilterFieldPaste(QLineEdit& edit, QEvent& event);
  void HandleFocusIn(ControlId focused, Qt::FocusReason reason);
  // A keyboard focus change: the field reached selects its text, and the
  // scroll area brings the control into view.
  void MoveFocusByKeyboard(ControlId to, bool backward);
  // Runs a click through the heart and shows its effects as they come.
  void RunClickHandler(ClickHandler handler);
  void FitOuterSize();

  ClickBoxes boxes_;
  int density_;
  int textHeight_ = 0;
  FocusTracker focusTracker_;
  bool outerSizeSettled_ = false;
  bool activatedOnShow_ = false;
  QMargins appliedFrameMargins_;

  // Declaration order is destruction order reversed: controls go first, then
  // the content widget, then the scroll area that holds it.
  QScrollArea scrollArea_;
  QWidget content_;
  QLabel label1_;
  QLabel label2_;
  QLabel label3_;
  QLineEdit edit1_;
  QLineEdit edit2_;
  QLineEdit edit3_;
  QPushButton button1_;
  QPushButton button2_;
  QPushButton button3_;
  std::array<QWidget*, kControlCount> controls_;

  // Says each result written into a field (see form_accessibility.h).
  ResultAnnouncer announcer_;
  std::unique_ptr<Fields> fields_;
};

}  // namespace ohm::qt
