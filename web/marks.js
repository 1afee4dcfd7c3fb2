// What the page draws over the pitch beside the core's picture, in view
// pixels: the design aids' marks (anchor pins, the mirror axis, the selected
// players' rings, the selecting band), the compared set's rings, and play's
// trails and ball. Drawn plainly until the picture's description carries
// them too.
'use strict';

const PitchMarks = (() => {
  const rgb = (v, a) => PitchCanvas.rgb(v, a);

  // Under the players: the grid, the mirror axis, the anchor pins, the
  // compared rings and the trails of play.
  function paintUnder(ctx, C, field, zones, marks) {
    ctx.save();
    const p = C.pitchBounds;
    const vx = (x) => field.offsetX + x * field.scaleX, vy = (y) => field.offsetY + y * field.scaleY;
    if (marks.grid > 0) {
      ctx.strokeStyle = 'rgba(255,255,255,0.31)';
      ctx.lineWidth = 1;
      ctx.beginPath();
      for (let x = p.left; x <= p.right; x += marks.grid) {
        ctx.moveTo(vx(x), vy(p.top));
        ctx.lineTo(vx(x), vy(p.bottom));
      }
      for (let y = p.top; y <= p.bottom; y += marks.grid) {
        ctx.moveTo(vx(p.left), vy(y));
        ctx.lineTo(vx(p.right), vy(y));
      }
      ctx.stroke();
    }
    if (marks.axis) {
      const x = Math.floor(vx((p.left + p.right) / 2)) + 0.5;
      ctx.strokeStyle = rgb(C.colours.marking);
      ctx.lineWidth = 1;
      ctx.setLineDash([4, 2]);
      ctx.beginPath();
      ctx.moveTo(x, vy(p.top));
      ctx.lineTo(x, vy(p.bottom));
      ctx.stroke();
      ctx.setLineDash([]);
    }
    for (const z of marks.anchors || []) {
      const r = zones[z - 1];
      if (!r) continue;
      const x = r.left + 8, y = r.top + 8;
      ctx.strokeStyle = rgb(C.colours.border);
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.moveTo(x + 0.5, y);
      ctx.lineTo(x + 0.5, y + 8);
      ctx.stroke();
      ctx.fillStyle = rgb(C.colours.marking);
      ctx.beginPath();
      ctx.arc(x + 0.5, y, 3, 0, 2 * Math.PI);
      ctx.fill();
      ctx.stroke();
    }
    if (marks.compare) {
      const c = marks.compare;
      ctx.strokeStyle = 'rgba(0,0,255,0.9)';
      ctx.setLineDash([3, 2]);
      ctx.lineWidth = 1.5;
      for (let i = 0; i < c.length; i += 2) {
        ctx.beginPath();
        ctx.arc(c[i], c[i + 1], C.discRadius, 0, 2 * Math.PI);
        ctx.stroke();
      }
      ctx.setLineDash([]);
    }
    if (marks.play) {
      const t = marks.play.trails;
      ctx.lineCap = 'round';
      for (let i = 0; i < t.length; i += 6) {
        const jump = t[i + 5] > 0;
        ctx.strokeStyle = jump ? `rgba(255,0,0,${t[i + 4]})` : `rgba(255,255,0,${t[i + 4]})`;
        ctx.lineWidth = jump ? 4 : 3;
        ctx.beginPath();
        ctx.moveTo(t[i], t[i + 1]);
        ctx.lineTo(t[i + 2], t[i + 3]);
        ctx.stroke();
      }
    }
    ctx.restore();
  }

  // Over the players: the selection's rings, the band, the ball.
  function paintOver(ctx, C, centres, marks) {
    ctx.save();
    for (const p of marks.selection || []) {
      const i = (p - 1) * 2;
      ctx.strokeStyle = rgb(C.colours.marking);
      ctx.lineWidth = 1.5;
      ctx.setLineDash([3, 2]);
      ctx.beginPath();
      ctx.arc(centres[i], centres[i + 1], C.discRadius + 3, 0, 2 * Math.PI);
      ctx.stroke();
    }
    ctx.setLineDash([]);
    if (marks.band) {
      const [x1, y1, x2, y2] = marks.band;
      ctx.fillStyle = 'rgba(255,255,255,0.15)';
      ctx.strokeStyle = rgb(C.colours.marking);
      ctx.lineWidth = 1;
      ctx.fillRect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1), Math.abs(y2 - y1));
      ctx.strokeRect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1), Math.abs(y2 - y1));
    }
    if (marks.play) {
      const [x, y] = marks.play.ball;
      ctx.fillStyle = rgb(C.colours.marking);
      ctx.strokeStyle = rgb(C.colours.border);
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.arc(x, y, marks.play.radius, 0, 2 * Math.PI);
      ctx.fill();
      ctx.stroke();
    }
    ctx.restore();
  }

  return { paintUnder, paintOver };
})();
