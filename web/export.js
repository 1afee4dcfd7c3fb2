// Export from the page: the play as an animated GIF made in the page (the
// core cuts the pictures and their delays as the tool's `animate` does, the
// canvas draws each, the bundled encoder writes them), and the pitch as a
// PNG picture, alone or every frame on a sheet. The page's menus call
// animatedGifDialog, picture and sheet.
'use strict';

const PageExport = (() => {
  // The view's six colours: each picture is put into them, as the desktop's
  // GIF is.
  const paletteOf = (C) => ['background', 'highlight', 'marking', 'border', 'disc', 'shirtNumber']
    .map((k) => C.colours[k]).map((v) => [(v >> 16) & 255, (v >> 8) & 255, v & 255]);

  function paintBall(ctx, C, x, y) {
    ctx.save();
    ctx.beginPath();
    ctx.arc(x, y, C.ballRadius, 0, 2 * Math.PI);
    ctx.fillStyle = PitchCanvas.rgb(C.colours.ball);
    ctx.fill();
    ctx.lineWidth = 1;
    ctx.strokeStyle = PitchCanvas.rgb(C.colours.ballRim);
    ctx.stroke();
    ctx.restore();
  }

  // One picture of the animation A onto ctx, in view pixels: the zone's
  // field drawn once (into fields, by zone), then the players and the ball.
  function paintPicture(ctx, C, A, p, fields) {
    let field = fields[p.zone];
    if (!field) {
      field = fields[p.zone] = document.createElement('canvas');
      field.width = ctx.canvas.width;
      field.height = ctx.canvas.height;
      const f = field.getContext('2d');
      f.setTransform(A.scale, 0, 0, A.scale, 0, 0);
      PitchCanvas.paintField(f, C, A.fields[p.zone]);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(field, 0, 0);
    ctx.setTransform(A.scale, 0, 0, A.scale, 0, 0);
    PitchCanvas.paintPlayers(ctx, C, { centres: p.centres, dottedRim: p.dottedRim, ghosts: null, marked: 0 });
    if (p.ball) paintBall(ctx, C, p.ball[0], p.ball[1]);
  }

  // The GIF's bytes for the editor's set and the choices ({state, path,
  // fps, speed, hold, scale, ball}); {error} when the choices make none.
  // Encode false draws and reads the pictures only (the benchmark's
  // baseline).
  function animatedGif(C, editor, choices, encode = true) {
    const A = editor.animation(choices);
    if (A.error !== undefined) return A;
    const w = A.width * A.scale, h = A.height * A.scale;
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    const palette = paletteOf(C);
    const gif = GifEnc.GIFEncoder();
    const fields = {};
    A.pictures.forEach((p, i) => {
      paintPicture(ctx, C, A, p, fields);
      const pixels = ctx.getImageData(0, 0, w, h).data;
      if (!encode) return;
      const index = GifEnc.applyPalette(pixels, palette);
      // The encoder takes milliseconds and writes hundredths; the palette
      // once, for the whole file; looping for ever.
      gif.writeFrame(index, w, h, { palette: i === 0 ? palette : undefined, delay: p.delay * 10, repeat: 0 });
    });
    gif.finish();
    return { bytes: gif.bytes(), pictures: A.pictures.length };
  }

  // "attack.tac" -> "attack.gif".
  const renamed = (name, ext) => (name || 'Untitled').replace(/\.[^.]*$/, '') + ext;

  function field(label, input) {
    const l = document.createElement('label');
    l.textContent = label;
    l.appendChild(input);
    return l;
  }
  function element(tag, props) {
    return Object.assign(document.createElement(tag), props);
  }

  // File -> Export -> Animated GIF...: the tool's choices, the state on show
  // and all its zones first; Export downloads NAME.gif. ctx: {C, editor,
  // name, stateNames, download(bytes, name)}.
  function animatedGifDialog(ctx) {
    return new Promise((resolve) => {
      const { C, editor } = ctx;
      const dlg = element('div', { id: 'gifDialog', role: 'dialog' });
      dlg.setAttribute('aria-modal', 'true');
      const box = element('form', { className: 'box', noValidate: true });
      box.appendChild(element('div', { className: 'caption', textContent: 'Export Animated GIF' }));
      const state = element('select', { id: 'gifState' });
      ctx.stateNames.forEach((n, i) => state.add(new Option(n, String(i))));
      state.selectedIndex = Math.max(0, editor.state().state);
      const path = element('input', { id: 'gifPath', type: 'text', autocomplete: 'off', spellcheck: false,
        title: 'The zones the ball is played through, in order, separated by commas' });
      const fps = element('select', { id: 'gifFps' });
      for (const f of [10, 20, 25, 50]) fps.add(new Option(String(f), String(f), f === 25, f === 25));
      const speed = element('input', { id: 'gifSpeed', type: 'number', min: 10, max: 10000, step: 1, value: 400 });
      const hold = element('input', { id: 'gifHold', type: 'text', value: '0.5', inputMode: 'decimal',
        title: 'Seconds the ball rests on each zone of the path' });
      const scale = element('input', { id: 'gifScale', type: 'number', min: 1, max: 16, step: 1, value: 1 });
      const ball = element('input', { id: 'gifBall', type: 'checkbox', checked: true });
      const summary = element('p', { id: 'gifSummary' });
      const grid = element('div', { className: 'fields' });
      grid.append(field('State', state), field('Path (zones)', path), field('Pictures a second', fps),
        field('Speed (pitch units a second)', speed), field('Hold (seconds)', hold), field('Scale', scale));
      const ballLabel = element('label', { className: 'check' });
      ballLabel.append(ball, ' Show the ball');
      grid.appendChild(ballLabel);
      const row = element('div', { className: 'row' });
      const ok = element('button', { id: 'gifExport', type: 'submit', textContent: 'Export…' });
      const cancel = element('button', { id: 'gifCancel', type: 'button', textContent: 'Cancel' });
      row.append(ok, cancel);
      box.append(grid, summary, row);
      dlg.appendChild(box);

      const choices = () => ({ state: state.selectedIndex, path: path.value.replace(/\s+/g, ''),
        fps: Number(fps.value), speed: Number(speed.value), hold: hold.value.trim(),
        scale: Number(scale.value), ball: ball.checked });
      const allZones = () => Array.from({ length: C.zoneCounts[state.selectedIndex] }, (_, i) => i + 1).join(',');
      path.value = allZones();
      state.addEventListener('change', () => { path.value = allZones(); });
      summary.textContent = `Downloads ${renamed(ctx.name, '.gif')}: the ball played along the path, the team following it.`;

      const previous = document.activeElement;
      const close = (result) => {
        dlg.remove();
        document.removeEventListener('keydown', onKey, true);
        if (previous && previous.focus) previous.focus();
        resolve(result);
      };
      function onKey(e) {
        if (e.key === 'Escape') { e.preventDefault(); close(null); }
        e.stopPropagation();
      }
      cancel.addEventListener('click', () => close(null));
      box.addEventListener('submit', (e) => {
        e.preventDefault();
        const r = animatedGif(C, editor, choices());
        if (r.error !== undefined) { summary.textContent = r.error; summary.classList.add('error'); return; }
        const name = renamed(ctx.name, '.gif');
        ctx.download(r.bytes, name);
        close({ name, pictures: r.pictures });
      });
      document.addEventListener('keydown', onKey, true);
      document.body.appendChild(dlg);
      state.focus();
    });
  }

  // File -> Export -> Picture...: the pitch as it is drawn, as NAME.png
  // (the sheet's canvas as NAME-sheet.png).
  function picture(canvas, name, download, ext = '.png') {
    return new Promise((resolve) => canvas.toBlob(async (blob) => {
      const file = renamed(name, ext);
      download(new Uint8Array(await blob.arrayBuffer()), file);
      resolve(file);
    }, 'image/png'));
  }

  // File -> Export -> Sheet...: every frame of the set where the tool's
  // sheet puts it, each drawn on a view of its own as the pitch is, under
  // its state's name in bold and "zone Z, frame F", on white.
  function sheet(C, editor, name, download) {
    const S = editor.sheet();
    const canvas = element('canvas', { width: S.width, height: S.height });
    const frame = element('canvas', { width: C.viewWidth, height: C.viewHeight });
    const ctx = canvas.getContext('2d'), f = frame.getContext('2d');
    const face = '11px "Liberation Sans", Arial, Helvetica, sans-serif', line = S.labelHeight / 2;
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, S.width, S.height);
    ctx.textBaseline = 'middle';
    for (const c of S.cells) {
      ctx.fillStyle = '#000';
      ctx.font = 'bold ' + face;
      ctx.fillText(c.name, c.x, c.y + line / 2);
      ctx.font = face;
      ctx.fillText(c.caption, c.x, c.y + line * 1.5);
      PitchCanvas.paintField(f, C, c.field);
      PitchCanvas.paintPlayers(f, C, { centres: c.centres, dottedRim: c.dottedRim, ghosts: null, marked: 0 });
      ctx.drawImage(frame, c.x, c.y + S.labelHeight);
    }
    return picture(canvas, name, download, '-sheet.png');
  }

  return { animatedGif, animatedGifDialog, picture, sheet };
})();
