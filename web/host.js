// The page around the game: the xterm.js terminal scaled to the screen's
// content, the keyboard and the on-screen keypad as held keys, the typing of
// the game's line reads, a copy of the screen for screen readers, the saved
// code beside the terminal, the news fetch, and the runs of the game. Each
// run is a fresh instance of the one compiled module, so the game starts
// again in place, offline too; the game (mzq.js + mzq.wasm, built from the
// same C++ as the console game) reaches its run's host object as
// Module.mzqHost from src/platform/web/web_console.cpp.
import { Terminal } from './xterm.mjs';

const rows = 30;
const designCols = 80;  // the game's screens are laid out for 80 columns
const minFontPx = 6;    // below this the terminal takes fewer columns instead
const maxFontPx = 24;
// The font a screen gets when the room allows it. In CSS pixels, so that
// browser zoom enlarges it as it enlarges the rest of the page.
const readableFontPx = 16;
// The content box is rounded up to these steps, so that a line that grows
// by a glyph does not change the font.
const boxStep = { cols: 4, rows: 4 };
const minBox = { cols: 32, rows: 10 };
// Below this font a screen narrower than 80 columns draws its cells a pixel
// tighter, if that gains a readable font: the Chinese glyphs that fill most
// of the game's screens still fit their two cells, and a phone held upright
// shows level 5 in 11 px. Smaller fonts keep their spacing: a pixel less
// would crowd their Latin letters.
const tightFontPx = 11;
const tightSpacingPx = -1;
const minTightFontPx = 10;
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

// ---- The page's language and texts -----------------------------------------
// The page and the game speak the browser's language (the game's runtime
// puts navigator's first language in LANG): English for English, else
// Chinese. The switch beside the terminal chooses the other one; the choice
// is kept in the browser and starts the game again in that language.
const languageKey = 'mzq.lang';

function gameLanguage() {
  const chosen = storage()?.getItem(languageKey);
  if (chosen === 'zh' || chosen === 'en') return chosen;
  return (navigator.languages?.[0] ?? navigator.language ?? '').startsWith('en') ? 'en' : 'zh';
}

// The page's own texts, a table a language (the game's texts are in its
// catalogue). An element names its text with data-text (its content),
// data-text-title or data-text-label (its aria-label). In a text, [K00n] is
// something to type; a list of pairs is a list of keys and what they do.
// "key X": the name a screen reader gives the keypad's key X, where its
// label would not do.
const pageTexts = {
  zh: {
    htmlLang: 'zh-CN',
    title: '谜阵奇趣录 v0.5',
    name: '谜阵奇趣录',
    guide: '玩家指南',
    help: '文字迷宫解谜游戏。新游戏:在“离线登录”处输入 [K00n] 回车,再输入 [0] 回车;[W A S D] 移动,数字键选菜单。',
    saveCode: '读档码',
    newCode: '新游戏的读档码:',
    savedCode: '你存档的读档码:',
    typeCode: '填入',
    typeCodeTitle: '在“离线登录”时填入读档码',
    copyCode: '复制',
    saveHint: '主菜单按 0 存档,首次通关也会存档;读档码保存在本浏览器里。',
    keysTitle: '按键',
    keys: [
      ['W A S D / 方向键', '移动(可同时按住)'],
      ['1', '主菜单:关卡列表'],
      ['4 – 8', '关卡列表:第1–5关'],
      ['B', '返回主菜单'],
      ['0', '主菜单:存档'],
      ['9', '主菜单:成就列表'],
      ['Ctrl+E', '主菜单:控制台'],
      ['Ctrl+Z', '主菜单:公告'],
      ['Enter', '确认读档码、密码'],
    ],
    restart: '重新开始',
    showKeypad: '屏幕按键',
    hideKeypad: '隐藏屏幕按键',
    keypad: '屏幕按键',
    'key Ctrl': 'Ctrl 键',
    'key Ctrl+E': 'Ctrl+E 控制台',
    'key Ctrl+Z': 'Ctrl+Z 公告',
    'key Aa': '大小写',
    'key ⌫': '退格',
    'key Enter': '回车',
    screen: '游戏画面',
    input: '游戏输入',
    ended: '(游戏已结束,按任意键或"重新开始"再玩一次)',
    failed: '游戏无法启动: ',
  },
  en: {
    htmlLang: 'en',
    title: 'Tales of the Riddle Maze v0.5',
    name: 'Tales of the Riddle Maze',
    guide: 'Guide',
    help: 'A puzzle game in text mazes. New game: at "Offline login" type [K00n] Enter, then [0] Enter; ' +
      '[W A S D] move, digits choose in menus.',
    saveCode: 'Save code',
    newCode: 'The code of a new game:',
    savedCode: 'The code you saved:',
    typeCode: 'Fill in',
    typeCodeTitle: 'Types the save code at "Offline login"',
    copyCode: 'Copy',
    saveHint: 'Key 0 in the main menu saves; so does a level won for the first time. The code is kept in this browser.',
    keysTitle: 'Keys',
    keys: [
      ['W A S D', 'move (hold two at once)'],
      ['↑ ← ↓ →', 'move as W A S D'],
      ['1', 'menu: the levels'],
      ['4 – 8', 'the levels: 1–5'],
      ['B', 'back to the menu'],
      ['0', 'menu: save'],
      ['9', 'menu: achievements'],
      ['Ctrl+E', 'menu: console'],
      ['Ctrl+Z', 'menu: notice board'],
      ['Enter', 'save code, door code'],
    ],
    restart: 'Restart',
    showKeypad: 'On-screen keys',
    hideKeypad: 'Hide on-screen keys',
    keypad: 'On-screen keys',
    'key Ctrl': 'Ctrl key',
    'key Ctrl+E': 'Ctrl+E control console',
    'key Ctrl+Z': 'Ctrl+Z notice board',
    'key Aa': 'Letter case',
    'key ⌫': 'Backspace',
    'key Enter': 'Enter',
    screen: 'Game screen',
    input: 'Game input',
    ended: '(The game has ended. Press any key or "Restart" to play again.)',
    failed: 'The game cannot start: ',
  },
};
let pageLanguage = gameLanguage();
const pageText = (name) => pageTexts[pageLanguage][name];

function element(tag, text) {
  const made = document.createElement(tag);
  made.textContent = text;
  return made;
}

// Gives an element the text its data-text names, in the page's language.
function fillText(target) {
  const text = pageText(target.dataset.text);
  const parts = Array.isArray(text)
    ? text.flatMap(([key, meaning]) => [element('dt', key), element('dd', meaning)])
    : text.split(/\[([^\]]*)\]/).map((part, i) => (i % 2 ? element('kbd', part) : part)).filter((part) => part !== '');
  target.replaceChildren(...parts);
}

// Every text of the page in its language, and the switch that offers the other.
function showTexts() {
  document.documentElement.lang = pageText('htmlLang');
  document.title = pageText('title');
  for (const target of document.querySelectorAll('[data-text]')) fillText(target);
  document.getElementById('guide').setAttribute('href', pageLanguage === 'en' ? 'help.html#en' : 'help.html');
  for (const target of document.querySelectorAll('[data-text-title]')) target.title = pageText(target.dataset.textTitle);
  for (const target of document.querySelectorAll('[data-text-label]')) {
    target.setAttribute('aria-label', pageText(target.dataset.textLabel));
  }
  const other = pageLanguage === 'en' ? 'zh' : 'en';
  languageButton.textContent = other === 'en' ? 'English' : '中文';
  languageButton.lang = other;
}

// xterm.js's screen-reader mode is left off: it ignores the text a phone's
// keyboard sends as input events. The page keeps its own copy of the screen
// for screen readers (see speakScreen).
Terminal.strings.promptLabel = pageText('input');
const term = new Terminal({
  rows, cols: designCols, theme, fontFamily, fontSize: readableFontPx, convertEol: true,
  scrollback: 500, cursorBlink: false, allowProposedApi: false,
});
const stage = document.getElementById('stage');
const keypad = document.getElementById('keypad');
const terminalFrame = document.getElementById('terminal');
const languageButton = document.getElementById('language');
term.open(terminalFrame);
term.textarea.dataset.textLabel = 'input';

// ---- The frame ------------------------------------------------------------
// Everything shown since the last clear (the game's text and the typing's
// echo), so that a change of size can paint it again in the new width; the
// game starts every frame with its colour. The message box is drawn over the
// frame and not kept: after a resize the game draws it again.
let frame = [];
let overlayUp = false;

function show(data) {
  frame.push(data);
  term.write(data, fitSoon);
}

function clearScreen() {
  frame = [];
  overlayUp = false;
  narrowedAt = null;
  term.write(clearSequence);
}

function repaint() {
  term.write(clearSequence);
  for (const part of frame) term.write(part);
}

// ---- Fitting the window ---------------------------------------------------
// The terminal keeps the game's 80 columns; the frame around it shows the
// part that holds the screen's content, and the font is the largest that
// shows that part in the room the page has for it, up to a readable size.
// So a phone shows a menu or a maze in a large font and a screen of 80
// columns whole, and browser zoom enlarges the text. While the game draws,
// the part shown only grows (a story being typed does not change the font
// at every glyph); when the game waits for the player it fits the screen.
// Only where even the smallest font is too wide for the content does the
// terminal take fewer columns: the game then wraps its lines, as a console
// window does, and the screen is painted again at the new width.
function screenBox() {
  return term.element.querySelector('.xterm-screen').getBoundingClientRect();
}

function frameChrome() {
  const style = getComputedStyle(terminalFrame);
  const sum = (...names) => names.reduce((total, name) => total + parseFloat(style[name]), 0);
  return {
    width: sum('paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth'),
    height: sum('paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth'),
  };
}

// The room for the terminal's text: the stage's width, and the window's
// height below the stage's top less the keypad when it sits below.
function roomForTerminal() {
  const chrome = frameChrome();
  const top = stage.getBoundingClientRect().top + window.scrollY;  // scrolling changes nothing
  let height = window.innerHeight - top - chrome.height - spacing;
  const pad = keypad.getBoundingClientRect();
  const padBelow = !keypad.hidden && pad.top >= stage.getBoundingClientRect().bottom - 1;
  if (padBelow) height -= pad.height + spacing;
  return { width: stage.clientWidth - chrome.width, height: Math.max(height, 0), padBelow };
}

// Columns up to the last glyph of a row.
const cellProbe = term.buffer.active.getNullCell();
function rowEnd(line) {
  for (let x = line.length - 1; x >= 0; x -= 1) {
    const cell = line.getCell(x, cellProbe);
    const ch = cell.getChars();
    if (ch !== '' && ch !== ' ') return x + cell.getWidth();
  }
  return 0;
}

// The screen's content in cells of the game's 80 columns: its widest line
// and the rows down to the last that shows anything, the typing's cursor
// included; a line the terminal wrapped counts whole.
function contentBox() {
  const buffer = term.buffer.active;
  let cols = 0;
  let lines = 0;
  let used = 0;
  let run = 0;  // columns of the line before this row (the row continues it)
  for (let y = buffer.viewportY; y < buffer.viewportY + term.rows; y += 1) {
    const line = buffer.getLine(y);
    if (!line) break;
    if (!line.isWrapped) {
      lines += 1;
      run = 0;
    }
    const end = rowEnd(line);
    if (end > 0) {
      cols = Math.max(cols, run + end);
      used = lines;
    }
    run += term.cols;
  }
  if (typing) {
    cols = Math.max(cols, buffer.cursorX + 1);
    used = Math.max(used, buffer.cursorY + 1);
  }
  const step = (n, by, least) => Math.max(least, Math.ceil(n / by) * by);
  return {
    cols: Math.min(designCols, step(cols, boxStep.cols, minBox.cols)),
    rows: Math.min(rows, step(used, boxStep.rows, minBox.rows)),
  };
}

function setFont(px) {
  if (term.options.fontSize !== px) term.options.fontSize = px;
}

// The cell as the terminal lays it out now: its width per pixel of font
// (letter spacing aside) and its height per pixel of font.
function cellPerPx() {
  const screen = screenBox();
  const { fontSize, letterSpacing } = term.options;
  return {
    width: (screen.width / term.cols - letterSpacing) / fontSize,
    height: screen.height / term.rows / fontSize,
  };
}

let shownBox = null;  // the part of the screen the font was fitted to
// The room's width when the terminal last took fewer columns. The content
// laid out anew in them may fit the 80 columns again; they come back only
// for a wider room or a new frame, so that the layout does not flip.
let narrowedAt = null;

// The font for showing box in room with this letter spacing; at least what
// shows the whole screen.
function fontFor(box, room, letterSpacing) {
  const per = cellPerPx();
  const fit = (c, r) => Math.min((room.width / c - letterSpacing) / per.width, room.height / (r * per.height));
  const font = Math.min(maxFontPx, fit(box.cols, box.rows), Math.max(fit(designCols, rows), readableFontPx));
  return Math.max(minFontPx, Math.floor(font * 2) / 2);
}

function fitTerminal(exact) {
  const room = roomForTerminal();
  const now = contentBox();
  const box = exact || !shownBox ? now
    : { cols: Math.max(now.cols, shownBox.cols), rows: Math.max(now.rows, shownBox.rows) };
  shownBox = box;
  let font = fontFor(box, room, 0);
  let letterSpacing = 0;
  if (font < tightFontPx && box.cols < designCols && fontFor(box, room, tightSpacingPx) >= minTightFontPx) {
    letterSpacing = tightSpacingPx;
    font = fontFor(box, room, letterSpacing);
  }
  if (term.options.letterSpacing !== letterSpacing) term.options.letterSpacing = letterSpacing;
  setFont(font);
  // Rounding of the cell to device pixels can leave the part a little too big.
  const cell = () => ({ width: screenBox().width / term.cols, height: screenBox().height / term.rows });
  const tooBig = () => box.cols * cell().width > room.width + 0.5 || box.rows * cell().height > room.height + 0.5;
  while (font > minFontPx && tooBig()) {
    font -= 0.5;
    setFont(font);
  }
  let cols = term.cols;
  if (box.cols * cell().width > room.width + 0.5) {
    cols = Math.max(minCols, Math.floor((room.width + 0.5) / cell().width));
    narrowedAt = room.width;
  } else if (narrowedAt === null || room.width > narrowedAt + 0.5) {
    cols = designCols;
  }
  if (cols !== term.cols) {
    term.resize(cols, rows);
    repaint();
    if (overlayUp) push(resizeEvent);
  }
  const screen = screenBox();
  terminalFrame.style.width = `${Math.min(room.width, screen.width)}px`;
  terminalFrame.style.height = `${Math.min(room.height, screen.height)}px`;
  // With the keypad below, the stage keeps its height, so that the keys stay
  // where the fingers are whatever the font.
  stage.style.minHeight = room.padBelow ? `${room.height + frameChrome().height}px` : '';
}

// ---- What a screen reader reads -------------------------------------------
// The terminal's rows are pictures to a screen reader; a hidden copy of the
// screen's text, one element per row, is what it reads, and a polite live
// region says each row that came or changed. A row joins the copy once it is
// complete: a row below it has text, or the game waits for the player (a
// story typed glyph by glyph is read a line at a time).
const screenText = document.getElementById('screen-text');

function screenRows() {
  const buffer = term.buffer.active;
  const texts = [];
  for (let y = buffer.viewportY; y < buffer.viewportY + term.rows; y += 1) {
    texts.push(buffer.getLine(y)?.translateToString(true) ?? '');
  }
  while (texts.length && texts[texts.length - 1].trim() === '') texts.pop();
  return texts;
}

function speakScreen(settled) {
  const texts = screenRows();
  const complete = settled ? texts.length : texts.length - 1;
  while (screenText.children.length > texts.length) screenText.lastChild.remove();
  for (let i = 0; i < complete; i += 1) {
    const row = screenText.children[i] ?? screenText.appendChild(document.createElement('div'));
    if (row.textContent !== texts[i]) row.textContent = texts[i];
  }
}

// The screen changed: a fit and a reading at the next animation frame,
// settled (the fit to the content as it is, the last row read) if the game
// then waits for the player, else the font only shrinks. The terminal parses
// what it is sent in a task of its own, so every write asks again when done.
let gameWaits = false;
let fitPending = false;
function fitSoon() {
  if (fitPending) return;
  fitPending = true;
  requestAnimationFrame(() => {
    fitPending = false;
    fitTerminal(gameWaits);
    speakScreen(gameWaits);
  });
}

function gameWaitsNow(waits) {
  gameWaits = waits;
  if (waits) fitSoon();
}
window.addEventListener('resize', () => fitSoon());
document.fonts?.ready.then(() => fitSoon());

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
const held = new Map();  // a held key (keyboard code or keypad finger) -> game key code

// The game waits for a key or for typing: wake, once set, goes on with it.
// It runs in a task of its own, so that the rest of this keystroke
// (keypress, input) has been handled first; a message port's task, since
// Chromium holds timers back while a touch begins.
let wake = null;
const wakeChannel = new MessageChannel();
wakeChannel.port1.onmessage = () => {
  const w = wake;
  wake = null;
  w?.();
};
function wakeGame() {
  if (wake) wakeChannel.port2.postMessage(null);
}

function push(word) {
  events.push(word);
  wakeGame();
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
// and pastes) into text for the game's line editor. Tab stays the page's
// (it moves between the page's buttons), and so do Enter and Space on a
// button that has the focus.
let typing = false;         // the game reads a line
let keyTakenByGame = false;  // the last keydown was a game key: its keypress is no text

function keyForPage(ev) {
  if (ev.key === 'Tab') return true;
  const focused = document.activeElement;
  return focused instanceof HTMLButtonElement && (ev.key === 'Enter' || ev.key === ' ');
}

// A key the game takes types no text: a line that begins before the key's
// text event arrives (the key that starts a new run, say) must not get it.
function keepTextBack(ev) {
  if (ev.key.length === 1 && !ev.ctrlKey && !ev.altKey && !ev.metaKey) ev.preventDefault();
}

window.addEventListener('keydown', (ev) => {
  if (keyForPage(ev)) {
    keyTakenByGame = true;
    return;
  }
  if (ended) {
    keyTakenByGame = true;
    keepTextBack(ev);
    if (!ev.repeat && !ev.metaKey) startRun();
    return;
  }
  keyTakenByGame = !typing;
  if (typing) {
    if (document.activeElement !== term.textarea) term.focus();
    return;
  }
  pressKey(ev.code, vkOf(ev.code), ev.ctrlKey);
  keepTextBack(ev);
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
  if (ev.key === 'Tab') return false;
  if (ev.type === 'keypress') return typing && !keyTakenByGame;
  return typing;
});

// Held keys are forgotten when the page loses the keyboard: their releases
// would never arrive.
window.addEventListener('blur', forgetKeys);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) forgetKeys();
});

// ---- The keypad -----------------------------------------------------------
// On a touch screen: during play every key the game reads, pressed when a
// finger goes down and released when it lifts, into the same held keys as
// the keyboard, so that two fingers make a chord. While the game reads a line
// the keypad types: the digits and every letter, in either case (a save code
// mixes them, as in Ka0n). A key that the keyboard or a screen reader
// activates is pressed and released at once.
const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
const playLetters = 'BEIKLNTYZ';
const digits = '1234567890';
// label, game key code, Ctrl with it, the set it belongs to ('play',
// 'typing' or both); the screen reader's names are among the page's texts
const crossKeys = [['W', 87], ['A', 65], ['S', 83], ['D', 68]]
  .map(([label, vk]) => ({ label, vk, set: 'play' }));
const gridKeys = [
  ...[...digits].map((d) => ({ label: d, vk: d.charCodeAt(0) })),
  ...[...letters].map((l) => ({ label: l, vk: l.charCodeAt(0), set: playLetters.includes(l) ? undefined : 'typing' })),
  { label: 'Ctrl', vk: vkControl, set: 'play' },
  { label: 'Ctrl+E', vk: 69, ctrl: true, set: 'play' },
  { label: 'Ctrl+Z', vk: 90, ctrl: true, set: 'play' },
  { label: 'Aa', set: 'typing', caseKey: true },
  { label: '⌫', text: '\x7f', set: 'typing' },
  { label: 'Enter', vk: 0, text: '\r' },
];
let lowerCase = false;  // the letters type in lower case

function buildKeypad() {
  const cross = document.createElement('div');
  cross.className = 'pad-cross';
  const grid = document.createElement('div');
  grid.className = 'pad-grid';
  for (const key of crossKeys) cross.append(keyButton(key));
  for (const key of gridKeys) grid.append(keyButton(key));
  keypad.append(cross, grid);
}

function keyButton(key) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = key.label;
  button.dataset.key = key.label;
  if (key.set) button.classList.add(key.set + '-only');
  if (Object.hasOwn(pageTexts.zh, `key ${key.label}`)) button.dataset.textLabel = `key ${key.label}`;
  if (key.caseKey) {
    button.setAttribute('aria-pressed', 'false');
    button.addEventListener('pointerdown', (ev) => ev.preventDefault());
    button.addEventListener('click', toggleCase);
    return button;
  }
  button.addEventListener('pointerdown', (ev) => {
    ev.preventDefault();  // the terminal keeps the focus (and a phone its keyboard)
    button.setPointerCapture(ev.pointerId);
    button.classList.add('down');
    padDown('pad' + ev.pointerId, key);
  });
  const up = (ev) => {
    if (!button.classList.contains('down')) return;
    button.classList.remove('down');
    padUp('pad' + ev.pointerId);
  };
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, up);
  // A click with no pointer behind it: the keyboard's Enter or Space, or a
  // screen reader's activation.
  button.addEventListener('click', (ev) => {
    if (ev.detail !== 0) return;
    padDown('padclick', key);
    padUp('padclick');
  });
  button.addEventListener('contextmenu', (ev) => ev.preventDefault());
  return button;
}

function padDown(finger, key) {
  if (ended) {
    startRun();
    return;
  }
  if (typing) {
    if (key.text) type(key.text);
    else if (key.vk) type(lowerCase ? key.label.toLowerCase() : key.label);
    return;
  }
  if (key.ctrl) pressKey(finger + 'ctrl', vkControl, true);
  pressKey(finger, key.vk, key.ctrl || ctrlHeld());
}

function padUp(finger) {
  releaseKey(finger);
  releaseKey(finger + 'ctrl');
}

function toggleCase(ev) {
  lowerCase = !lowerCase;
  ev.currentTarget.setAttribute('aria-pressed', String(lowerCase));
  labelLetters();
}

// The letters show the case they type; during play, the keys' names.
function labelLetters() {
  const lower = typing && lowerCase;
  for (const button of keypad.querySelectorAll('.pad-grid button')) {
    if (letters.includes(button.dataset.key)) {
      button.textContent = lower ? button.dataset.key.toLowerCase() : button.dataset.key;
    }
  }
}

// The keypad shows on a touch screen (and after the first touch anywhere);
// the button beside the terminal shows or hides it on any screen.
const keypadButton = document.getElementById('keypad-toggle');
function showKeypad(on) {
  keypad.hidden = !on;
  document.body.classList.toggle('with-keypad', on);
  keypadButton.dataset.text = on ? 'hideKeypad' : 'showKeypad';
  fillText(keypadButton);
  typingMode();
}
keypadButton.addEventListener('click', () => showKeypad(keypad.hidden));
window.addEventListener('pointerdown', (ev) => {
  if (ev.pointerType === 'touch' && keypad.hidden) showKeypad(true);
}, true);

// The keypad's keys for play or for typing. With the keypad up, tapping the
// terminal opens a phone's keyboard only while the game reads a line.
function typingMode() {
  keypad.classList.toggle('typing', typing);
  labelLetters();
  if (!keypad.hidden && !typing) term.textarea.setAttribute('inputmode', 'none');
  else term.textarea.removeAttribute('inputmode');
  fitSoon();
}
term.textarea.setAttribute('enterkeyhint', 'enter');

// ---- Line input -----------------------------------------------------------
// What is typed while the game reads a line (keys in the terminal, input-
// method text, pastes, the keypad, the fill-in button) goes to the game as
// text; its line editor makes the line of it and echoes it. Text that comes
// after a line's end (a pasted block of lines) stays for the next line.
const maxTyped = 4096;
let typed = '';  // text the game has not taken yet

function type(text) {
  typed = (typed + text).slice(0, maxTyped);
  wakeGame();
}
term.onData(type);

// With the keypad up the terminal takes the focus only from a tap: a phone
// opens its keyboard for a focus that the player asked for.
function lineBegin(afresh) {
  if (afresh) typed = '';
  typing = true;
  term.write(showCursor);
  typingMode();
  updateButtons();
  if (keypad.hidden) term.focus();
}
terminalFrame.addEventListener('click', () => {
  if (!typing || keypad.hidden) return;
  term.blur();
  term.focus();
});

// Resolves with the text typed so far, once there is some.
function waitTyping() {
  gameWaitsNow(true);
  return new Promise((resolve) => {
    const take = () => {
      if (!typed) {
        wake = take;
        return;
      }
      const text = typed;
      typed = '';
      resolve(text);
    };
    take();
  });
}

// The line is read; the terminal gives up the focus, which closes a phone's
// keyboard (the game's keys work from anywhere on the page).
function lineEnd() {
  typing = false;
  linesRead += 1;
  term.write(hideCursor);
  forgetKeys();
  typingMode();
  updateButtons();
  term.blur();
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
  codeLabel.dataset.text = code === null ? 'newCode' : 'savedCode';
  fillText(codeLabel);
  updateButtons();
}

// The fill-in button types the offered code at the login's code prompt, the
// first line a run reads. Elsewhere it is marked unavailable, but stays in
// the page's Tab order.
const typeCodeButton = document.getElementById('type-code');
const atCodePrompt = () => typing && linesRead === 0;
function updateButtons() {
  typeCodeButton.setAttribute('aria-disabled', String(!atCodePrompt()));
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

typeCodeButton.addEventListener('click', () => {
  if (!atCodePrompt()) return;
  type(offeredCode());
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

// The first compile began in index.html, while the page loaded; a later
// one (a restart after a failure) fetches the module again. A host that
// serves .wasm with another type than application/wasm gets the slow way.
function compileGame(started = null) {
  const fetchModule = () => fetch('mzq.wasm', { credentials: 'same-origin' });
  return (started ?? WebAssembly.compileStreaming(fetchModule()))
    .catch(() => fetchModule().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
    .catch((error) => {
      compiled = null;  // the next run tries again
      throw error;
    });
}

function instantiateWasm(imports, receive) {
  compiled ??= compileGame(globalThis.mzqModule);
  compiled.then((module) => WebAssembly.instantiate(module, imports))
    .then((instance) => receive(instance))
    .catch((error) => showFailure(error));
  return {};
}

function hostFor(run) {
  const live = () => run === currentRun;
  const never = new Promise(() => {});
  return {
    write(bytes) {
      if (!live()) return;
      gameWaitsNow(false);
      show(bytes);
    },
    clear() {
      if (!live()) return;
      gameWaitsNow(false);
      clearScreen();
    },
    overlay(bytes) {
      if (!live()) return;
      gameWaitsNow(false);
      overlayUp = true;
      term.write(bytes, fitSoon);
    },
    takeEvent() { return live() && events.length ? events.shift() : -1; },
    waitEvent() {
      if (!live()) return never;
      gameWaitsNow(true);
      return new Promise((resolve) => {
        if (events.length) resolve();
        else wake = resolve;
      });
    },
    lineBegin(afresh) { if (live()) lineBegin(afresh); },
    waitTyping() { return live() ? waitTyping() : never; },
    lineEnd() { if (live()) lineEnd(); },
    blocked() { if (live()) noteSave(run.module.FS); },
    rows() { return term.rows; },
    cols() { return term.cols; },
    decodeGbk,
    download: (url, path, maxSeconds, maxBytes) =>
      (live() ? download(run.module.FS, url, path, maxSeconds, maxBytes) : never),
    ended() { if (live()) runEnded(); },
  };
}

// The switch: the other language for the page and a new run of the game.
languageButton.addEventListener('click', () => {
  pageLanguage = pageLanguage === 'en' ? 'zh' : 'en';
  try {
    storage()?.setItem(languageKey, pageLanguage);
  } catch { /* full or blocked: this visit only */ }
  showTexts();
  startRun();
});

// The command line from the page address and the page's language: ?instant
// skips the waits, ?news-host=https://... names the news host.
function gameArguments() {
  const query = new URLSearchParams(location.search);
  const args = ['-C', home];
  if (query.has('instant')) args.push('--instant');
  const host = query.get('news-host');
  if (host) args.push('--news-host', host);
  args.push('--lang', pageLanguage);
  return args;
}

function startRun() {
  const run = {};
  currentRun = run;
  ended = false;
  typing = false;
  typed = '';
  linesRead = 0;
  wake = null;
  held.clear();
  events.length = 0;
  term.write('\x1b[0m' + hideCursor);
  clearScreen();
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
    // What the game says outside its screens (the help after a bad code)
    // shows in the terminal, as a terminal shows its standard error.
    print: (text) => { if (run === currentRun) show(`\x1b[0m${text}\r\n`); },
    printErr: (text) => { if (run === currentRun) show(`\x1b[0m${text}\r\n`); },
  }).catch(showFailure);
}

function runEnded() {
  if (ended) return;
  ended = true;
  typing = false;
  typingMode();
  updateButtons();
  show(`\x1b[0m\r\n\x1b[90m${pageText('ended')}\x1b[0m`);
}

function showFailure(error) {
  show(`\x1b[91m${pageText('failed')}${error}\x1b[0m\r\n`);
}

document.getElementById('restart').addEventListener('click', startRun);
// A click leaves no focus on the page's buttons: Enter and Space stay the game's.
for (const button of document.querySelectorAll('aside button')) {
  button.addEventListener('mousedown', (ev) => ev.preventDefault());
}

// For tests and the curious: the terminal and the saved code.
globalThis.mzqPage = { term, savedCode: () => savedCode };

buildKeypad();
showTexts();
showKeypad(matchMedia('(pointer: coarse)').matches);
fitTerminal();
startRun();

// Offline play after the first visit: the service worker keeps the page's
// files. It needs a secure context (https, or this machine). It is set up
// once the page has loaded them all, so that it finds each in the browser's
// cache instead of asking for it again.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch(() => { /* played online only */ });
}
const loaded = new Promise((done) => {
  if (document.readyState === 'complete') done();
  else window.addEventListener('load', done, { once: true });
});
compiled ??= compileGame(globalThis.mzqModule);
Promise.all([loaded, compiled]).then(keepForOffline, () => { /* no game: nothing to keep */ });
