// The browser build in a real browser: Debian's Chromium, headless, driven by
// Playwright on a phone's viewport with touch. Serves build-web/app on
// loopback, then checks that the page boots to the first bomb, that a touch
// closes the instructions and a touch on a module reaches its Interact, that
// a reload keeps the level reached, that a new player's page asks for the
// privacy consent and goes on to the tutorial's first bomb once it is given,
// that the workshop's figures walk, and that the page logs no error.
// Screenshots of the first bomb, the instructions, the lobby and the workshop
// go to FW_WEB_SHOTS (default build-web/shots); boot and frame times are printed.
//
// Usage: node tests/web/page_test.mjs [build-web/app]
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(path.join(root, '.cache', 'web-deps', 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

const appDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'app'));
const shots = path.resolve(process.env.FW_WEB_SHOTS || path.join(root, 'build-web', 'shots'));
const browserPath = process.env.FW_CHROMIUM || '/usr/bin/chromium';
const bootTimeout = Number(process.env.FW_WEB_BOOT_TIMEOUT || 180) * 1000;
mkdirSync(shots, { recursive: true });

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// The server prints its address on its first line.
function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), '--port', '0', '--dir', appDir], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve({ child, url: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`the server stopped (exit ${code})`)));
  });
}

// A quick tap: the finger lifts 60 ms after it lands, by the events' own
// times (the game judges a tap by them, however long the page's frames take
// meanwhile).
async function touch(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  const landed = Date.now() / 1000;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }], timestamp: landed });
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [], timestamp: landed + 0.06 });
  await cdp.detach();
}

const state = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._fw_state())));

async function waitFor(page, what, test, timeout = 30000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    last = await state(page).catch(() => null);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

async function storageSettled(page) {
  await page.waitForFunction(() => Module.fwStorageSettled() && Module.fwStorage.done > 0, null, { timeout: 20000 });
}

// A page on the phone, with every error it logs collected.
async function phonePage(browser, errors) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    else if (process.env.FW_WEB_VERBOSE) console.log(`  page: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page };
}

async function boot(page, url, what, test) {
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._fw_state, null, {
    timeout: bootTimeout,
  });
  return waitFor(page, what, test, bootTimeout);
}
const bootToBomb = (page, url) => boot(page, url, 'the first bomb', (s) => s.state === 'Ready' && s.firstBombMs > 0);

// No GPU here. Chromium's own choice, its SwiftShader, draws a frame of the
// page several times slower than the desktop's Mesa llvmpipe; ANGLE over the
// system's GL (Mesa through EGL) draws with llvmpipe as the window does.
// SwiftShader remains where the system's GL gives no WebGL 2.
const launchers = [
  ['system GL', ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist']],
  ['SwiftShader', ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist']],
];
async function launch() {
  for (const [name, args] of launchers) {
    const b = await chromium.launch({ executablePath: browserPath, headless: true, args });
    const page = await b.newPage();
    const ok = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
    await page.close();
    if (ok) return { browser: b, launcher: name };
    console.log(`     ${name}: no WebGL 2; trying the next`);
    await b.close();
  }
  throw new Error('no launch of Chromium gives WebGL 2');
}
const { browser, launcher } = await launch();
console.log(`     WebGL 2 through ${launcher}`);
const { child: server, url } = await serve();
const figures = {};
try {
  const errors = [];
  const { context, page } = await phonePage(browser, errors);

  // A new player started at level 3 (index 2: a bomb at once, no workshop yet);
  // seed 7 picks the bomb the window's frame benchmark draws.
  const start = `${url}?level=3&accept-consent&skip-tutorial&seed=7`;
  let s = await bootToBomb(page, start);
  figures.firstBombMs = Math.round(s.firstBombMs);
  check('the page boots to the first bomb', s.state === 'Ready', `${figures.firstBombMs} ms`);
  // In device pixels (1170x2532 at 3x); a software rasteriser draws at one
  // pixel per CSS pixel (390x844), scaled up by the page.
  const ratio = s.canvas.dpr;
  check('the canvas fills the phone screen', (ratio === 3 || ratio === 1) &&
    s.canvas.width === 390 * ratio && s.canvas.height === 844 * ratio,
    `${s.canvas.width}x${s.canvas.height} at ${ratio}x (${s.renderer || 'renderer not reported'})`);
  check('the level asked for is the level played', s.level === 2, `level index ${s.level}`);
  await page.waitForTimeout(1500);  // the bomb's entrance
  await page.screenshot({ path: path.join(shots, 'instructions.png') });

  s = await state(page);
  if (check('the instructions show over the first bomb', s.instructions !== null)) {
    await touch(page, s.instructions.x, s.instructions.y);
    s = await waitFor(page, 'the instructions to close', (t) => t.instructions === null, 10000);
    check('a touch closes the instructions', s.instructions === null);
  }
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, 'first-bomb.png') });
  // Without a GPU the canvas is not multisampled, so the still room is
  // copied under each frame instead of drawn again.
  if (/SwiftShader|llvmpipe/.test(s.renderer)) {
    s = await waitFor(page, 'the still room from its copy', (t) => t.draw && t.draw.backdropReused, 5000).catch(() => s);
    // A lit point of the pegboard's frame, read right after a frame is drawn:
    // the copy must be on the canvas, not taken and lost.
    const room = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      const gl = Module.canvas.getContext('webgl2');
      const px = new Uint8Array(4);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.readPixels(Math.round(gl.drawingBufferWidth * 0.26), Math.round(gl.drawingBufferHeight * 0.83), 1, 1,
        gl.RGBA, gl.UNSIGNED_BYTE, px);
      resolve([...px]);
    })));
    check('a software page keeps the still room', s.canvas.samples === 0 && Boolean(s.draw && s.draw.backdropReused) &&
      Math.max(room[0], room[1], room[2]) > 60,
      `${s.canvas.samples} samples, last frame ${JSON.stringify(s.draw)}, the room's pixel ${room.slice(0, 3)}`);
  }

  // The first press on the bomb starts play; then a touch on a module's part.
  await touch(page, 195, 422);
  s = await waitFor(page, 'play', (t) => t.state === 'Play', 10000).catch((e) => (check('a touch starts play', false, e.message), null));
  if (s) {
    check('a touch starts play', true);
    s = await waitFor(page, 'a module in sight', (t) => t.modules.length > 0, 10000).catch(() => s);
    const target0 = s.modules[0];
    if (check('a module is in sight', s.modules.length > 0)) {
      // Modules take taps from the frame after play starts; a person's second
      // tap comes a moment after the first.
      await page.waitForTimeout(600);
      await page.screenshot({ path: path.join(shots, 'play.png') });
      s = await state(page);
      const before = s.interactions;
      const target = s.modules[0] || target0;
      // One tap: a slow frame under load must not lose it.
      await touch(page, target.x, target.y);
      s = await waitFor(page, 'the module to be touched', (t) => t.interactions > before, 5000).catch(() => s);
      check('a touch on a module reaches its Interact', s.interactions > before,
        `${target.module} / ${s.lastInteracted || 'nothing'}`);
      check('sound started with the first touch', s.audio === 'running', s.audio);
    }
  }

  // Frame times while the bomb is in play.
  await page.evaluate(() => Module._fw_reset_stats());
  const raf = await page.evaluate(() => new Promise((resolve) => {
    const t = [];
    const step = (now) => {
      t.push(now);
      if (t.length < 121) requestAnimationFrame(step);
      else resolve((t[t.length - 1] - t[0]) / (t.length - 1));
    };
    requestAnimationFrame(step);
  }));
  s = await state(page);
  figures.frameWorkMsAvg = Number(s.workMsAvg.toFixed(2));
  figures.frameWorkMsMax = Number(s.workMsMax.toFixed(2));
  figures.frameIntervalMs = Number(raf.toFixed(2));
  console.log(`     frame: ${figures.frameWorkMsAvg} ms of work on average (max ${figures.frameWorkMsMax}) ` +
    `over ${s.measuredFrames} frames, one animation frame every ${figures.frameIntervalMs} ms`);

  // Hidden pages pause; shown again they go on.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  s = await state(page);
  check('a hidden page pauses the game', s.paused === true);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  s = await state(page);
  check('a shown page goes on', s.paused === false);

  // The saved game survives a reload (without the start flags).
  await storageSettled(page);
  s = await bootToBomb(page, url);
  check('a reload keeps the level reached', s.level === 2, `level index ${s.level}`);
  await context.close();

  // A new player's first start: the privacy consent asks over the first
  // bomb; a touch on its Accept gives it, and the tutorial's bomb waits.
  {
    const p = await phonePage(browser, errors);
    s = await boot(p.page, url, 'the consent dialog', (t) => t.dialogYes !== null && t.frames > 10)
      .catch((e) => (check('a new player is asked for the consent', false, e.message), null));
    if (s) {
      check('a new player is asked for the consent', s.consent === false && s.level === 0);
      await p.page.waitForTimeout(600);  // the card's fade-in
      await p.page.screenshot({ path: path.join(shots, 'consent.png') });
      s = await state(p.page);
      let tries = 0;
      while (tries < 3 && !s.consent) {
        tries += 1;
        await touch(p.page, s.dialogYes.x, s.dialogYes.y);
        s = await waitFor(p.page, 'the consent', (t) => t.consent, 3000).catch(() => s);
      }
      check('a touch on Accept gives the consent and closes the dialog', s.consent && s.dialogYes === null,
        `${tries} ${tries === 1 ? 'tap' : 'taps'}`);
      check('the tutorial\'s first bomb is there', s.state === 'Ready' && s.level === 0 && s.tutorialStep === 0 &&
        s.instructions !== null, `state ${s.state}, level index ${s.level}, tutorial step ${s.tutorialStep}`);
    }
    await p.context.close();
  }

  // The lobby's menu and the workshop (with every figure the game hands
  // out), each on a fresh phone. (From level index 4 the start opens the
  // workshop, in the lobby's state.)
  for (const [name, query, test] of [
    ['lobby', '?preview=menu&accept-consent&skip-tutorial', (t) => t.state === 'Ready' && t.firstBombMs > 0],
    ['workshop', '?level=5&accept-consent&skip-tutorial&preview=characters',
      (t) => t.state === 'Menu' && t.level === 4 && t.characters.length > 0 && t.frames > 30]]) {
    const p = await phonePage(browser, errors);
    s = await boot(p.page, url + query, `the ${name}`, test).catch((e) => (check(`the ${name} boots`, false, e.message), null));
    if (s) {
      check(`the ${name} boots`, true);
      const before = s.characters;
      await p.page.waitForTimeout(name === 'workshop' ? 4000 : 2000);
      await p.page.screenshot({ path: path.join(shots, `${name}.png`) });
      if (name === 'workshop') {
        // Each figure stands a moment at its spots; over a few seconds at
        // least one of them is on its way.
        s = await state(p.page);
        const moved = s.characters.filter((c, i) => {
          const b = before[i];
          return b && b.name === c.name && Math.hypot(c.x - b.x, c.z - b.z) > 0.05;
        });
        check('the workshop\'s figures walk', moved.length > 0,
          `${moved.length} of ${s.characters.length} moved (${moved.map((c) => c.name).join(', ')})`);
      }
    }
    await p.context.close();
  }

  check('the page logs no error', errors.length === 0, errors.slice(0, 5).join(' | '));
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  await browser.close().catch(() => {});
  server.kill();
}
console.log(`web figures: ${JSON.stringify(figures)}`);
console.log(`screenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
