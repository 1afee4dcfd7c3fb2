// The page in Firefox ESR, driven over WebDriver BiDi by puppeteer-core (the
// one npm package of the tests, pinned in package-lock.json and installed by
// npm ci): a link made by vorn-tac opens as a new document, is edited with
// the keys and saved by a real download, which holds the bytes of the same
// edit; a bad link says what vorn-tac says and opens nothing.
//   node firefox-test.js PAGE.html VORN-TAC
'use strict';

const assert = require('assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const fixtures = require('./fixtures.js');

const [pagePath, vornTac] = process.argv.slice(2).map((p) => path.resolve(p));
const FIREFOX = process.env.VORN_FIREFOX || '/usr/bin/firefox-esr';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-firefox-'));
const downloads = path.join(work, 'downloads');
fs.mkdirSync(downloads);
const pageUrl = 'file://' + pagePath;

const waitForFile = async (file, ms = 20000) => {
  const until = Date.now() + ms;
  // Firefox writes the download beside its final name, then renames it.
  while (!fs.existsSync(file) || fs.existsSync(file + '.part')) {
    if (Date.now() > until) throw new Error(`no download ${file}: ${fs.readdirSync(downloads)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return fs.readFileSync(file);
};

(async () => {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, protocol: 'webDriverBiDi',
    extraPrefsFirefox: {
      'browser.download.dir': downloads, 'browser.download.folderList': 2, 'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
    },
  });
  let failed = 0;
  const run = async (name, fn) => {
    try { await fn(); console.log(`ok - ${name}`); } catch (e) { failed++; console.log(`not ok - ${name}\n  ${e && e.stack || e}`); }
  };
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const shared = path.join(work, 'attack.tac');
    fs.writeFileSync(shared, fixtures.tactics(4));

    await run('a shared link opens, is edited with the keys and saved as a download', async () => {
      const link = execFileSync(vornTac, ['share', shared, '--page', pageUrl], { encoding: 'utf8' }).trim();
      await page.goto(link);
      await page.waitForFunction('window.vornPage && window.vornPage.doc.editor && window.vornPage.doc.name === "attack.tac"');
      await page.focus('#pbxRender');
      await page.keyboard.press('2');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.down('Control');
      await page.keyboard.press('s');
      await page.keyboard.up('Control');
      const saved = await waitForFile(path.join(downloads, 'attack.tac'));
      const expected = fs.readFileSync(shared);
      expected.writeInt16BE(expected.readInt16BE(0) + 1, 0);
      assert.ok(saved.equals(expected), 'the download differs from the same edit');
      assert.deepStrictEqual(errors, []);
    });

    await run('a bad link says what vorn-tac says and opens nothing', async () => {
      const bad = '#tac=y0jNyclXKM8vyklRBAA';
      const cli = spawnSync(vornTac, ['share', '--open', bad, '-o', path.join(work, 'x.tac')], { encoding: 'utf8' });
      await page.goto('about:blank');
      await page.goto(pageUrl + bad);
      await page.waitForFunction('!document.getElementById("dialog").hidden');
      const said = await page.$eval('#dialogText', (e) => e.textContent);
      assert.strictEqual(said, cli.stderr.trim().replace(/^vorn-tac: /, ''));
      assert.strictEqual(await page.evaluate('window.vornPage.doc.editor'), null);
    });
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
