// The web page's start, measured beside a page that loads xterm.js and
// writes one line (reference.html, served beside the site): the time from
// navigation to the first text on screen, in rounds that take the two pages
// in turn, each in a fresh browser context (nothing cached); the CPU time
// the page's main thread spends on the way there, from Chromium's trace of
// more such rounds (the machine's load stretches the time, hardly the CPU
// time); and the bytes a first visit downloads, gzipped. Prints a markdown
// table with the goals; a time gets a verdict only when every round's ratio
// lies on one side of it.
// Usage: node bench/first-frame.mjs [SITE_FOLDER] [ROUNDS] [TRACED_ROUNDS]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] ?? join(here, '..', '..', 'build-web', 'site');
const rounds = Number(process.argv[3] ?? 9);
const tracedRounds = Number(process.argv[4] ?? 5);
const goals = { ratio: 1.3, gzippedBytes: 200_000 };

const firstTextMark = 'mzq first text';

// Before a page's scripts: the time the terminal first shows text on
// screen (the animation frame after its rows got some), marked in the
// trace and told to the bench by one call, so that no polling runs in the
// page meanwhile.
function timeFirstText(markName) {
  const observer = new MutationObserver(() => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows || !/\S/.test(rows.textContent)) return;
    observer.disconnect();
    requestAnimationFrame(() => {
      performance.mark(markName);
      globalThis.mzqBenchFirstText(performance.now());
    });
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

// The CPU time of the page's main thread (the one that marked the first
// text) in the tasks it ran from navigation to that mark.
function mainThreadCpuMs(traceEvents) {
  const mark = traceEvents.find((e) => e.name === firstTextMark);
  const onMain = (e) => e.pid === mark.pid && e.tid === mark.tid;
  const start = traceEvents.filter((e) => e.name === 'navigationStart' && onMain(e) && e.ts <= mark.ts).pop();
  const tasks = traceEvents.filter((e) => e.name === 'ThreadControllerImpl::RunTask' && e.ph === 'X' && onMain(e) &&
    e.ts >= start.ts && e.ts <= mark.ts);
  return tasks.reduce((sum, e) => sum + (e.tdur ?? 0), 0) / 1000;
}

// Loads address in a fresh context; the ms from navigation to its first
// text, the paths it asked for and, traced, its main thread's CPU ms.
async function firstText(browser, address, traced = false) {
  const context = await browser.newContext({
    viewport: { width: 1024, height: 768 }, locale: 'zh-CN', serviceWorkers: 'block',
  });
  let shown;
  const seen = new Promise((resolve) => { shown = resolve; });
  await context.exposeFunction('mzqBenchFirstText', (ms) => shown(ms));
  await context.addInitScript(timeFirstText, firstTextMark);
  const page = await context.newPage();
  const paths = [];
  page.on('request', (request) => paths.push(new URL(request.url()).pathname));
  let timer;
  const deadline = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${address}: no text on screen in 30 s`)), 30000);
  });
  try {
    if (traced) await browser.startTracing(page, { categories: ['toplevel', 'blink.user_timing'] });
    await page.goto(address);
    const ms = await Promise.race([seen, deadline]);
    if (!traced) return { ms, paths };
    const { traceEvents } = JSON.parse((await browser.stopTracing()).toString());
    return { ms, paths, cpuMs: mainThreadCpuMs(traceEvents) };
  } finally {
    clearTimeout(timer);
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
const cpu = { game: [], reference: [] };
let gamePaths = [];
try {
  const pages = { game: base, reference: `${base}reference/reference.html` };
  await firstText(browser, pages.game);  // the browser's own start-up is no page's
  for (let round = 0; round < rounds + tracedRounds; round += 1) {
    const order = round % 2 ? ['reference', 'game'] : ['game', 'reference'];
    const traced = round >= rounds;
    for (const which of order) {
      const { ms, paths, cpuMs } = await firstText(browser, pages[which], traced);
      if (traced) cpu[which].push(cpuMs);
      else times[which].push(ms);
      if (which === 'game') gamePaths = paths;
    }
  }
} finally {
  await browser.close();
  server.close();
}

const ratios = times.game.map((ms, i) => ms / times.reference[i]);
const cpuRatios = cpu.game.map((ms, i) => ms / cpu.reference[i]);
// The service worker (blocked while timing) is fetched on a first visit too.
const files = [...new Set([...gamePaths, '/sw.js'])].map((path) => (path.endsWith('/') ? `${path}index.html` : path));
const bytes = files.reduce((sum, path) => sum + gzipped(path), 0);
const xterm = gzipped('/xterm.mjs');
const kB = (n) => (n / 1000).toFixed(1);

console.log(`Chromium, ${rounds} rounds timed and ${tracedRounds} traced, each page in a fresh context; load average ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}.`);
console.log();
console.log('| figure | the game | xterm.js, one line | goal | verdict |');
console.log('|---|---|---|---|---|');
console.log(`| navigation to the first text on screen, median ms (range) | ${median(times.game).toFixed(0)} (${range(times.game)}) ` +
  `| ${median(times.reference).toFixed(0)} (${range(times.reference)}) ` +
  `| ≤ ${goals.ratio}× the xterm.js page: ${median(ratios).toFixed(2)}× (${ratioRange(ratios)}) | ${verdict(ratios, goals.ratio)} |`);
if (tracedRounds > 0) {
  console.log(`| the main thread's CPU time on the way, median ms (range) | ${median(cpu.game).toFixed(0)} (${range(cpu.game)}) ` +
    `| ${median(cpu.reference).toFixed(0)} (${range(cpu.reference)}) ` +
    `| none (where the time goes): ${median(cpuRatios).toFixed(2)}× (${ratioRange(cpuRatios)}) | — |`);
}
console.log(`| a first visit's download, gzipped, kB | ${kB(bytes)} (${files.length} files) | xterm.js ${kB(xterm)} ` +
  `| ≤ ${kB(goals.gzippedBytes)} | ${bytes <= goals.gzippedBytes ? 'met' : 'not met'} |`);
