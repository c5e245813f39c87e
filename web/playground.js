// The playground page: every change of the input is compiled by the program's own core
// (exprasm_core.js, WebAssembly) as a batch run, and the page shows what batch mode writes:
// the screen lines and messages of each line, and the generated text. Every text reaches
// the page through textContent, never as markup, since the input may come from a link.
'use strict';

(function () {
  // The numbers of the core's interface (web/playground_wasm.cpp).
  const Field = { screen: 0, messages: 1, output: 2 };
  const LineState = { compiled: 1, rejected: 2, flagged: 4 };
  // The fragment of a link: one line, or several.
  const LinePrefix = '#e=';
  const LinesPrefix = '#m=';
  // The address bar follows the input once typing pauses: browsers limit how often a page
  // may change it.
  const AddressDelayMs = 300;

  const $ = (id) => document.getElementById(id);
  const page = {
    modeLine: $('mode-line'),
    modeLines: $('mode-lines'),
    lineInput: $('line-input'),
    linesInput: $('lines-input'),
    expr: $('expr'),
    lines: $('lines'),
    gutter: $('gutter'),
    status: $('status'),
    results: $('results'),
    output: $('output'),
    copy: $('copy'),
    copyStatus: $('copy-status'),
    link: $('link'),
  };

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The core through its C interface: the input goes in as UTF-8, and each line's texts
  // come out as UTF-8.
  class Compiler {
    constructor(core) {
      this.core = core;
      this.session = core._exprasm_open();
      this.encoder = new TextEncoder();
      this.decoder = new TextDecoder();
    }

    // The lines of `text` compiled as one batch run, each
    // { number, compiled, rejected, flagged, screen, messages, output }.
    compile(text) {
      const count = this.run(text);
      const core = this.core;
      const lines = [];
      for (let i = 0; i < count; i++) {
        const state = core._exprasm_line_state(this.session, i);
        lines.push({
          number: i + 1,
          compiled: (state & LineState.compiled) !== 0,
          rejected: (state & LineState.rejected) !== 0,
          flagged: (state & LineState.flagged) !== 0,
          screen: this.text(i, Field.screen),
          messages: this.text(i, Field.messages),
          output: this.text(i, Field.output),
        });
      }
      return lines;
    }

    // Compiles `text` as one batch run and returns the number of lines, leaving their texts
    // in the core.
    run(text) {
      const core = this.core;
      const bytes = this.encoder.encode(text);
      const room = core._exprasm_input(this.session, bytes.length);
      // Read after the call: memory may have grown, which replaces the view.
      core.HEAPU8.set(bytes, room);
      return core._exprasm_compile(this.session);
    }

    text(line, field) {
      const at = this.core._exprasm_text(this.session, line, field);
      const size = this.core._exprasm_text_size(this.session, line, field);
      return this.decoder.decode(this.core.HEAPU8.subarray(at, at + size));
    }
  }

  let compiler = null;
  let mode = 'line';
  let generated = ''; // the generated text of the last change, with its CR LF line ends
  let addressTimer = 0;

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // The rows of a text whose every row is ended by LF.
  function rowsOf(text) {
    const rows = text.split('\n');
    if (rows[rows.length - 1] === '') rows.pop();
    return rows;
  }

  function currentText() {
    return mode === 'line' ? page.expr.value : page.lines.value;
  }

  // The input as batch mode reads it: the one line is the first line of a run.
  function runText() {
    return mode === 'line' ? page.expr.value + '\n' : page.lines.value;
  }

  function fragmentOf(text) {
    return (mode === 'line' ? LinePrefix : LinesPrefix) + encodeURIComponent(text);
  }

  // Selects line `number` of the input and puts the cursor there.
  function goToLine(number) {
    if (mode === 'line') {
      page.expr.focus();
      return;
    }
    const text = page.lines.value;
    let start = 0;
    for (let n = 1; n < number && start <= text.length; n++) {
      const end = text.indexOf('\n', start);
      if (end < 0) break;
      start = end + 1;
    }
    let end = text.indexOf('\n', start);
    if (end < 0) end = text.length;
    page.lines.focus();
    page.lines.setSelectionRange(start, end);
    const rowHeight = page.lines.scrollHeight / Math.max(1, text.split('\n').length);
    page.lines.scrollTop = Math.max(0, (number - 2) * rowHeight);
    syncGutter();
  }

  function renderLine(line) {
    const block = element('section', 'result' + (line.flagged ? ' flagged' : ''));
    block.dataset.line = String(line.number);
    if (mode === 'lines') {
      block.setAttribute('aria-label', 'line ' + line.number);
      block.append(element('h3', 'line-name', 'line ' + line.number));
    }
    if (line.screen !== '') {
      // The text of the block is the screen text exactly: each row and its LF.
      const screen = element('pre', 'screen-lines');
      const rows = rowsOf(line.screen);
      rows.forEach((row, i) => {
        const rejection = line.rejected && i === rows.length - 1;
        screen.append(element('span', rejection ? 'row rejection' : 'row', row), '\n');
      });
      block.append(screen);
    }
    if (line.messages !== '') {
      const list = element('ol', 'messages');
      for (const message of rowsOf(line.messages)) {
        const item = element('li');
        const button = element('button', 'message', message);
        button.type = 'button';
        button.title = 'Go to line ' + line.number;
        button.addEventListener('click', () => goToLine(line.number));
        item.append(button);
        list.append(item);
      }
      block.append(list);
    }
    return block;
  }

  function renderGutter(lines) {
    const flagged = new Set(lines.filter((line) => line.flagged).map((line) => line.number));
    const rows = page.lines.value.split('\n').length;
    const numbers = document.createDocumentFragment();
    for (let n = 1; n <= rows; n++) {
      const mark = flagged.has(n);
      numbers.append(element('span', mark ? 'flagged' : '', (mark ? '!' : ' ') + n), '\n');
    }
    page.gutter.replaceChildren(numbers);
    syncGutter();
  }

  function syncGutter() {
    page.gutter.scrollTop = page.lines.scrollTop;
  }

  function statusOf(lines) {
    const flagged = lines.filter((line) => line.flagged).map((line) => line.number);
    const count = lines.length === 1 ? '1 line' : lines.length + ' lines';
    if (flagged.length === 0) return count + ', no messages';
    const named = flagged.length > 10 ? flagged.slice(0, 10).join(', ') + ' …' : flagged.join(', ');
    return count + ', flagged: ' + (flagged.length === 1 ? 'line ' : 'lines ') + named;
  }

  // Compiles the input and shows the result; the link follows it, the address bar a
  // moment later.
  function update() {
    let lines;
    try {
      lines = compiler.compile(runText());
    } catch (error) {
      // Only exhausted memory stops the core, and then for good.
      page.status.textContent = 'The compiler stopped (' + error + '): reload the page.';
      return;
    }
    // Built apart and put in at once: one layout, and no limit on the number of lines.
    const results = document.createDocumentFragment();
    const texts = document.createDocumentFragment();
    for (const line of lines) {
      results.append(renderLine(line));
      const text = element('span', 'text', line.output.replaceAll('\r\n', '\n'));
      if (mode === 'lines') text.title = 'line ' + line.number;
      texts.append(text);
    }
    page.results.replaceChildren(results);
    page.output.replaceChildren(texts);
    generated = lines.map((line) => line.output).join('');
    const flagged = lines.some((line) => line.flagged);
    const field = mode === 'line' ? page.expr : page.lines;
    field.classList.toggle('flagged', flagged);
    field.setAttribute('aria-invalid', flagged ? 'true' : 'false');
    if (mode === 'lines') renderGutter(lines);
    page.status.textContent = statusOf(lines);
    page.copyStatus.textContent = '';

    const fragment = fragmentOf(currentText());
    page.link.href = fragment;
    clearTimeout(addressTimer);
    addressTimer = setTimeout(() => {
      if (location.hash !== fragment) history.replaceState(null, '', fragment);
    }, AddressDelayMs);
  }

  function setMode(next) {
    mode = next;
    page.modeLine.checked = mode === 'line';
    page.modeLines.checked = mode === 'lines';
    page.lineInput.hidden = mode !== 'line';
    page.linesInput.hidden = mode !== 'lines';
    update();
  }

  // Shows what a link holds: "#e=" and one line, or "#m=" and several, URI-encoded.
  // Returns whether the address held a link.
  function openFragment() {
    const hash = location.hash;
    let prefix = '';
    if (hash.startsWith(LinePrefix)) prefix = LinePrefix;
    else if (hash.startsWith(LinesPrefix)) prefix = LinesPrefix;
    if (prefix === '') return false;
    let text;
    try {
      text = decodeURIComponent(hash.slice(prefix.length));
    } catch (error) {
      update();
      page.status.textContent = 'The link is damaged: its expression cannot be read.';
      return true;
    }
    if (prefix === LinePrefix) page.expr.value = text;
    else page.lines.value = text;
    setMode(prefix === LinePrefix ? 'line' : 'lines');
    return true;
  }

  // The clipboard gets the text with CR LF line ends, the program's own.
  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch (error) {
      // Without the asynchronous clipboard (or its permission), a copy event still takes
      // the text as it is; a text field would turn CR LF into LF.
      let copied = false;
      const take = (event) => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
        copied = true;
      };
      document.addEventListener('copy', take, { once: true });
      try {
        document.execCommand('copy');
      } finally {
        document.removeEventListener('copy', take);
      }
      return copied;
    }
  }

  function start(core) {
    compiler = new Compiler(core);
    page.expr.addEventListener('input', update);
    page.lines.addEventListener('input', update);
    page.lines.addEventListener('scroll', syncGutter);
    page.modeLine.addEventListener('change', () => setMode('line'));
    page.modeLines.addEventListener('change', () => {
      // The first switch takes the line along.
      if (page.lines.value === '') page.lines.value = page.expr.value;
      setMode('lines');
    });
    window.addEventListener('hashchange', () => {
      const field = mode === 'line' ? page.expr : page.lines;
      // Following the page's own link changes nothing.
      if (location.hash !== fragmentOf(field.value)) openFragment();
    });
    page.copy.addEventListener('click', async () => {
      const copied = await copyText(generated);
      page.copyStatus.textContent = copied ? 'Copied.' : 'The browser refused the clipboard.';
    });
    // A selection of the text copied by hand gets the same line ends.
    page.output.addEventListener('copy', (event) => {
      const selected = document.getSelection().toString();
      event.clipboardData.setData('text/plain', selected.replace(/\r?\n/g, '\r\n'));
      event.preventDefault();
    });
    if (!openFragment()) update();
    // The compiler for whoever measures the page: `compile` as a change of the input
    // compiles, `run` the core alone.
    window.exprasmPlayground = {
      compile: (text) => compiler.compile(text),
      run: (text) => compiler.run(text),
    };
    document.documentElement.dataset.ready = 'true';
  }

  ExprasmCore({ wasmBinary: decodeBase64(ExprasmCoreModule) }).then(start, (error) => {
    page.status.textContent = 'The compiler could not be loaded: ' + error;
  });
})();
