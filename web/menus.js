// The page's menu bar: menus of items, each item a command of the table or
// one of the page's own, with its keys, a check mark for the commands that
// are on or off, and the keyboard's way round (arrows, Esc). What an item
// says and does is the page's; this only shows and runs it.
'use strict';

const PageMenus = (() => {
  // Places each command the lists leave out after the command before it in
  // the table (the first of all at the top of the first menu), so that a
  // command given to the page shows without more; drops the names that are
  // no command of the page. Places: [[title, [name, '-', '@own', ...]], ...].
  function placeCommands(places, commands) {
    const named = new Set(commands.map((c) => c.name));
    const placed = new Set(places.flatMap(([, items]) => items));
    commands.forEach((c, i) => {
      if (placed.has(c.name)) return;
      let before = i - 1;
      while (before >= 0 && !placed.has(commands[before].name)) --before;
      const menu = before < 0 ? places[0][1] : places.find(([, items]) => items.includes(commands[before].name))[1];
      menu.splice(before < 0 ? 0 : menu.indexOf(commands[before].name) + 1, 0, c.name);
      placed.add(c.name);
    });
    for (const [, items] of places)
      for (let i = items.length - 1; i >= 0; --i)
        if (items[i] !== '-' && !items[i].startsWith('@') && !named.has(items[i])) items.splice(i, 1);
  }

  // Builds the bar in Bar. ItemOf(name) gives {label, keys, enabled,
  // checked (null: no toggle), run}, or null for an item not shown now; it
  // is asked each time a menu opens or is refreshed.
  function menuBar(bar, places, itemOf) {
    let open = null;
    function close() {
      for (const m of bar.querySelectorAll('.menu')) m.hidden = true;
      for (const h of bar.querySelectorAll('.menuhead')) h.setAttribute('aria-expanded', 'false');
      open = null;
    }
    function fill(list) {
      list.textContent = '';
      let sep = false;
      for (const name of list.items) {
        if (name === '-') { sep = list.children.length > 0; continue; }
        const item = itemOf(name);
        if (!item) continue;
        if (sep) { list.appendChild(document.createElement('hr')); sep = false; }
        const b = document.createElement('button');
        b.setAttribute('role', item.checked === null ? 'menuitem' : 'menuitemcheckbox');
        if (item.checked !== null) b.setAttribute('aria-checked', String(item.checked));
        b.dataset.run = name;
        b.disabled = !item.enabled;
        const mark = document.createElement('span');
        mark.className = 'check';
        mark.textContent = item.checked ? '\u2713' : '';
        const text = document.createElement('span');
        text.className = 'label';
        text.textContent = item.label;
        const kbd = document.createElement('kbd');
        kbd.textContent = item.keys.join(', ');
        b.append(mark, text, kbd);
        b.addEventListener('click', (e) => { e.stopPropagation(); close(); item.run(); });
        list.appendChild(b);
      }
    }
    function show(list, head) {
      close();
      open = list;
      head.setAttribute('aria-expanded', 'true');
      fill(list);
      list.hidden = false;
      const first = list.querySelector('button:not(:disabled)');
      if (first) first.focus();
    }
    for (const [title, items] of places) {
      const wrap = document.createElement('div');
      wrap.className = 'menuwrap';
      const head = document.createElement('button');
      head.className = 'menuhead';
      head.textContent = title;
      head.setAttribute('aria-haspopup', 'menu');
      head.setAttribute('aria-expanded', 'false');
      const list = document.createElement('div');
      list.className = 'menu';
      list.setAttribute('role', 'menu');
      list.hidden = true;
      list.dataset.menu = title;
      list.items = items;
      head.addEventListener('click', (e) => {
        e.stopPropagation();
        if (open === list) close(); else show(list, head);
      });
      // Once a menu is open, pointing at another title opens that one.
      head.addEventListener('pointerenter', () => { if (open && open !== list) show(list, head); });
      wrap.append(head, list);
      bar.appendChild(wrap);
    }
    document.addEventListener('pointerdown', (e) => { if (open && !e.target.closest('.menuwrap')) close(); });
    bar.addEventListener('keydown', (e) => {
      if (!open) return;
      const items = [...open.querySelectorAll('button:not(:disabled)')];
      const i = items.indexOf(document.activeElement);
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        const n = items.length;
        if (n) items[(i + (e.key === 'ArrowDown' ? 1 : n - 1) + n) % n].focus();
      } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
        e.preventDefault();
        const heads = [...bar.querySelectorAll('.menuhead')];
        const at = heads.indexOf(open.previousSibling);
        const next = heads[(at + (e.key === 'ArrowRight' ? 1 : heads.length - 1)) % heads.length];
        show(next.nextSibling, next);
      }
    });
    return {
      isOpen: () => open !== null,
      close,
      // The open menu follows the session.
      refresh: () => { if (open) fill(open); },
    };
  }

  return { placeCommands, menuBar };
})();
