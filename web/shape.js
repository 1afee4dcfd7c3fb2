// What the tactic does, on the page: the Shape panel (the figures of the
// frame on show and a zone picture of the state coloured by a figure,
// following every drag), the shape overlays of the pitch, Blend With and
// Match-up With. The figures and the overlays' description are the core's;
// this shows and draws them.
'use strict';

const PageShape = (() => {
  // The overlays' commands and their bits in the core's description.
  const layerBits = { showHull: 1, showLines: 2, showHole: 4, showMesh: 8 };
  const lineColours = ['rgb(80,200,255)', 'rgb(255,230,60)', 'rgb(255,120,220)'];
  const lineLetters = ['D', 'M', 'A'];
  const holeColour = [255, 150, 30];
  // Smoothness this large (pitch units) is as red as the scale goes.
  const smoothnessScale = 120;
  // The cells of ours, theirs and both; their team in a colour of its own.
  const sideColours = ['rgba(255,60,40,0.26)', 'rgba(40,90,255,0.3)', 'rgba(160,160,160,0.28)'];
  const theirColour = 'rgb(30,70,220)';

  // The core's answers are arrays of numbers read in order (NaN: none).
  function reader(a) {
    let i = 0;
    const next = () => a[i++];
    const points = (n) => Array.from(a.subarray(i, (i += 2 * n)));
    const none = (v) => (Number.isNaN(v) ? null : v);
    return { next, points, none, done: () => i >= a.length };
  }

  function figuresOf(a) {
    if (!a.length) return null;
    const r = reader(a);
    const f = { frame: r.next(), state: r.next(), zone: r.next(), width: r.next(), length: r.next(),
      hullArea: r.next(), centroid: r.points(1), stretch: r.next(), defenceLine: r.next(), lineGaps: r.points(1) };
    f.hole = { x: r.next(), y: r.next(), r: r.next() };
    const shift = r.points(1);
    f.shift = Number.isNaN(shift[0]) ? null : shift;
    f.smoothness = r.none(r.next());
    const n = r.next();
    f.zones = { width: [], length: [], defenceLine: [], smoothness: [] };
    for (let z = 0; z < n; ++z) for (const k of ['width', 'length', 'defenceLine', 'smoothness']) f.zones[k].push(r.none(r.next()));
    if (f.smoothness === null && f.zones.smoothness.every((v) => v === null)) f.zones.smoothness = null;
    return f;
  }

  function overlaysOf(a) {
    if (!a.length) return null;
    const r = reader(a);
    const o = { layers: r.next(), hull: r.points(r.next()), lines: [] };
    for (let n = r.next(); n > 0; --n) {
      const line = r.next();
      o.lines.push(Object.assign(r.points(2), { line }));
    }
    o.hole = { x: r.next(), y: r.next(), r: r.next() };
    o.region = r.points(2);
    o.mesh = r.points(2 * r.next());
    o.zones = [];
    for (let n = r.next(); n > 0; --n) {
      const z = r.points(1);
      z.anchor = r.next() !== 0;
      z.smoothness = r.none(r.next());
      o.zones.push(z);
    }
    return o;
  }

  function matchUpOf(a) {
    if (!a.length) return null;
    const r = reader(a);
    const share = (ours) => ({ ours, theirs: Math.round(1000 * (1 - ours)) / 1000 });
    const m = { whole: share(r.next()), ourHalf: share(r.next()), theirHalf: share(r.next()), theirState: r.next(),
      theirZone: r.next(), theirFrame: r.next(), theirs: r.points(10), cells: [] };
    for (let n = r.next(); n > 0; --n) {
      const side = r.next();
      m.cells.push(Object.assign(r.points(r.next()), { side }));
    }
    return m;
  }

  // Pale yellow to deep red, Fraction 0..1.
  function scaleColour(fraction, alpha) {
    const f = Math.min(1, Math.max(0, Number.isFinite(fraction) ? fraction : 0));
    return `rgba(${Math.round(255 - 65 * f)},${Math.round(245 - 225 * f)},${Math.round(180 - 160 * f)},${alpha})`;
  }

  const one = (v) => v.toFixed(1);
  const pair = (a, b, f) => `${f(a)}, ${f(b)}`;
  // The panel's rows: key, label, text of the figures.
  const rows = [
    ['width', 'Width', (s) => one(s.width)],
    ['length', 'Length', (s) => one(s.length)],
    ['hullArea', 'Hull area', (s) => String(s.hullArea)],
    ['centroid', 'Centroid', (s) => pair(s.centroid[0], s.centroid[1], one)],
    ['stretch', 'Stretch', (s) => one(s.stretch)],
    ['defenceLine', 'Defence line', (s) => one(s.defenceLine)],
    ['lineGaps', 'Line gaps', (s) => pair(s.lineGaps[0], s.lineGaps[1], one)],
    ['hole', 'Biggest hole', (s) => `${pair(s.hole.x, s.hole.y, one)}, r ${one(s.hole.r)}`],
    ['shift', 'Shift', (s) => (s.shift ? pair(s.shift[0], s.shift[1], (v) => v.toFixed(3)) : 'none')],
    ['smoothness', 'Smoothness', (s) => (s.smoothness === null ? 'none' : one(s.smoothness))],
  ];
  const gridFigures = [['width', 'Width'], ['length', 'Length'], ['defenceLine', 'Defence line'],
    ['smoothness', 'Smoothness']];

  function install(page) {
    const { M, doc, panels, act, say } = page;
    const $ = (id) => document.getElementById(id);
    Object.assign(panels, { shapePanel: true, matchUp: false, showHull: false, showLines: false, showHole: false,
      showMesh: false });
    for (const name of ['matchUp', ...Object.keys(layerBits)]) page.toggles.add(name);
    let matchWith = null; // the other team: {bytes, name}
    let lastFigures = null, lastMatch = null;
    let field = null;      // the field as last painted: its scale and offset
    let zonesOf = { state: -1, zones: null }; // the zones of the state last shown
    let gridKey = '';      // what the zone picture shows now

    // ---- The panel ----
    const panel = document.createElement('section');
    panel.id = 'shapePanel';
    const title = document.createElement('h2');
    title.textContent = 'Shape';
    const table = document.createElement('table');
    table.id = 'shapeTable';
    const cells = {};
    for (const [key, label] of rows) {
      const tr = table.insertRow();
      tr.dataset.figure = key;
      const th = document.createElement('th');
      th.textContent = label;
      tr.appendChild(th);
      cells[key] = tr.insertCell();
    }
    const figure = document.createElement('select');
    figure.id = 'shapeFigure';
    for (const [key, label] of gridFigures) figure.add(new Option(label, key));
    figure.addEventListener('change', () => showFigures());
    const grid = document.createElement('canvas');
    grid.id = 'shapeGrid';
    const choose = document.createElement('label');
    choose.textContent = 'Zones by ';
    choose.appendChild(figure);
    panel.append(title, table, choose, grid);
    $('problemsPanel').after(panel);

    // S: the state as painted (a drag's repaint asks for none).
    function showFigures(s) {
      const ed = doc.editor;
      if (!ed || !panels.shapePanel) return;
      s = s || ed.state();
      // A drag changes the frame on show only (Live Fill the others too):
      // the other zones keep their figures meanwhile.
      const before = lastFigures;
      const all = !s.dragging || s.liveFill || !before || before.state !== s.state;
      const f = figuresOf(ed.shapeFigures(s.frame, all));
      if (!f) return;
      if (!all)
        for (const k of ['width', 'length', 'defenceLine'])
          f.zones[k] = before.zones[k].map((v, i) => (i === f.zone - 1 ? f.zones[k][i] : v));
      lastFigures = f;
      for (const [k, , text] of rows) {
        const t = text(f);
        if (cells[k].textContent !== t) cells[k].textContent = t;
      }
      paintGrid(f, ed);
    }
    // During a drag the figures follow once a frame, from the set as it
    // stands then (the working set after the last move), of the state painted.
    const figuresOfShown = () => { if (panels.shapePanel) showFigures(page.shown()); };

    // The state's zones laid out as on the pitch, each coloured by the
    // chosen figure (smoothness on a fixed scale, the others from the
    // state's least to its most); the zone on show outlined.
    function paintGrid(f, ed) {
      const values = f.zones[figure.value];
      if (zonesOf.state !== f.state) zonesOf = { state: f.state, zones: ed.zones() };
      const zones = zonesOf.zones;
      const { pitchWidth, pitchHeight } = page.C;
      const w = 200, h = Math.round(w * pitchHeight / pitchWidth);
      const density = window.devicePixelRatio || 1;
      // Drawn again only when what it shows changes.
      const key = [f.state, f.zone, figure.value, density, ...(values || []).map((v) => (v === null ? '' : one(v)))].join();
      if (key === gridKey && grid.width === Math.round(w * density)) return;
      gridKey = key;
      if (grid.width !== Math.round(w * density)) {
        grid.width = Math.round(w * density);
        grid.height = Math.round(h * density);
        grid.style.width = `${w}px`;
        grid.style.height = `${h}px`;
      }
      const g = grid.getContext('2d');
      if (!field) field = ed.field();
      // The zones' rectangles (view pixels) onto the pitch's rectangle.
      const kx = grid.width / (pitchWidth * field.scaleX), ky = grid.height / (pitchHeight * field.scaleY);
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.fillStyle = '#c0c0c0';
      g.fillRect(0, 0, grid.width, grid.height);
      const low = values ? Math.min(...values) : 0, high = values ? Math.max(...values) : 0;
      g.font = `${11 * density}px sans-serif`;
      g.textAlign = 'center';
      g.textBaseline = 'middle';
      zones.forEach((r, i) => {
        const x0 = Math.max(0, (r.left - field.offsetX) * kx), y0 = Math.max(0, (r.top - field.offsetY) * ky);
        const x1 = Math.min(grid.width, (r.right - field.offsetX) * kx);
        const y1 = Math.min(grid.height, (r.bottom - field.offsetY) * ky);
        const v = values ? values[i] : null;
        const fraction = v === null ? 0 : figure.value === 'smoothness' ? v / smoothnessScale :
          high > low ? (v - low) / (high - low) : 0;
        g.fillStyle = v === null ? '#d4d0c8' : scaleColour(fraction, 1);
        g.fillRect(x0, y0, x1 - x0, y1 - y0);
        g.strokeStyle = i + 1 === f.zone ? '#000080' : '#808080';
        g.lineWidth = (i + 1 === f.zone ? 3 : 1) * density;
        g.strokeRect(x0 + g.lineWidth / 2, y0 + g.lineWidth / 2, x1 - x0 - g.lineWidth, y1 - y0 - g.lineWidth);
        g.fillStyle = '#000';
        g.fillText(v === null ? '\u2013' : one(v), (x0 + x1) / 2, (y0 + y1) / 2);
      });
    }

    // ---- Drawing: overlays and the match-up, from the frame as it stands ----
    function paintShape(ctx, painted, s) {
      const ed = doc.editor;
      field = painted;
      if (s.playing) return;
      const at = (x, y) => [field.offsetX + x * field.scaleX, field.offsetY + y * field.scaleY];
      let bytes = null;
      const working = () => bytes || (bytes = ed.workingBytes());
      if (panels.matchUp && matchWith) {
        lastMatch = matchUpOf(M.matchUp(working(), matchWith.bytes, s.state, s.zone, 0));
        if (lastMatch) paintMatchUp(ctx, lastMatch, at);
      }
      const layers = Object.entries(layerBits).reduce((b, [name, bit]) => b | (panels[name] ? bit : 0), 0);
      if (layers) {
        const o = overlaysOf(M.shapeOverlays(working(), s.state, s.zone, s.anchors, layers));
        if (o) paintOverlays(ctx, o, at, field.scaleX);
      }
      if (panels.shapePanel) {
        if (s.dragging) page.onNextFrame(figuresOfShown); else showFigures(s);
      }
      showShares();
    }

    function path(ctx, flat, at, close) {
      ctx.beginPath();
      for (let i = 0; i < flat.length; i += 2) ctx.lineTo(...at(flat[i], flat[i + 1]));
      if (close) ctx.closePath();
    }

    function paintMatchUp(ctx, m, at) {
      ctx.save();
      for (const cell of m.cells) {
        path(ctx, cell, at, true);
        ctx.fillStyle = sideColours[cell.side];
        ctx.fill();
        ctx.strokeStyle = 'rgba(255,255,255,0.5)';
        ctx.lineWidth = 0.5;
        ctx.stroke();
      }
      // Their players, with their shirt numbers.
      ctx.font = `bold ${page.C.discRadius * 1.3}px sans-serif`;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      for (let i = 0; i < m.theirs.length; i += 2) {
        const [x, y] = at(m.theirs[i], m.theirs[i + 1]);
        ctx.beginPath();
        ctx.arc(x, y, page.C.discRadius, 0, 2 * Math.PI);
        ctx.fillStyle = theirColour;
        ctx.fill();
        ctx.fillStyle = '#fff';
        ctx.fillText(String(i / 2 + 2), x, y + 0.5);
      }
      ctx.restore();
    }

    function paintOverlays(ctx, o, at, unit) {
      ctx.save();
      if (o.layers & 8) {
        ctx.strokeStyle = 'rgba(255,255,255,0.6)';
        ctx.lineWidth = 0.6;
        for (let i = 0; i < o.mesh.length; i += 4) {
          path(ctx, o.mesh.slice(i, i + 4), at, false);
          ctx.stroke();
        }
        ctx.font = '6px sans-serif';
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        for (const z of o.zones) {
          const [x, y] = at(z[0], z[1]);
          if (z.anchor) { ctx.fillStyle = '#fff'; ctx.fillRect(x - 1.5, y - 1.5, 3, 3); }
          if (z.smoothness === null) continue;
          const text = one(z.smoothness);
          const w = ctx.measureText(text).width + 3;
          ctx.fillStyle = scaleColour(z.smoothness / smoothnessScale, 0.85);
          ctx.fillRect(x - w / 2, y + 2, w, 7);
          ctx.fillStyle = '#000';
          ctx.fillText(text, x, y + 5.5);
        }
      }
      if ((o.layers & 1) && o.hull.length >= 4) {
        path(ctx, o.hull, at, true);
        ctx.fillStyle = 'rgba(255,255,255,0.16)';
        ctx.fill();
        ctx.strokeStyle = '#fff';
        ctx.lineWidth = 0.8;
        ctx.stroke();
      }
      if (o.layers & 2) {
        ctx.lineWidth = 1;
        ctx.font = '7px sans-serif';
        ctx.textBaseline = 'middle';
        for (const l of o.lines) {
          const [ax, ay] = at(l[0], l[1]), [bx, by] = at(l[2], l[3]);
          ctx.strokeStyle = ctx.fillStyle = lineColours[l.line];
          ctx.setLineDash([3, 2]);
          ctx.beginPath();
          ctx.moveTo(ax - 6 * unit, ay);
          ctx.lineTo(bx + 6 * unit, by);
          ctx.stroke();
          ctx.setLineDash([]);
          ctx.fillText(lineLetters[l.line], bx + 6 * unit + 1.5, by);
        }
      }
      if (o.layers & 4) {
        const [rx0, ry0] = at(o.region[0], o.region[1]), [rx1, ry1] = at(o.region[2], o.region[3]);
        ctx.strokeStyle = `rgba(${holeColour},0.55)`;
        ctx.lineWidth = 0.6;
        ctx.setLineDash([1, 1.5]);
        ctx.strokeRect(rx0, ry0, rx1 - rx0, ry1 - ry0);
        ctx.setLineDash([]);
        if (o.hole.r > 0) {
          // The circle on the pitch only: it may reach past a touchline.
          const [px0, py0] = at(0, 0), [px1, py1] = at(page.C.pitchWidth, page.C.pitchHeight);
          ctx.beginPath();
          ctx.rect(px0, py0, px1 - px0, py1 - py0);
          ctx.clip();
          const [x, y] = at(o.hole.x, o.hole.y);
          ctx.beginPath();
          ctx.arc(x, y, o.hole.r * unit, 0, 2 * Math.PI);
          ctx.fillStyle = `rgba(${holeColour},0.18)`;
          ctx.fill();
          ctx.strokeStyle = `rgb(${holeColour})`;
          ctx.lineWidth = 1;
          ctx.stroke();
          ctx.beginPath();
          ctx.moveTo(x - 2, y); ctx.lineTo(x + 2, y);
          ctx.moveTo(x, y - 2); ctx.lineTo(x, y + 2);
          ctx.stroke();
        }
      }
      ctx.restore();
    }

    // ---- The match-up's shares in the status bar ----
    const shares = document.createElement('span');
    shares.id = 'stShares';
    $('stMessage').before(shares);
    const percent = (v) => `${(100 * v).toFixed(1)} %`;
    function showShares() {
      const m = panels.matchUp && matchWith ? lastMatch : null;
      const text = m ? `${matchWith.name}: ours ${percent(m.whole.ours)}, theirs ${percent(m.whole.theirs)}` +
        ` · our half ${percent(m.ourHalf.ours)} · their half ${percent(m.theirHalf.ours)}` : '';
      if (shares.textContent !== text) shares.textContent = text;
      if (shares.hidden !== !m) shares.hidden = !m;
    }

    async function matchUp() {
      if (panels.matchUp) {
        panels.matchUp = false;
        page.refresh();
        say('');
        return;
      }
      const c = await page.chooseTactics('Another team\u2019s tactics against this one (turned half round):',
        'Match-up With', 'matchUp');
      if (!c) return;
      const check = M.checkTactics(c.bytes, c.name);
      if (check.error !== undefined) { await page.ask(check.error, [['OK', 'ok']], 'VORN! Tactics Editor'); return; }
      matchWith = c;
      panels.matchUp = true;
      page.refresh();
    }

    // ---- Blend With ----
    async function blendWith() {
      const ed = doc.editor;
      const s = ed.state();
      const working = ed.workingBytes();
      let other = null;
      const slider = page.makeInput('0.5', { type: 'range', min: 0, max: 1, step: 0.01 });
      slider.id = 'blendT';
      const shown = document.createElement('output');
      const whole = page.makeInput('', { type: 'radio', name: 'blendScope', checked: true });
      whole.id = 'blendWhole';
      const state = page.makeInput('', { type: 'radio', name: 'blendScope' });
      state.id = 'blendState';
      const preview = document.createElement('canvas');
      preview.id = 'blendPreview';
      const w = 150, h = Math.round(w * page.C.viewHeight / page.C.viewWidth), density = window.devicePixelRatio || 1;
      preview.width = w * density;
      preview.height = h * density;
      preview.style.width = `${w}px`;
      preview.style.height = `${h}px`;
      const f = ed.field();
      const bare = { ...f, highlight: null, borders: [] };
      function paintPreview() {
        const t = Number(slider.value);
        shown.textContent = `T = ${t.toFixed(2)}`;
        const g = preview.getContext('2d');
        const k = preview.width / page.C.viewWidth;
        g.setTransform(k, 0, 0, k, 0, 0);
        PitchCanvas.paintField(g, page.C, bare);
        const now = ed.positions(s.frame).positions;
        const then = other ? M.blendedFrame(working, other.bytes, t, s.frame) : [];
        const disc = (x, y, fill) => {
          g.beginPath();
          g.arc(f.offsetX + x * f.scaleX, f.offsetY + y * f.scaleY, page.C.discRadius, 0, 2 * Math.PI);
          if (fill) { g.fillStyle = fill; g.fill(); } else { g.strokeStyle = '#fff'; g.lineWidth = 1; g.stroke(); }
        };
        for (let i = 0; i < now.length; i += 2) disc(now[i], now[i + 1], null);
        for (let i = 0; i < then.length; i += 2) disc(then[i], then[i + 1], PitchCanvas.rgb(page.C.colours.disc));
      }
      slider.addEventListener('input', paintPreview);
      const scope = document.createElement('div');
      scope.append(page.labelled('Whole set', whole), page.labelled(`${page.stateNames[s.state]} only`, state));
      const extra = [page.labelled('Part of the way (T): ', slider), shown, scope, preview];
      paintPreview();
      const c = await page.chooseTactics('Move each position part of the way to its own in another tactic:',
        'Blend With', 'blend', extra, (choice) => { other = choice; paintPreview(); });
      if (!c) return;
      const t = Number(slider.value);
      const r = await act((e) => e.blendWith(c.bytes, c.name, t, state.checked ? s.state : -1), true);
      if (r && r.error === undefined)
        say(`Blended ${state.checked ? page.stateNames[s.state] : 'the whole set'} with ${c.name} at T = ${t.toFixed(2)}`);
    }

    page.paintHooks.push(paintShape);

    // ---- Commands and the View menu's panel item ----
    const toggle = (name) => () => { panels[name] = !panels[name]; page.refresh(); };
    Object.assign(page.commandHandlers, { blendWith, matchUp }, Object.fromEntries(Object.keys(layerBits).map(
      (name) => [name, toggle(name)])));
    page.ownItems.shapePanel = {
      label: 'Shape',
      checked: () => panels.shapePanel,
      run: () => {
        panels.shapePanel = !panels.shapePanel;
        panel.hidden = !panels.shapePanel;
        page.layout();
      },
    };

    // For the tests: what the panel and the status bar were made from.
    return { figures: () => lastFigures, matchUp: () => (panels.matchUp ? lastMatch : null) };
  }

  return { install };
})();
