// The page's part of the window: it builds the controls from the window
// heart's layout, hands every key, focus change and click to the heart's
// rules and carries out what they answer. It decides nothing itself.
"use strict";

(async () => {
  const heart = await OhmCalcModule();
  performance.mark("ohmcalc-heart-ready");
  const layout = heart.layout();
  const content = document.getElementById("content");
  const box = document.getElementById("box");

  document.title = layout.caption;
  document.getElementById("title").textContent = layout.caption;

  // The nine controls, in their order of creation (the heart's indices).
  const controls = layout.controls.map((c) => {
    let element;
    if (c.className === "TLabel") {
      element = document.createElement("label");
      element.className = "label";
      element.textContent = c.text;
    } else if (c.className === "TEdit") {
      element = document.createElement("input");
      element.type = "text";
      element.className = "field";
      element.value = c.text;
      element.spellcheck = false;
      element.autocomplete = "off";
    } else {
      element = document.createElement("button");
      element.type = "button";
      element.className = "button";
      element.textContent = c.text;
    }
    element.id = c.name;
    element.dataset.index = String(c.index);
    return element;
  });
  // Each label names the field of its row (Label1 -> Edit1, ...).
  for (let row = 0; row < 3; ++row) {
    controls[row].htmlFor = controls[row + 3].id;
  }
  // The document's order is the tab order, for anything that walks it.
  const byTabOrder = [...layout.controls].sort((a, b) => a.tabOrder - b.tabOrder);
  for (const c of byTabOrder) {
    content.append(controls[c.index]);
  }

  // Places the controls for the font the browser delivers: the height of "0"
  // in it and the widths of the captions, measured here; the rule is the heart's.
  async function placeControls() {
    const font = getComputedStyle(controls[0]).font;
    try {
      await document.fonts.load(font, "0");
    } catch (e) {
      // A font that cannot load leaves the fallback, measured the same way.
    }
    const context = document.createElement("canvas").getContext("2d");
    context.font = font;
    const metrics = context.measureText("0");
    const textHeight =
      Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
    const placed = heart.placeControls(layout.pixelsPerInch, textHeight,
                                       (caption) => Math.round(context.measureText(caption).width));
    placed.controls.forEach((rect, index) => {
      const style = controls[index].style;
      style.left = `${rect.left}px`;
      style.top = `${rect.top}px`;
      style.width = `${rect.width}px`;
      style.height = `${rect.height}px`;
    });
    content.style.width = `${placed.scrollWidth}px`;
    content.style.height = `${placed.scrollHeight}px`;
    document.documentElement.dataset.textHeight = String(textHeight);
  }
  await placeControls();
  performance.mark("ohmcalc-controls-placed");

  const indexOf = (element) => controls.indexOf(element);
  const fields = [3, 4, 5].map((index) => controls[index]);

  // Why the next focus arrives: set just before the focus moves.
  let focusCause = null;
  function focusControl(index, cause) {
    focusCause = cause;
    controls[index].focus();
    focusCause = null;
  }

  document.addEventListener("focusin", (event) => {
    const index = indexOf(event.target);
    if (index < 0) {
      return;
    }
    // A focus that none of ours moved is the window's being activated again.
    const cause = focusCause ?? "reactivation";
    if (event.target.tagName === "INPUT" && heart.selectsAllOnFocus(cause)) {
      event.target.select();
    }
    const defaultButton = heart.defaultButton(index);
    for (const button of controls.slice(6)) {
      button.classList.toggle("default", indexOf(button) === defaultButton);
    }
  });

  // A press on a control gives it the focus as a mouse press; a press on
  // the window's background leaves the focus where it is.
  content.parentElement.addEventListener("mousedown", (event) => {
    const index = indexOf(event.target);
    if (index >= 0 && layout.controls[index].tabOrder >= 0) {
      focusCause = "mouse";
      setTimeout(() => {
        focusCause = null;
      });
    } else if (!(event.target instanceof HTMLInputElement)) {
      event.preventDefault();
    }
  });

  // A label names its field for assistive technology only: a click on it
  // does not move the focus, as on the desktop.
  for (const label of controls.slice(0, 3)) {
    label.addEventListener("click", (event) => event.preventDefault());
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
    if (box.open || event.isComposing) {
      return;
    }
    const focused = indexOf(document.activeElement);
    if (focused < 0) {
      return;
    }
    const key = keyNames[event.key] ?? "Other";
    const action = heart.keyAction(focused, key, event.shiftKey, event.ctrlKey, event.altKey);
    switch (action.kind) {
      case "control":
        return;
      case "nothing":
        if (key !== "Other") {
          event.preventDefault();
        }
        return;
      case "moveFocus":
        event.preventDefault();
        focusControl(action.target, "keyboard");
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
    if (box.open || keyNames[event.key] !== "Space" || pushed < 0) {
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
  function showBox(caption, text) {
    document.getElementById("box-caption").textContent = caption;
    document.getElementById("box-text").textContent = text;
    return new Promise((resolve) => {
      box.addEventListener("close", () => resolve(), { once: true });
      box.showModal();
      document.getElementById("box-ok").focus();
    });
  }
  document.getElementById("box-ok").addEventListener("click", () => box.close());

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
      const effects = heart.click(button, fields.map((field) => field.value));
      for (const effect of effects) {
        if (effect.kind === "setText") {
          controls[effect.control].value = effect.text;
        } else {
          await showBox(effect.caption, effect.text);
        }
      }
    } finally {
      running = false;
      // The focus stays on (and returns to) the clicked button.
      if (document.activeElement !== controls[button]) {
        focusControl(button, "program");
      }
      delete document.documentElement.dataset.busy;
    }
  }
  for (const button of controls.slice(6)) {
    button.addEventListener("click", () => runClick(indexOf(button)));
  }

  // The decimal separator follows the browser's language.
  window.addEventListener("languagechange", () => {
    document.documentElement.dataset.decimalSeparator = heart.loadNumberFormat();
  });
  document.documentElement.dataset.decimalSeparator = heart.loadNumberFormat();

  focusControl(heart.firstFocus(), "first");
  // When the page became usable, in milliseconds from the start of its loading.
  document.documentElement.dataset.readyMs = performance.now().toFixed(1);
  document.documentElement.dataset.ready = "true";
})();
