#include "shell/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "form/caption_fit.h"
#include "form/window_rules.h"
#include "shell/common/click_effects.h"
#include "shell/win32/ansi_text.h"
#include "shell/win32/condensed_font.h"
#include "shell/win32/t_application.h"

namespace ohm::win32 {
namespace {

constexpr char kClassName[] = "TForm1";
constexpr int kFirstControlId = 100;

int ControlIdentifier(ControlId id) { return kFirstControlId + static_cast<int>(IndexOf(id)); }

ControlId ControlAt(std::size_t index) { return static_cast<ControlId>(index); }

// The screen's logical density, vertical.
int ScreenDensity() {
  HDC screen = GetDC(nullptr);
  const int density = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return density;
}

// Height and extent of texts in the window's font.
class FontMeter {
 public:
  explicit FontMeter(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font)) {}
  ~FontMeter() {
    SelectObject(dc_, old_);
    ReleaseDC(nullptr, dc_);
  }
  FontMeter(const FontMeter&) = delete;
  FontMeter& operator=(const FontMeter&) = delete;
  [[nodiscard]] Size Extent(const std::string& text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

Key KeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB:
      return Key::Tab;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_RETURN:
      return Key::Enter;
    case VK_SPACE:
      return Key::Space;
    case VK_ESCAPE:
      return Key::Escape;
    default:
      return Key::Other;
  }
}

bool IsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// What a push button draws inside its rectangle on each side, around its
// caption: its raised edge, and the one more border it gets as the default
// button (which every button becomes when it has the focus).
int ButtonFrame() { return GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER); }

}  // namespace

TForm1Window::TForm1Window(TApplication& application) : application_(application) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, kClassName, &existing) == 0) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    // No icon of its own: the caption shows the application's picture, set
    // once with the class, as the large and as the small icon.
    windowClass.hIcon = application_.Icon();
    windowClass.hIconSm = application_.Icon();
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExA(&windowClass) == 0) {
      throw Exception("The window class of the main window cannot be registered");
    }
  }

  const WindowLayout& layout = TForm1::Layout();
  const int density = ScreenDensity();
  // The stored font, made larger at densities where the 8-point font is not
  // 11 pixels high.
  const int fontHeight = FontHeightForDensity(layout, density);
  const std::string fontName(layout.fontName);
  font_.reset(CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, fontName.c_str()));

  for (std::size_t i = 0; i < kControlCount; ++i) {
    ansiCaptions_[i] = Utf8ToAnsi(layout.controls[i].text);
  }
  {
    const FontMeter meter(font_.get());
    FontMeasure measure;
    measure.textHeight = meter.Extent("0").height;
    measure.captionExtent = [&](std::string_view caption) {
      return meter.Extent(Utf8ToAnsi(caption));
    };
    const std::array<Rect, kControlCount> placed = PlaceControls(layout, measure);
    const std::array<FittedControl, kControlCount> fitted =
        FitCaptions(layout, placed, measure, ButtonFrame());
    for (std::size_t i = 0; i < kControlCount; ++i) {
      placed_[i] = fitted[i].rect;
      captionFonts_[i].reset(CondensedFont(font_.get(), ansiCaptions_[i], fitted[i].captionScale));
    }
  }

  const std::string caption = Utf8ToAnsi(layout.caption);
  // Window settings: sizeable frame, system menu, minimise and maximise box;
  // at its stored place and outer size; owned by the application window, so
  // that it has no task-bar button of its own.
  handle_ = CreateWindowExA(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            layout.left, layout.top, layout.width, layout.height,
                            application_.Handle(), nullptr, instance, this);
  if (handle_ == nullptr) {
    throw Exception("The main window cannot be created");
  }
  window_.reset(handle_);
  CreateControls();
  UpdateScrollBars();
}

TForm1Window::~TForm1Window() = default;

void TForm1Window::WindowDeleter::operator()(HWND window) const {
  // No message of the destruction reaches the object any more.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

HFONT TForm1Window::CaptionFont(std::size_t index) const {
  return captionFonts_[index] ? captionFonts_[index].get() : font_.get();
}

void TForm1Window::CreateControls() {
  const WindowLayout& layout = TForm1::Layout();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlLayout& control = layout.controls[i];
    const Rect& r = placed_[i];
    HWND child = nullptr;
    const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdentifier(control.id)));
    const DWORD tabStop = IsTabStop(control.id) ? WS_TABSTOP : 0;
    switch (control.controlClass) {
      case ControlClass::TLabel:
        continue;  // drawn by the window itself
      case ControlClass::TEdit:
        child = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", ansiCaptions_[i].c_str(),
                                WS_CHILD | WS_VISIBLE | tabStop | ES_AUTOHSCROLL, r.left, r.top,
                                r.width, r.height, handle_, menu, instance, nullptr);
        break;
      case ControlClass::TButton:
        child = CreateWindowExA(0, "BUTTON", ansiCaptions_[i].c_str(),
                                WS_CHILD | WS_VISIBLE | tabStop | BS_PUSHBUTTON | BS_NOTIFY, r.left,
                                r.top, r.width, r.height, handle_, menu, instance, nullptr);
        break;
    }
    if (child == nullptr) {
      throw Exception("A control of the main window cannot be created");
    }
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont(i)), FALSE);
    controls_[i] = child;
  }
}

void TForm1Window::Show(int showCommand) {
  visible_ = true;
  ShowWindow(handle_, showCommand);
  application_.UpdateVisible();
}

void TForm1Window::Hide() {
  visible_ = false;
  ShowWindow(handle_, SW_HIDE);
  application_.UpdateVisible();
}

std::string TForm1Window::Text(ControlId field) const {
  HWND control = controls_[IndexOf(field)];
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

void TForm1Window::SetText(ControlId field, const std::string& text) {
  SetWindowTextA(controls_[IndexOf(field)], text.c_str());
}

std::optional<ControlId> TForm1Window::ControlOf(HWND window) const {
  // The control that owns the window: the window itself or one of its parents.
  for (HWND w = window; w != nullptr && w != handle_; w = GetParent(w)) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
      if (controls_[i] == w) {
        return ControlAt(i);
      }
    }
  }
  return std::nullopt;
}

bool TForm1Window::InputNotice(const MSG& message) {
  const std::optional<ControlId> target = ControlOf(message.hwnd);
  if (!target) {
    return false;
  }
  switch (message.message) {
    case WM_LBUTTONDOWN:
      // The press gives the control the focus while it is dispatched.
      focusTracker_.Saw(FocusEvent::MousePress);
      return false;
    case WM_LBUTTONUP:
      focusTracker_.Saw(FocusEvent::MouseRelease);
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return KeyDown(*target, message.wParam);
    default:
      return false;
  }
}

bool TForm1Window::KeyDown(ControlId focused, WPARAM virtualKey) {
  const Modifiers modifiers{IsDown(VK_SHIFT), IsDown(VK_CONTROL), IsDown(VK_MENU)};
  const KeyAction action = KeyActionFor(focused, KeyOf(virtualKey), modifiers);
  switch (action.kind) {
    case KeyAction::Kind::PassOn:
    case KeyAction::Kind::MoveCaret:
    case KeyAction::Kind::ClickOnRelease:
      // The key goes its usual way: a single-line edit control moves its
      // caret with Up and Down as with Left and Right itself, a push button
      // presses itself on Space and clicks on its release, and a key that is
      // no one's here (Alt+Space, F10) reaches the system through the
      // control's default handling.
      return false;
    case KeyAction::Kind::Swallow:
      return true;
    case KeyAction::Kind::MoveFocus:
      focusTracker_.Saw(FocusEvent::KeyMove);
      SetFocus(controls_[IndexOf(action.target)]);
      focusTracker_.Forget();
      return true;
    case KeyAction::Kind::ClickOnPress:
      // The button reports the click to the window as WM_COMMAND, where the
      // handler runs inside the window's own error boundary.
      SendMessageA(controls_[IndexOf(action.target)], BM_CLICK, 0, 0);
      return true;
  }
  return false;
}

void TForm1Window::ReturnFocus() {
  // The first focus, or the return to the control that had it last.
  focusTracker_.Saw(FocusEvent::WindowActivated);
  SetFocus(controls_[IndexOf(lastFocused_.value_or(FirstFocus()))]);
  focusTracker_.Forget();
}

void TForm1Window::OnFocusGained(ControlId control) {
  lastFocused_ = control;
  const FocusGain gain = ohm::OnFocusGained(control, focusTracker_.FocusIn());
  if (gain.selectAll) {
    SendMessageA(controls_[IndexOf(control)], EM_SETSEL, 0, -1);
  }
  // The focused button alone is drawn as the default push button.
  for (const ControlId id : kTabRing) {
    if (!IsButton(id)) {
      continue;
    }
    const LONG_PTR style =
        (gain.defaultButton == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY;
    SendMessageA(controls_[IndexOf(id)], BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
  }
  // A control that gains the focus is scrolled into view.
  RECT client{};
  GetClientRect(handle_, &client);
  const ScrollPosition to = ScrollIntoView(
      {scrollX_, scrollY_}, {static_cast<int>(client.right), static_cast<int>(client.bottom)},
      placed_[IndexOf(control)]);
  if (to.x != scrollX_ || to.y != scrollY_) {
    ScrollContentTo(to.x, to.y);
  }
}

void TForm1Window::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto child = reinterpret_cast<HWND>(lParam);
  const std::optional<ControlId> control = ControlOf(child);
  if (!control) {
    return;
  }
  const UINT code = HIWORD(wParam);
  if (code == EN_SETFOCUS || code == BN_SETFOCUS) {
    OnFocusGained(*control);
  } else if (code == BN_CLICKED && IsButton(*control)) {
    const std::string title = application_.Title();
    shell::RunClick(TForm1::Layout().Control(*control).onClick, *this, {title, &AnsiCodePage()},
                    [this](const shell::ClickEffect& effect) {
                      if (effect.kind == shell::ClickEffect::Kind::kFieldWritten) {
                        SetText(effect.field, effect.text);
                      } else {
                        application_.ShowClickBox(effect);
                      }
                    });
  }
}

void TForm1Window::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(handle_, &paint);
  const HGDIOBJ oldFont = SelectObject(dc, font_.get());
  // Labels: opaque, on the window colour, at their place in the scrolled area.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const WindowLayout& layout = TForm1::Layout();
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (layout.controls[i].controlClass != ControlClass::TLabel) {
      continue;
    }
    const Rect& r = placed_[i];
    RECT box{r.left - scrollX_, r.top - scrollY_, r.Right() - scrollX_, r.Bottom() - scrollY_};
    SelectObject(dc, CaptionFont(i));
    ExtTextOutA(dc, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, ansiCaptions_[i].c_str(),
                static_cast<UINT>(ansiCaptions_[i].size()), nullptr);
  }
  SelectObject(dc, oldFont);
  EndPaint(handle_, &paint);
}

void TForm1Window::UpdateScrollBars() {
  if (updatingScrollBars_) {
    return;
  }
  updatingScrollBars_ = true;
  const Size range = ScrollRange(placed_);
  // Showing one bar narrows the client area for the other: settle in turns.
  for (int pass = 0; pass < 3; ++pass) {
    RECT client{};
    GetClientRect(handle_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = range.width - 1;
    info.nPage = static_cast<UINT>(client.right);
    SetScrollInfo(handle_, SB_HORZ, &info, TRUE);
    info.nMax = range.height - 1;
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(handle_, SB_VERT, &info, TRUE);
  }
  updatingScrollBars_ = false;
  // The range may have moved the positions: keep the content with them.
  ScrollContentTo(GetScrollPos(handle_, SB_HORZ), GetScrollPos(handle_, SB_VERT));
}

void TForm1Window::Scroll(int bar, WPARAM request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(handle_, bar, &info);
  int position = info.nPos;
  const int page = static_cast<int>(info.nPage);
  switch (LOWORD(request)) {
    case SB_LINEUP:
      position -= 8;
      break;
    case SB_LINEDOWN:
      position += 8;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = info.nMin;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return;
  }
  position = std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - page + 1));
  if (bar == SB_HORZ) {
    ScrollContentTo(position, scrollY_);
  } else {
    ScrollContentTo(scrollX_, position);
  }
}

void TForm1Window::ScrollContentTo(int x, int y) {
  const int dx = scrollX_ - x;
  const int dy = scrollY_ - y;
  scrollX_ = x;
  scrollY_ = y;
  SetScrollPos(handle_, SB_HORZ, x, TRUE);
  SetScrollPos(handle_, SB_VERT, y, TRUE);
  if (dx != 0 || dy != 0) {
    ScrollWindowEx(handle_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }
}

LRESULT CALLBACK TForm1Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* self = static_cast<TForm1Window*>(create->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Nothing unwinds through the system's frames: what leaves the handling of
  // a message goes to the application's error handling, and the message
  // counts as handled.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    if (TApplication* application = Application()) {
      application->HandleError(std::current_exception());
    }
    return 0;
  }
}

LRESULT TForm1Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      // The focus goes to a control of the window, not to the window itself.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        ReturnFocus();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (lastFocused_) {
        ReturnFocus();
        return 0;
      }
      break;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      break;
    case WM_HSCROLL:
      Scroll(SB_HORZ, wParam);
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, wParam);
      return 0;
    case WM_CLOSE:
      // The main window's close ends the program; the window stays until the
      // shutdown hides and destroys it.
      application_.Terminate();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.Minimize();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(handle_, message, wParam, lParam);
}

}  // namespace ohm::win32
