// Share links in the page: a tactic's 6,080 bytes compressed with the
// browser's own raw DEFLATE streams; the link's text (base64url, the name)
// is the core's, so that the page, the tool and the workbench read and
// write the same links. The fragment is read here and never sent anywhere.
'use strict';

const VornShare = (() => {
  const FileSize = 6080;

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The stream inflated, but never past one byte more than a tactics file:
  // {bytes} or {size} (-1: it does not inflate).
  async function inflate(deflated) {
    const ds = new DecompressionStream('deflate-raw');
    const writer = ds.writable.getWriter();
    writer.write(deflated).catch(() => {});
    writer.close().catch(() => {});
    const reader = ds.readable.getReader();
    const out = new Uint8Array(FileSize + 1);
    let size = 0;
    try {
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        if (size + value.length > FileSize) {
          reader.cancel().catch(() => {});
          return { size: size + value.length };
        }
        out.set(value, size);
        size += value.length;
      }
    } catch (e) {
      return { size: -1 };
    }
    return size === FileSize ? { bytes: out.subarray(0, FileSize) } : { size };
  }

  // The fragment of a tactics file's bytes named name: "#tac=...&name=...".
  async function fragmentOf(M, bytes, name) {
    return M.shareFragment(await deflate(bytes), name);
  }

  // The tactic of a link or fragment: {bytes, name} or {error}.
  async function open(M, text) {
    const parts = M.parseShareLink(text);
    if (parts.error !== undefined) return { error: parts.error };
    const r = await inflate(parts.deflated);
    if (!r.bytes) return { error: M.shareLinkProblem(r.size) };
    return { bytes: new Uint8Array(r.bytes), name: parts.name };
  }

  const supported = () => typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';

  return { fragmentOf, open, supported };
})();
