// The browser build's figures: page weight, navigation to the first frame and the frame time of
// the busiest level in headless Chromium under SwiftShader on an emulated phone, and a headless
// autoplay run's simulated frames per second under node against the native program.
// Usage: node bench/web/figures.js [build-web] [build/orbkart]
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, phonePage} = require('../../tests/web/browser');

const root = path.resolve(process.argv[2] || 'build-web');
const nativeProgram = path.resolve(process.argv[3] || 'build/orbkart');

const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

function pageWeight() {
  let raw = 0;
  let gzipped = 0;
  for (const name of ['orbkart.wasm', 'orbkart.js', 'orbkart.data']) {
    const bytes = fs.readFileSync(path.join(root, name));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    console.log(`${name}: ${kb(bytes.length)} raw, ${kb(packed)} gzipped`);
    raw += bytes.length;
    gzipped += packed;
  }
  console.log(`page weight: ${kb(raw)} raw, ${kb(gzipped)} gzipped`);
}

// Times every animation frame callback of the page: when it came and how long it ran.
function recordFrames() {
  window.orbkartFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    window.orbkartFrames.push({start, end: performance.now()});
  });
}

async function firstFrames(browser, url, loads) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const {page} = await phonePage(browser);
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(url);
    await page.waitForFunction(() => window.orbkartFrames && window.orbkartFrames.length > 0,
                               {timeout: 60000});
    times.push(await page.evaluate(() => window.orbkartFrames[0].end));
    await page.close();
  }
  return times;
}

async function busiestLevelFrames(browser, url, seconds) {
  const {page, waitFor} = await phonePage(browser);
  await page.evaluateOnNewDocument(recordFrames);
  await page.goto(url);
  await waitFor((e) => e.ev === 'state' && e.to === 'Play', 60000, 'play');
  const from = await page.evaluate(() => window.orbkartFrames.length);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const frames = await page.evaluate((n) => window.orbkartFrames.slice(n), from);
  await page.close();
  const intervals = frames.slice(1).map((f, i) => f.start - frames[i].start);
  const work = frames.map((f) => f.end - f.start);
  return {intervals, work};
}

async function browserFigures() {
  const server = await serve(root);
  const browser = await launch();
  try {
    const navigation = await firstFrames(browser, server.url + 'index.html', 5);
    console.log(`navigation to first frame: first load ${navigation[0].toFixed(0)} ms, median ` +
                `of 5 ${median(navigation).toFixed(0)} ms`);
    const busiest = await busiestLevelFrames(
        browser, server.url + 'index.html?seed=3&autoplay&trace=-&set=int:level=5', 20);
    console.log(`level 5 under SwiftShader at 720 x 1280: frame every ` +
                `${median(busiest.intervals).toFixed(1)} ms median, ` +
                `${percentile(busiest.intervals, 0.9).toFixed(1)} ms 90th percentile; the ` +
                `game's own work ${median(busiest.work).toFixed(1)} ms median a frame`);
  } finally {
    await browser.close();
    await server.close();
  }
}

function timedRun(program, args, options) {
  const started = process.hrtime.bigint();
  const out = execFileSync(program, args, {encoding: 'utf8', maxBuffer: 64 << 20,
    stdio: ['ignore', 'pipe', 'ignore'], ...options});
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const frames = out.split('\n').filter((l) => l.includes('"ev":"summary"'))
                     .reduce((sum, line) => sum + JSON.parse(line).frames, 0);
  return {frames, seconds};
}

// Simulated frames per second of play alone: one run's start-up and first run are taken off
// five runs' time and frames.
function framesPerSecond(run) {
  const one = run(['--runs', '1']);
  const five = run(['--runs', '5']);
  return {frames: five.frames - one.frames, seconds: five.seconds - one.seconds,
          fps: (five.frames - one.frames) / (five.seconds - one.seconds)};
}

function headlessFigures() {
  const args = ['--headless', '--autoplay', '--seed', '3'];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbkart-figures-'));
  let saves = 0;
  const native = framesPerSecond((runs) => timedRun(
      nativeProgram, [...args, ...runs, '--save', path.join(dir, `${++saves}.db`)], {}));
  fs.rmSync(dir, {recursive: true, force: true});
  const web = framesPerSecond((runs) => timedRun(
      process.execPath,
      ['--no-experimental-fetch', path.join(root, 'orbkart.js'), ...args, ...runs], {cwd: root}));
  for (const [name, r] of [['native', native], ['node', web]]) {
    console.log(`headless autoplay, runs 2 to 5 (${r.frames} frames), ${name}: ` +
                `${r.seconds.toFixed(2)} s, ${r.fps.toFixed(0)} simulated frames per second`);
  }
  console.log(`node runs at ${(web.fps / native.fps).toFixed(2)} of the native speed`);
}

(async () => {
  pageWeight();
  headlessFigures();
  await browserFigures();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
