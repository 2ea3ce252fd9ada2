// The browser build on an emulated phone in headless Chromium: it loads, starts on a tap, steers
// by a finger, plays a run to the level-complete panel, keeps a save made just before the tab
// closed, shows its start screen as the layout places it, plays offline once visited, sets aside
// a saved value that does not read as its type, and applies whole a list of saved changes that a
// closed tab left half applied.
// Usage: node tests/web/browser_test.js [build-web]
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const {serve, launch, phonePage, PHONE} = require('./browser');

const root = path.resolve(process.argv[2] || 'build-web');
const screenshotPath = path.join(root, 'browser-test-start.png');
let server;
let browser;

test.before(async () => {
  server = await serve(root);
  browser = await launch();
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const isScene = (e) => e.ev === 'scene';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Counts the screenshot's pixels by colour in a page of its own (no image library needed).
async function pixelCensus(png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      const colours = new Set();
      // Rows across which the start control's green (0.15, 0.75, 0.35) runs almost edge to edge;
      // the grass and the small switches share its hue but never fill a row.
      let greenTop = -1;
      let greenBottom = -1;
      for (let y = 0; y < image.height; ++y) {
        let green = 0;
        for (let x = 0; x < image.width; ++x) {
          const i = 4 * (y * image.width + x);
          const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
          colours.add((r >> 5) << 6 | (g >> 5) << 3 | (b >> 5));
          if (Math.abs(r - 38) < 25 && Math.abs(g - 191) < 25 && Math.abs(b - 89) < 25) ++green;
        }
        if (green > image.width * 0.9) {
          if (greenTop < 0) greenTop = y;
          greenBottom = y;
        }
      }
      return {width: image.width, height: image.height, colours: colours.size, greenTop,
              greenBottom};
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

test('loads, starts on a tap and the kart follows a finger left and right', async () => {
  const {page, events, waitFor} = await phonePage(browser);
  await page.goto(server.url + 'index.html?seed=3&trace=-');
  const scene = await waitFor(isScene, 30000, 'scene load');
  assert.strictEqual(scene.name, 'Game');
  // A few frames in, the start screen is up.
  await page.waitForFunction(() => !document.getElementById('loading'), {timeout: 30000});
  await sleep(1500);
  const png = await page.screenshot();
  fs.writeFileSync(screenshotPath, png);
  const census = await pixelCensus(png);
  const {width, height} = census;
  assert.strictEqual(width, PHONE.viewport.width * PHONE.viewport.deviceScaleFactor);
  // Sky, road, kart, interface: a drawn scene, not a cleared screen.
  assert.ok(census.colours >= 20, `only ${census.colours} colours on screen`);
  // The start control spans the width near the bottom: 110 to 350 of 1920 reference pixels up
  // from the bottom edge (a little more while it pulses).
  assert.ok(census.greenTop > height * 0.78 && census.greenTop < height * 0.84,
            `start control top at ${census.greenTop} of ${height}`);
  assert.ok(census.greenBottom > height * 0.92 && census.greenBottom < height * 0.96,
            `start control bottom at ${census.greenBottom} of ${height}`);

  await page.touchscreen.tap(180, 563);
  await waitFor((e) => e.ev === 'state' && e.to === 'Play', 10000, 'play after the tap');
  // The tap's own lift comes with it.
  await waitFor((e) => e.ev === 'lift', 5000, 'lift of the tap');

  // Slow enough that a software-drawn frame sees every step.
  const drag = async (fromX, toX) => {
    await page.touchscreen.touchStart(fromX, 400);
    await sleep(150);
    for (let step = 1; step <= 10; ++step) {
      await page.touchscreen.touchMove(fromX + ((toX - fromX) * step) / 10, 400);
      await sleep(100);
    }
    await page.touchscreen.touchEnd();
  };
  const isLift = (e) => e.ev === 'lift';
  let from = events.length;
  await drag(180, 60);
  const left = await waitFor(isLift, 5000, 'lift after the left drag', from);
  assert.ok(left.x < -0.5, `kart at x ${left.x} after a drag to the left`);
  from = events.length;
  await drag(100, 340);
  const right = await waitFor(isLift, 5000, 'lift after the right drag', from);
  assert.ok(right.x > left.x + 1, `kart at x ${right.x} after a drag to the right`);
  await page.close();
});

test('autoplay wins a run, and a save survives the tab closed right after it', async () => {
  const first = await phonePage(browser);
  await first.page.goto(server.url + 'index.html?seed=3&trace=-&autoplay');
  await first.waitFor((e) => e.ev === 'state' && e.to === 'Play', 30000, 'play');
  const played = first.events.length;
  // A won run saves the next level, then shows the level-complete panel, in one frame.
  const save = await first.waitFor((e) => e.ev === 'save' && e.key === 'level', 180000,
                                   'save of the next level', played);
  await first.waitFor((e) => e.ev === 'state' && e.to === 'Win', 5000, 'level-complete panel',
                      played);
  await first.page.close();
  const sinceSave = Date.now() - first.arrivals.get(save);
  assert.ok(sinceSave < 100, `the tab closed ${sinceSave} ms after the save`);
  assert.strictEqual(save.value, 1);

  const again = await phonePage(browser);
  await again.page.goto(server.url + 'index.html?trace=-');
  const scene = await again.waitFor(isScene, 30000, 'scene load after reopening');
  assert.strictEqual(scene.level, '2');
  const stored = await again.page.evaluate(() => localStorage.getItem('orbkart/level'));
  assert.strictEqual(stored, 'int:1');
  await again.page.close();
});

test('once visited, the game loads with no network', async () => {
  const visit = await phonePage(browser);
  await visit.page.goto(server.url + 'index.html?trace=-');
  await visit.waitFor(isScene, 30000, 'scene load online');
  await visit.page.evaluate(() => navigator.serviceWorker.ready);
  await visit.page.close();

  const offline = await phonePage(browser);
  await offline.page.setOfflineMode(true);
  await offline.page.goto(server.url + 'index.html?trace=-');
  const scene = await offline.waitFor(isScene, 30000, 'scene load offline');
  assert.strictEqual(scene.name, 'Game');
  await offline.page.close();
});

test('a saved value that is not one of its type is kept aside and the default used', async () => {
  const setUp = await phonePage(browser);
  await setUp.page.goto(server.url + 'index.html?trace=-');
  await setUp.waitFor(isScene, 30000, 'scene load');
  await setUp.page.evaluate(() => localStorage.setItem('orbkart/Currency', 'float:nan'));
  await setUp.page.close();

  const {page, waitFor} = await phonePage(browser);
  await page.goto(server.url + 'index.html?trace=-');
  const warning = await waitFor((e) => e.ev === 'log' && e.level === 'warning' &&
                                    e.text.includes("'Currency'"), 30000, 'warning');
  assert.match(warning.text, /default is used/);
  await waitFor(isScene, 30000, 'scene load');
  const [aside, current] = await page.evaluate(
      () => [localStorage.getItem('orbkart/damaged/Currency'),
             localStorage.getItem('orbkart/Currency')]);
  assert.strictEqual(aside, 'float:nan');
  assert.notStrictEqual(current, 'float:nan');
  await page.close();
});

test('a list of changes a closed tab left half applied is applied whole at the next visit', async () => {
  const setUp = await phonePage(browser);
  await setUp.page.goto(server.url + 'index.html?trace=-');
  await setUp.waitFor(isScene, 30000, 'scene load');
  // As a purchase leaves it when the tab closes after its money, before its level and price.
  await setUp.page.evaluate(() => {
    localStorage.setItem('orbkart/pending/changes', JSON.stringify([
      {key: 'Currency', value: 'float:900'}, {key: 'IncRateLevel', value: 'int:1'},
      {key: 'IncRateCost', value: 'float:175'}]));
    localStorage.setItem('orbkart/Currency', 'float:900');
  });
  await setUp.page.close();

  const {page, waitFor} = await phonePage(browser);
  await page.goto(server.url + 'index.html?trace=-');
  await waitFor(isScene, 30000, 'scene load');
  const items = await page.evaluate(
      () => ['IncRateLevel', 'IncRateCost', 'pending/changes'].map(
          (key) => localStorage.getItem('orbkart/' + key)));
  assert.deepStrictEqual(items, ['int:1', 'float:175', null]);
  await page.close();
});
