#!/usr/bin/env node
// The browser test of the web page: Debian's chromium, driven by playwright-core, touch on.
//   node browser_test.mjs --site DIR --runner FRETBLOOM --resources DIR --script FILE --work DIR
// 1. The page loads in real time and shows the title screen (times reported, not asserted).
// 2. A fresh load starts paused; the script is played through real touch events and the step
//    hook, and the headless runner plays it too: the traces must match line for line, the
//    screens must have been entered and the sounds played, and the shots must match.
// 3. The store survives a write the browser refuses; the back gesture on the title screen ends
//    the game and the page offers to play again.
// 4. Offline, with the server gone, a reload shows the title screen again.
// 5. A first visit whose data file never arrives offers to try again.
// Exit 0 when all holds, 1 on a failure, 77 when no chromium is there (outside CI only).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

import {comparePictures, decodePng} from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serve} = await import(path.join(here, '..', '..', 'host', 'web', 'serve.mjs'));

// Shots are compared per pixel (png.mjs): a pixel is off when a channel leaves the range the
// other shot spans around it by more than 24 (WebGL and SDL's software renderer filter edges
// and round thin shapes a pixel apart; the same tick is at most 0.35 % off); at most 0.6 % of
// the pixels may be off, and the mean channel difference must stay under 3 (translucent
// layers such as a dimmer blend with a rounding of their own, 2 or 3 levels apart). For
// scale: the chords screen 0.5 s later, with a chord lit and a string moving, is 1.2 % off;
// the title half a second later is 6.7 % off.
const TOLERANCE = {threshold: 24, offShare: 0.006, meanDiff: 3.0};
const DOWNLOAD_BUDGET = 15 * 1024 * 1024;
const CHROMIUM_FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

function options(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['site', 'runner', 'resources', 'script', 'work']) {
    if (!out[k]) throw new Error(`--${k} is needed`);
  }
  return out;
}

const within = (d) => d.offShare <= TOLERANCE.offShare && d.meanDiff <= TOLERANCE.meanDiff;
const describe = (d) =>
  `${(d.offShare * 100).toFixed(3)} % of the pixels off, mean difference ${d.meanDiff.toFixed(3)}`;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter).filter(Boolean)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  return '';
}

function downloadSize(site) {
  let raw = 0, gzip = 0, files = 0;
  for (const f of fs.readdirSync(site)) {
    const body = fs.readFileSync(path.join(site, f));
    raw += body.length;
    gzip += zlib.gzipSync(body, {level: 9}).length;
    ++files;
  }
  return {raw, gzip, files};
}

function parseScript(text) {
  return text.split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean)
    .map((l) => l.split(/\s+/));
}

// Trace lines both hosts write alike: the platforms' own notes and the runner's own lines aside.
function comparable(lines) {
  return lines.filter((l) => /^\d+\.\d{3} /.test(l))
    .filter((l) => !/^\S+ (note|shot|script) /.test(l));
}

class Page {
  constructor(context, url) {
    this.context = context;
    this.url = url;
    this.lines = [];
    this.errors = [];
  }

  async open(query) {
    this.page = await this.context.newPage();
    this.page.on('console', (m) => {
      if (m.type() === 'log') this.lines.push(m.text());
    });
    this.page.on('pageerror', (e) => this.errors.push(e.message));
    this.cdp = await this.context.newCDPSession(this.page);
    await this.page.goto(this.url + query);
    await this.page.waitForFunction(() => window.fretbloom && window.fretbloom.ticks() >= 0);
    return this;
  }

  async waitForLine(pattern, count = 1, timeout = 20000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if (this.lines.filter((l) => pattern.test(l)).length >= count) return;
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error(`fewer than ${count} trace lines matching ${pattern} within ${timeout} ms`);
  }

  // What the browser does when the child switches apps or tabs: the page hides, then shows.
  setHidden(hidden) {
    return this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible',
        configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  step(ticks) {
    return this.page.evaluate((n) => window.fretbloom.step(n), ticks);
  }

  // A finger at design point (x, y), y up, on the 1024 x 768 view.
  touch(type, x, y) {
    const touchPoints = type === 'touchEnd' || type === 'touchCancel' ? []
      : [{x: Number(x), y: 768 - Number(y), id: 1}];
    return this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async play(commands, shotsDir) {
    const ticks = (s) => Math.round(Number(s) * 60);
    for (const [name, ...a] of commands) {
      if (name === 'wait') {
        await this.step(ticks(a[0]));
      } else if (name === 'tap') {
        await this.touch('touchStart', a[0], a[1]);
        await this.step(1);
        await this.touch('touchEnd', a[0], a[1]);
      } else if (name === 'down' || name === 'move' || name === 'up' || name === 'cancel') {
        if (a.length > 2 && a[2] !== '0') throw new Error('the browser test plays one finger (id 0)');
        const type = {down: 'touchStart', move: 'touchMove', up: 'touchEnd', cancel: 'touchCancel'};
        await this.touch(type[name], a[0], a[1]);
      } else if (name === 'drag') {
        const n = ticks(a[4]);
        await this.touch('touchStart', a[0], a[1]);
        for (let k = 1; k <= n; ++k) {
          await this.step(1);
          const f = k / n;
          await this.touch('touchMove', Number(a[0]) + (a[2] - a[0]) * f, Number(a[1]) + (a[3] - a[1]) * f);
        }
        await this.touch('touchEnd', a[2], a[3]);
      } else if (name === 'key') {
        await this.page.keyboard.press('Escape');
      } else if (name === 'background' || name === 'foreground') {
        await this.setHidden(name === 'background');
      } else if (name === 'shot') {
        await this.page.screenshot({path: path.join(shotsDir, `${a[0]}.png`)});
      } else {
        throw new Error(`the browser test cannot play '${name}'`);
      }
    }
  }
}

async function main() {
  const o = options(process.argv.slice(2));
  const chromium = findChromium();
  if (!chromium) {
    const message = 'browser test: no chromium on PATH (tools/setup.sh installs Debian\'s chromium)';
    console.error(process.env.CI ? `FAIL ${message}` : `SKIPPED ${message}`);
    return process.env.CI ? 1 : 77;
  }
  if (!fs.existsSync(path.join(o.site, 'index.html'))) {
    console.error(`FAIL browser test: no page in ${o.site}; ./test builds it (tools/setup.sh fb_build_web)`);
    return 1;
  }
  let driver;
  try {
    ({chromium: driver} = await import('playwright-core'));
  } catch (e) {
    console.error(`FAIL browser test: playwright-core is not installed in ${here}/node_modules; ` +
      'tools/setup.sh installs it (npm ci)');
    return 1;
  }
  fs.rmSync(o.work, {recursive: true, force: true});
  const runnerShots = path.join(o.work, 'runner');
  const browserShots = path.join(o.work, 'browser');
  fs.mkdirSync(runnerShots, {recursive: true});
  fs.mkdirSync(browserShots, {recursive: true});

  const size = downloadSize(o.site);
  console.log(`figure download: ${size.files} files, ${(size.raw / 1048576).toFixed(2)} MB, ` +
    `${(size.gzip / 1048576).toFixed(2)} MB gzipped (budget 15 MB)`);
  check(size.gzip <= DOWNLOAD_BUDGET, 'the whole download fits in 15 MB gzipped');

  const script = fs.readFileSync(o.script, 'utf8');
  execFileSync(o.runner, ['--headless', '--script', o.script, '--trace', path.join(o.work, 'runner.trace'),
    '--shots', runnerShots, '--seed', '1', '--resources', o.resources]);
  const runnerTrace = fs.readFileSync(path.join(o.work, 'runner.trace'), 'utf8').split('\n');

  let {server, url} = await serve({root: o.site, port: 0});
  // A fresh profile each run (the work folder was just emptied).
  const context = await driver.launchPersistentContext(path.join(o.work, 'profile'), {
    executablePath: chromium, args: CHROMIUM_FLAGS, viewport: {width: 1024, height: 768},
    deviceScaleFactor: 1, hasTouch: true, isMobile: true});
  try {
    // 1. Real time, as a child would see it.
    const live = await new Page(context, url).open('?seed=1');
    await live.waitForLine(/ running MainScreen$/);
    const seen = await live.page.evaluate(() => window.fretbloom.seen);
    console.log(`figure time to the first screen: ${Math.round(seen.StartScreen)} ms after the page began to load`);
    console.log(`figure time to the title screen: ${Math.round(seen.MainScreen)} ms (the start screen lasts 5.1 s by design)`);
    check(await live.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)),
      'the service worker is ready');
    await live.page.close();

    // 2. Paused and stepped: the same ticks as the runner.
    const stepped = await new Page(context, url).open('?seed=1&paused');
    await stepped.play(parseScript(script), browserShots);
    const ours = comparable(stepped.lines);
    const theirs = comparable(runnerTrace);
    let first = 0;
    while (first < Math.max(ours.length, theirs.length) && ours[first] === theirs[first]) ++first;
    check(first === ours.length && first === theirs.length,
      `the page's trace matches the runner's line for line (${theirs.length} lines)` +
      (first < Math.max(ours.length, theirs.length) ? `; first difference at line ${first + 1}: ` +
        `page "${ours[first]}", runner "${theirs[first]}"` : ''));
    const entered = ours.filter((l) => / running /.test(l)).map((l) => l.split(' ')[2]);
    check(['StartScreen', 'MainScreen', 'NewLevelScreen', 'LevelScreen', 'Chords']
      .every((name) => entered.includes(name)), `the page went through ${entered.join(', ')}`);
    const last = ours.findLastIndex((l) => / running /.test(l));
    check(ours.slice(last).some((l) => / sound play /.test(l)) &&
      ours.some((l) => / host showMore$/.test(l)),
      'a control on the furthest screen played a sound, and the title\'s more-apps called the host');
    // Back from the background, the context resumes in its own time.
    await stepped.page.waitForFunction(() => window.fretbloom.audio().state === 'running', null,
      {timeout: 5000}).catch(() => {});
    const audio = await stepped.page.evaluate(() => window.fretbloom.audio());
    const files = new Set(ours.map((l) => / sound play "([^"]+)"/.exec(l)).filter(Boolean).map((m) => m[1]));
    const plays = ours.filter((l) => / sound play /.test(l)).length;
    // Screens decode their sounds ahead, so more files are decoded than played: each once.
    const decoded = new Set(audio.decoded.map((p) => p.replace(/^\/resources\//, '')));
    check(audio.unlocked && audio.state === 'running' && [...files].every((f) => decoded.has(f)) &&
      audio.decodes === audio.tried && plays > files.size,
      `Web Audio runs and decoded each of the ${files.size} files played once, for ${plays} ` +
      `plays (${JSON.stringify(audio)})`);
    check(['app background', 'sound pauseall', 'app foreground', 'sound resumeall']
      .every((w) => ours.some((l) => l.endsWith(' ' + w))), 'hiding the page is the background');
    for (const name of fs.readdirSync(runnerShots).filter((f) => f.endsWith('.png'))) {
      const a = decodePng(fs.readFileSync(path.join(runnerShots, name)));
      const b = decodePng(fs.readFileSync(path.join(browserShots, name)));
      const d = comparePictures(a, b, TOLERANCE.threshold);
      check(within(d), `shot ${name} matches the runner's: ${describe(d)}`);
    }
    // A phone short of memory takes the GL context away and gives it back later: the same
    // frame is drawn again, textures and all.
    const shotNow = async () => decodePng(await stepped.page.screenshot());
    await stepped.step(0);
    const beforeLoss = await shotNow();
    await stepped.page.evaluate(() => {
      const lose = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      lose.loseContext();
      return new Promise((r) => setTimeout(() => { lose.restoreContext(); setTimeout(r, 100); }, 100));
    });
    await stepped.step(0);
    const restored = comparePictures(beforeLoss, await shotNow(), TOLERANCE.threshold);
    check(stepped.lines.some((l) => / note web: the drawing context is back$/.test(l)) &&
      restored.offShare === 0 && restored.meanDiff < 0.01,
      `a lost drawing context comes back with the same picture: ${describe(restored)}`);
    const stored = await stepped.page.evaluate(() => localStorage.getItem('fretbloom.store'));
    check(/\nb rectads [01]\n/.test(stored || ''), 'the store lives in localStorage');
    check(stepped.errors.length === 0, `no page errors (${stepped.errors.join('; ')})`);
    await stepped.page.close();

    // 3. A write the browser refuses keeps the old text; the back gesture ends the game.
    const ending = await new Page(context, url).open('?seed=1&paused');
    // An empty store, then the origin's storage filled to the last character: the game's
    // next flush (the title screen's set-up) needs more room than there is.
    const before = await ending.page.evaluate(() => {
      const old = 'fretbloom-store 1\nend 0\n';
      localStorage.setItem('fretbloom.store', old);
      let n = 0;
      for (let size = 1 << 20; size >= 1; size >>= 2) {
        const chunk = 'x'.repeat(size);
        for (;;) {
          try {
            localStorage.setItem(`filler${n}`, chunk);
            ++n;
          } catch (e) {
            break;
          }
        }
      }
      window.fillers = n;
      return old;
    });
    // A sound that cannot be decoded is silence and one line, and the game goes on.
    await ending.page.evaluate(() => Module.FS.writeFile('/resources/buttons.mp3', 'not a sound'));
    await ending.step(6 * 60);
    await ending.waitForLine(/ note store: could not save; the previous values stay$/);
    const after = await ending.page.evaluate(() => {
      const text = localStorage.getItem('fretbloom.store');
      for (let i = 0; i < window.fillers; ++i) localStorage.removeItem(`filler${i}`);
      return text;
    });
    check(before !== null && after === before, 'a refused write leaves the stored text as it was');
    // Turned to another shape, the page fills the window and touches still land: the
    // more-apps button, twice, at its place in the new window.
    await ending.page.setViewportSize({width: 1280, height: 720});
    await ending.page.waitForFunction(() => Module.canvas.width === 1280, null, {timeout: 5000})
      .catch(() => {});
    const canvas = await ending.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 1280 && canvas[1] === 720, `the canvas follows the window (${canvas})`);
    for (let i = 0; i < 2; ++i) {
      await ending.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart',
        touchPoints: [{x: 980 * 1280 / 1024, y: (768 - 639) * 720 / 768, id: 1}]});
      await ending.step(1);
      await ending.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await ending.step(60);
    }
    await ending.waitForLine(/ sound play "buttons\.mp3" /, 2);
    await ending.waitForLine(/ note sound: cannot decode "\/resources\/buttons\.mp3"; silent$/);
    check(ending.lines.filter((l) => / cannot decode /.test(l)).length === 1 &&
      ending.lines.filter((l) => / host showMore$/.test(l)).length === 2,
      'a sound that cannot be decoded is one line and silence, and the game goes on');
    await ending.page.goBack({waitUntil: 'commit'}).catch(() => {});
    await ending.step(1);
    await ending.waitForLine(/ end$/);
    await ending.page.waitForSelector('#ended', {state: 'visible'});
    await ending.page.screenshot({path: path.join(browserShots, 'ended.png')});
    check(true, 'the back gesture on the title screen ends the game and the page offers to play again');
    const lines = ending.lines.length;
    await ending.step(60);
    check(ending.lines.length === lines, 'nothing runs after the game has ended');
    // What the host side stored is read at the next start: the screen squeezed to its top half.
    await ending.page.evaluate(() => localStorage.setItem('fretbloom.store',
      'fretbloom-store 1\nf scaleRate 0.5\nb viewScale 1\nend 2\n'));
    await Promise.all([ending.page.waitForEvent('load'), ending.page.tap('#again')]);
    await ending.waitForLine(/ running StartScreen$/, 2);
    check(await ending.page.isHidden('#ended'), 'playing again starts the game afresh');
    await ending.step(1);
    const squeezed = decodePng(await ending.page.screenshot());
    const at = (x, y) => [...squeezed.rgba.subarray((y * squeezed.width + x) * 4, (y * squeezed.width + x) * 4 + 3)];
    check(at(640, 700).every((c) => c === 0) && at(640, 100).some((c) => c > 0),
      `a store written before is read at the start (${at(640, 100)} above, ${at(640, 700)} below)`);
    // Torn in the middle of a value: the next start must use the defaults, and say so.
    await ending.page.evaluate(() => localStorage.setItem('fretbloom.store',
      'fretbloom-store 1\nb viewScale 1\nf scaleRa'));
    await ending.page.close();

    // 4. Offline, with nothing to fetch from: the cached page plays.
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    server = null;
    await context.setOffline(true);
    const offline = await new Page(context, url).open('?seed=1&paused');
    await offline.play(parseScript(script).slice(0, 2), browserShots);  // up to "shot rest"
    const d = comparePictures(decodePng(fs.readFileSync(path.join(browserShots, 'rest.png'))),
      decodePng(fs.readFileSync(path.join(runnerShots, 'rest.png'))), TOLERANCE.threshold);
    check(offline.lines.some((l) => / running MainScreen$/.test(l)) && within(d),
      `offline, a reload shows the title screen again: ${describe(d)} against the runner's shot`);
    check(offline.lines.filter((l) => / note store text is unreadable; using defaults$/.test(l))
      .length === 1, 'a torn store text is one line, and the defaults');
  } finally {
    await context.close();
    if (server) server.close();
  }

  // 5. A first visit whose data file never arrives: the page offers to try again.
  ({server} = await serve({root: o.site, port: 0}));
  const fresh = await driver.launchPersistentContext(path.join(o.work, 'profile-cut'), {
    executablePath: chromium, args: CHROMIUM_FLAGS, viewport: {width: 1024, height: 768},
    serviceWorkers: 'block'});
  try {
    const page = await fresh.newPage();
    await page.route('**/fretbloom.data', (r) => r.abort());
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const offered = await page.waitForSelector('#ended', {state: 'visible', timeout: 20000})
      .then(() => true, () => false);
    check(offered, 'a page whose files do not all arrive offers to try again');
  } finally {
    await fresh.close();
    server.close();
  }
  console.log(failures.length === 0 ? 'browser test: all checks hold'
    : `browser test: ${failures.length} check(s) failed`);
  return failures.length === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`FAIL browser test: ${e.stack || e}`);
  process.exit(1);
});
