// The page around the game: the xterm.js terminal scaled to the window, the
// keyboard and the on-screen keypad as held keys, the line editor of the two
// line reads, the saved code beside the terminal, the news fetch, and the
// runs of the game. Each run is a fresh instance of the one compiled module,
// so the game starts again in place, offline too; the game (mzq.js +
// mzq.wasm, built from the same C++ as the console game) reaches its run's
// host object as Module.mzqHost from src/platform/web/web_console.cpp.

const rows = 30;
const designCols = 80;  // the game's screens are laid out for 80 columns
const minFontPx = 6;    // below this the terminal takes fewer columns instead
const maxFontPx = 24;
const minCols = 20;
const spacing = 8;      // the page's gap below the terminal and the keypad (page.css)
const home = '/mzq';  // the game's working folder in the in-memory file system
const savePath = home + '/file/userdata.txt';
const saveKey = 'mzq.userdata';
// The code of a new game: no coins, no level cleared, no achievement.
const newGameCode = 'K00n';
const clearSequence = '\x1b[H\x1b[2J\x1b[3J';  // home, erase the screen and the scroll-back
const hideCursor = '\x1b[?25l';
const showCursor = '\x1b[?25h';

// The Windows console palette (Campbell), on black.
const theme = {
  background: '#0c0c0c', foreground: '#cccccc', cursor: '#cccccc',
  black: '#0c0c0c', red: '#c50f1f', green: '#13a10e', yellow: '#c19c00',
  blue: '#0037da', magenta: '#881798', cyan: '#3a96dd', white: '#cccccc',
  brightBlack: '#767676', brightRed: '#e74856', brightGreen: '#16c60c',
  brightYellow: '#f9f1a5', brightBlue: '#3b78ff', brightMagenta: '#b4009e',
  brightCyan: '#61d6d6', brightWhite: '#f2f2f2',
};
const fontFamily = '"Cascadia Mono", Consolas, "DejaVu Sans Mono", "Liberation Mono", ' +
  '"WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC", "Sarasa Mono SC", ' +
  '"Microsoft YaHei Mono", NSimSun, SimSun, monospace';

const term = new Terminal({
  rows, cols: designCols, theme, fontFamily, fontSize: 16, convertEol: true, scrollback: 500,
  cursorBlink: false, allowProposedApi: false,
});
const stage = document.getElementById('stage');
const keypad = document.getElementById('keypad');
term.open(document.getElementById('terminal'));

// ---- The frame ------------------------------------------------------------
// Everything shown since the last clear (the game's text and the typing's
// echo), so that a change of size can paint it again in the new width; the
// game starts every frame with its colour. The message box is drawn over the
// frame and not kept: after a resize the game draws it again.
let frame = [];
let overlayUp = false;

function show(data) {
  frame.push(data);
  term.write(data);
}

function clearScreen() {
  frame = [];
  overlayUp = false;
  term.write(clearSequence);
}

function repaint() {
  term.write(clearSequence);
  for (const part of frame) term.write(part);
}

// ---- Fitting the window ---------------------------------------------------
// The terminal keeps 80 columns and scales its font to the room it has:
// the stage's width, and the window's height below the stage's top less the
// keypad when it sits below. Only where even the smallest font is too wide
// does it take fewer columns; the game then wraps its lines, as a console
// window does, and the screen is painted again at the new width.
function screenBox() {
  return term.element.querySelector('.xterm-screen').getBoundingClientRect();
}

function roomForTerminal() {
  const box = document.getElementById('terminal');
  const screen = screenBox();
  const outer = box.getBoundingClientRect();
  const chromeWidth = outer.width - screen.width;
  const chromeHeight = outer.height - screen.height;
  // Measured from the top of the page, so that scrolling changes nothing.
  let height = window.innerHeight - (outer.top + window.scrollY) - chromeHeight - spacing;
  const pad = keypad.getBoundingClientRect();
  if (!keypad.hidden && pad.top >= outer.bottom - 1) height -= pad.height + spacing;
  return { width: stage.clientWidth - chromeWidth, height };
}

function setFont(px) {
  if (term.options.fontSize !== px) term.options.fontSize = px;
}

function fitTerminal() {
  const room = roomForTerminal();
  const screen = screenBox();
  const perPx = {
    width: screen.width / term.cols / term.options.fontSize,
    height: screen.height / term.rows / term.options.fontSize,
  };
  const byWidth = room.width / (designCols * perPx.width);
  const byHeight = room.height / (rows * perPx.height);
  let font = Math.floor(Math.min(byWidth, byHeight, maxFontPx) * 2) / 2;
  font = Math.max(minFontPx, font);
  setFont(font);
  // Rounding of the cell to device pixels can leave the screen a little too big.
  const tooBig = () => {
    const box = screenBox();
    return (term.cols === designCols && box.width > room.width + 0.5) || box.height > room.height + 0.5;
  };
  while (font > minFontPx && tooBig()) {
    font -= 0.5;
    setFont(font);
  }
  const cellWidth = screenBox().width / term.cols;
  const cols = Math.max(minCols, Math.min(designCols, Math.floor((room.width + 0.5) / cellWidth)));
  if (cols !== term.cols) {
    term.resize(cols, rows);
    repaint();
    if (overlayUp) push(resizeEvent);
  }
}

let fitPending = false;
function fitSoon() {
  if (fitPending) return;
  fitPending = true;
  requestAnimationFrame(() => {
    fitPending = false;
    fitTerminal();
  });
}
window.addEventListener('resize', fitSoon);
document.fonts?.ready.then(fitSoon);

// ---- Keys -----------------------------------------------------------------
// Game key codes by physical key: letters and main-row digits are their own
// codes, the arrows count as W, A, S, D, Ctrl/Shift/Alt are modifiers, and
// every other key is 0 (it ends a pause and is down for no poll).
const vkControl = 17;
function vkOf(code) {
  if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
  switch (code) {
    case 'ArrowUp': return 87;
    case 'ArrowLeft': return 65;
    case 'ArrowDown': return 83;
    case 'ArrowRight': return 68;
    case 'ControlLeft': case 'ControlRight': return vkControl;
    case 'ShiftLeft': case 'ShiftRight': return 16;
    case 'AltLeft': case 'AltRight': return 18;
    default: return 0;
  }
}

// Event words for the game: code | kind << 8 | ctrl << 10 (kinds: 0 press,
// 1 release, 2 forget every held key, 3 the terminal's size changed).
const press = 0, release = 1, forget = 2;
const resizeEvent = 3 << 8;
const events = [];
let wake = null;         // resolves the game's wait for an event
const held = new Map();  // a held key (keyboard code or keypad finger) -> game key code

function push(word) {
  events.push(word);
  if (wake) {
    const w = wake;
    wake = null;
    // In a task of its own, so that the rest of this keystroke (keypress,
    // input) has been handled before the game runs on.
    setTimeout(w, 0);
  }
}

function forgetKeys() {
  held.clear();
  events.length = 0;
  push(forget << 8);
}

function ctrlHeld() {
  for (const vk of held.values()) if (vk === vkControl) return true;
  return false;
}

function pressKey(id, vk, ctrl) {
  held.set(id, vk);
  push(vk | press << 8 | (ctrl ? 1 << 10 : 0));
}

function releaseKey(id) {
  if (!held.has(id)) return;
  const vk = held.get(id);
  held.delete(id);
  // The arrows share codes with letters, the keypad with the keyboard: the
  // code stays down while any of its keys is.
  for (const other of held.values()) if (other === vk) return;
  push(vk | release << 8);
}

// The keyboard anywhere on the page plays, unless the game reads a line:
// then the keys go to the terminal, which turns them (and input-method text,
// and pastes) into the line's text.
let line = null;            // {text, resolve} while the game reads a line
let typedAhead = '';        // text pasted after a line ended, for the next line
let keyTakenByGame = false;  // the last keydown was a game key: its keypress is no text

window.addEventListener('keydown', (ev) => {
  if (ended) {
    keyTakenByGame = true;  // the key that starts the new run types nothing into it
    if (!ev.repeat && !ev.metaKey) startRun();
    return;
  }
  keyTakenByGame = !line;
  if (line) {
    if (document.activeElement !== term.textarea) term.focus();
    return;
  }
  pressKey(ev.code, vkOf(ev.code), ev.ctrlKey);
  // Keep the browser's own use of the game's keys (scrolling, Ctrl+E's
  // search, Ctrl+Z's undo) off the page; other shortcuts still work.
  const vk = vkOf(ev.code);
  const plain = !ev.ctrlKey && !ev.altKey && !ev.metaKey;
  if ((vk && vk !== vkControl && plain) || (ev.ctrlKey && (ev.code === 'KeyE' || ev.code === 'KeyZ'))) {
    ev.preventDefault();
  }
}, true);

window.addEventListener('keyup', (ev) => {
  releaseKey(ev.code);
}, true);

term.attachCustomKeyEventHandler((ev) => {
  if (ev.type === 'keypress') return !!line && !keyTakenByGame;
  return !!line;
});

// Held keys are forgotten when the page loses the keyboard: their releases
// would never arrive.
window.addEventListener('blur', forgetKeys);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) forgetKeys();
});

// ---- The keypad -----------------------------------------------------------
// On a touch screen: every key the game reads, pressed and released with
// each finger, into the same held keys as the keyboard, so two fingers make
// a chord. While the game reads a line the keys type into it.
// [label, game key code, text typed into a line, with Ctrl]
const padKeys = [
  ...'1234567890'.split('').map((d) => [d, d.charCodeAt(0), d]),
  ...'BEIKLNTYZ'.split('').map((l) => [l, l.charCodeAt(0), l]),
  ['W', 87, 'W'], ['A', 65, 'A'], ['S', 83, 'S'], ['D', 68, 'D'],
  ['Ctrl', vkControl, ''], ['Ctrl+E', 69, '', true], ['Ctrl+Z', 90, '', true],
  ['⌫', 0, '\x7f'], ['Enter', 0, '\r'],
];
const padGroups = { digits: 10, letters: 9, arrows: 4, controls: 5 };

function buildKeypad() {
  let at = 0;
  for (const [group, count] of Object.entries(padGroups)) {
    const row = document.createElement('div');
    row.className = 'pad-' + group;
    for (const [label, vk, text, ctrl] of padKeys.slice(at, at + count)) {
      const key = document.createElement('button');
      key.type = 'button';
      key.tabIndex = -1;
      key.textContent = label;
      key.dataset.key = label;
      key.addEventListener('pointerdown', (ev) => padDown(ev, vk, text, !!ctrl));
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        key.addEventListener(type, padUp);
      }
      key.addEventListener('contextmenu', (ev) => ev.preventDefault());
      row.append(key);
    }
    keypad.append(row);
    at += count;
  }
}

function padDown(ev, vk, text, ctrl) {
  ev.preventDefault();  // the terminal keeps the focus (and a phone its keyboard)
  const key = ev.currentTarget;
  key.setPointerCapture(ev.pointerId);
  key.classList.add('down');
  if (ended) {
    startRun();
    return;
  }
  if (line) {
    lineData(text);
    return;
  }
  const finger = 'pad' + ev.pointerId;
  if (ctrl) pressKey(finger + 'ctrl', vkControl, true);
  pressKey(finger, vk, ctrl || ctrlHeld());
}

function padUp(ev) {
  const key = ev.currentTarget;
  if (!key.classList.contains('down')) return;
  key.classList.remove('down');
  const finger = 'pad' + ev.pointerId;
  releaseKey(finger);
  releaseKey(finger + 'ctrl');
}

// The keypad shows on a touch screen (and after the first touch anywhere);
// the button beside the terminal shows or hides it on any screen.
const keypadButton = document.getElementById('keypad-toggle');
function showKeypad(on) {
  keypad.hidden = !on;
  document.body.classList.toggle('with-keypad', on);
  keypadButton.textContent = on ? '隐藏屏幕按键' : '屏幕按键';
  typingMode();
  fitSoon();
}
keypadButton.addEventListener('click', () => showKeypad(keypad.hidden));
window.addEventListener('pointerdown', (ev) => {
  if (ev.pointerType === 'touch' && keypad.hidden) showKeypad(true);
}, true);

// With the keypad up, tapping the terminal opens a phone's keyboard only
// while the game reads a line.
function typingMode() {
  if (!keypad.hidden && !line) term.textarea.setAttribute('inputmode', 'none');
  else term.textarea.removeAttribute('inputmode');
}
term.textarea.setAttribute('enterkeyhint', 'enter');

// ---- Line input -----------------------------------------------------------
// A line typed with echo.
function glyphWidth(cp) {
  const wide = [[0x1100, 0x115f], [0x2e80, 0x303e], [0x3041, 0x33ff], [0x3400, 0x4dbf],
    [0x4e00, 0x9fff], [0xa000, 0xa4cf], [0xac00, 0xd7a3], [0xf900, 0xfaff],
    [0xfe30, 0xfe4f], [0xff00, 0xff60], [0xffe0, 0xffe6], [0x20000, 0x3fffd]];
  return wide.some(([lo, hi]) => cp >= lo && cp <= hi) ? 2 : 1;
}

function lineData(data) {
  if (data.startsWith('\x1b')) return;  // escape sequences are no text
  if (!line) {
    typedAhead = (typedAhead + data).slice(0, 4096);
    return;
  }
  let at = 0;  // where the text after ch starts
  for (const ch of data) {
    at += ch.length;
    if (ch === '\r' || ch === '\n') {
      // The rest of a pasted block is the next lines (CR LF ends one line).
      typedAhead = data.slice(ch === '\r' && data[at] === '\n' ? at + 1 : at);
      endLine();
      return;
    }
    if (ch === '\x7f' || ch === '\b') {
      const glyphs = Array.from(line.text);
      const last = glyphs.pop();
      if (last === undefined) continue;
      line.text = glyphs.join('');
      const w = glyphWidth(last.codePointAt(0));
      show('\b'.repeat(w) + ' '.repeat(w) + '\b'.repeat(w));
      continue;
    }
    if (ch < ' ') continue;
    if (line.text.length >= 1000) continue;
    line.text += ch;
    show(ch);
  }
}
term.onData(lineData);

// With the keypad up the terminal takes the focus only from a tap: a phone
// opens its keyboard for a focus that the player asked for.
function beginLine(resolve) {
  line = { text: '', resolve };
  term.write(showCursor);
  typingMode();
  updateButtons();
  if (keypad.hidden) term.focus();
}
document.getElementById('terminal').addEventListener('click', () => {
  if (!line || keypad.hidden) return;
  term.blur();
  term.focus();
});

// Takes the line; the terminal gives up the focus, which closes a phone's
// keyboard (the game's keys work from anywhere on the page).
function endLine() {
  const done = line;
  line = null;
  show('\r\n');
  term.write(hideCursor);
  forgetKeys();
  typingMode();
  updateButtons();
  term.blur();
  setTimeout(() => done.resolve(done.text), 0);
}

// ---- The saved code -------------------------------------------------------
// The game writes file/userdata.txt; the page keeps it in localStorage, so
// that it survives a reload, and shows it: the player types it at the next
// start. Before anything is saved the panel offers the new game's code.
const codeView = document.getElementById('saved-code');
const codeLabel = document.getElementById('code-label');
let savedCode = null;

function storage() {
  try {
    return window.localStorage;
  } catch {
    return null;  // storage blocked: the code lives for this visit only
  }
}

function offeredCode() {
  return savedCode ?? newGameCode;
}

function showCode(code) {
  savedCode = code;
  codeView.textContent = offeredCode();
  codeLabel.textContent = code === null ? '新游戏的读档码:' : '你存档的读档码:';
  updateButtons();
}

// The fill-in button types the offered code at the login's code prompt, the
// first line a run reads.
function updateButtons() {
  document.getElementById('type-code').disabled = !(line && linesRead === 0);
}

function seedFiles(FS) {
  FS.mkdirTree(home + '/file');
  let code = null;
  try {
    code = storage()?.getItem(saveKey) ?? null;
  } catch { /* unreadable storage: no code */ }
  if (code !== null) FS.writeFile(savePath, code);
  showCode(code);
}

function noteSave(FS) {
  let code;
  try {
    code = FS.readFile(savePath, { encoding: 'utf8' });
  } catch {
    return;  // nothing saved yet
  }
  if (code === savedCode) return;
  showCode(code);
  try {
    storage()?.setItem(saveKey, code);
  } catch { /* full or blocked: still shown */ }
}

document.getElementById('copy-code').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText(offeredCode());
  } catch {
    const range = document.createRange();
    range.selectNodeContents(codeView);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    document.execCommand('copy');
  }
});

document.getElementById('type-code').addEventListener('click', () => {
  if (line) lineData(offeredCode());
  if (keypad.hidden) term.focus();
});

// ---- News -----------------------------------------------------------------
// The browser's fetch in place of curl: https only, no redirects, bounded in
// time and size (the game passes its bounds). The news host must allow this
// page's origin (CORS). Only a 2xx reply with a body replaces the file; any
// failure leaves the older file as it was. A reply longer than the limit
// keeps its start: only its first line counts.
async function readCapped(response, limit, signal) {
  const reader = response.body.getReader();
  const parts = [];
  let size = 0;
  while (size < limit) {
    const { done, value } = await reader.read();
    if (done) break;
    if (signal.aborted) throw new Error('news fetch timed out');
    const part = value.subarray(0, limit - size);
    parts.push(part);
    size += part.length;
  }
  if (size >= limit) reader.cancel().catch(() => {});
  const body = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    body.set(p, at);
    at += p.length;
  }
  return body;
}

async function download(FS, url, path, maxSeconds, maxBytes) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), Math.max(0, maxSeconds) * 1000);
  try {
    if (!/^https:\/\//i.test(url)) throw new Error('https only');
    const response = await fetch(url, {
      signal: abort.signal, redirect: 'error', cache: 'no-store',
      credentials: 'omit', referrerPolicy: 'no-referrer',
    });
    if (!response.ok) throw new Error('HTTP ' + response.status);
    const body = await readCapped(response, maxBytes, abort.signal);
    if (body.length === 0) throw new Error('empty reply');
    FS.writeFile(path, body);
    return 1;
  } catch {
    return 0;  // the older file stays as it was
  } finally {
    clearTimeout(timer);
  }
}

function decodeGbk(bytes) {
  try {
    return new TextDecoder('gbk').decode(bytes);
  } catch {
    return Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : '\ufffd')).join('');
  }
}

// ---- Runs of the game -----------------------------------------------------
// The module is compiled once; every run instantiates it afresh. A run the
// page has left behind (restarted while it waited) keeps its host object, in
// which every call now does nothing and every wait lasts for ever.
let currentRun = null;
let ended = false;
let linesRead = 0;  // lines this run has read
let compiled = null;

function compileGame() {
  const fetched = fetch('mzq.wasm', { credentials: 'same-origin' });
  return WebAssembly.compileStreaming(fetched)
    .catch(() => fetched.then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
    .catch((error) => {
      compiled = null;  // the next run tries again
      throw error;
    });
}

function instantiateWasm(imports, receive) {
  compiled ??= compileGame();
  compiled.then((module) => WebAssembly.instantiate(module, imports))
    .then((instance) => receive(instance))
    .catch((error) => showFailure(error));
  return {};
}

function hostFor(run) {
  const live = () => run === currentRun;
  const never = new Promise(() => {});
  return {
    write(bytes) { if (live()) show(bytes); },
    clear() { if (live()) clearScreen(); },
    overlay(bytes) {
      if (!live()) return;
      overlayUp = true;
      term.write(bytes);
    },
    takeEvent() { return live() && events.length ? events.shift() : -1; },
    waitEvent() {
      if (!live()) return never;
      return new Promise((resolve) => {
        if (events.length) resolve();
        else wake = resolve;
      });
    },
    // afresh: what was pasted before the prompt showed is dropped.
    readLine(afresh) {
      if (!live()) return never;
      const ahead = afresh ? '' : typedAhead;
      typedAhead = '';
      return new Promise((resolve) => {
        beginLine(resolve);
        if (ahead) lineData(ahead);
      }).then((text) => {
        linesRead += 1;
        updateButtons();
        return text;
      });
    },
    blocked() { if (live()) noteSave(run.module.FS); },
    rows() { return term.rows; },
    cols() { return term.cols; },
    decodeGbk,
    download: (url, path, maxSeconds, maxBytes) =>
      (live() ? download(run.module.FS, url, path, maxSeconds, maxBytes) : never),
    ended() { if (live()) runEnded(); },
  };
}

// The command line from the page address: ?instant skips the waits,
// ?news-host=https://... names the news host.
function gameArguments() {
  const query = new URLSearchParams(location.search);
  const args = ['-C', home];
  if (query.has('instant')) args.push('--instant');
  const host = query.get('news-host');
  if (host) args.push('--news-host', host);
  return args;
}

function startRun() {
  const run = {};
  currentRun = run;
  ended = false;
  line = null;
  typedAhead = '';
  linesRead = 0;
  wake = null;
  held.clear();
  events.length = 0;
  frame = [];
  overlayUp = false;
  term.write('\x1b[0m' + clearSequence + hideCursor);
  typingMode();
  updateButtons();
  createMzq({
    arguments: gameArguments(),
    mzqHost: hostFor(run),
    instantiateWasm,
    preRun: [(module) => {
      run.module = module;
      seedFiles(module.FS);
    }],
    onExit: () => { if (run === currentRun) runEnded(); },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  }).catch(showFailure);
}

function runEnded() {
  if (ended) return;
  ended = true;
  line = null;
  typingMode();
  updateButtons();
  show('\x1b[0m\r\n\x1b[90m(游戏已结束,按任意键或"重新开始"再玩一次)\x1b[0m');
}

function showFailure(error) {
  show(`\x1b[91m游戏无法启动: ${error}\x1b[0m\r\n`);
}

document.getElementById('restart').addEventListener('click', startRun);
// A click leaves no focus on the page's buttons: Enter and Space stay the game's.
for (const button of document.querySelectorAll('aside button')) {
  button.addEventListener('mousedown', (ev) => ev.preventDefault());
}

// For tests and the curious: the terminal and the saved code.
globalThis.mzqPage = { term, savedCode: () => savedCode };

buildKeypad();
showKeypad(matchMedia('(pointer: coarse)').matches);
fitTerminal();
startRun();

// Offline play after the first visit: the service worker keeps the page's
// files. It needs a secure context (https, or this machine).
if ('serviceWorker' in navigator && isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => { /* played online only */ });
}
