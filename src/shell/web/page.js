// The page's part of the window, as a toolkit's: it builds the controls from
// the window heart's layout and measures the font the browser draws them in;
// it turns every key, press, focus change, click and resize into the window
// controller's event and carries out the commands the controller answers
// with, in their order. Where the window focuses, selects, scrolls, clicks,
// what a box says and what is announced: the controller decides all of it.
"use strict";

(async () => {
  const heart = await loadHeart();
  performance.mark("ohmcalc-heart-ready");
  const { EventKind, CommandKind, KeyCode, ModifierBits, FocusReason } = heart.schema;
  const layout = heart.layout();
  const root = document.documentElement;
  const content = document.getElementById("content");
  const client = document.getElementById("client");
  const box = document.getElementById("box");
  const boxOk = document.getElementById("box-ok");

  document.title = layout.caption;
  document.getElementById("title").textContent = layout.caption;

  // The screen's density is CSS's own, 96 pixels per inch, whatever the
  // device pixel ratio: the system's display scale and the page's zoom draw
  // the same layout larger and with more pixels, as a Wayland output scale
  // does for the desktop program, and the window is never clipped by them.
  // The heart's pixels are CSS pixels.
  const density = 96;
  const css = (pixels) => `${pixels}px`;

  // The window's outer size is never scaled; its font follows the density.
  const frame = document.getElementById("window");
  frame.style.width = css(layout.width);
  frame.style.height = css(layout.height);
  root.style.setProperty("--window-font-size", css(-heart.windowFontHeight(density)));

  // The nine controls, in their order of creation (the heart's indices).
  const controls = layout.controls.map((c) => {
    const element = document.createElement(c.element);
    element.className = c.element === "input" ? "field" : c.element;
    element.id = c.name;
    if (element instanceof HTMLInputElement) {
      element.value = c.text;
      element.spellcheck = false;
      element.autocomplete = "off";
    } else {
      // The caption in an element of its own, which can be drawn condensed.
      const caption = document.createElement("span");
      caption.className = "caption";
      caption.textContent = c.text;
      element.append(caption);
      // Each label names the field of its row for assistive technology.
      if (c.labelFor >= 0) {
        element.htmlFor = layout.controls[c.labelFor].name;
      }
    }
    return element;
  });
  const indexOf = (element) => controls.indexOf(element);
  const fields = controls.filter((e) => e instanceof HTMLInputElement);
  const buttons = controls.filter((e) => e instanceof HTMLButtonElement);
  const labels = controls.filter((e) => e instanceof HTMLLabelElement);
  // The document's order is the tab order, for anything that walks it, with
  // each label just before the field it names, so that a screen reader's
  // browse mode reads every row's label with its field, once. What takes no
  // focus and names nothing comes after.
  const tabStops = new Set(layout.tabRing);
  for (const index of layout.tabRing) {
    content.append(...labels.filter((l) => l.htmlFor === controls[index].id), controls[index]);
  }
  content.append(...controls.filter((element) => !element.parentNode));

  // The font as the browser draws it, measured for the heart. The font from
  // its longhand properties: the `font` shorthand reads empty where the
  // browser overrides the page's colours (forced colours), and a canvas
  // given an empty font measures in its own default.
  const style = getComputedStyle(labels[0]);
  const fontAt = (size) => [style.fontStyle, style.fontWeight, `${size}px`, style.fontFamily].join(" ");
  const asked = parseFloat(style.fontSize);
  try {
    await document.fonts.load(fontAt(asked), "0");
  } catch (e) {
    // A font that cannot load leaves the fallback, measured the same way.
  }
  const context = document.createElement("canvas").getContext("2d");
  // The size the text is drawn at, which a minimum font size set in the
  // browser raises above the size asked for (and Firefox reports as the size
  // asked for): the labels' captions as drawn against their widths in the
  // canvas at the size asked for. Within the rounding of layout to its
  // fraction of a pixel it is the size asked for.
  context.font = fontAt(asked);
  const drawnWidth = labels.reduce((sum, l) => sum + l.firstChild.getBoundingClientRect().width, 0);
  const askedWidth = labels.reduce((sum, l) => sum + context.measureText(l.textContent).width, 0);
  const stretch = drawnWidth / askedWidth;
  const size = Math.abs(stretch - 1) < 0.01 ? asked : Math.round(asked * stretch * 4) / 4;
  // The cell height of "0" from the font's own ascent and descent. Engines
  // round each to whole pixels at the size they are asked for, Firefox
  // upwards (DejaVu Sans Condensed's 10.2 + 2.6 at 11 px gives it 11 + 3), so
  // the cell is measured at a size many times the font's, where that
  // rounding is a small fraction of a pixel, and scaled back.
  const magnified = 64;
  context.font = fontAt(size * magnified);
  const zero = context.measureText("0");
  const textHeight = Math.round((zero.fontBoundingBoxAscent + zero.fontBoundingBoxDescent) / magnified);
  root.dataset.textHeight = textHeight;
  // Widths at the font's own size: what the browser draws. The box's text
  // is drawn in the window's font too.
  context.font = fontAt(size);
  const widths = new Map();
  const px = (element, ...properties) => {
    const computed = getComputedStyle(element);
    return properties.reduce((sum, p) => sum + parseFloat(computed[p]), 0);
  };
  heart.setShell({
    textWidth: (face, text) => {
      widths.set(text, context.measureText(text).width);
      return Math.round(widths.get(text));
    },
    lineHeight: () => textHeight,
    buttonFrame: () => Math.ceil(px(buttons[0], "borderLeftWidth", "paddingLeft")),
    // The viewport is the box's screen; what the box puts beside and around
    // its text, from its style.
    boxFrame() {
      const body = box.querySelector(".box-body");
      const icon = box.querySelector(".box-icon");
      const buttonRow = box.querySelector(".box-buttons");
      const border = px(box, "borderLeftWidth", "borderRightWidth");
      return [
        root.clientWidth,
        root.clientHeight,
        Math.ceil(border + px(body, "paddingLeft", "paddingRight", "columnGap") + icon.width.baseVal.value),
        Math.ceil(px(box, "borderTopWidth", "borderBottomWidth") +
          px(box.querySelector(".box-caption"), "height") + px(body, "paddingTop", "paddingBottom") +
          px(buttonRow, "paddingTop", "paddingBottom") + px(boxOk, "height")),
        icon.height.baseVal.value,
        Math.ceil(border + px(boxOk, "width") + 32),
        textHeight,
      ];
    },
  });

  // A caption condensed horizontally to `thousandths` of its width (1000:
  // as it is). A label's caption keeps its left edge; a button's stays
  // centred, its box narrowed in the line by what the condensing takes off,
  // so that the browser centres it as it centres a caption that fits.
  function drawCaption(element, thousandths) {
    const caption = element.querySelector(".caption");
    if (!caption) {
      return;
    }
    const scale = thousandths / 1000;
    const condensed = scale < 1;
    caption.classList.toggle("condensed", condensed);
    caption.style.transform = condensed ? `scaleX(${scale})` : "";
    const off = condensed ? (widths.get(caption.textContent) * (1 - scale)) / 2 : 0;
    caption.style.marginInline = condensed && buttons.includes(element) ? `${-off}px` : "";
  }

  // One event to the controller, its commands carried out in their order; a
  // box holds the rest back until it is closed. Answers whether the
  // controller let a key go its usual way.
  function send(event) {
    const commands = heart.handle(event, fields.map((field) => field.value));
    carryOut(commands);
    return commands.some((c) => c.kind === CommandKind.PassKey);
  }

  let running = 0;
  async function carryOut(commands) {
    // The page is busy while commands wait for a box: a box's close event
    // arrives a task after it closes.
    running += 1;
    root.dataset.busy = "true";
    try {
      for (const c of commands) {
        const control = controls[c.control];
        switch (c.kind) {
          case CommandKind.PlaceControl:
            Object.assign(control.style, { left: css(c.x), top: css(c.y), width: css(c.width), height: css(c.height) });
            drawCaption(control, c.number);
            break;
          case CommandKind.SetScrollRange:
            content.style.width = css(c.width);
            content.style.height = css(c.height);
            break;
          case CommandKind.SetFocus:
            control.focus();
            break;
          case CommandKind.SelectAll:
            control.select();
            break;
          case CommandKind.SetDefaultButton:
            for (const button of buttons) {
              button.classList.toggle("default", button === control);
            }
            break;
          case CommandKind.ScrollTo:
            client.scrollTo(c.x, c.y);
            break;
          case CommandKind.MoveCaret:
            moveCaret(control, c.number < 0, (c.modifiers & ModifierBits.kShift) !== 0,
                      (c.modifiers & ModifierBits.kCtrl) !== 0);
            break;
          case CommandKind.PressButton:
            control.classList.add("pushed");
            break;
          case CommandKind.ReleaseButton:
            control.classList.remove("pushed");
            break;
          case CommandKind.WriteField:
            control.value = c.text;
            break;
          case CommandKind.ShowBox:
            await showBox(c);
            send({ kind: EventKind.BoxClosed, box: c.box });
            // The window is active again: where the browser gave the focus
            // back to no control, the activation's focus.
            if (!tabStops.has(indexOf(document.activeElement))) {
              send({ kind: EventKind.Activate });
            }
            break;
          case CommandKind.CopyBox: {
            // Through the browser's own copy command, whose event takes the
            // text in place of a selection.
            const put = (event) => {
              event.preventDefault();
              event.clipboardData.setData("text/plain", c.text);
            };
            document.addEventListener("copy", put, true);
            try {
              document.execCommand("copy");
            } finally {
              document.removeEventListener("copy", put, true);
            }
            break;
          }
          case CommandKind.Announce:
            announce(c.text);
            break;
          case CommandKind.ReloadSeparator:
            // Read by the heart's C++ side, which gives the new separator.
            root.dataset.decimalSeparator = c.text;
            break;
        }
      }
    } finally {
      running -= 1;
      if (running === 0) {
        delete root.dataset.busy;
      }
    }
  }

  // A screen narrower than the window (a phone, a page zoomed far in) gets
  // the whole window, scaled down as one: it keeps its layout and nothing
  // needs panning sideways. Where the window fits it is drawn as it is.
  function fitToWidth() {
    frame.style.zoom = "";
    const scale = (root.clientWidth - px(document.body, "paddingLeft", "paddingRight")) / frame.offsetWidth;
    if (scale < 1) {
      frame.style.zoom = String(scale);
    }
  }
  send({ kind: EventKind.Start });
  performance.mark("ohmcalc-controls-placed");
  fitToWidth();
  window.addEventListener("resize", fitToWidth);
  const resized = () => send({ kind: EventKind.Resize, x: client.clientWidth, y: client.clientHeight });
  new ResizeObserver(resized).observe(client);
  client.addEventListener("scroll", () => {
    send({ kind: EventKind.Scrolled, x: client.scrollLeft, y: client.scrollTop });
  });

  // The browser's focus, with no reason of its own: the controller knows
  // what moved it (a key, a press, the window's activation), and counts a
  // focus that nothing explains (a screen reader's) as any other way in.
  document.addEventListener("focusin", (event) => {
    if (tabStops.has(indexOf(event.target))) {
      send({ kind: EventKind.FocusIn, control: indexOf(event.target), number: FocusReason.Unknown });
    }
  });
  // The browser window losing the focus: the control that comes back with it
  // returns as on an activation.
  window.addEventListener("blur", () => send({ kind: EventKind.Deactivate }));

  // A press on a control gives it the focus as a mouse press; a press on a
  // label or on the window's background leaves the focus where it is.
  client.addEventListener("mousedown", (event) => {
    const index = controls.findIndex((control) => control.contains(event.target));
    if (event.button === 0 && tabStops.has(index)) {
      send({ kind: EventKind.MousePress, control: index });
    } else {
      event.preventDefault();
    }
  });
  document.addEventListener("mouseup", (event) => {
    if (event.button === 0 && !box.open) {
      send({ kind: EventKind.MouseRelease, control: indexOf(document.activeElement) });
    }
  });
  // A finger on a field with its text selected: the browser would keep the
  // selection under a tap, where a mouse press puts the caret at the press.
  // Cleared first, the tap puts the caret where it lands.
  content.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "mouse" && fields.includes(event.target)) {
      const field = event.target;
      field.setSelectionRange(field.selectionEnd, field.selectionEnd);
    }
  });
  // A label names its field for assistive technology only: a click on it
  // does not move the focus, as on the desktop.
  labels.forEach((label) => label.addEventListener("click", (event) => event.preventDefault()));
  // A button clicked by the mouse, a tap or a screen reader's press (the
  // keyboard's clicks are the controller's, and the browser's own are kept
  // from the keys below).
  buttons.forEach((b) => b.addEventListener("click", () => send({ kind: EventKind.Click, control: indexOf(b) })));

  // A paste into a field keeps what the heart's rule keeps of the text (the
  // first line), replacing the selection as a paste does. A text the rule
  // keeps whole is the browser's own paste; any other goes in through the
  // field's own editing, as typed text does, so that Ctrl+Z takes it back.
  for (const field of fields) {
    field.addEventListener("paste", (event) => {
      const pasted = event.clipboardData.getData("text/plain");
      const kept = heart.pastedFieldText(pasted);
      if (kept === pasted && !/[\r\n]/.test(pasted)) {
        return;
      }
      event.preventDefault();
      document.execCommand("insertText", false, kept);
    });
    field.addEventListener("input", () => announce(""));
  }

  // One caret step in a field's text from `at`: a character, or with Ctrl to
  // the start of the word before or the end of the word after.
  function caretStep(text, at, backward, ctrl) {
    if (!ctrl) {
      return Math.max(0, Math.min(text.length, at + (backward ? -1 : 1)));
    }
    const space = (i) => /\s/.test(text[i]);
    if (backward) {
      while (at > 0 && space(at - 1)) at--;
      while (at > 0 && !space(at - 1)) at--;
    } else {
      while (at < text.length && space(at)) at++;
      while (at < text.length && !space(at)) at++;
    }
    return at;
  }

  // Moves a field's caret one step as the browser's Left (backward) or Right
  // does: Shift extends the selection, Ctrl goes by words. The browser's own
  // step (Selection.modify) where it reaches into a text field; Firefox's
  // leaves a field's caret alone, so there the step is taken here.
  function moveCaret(field, backward, shift, ctrl) {
    const before = [field.selectionStart, field.selectionEnd, field.selectionDirection];
    window.getSelection().modify(shift ? "extend" : "move", backward ? "backward" : "forward",
                                 ctrl ? "word" : "character");
    if (field.selectionStart !== before[0] || field.selectionEnd !== before[1]) {
      return;
    }
    const [start, end, direction] = before;
    if (!shift && start !== end) {
      const at = backward ? start : end;
      field.setSelectionRange(at, at);
      return;
    }
    const anchor = direction === "backward" ? end : start;
    const head = caretStep(field.value, direction === "backward" ? start : end, backward, ctrl);
    if (!shift) {
      field.setSelectionRange(head, head);
    } else if (head < anchor) {
      field.setSelectionRange(head, anchor, "backward");
    } else {
      field.setSelectionRange(anchor, head, "forward");
    }
  }

  // A key in the browser's words, in the controller's: its name, the
  // arrows without their prefix, a letter by its place on the keyboard.
  const keyOf = (event) => {
    const name =
      event.key === " " ? "Space" : event.key.length === 1 ? event.code.replace(/^Key/, "") : event.key.replace(/^Arrow/, "");
    return KeyCode[name] ?? KeyCode.Other;
  };
  const modifiersOf = (event) =>
    (event.shiftKey ? ModifierBits.kShift : 0) | (event.ctrlKey ? ModifierBits.kCtrl : 0) |
    (event.altKey ? ModifierBits.kAlt : 0);
  // The browser's own Enter (as it goes down) and Space (as it comes up) on
  // a button would click it: the window's buttons are clicked by the
  // controller alone.
  const ownClick = (event) =>
    buttons.includes(event.target) && event.key === (event.type === "keydown" ? "Enter" : " ");

  let openBox;
  for (const [type, kind] of [["keydown", EventKind.KeyPress], ["keyup", EventKind.KeyRelease]]) {
    document.addEventListener(type, (event) => {
      if (event.isComposing) {
        return;
      }
      if (box.open) {
        if (type === "keydown") {
          boxKey(event);
        }
        return;
      }
      const control = indexOf(document.activeElement);
      if (!tabStops.has(control)) {
        return;
      }
      const passed = send({ kind, control, key: keyOf(event), modifiers: modifiersOf(event), number: event.repeat ? 1 : 0 });
      if (!passed || ownClick(event)) {
        event.preventDefault();
      }
    }, true);
  }

  // Shows one box as the controller fitted it and resolves when the user has
  // closed it. While it is open the rest of the page is inert: it takes no
  // input, and the keyboard is with OK (the box's autofocus).
  function showBox(command) {
    const text = document.getElementById("box-text");
    document.getElementById("box-caption").textContent = command.caption;
    text.textContent = command.text;
    text.style.lineHeight = css(textHeight);
    box.style.width = css(command.width);
    box.style.height = css(command.height);
    openBox = command.box;
    box.showModal();
    return new Promise((resolve) => box.addEventListener("close", resolve, { once: true }));
  }
  boxOk.addEventListener("click", () => box.close());
  // The keyboard stays with the box's one button, as a message box keeps it:
  // a press on the box, its backdrop or the blocked window moves no focus,
  // and a focus that lands elsewhere all the same goes back to OK.
  document.addEventListener("mousedown", (event) => {
    if (box.open && event.target !== boxOk) {
      event.preventDefault();
    }
  }, true);
  document.addEventListener("focusin", () => {
    if (box.open && document.activeElement !== boxOk) {
      boxOk.focus();
    }
  }, true);
  // Tab and Shift+Tab stay on OK and Enter answers the box as OK does; any
  // other key is the controller's to decide (Ctrl+C copies the box).
  function boxKey(event) {
    if (event.key === "Tab") {
      event.preventDefault();
      boxOk.focus();
    } else if (event.key === "Enter" && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      box.close();
    } else if (!send({ kind: EventKind.BoxKey, box: openBox, key: keyOf(event), modifiers: modifiersOf(event), text: boxOk.textContent })) {
      event.preventDefault();
    }
  }

  const announcer = document.getElementById("announcer");
  // Says a text through the polite live region, also when it is the text
  // said last: the region is emptied and filled a moment later with a new
  // line, which a screen reader takes for an addition. It is emptied again
  // as soon as a field is edited or a box opens, so that it never holds
  // words the window no longer shows.
  let announcing;
  function announce(words) {
    clearTimeout(announcing);
    announcer.replaceChildren();
    if (words) {
      announcing = setTimeout(() => {
        const line = document.createElement("p");
        line.textContent = words;
        announcer.append(line);
      }, 100);
    }
  }
  box.addEventListener("toggle", () => announce(""));

  // The decimal separator follows the browser's language: a settings notice
  // to the controller. It is first read once the window is usable (the
  // browser's number formats are slow to wake; a calculation before that
  // reads it first).
  const settingsChanged = () => send({ kind: EventKind.SettingsChange });
  window.addEventListener("languagechange", settingsChanged);

  // The window appears to a screen reader together with its focused
  // field, in one step: shown any earlier, a reader that presents the page
  // as it finishes loading would start by reading another control.
  content.classList.remove("unplaced");
  frame.removeAttribute("aria-hidden");
  resized();
  send({ kind: EventKind.Activate });
  // A screen reader that handles the page's loading late looks for the caret
  // in the page as it is by then: Orca 43 takes a caret after a field's last
  // character for the start of what follows, and presents the next field.
  // So the first field's selection runs from its end to its start (the caret
  // before the text) until the first key, press or focus change, which finds
  // it turned back the way the field's own selecting leaves it, before any
  // of the page's handlers sees the event.
  const first = document.activeElement;
  if (fields.includes(first) && first.selectionEnd > first.selectionStart) {
    first.setSelectionRange(first.selectionStart, first.selectionEnd, "backward");
    const held = new AbortController();
    const turnBack = () => {
      held.abort();
      if (first.selectionDirection === "backward") {
        first.setSelectionRange(first.selectionStart, first.selectionEnd, "forward");
      }
    };
    for (const kind of ["keydown", "pointerdown", "mousedown", "focusout"]) {
      window.addEventListener(kind, turnBack, { capture: true, signal: held.signal });
    }
  }
  // When the page became usable, in milliseconds from the start of its loading.
  root.dataset.readyMs = performance.now().toFixed(1);
  root.dataset.ready = "true";
  setTimeout(settingsChanged);
})();
