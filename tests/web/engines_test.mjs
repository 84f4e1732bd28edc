// The web page in the other two engines, headless, against the headless front
// end's pictures: Firefox over WebDriver BiDi (puppeteer-core, from the test
// lockfile, with Debian's firefox-esr) and WebKitGTK through WebKitWebDriver
// (Debian's MiniBrowser, on the X display it is given). In each: the opening
// picture, frame 3 while Space is held, the scene after release, and Esc's
// text screen, banner and status 0; served from 127.0.0.1 and, for the single
// file, from file://.
//
// usage: node engines_test.mjs firefox|webkit PORTRAIT_BINARY WEB_DIR NODE_MODULES

import {spawn, spawnSync} from 'node:child_process';
import {readFileSync, mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {fileURLToPath, pathToFileURL} from 'node:url';

const [engine, portrait, webDir, nodeModules] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const canvasRgb = readFileSync(path.join(here, 'canvas_rgb.js'), 'utf8');

function referencePictures() {
  const folder = mkdtempSync(path.join(tmpdir(), 'portrait-engines-'));
  try {
    const run = spawnSync('/usr/bin/python3', [path.join(here, 'reference_run.py'), portrait, folder],
                          {stdio: ['ignore', 'inherit', 'inherit']});
    assert.equal(run.status, 0, 'reference_run.py failed');
    const read = (role) => readFileSync(path.join(folder, role + '.rgb'));
    return {opening: read('opening'), 'frame 3': read('frame-3'), restored: read('restored'),
            'text screen': read('text-screen'), stdout: readFileSync(path.join(folder, 'stdout.txt'), 'utf8')};
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// Firefox through puppeteer: its keys by their WebDriver key values.
async function firefox() {
  const {default: puppeteer} = await import(
    pathToFileURL(path.join(nodeModules, 'puppeteer-core', 'lib', 'esm', 'puppeteer', 'puppeteer-core.js')));
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true});
  const keys = {Space: ' ', Escape: 'Escape'};
  return {
    async open(url) {
      const page = await browser.newPage();
      await page.goto(url);
      return {
        evaluate: (expression) => page.evaluate(expression),
        key: (code, down) => (down ? page.keyboard.down(keys[code]) : page.keyboard.up(keys[code])),
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

// WebKitGTK through its WebDriver, spoken over HTTP.
async function webkit() {
  // It cannot take a port of the system's choosing: take one free a moment ago.
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const {port: free} = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const driver = spawn('/usr/bin/WebKitWebDriver', ['--port=' + port], {stdio: ['ignore', 'ignore', 'inherit']});
  const exited = new Promise((resolve) => driver.on('exit', resolve));
  async function call(method, route, body) {
    const response = await fetch(`http://127.0.0.1:${port}${route}`, {
      method, headers: {'Content-Type': 'application/json'}, body: body === undefined ? undefined : JSON.stringify(body)});
    const reply = await response.json();
    if (!response.ok) {
      throw new Error(`${method} ${route}: ${JSON.stringify(reply.value)}`);
    }
    return reply.value;
  }
  await waitFor('WebKitWebDriver to listen', () => Promise.race([
    call('GET', '/status').then((status) => status.ready, () => false),
    exited.then(() => assert.fail('WebKitWebDriver ended')),
  ]));
  const keys = {Space: '\uE00D', Escape: '\uE00C'};
  return {
    async open(url) {
      const session = await call('POST', '/session', {capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {
        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation']}}}});
      const id = session.sessionId;
      await call('POST', `/session/${id}/url`, {url});
      return {
        evaluate: (expression) => call('POST', `/session/${id}/execute/sync`, {script: `return (${expression});`, args: []}),
        key: (code, down) => call('POST', `/session/${id}/actions`, {actions: [
          {type: 'key', id: 'keyboard', actions: [{type: down ? 'keyDown' : 'keyUp', value: keys[code]}]}]}),
        close: () => call('DELETE', `/session/${id}`),
      };
    },
    async close() {
      driver.kill();
    },
  };
}

function serve(folder) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = createServer((request, response) => {
    const name = path.join(folder, path.normalize(new URL(request.url, 'http://x').pathname));
    try {
      const body = readFileSync(name);
      response.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function waitFor(what, check) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const value = await check();
    if (value) {
      return value;
    }
    assert.ok(Date.now() < deadline, 'timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

let browser;
let server;
let reference;

before(async () => {
  reference = referencePictures();
  server = await serve(webDir);
  browser = await (engine === 'firefox' ? firefox() : webkit());
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function showsPicture(page, role, prefix) {
  const expected = reference[role].subarray(0, prefix);
  await waitFor('the canvas to show ' + role, async () => {
    const encoded = await page.evaluate(canvasRgb);
    return encoded !== null && Buffer.from(encoded, 'base64').subarray(0, prefix).equals(expected);
  });
}

async function playAndEnd(url) {
  const page = await browser.open(url);
  try {
    await showsPicture(page, 'opening');
    await page.key('Space', true);
    await showsPicture(page, 'frame 3');
    await page.key('Space', false);
    // Esc only once the scene is back: the program reads the port after the animation.
    await showsPicture(page, 'restored');
    await page.key('Escape', true);
    await page.key('Escape', false);
    const status = await waitFor('the exit status', () => page.evaluate("document.getElementById('status').textContent"));
    assert.equal(status, '0');
    assert.equal(await page.evaluate("document.getElementById('stdout').textContent"),
                 reference.stdout.replaceAll('\r\n', '\n'));
    // The banner's row of cells; the cursor below it blinks by the refresh.
    await showsPicture(page, 'text screen', 720 * 16 * 3);
    assert.deepEqual(await page.evaluate("[document.getElementById('screen').width, document.getElementById('screen').height]"),
                     [720, 400]);
  } finally {
    await page.close();
  }
}

test(`${engine}: served, Space plays to frame 3, release restores, Esc ends with the banner and status 0`, () =>
  playAndEnd(`http://127.0.0.1:${server.address().port}/index.html`));

test(`${engine}: the single file from file:// plays and ends the same`, () =>
  playAndEnd(pathToFileURL(path.join(path.resolve(webDir), 'portrait.html')).href));
