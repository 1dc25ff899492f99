// The browser test: serves the built page on 127.0.0.1, plays the game in
// headless Chromium with real key events (held keys included), and reads the
// xterm.js screen: text and cell colours. A local HTTPS server stands in for
// the news host. Prints "N passed, N failed"; the exit status is non-zero on
// any failure.
// Usage: node test/play.mjs [SITE_FOLDER]   (default ../build-web/site)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] ?? join(here, '..', '..', 'build-web', 'site');
const shots = process.env.MZQ_SHOTS ?? join(here, '..', '..', 'build-web', 'screenshots');
const noticeFile = join(here, '..', '..', 'assets', 'strings', 'notice1.mzq');
const timeoutMs = 15000;

// ---- Results ------------------------------------------------------------
let passed = 0;
let failed = 0;
const figures = {};

async function step(name, body) {
  try {
    await body();
    passed += 1;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n     ${String(error.stack ?? error).split('\n').slice(0, 3).join('\n     ')}`);
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// ---- The news host: HTTPS with a certificate made for this run -----------
function makeCertificate() {
  const dir = mkdtempSync(join(tmpdir(), 'mzq-web-'));
  const key = join(dir, 'key.pem');
  const cert = join(dir, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key,
    '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  return { key: readFileSync(key), cert: readFileSync(cert) };
}

// Serves "1" at /mzq/data.txt, and "1" with 200 KB behind it at
// /long/mzq/data.txt (a host that holds more than the news file); with cors
// false it sends no CORS header, so that the browser refuses the answer to
// the page.
function newsHost(tls, cors) {
  const replies = { '/mzq/data.txt': '1\n', '/long/mzq/data.txt': '1\n' + 'x'.repeat(200 << 10) };
  const server = createServer(tls, (request, response) => {
    if (!Object.hasOwn(replies, request.url)) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': 'text/plain' };
    if (cors) headers['Access-Control-Allow-Origin'] = '*';
    response.writeHead(200, headers).end(replies[request.url]);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// ---- The page -------------------------------------------------------------
// Before the page's own script runs: keep everything the game writes (a story
// that the next screen clears at once is still seen) and time the first write.
function recordOutput() {
  const decoder = new TextDecoder();
  globalThis.__mzqOutput = '';
  globalThis.__mzqWriteTimes = [];
  const record = (host) => {
    const write = host.write;
    host.write = (bytes) => {
      if (globalThis.__mzqFirstWrite === undefined) globalThis.__mzqFirstWrite = performance.now();
      globalThis.__mzqLastWrite = performance.now();
      globalThis.__mzqWriteTimes.push(globalThis.__mzqLastWrite);
      globalThis.__mzqOutput += decoder.decode(bytes, { stream: true });
      write(bytes);
    };
  };
  // Every run of the game gets its host object from the factory's argument.
  let factory;
  Object.defineProperty(globalThis, 'createMzq', {
    configurable: true,
    get: () => factory,
    set: (value) => {
      factory = (module) => {
        record(module.mzqHost);
        return value(module);
      };
    },
  });
  addEventListener('keydown', () => { globalThis.__mzqLastKey = performance.now(); }, true);
  addEventListener('pointerdown', (ev) => { globalThis.__mzqLastPointerDown = ev.timeStamp; }, true);
}

async function screenText(page) {
  return page.evaluate(() => {
    const buffer = mzqPage.term.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; i += 1) lines.push(buffer.getLine(i).translateToString(true));
    return lines.join('\n').replace(/\n+$/, '');
  });
}

async function waitFor(page, what, predicate, timeout = timeoutMs) {
  const end = Date.now() + timeout;
  for (;;) {
    const text = await screenText(page);
    if (predicate(text)) return text;
    if (Date.now() > end) throw new Error(`no ${what} on screen; it shows:\n${text}`);
    await page.waitForTimeout(20);
  }
}

const waitText = (page, text, timeout) => waitFor(page, JSON.stringify(text), (s) => s.includes(text), timeout);

// Waits until the game has written text since mark (see outputMark).
async function waitOutput(page, mark, text) {
  await page.waitForFunction(([m, t]) => globalThis.__mzqOutput.indexOf(t, m) >= 0, [mark, text],
    { timeout: timeoutMs, polling: 20 }).catch(() => {
    throw new Error(`the game never wrote ${JSON.stringify(text)}`);
  });
}
const outputMark = (page) => page.evaluate(() => globalThis.__mzqOutput.length);

// The console colour (1-15) of the glyph at the first place text shows.
async function colourOf(page, text) {
  return page.evaluate((t) => {
    const buffer = mzqPage.term.buffer.active;
    for (let y = 0; y < buffer.length; y += 1) {
      const line = buffer.getLine(y);
      const at = line.translateToString(false).indexOf(t);
      if (at < 0) continue;
      // translateToString puts nothing for the right half of a wide glyph;
      // walk the cells to find the column of character index at.
      let chars = 0;
      for (let x = 0; x < line.length; x += 1) {
        const cell = line.getCell(x);
        if (cell.getWidth() === 0) continue;
        if (chars === at) {
          if (!cell.isFgPalette()) return -1;
          const p = cell.getFgColor();  // ANSI order: black red green yellow blue magenta cyan white
          const rgb = ((p & 1) ? 4 : 0) | ((p & 2) ? 2 : 0) | ((p & 4) ? 1 : 0);
          return rgb | (p >= 8 ? 8 : 0);
        }
        chars += cell.getChars().length || 1;
      }
    }
    return 0;
  }, text);
}

// The player's cell in a maze: the row counted from the grid's top row and the
// column of "我" (two screen columns per cell).
async function playerAt(page) {
  return page.evaluate(() => {
    const buffer = mzqPage.term.buffer.active;
    let top = -1;
    for (let y = 0; y < buffer.length; y += 1) {
      const line = buffer.getLine(y);
      const text = line.translateToString(true);
      if (top < 0 && text.startsWith('墙')) top = y;
      const at = text.indexOf('我');
      if (top < 0 || at < 0) continue;
      for (let x = 0; x < line.length; x += 1) {
        if (line.getCell(x).getChars() === '我') return [y - top, x / 2];
      }
    }
    return null;
  });
}

async function waitPlayer(page, cell) {
  const end = Date.now() + timeoutMs;
  let at;
  while (JSON.stringify(at = await playerAt(page)) !== JSON.stringify(cell)) {
    if (Date.now() > end) throw new Error(`the player stands at ${JSON.stringify(at)}, not ${JSON.stringify(cell)}`);
    await page.waitForTimeout(20);
  }
}

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key.length === 1 ? key.toLowerCase() : key);
}

// Presses one key and waits until text is on the screen.
async function pressFor(page, key, text) {
  await press(page, [key]);
  return waitText(page, text);
}

// Answers the start-up dialogue: the code, then the network answer.
async function login(page, code, network) {
  await waitText(page, '请输入读档码');
  await page.keyboard.type(code);
  await page.keyboard.press('Enter');
  return answerNetwork(page, network);
}

// Answers the network question and waits for the main menu.
async function answerNetwork(page, network) {
  await waitText(page, '是否允许该程序访问您的网络?(0/1)');
  await page.keyboard.type(String(network));
  await page.keyboard.press('Enter');
  return waitText(page, '请选择想要游玩的章节:');
}

// Opens a level from the main menu; the briefing's title is seen in the
// output, since --instant replaces it at once.
// The code the game saved last, as the page shows it; checked against what
// the game should have saved.
let savedCode = null;
async function expectSaved(page, code) {
  const shown = await page.evaluate(() => mzqPage.savedCode());
  check(shown === code, `the page shows the saved code ${shown}, not ${code}`);
  savedCode = code;
}

async function openLevel(page, levelKey, title) {
  await pressFor(page, '1', '开始冒险吧!');
  const mark = await outputMark(page);
  await press(page, [levelKey]);
  await waitOutput(page, mark, title);
}

// A mark on the page's window, gone if the page is loaded again.
const markPage = (page) => page.evaluate(() => { globalThis.__mzqMark = true; });
const samePage = (page) => page.evaluate(() => globalThis.__mzqMark === true);

// The screen's lines with the terminal's own wrapping undone, and whether
// any line was wrapped.
async function logicalScreen(page) {
  return page.evaluate(() => {
    const buffer = mzqPage.term.buffer.active;
    const lines = [];
    let wrapped = false;
    for (let i = 0; i < buffer.length; i += 1) {
      const line = buffer.getLine(i);
      const text = line.translateToString(true);
      if (line.isWrapped && lines.length) {
        wrapped = true;
        lines[lines.length - 1] += text;
      } else {
        lines.push(text);
      }
    }
    return { text: lines.join('\n').replace(/\n+$/, ''), wrapped, cols: mzqPage.term.cols };
  });
}

// A wide glyph that meets the edge of a narrow screen leaves a blank cell
// behind: blanks aside, the text must be the same.
const glyphsOf = (text) => text.replace(/\s/g, '');

// Narrows the window below the screen's width and widens it again; at each
// size the game's screen must show at once, without a key: wrapped when
// narrow, and just as it was when wide.
async function checkRepaint(page, narrowWidth) {
  const wide = page.viewportSize();
  const before = await logicalScreen(page);
  try {
    await page.setViewportSize({ width: narrowWidth, height: wide.height });
    const end = Date.now() + timeoutMs;
    let narrow;
    do {
      if (Date.now() > end) throw new Error(`not painted again at ${narrow.cols} columns:\n${narrow.text}`);
      await page.waitForTimeout(20);
      narrow = await logicalScreen(page);
    } while (!(narrow.cols < before.cols && glyphsOf(narrow.text) === glyphsOf(before.text)));
    check(narrow.wrapped, `nothing wraps at ${narrow.cols} columns:\n${narrow.text}`);
  } finally {
    await page.setViewportSize(wide);
  }
  const after = await waitFor(page, 'the screen as before the resize', (s) => s === before.text);
  const whole = await logicalScreen(page);
  check(!whole.wrapped && whole.cols === before.cols, `wrapped at ${whole.cols} columns:\n${after}`);
}

// The restart button: a new login in the same page, which plays.
async function checkRestart(page) {
  await markPage(page);
  const started = Date.now();
  await page.click('#restart');
  await waitFor(page, 'a new login', (s) => s.startsWith('离线登录') && !s.includes('请选择'));
  figures.restartMs = Date.now() - started;
  await login(page, 'K00n', 0);
  check(await samePage(page), 'the page was loaded again');
}

// The keypad's key with this label, of those shown now (play or typing).
const padKey = (page, label) => page.locator(`#keypad [data-key="${label}"]:visible`);

// The centre of the keypad's key with this label.
async function keyCentre(page, label) {
  const box = await padKey(page, label).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function tapKeys(page, keys) {
  for (const key of keys) await padKey(page, key).tap();
}

// After the page's next two animation frames: the font has been fitted to
// what the game drew before it waited.
const settled = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// The terminal's font in CSS pixels.
const fontPx = (page) => page.evaluate(() => mzqPage.term.options.fontSize);

// Keypad keys smaller than a finger (44x44 CSS pixels), of those shown.
async function smallKeys(page) {
  return page.$$eval('#keypad button', (keys) => keys.filter((key) => key.offsetParent !== null)
    .map((key) => ({ key: key.dataset.key, box: key.getBoundingClientRect() }))
    .filter(({ box }) => box.width < 44 || box.height < 44)
    .map(({ key, box }) => `${key} ${box.width}x${box.height}`));
}

// ---- The page's own texts ----------------------------------------------------
// [where, Chinese, English]: where is a selector, with @name for an
// attribute's value; 'title' is the document's title. The Chinese column is
// the page as it has always been.
const pageLabels = [
  ['title', '谜阵奇趣录 v0.5', 'Tales of the Riddle Maze v0.5'],
  ['html@lang', 'zh-CN', 'en'],
  ['h1', '谜阵奇趣录 v0.5', 'Tales of the Riddle Maze v0.5'],
  ['#guide', '玩家指南', 'Guide'],
  ['#guide@href', 'help.html', 'help.html#en'],
  ['header .help', '文字迷宫解谜游戏。新游戏:在“离线登录”处输入 K00n 回车,再输入 0 回车;W A S D 移动,数字键选菜单。',
    'A puzzle game in text mazes. New game: at "Offline login" type K00n Enter, then 0 Enter; W A S D move, digits choose in menus.'],
  ['header .help kbd', 'K00n', 'K00n'],
  ['aside h2', '读档码', 'Save code'],
  ['#code-label', '新游戏的读档码:', 'The code of a new game:'],
  ['#type-code', '填入', 'Fill in'],
  ['#type-code@title', '在“离线登录”时填入读档码', 'Types the save code at "Offline login"'],
  ['#copy-code', '复制', 'Copy'],
  ['aside .hint', '主菜单按 0 存档,首次通关也会存档;读档码保存在本浏览器里。',
    'Key 0 in the main menu saves; so does a level won for the first time. The code is kept in this browser.'],
  ['aside h2:nth-of-type(2)', '按键', 'Keys'],
  ['.keys dt', 'W A S D / 方向键', 'W A S D'],
  ['.keys dd', '移动(可同时按住)', 'move (hold two at once)'],
  ['#restart', '重新开始', 'Restart'],
  ['#keypad-toggle', '屏幕按键', 'On-screen keys'],
  ['#language', 'English', '中文'],
  ['#keypad@aria-label', '屏幕按键', 'On-screen keys'],
  ['#screen-text@aria-label', '游戏画面', 'Game screen'],
  ['#terminal textarea@aria-label', '游戏输入', 'Game input'],
  ['#keypad [data-key="Ctrl"]@aria-label', 'Ctrl 键', 'Ctrl key'],
  ['#keypad [data-key="Ctrl+E"]@aria-label', 'Ctrl+E 控制台', 'Ctrl+E control console'],
  ['#keypad [data-key="Ctrl+Z"]@aria-label', 'Ctrl+Z 公告', 'Ctrl+Z notice board'],
  ['#keypad [data-key="Aa"]@aria-label', '大小写', 'Letter case'],
  ['#keypad [data-key="⌫"]@aria-label', '退格', 'Backspace'],
  ['#keypad [data-key="Enter"]@aria-label', '回车', 'Enter'],
];

// The page's texts are those of the language ('zh' or 'en'), the keypad hidden.
async function checkPageTexts(page, lang) {
  const shown = await page.evaluate((wheres) => wheres.map((where) => {
    if (where === 'title') return document.title;
    const [selector, attribute] = where.split('@');
    const found = document.querySelector(selector);
    return found && (attribute ? found.getAttribute(attribute) : found.textContent);
  }), pageLabels.map(([where]) => where));
  const column = lang === 'zh' ? 1 : 2;
  const wrong = pageLabels.map((label, i) => [label[0], label[column], shown[i]]).filter(([, want, got]) => want !== got);
  check(wrong.length === 0, `texts not in ${lang}:\n${wrong.map(([w, want, got]) => `${w}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`).join('\n')}`);
  if (lang === 'en') await checkNoChinese(page);
}

// No Chinese is left in the page's own texts but the language switch's.
async function checkNoChinese(page) {
  const chinese = await page.evaluate(() => {
    const han = /[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]/;
    const language = document.getElementById('language');
    const found = [];
    for (const root of document.querySelectorAll('header, aside, #keypad')) {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      while (walker.nextNode()) {
        if (han.test(walker.currentNode.data) && !language.contains(walker.currentNode)) found.push(walker.currentNode.data);
      }
    }
    for (const labelled of document.querySelectorAll('[aria-label], [title]')) {
      for (const name of ['aria-label', 'title']) {
        const value = labelled.getAttribute(name) ?? '';
        if (han.test(value) && labelled !== language) found.push(`${name}="${value}"`);
      }
    }
    if (han.test(document.title)) found.push(document.title);
    return found;
  });
  check(chinese.length === 0, `Chinese on the English page: ${chinese.join(' | ')}`);
}

// ---- The run ----------------------------------------------------------------
const tls = makeCertificate();
const news = await newsHost(tls, true);
const newsNoCors = await newsHost(tls, false);
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const hostOf = (s) => `https://127.0.0.1:${s.address().port}`;
mkdirSync(shots, { recursive: true });

const browser = await chromium.launch({
  executablePath: process.env.MZQ_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--no-first-run', '--ignore-certificate-errors'],
});
const pageErrors = [];
// The refused news host is meant to fail, and so are the loads of an
// offline page that the service worker answers: the browser's reports of
// them are no errors of the page.
let offlineOrigin = null;
const expectedFailure = (m) => /favicon/.test(m.location().url) || m.text().includes(hostOf(newsNoCors)) ||
  m.location().url.startsWith(hostOf(newsNoCors)) ||
  (offlineOrigin !== null && m.text().includes('ERR_CONNECTION_REFUSED'));

// A page in a context of its own (its own storage and service workers),
// recording the game's output, with its errors counted. The browser is a
// Chinese player's unless the options name another language.
async function openPage(options) {
  const context = await browser.newContext({ locale: 'zh-CN', ...options });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await context.addInitScript(recordOutput);
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  page.on('console', (m) => { if (m.type() === 'error' && !expectedFailure(m)) pageErrors.push(m.text()); });
  return { context, page };
}

const { page } = await openPage({ viewport: { width: 1240, height: 720 } });

try {
  await step('the page loads, asks for the save code, and the menu shows the news in colour', async () => {
    const started = Date.now();
    await page.goto(`${base}?instant&news-host=${hostOf(news)}`);
    await waitText(page, '离线登录');
    figures.firstFrameMs = Math.round(await page.evaluate(() => globalThis.__mzqFirstWrite));
    figures.loadWallMs = Date.now() - started;
    // Input-method text arrives as data, and Backspace takes a wide glyph back.
    // The echo comes after a round through the game: each step waits for it.
    await page.keyboard.insertText('中文');
    await waitText(page, '中文');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await waitFor(page, 'Backspace taking both wide glyphs back', (s) => !s.includes('中'));
    const menu = await login(page, 'K00n', 1);
    check(menu.includes('当前版本:v0.5 最新版本:v1.0+'), 'no news line:\n' + menu);
    check(await colourOf(page, '新') === 14, '"新" is not bright yellow');
    check(await colourOf(page, '谜') === 4, '"谜" is not dark red');
    check(await colourOf(page, '第一章节:矩阵探秘(冒险中)') === 12, 'chapter line is not red');
    check(await colourOf(page, '最新版本') === 12, 'news is not bright red');
    await page.screenshot({ path: join(shots, 'main-menu.png') });
  });

  await step('key to frame: the menu is drawn again right after a key', async () => {
    const mark = await outputMark(page);
    await press(page, ['x']);
    await waitOutput(page, mark, '请选择想要游玩的章节:');
    figures.keyToFrameMs = Math.round(await page.evaluate(() => globalThis.__mzqLastWrite - globalThis.__mzqLastKey));
  });

  await step('level 1 on normal: door, moved to (7, 5), S A A A A wins with the kick story', async () => {
    await openLevel(page, '4', '第一关:初探矩阵');
    await waitText(page, '按任意键继续游戏');
    await pressFor(page, 'x', '尝试着使用W,A,S,D控制角色进入大门吧!');
    // D held moves right; the window then loses focus, which forgets D, so
    // the next S is alone: into the wall below (1, 2), not from (1, 3).
    await page.keyboard.down('d');
    await waitPlayer(page, [1, 2]);
    await page.evaluate(() => { window.dispatchEvent(new Event('blur')); });
    await press(page, ['S']);
    await page.keyboard.up('d');
    await press(page, ['A']);
    await waitPlayer(page, [1, 1]);
    // (1,1) -> (4,1) -> (4,6) -> (5,6) -> (5,8) -> (7,8) -> (7,5) -> (8,5) -> (8,1): the door.
    await press(page, [...'SSSDDDDDSDDSSAAASAAAA']);
    await waitText(page, '你没有钥匙打不开门');
    const mark = await outputMark(page);
    await press(page, [...'SAAAA']);
    await waitOutput(page, mark, '你一脚向门踹去');
    await waitText(page, '请选择想要游玩的章节:');
    await expectSaved(page, 'Ka0n');
  });

  await step('level 2: D and S held together at (9, 10) in task 3 take the hole', async () => {
    await openLevel(page, '5', '第二关:千万别手欠!');
    await waitText(page, '按任意键继续游戏');
    await pressFor(page, 'x', '任务1:不要向左走!');
    await press(page, [...'SSSSSSSS']);
    await waitText(page, '你发现了有几堵墙的颜色不正常');
    await pressFor(page, 'x', '任务2:不要向右走!');
    await pressFor(page, 'T', '你输入了/tp指令来到了门前');
    await pressFor(page, 'x', '任务3:不要进门!');
    const mark = await outputMark(page);
    await page.keyboard.down('d');
    await page.keyboard.down('s');
    await waitOutput(page, mark, '你发现墙上有一个洞');
    await page.keyboard.up('d');
    await page.keyboard.up('s');
    await waitText(page, '请选择想要游玩的章节:');
    await expectSaved(page, 'Kb0n');
  });

  await step('level 3 on normal: the key that opens the door code does not leak into it', async () => {
    await openLevel(page, '6', '第三关:我的密码!');
    await waitText(page, '请输入3位密码');
    await pressFor(page, 'x', '你只有1次机会输入密码');
    // Onto (1,3), seven D presses open (1,4); then on to the monster at (10,1).
    await press(page, [...'DD' + 'DDDDDDD' + 'DDDSSAAAASSSDSSSAAS']);
    await waitText(page, '怪');
    await press(page, ['A']);
    await waitText(page, '请输入密码!');
    await page.keyboard.type('317');
    await page.keyboard.press('Enter');
    await waitText(page, '你发现自己身处一个温馨的房间');
    await pressFor(page, 'x', '请选择想要游玩的章节:');
    await expectSaved(page, 'Kc0n');
  });

  await step('the side screens: 9, Ctrl+E with its message box, Ctrl+Z', async () => {
    await pressFor(page, '9', '成就列表(2)');
    await pressFor(page, 'x', '请选择想要游玩的章节:');
    await pressFor(page, 'Control+E', '控制台(第1页)');
    await pressFor(page, 'A', '该功能暂未实现,敬请期待!');
    await waitText(page, '敬请期待');
    await page.screenshot({ path: join(shots, 'message-box.png') });
    // The box is drawn again in the middle of a narrower screen, and back:
    // once, over the page, at the column where the game puts it.
    const box = () => page.evaluate(() => {
      const buffer = mzqPage.term.buffer.active;
      const found = [];
      let under = false;
      for (let y = 0; y < buffer.length; y += 1) {
        const text = buffer.getLine(y).translateToString(false);
        if (text.includes('控制台(第1页)')) under = true;
        const at = text.indexOf('该功能暂未实现');
        if (at >= 0) found.push(at);
      }
      return { at: found.length === 1 && under ? found[0] : -1, cols: mzqPage.term.cols };
    });
    const waitBox = async (test, what) => {
      const end = Date.now() + timeoutMs;
      let seen;
      while (!test(seen = await box())) {
        if (Date.now() > end) throw new Error(`no box ${what}: ${JSON.stringify(seen)}\n${await screenText(page)}`);
        await page.waitForTimeout(20);
      }
    };
    const wide = await box();
    check(wide.at > 0, 'no box over the page');
    const viewport = page.viewportSize();
    await page.setViewportSize({ width: 180, height: viewport.height });
    await waitBox((b) => b.cols < wide.cols && b.at >= 0 && b.at < wide.at, 'in the middle of the narrow screen');
    await page.setViewportSize(viewport);
    await waitBox((b) => b.cols === wide.cols && b.at === wide.at, 'back in the middle');
    await press(page, ['Enter']);
    await waitFor(page, 'page 1 without the box', (s) => s.includes('控制台(第1页)') && !s.includes('敬请期待!'));
    await pressFor(page, 'B', '请选择想要游玩的章节:');
    const board = await pressFor(page, 'Control+Z', '按任意键返回首页');
    await page.screenshot({ path: join(shots, 'notice-board.png') });
    if (existsSync(noticeFile)) {
      const notice = new TextDecoder('gbk').decode(readFileSync(noticeFile));
      const glyphs = notice.match(/[\u4e00-\u9fff]{4,}/);
      check(!glyphs || board.includes(glyphs[0]), `the notice's "${glyphs?.[0]}" is not shown:\n${board}`);
    }
    await pressFor(page, 'x', '请选择想要游玩的章节:');
  });

  await step('key 0 saves, and the page shows the saved code', async () => {
    const mark = await outputMark(page);
    await press(page, ['0']);
    await waitOutput(page, mark, './file/userdata.txt修改已生效:' + savedCode);
    const shown = await page.textContent('#saved-code');
    check(shown === savedCode, `the page shows ${shown}`);
    await waitText(page, '请选择想要游玩的章节:');
  });

  await step('after a reload the saved code is offered and logs in; a refused news host shows no news', async () => {
    await page.goto(`${base}?instant&news-host=${hostOf(newsNoCors)}`);
    await waitText(page, '请输入读档码');
    check(await page.textContent('#saved-code') === savedCode, 'the saved code is not offered');
    await page.click('#copy-code');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    check(copied === savedCode, `the copy button copied ${JSON.stringify(copied)}`);
    await page.click('#type-code');
    await page.keyboard.press('Enter');
    await waitText(page, '是否允许该程序访问您的网络?(0/1)');
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    const menu = await waitText(page, '请选择想要游玩的章节:');
    check(!menu.includes('最新版本'), 'news shown although the host refused this page');
    const list = await pressFor(page, '1', '开始冒险吧!');
    const cleared = ['第一关:初探矩阵(已通关)', '第二关:千万别手欠!(已通关)', '第三关:我的密码!(已通关)'];
    const progress = 'Kabc'.indexOf(savedCode[1]);
    check(list.includes(cleared[progress - 1]), `progress ${progress} was not restored:\n` + list);
    await pressFor(page, 'B', '请选择想要游玩的章节:');
  });

  await step('a resize paints the menu again in the new width at once', async () => {
    await checkRepaint(page, 120);
  });

  await step('a news reply longer than a news file keeps its start, whose first line is news', async () => {
    await page.goto(`${base}?instant&news-host=${hostOf(news)}/long`);
    const menu = await login(page, 'K00n', 1);
    check(menu.includes('当前版本:v0.5 最新版本:v1.0+'), 'no news line:\n' + menu);
  });

  await step('level 5 from a typed code: the dark maze', async () => {
    await page.goto(`${base}?instant`);
    await login(page, 'Kd0n', 0);
    await openLevel(page, '8', '第五关:天黑请闭眼');
    await waitText(page, '按任意键继续游戏');
    await press(page, ['x']);
    await waitFor(page, 'the maze', (s) => s.includes('我'));
    await page.screenshot({ path: join(shots, 'level-5.png') });
  });

  await step('a resize paints the maze again in the new width at once', async () => {
    await checkRepaint(page, 120);
  });

  await step('a code with a bad progress letter ends the game; a key starts it again in place', async () => {
    await page.goto(`${base}?instant`);
    await waitText(page, '请输入读档码');
    await markPage(page);
    await page.keyboard.type('K?0n');
    await page.keyboard.press('Enter');
    await waitText(page, '读入存档码错误,代码:0x01');
    await waitText(page, '游戏已结束');
    // The game's help line, on standard error, shows on the page too.
    await waitText(page, '要开始新游戏,请重新运行并输入K00n');
    await press(page, ['x']);
    await waitFor(page, 'a new login', (s) => s.startsWith('离线登录') && !s.includes('0x01'));
    await login(page, savedCode, 0);
    check(await samePage(page), 'the page was loaded again');
  });

  await step('at 1024x768 a newcomer sees the title, a line of help, every key and the new-game code, which fills in', async () => {
    const { context, page: p } = await openPage({ viewport: { width: 1024, height: 768 } });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, '请输入读档码');
      check((await p.innerText('h1')).includes('谜阵奇趣录'), 'no title');
      const title = await p.locator('h1').boundingBox();
      const help = await p.locator('header .help').boundingBox();
      const terminal = await p.locator('#terminal').boundingBox();
      const panel = await p.locator('aside').boundingBox();
      check(title.y >= 0 && help.y > title.y && help.y + help.height <= terminal.y,
        'the title and the help are not above the terminal');
      const helpLines = await p.$eval('header .help', (e) => e.clientHeight / parseFloat(getComputedStyle(e).lineHeight));
      check(Math.round(helpLines) === 1, `the help takes ${helpLines} lines`);
      check(panel.x >= terminal.x + terminal.width && panel.x + panel.width <= 1024 && panel.y + panel.height <= 768,
        `the save panel is not beside the terminal on the screen: ${JSON.stringify(panel)}`);
      check(await p.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'the page scrolls sideways');
      check(await p.textContent('#saved-code') === 'K00n', 'the new-game code is not offered');
      await checkPageTexts(p, 'zh');
      const keys = await p.$$eval('.keys dt', (list) => list.map((d) => d.textContent));
      const missing = ['W A S D / 方向键', '1', '4 – 8', 'B', '0', '9', 'Ctrl+E', 'Ctrl+Z', 'Enter']
        .filter((k) => !keys.includes(k));
      check(missing.length === 0, `keys not listed: ${missing}`);
      // The cursor shows where the code is typed, and nowhere during play.
      await p.waitForSelector('#terminal .xterm-cursor', { timeout: timeoutMs });
      await p.screenshot({ path: join(shots, 'first-view-1024x768.png') });
      await p.click('#type-code');
      await waitFor(p, 'the filled-in code', (s) => s.split('\n').includes('K00n'));
      await p.keyboard.press('Enter');
      await answerNetwork(p, 0);
      await p.waitForSelector('#terminal .xterm-cursor', { state: 'detached', timeout: timeoutMs });
      const list = await pressFor(p, '1', '开始冒险吧!');
      check(!list.includes('已通关'), 'the new game has a level cleared:\n' + list);
      await p.screenshot({ path: join(shots, 'level-list-1024x768.png') });
      await pressFor(p, 'B', '请选择想要游玩的章节:');
      await checkRestart(p);
    } finally {
      await context.close();
    }
  });

  await step('the guide beside the title opens the player\'s guide: the new-game code, the keys, the changelog', async () => {
    const { context, page: p } = await openPage({ viewport: { width: 1024, height: 768 } });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, '请输入读档码');
      const [guide] = await Promise.all([context.waitForEvent('page'), p.click('#guide')]);
      await guide.waitForLoadState();
      const section = async (id) => guide.$eval(`section#${id}`, (e) => ({ lang: e.lang, text: e.textContent }));
      const zh = await section('zh');
      const en = await section('en');
      check(zh.lang === 'zh-CN' && zh.text.includes('新游戏的读档码') && zh.text.includes('K00n') && zh.text.includes('Ctrl+Z'),
        'the guide has no Chinese part with the new-game code and the keys');
      check(en.lang === 'en' && en.text.includes('The new-game code') && en.text.includes('Ctrl+Z'),
        'the guide has no English part with the new-game code and the keys');
      check(!/\[(unix|windows|web|end)\]|mzq\.exe|kill -TSTP/.test(zh.text + en.text), 'the guide holds parts that are not for the browser');
      check((await guide.textContent('#changelog + pre')).includes('0.5'), 'the guide has no changelog');
      const back = await guide.$eval('a[href="./"]', (a) => a.href);
      check(new URL(back).pathname === new URL(p.url()).pathname, `the guide's way back leads to ${back}`);
    } finally {
      await context.close();
    }
  });

  await step('on a 390x844 touch screen: no sideways scroll, a code typed on the keypad alone, the phone keyboard, a held finger acts at once, level 2 with two fingers', async () => {
    const { context, page: p } = await openPage({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, '请输入读档码');
      figures.phoneFirstFrameMs = Math.round(await p.evaluate(() => globalThis.__mzqFirstWrite));
      check(await p.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'the page scrolls sideways');
      check(await p.evaluate(() => mzqPage.term.cols) === 80, 'the terminal does not keep 80 columns');
      const labels = await p.$$eval('#keypad button', (list) => list.map((b) => b.dataset.key));
      const missing = [...'0123456789ABDEIKLNSTWYZ', 'Ctrl', 'Ctrl+E', 'Ctrl+Z', 'Enter']
        .filter((k) => !labels.includes(k));
      check(missing.length === 0, `no keypad key for ${missing}`);
      const pad = await p.locator('#keypad').boundingBox();
      check(pad && pad.y + pad.height <= 844, `the keypad is not on the screen: ${JSON.stringify(pad)}`);
      // A code with progress, in both cases, on the keypad alone: K, the
      // case key, a, 0, n.
      await tapKeys(p, ['K', 'Aa', 'A', '0', 'N']);
      await waitFor(p, 'the typed code', (s) => s.split('\n').includes('Ka0n'));
      await tapKeys(p, ['Enter']);
      await waitText(p, '是否允许该程序访问您的网络?(0/1)');
      // A tap on the terminal gives the line's text box the focus, with a keyboard.
      await p.tap('#terminal');
      check(await p.evaluate(() => document.activeElement === mzqPage.term.textarea &&
        mzqPage.term.textarea.getAttribute('inputmode') !== 'none'), 'no phone keyboard for the answer');
      await p.keyboard.insertText('0');
      await tapKeys(p, ['Enter']);
      await waitText(p, '请选择想要游玩的章节:');
      check(await p.evaluate(() => document.activeElement !== mzqPage.term.textarea &&
        mzqPage.term.textarea.getAttribute('inputmode') === 'none'), 'the phone keyboard stays up during play');
      await p.screenshot({ path: join(shots, 'phone-390x844.png') });
      check(await padKey(p, 'N').textContent() === 'N', 'the letter keys do not show their names during play');
      const tap = (keys) => tapKeys(p, keys);
      // Fingers down together on these points, or (with none) all lifted.
      const touch = await context.newCDPSession(p);
      const fingers = (...at) => touch.send('Input.dispatchTouchEvent',
        at.length ? { type: 'touchStart', touchPoints: at.map((point, id) => ({ ...point, id })) }
          : { type: 'touchEnd', touchPoints: [] });
      // A finger held on 1 opens the level list while it is still down: the
      // game's write follows the finger within 30 ms (the median of five).
      const delays = [];
      for (let i = 0; i < 5; i += 1) {
        const mark = await outputMark(p);
        const writes = await p.evaluate(() => globalThis.__mzqWriteTimes.length);
        await fingers(await keyCentre(p, '1'));
        await waitOutput(p, mark, '开始冒险吧!');
        delays.push(await p.evaluate((n) => globalThis.__mzqWriteTimes[n] - globalThis.__mzqLastPointerDown, writes));
        await fingers();
        await tap(['B']);
        await waitText(p, '请选择想要游玩的章节:');
      }
      delays.sort((a, b) => a - b);
      figures.fingerToWriteMs = delays.map(Math.round);
      check(delays[2] <= 30, `the game wrote ${delays[2].toFixed(1)} ms after the finger went down`);
      // Ctrl+E as two fingers on Ctrl and E, and as its own key.
      await fingers(await keyCentre(p, 'Ctrl'), await keyCentre(p, 'E'));
      await waitText(p, '控制台(第1页)');
      await fingers();
      await tap(['B']);
      await waitText(p, '请选择想要游玩的章节:');
      await tap(['Ctrl+E']);
      await waitText(p, '控制台(第1页)');
      await tap(['B']);
      await waitText(p, '请选择想要游玩的章节:');
      const openLevel2 = async () => {
        await tap(['1']);
        await waitText(p, '开始冒险吧!');
        const mark = await outputMark(p);
        await tap(['5']);
        await waitOutput(p, mark, '第二关:千万别手欠!');
        await waitText(p, '按任意键继续游戏');
        await tap(['Enter']);
        await waitText(p, '任务1:不要向左走!');
      };
      // Level 2, task 1: right along the top row, then D and S together
      // move the player right and down in one turn.
      await openLevel2();
      await settled(p);
      check(await fontPx(p) >= 11, `level 2 is drawn in ${await fontPx(p)} px`);
      await tap([...'DDDDDDDD']);
      await waitPlayer(p, [1, 9]);
      await fingers(await keyCentre(p, 'D'), await keyCentre(p, 'S'));
      await waitPlayer(p, [2, 10]);
      await fingers();
      await p.screenshot({ path: join(shots, 'phone-level-2.png') });
      await tap(['A']);  // left in task 1: the spikes
      await waitText(p, '按任意键回到首页');
      await tap(['Enter']);
      // Again, to the hole: D and S together before the door in task 3.
      await openLevel2();
      await tap([...'SSSSSSSS']);
      await waitText(p, '你发现了有几堵墙的颜色不正常');
      await tap(['Enter']);
      await waitText(p, '任务2:不要向右走!');
      await tap(['T']);
      await waitText(p, '你输入了/tp指令来到了门前');
      await tap(['Enter']);
      await waitText(p, '任务3:不要进门!');
      const mark = await outputMark(p);
      await fingers(await keyCentre(p, 'D'), await keyCentre(p, 'S'));
      await waitOutput(p, mark, '你发现墙上有一个洞');
      await fingers();
      await waitText(p, '请选择想要游玩的章节:');
      check(await p.evaluate(() => mzqPage.savedCode()) === 'Kb0n', 'level 2 was not saved as cleared');
      check(await p.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'the page scrolls sideways');
    } finally {
      await context.close();
    }
  });

  await step('a screen reader gets the login prompt, the menu and a story; Tab reaches every button; the keys have Chinese names', async () => {
    const { context, page: p } = await openPage({ viewport: { width: 1024, height: 768 } });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, '请输入读档码');
      // The screen's copy for screen readers, a polite log, row by row as the screen.
      const log = p.getByRole('log', { name: '游戏画面' });
      const readsScreen = async (what) => {
        const end = Date.now() + timeoutMs;
        let rows;
        for (;;) {
          rows = await log.evaluate((e) => [...e.children].map((row) => row.textContent).join('\n'));
          if (rows === await screenText(p) && rows.includes(what)) return;
          if (Date.now() > end) throw new Error(`the screen reader's copy does not hold ${what}:\n${rows}`);
          await p.waitForTimeout(20);
        }
      };
      await readsScreen('请输入读档码(./file/userdata.txt)');
      check((await p.locator('body').ariaSnapshot()).includes('请输入读档码'), 'the login prompt is not in the accessibility tree');
      check(await log.getAttribute('aria-live') === 'polite', 'the copy is not a polite live region');
      // Tab leaves the terminal for the page's buttons, and types nothing.
      const reached = [];
      for (let i = 0; i < 6; i += 1) {
        await p.keyboard.press('Tab');
        reached.push(await p.evaluate(() => document.activeElement.id || document.activeElement.className));
      }
      const buttons = ['type-code', 'copy-code', 'restart', 'keypad-toggle'];
      check(buttons.every((id) => reached.includes(id)), `Tab reached only ${reached}`);
      // Enter on the focused fill-in button types the code at the prompt.
      await p.focus('#type-code');
      await p.keyboard.press('Enter');
      await waitFor(p, 'the filled-in code', (s) => s.split('\n').includes('K00n'));
      await p.keyboard.press('Enter');
      await answerNetwork(p, 0);
      await readsScreen('当前版本:v0.5');
      await openLevel(p, '4', '第一关:初探矩阵');
      await waitText(p, '按任意键继续游戏');
      await readsScreen('按任意键继续游戏');
      // The keypad's keys that are no letter or digit have Chinese names.
      await p.click('#keypad-toggle');
      const names = ['Ctrl 键', 'Ctrl+E 控制台', 'Ctrl+Z 公告', '回车'];
      for (const name of names) {
        check(await p.getByRole('button', { name, exact: true }).count() === 1, `no key named ${name}`);
      }
    } finally {
      await context.close();
    }
  });

  await step('browser zoom at 200 % enlarges the game text', async () => {
    const sizes = [];
    for (const zoom of [1, 2]) {
      const { context, page: p } = await openPage({
        viewport: { width: 1024 / zoom, height: 768 / zoom }, deviceScaleFactor: zoom,
      });
      try {
        await p.goto(`${base}?instant`);
        await login(p, 'K00n', 0);
        await settled(p);
        sizes.push(zoom * await fontPx(p));  // in device pixels
        await p.screenshot({ path: join(shots, `menu-zoom-${zoom * 100}.png`) });
      } finally {
        await context.close();
      }
    }
    check(sizes[1] >= 1.5 * sizes[0], `the menu's text is ${sizes[0]} device pixels at 100 % and ${sizes[1]} at 200 %`);
  });

  await step('a phone shows menus and level 5 in at least 11 px upright, and keys a finger wide held either way', async () => {
    for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
      const size = `${viewport.width}x${viewport.height}`;
      const upright = viewport.height > viewport.width;
      const { context, page: p } = await openPage({ viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      try {
        await p.goto(`${base}?instant`);
        await waitText(p, '请输入读档码');
        const small = [];
        small.push(...await smallKeys(p));
        await tapKeys(p, ['K', 'Aa', 'D', '0', 'N', 'Enter']);
        await waitText(p, '是否允许该程序访问您的网络?(0/1)');
        await tapKeys(p, ['0', 'Enter']);
        await waitText(p, '请选择想要游玩的章节:');
        small.push(...await smallKeys(p));
        check(small.length === 0, `keys under 44x44 at ${size}: ${small}`);
        const fonts = {};
        await settled(p);
        fonts.menu = await fontPx(p);
        await p.screenshot({ path: join(shots, `phone-menu-${size}.png`) });
        await tapKeys(p, ['1']);
        await waitText(p, '开始冒险吧!');
        await settled(p);
        fonts.list = await fontPx(p);
        await tapKeys(p, ['8']);
        await waitText(p, '按任意键继续游戏');
        await tapKeys(p, ['Enter']);
        await waitFor(p, 'the maze', (s) => s.includes('我'));
        await settled(p);
        fonts.level5 = await fontPx(p);
        await p.screenshot({ path: join(shots, `phone-level-5-${size}.png`) });
        figures[`fontPx${size}`] = fonts;
        const under = Object.entries(fonts).filter(([, px]) => px < 11);
        check(!upright || under.length === 0, `under 11 px upright: ${JSON.stringify(under)}`);
      } finally {
        await context.close();
      }
    }
  });

  await step('the first visit downloads each file once; offline after it the page starts from the service worker and restarts in place, and the guide opened before shows', async () => {
    const requests = new Map();
    const origin = await serve(site, 0, { seen: (path) => requests.set(path, (requests.get(path) ?? 0) + 1) });
    const address = `http://127.0.0.1:${origin.address().port}/`;
    const { context, page: p } = await openPage({ viewport: { width: 1024, height: 768 } });
    try {
      await p.goto(`${address}?instant`);
      await waitText(p, '请输入读档码');
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: timeoutMs });
      const files = ['/', '/page.css', '/xterm.css', '/xterm.mjs', '/mzq.js', '/host.js', '/mzq.wasm', '/sw.js'];
      const counts = files.map((file) => `${file} ${requests.get(file) ?? 0}`);
      check(counts.every((c) => c.endsWith(' 1')) && requests.size === files.length,
        `requests on the first visit: ${counts.join(', ')}; all: ${JSON.stringify([...requests])}`);
      const guideOnline = await context.newPage();
      await guideOnline.goto(`${address}help.html`);
      const guideText = await guideOnline.textContent('body');
      await guideOnline.close();
      offlineOrigin = address;
      origin.closeAllConnections();
      await new Promise((done) => origin.close(done));
      await context.setOffline(true);
      await p.reload();
      await waitText(p, '请输入读档码');
      figures.offlineFirstFrameMs = Math.round(await p.evaluate(() => globalThis.__mzqFirstWrite));
      await login(p, 'K00n', 0);
      await checkRestart(p);
      const guideOffline = await context.newPage();
      await guideOffline.goto(`${address}help.html`);
      check(guideText.includes('K00n') && await guideOffline.textContent('body') === guideText,
        'the guide opened before does not show offline');
    } finally {
      await context.close();
      offlineOrigin = null;
    }
  });

  await step('an English browser gets the page and the game in English; the switch changes both and keeps the choice', async () => {
    const { context, page: p } = await openPage({ viewport: { width: 1024, height: 768 }, locale: 'en-US' });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, 'Enter your save code (./file/userdata.txt)');
      await checkPageTexts(p, 'en');
      const helpLines = await p.$eval('header .help', (e) => e.clientHeight / parseFloat(getComputedStyle(e).lineHeight));
      check(Math.round(helpLines) === 1, `the help takes ${helpLines} lines`);
      const panel = await p.locator('aside').boundingBox();
      check(panel.y + panel.height <= 768, `the panel runs off the screen: ${JSON.stringify(panel)}`);
      await p.screenshot({ path: join(shots, 'english-first-view-1024x768.png') });
      await p.keyboard.type('K00n 0');
      await p.keyboard.press('Enter');
      await waitText(p, 'Choose the chapter you want to play:');
      await pressFor(p, '1', 'Let the adventure begin!');
      await press(p, ['4']);
      await waitText(p, 'Press any key to continue');
      await pressFor(p, 'x', 'Try steering your character into the big door with W, A, S, D!');
      await p.screenshot({ path: join(shots, 'english-level-1.png') });
      await p.click('#language');
      await waitText(p, '离线登录');
      await checkPageTexts(p, 'zh');
      await p.reload();
      await waitText(p, '请输入读档码(./file/userdata.txt)');
      await checkPageTexts(p, 'zh');
      await p.click('#language');
      await waitText(p, 'Offline login');
      await checkPageTexts(p, 'en');
      // The page's own line after a failed login is English too.
      await p.keyboard.type('K?0n');
      await p.keyboard.press('Enter');
      await waitText(p, '(The game has ended. Press any key or "Restart" to play again.)');
    } finally {
      await context.close();
    }
  });

  await step('on an English phone the keypad\'s keys have English names', async () => {
    const { context, page: p } = await openPage({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, locale: 'en-GB',
    });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, 'Enter your save code (./file/userdata.txt)');
      await checkNoChinese(p);
      for (const name of ['Letter case', 'Backspace', 'Enter']) {
        check(await p.getByRole('button', { name, exact: true }).count() === 1, `no key named ${name}`);
      }
      check(await p.textContent('#keypad-toggle') === 'Hide on-screen keys', 'the keypad button is not in English');
      await p.screenshot({ path: join(shots, 'english-phone-390x844.png'), fullPage: true });
    } finally {
      await context.close();
    }
  });

  await step('with the browser\'s storage blocked the page plays in the browser\'s language, shows a save and switches language', async () => {
    const { context, page: p } = await openPage({ viewport: { width: 1024, height: 768 }, locale: 'en-US' });
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        configurable: true, get() { throw new DOMException('storage is blocked', 'SecurityError'); },
      });
    });
    try {
      await p.goto(`${base}?instant`);
      await waitText(p, 'Enter your save code (./file/userdata.txt)');
      await checkPageTexts(p, 'en');
      await p.keyboard.type('K00n 0');
      await p.keyboard.press('Enter');
      await waitText(p, 'Choose the chapter you want to play:');
      const mark = await outputMark(p);
      await press(p, ['0']);
      await waitOutput(p, mark, './file/userdata.txt saved: ');
      const code = await p.evaluate(() => mzqPage.savedCode());
      const shown = await p.textContent('#saved-code');
      check(code !== null && shown === code, `the page shows ${shown} for the saved code ${code}`);
      await p.click('#language');
      await waitText(p, '离线登录');
      await checkPageTexts(p, 'zh');
    } finally {
      await context.close();
    }
  });

  await step('no script errors on the page', async () => {
    check(pageErrors.length === 0, pageErrors.join('\n'));
  });
} finally {
  await browser.close();
  server.close();
  news.close();
  newsNoCors.close();
}

console.log(`figures: ${JSON.stringify(figures)}; screenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
