// Plays the page in Debian's headless chromium, as a phone would: see web/test.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { inflateSync } from 'node:zlib';
import { serve } from './serve.mjs';

const [pageDir, shotsDir, desktopGame] = process.argv.slice(2);
const kPhone = { width: 720, height: 1280, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const kUserAgent = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 ' +
                   '(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';
const kLoadBudgetMs = 2000;
const kFrameRateBudget = 60;
const kDefaultSaveKey = 'Tq7Lm2Wd9Zr4Kx8N'; // LocalSaveData's, as no SKATER_SAVE_KEY is set

let passed = 0;
let failed = 0;
const consoleErrors = [];
const notes = [];

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Decodes the 8-bit RGB(A) PNGs of chromium's screenshots into {width, height, rgba}.
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 4;
  const chunks = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      chunks.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                    : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The share of pixels that differ from the picture's commonest colour (the clear colour
// of a blank canvas), and how many colours there are.
function pictureFigures(png) {
  const counts = new Map();
  const { pixels, channels } = png;
  for (let i = 0; i < pixels.length; i += channels * 7) {
    const key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const total = [...counts.values()].reduce((sum, n) => sum + n, 0);
  const commonest = Math.max(...counts.values());
  return { drawn: 1 - commonest / total, colours: counts.size };
}

function check(name, ok, detail) {
  if (ok) {
    ++passed;
    console.log(`ok: ${name}${detail ? ` (${detail})` : ''}`);
  } else {
    ++failed;
    console.log(`FAILED: ${name}${detail ? ` (${detail})` : ''}`);
  }
}

// A page in a browser context of its own (its own storage), its console collected.
async function openPage(browser, context, { errorsExpected = false } = {}) {
  const page = await (context || await browser.createBrowserContext()).newPage();
  await page.emulate({ viewport: kPhone, userAgent: kUserAgent });
  page.lines = [];
  page.on('console', (message) => {
    const text = message.text();
    page.lines.push(text);
    if (message.type() === 'error' && !errorsExpected) {
      consoleErrors.push(text);
    }
  });
  page.on('pageerror', (error) => consoleErrors.push(`page error: ${error.message}`));
  return page;
}

async function waitForLine(page, test, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    for (let i = from; i < page.lines.length; ++i) {
      if (test(page.lines[i])) {
        return page.lines[i];
      }
    }
    if (Date.now() > end) {
      return null;
    }
    await sleep(50);
  }
}

function traceObjects(page) {
  return page.lines.filter((line) => line.startsWith('{')).map((line) => {
    try {
      return JSON.parse(line);
    } catch {
      return null;
    }
  }).filter(Boolean);
}

async function screenshot(page, name) {
  const png = Buffer.from(await page.screenshot({ type: "png" }));
  if (shotsDir) {
    fs.writeFileSync(path.join(shotsDir, `${name}.png`), png);
  }
  return pictureFigures(decodePng(png));
}

function drawnDetail(figures) {
  return `${Math.round(figures.drawn * 100)}% drawn, ${figures.colours} colours`;
}

// The logo's first frame in time, then the match; the frame rate while it plays.
async function logoThenMatch(browser, url) {
  const page = await openPage(browser);
  await page.goto(`${url}?stats`);
  const first = await waitForLine(page, (l) => l.startsWith('page: first frame shown'), 30000);
  const loadMs = first ? Number(first.match(/shown (\d+) ms/)[1]) : NaN;
  check('the page shows its first frame', first !== null, first ? `${loadMs} ms after loading began` : 'none');
  notes.push(`load to the logo's first frame: ${loadMs} ms (budget ${kLoadBudgetMs} ms${loadMs > kLoadBudgetMs ? ', OVER' : ''})`);
  await sleep(1500);
  const logo = await screenshot(page, 'logo');
  check('the logo is drawn', logo.drawn > 0.03 && logo.colours > 8, drawnDetail(logo));
  await sleep(6000);
  const hint = await screenshot(page, 'start_hint');
  check('the match and its start hint are drawn', hint.drawn > 0.2 && hint.colours > 40, drawnDetail(hint));
  const start = page.lines.length;
  await sleep(7000);
  const rates = page.lines.slice(start).filter((l) => l.startsWith('page: ') && l.includes('frames a second'))
    .map((l) => Number(l.match(/page: ([\d.]+) frames/)[1]));
  const mean = rates.length ? rates.reduce((a, b) => a + b, 0) / rates.length : NaN;
  check('the page reports its frame rate', rates.length > 0, rates.join(', '));
  notes.push(`frame rate in the match: ${mean.toFixed(1)} frames a second (budget ${kFrameRateBudget}${mean < kFrameRateBudget - 3 ? ', UNDER' : ''})`);
  await page.close();
}

// A tap starts the match, a drag steers, lifting the finger jumps: seen in the trace.
async function touchPlays(browser, url) {
  const page = await openPage(browser);
  await page.goto(`${url}?scene=Game&trace&seed=7`);
  const ready = await waitForLine(page, (l) => l.startsWith('{"frame"') && l.includes('"mode":"Game"'), 30000);
  check('the match scene runs with a trace', ready !== null);
  await sleep(1000);
  await page.touchscreen.touchStart(360, 900);
  await sleep(300);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(360 + step * 15, 900);
    await sleep(40);
  }
  await sleep(1200);
  const steering = traceObjects(page).filter((o) => o.skaters && o.skaters[0] && o.skaters[0].touching);
  const right = steering.filter((o) => o.skaters[0].dir && o.skaters[0].dir[0] > 0.5);
  check('a tap starts the match', traceObjects(page).some((o) => o.event === 'start'));
  check('a drag steers the skater', right.length > 0,
        `${steering.length} frames touching, ${right.length} steering right`);
  const before = page.lines.length;
  await page.touchscreen.touchEnd();
  const jump = await waitForLine(page, (l) => l.includes('"event":"jump"') && l.includes('"id":0'), 5000, before);
  check('lifting the finger jumps', jump !== null, jump || 'no jump event');
  await sleep(2500);
  const match = await screenshot(page, 'match');
  check('the match is drawn', match.drawn > 0.2 && match.colours > 40, drawnDetail(match));
  // A hidden tab pauses the game: its frames may still run (they work the pause menu), but
  // the match clock stands still. Shown again, the game waits in the menu until it is
  // resumed (Escape), then the clock goes on.
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: value ? 'hidden' : 'visible',
                                                         configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const clocksSince = (from) => new Set(traceObjects({ lines: page.lines.slice(from) })
    .filter((o) => o.mode !== undefined).map((o) => o.clock));
  await setHidden(true);
  await sleep(500);
  const hiddenFrom = page.lines.length;
  await sleep(1500);
  const whileHidden = clocksSince(hiddenFrom);
  await setHidden(false);
  await sleep(500);
  await page.keyboard.press('Escape');
  await sleep(500);
  const shownFrom = page.lines.length;
  await sleep(1500);
  const afterResume = clocksSince(shownFrom);
  check('a hidden tab pauses the game', whileHidden.size <= 1 && afterResume.size > 1,
        `${whileHidden.size} clock values while hidden, ${afterResume.size} after resuming`);
  await page.close();
}

// The same seed gives the same result line on two loads (the headless run, at the fixed
// frame time) and, where the math libraries agree, the desktop's.
async function seededResult(browser, url) {
  const args = ['--headless', '--seconds', '60', '--seed', '3', '--autopilot'];
  const query = '?headless&seconds=60&seed=3&autopilot';
  const lines = [];
  for (let load = 0; load < 2; ++load) {
    const page = await openPage(browser);
    await page.goto(url + query);
    lines.push(await waitForLine(page, (l) => /^match \d+:/.test(l), 60000));
    await page.close();
  }
  check('a seeded match gives a result line', lines[0] !== null, lines[0] || 'none');
  check('two loads give the same result line', lines[0] !== null && lines[0] === lines[1],
        `${lines[0]} | ${lines[1]}`);
  if (desktopGame && fs.existsSync(desktopGame)) {
    const desktop = execFileSync(desktopGame, args, { encoding: 'utf8' }).split('\n')
      .find((l) => /^match \d+:/.test(l));
    notes.push(`seed 3, page:    ${lines[0]}`);
    notes.push(`seed 3, desktop: ${desktop}${desktop === lines[0] ? ' (the same)' : ' (differs)'}`);
  }
}

// The window's autopilot plays a whole match to its result screen.
async function matchResult(browser, url) {
  const page = await openPage(browser);
  await page.goto(`${url}?scene=Game&autopilot&seed=11`);
  // A slow software renderer plays the match slower than real time (the frame time is capped).
  const line = await waitForLine(page, (l) => /^match \d+:/.test(l), 180000);
  check('an autopilot match in the page ends with a result line', line !== null, line || 'none');
  await sleep(700); // the banner has popped in; the bot soon starts the next match
  const result = await screenshot(page, 'result');
  check('the result is drawn', result.drawn > 0.2, drawnDetail(result));
  await page.close();
}

// A setting saved in the page (M mutes the sound) is there after a reload.
async function saveSurvivesReload(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, context);
  await page.goto(`${url}?scene=Game&verbose`);
  await waitForLine(page, (l) => l.startsWith('info: sound: playing'), 30000);
  await page.evaluate(() => new Promise((resolve) => {
    Module.onSavesFlushed = resolve;
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'm', code: 'KeyM', keyCode: 77, bubbles: true }));
    window.dispatchEvent(new KeyboardEvent('keyup', { key: 'm', code: 'KeyM', keyCode: 77, bubbles: true }));
    setTimeout(resolve, 5000);
  }));
  const muted = page.lines.some((l) => l === 'info: sound: muted');
  check('M mutes the sound and saves it', muted);
  page.lines = [];
  await page.reload();
  const loaded = await waitForLine(page, (l) => l.startsWith('info: Load [SNDMUTE]'), 30000);
  check('the saved setting is read after a reload', loaded === 'info: Load [SNDMUTE]1', loaded || 'not read');
  // The save file is the desktop's: the stock openssl command decrypts it with the default key.
  const bytes = Buffer.from(await page.evaluate(
    () => Array.from(Module.FS.readFile('/libsdl/Brimwick/Skater/where.bytes'))));
  const ivLength = bytes.readInt32LE(0);
  const iv = bytes.subarray(4, 4 + ivLength);
  const payload = bytes.subarray(8 + ivLength).toString('latin1');
  let plain = '';
  try {
    plain = execFileSync('openssl', ['enc', '-d', '-aes-128-cbc', '-a', '-A', '-K',
                                     Buffer.from(kDefaultSaveKey).toString('hex'), '-iv',
                                     iv.toString('hex')], { input: payload, encoding: 'latin1' });
  } catch (error) {
    plain = `openssl failed: ${error.message}`;
  }
  check('openssl decrypts the page\'s save file', /(^|\n)SNDMUTE=1(\n|$)/.test(plain),
        plain.split('\n').filter((l) => l.startsWith('SND')).join(' '));
  await page.close();
  await context.close();
}

// A bad URL parameter stops the program with the command line's error, on the page too.
async function badParameter(browser, url) {
  const page = await openPage(browser, null, { errorsExpected: true });
  await page.goto(`${url}?seed=abc`);
  const error = await waitForLine(page, (l) => l.startsWith('skater: option --seed'), 30000);
  await sleep(300);
  const shown = await page.$eval('#status', (element) => element.textContent);
  check('a bad URL parameter is reported on the page', error !== null && shown === error, shown);
  await page.close();
}

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
         ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
try {
  await logoThenMatch(browser, url);
  await touchPlays(browser, url);
  await seededResult(browser, url);
  await saveSurvivesReload(browser, url);
  await matchResult(browser, url);
  await badParameter(browser, url);
} catch (error) {
  check('the checks ran to their end', false, error.stack);
} finally {
  await browser.close();
  server.close();
}
check('no error reached the console', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));
for (const note of notes) {
  console.log(`note: ${note}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
