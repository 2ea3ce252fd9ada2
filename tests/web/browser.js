// What the browser tests and the web figures share: a static server for the built page and a
// headless Chromium (the system's, on PATH or named by $CHROMIUM) drawing WebGL with SwiftShader
// on an emulated phone.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};

// Serves `root` on 127.0.0.1 at a free port; resolves to {url, close}.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium on PATH: install it (scripts/install-deps.sh) or set CHROMIUM');
}

function launch() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox; nobody else needs this.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'orbkart-chromium-')),
  });
}

const PHONE = {
  viewport: {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/130.0 Mobile Safari/537.36',
};

// A page on the emulated phone whose console trace lines are collected as objects in `events`
// (`arrivals` maps each to the Date.now() it reached the test at);
// `waitFor(test, ms, what, from)` resolves with the first event from index `from` on (seen or
// coming) that passes the test.
async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  const events = [];
  const arrivals = new Map();
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    if (!text.startsWith('{')) return;
    let event;
    try {
      event = JSON.parse(text);
    } catch (error) {
      return;
    }
    events.push(event);
    arrivals.set(event, Date.now());
    for (const waiter of waiters.slice()) {
      if (waiter.test(event)) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.resolve(event);
      }
    }
  });
  page.on('pageerror', (error) => events.push({ev: 'pageerror', text: String(error)}));
  const waitFor = (test, ms, what, from = 0) => {
    const seen = events.slice(from).find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      // A pending timer would keep node running after the tests end.
      const waiter = {test, resolve: (event) => {
        clearTimeout(timer);
        resolve(event);
      }};
      waiters.push(waiter);
      const timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(waiter), 1);
        const errors = events.filter((e) => e.ev === 'pageerror').map((e) => e.text);
        reject(new Error(`no ${what} within ${ms} ms` + (errors.length ? `: ${errors}` : '')));
      }, ms);
    });
  };
  return {page, events, arrivals, waitFor};
}

module.exports = {serve, launch, phonePage, PHONE};
