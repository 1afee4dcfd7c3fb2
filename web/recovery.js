// Unsaved work kept in the browser's own storage (IndexedDB, which works
// from file:// too): one record per document, written a moment after each
// change. A tab holds a lock (navigator.locks) on each record it works on,
// so that a copy another open tab is still working on is never offered; a
// closed or crashed tab lets its locks go.
'use strict';

const VornRecovery = (() => {
  const DbName = 'vorn-tactics-editor';
  const Store = 'kept';
  const LockPrefix = 'vorn-kept-';
  let dbPromise = null;

  function db() {
    if (!dbPromise) {
      dbPromise = new Promise((resolve, reject) => {
        let req;
        try { req = indexedDB.open(DbName, 1); } catch (e) { reject(e); return; }
        req.onupgradeneeded = () => req.result.createObjectStore(Store, { keyPath: 'id' });
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => reject(req.error);
      });
      dbPromise.catch(() => {});
    }
    return dbPromise;
  }

  async function transact(mode, fn) {
    const d = await db();
    return new Promise((resolve, reject) => {
      const tx = d.transaction(Store, mode);
      const r = fn(tx.objectStore(Store));
      tx.oncomplete = () => resolve(r && r.result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }

  const put = (record) => transact('readwrite', (s) => s.put(record));
  const remove = (id) => transact('readwrite', (s) => s.delete(id));
  const all = () => transact('readonly', (s) => s.getAll());

  // The locks this tab holds: id -> the function that lets it go.
  const held = new Map();
  function hold(id) {
    if (held.has(id) || !navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(LockPrefix + id, { ifAvailable: true }, (lock) => {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise((release) => held.set(id, release));
      }).catch(() => resolve(false));
    });
  }
  function letGo(id) {
    const release = held.get(id);
    held.delete(id);
    if (release) release();
  }

  // The records of other tabs and of ended ones, newest first; live: one
  // another open tab is still working on.
  async function kept() {
    const records = await all();
    let busy = new Set();
    if (navigator.locks) {
      const q = await navigator.locks.query();
      busy = new Set(q.held.map((l) => l.name));
    }
    return records.filter((r) => !held.has(r.id))
      .map((r) => Object.assign(r, { live: busy.has(LockPrefix + r.id) }))
      .sort((a, b) => b.savedAt - a.savedAt);
  }
  // Records no open tab is working on, newest first. Settle: how long a
  // tab that is going (a reload, a closed tab) may take to let its records go.
  async function free(settle = 0) {
    const records = await kept();
    for (const r of records.filter((k) => k.live && settle && typeof AbortSignal.timeout === 'function')) {
      try {
        await navigator.locks.request(LockPrefix + r.id, { signal: AbortSignal.timeout(settle) }, () => {});
        r.live = false;
      } catch (e) { /* still worked on */ }
    }
    return records.filter((r) => !r.live);
  }

  // What this window keeps of unsaved work: 'nothing' when its storage
  // cannot be opened (turned off, or a private window that gets none),
  // 'window' when it gets only the small store a private window keeps in
  // memory until it closes, else 'all'.
  async function keeps() {
    try { await db(); } catch (e) { return 'nothing'; }
    try {
      const { quota } = await navigator.storage.estimate();
      return quota !== undefined && quota < 120 * 1024 * 1024 ? 'window' : 'all';
    } catch (e) {
      return 'all';
    }
  }

  const newId = () => `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;

  return { put, remove, all, kept, free, hold, letGo, keeps, newId };
})();
