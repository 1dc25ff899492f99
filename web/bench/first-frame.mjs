// The web page's start, measured beside a page that loads xterm.js and
// writes one line (reference.html, served beside the site): the time from
// navigation to the first text on screen, in rounds that take the two pages
// in turn, each in a fresh browser context (nothing cached), and the bytes a
// first visit downloads, gzipped. Prints a markdown table with the goals; a
// time gets a verdict only when every round's ratio lies on one side of it.
// Usage: node bench/first-frame.mjs [SITE_FOLDER] [ROUNDS]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] ?? join(here, '..', '..', 'build-web', 'site');
const rounds = Number(process.argv[3] ?? 9);
const goals = { ratio: 1.3, gzippedBytes: 200_000 };

// Before a page's scripts: the time the terminal first shows text on
// screen (the animation frame after its rows got some).
function timeFirstText() {
  const observer = new MutationObserver(() => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows || !/\S/.test(rows.textContent)) return;
    observer.disconnect();
    requestAnimationFrame(() => { globalThis.firstText = performance.now(); });
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

// Loads address in a fresh context; the ms from navigation to its first
// text, and the paths it asked for.
async function firstText(browser, address) {
  const context = await browser.newContext({
    viewport: { width: 1024, height: 768 }, locale: 'zh-CN', serviceWorkers: 'block',
  });
  await context.addInitScript(timeFirstText);
  const page = await context.newPage();
  const paths = [];
  page.on('request', (request) => paths.push(new URL(request.url()).pathname));
  try {
    await page.goto(address);
    await page.waitForFunction(() => typeof globalThis.firstText === 'number', null, { timeout: 30000 });
    return { ms: await page.evaluate(() => globalThis.firstText), paths };
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const ratioRange = (values) => `${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}`;

// A verdict needs a range: three rounds at least, all on one side.
function verdict(values, goal) {
  if (values.length < 3) return 'no verdict';
  if (values.every((v) => v <= goal)) return 'met';
  if (values.every((v) => v > goal)) return 'not met';
  return 'no verdict';
}

// The size of a file as gzip -9 writes it, as a web host may serve it.
const gzipped = (path) => execFileSync('gzip', ['-9c', join(site, path)]).length;

const server = await serve(site, 0, { mounts: { '/reference/': here } });
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.MZQ_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const times = { game: [], reference: [] };
let gamePaths = [];
try {
  const pages = { game: base, reference: `${base}reference/reference.html` };
  await firstText(browser, pages.game);  // the browser's own start-up is no page's
  for (let round = 0; round < rounds; round += 1) {
    const order = round % 2 ? ['reference', 'game'] : ['game', 'reference'];
    for (const which of order) {
      const { ms, paths } = await firstText(browser, pages[which]);
      times[which].push(ms);
      if (which === 'game') gamePaths = paths;
    }
  }
} finally {
  await browser.close();
  server.close();
}

const ratios = times.game.map((ms, i) => ms / times.reference[i]);
// The service worker (blocked while timing) is fetched on a first visit too.
const files = [...new Set([...gamePaths, '/sw.js'])].map((path) => (path.endsWith('/') ? `${path}index.html` : path));
const bytes = files.reduce((sum, path) => sum + gzipped(path), 0);
const xterm = gzipped('/xterm.mjs');
const kB = (n) => (n / 1000).toFixed(1);

console.log(`Chromium, ${rounds} rounds, each page in a fresh context; load average ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}.`);
console.log();
console.log('| figure | the game | xterm.js, one line | goal | verdict |');
console.log('|---|---|---|---|---|');
console.log(`| navigation to the first text on screen, median ms (range) | ${median(times.game).toFixed(0)} (${range(times.game)}) ` +
  `| ${median(times.reference).toFixed(0)} (${range(times.reference)}) ` +
  `| ≤ ${goals.ratio}× the xterm.js page: ${median(ratios).toFixed(2)}× (${ratioRange(ratios)}) | ${verdict(ratios, goals.ratio)} |`);
console.log(`| a first visit's download, gzipped, kB | ${kB(bytes)} (${files.length} files) | xterm.js ${kB(xterm)} ` +
  `| ≤ ${kB(goals.gzippedBytes)} | ${bytes <= goals.gzippedBytes ? 'met' : 'not met'} |`);
