// The page's frame in headless Chromium on a 390x844 phone viewport at 3x:
// boot to the first bomb, then over `FRAMES` animation frames with the bomb
// in view (instructions closed) the game's own work per frame (World::Frame
// with its GL calls, measured in the page) and the interval between
// animation frames (requestAnimationFrame stamps). Each launch variant is a
// set of Chromium flags; runs alternate between the variants so that the
// machine's load falls on all alike, and the medians are printed.
//
// Usage: node bench/web/page_frame.mjs [build-web/app] [runs]
//   FW_WEB_VARIANTS='{"name": ["--flag", ...], ...}' replaces the variants.
//   FW_WEB_SCENE=lobby|workshop measures the lobby's menu or the workshop
//   with its figures (as the browser test opens them) instead of the bomb.
//   FW_WEB_GL_CALLS=1 also counts the WebGL calls per animation frame, by
//   name (each one is checked by the browser and sent to its GPU process).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(path.join(root, '.cache', 'web-deps', 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

const appDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'app'));
const runs = Number(process.argv[3] || 3);
const frames = Number(process.env.FRAMES || 180);
// The browser test's launch (ANGLE over the system's GL: Mesa's llvmpipe,
// as the window draws) and Chromium's own software GL (SwiftShader).
const variants = process.env.FW_WEB_VARIANTS ? JSON.parse(process.env.FW_WEB_VARIANTS) : {
  'system GL': ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'],
  SwiftShader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
};

// Each scene's address and the state it is measured in.
const scenes = {
  bomb: ['level=3&accept-consent&skip-tutorial', (t) => t.state === 'Ready' && t.firstBombMs > 0 && t.instructions],
  lobby: ['preview=menu&accept-consent&skip-tutorial', (t) => t.state === 'Ready' && t.firstBombMs > 0],
  workshop: ['level=5&accept-consent&skip-tutorial&preview=characters',
    (t) => t.state === 'Menu' && t.characters.length > 0 && t.frames > 30],
};
const scene = process.env.FW_WEB_SCENE || 'bomb';
if (!scenes[scene]) throw new Error(`FW_WEB_SCENE is one of ${Object.keys(scenes).join(', ')}, not '${scene}'`);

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

const state = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._fw_state())));
async function waitFor(page, test, timeout) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await page.waitForTimeout(50);
  }
  throw new Error('timed out');
}

async function once(browser, url) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: Number(process.env.FW_WEB_DSF || 3), hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  if (process.env.FW_WEB_GL_CALLS) await page.addInitScript(countGlCalls);
  const t0 = Date.now();
  const [query, ready] = scenes[scene];
  await page.goto(`${url}?${query}&seed=7&mute`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._fw_state, null,
    { timeout: 120000 });
  let s = await waitFor(page, ready, 120000);
  const boot = Date.now() - t0;
  // A trial of the page's own style (FW_WEB_CSS), laid over index.html's.
  if (process.env.FW_WEB_CSS) await page.addStyleTag({ content: process.env.FW_WEB_CSS });
  await page.waitForTimeout(1500);
  if (scene === 'bomb') {
    const cdp = await context.newCDPSession(page);
    const { x, y } = s.instructions;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await page.waitForTimeout(30);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFor(page, (t) => t.instructions === null, 10000);
  }
  await page.waitForTimeout(1000);
  await page.evaluate(() => Module._fw_reset_stats());
  if (process.env.FW_WEB_GL_CALLS) await page.evaluate(() => window.fwGlCalls.clear());
  const interval = await page.evaluate((n) => new Promise((resolve) => {
    const t = [];
    const step = (now) => {
      t.push(now);
      if (t.length <= n) requestAnimationFrame(step);
      else {
        const d = t.slice(1).map((v, i) => v - t[i]).sort((a, b) => a - b);
        resolve({ mean: (t[t.length - 1] - t[0]) / n, median: d[d.length >> 1] });
      }
    };
    requestAnimationFrame(step);
  }), frames);
  s = await state(page);
  const glCalls = process.env.FW_WEB_GL_CALLS ? await page.evaluate(() => [...window.fwGlCalls]) : null;
  await context.close();
  return { boot, firstBombMs: s.firstBombMs, work: s.workMsAvg, workMax: s.workMsMax, interval: interval.mean,
    intervalMedian: interval.median, canvas: `${s.canvas.width}x${s.canvas.height}`, renderer: s.renderer, draw: s.draw,
    glCalls: glCalls && Object.fromEntries(glCalls.map(([k, v]) => [k, v / frames])) };
}

// Runs in the page before its scripts: every WebGL 2 call counted by name.
function countGlCalls() {
  const counts = new Map();
  window.fwGlCalls = counts;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== 'function' || name === 'constructor') continue;
    const f = d.value;
    proto[name] = function (...a) {
      counts.set(name, (counts.get(name) || 0) + 1);
      return f.apply(this, a);
    };
  }
}

const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
const { child: server, url } = await serve();
const results = Object.fromEntries(Object.keys(variants).map((k) => [k, []]));
try {
  for (let r = 0; r < runs; r++) {
    for (const [name, args] of Object.entries(variants)) {
      const browser = await chromium.launch({ executablePath: process.env.FW_CHROMIUM || '/usr/bin/chromium', headless: true, args });
      try {
        const m = await once(browser, url);
        results[name].push(m);
        console.log(`${name} #${r + 1}: work ${m.work.toFixed(2)} ms (max ${m.workMax.toFixed(1)}), ` +
          `frame every ${m.interval.toFixed(2)} ms (median ${m.intervalMedian.toFixed(2)}), ` +
          `first bomb ${Math.round(m.firstBombMs)} ms, ${m.canvas} on ${m.renderer}, last frame ${JSON.stringify(m.draw)}`);
        if (m.glCalls) {
          const calls = Object.entries(m.glCalls).sort((a, b) => b[1] - a[1]);
          const total = calls.reduce((t, [, v]) => t + v, 0);
          console.log(`  WebGL calls a frame: ${total.toFixed(1)}: ` +
            calls.map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', '));
        }
      } catch (e) {
        console.log(`${name} #${r + 1}: ${e.message}`);
      } finally {
        await browser.close();
      }
    }
  }
} finally {
  server.kill();
}
for (const [name, list] of Object.entries(results)) {
  if (!list.length) continue;
  console.log(`${name}: median work ${median(list.map((m) => m.work)).toFixed(2)} ms, ` +
    `frame interval ${median(list.map((m) => m.interval)).toFixed(2)} ms, ` +
    `first bomb ${Math.round(median(list.map((m) => m.firstBombMs)))} ms (${list.length} runs)`);
}
