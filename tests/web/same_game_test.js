// The browser build plays the same game as the desktop: headless autoplay under node writes the
// same trace as the native program for the same seed, for a run of every level and for five runs
// in a row (scene reloads included). Log lines say which platform runs, so they are left out.
// Usage: node tests/web/same_game_test.js build/orbkart build-web
'use strict';
const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');

const nativeProgram = path.resolve(process.argv[2] || 'build/orbkart');
const webProgram = path.join(path.resolve(process.argv[3] || 'build-web'), 'orbkart.js');

function gameEvents(text) {
  return text.split('\n').filter((line) => line.startsWith('{') && !line.includes('"ev":"log"'));
}

function nativeTrace(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbkart-same-'));
  try {
    execFileSync(nativeProgram, [...args, '--save', path.join(dir, 'settings.db'), '--trace',
      path.join(dir, 'trace.jsonl')], {stdio: 'ignore'});
    return gameEvents(fs.readFileSync(path.join(dir, 'trace.jsonl'), 'utf8'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

function webTrace(args) {
  // This emscripten's loader takes node's fetch for a browser's and cannot fetch a file path,
  // and it looks for its data package in the working directory.
  const out = execFileSync(process.execPath, ['--no-experimental-fetch', webProgram, ...args,
    '--trace', '-'], {cwd: path.dirname(webProgram), encoding: 'utf8', maxBuffer: 64 << 20,
    stdio: ['ignore', 'pipe', 'ignore']});
  return gameEvents(out);
}

function assertSameTraces(args) {
  const native = nativeTrace(args);
  const web = webTrace(args);
  assert.ok(native.length > 100, `the native run wrote only ${native.length} events`);
  const first = native.findIndex((line, i) => line !== web[i]);
  assert.strictEqual(first === -1 && native.length === web.length, true,
                     `the traces part at event ${first}:\n native ${native[first]}\n web    ` +
                     `${web[first]}`);
}

const common = ['--headless', '--autoplay'];
for (const level of [1, 2, 3, 4, 5]) {
  test(`one run of level ${level}`, () => {
    assertSameTraces([...common, '--seed', '7', '--runs', '1', '--set', `int:level=${level}`]);
  });
}

// Seed 2 once took another gate in its second run, the scene reload having numbered the contact
// volumes otherwise.
for (const seed of [2, 3]) {
  test(`five runs in a row, seed ${seed}`, () => {
    assertSameTraces([...common, '--seed', String(seed), '--runs', '5']);
  });
}
