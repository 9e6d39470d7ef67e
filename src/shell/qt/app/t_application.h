// TApplication: the application object of the Qt shell. Holds the
// application title and icon, takes every error that leaves the handling of
// an event (HandleError) and shows the standard error box (ShowError).
//
//   main() -> RunApplication -> TApplication (title, icon, boxes, signals)
//                            -> the main window, made by a factory, whose
//                               handlers pass their errors to HandleError
#pragma once

#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QString>

#include <exception>
#include <string>

#include "core/errors.h"
#include "shell/qt/app/message_box.h"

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
  // or this object). Releases the mouse grab; an EAbort ends here silently;
  // any other Exception goes to ShowError; anything else gets the generic
  // report. Never throws.
  void HandleError(const std::exception_ptr& error, QObject* sender);

  // The standard error box: the message with the period rule, the title as
  // caption, the error icon, one OK button. Returns when it has been closed.
  void ShowError(const Exception& error);

  // Shows the math library's report (text and caption as the core forms
  // them) through the same presenter.
  void ShowMathReport(const std::string& text, const std::string& caption);

 protected:
  // Re-reads the decimal separator when Qt reports a locale change.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QApplication& application_;
  QString title_;
  QIcon icon_;
  MessageBoxPresenter presenter_;
};

// The application icon: MAINICON from the program's resources, 32 x 32 in 16
// colours with a scalable picture of the same; where missing, the platform's
// standard application icon.
QIcon LoadApplicationIcon();

}  // namespace ohm::qt
