// A small driver of headless Chromium through its own DevTools pipe
// (--remote-debugging-pipe: JSON messages on descriptors 3 and 4, each ended
// by a zero byte). Node's standard library only: no packages to install.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const CHROMIUM = process.env.VORN_CHROMIUM || '/usr/bin/chromium';

// Starts the browser with a fresh profile; resolves to a session on its one page.
async function launch({ width = 1280, height = 900, downloads } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-chromium-'));
  const args = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--mute-audio', '--hide-scrollbars',
    '--force-device-scale-factor=1', `--window-size=${width},${height}`,
    `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
  ];
  const child = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];
  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let buffer = Buffer.alloc(0);
  fromBrowser.on('data', (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    let end;
    while ((end = buffer.indexOf(0)) >= 0) {
      const msg = JSON.parse(buffer.subarray(0, end).toString('utf8'));
      buffer = buffer.subarray(end + 1);
      if (msg.id && waiting.has(msg.id)) {
        const { resolve, reject, method } = waiting.get(msg.id);
        waiting.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`)); else resolve(msg.result);
      } else if (msg.method) {
        for (const l of listeners.slice()) l(msg);
      }
    }
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  function send(method, params = {}, sessionId) {
    const id = nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    toBrowser.write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
  }
  function on(filter) {
    return new Promise((resolve) => {
      const l = (msg) => { if (filter(msg)) { listeners.splice(listeners.indexOf(l), 1); resolve(msg); } };
      listeners.push(l);
    });
  }

  const { targetInfos } = await send('Target.getTargets');
  const first = await pageSession(targetInfos.find((t) => t.type === 'page').targetId);
  if (downloads)
    await send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  // Another tab of the same browser (its storage and locks shared with the
  // first): a session of its own, closed by closeTab().
  first.newTab = async () => {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const tab = await pageSession(targetId);
    tab.closeTab = async () => {
      const gone = on((m) => m.method === 'Target.detachedFromTarget' && m.params.sessionId === tab.sessionId);
      await send('Target.closeTarget', { targetId });
      await gone;
    };
    return tab;
  };
  first.close = async () => {
    try { await send('Browser.close'); } catch (e) { child.kill(); }
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    if (child.exitCode === null) child.kill('SIGKILL');
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return first;

  async function pageSession(targetId) {
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const s = (method, params) => send(method, params, sessionId);
    await s('Page.enable');
    await s('Runtime.enable');
    const consoleLines = [];
    listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.exceptionThrown') consoleLines.push(`exception: ${JSON.stringify(msg.params.exceptionDetails)}`);
      if (msg.method === 'Runtime.consoleAPICalled')
        consoleLines.push(`${msg.params.type}: ${msg.params.args.map((a) => a.value).join(' ')}`);
    });
    // Every request the page makes, so a test can see that none leaves the file.
    await s('Network.enable');
    const requests = [];
    listeners.push((msg) => {
      if (msg.sessionId === sessionId && msg.method === 'Network.requestWillBeSent') requests.push(msg.params.request.url);
    });
    // Leaving a page with unsaved changes asks; the tests leave anyway.
    listeners.push((msg) => {
      if (msg.sessionId === sessionId && msg.method === 'Page.javascriptDialogOpening')
        s('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
    });
    await s('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });

    const session = {
      sessionId,
      send: s,
      on,
      requests,
      consoleLines,
      stderr: () => stderr,
      async goto(url) {
        const loaded = on((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired');
        await s('Page.navigate', { url });
        await loaded;
      },
      async eval(expression) {
        const r = await s('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
        if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
        return r.result.value;
      },
      async waitFor(expression, timeoutMs = 10000) {
        const until = Date.now() + timeoutMs;
        for (;;) {
          const v = await session.eval(expression);
          if (v) return v;
          if (Date.now() > until) throw new Error(`timed out waiting for ${expression}`);
          await new Promise((r) => setTimeout(r, 20));
        }
      },
      // Gives a file input the files, as a user choosing them would.
      async setFiles(selector, files) {
        const { root } = await s('DOM.getDocument', {});
        const { nodeId } = await s('DOM.querySelector', { nodeId: root.nodeId, selector });
        await s('DOM.setFileInputFiles', { nodeId, files });
      },
      async mouse(type, x, y, { button = 'left', buttons, modifiers = 0, clickCount = 1 } = {}) {
        const b = buttons !== undefined ? buttons : (type === 'mouseReleased' || button === 'none' ? 0 : 1);
        await s('Input.dispatchMouseEvent', { type, x, y, button, buttons: b, modifiers, clickCount });
      },
      async key(key, code, keyCode, modifiers = 0) {
        for (const type of ['rawKeyDown', 'keyUp'])
          await s('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, modifiers });
      },
      async click(selector) {
        const box = await session.eval(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
          return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
        await session.mouse('mouseMoved', box.x, box.y, { button: 'none' });
        await session.mouse('mousePressed', box.x, box.y);
        await session.mouse('mouseReleased', box.x, box.y);
      },
      async screenshot(file) {
        const { data } = await s('Page.captureScreenshot', { format: 'png' });
        fs.writeFileSync(file, Buffer.from(data, 'base64'));
      },
    };
    return session;
  }
}

module.exports = { launch };
