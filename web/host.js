// The page around the game: the xterm.js terminal, the keyboard as held keys,
// the line editor of the two line reads, the saved code beside the terminal,
// and the news fetch. The game (mzq.js + mzq.wasm, built from the same C++ as
// the console game) reaches this module as globalThis.mzqHost from
// src/platform/web/web_console.cpp.

const rows = 30;
const cols = 80;
const home = '/mzq';  // the game's working folder in the in-memory file system
const savePath = home + '/file/userdata.txt';
const saveKey = 'mzq.userdata';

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
  rows, cols, theme, fontFamily, fontSize: 18, convertEol: true, scrollback: 500,
  cursorBlink: false, allowProposedApi: false,
});
term.open(document.getElementById('terminal'));
term.focus();

// ---- Keys ---------------------------------------------------------------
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
// 1 release, 2 forget every held key).
const press = 0, release = 1, forget = 2;
const events = [];
let wake = null;       // resolves the game's wait for an event
const held = new Map(); // physical key code -> game key code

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

function gameKeyDown(ev) {
  const vk = vkOf(ev.code);
  held.set(ev.code, vk);
  push(vk | press << 8 | (ev.ctrlKey ? 1 << 10 : 0));
  // Keep the browser's own use of the game's keys (scrolling, Ctrl+E's
  // search, Ctrl+Z's undo) off the page; other shortcuts still work.
  const plain = !ev.ctrlKey && !ev.altKey && !ev.metaKey;
  if ((vk && vk !== vkControl && plain) || (ev.ctrlKey && (ev.code === 'KeyE' || ev.code === 'KeyZ'))) {
    ev.preventDefault();
  }
}

function gameKeyUp(ev) {
  const vk = held.has(ev.code) ? held.get(ev.code) : vkOf(ev.code);
  held.delete(ev.code);
  // The arrows share codes with letters: the code stays down while either is.
  for (const other of held.values()) if (other === vk) return;
  push(vk | release << 8);
}

// ---- Line input -----------------------------------------------------------
// A line typed with echo; keystrokes go to xterm.js, which turns them (and
// input-method text, and pastes) into data.
let line = null;          // {text, resolve} while the game reads a line
let keyTakenByGame = false; // the last keydown was a game key: its keypress is not text

function glyphWidth(cp) {
  const wide = [[0x1100, 0x115f], [0x2e80, 0x303e], [0x3041, 0x33ff], [0x3400, 0x4dbf],
    [0x4e00, 0x9fff], [0xa000, 0xa4cf], [0xac00, 0xd7a3], [0xf900, 0xfaff],
    [0xfe30, 0xfe4f], [0xff00, 0xff60], [0xffe0, 0xffe6], [0x20000, 0x3fffd]];
  return wide.some(([lo, hi]) => cp >= lo && cp <= hi) ? 2 : 1;
}

function lineData(data) {
  if (!line || data.startsWith('\x1b')) return;  // escape sequences are no text
  for (const ch of data) {
    if (ch === '\r' || ch === '\n') {
      const done = line;
      line = null;
      term.write('\r\n');
      forgetKeys();
      setTimeout(() => done.resolve(done.text), 0);
      return;  // the rest of a pasted block is dropped
    }
    if (ch === '\x7f' || ch === '\b') {
      const glyphs = Array.from(line.text);
      const last = glyphs.pop();
      if (last === undefined) continue;
      line.text = glyphs.join('');
      const w = glyphWidth(last.codePointAt(0));
      term.write('\b'.repeat(w) + ' '.repeat(w) + '\b'.repeat(w));
      continue;
    }
    if (ch < ' ') continue;
    if (line.text.length >= 1000) continue;
    line.text += ch;
    term.write(ch);
  }
}
term.onData(lineData);

term.attachCustomKeyEventHandler((ev) => {
  if (ended) {
    if (ev.type === 'keydown') location.reload();
    return false;
  }
  if (ev.type === 'keydown') {
    keyTakenByGame = !line;
    if (line) return true;
    gameKeyDown(ev);
    return false;
  }
  if (ev.type === 'keyup') {
    gameKeyUp(ev);
    return false;
  }
  return !!line && !keyTakenByGame;  // keypress
});

// Held keys are forgotten when the terminal loses the keyboard: their
// releases would never arrive.
term.textarea.addEventListener('blur', forgetKeys);
window.addEventListener('blur', forgetKeys);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) forgetKeys();
});

// ---- The saved code -------------------------------------------------------
// The game writes file/userdata.txt; the page keeps it in localStorage, so
// that it survives a reload, and shows it: the player types it at the next
// start.
const codeView = document.getElementById('saved-code');
let savedCode = null;

function storage() {
  try {
    return window.localStorage;
  } catch {
    return null;  // storage blocked: the code lives for this visit only
  }
}

function showCode(code) {
  savedCode = code;
  codeView.textContent = code === null ? "(尚未存档)" : code;
  codeView.classList.toggle("none", code === null);
  for (const b of document.querySelectorAll('.needs-code')) b.disabled = code === null;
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
  if (savedCode === null) return;
  try {
    await navigator.clipboard.writeText(savedCode);
  } catch {
    const range = document.createRange();
    range.selectNodeContents(codeView);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    document.execCommand('copy');
  }
  term.focus();
});

document.getElementById('type-code').addEventListener('click', () => {
  if (savedCode !== null && line) lineData(savedCode);
  term.focus();
});

// ---- News -----------------------------------------------------------------
// The browser's fetch in place of curl: https only, no redirects, bounded in
// time and size (the game passes its bounds). The news host must allow this
// page's origin (CORS). Only a 2xx reply with a body replaces the file; any
// failure leaves the older file as it was.
async function readCapped(response, limit, signal) {
  const reader = response.body.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit || signal.aborted) throw new Error('news file too large');
    parts.push(value);
  }
  const body = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    body.set(p, at);
    at += p.length;
  }
  return body;
}

async function download(url, path, maxSeconds, maxBytes) {
  const FS = game.FS;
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

// ---- The host interface the game calls ------------------------------------
let game = null;   // the module instance, from its preRun on
let ended = false;

globalThis.mzqHost = {
  write(bytes) { term.write(bytes); },
  takeEvent() { return events.length ? events.shift() : -1; },
  waitEvent() {
    return new Promise((resolve) => {
      if (events.length) resolve();
      else wake = resolve;
    });
  },
  readLine() {
    term.focus();
    return new Promise((resolve) => { line = { text: '', resolve }; });
  },
  blocked() { noteSave(game.FS); },
  rows() { return term.rows; },
  cols() { return term.cols; },
  decodeGbk(bytes) {
    try {
      return new TextDecoder('gbk').decode(bytes);
    } catch {
      return Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : '\ufffd')).join('');
    }
  },
  download,
  ended: gameEnded,
};

// For tests and the curious: the terminal and the saved code.
globalThis.mzqPage = { term, savedCode: () => savedCode, started: performance.now() };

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

function gameEnded() {
  if (ended) return;
  ended = true;
  term.write('\x1b[0m\r\n\x1b[90m(游戏已结束,按任意键重新开始)\x1b[0m');
}

createMzq({
  arguments: gameArguments(),
  preRun: [(module) => {
    game = module;
    seedFiles(module.FS);
  }],
  onExit: gameEnded,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
}).catch((error) => {
  term.write(`\x1b[91m游戏无法启动: ${error}\x1b[0m\r\n`);
});
