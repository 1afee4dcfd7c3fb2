// The canvas painter of the pitch picture: draws the description the core
// gives (the field, then the players) in view pixels; the caller's transform
// scales the view onto the canvas. The same shapes as the desktop's painter;
// only the smoothing of edges is the browser's.
'use strict';

const PitchCanvas = (() => {
  function rgb(value, alpha) {
    const r = (value >> 16) & 255, g = (value >> 8) & 255, b = value & 255;
    return alpha === undefined ? `rgb(${r},${g},${b})` : `rgba(${r},${g},${b},${alpha})`;
  }

  // The field: background, the selected zone, the markings scaled from pitch
  // units onto the pitch rectangle, the dotted borders between zones.
  function paintField(ctx, C, field) {
    const col = C.colours;
    ctx.fillStyle = rgb(col.background);
    ctx.fillRect(0, 0, field.width, field.height);
    const h = field.highlight;
    if (h) {
      ctx.fillStyle = rgb(col.highlight);
      ctx.fillRect(h.left, h.top, h.right - h.left, h.bottom - h.top);
    }
    ctx.save();
    ctx.translate(field.offsetX, field.offsetY);
    ctx.scale(field.scaleX, field.scaleY);
    ctx.strokeStyle = rgb(col.marking);
    ctx.lineWidth = C.markingWidth;
    ctx.lineCap = 'square';
    ctx.lineJoin = 'miter';
    for (const m of C.markings) {
      ctx.beginPath();
      if (m.kind === 'rect') {
        ctx.rect(m.x1, m.y1, m.x2, m.y2);
      } else if (m.kind === 'line') {
        ctx.moveTo(m.x1, m.y1);
        ctx.lineTo(m.x2, m.y2);
      } else {
        ctx.ellipse(m.x1 + m.x2 / 2, m.y1 + m.y2 / 2, m.x2 / 2, m.y2 / 2, 0, 0, 2 * Math.PI);
      }
      ctx.stroke();
    }
    ctx.restore();
    const b = field.borders;
    if (b.length) {
      ctx.save();
      ctx.strokeStyle = rgb(col.border);
      ctx.lineWidth = 1;
      ctx.lineCap = 'butt';
      ctx.setLineDash([1, 1]);
      ctx.beginPath();
      for (let i = 0; i < b.length; i += 4) {
        ctx.moveTo(b[i], b[i + 1]);
        ctx.lineTo(b[i + 2], b[i + 3]);
      }
      ctx.stroke();
      ctx.restore();
    }
  }

  // The players: the ghost rings, the discs with their shirt numbers (later
  // ones on top), the ring of the player chosen from the keyboard.
  function paintPlayers(ctx, C, players) {
    const col = C.colours;
    const r = C.discRadius;
    ctx.save();
    if (players.ghosts) {
      ctx.strokeStyle = rgb(col.ghost, C.ghostAlpha / 255);
      ctx.lineWidth = 1;
      const g = players.ghosts;
      for (let i = 0; i < g.length; i += 2) {
        ctx.beginPath();
        ctx.arc(g[i], g[i + 1], r - 0.5, 0, 2 * Math.PI);
        ctx.stroke();
      }
    }
    ctx.font = `bold ${C.shirtNumberPixelSize}px "Liberation Sans", Arial, Helvetica, sans-serif`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    const c = players.centres;
    for (let i = 0, p = 0; i < c.length; i += 2, ++p) {
      const x = c[i], y = c[i + 1];
      ctx.beginPath();
      ctx.arc(x, y, r - 0.5, 0, 2 * Math.PI);
      ctx.fillStyle = rgb(col.disc);
      ctx.fill();
      // The rim: dotted black where the state has zones, else the disc's own.
      ctx.lineWidth = 1;
      if (players.dottedRim) {
        ctx.setLineDash([1, 1]);
        ctx.strokeStyle = rgb(col.border);
      } else {
        ctx.setLineDash([]);
        ctx.strokeStyle = rgb(col.disc);
      }
      ctx.stroke();
      ctx.setLineDash([]);
      ctx.fillStyle = rgb(col.shirtNumber);
      ctx.fillText(C.shirtNumbers[p], x, y + 0.5);
    }
    if (players.marked > 0) {
      const i = (players.marked - 1) * 2;
      ctx.strokeStyle = rgb(col.mark);
      ctx.lineWidth = C.markRingWidth;
      ctx.beginPath();
      ctx.arc(c[i], c[i + 1], r + 2, 0, 2 * Math.PI);
      ctx.stroke();
    }
    ctx.restore();
  }

  // The marks beside the frame (one layer of the core's description):
  // lines, circles, rectangles and texts in view pixels, each with its
  // colour, width, dashes and fill. Hard-edged shapes are drawn with the edges the
  // browser gives; only its smoothing differs from the desktop's.
  function paintMarks(ctx, shapes) {
    ctx.save();
    for (const m of shapes) {
      if (m.kind === 'text') {
        // In the discs' face, at the size the description gives.
        ctx.font = `bold ${m.width}px "Liberation Sans", Arial, Helvetica, sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillStyle = rgb(m.rgb, m.alpha);
        ctx.fillText(m.label, m.x1, m.y1 + 0.5);
        continue;
      }
      ctx.strokeStyle = rgb(m.rgb, m.alpha);
      ctx.lineWidth = m.width;
      ctx.lineCap = m.round ? 'round' : m.smooth ? 'butt' : 'square';
      ctx.setLineDash(m.dash ? [m.dash, m.gap] : []);
      ctx.beginPath();
      if (m.kind === 'line') {
        ctx.moveTo(m.x1, m.y1);
        ctx.lineTo(m.x2, m.y2);
      } else if (m.kind === 'rect') {
        ctx.rect(m.x1, m.y1, m.x2 - m.x1, m.y2 - m.y1);
      } else {
        ctx.arc(m.x1, m.y1, m.x2, 0, 2 * Math.PI);
      }
      if (m.fill !== null) {
        ctx.fillStyle = rgb(m.fill);
        ctx.fill();
      }
      ctx.stroke();
    }
    ctx.restore();
  }

  // The glue's marks (13 numbers a shape, in the order of the core's
  // TMarkShape; a text's words in the layer's labels) as shapes: {under, over}.
  function marks(m) {
    const layer = (a, labels) => {
      const out = [];
      for (let i = 0, t = 0; i < a.length; i += 13) {
        const kind = ['line', 'circle', 'rect', 'text'][a[i]];
        out.push({ kind, x1: a[i + 1], y1: a[i + 2], x2: a[i + 3], y2: a[i + 4],
          rgb: a[i + 5], alpha: a[i + 6], width: a[i + 7], dash: a[i + 8], gap: a[i + 9],
          fill: a[i + 10] < 0 ? null : a[i + 10], round: a[i + 11] > 0, smooth: a[i + 12] > 0,
          label: kind === 'text' ? labels[t++] : undefined });
      }
      return out;
    };
    return { under: layer(m.under, m.underLabels || []), over: layer(m.over, m.overLabels || []) };
  }

  return { paintField, paintPlayers, paintMarks, marks, rgb };
})();
