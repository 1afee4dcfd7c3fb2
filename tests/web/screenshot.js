// The README's pictures of the browser edition, the page at 1280 x 900 with a
// disk image open and an entry in the editor; "design": anchors pinned, the
// state filled, symmetric editing on and two players selected; "play": the
// ball dragged and the team on its way with its trails.
// With TAC, that tactics file is open in place of the image.
//   node tests/web/screenshot.js PAGE.html OUT.png [design|play] [TAC]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./cdp.js');
const fixtures = require('./fixtures.js');

(async () => {
  const [page, out, mode, tac] = process.argv.slice(2);
  const key2 = (b, k, code, keyCode, mods) => b.key(k, code, keyCode, mods);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-shot-'));
  const image = path.join(work, 'disk1.adf');
  fs.writeFileSync(image, fixtures.image([
    { name: 'attac.tac', size: 6080 }, { name: 'defnd.tac', size: 6080 }, { name: 'wings.tac', size: 6080 },
    { name: 'press.tac', size: 6080 }]));
  const b = await launch({ width: 1280, height: 900 });
  try {
    await b.goto('file://' + path.resolve(page));
    await b.waitFor('document.body.dataset.ready === "true"');
    await b.setFiles('#fileInput', [tac ? path.resolve(tac) : image]);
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
    if (mode) {
      await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = 0;
        l.dispatchEvent(new Event('change')); })()`);
      await b.eval('document.getElementById("pbxRender").focus()');
      const key = (k, code, keyCode, mods = 0) => b.key(k, code, keyCode, mods);
      // The four corners pinned, the state filled from them.
      for (const [k, n] of [['ArrowRight', 2], ['ArrowDown', 3]]) for (let i = 0; i < n; ++i) await key(k, k, 0, 2);
      await key('F8', 'F8', 119);
      for (const [k, n] of [['ArrowLeft', 2], ['ArrowUp', 3], ['ArrowRight', 2]]) {
        for (let i = 0; i < n; ++i) await key(k, k, 0, 2);
        await key('F8', 'F8', 119);
      }
      await key('F8', 'F8', 119, 8);
      await key('ArrowDown', 'ArrowDown', 0, 2);
      await key('F7', 'F7', 118);
    }
    const viewAt = (x, y) => b.eval(`(() => { const c = document.getElementById('pbxRender').getBoundingClientRect();
      const k = window.vornPage.viewScale(); return { x: c.left + 1 + ${x} * k, y: c.top + 1 + ${y} * k }; })()`);
    if (mode === 'design') {
      const c = await b.eval('window.vornPage.doc.editor.players().centres');
      for (const i of [1, 2]) {
        const p = await viewAt(c[2 * i], c[2 * i + 1]);
        await b.mouse('mousePressed', p.x, p.y, { modifiers: 2 });
        await b.mouse('mouseReleased', p.x, p.y, { modifiers: 2 });
      }
      // The 32-unit grid.
      await key2(b, 'g', 'KeyG', 71, 2);
      await key2(b, 'g', 'KeyG', 71, 2);
    }
    if (mode === 'play') {
      await b.key('p', 'KeyP', 80);
      const ball = await b.eval('window.vornPage.doc.editor.playScene().ball');
      const from = await viewAt(ball[0], ball[1]);
      const to = await viewAt(60, 60);
      await b.mouse('mousePressed', from.x, from.y);
      for (let i = 1; i <= 12; ++i) {
        await b.mouse('mouseMoved', from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
        await new Promise((res) => setTimeout(res, 16));
      }
      await b.mouse('mouseReleased', to.x, to.y);
      await new Promise((res) => setTimeout(res, 140));
    } else {
      await new Promise((res) => setTimeout(res, 200));
    }
    await b.screenshot(out);
  } finally {
    await b.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
