// The page's part of the window: it builds the controls from the window
// heart's layout, hands every key, focus change and click to the heart's
// rules and carries out what they answer. What it still decides itself is
// what the heart has no rule for yet: the document's order, the box's keys
// as a message box keeps them, and the words a screen reader is given.
"use strict";

(async () => {
  const heart = await loadHeart();
  performance.mark("ohmcalc-heart-ready");
  const layout = heart.layout();
  const root = document.documentElement;
  const content = document.getElementById("content");
  const box = document.getElementById("box");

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
  const elementTags = { label: "label", field: "input", button: "button" };
  const controls = layout.controls.map((c) => {
    const element = document.createElement(elementTags[c.kind]);
    element.className = c.kind;
    element.id = c.name;
    if (c.kind === "field") {
      element.type = "text";
      element.value = c.text;
      element.spellcheck = false;
      element.autocomplete = "off";
    } else {
      // The caption in an element of its own, which can be drawn condensed.
      const caption = document.createElement("span");
      caption.className = "caption";
      caption.textContent = c.text;
      element.append(caption);
      if (c.kind === "button") {
        element.type = "button";
      }
    }
    return element;
  });
  // Each label names the field of its row for assistive technology.
  layout.controls.forEach((c, index) => {
    if (c.labelFor >= 0) {
      controls[index].htmlFor = controls[c.labelFor].id;
    }
  });
  const captions = controls.map((element) => element.querySelector(".caption"));
  const ofKind = (kind) => controls.filter((_, index) => layout.controls[index].kind === kind);
  const fields = ofKind("field");
  const buttons = ofKind("button");
  const labels = ofKind("label");
  // The document's order is the tab order, for anything that walks it, with
  // each label just before the field it names, so that a screen reader's
  // browse mode reads every row's label with its field, once. What takes no
  // focus and names nothing comes after.
  const tabStops = new Set(layout.tabRing);
  const labelIndexOf = new Map(
    layout.controls.flatMap((c, index) => (c.labelFor >= 0 ? [[c.labelFor, index]] : [])));
  for (const index of layout.tabRing) {
    if (labelIndexOf.has(index)) {
      content.append(controls[labelIndexOf.get(index)]);
    }
    content.append(controls[index]);
  }
  controls.forEach((element) => {
    if (!element.parentNode) {
      content.append(element);
    }
  });

  // Places the controls for the font the browser delivers: the height of "0"
  // in it and the widths of the captions, measured here; the rule is the
  // heart's, and so is how far a caption wider than its control's room is
  // condensed.
  async function placeControls() {
    // The font from its longhand properties: the `font` shorthand reads
    // empty where the browser overrides the page's colours (forced colours),
    // and a canvas given an empty font measures in its own default.
    const style = getComputedStyle(labels[0]);
    const fontAt = (size) =>
      [style.fontStyle, style.fontWeight, `${size}px`, style.fontFamily].join(" ");
    const asked = parseFloat(style.fontSize);
    try {
      await document.fonts.load(fontAt(asked), "0");
    } catch (e) {
      // A font that cannot load leaves the fallback, measured the same way.
    }
    const context = document.createElement("canvas").getContext("2d");
    // The size the text is drawn at, which a minimum font size set in the
    // browser raises above the size asked for (and Firefox reports as the
    // size asked for): the labels' captions as drawn against their widths
    // in the canvas at the size asked for.
    context.font = fontAt(asked);
    const drawnWidth = labels.reduce(
      (sum, label) => sum + label.firstChild.getBoundingClientRect().width, 0);
    const askedWidth = labels.reduce(
      (sum, label) => sum + context.measureText(label.textContent).width, 0);
    const stretch = drawnWidth / askedWidth;
    // Within the rounding of layout to its fraction of a pixel it is the
    // size asked for.
    const size = Math.abs(stretch - 1) < 0.01 ? asked : Math.round(asked * stretch * 4) / 4;
    const font = fontAt(size);
    // The cell height of "0" from the font's own ascent and descent. Engines
    // round each to whole pixels at the size they are asked for, Firefox
    // upwards (DejaVu Sans Condensed's 10.2 + 2.6 at 11 px gives it 11 + 3),
    // so the cell is measured at a size many times the font's, where that
    // rounding is a small fraction of a pixel, and scaled back.
    const magnified = 64;
    context.font = fontAt(size * magnified);
    const metrics = context.measureText("0");
    const textHeight = Math.round(
      (metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) / magnified);
    // Widths at the font's own size: what the browser draws.
    context.font = font;
    const widths = new Map();
    const captionWidth = (caption) => {
      widths.set(caption, context.measureText(caption).width);
      return Math.round(widths.get(caption));
    };
    const buttonStyle = getComputedStyle(buttons[0]);
    const buttonFrame = Math.ceil(
      parseFloat(buttonStyle.borderLeftWidth) + parseFloat(buttonStyle.paddingLeft));
    const placed = heart.placeControls(textHeight, captionWidth, buttonFrame);
    placed.controls.forEach((rect, index) => {
      const style = controls[index].style;
      style.left = css(rect.left);
      style.top = css(rect.top);
      style.width = css(rect.width);
      style.height = css(rect.height);
      drawCaption(index, rect.captionScale, widths);
    });
    content.style.width = css(placed.scrollWidth);
    content.style.height = css(placed.scrollHeight);
    root.dataset.textHeight = String(textHeight);
  }

  // Draws a caption condensed horizontally by `scale` (1: as it is). A
  // label's caption keeps its left edge; a button's stays centred, its box
  // narrowed in the line by what the condensing takes off, so that the
  // browser centres it as it centres a caption that fits.
  function drawCaption(index, scale, widths) {
    const caption = captions[index];
    if (!caption) {
      return;
    }
    const condensed = scale < 1;
    caption.classList.toggle("condensed", condensed);
    caption.style.transform = condensed ? `scaleX(${scale})` : "";
    const off = condensed ? (widths.get(caption.textContent) * (1 - scale)) / 2 : 0;
    caption.style.marginInline =
      condensed && layout.controls[index].kind === "button" ? `${-off}px` : "";
  }
  await placeControls();
  performance.mark("ohmcalc-controls-placed");

  // A screen narrower than the window (a phone, a page zoomed far in) gets
  // the whole window, scaled down as one: it keeps its layout and nothing
  // needs panning sideways. Where the window fits it is drawn as it is.
  function fitToWidth() {
    frame.style.zoom = "";
    const body = getComputedStyle(document.body);
    const available =
      root.clientWidth - parseFloat(body.paddingLeft) - parseFloat(body.paddingRight);
    const scale = available / frame.offsetWidth;
    if (scale < 1) {
      frame.style.zoom = String(scale);
    }
  }
  fitToWidth();
  window.addEventListener("resize", fitToWidth);

  const indexOf = (element) => controls.indexOf(element);
  // The control a press lands in: the press may hit its caption.
  const controlAt = (target) => controls.findIndex((control) => control.contains(target));

  // Moves the focus, telling the heart's focus tracker why first.
  function focusControl(index, why) {
    heart.focusEvent(why);
    controls[index].focus();
    heart.forgetFocusEvent();
  }

  // Why a control got the focus is the heart's to tell: a focus that none of
  // the notes below explains (a screen reader's, or the keyboard's walking in
  // from the browser) counts as any other way in, and a field selects.
  document.addEventListener("focusin", (event) => {
    const index = indexOf(event.target);
    if (index < 0) {
      return;
    }
    const gain = heart.focusGained(index);
    if (gain.selectAll) {
      event.target.select();
    }
    for (const button of buttons) {
      button.classList.toggle("default", indexOf(button) === gain.defaultButton);
    }
  });
  // The browser window losing the focus: the control that comes back with it
  // returns without selecting anew.
  window.addEventListener("blur", (event) => {
    if (event.target === window) {
      heart.focusEvent("windowDeactivated");
    }
  });

  // A press on a control gives it the focus as a mouse press; a press on a
  // label or on the window's background leaves the focus where it is.
  content.parentElement.addEventListener("mousedown", (event) => {
    if (event.button === 0 && tabStops.has(controlAt(event.target))) {
      heart.focusEvent("mousePress");
    } else {
      event.preventDefault();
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
  document.addEventListener("mouseup", (event) => {
    if (event.button === 0) {
      heart.focusEvent("mouseRelease");
    }
  });

  // A label names its field for assistive technology only: a click on it
  // does not move the focus, as on the desktop.
  for (const label of labels) {
    label.addEventListener("click", (event) => event.preventDefault());
  }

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

  const keyNames = {
    Tab: "Tab",
    ArrowLeft: "Left",
    ArrowRight: "Right",
    ArrowUp: "Up",
    ArrowDown: "Down",
    Enter: "Enter",
    " ": "Space",
    Escape: "Escape",
  };
  // The button pushed down by Space, which clicks when Space is released.
  let pushed = -1;

  document.addEventListener("keydown", (event) => {
    if (box.open) {
      boxKey(event);
      return;
    }
    if (event.isComposing) {
      return;
    }
    const focused = indexOf(document.activeElement);
    if (focused < 0) {
      return;
    }
    const key = keyNames[event.key] ?? "Other";
    const action = heart.keyAction(focused, key, event.shiftKey, event.ctrlKey, event.altKey);
    switch (action.kind) {
      case "passOn":
        return;
      case "swallow":
        event.preventDefault();
        return;
      case "moveCaret":
        event.preventDefault();
        moveCaret(document.activeElement, action.backward, event.shiftKey, event.ctrlKey);
        return;
      case "moveFocus":
        event.preventDefault();
        focusControl(action.target, "keyMove");
        return;
      case "clickOnPress":
        event.preventDefault();
        controls[action.target].click();
        return;
      case "clickOnRelease":
        event.preventDefault();
        pushed = action.target;
        controls[pushed].classList.add("pushed");
        return;
    }
  }, true);

  document.addEventListener("keyup", (event) => {
    if (box.open || keyNames[event.key] !== "Space") {
      return;
    }
    if (pushed < 0) {
      // A button the rules did not push (Alt+Space passed on) is not
      // clicked by the browser's own Space either.
      if (buttons.includes(document.activeElement)) {
        event.preventDefault();
      }
      return;
    }
    event.preventDefault();
    const button = pushed;
    pushed = -1;
    controls[button].classList.remove("pushed");
    if (indexOf(document.activeElement) === button) {
      controls[button].click();
    }
  }, true);

  // Shows one box and resolves when the user has closed it. While it is
  // open the rest of the page is inert: it takes no input.
  const boxOk = document.getElementById("box-ok");
  let boxCopy = "";
  function showBox(caption, text) {
    document.getElementById("box-caption").textContent = caption;
    document.getElementById("box-text").textContent = text;
    boxCopy = heart.boxCopyText(caption, text);
    return new Promise((resolve) => {
      box.addEventListener("close", () => resolve(), { once: true });
      box.showModal();
      boxOk.focus();
    });
  }
  boxOk.addEventListener("click", () => box.close());
  // The keyboard stays with the box's one button: a press on the box, its
  // backdrop or the blocked window moves no focus, and a focus that lands
  // elsewhere all the same goes back to OK.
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
  // Tab and Shift+Tab stay on OK, Enter answers the box as OK does, and
  // Ctrl+C (or Ctrl+Insert) copies the whole box: caption, message, button.
  function boxKey(event) {
    const copy = event.key === "Insert" || event.code === "KeyC" || event.key.toLowerCase() === "c";
    if (event.key === "Tab") {
      event.preventDefault();
      boxOk.focus();
    } else if (event.key === "Enter" && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      box.close();
    } else if (copy && event.ctrlKey && !event.altKey && !event.shiftKey) {
      event.preventDefault();
      copyBox();
    }
  }
  // The copy goes through the browser's own copy command, whose event takes
  // the box's text in place of a selection.
  function copyBox() {
    const put = (event) => {
      event.preventDefault();
      event.clipboardData.setData("text/plain", boxCopy);
    };
    document.addEventListener("copy", put, true);
    try {
      document.execCommand("copy");
    } finally {
      document.removeEventListener("copy", put, true);
    }
  }

  const announcer = document.getElementById("announcer");
  // Says what a calculation wrote through the polite live region, on every
  // calculation, also when the words are the ones already said: the region
  // is emptied and filled a moment later with a new line, which a screen
  // reader takes for an addition. It is emptied again as soon as a field is
  // edited or the next calculation starts, so that it never holds words the
  // window no longer shows.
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
  for (const field of fields) {
    field.addEventListener("input", () => announce(""));
  }

  let running = false;
  async function runClick(button) {
    if (running) {
      return;
    }
    running = true;
    // Marks the page busy until the click has run to its end, boxes and
    // focus included: a box's close event arrives a task after it closes.
    document.documentElement.dataset.busy = "true";
    try {
      announce("");
      const effects = heart.click(button, fields.map((field) => field.value));
      const written = [];
      for (const effect of effects) {
        if (effect.kind === "setText") {
          const field = controls[effect.control];
          if (field.value !== effect.text) {
            field.value = effect.text;
          }
          const label = labelIndexOf.get(effect.control);
          written.push(label === undefined ? effect.text : `${layout.controls[label].text}: ${effect.text}`);
        } else {
          await showBox(effect.caption, effect.text);
        }
      }
      announce(written.join(". "));
    } finally {
      running = false;
      // The focus stays on (and returns to) the clicked button.
      if (document.activeElement !== controls[button]) {
        focusControl(button, "programMove");
      }
      delete document.documentElement.dataset.busy;
    }
  }
  for (const button of buttons) {
    button.addEventListener("click", () => runClick(indexOf(button)));
  }

  // The decimal separator follows the browser's language. It is first read
  // once the window is usable (the browser's number formats are slow to wake;
  // a click before that reads it itself).
  const loadNumberFormat = () => {
    document.documentElement.dataset.decimalSeparator = heart.loadNumberFormat();
  };
  window.addEventListener("languagechange", loadNumberFormat);

  // The window appears to a screen reader together with its focused
  // field, in one step: shown any earlier, a reader that presents the page
  // as it finishes loading would start by reading another control.
  content.classList.remove("unplaced");
  frame.removeAttribute("aria-hidden");
  focusControl(heart.firstFocus(), "windowActivated");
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
  document.documentElement.dataset.readyMs = performance.now().toFixed(1);
  document.documentElement.dataset.ready = "true";
  setTimeout(loadNumberFormat);
})();
