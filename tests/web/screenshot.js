// The README's picture of the browser edition: the page at 1280 x 900 with
// a disk image open and an entry in the editor.
//   node tests/web/screenshot.js PAGE.html OUT.png
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./cdp.js');
const fixtures = require('./fixtures.js');

(async () => {
  const [page, out] = process.argv.slice(2);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-shot-'));
  const image = path.join(work, 'disk1.adf');
  fs.writeFileSync(image, fixtures.image([
    { name: 'attac.tac', size: 6080 }, { name: 'defnd.tac', size: 6080 }, { name: 'wings.tac', size: 6080 },
    { name: 'press.tac', size: 6080 }]));
  const b = await launch({ width: 1280, height: 900 });
  try {
    await b.goto('file://' + path.resolve(page));
    await b.waitFor('document.body.dataset.ready === "true"');
    await b.setFiles('#fileInput', [image]);
    await b.waitFor('!document.getElementById("drawArea").hidden');
    await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = 6;
      l.dispatchEvent(new Event('change')); })()`);
    const r = await b.eval(`(() => { const z = window.vornPage.doc.editor.zones()[4];
      const c = document.getElementById('pbxRender').getBoundingClientRect(); const k = window.vornPage.viewScale();
      return { x: c.left + 1 + (z.left + 20) * k, y: c.top + 1 + (z.top + 20) * k }; })()`);
    await b.mouse('mouseMoved', r.x, r.y, { button: 'none' });
    await b.mouse('mousePressed', r.x, r.y);
    await b.mouse('mouseReleased', r.x, r.y);
    await b.mouse('mouseMoved', r.x + 40, r.y + 60, { button: 'none' });
    await new Promise((res) => setTimeout(res, 200));
    await b.screenshot(out);
  } finally {
    await b.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
