// The main window built in this process and read back through the system, as
// a user's system shows it: its captions in the code page of the locale, its
// fields and a calculation, and its captions fitted to their controls. It
// needs a display (in_xvfb.py gives it one); each fixture needs its locale.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/float_unit.h"
#include "core/number_text.h"
#include "form/caption_fit.h"
#include "form/form_layout.h"
#include "shell/win32/form_window.h"
#include "shell/win32/t_application.h"

namespace ohm::win32 {
namespace {

// The identifiers the window gives its controls: 100 and the control's index
// in the stored layout.
int ControlIdentifier(ControlId id) { return 100 + static_cast<int>(IndexOf(id)); }

std::string TextOf(HWND window) {
  std::array<char, 256> text{};
  const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return {text.data(), static_cast<std::size_t>(length > 0 ? length : 0)};
}

// A control's rectangle in the main window's client area.
RECT RectIn(HWND parent, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// What a test saw while a box of the window was open.
struct SeenInBox {
  HWND field = nullptr;  // the field to read meanwhile
  std::string caption;
  std::string fieldText;
  std::string copy;  // the clipboard after Ctrl+C on the box
};
SeenInBox* seen = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) == "#32770" && IsWindowVisible(window) != 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

std::string ClipboardText() {
  std::string text;
  if (OpenClipboard(nullptr) != 0) {
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
        text = bytes;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  return text;
}

void SetControlHeld(bool held) {
  std::array<BYTE, 256> keys{};
  GetKeyboardState(keys.data());
  keys[VK_CONTROL] = held ? 0x80 : 0;
  SetKeyboardState(keys.data());
}

// Ticks in the box's own modal loop: once the box is there, notes what it
// and the field show, presses Ctrl+C on it, then closes it with OK.
void CALLBACK LookIntoTheBox(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr || seen == nullptr) {
    return;
  }
  if (seen->caption.empty()) {
    seen->caption = TextOf(box);
    seen->fieldText = TextOf(seen->field);
    SetControlHeld(true);
    PostMessageA(GetFocus(), WM_KEYDOWN, 'C', 0);
    return;
  }
  SetControlHeld(false);
  seen->copy = ClipboardText();
  KillTimer(nullptr, timer);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the program starts: the floating-point unit and the number format
    // first, then the application object and its main window, shown.
    ResetFloatUnit();
    LoadNumberFormat();
    application_ = std::make_unique<TApplication>();
    application_->CreateForm();
    main_ = application_->MainForm()->Handle();
    application_->MainForm()->Show(SW_SHOWNORMAL);
    UpdateWindow(main_);
    Pump();
  }
  void TearDown() override {
    application_->Shutdown();
    application_.reset();
  }
  // The messages waiting, as the program's loop takes them: input first to
  // the window's notice, then dispatched unless the notice took it.
  void Pump() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      const bool input = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
      if (!input || !application_->MainForm()->InputNotice(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
  // A key pressed (repeated: once more while held) or released on `control`.
  void Key(ControlId control, UINT message, WPARAM key, bool repeat = false) {
    // The repeat count 1; bit 30: the key was down before; bit 31: it goes up.
    const unsigned flags = message == WM_KEYUP ? 0xC0000001U : (repeat ? 0x40000001U : 1U);
    PostMessageA(Control(control), message, key,
                 static_cast<LPARAM>(static_cast<ULONG_PTR>(flags)));
    Pump();
  }
  [[nodiscard]] HWND Control(ControlId id) const {
    return GetDlgItem(main_, ControlIdentifier(id));
  }
  // Resistance and power typed, Button1 clicked: the voltage field's text.
  std::string Voltage(const char* resistance, const char* power) {
    SetWindowTextA(Control(ControlId::Edit1), resistance);
    SetWindowTextA(Control(ControlId::Edit3), power);
    SendMessageA(Control(ControlId::Button1), BM_CLICK, 0, 0);
    Pump();
    return TextOf(Control(ControlId::Edit2));
  }

  std::unique_ptr<TApplication> application_;
  HWND main_ = nullptr;
};

// An English system: code page 1252 has no Cyrillic letters.
class WesternMainWindow : public MainWindow {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 1252U) << "these tests need a Western code page (LANG=en_US.UTF-8)";
    MainWindow::SetUp();
  }
};

TEST_F(WesternMainWindow, CaptionsShowTheDefaultCharacterForEachLetterAndTheFieldsWork) {
  // Split where "??-" would be read as a trigraph.
  EXPECT_EQ(TextOf(main_),
            "???????.??.????"
            "-?? ???");
  EXPECT_EQ(TextOf(Control(ControlId::Button1)), "??????? ??????????");
  EXPECT_EQ(TextOf(Control(ControlId::Button2)), "??????? ????????");
  EXPECT_EQ(TextOf(Control(ControlId::Button3)), "??????? ?????????????");
  for (const ControlId field : {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3}) {
    EXPECT_EQ(TextOf(Control(field)), "0");
  }
  // The locale's decimal separator is the point.
  EXPECT_EQ(Voltage("10", "40"), "20");
  EXPECT_EQ(Voltage("2.5", "10"), "5");
  // A field keeps the bytes of the code page it is given.
  SetWindowTextA(Control(ControlId::Edit2), "\xE9\xFF");
  EXPECT_EQ(TextOf(Control(ControlId::Edit2)), "\xE9\xFF");
}

TEST_F(WesternMainWindow, ItsScrollBarsMoveTheContentByLinesAndPagesWithinIt) {
  // Smaller than its content: both bars show.
  SetWindowPos(main_, nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  ASSERT_NE(GetScrollInfo(main_, SB_VERT, &bar), 0);
  const int lastY = bar.nMax - static_cast<int>(bar.nPage) + 1;
  ASSERT_GT(lastY, 8) << "the window is not smaller than its content";
  const LONG top = RectIn(main_, Control(ControlId::Edit1)).top;
  const auto scroll = [&](UINT message, WORD request) {
    SendMessageA(main_, message, MAKEWPARAM(request, 0), 0);
    Pump();
  };
  scroll(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(GetScrollPos(main_, SB_VERT), 8);
  EXPECT_EQ(RectIn(main_, Control(ControlId::Edit1)).top, top - 8) << "the content moves with it";
  scroll(WM_VSCROLL, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(main_, SB_VERT), 8);
  scroll(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(GetScrollPos(main_, SB_VERT), lastY);
  scroll(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(GetScrollPos(main_, SB_VERT), lastY) << "no further than the content's end";
  EXPECT_EQ(RectIn(main_, Control(ControlId::Edit1)).top, top - lastY);
  scroll(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(GetScrollPos(main_, SB_VERT), 0);
  EXPECT_EQ(RectIn(main_, Control(ControlId::Edit1)).top, top);
  // A page across is the client area's width, where the content has room.
  RECT client{};
  GetClientRect(main_, &client);
  ASSERT_NE(GetScrollInfo(main_, SB_HORZ, &bar), 0);
  scroll(WM_HSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(GetScrollPos(main_, SB_HORZ),
            std::min(static_cast<int>(client.right), bar.nMax - static_cast<int>(bar.nPage) + 1));
}

// A Russian system: code page 1251, the captions in Cyrillic letters.
class RussianMainWindow : public MainWindow {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 1251U) << "these tests need the Russian code page (LANG=ru_RU.UTF-8)";
    MainWindow::SetUp();
  }
};

TEST_F(RussianMainWindow, EveryButtonCaptionFitsInsideTheButtonsFrameAtTheFontsHeight) {
  LOGFONTA fieldFont{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(ControlId::Edit1), WM_GETFONT, 0, 0)),
             sizeof fieldFont, &fieldFont);
  const int frame = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER);
  for (const ControlId id : {ControlId::Button1, ControlId::Button2, ControlId::Button3}) {
    HWND button = Control(id);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    LOGFONTA description{};
    ASSERT_NE(GetObjectA(font, sizeof description, &description), 0);
    EXPECT_EQ(description.lfHeight, fieldFont.lfHeight) << "a condensed caption keeps its height";
    const std::string caption = TextOf(button);
    HDC dc = GetDC(button);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    RECT client{};
    GetClientRect(button, &client);
    EXPECT_LE(extent.cx, client.right - 2 * (frame + kButtonCaptionMargin))
        << kStoredLayout.Control(id).name << "'s caption is cut by its frame";
  }
}

TEST_F(RussianMainWindow, TheReportBoxComesBeforeTheNanAndCopiesItselfWithCtrlC) {
  SeenInBox box;
  box.field = Control(ControlId::Edit2);
  seen = &box;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookIntoTheBox);
  const std::string voltage = Voltage("-10", "40");
  KillTimer(nullptr, timer);
  seen = nullptr;
  EXPECT_EQ(box.caption, "win32_window_tests.exe");
  EXPECT_EQ(box.fieldText, "0") << "the field was written before the report box closed";
  EXPECT_EQ(voltage, "NAN");
  EXPECT_NE(box.copy.find("win32_window_tests.exe\r\n"), std::string::npos) << box.copy;
  EXPECT_NE(box.copy.find("sqrt: DOMAIN error\r\n"), std::string::npos) << box.copy;
}

TEST_F(RussianMainWindow, SpaceOnAButtonPushesItAndClicksWhenItComesUp) {
  SetWindowTextA(Control(ControlId::Edit1), "10");
  SetWindowTextA(Control(ControlId::Edit3), "40");
  SetActiveWindow(main_);
  SetFocus(Control(ControlId::Button1));
  Pump();
  ASSERT_EQ(GetFocus(), Control(ControlId::Button1));
  const auto pushed = [&] {
    return (SendMessageA(Control(ControlId::Button1), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  };
  Key(ControlId::Button1, WM_KEYDOWN, VK_SPACE);
  Key(ControlId::Button1, WM_KEYDOWN, VK_SPACE, true);
  EXPECT_TRUE(pushed());
  EXPECT_EQ(TextOf(Control(ControlId::Edit2)), "0") << "no click while Space is held";
  Key(ControlId::Button1, WM_KEYUP, VK_SPACE);
  EXPECT_FALSE(pushed());
  EXPECT_EQ(TextOf(Control(ControlId::Edit2)), "20");
  // Enter on the focused button clicks it at once; in a field it does nothing.
  SetWindowTextA(Control(ControlId::Edit3), "90");
  Key(ControlId::Button1, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(TextOf(Control(ControlId::Edit2)), "30");
  SetWindowTextA(Control(ControlId::Edit3), "160");
  SetFocus(Control(ControlId::Edit1));
  Key(ControlId::Edit1, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(TextOf(Control(ControlId::Edit2)), "30");
}

TEST_F(RussianMainWindow, NoLabelReachesItsFieldAndEachIsDrawn) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  HDC dc = GetDC(main_);
  for (const ControlLayout& label : kStoredLayout.controls) {
    if (!label.labelFor) {
      continue;
    }
    const RECT field = RectIn(main_, Control(*label.labelFor));
    // The gap before the field is the window's face all the way down the
    // field's height; left of it the caption has drawn something.
    bool gapClear = true;
    bool inked = false;
    for (int y = field.top; y < field.bottom; ++y) {
      for (int x = field.left - kLabelFieldGap; x < field.left; ++x) {
        gapClear = gapClear && GetPixel(dc, x, y) == face;
      }
      for (int x = 0; x < field.left - kLabelFieldGap; ++x) {
        inked = inked || GetPixel(dc, x, y) != face;
      }
    }
    EXPECT_TRUE(gapClear) << label.name << " runs into its field";
    EXPECT_TRUE(inked) << label.name << " is not drawn";
  }
  ReleaseDC(main_, dc);
}

}  // namespace
}  // namespace ohm::win32
