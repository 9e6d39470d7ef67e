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
//
// Events and commands are objects with the fields the heart's schema names
// (ohm_schema), in its order: an event's absent fields are 0 or "".
Module["heart"] = () => {
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();

  // A reader of the answer at `address`: its next number or text.
  function answer(address) {
    let at = address >> 2;
    const int = () => HEAP32[at++];
    return {
      int,
      text() {
        const start = int();
        return decoder.decode(HEAPU8.subarray(start, start + int()));
      },
    };
  }

  // Calls `exported` with the other arguments, then each of `texts` as its
  // address and byte length; `numbers` go first as an address and a count.
  function call(exported, numbers, texts) {
    const taken = [];
    const take = (length) => {
      const address = _malloc(length + 1);
      taken.push(address);
      return address;
    };
    try {
      const args = [];
      if (numbers) {
        const address = take(numbers.length * 4);
        HEAP32.set(numbers, address >> 2);
        args.push(address, numbers.length);
      }
      for (const text of texts) {
        const bytes = encoder.encode(text);
        const address = take(bytes.length);
        HEAPU8.set(bytes, address);
        args.push(address, bytes.length);
      }
      return exported(...args);
    } finally {
      // (An element-wise loop: the link's JavaScript optimiser mangles a
      // destructuring for-of.)
      for (let i = 0; i < taken.length; ++i) {
        _free(taken[i]);
      }
    }
  }

  const schema = JSON.parse(answer(_ohm_schema()).text());

  return {
    schema,
    layout() {
      const a = answer(_ohm_layout());
      const caption = a.text();
      const width = a.int();
      const height = a.int();
      const tabRing = Array.from({ length: a.int() }, a.int);
      const controls = Array.from({ length: a.int() }, () => ({
        name: a.text(),
        element: a.text(),
        text: a.text(),
        labelFor: a.int(),
      }));
      return { caption, width, height, tabRing, controls };
    },
    windowFontHeight: (density) => _ohm_window_font_height(density),
    pastedFieldText: (pasted) => answer(call(_ohm_pasted_field_text, null, [pasted])).text(),
    // What the heart asks of the page while it decides (see web_bindings.cpp).
    setShell: (shell) => (Module["shell"] = shell),
    // One event, with the three fields' texts as they are: the commands.
    handle(event, fieldTexts) {
      const numbers = schema.event.numbers.map((name) => event[name] ?? 0);
      const texts = schema.event.texts.map((name) => event[name] ?? "");
      const a = answer(call(_ohm_handle, numbers, [...texts, ...fieldTexts]));
      return Array.from({ length: a.int() }, () => {
        const command = {};
        for (const name of schema.command.numbers) command[name] = a.int();
        for (const name of schema.command.texts) command[name] = a.text();
        return command;
      });
    },
  };
}
