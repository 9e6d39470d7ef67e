// The window heart as the page's script sees it: the WebAssembly module's
// plain exported functions, each wrapped to take and give the page's own
// values (numbers, texts, objects). The wrapper only translates; every answer
// is the heart's. Linked into the module's glue, whose names it uses (the
// exported functions, the heap, the allocator), as its `heart()`.
//
// A function answering more than a number answers the address of a row of
// 32-bit words, read here in order; a text in it is two words, the address
// and the byte length of its UTF-8. Texts for the heart are written into
// memory taken from the module and freed once the call returns.
Module["heart"] = () => {
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();

  // A reader of the answer at `address`: its next number, flag or text.
  function answer(address) {
    const bytes = HEAPU8;
    const words = new Int32Array(bytes.buffer);
    let at = address >> 2;
    const int = () => words[at++];
    return {
      int,
      // A double's bits in two words, low word first (wasm is little-endian).
      double: () => new Float64Array(Int32Array.of(int(), int()).buffer)[0],
      flag: () => int() !== 0,
      text() {
        const start = int();
        return decoder.decode(bytes.subarray(start, start + int()));
      },
    };
  }

  // Calls `exported` with each of `texts` as its address and byte length,
  // after the other arguments.
  function withTexts(exported, args, texts) {
    const written = texts.map((text) => {
      const bytes = encoder.encode(text);
      const address = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, address);
      return { address, length: bytes.length };
    });
    try {
      return exported(...args, ...written.flatMap((text) => [text.address, text.length]));
    } finally {
      // (An element-wise loop: the link's JavaScript optimiser mangles a
      // destructuring for-of.)
      for (const text of written) {
        _free(text.address);
      }
    }
  }

  return {
    layout() {
      const a = answer(_ohm_layout());
      const caption = a.text();
      const width = a.int();
      const height = a.int();
      const tabRing = Array.from({ length: a.int() }, a.int);
      const controls = Array.from({ length: a.int() }, () => ({
        name: a.text(),
        kind: a.text(),
        text: a.text(),
        labelFor: a.int(),
      }));
      return { caption, width, height, tabRing, controls };
    },
    windowFontHeight: (density) => _ohm_window_font_height(density),
    // `captionWidth(caption)` is asked by the heart's rule while it places.
    placeControls(textHeight, captionWidth, buttonFrame) {
      Module["captionWidth"] = captionWidth;
      try {
        const a = answer(_ohm_place_controls(textHeight, buttonFrame));
        const scrollWidth = a.int();
        const scrollHeight = a.int();
        const controls = Array.from({ length: a.int() }, () => ({
          left: a.int(),
          top: a.int(),
          width: a.int(),
          height: a.int(),
          captionScale: a.double(),
        }));
        return { controls, scrollWidth, scrollHeight };
      } finally {
        delete Module["captionWidth"];
      }
    },
    keyAction(focused, key, shift, ctrl, alt) {
      const a = answer(withTexts(_ohm_key_action, [focused, shift, ctrl, alt], [key]));
      return { kind: a.text(), target: a.int(), backward: a.flag() };
    },
    firstFocus: () => _ohm_first_focus(),
    focusEvent: (name) => withTexts(_ohm_focus_event, [], [name]),
    forgetFocusEvent: () => _ohm_forget_focus_event(),
    focusGained(index) {
      const a = answer(_ohm_focus_gained(index));
      return { selectAll: a.flag(), defaultButton: a.int() };
    },
    pastedFieldText: (pasted) =>
      answer(withTexts(_ohm_pasted_field_text, [], [pasted])).text(),
    click(button, texts) {
      const a = answer(withTexts(_ohm_click, [button], texts.slice(0, 3)));
      return Array.from({ length: a.int() }, () => {
        const kind = a.text();
        const control = a.int();
        const text = a.text();
        const caption = a.text();
        return kind === "setText" ? { kind, control, text } : { kind, text, caption };
      });
    },
    boxCopyText: (caption, text) =>
      answer(withTexts(_ohm_box_copy_text, [], [caption, text])).text(),
    loadNumberFormat: () => String.fromCharCode(_ohm_load_number_format()),
    applicationTitle: () => answer(_ohm_application_title()).text(),
  };
}
