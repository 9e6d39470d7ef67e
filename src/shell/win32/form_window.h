// `Form1`'s Win32 window: built from the stored layout of Unit1 with standard
// EDIT and BUTTON controls (labels are drawn by the window itself, as they
// have no window of their own), scaled to the screen density, its captions
// condensed where they are wider than their room, with the focus
// and key rules of Unit1 and the clicks of `TForm1` run through shell/common,
// whose effects it shows.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "form/Unit1.h"
#include "form/focus_tracker.h"

namespace ohm::win32 {

class TApplication;

class TForm1Window final : public FormFields {
 public:
  // Builds the window hidden, owned by the application window.
  explicit TForm1Window(TApplication& application);
  ~TForm1Window() override;
  TForm1Window(const TForm1Window&) = delete;
  TForm1Window& operator=(const TForm1Window&) = delete;

  [[nodiscard]] HWND Handle() const { return handle_; }
  // Whether the program shows the window (the system may hide it while the
  // application is minimised; this stays true then).
  [[nodiscard]] bool Visible() const { return visible_; }
  void Show(int showCommand);
  void Hide();

  // The input notice of the message loop: offers a keyboard or mouse message
  // for one of the window's controls to the focus and key rules. True when
  // the rules consumed the key, so that the loop does not dispatch it.
  bool InputNotice(const MSG& message);

  // FormFields: the fields' texts, ANSI as the controls hold them.
  [[nodiscard]] std::string Text(ControlId field) const override;
  void SetText(ControlId field, const std::string& text) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void OnCommand(WPARAM wParam, LPARAM lParam);
  bool KeyDown(ControlId focused, WPARAM virtualKey);
  void OnFocusGained(ControlId control);
  // On activation the focus goes to the control that had it last, or to the
  // first tab stop.
  void ReturnFocus();
  // The font a control's caption is drawn in.
  [[nodiscard]] HFONT CaptionFont(std::size_t index) const;
  void Paint();
  void UpdateScrollBars();
  void Scroll(int bar, WPARAM request);
  void ScrollContentTo(int x, int y);
  [[nodiscard]] std::optional<ControlId> ControlOf(HWND window) const;

  // Owners of the font and the window: a throw anywhere in the construction
  // destroys what was made so far, the window (which no longer reaches this
  // object) before the font that its controls use.
  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  struct WindowDeleter {
    void operator()(HWND window) const;
  };

  TApplication& application_;
  HWND handle_ = nullptr;  // from WM_NCCREATE on; owned by window_ once created
  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
  // A condensed font for each caption that is wider than its room; null for
  // those drawn in the window's font.
  std::array<std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>, kControlCount>
      captionFonts_;
  std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter> window_;
  std::array<HWND, kControlCount> controls_{};
  std::array<Rect, kControlCount> placed_{};
  std::array<std::string, kControlCount> ansiCaptions_{};
  std::optional<ControlId> lastFocused_;
  FocusTracker focusTracker_;
  int scrollX_ = 0;
  int scrollY_ = 0;
  bool updatingScrollBars_ = false;
  bool visible_ = false;
};

}  // namespace ohm::win32
