// TApplication: the application object of the Qt shell. Holds the
// application title and icon, shows the boxes of the main window's clicks,
// takes every other error that leaves the handling of an event (HandleError)
// and shows the standard error box (ShowError).
//
//   main() -> RunApplication -> TApplication (title, icon, boxes, signals)
//                            -> the main window, made by a factory, which
//                               hands its clicks' boxes to ShowClickBox
#pragma once

#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QString>

#include <exception>
#include <string>

#include "core/errors.h"
#include "shell/common/click_effects.h"
#include "shell/qt/app/message_box.h"
#include "shell/qt/click_boxes.h"

namespace ohm::qt {

class TApplication : public QObject {
 public:
  // Forms the title from the program's path and loads the icon; sets them on
  // the Qt application together with the names under which desktops find the
  // program (WM_CLASS "ohmcalc", desktop entry org.ohmcalc.ohmcalc).
  TApplication(QApplication& application, const std::string& programPath,
               MessageBoxPresenter presenter);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  [[nodiscard]] const QString& Title() const { return title_; }
  [[nodiscard]] const QIcon& Icon() const { return icon_; }

  // Takes an error that left the handling of an event of sender (a window,
  // or this object): releases the mouse grab, then shows the box the shared
  // routing gives (none for an EAbort). Never throws.
  void HandleError(const std::exception_ptr& error, QObject* sender);

  // The standard error box for one Exception (EAbort included): the message
  // with the period rule, the title as caption, the error icon, one OK
  // button. Returns when it has been closed.
  void ShowError(const Exception& error);

  // Shows a box of a click, as it comes: the math library's report as the
  // core forms it; the error box (after the mouse grab is released) with
  // its text and caption. Returns when it has been closed. Never throws.
  void ShowClickBox(const shell::ClickEffect& box, QObject* sender);

  // The title and ShowClickBox, for the main window.
  ClickBoxes Boxes();

 protected:
  // Re-reads the decimal separator when Qt reports a locale change.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QApplication& application_;
  QString title_;
  QIcon icon_;
  void ShowBox(const std::string& text, const std::string& caption);

  MessageBoxPresenter presenter_;
};

// The application icon: the one 32 x 32 picture from the program's resources
// (the scalable drawing goes to the desktop's icon theme with the package);
// where missing, the platform's standard application icon.
QIcon LoadApplicationIcon();

}  // namespace ohm::qt
