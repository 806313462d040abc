// The page's own copy of its save folder as local storage holds it (the saves waiting for the
// next frame written first): { folder, characters, vault, activeId, unsent, history }, or null.
export const storedCopy = (page) =>
  page.evaluate(async () => {
    (await import("/app/utils/storage.js")).flushPendingSaves();
    const read = (key) => {
      const text = localStorage.getItem(key);
      return text === null ? null : JSON.parse(text);
    };
    const isIndex = (key) => {
      try {
        const data = read(key);
        return data?.version === 2 && Array.isArray(data.order);
      } catch {
        return false;
      }
    };
    const base = Object.keys(localStorage).find((key) => /^vaelmoor_folder_[A-Za-z0-9_-]+$/.test(key) && isIndex(key));
    if (!base) return null;
    const index = read(base);
    const names = read(`${base}_history`) ?? { undo: [], redo: [] };
    return {
      folder: base.slice("vaelmoor_folder_".length),
      characters: index.order.map((id) => read(`${base}_c_${id}`)).filter(Boolean),
      vault: index.vault.map((id) => read(`${base}_v_${id}`)).filter(Boolean),
      activeId: index.activeId,
      unsent: index.unsent,
      history: { undo: names.undo.map((n) => read(`${base}_h_${n}`)), redo: names.redo.map((n) => read(`${base}_h_${n}`)) },
    };
  });

/** Waits until `holds(copy)` is true of the stored copy (about 5 s at most). */
export async function waitForCopy(page, holds, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const copy = await storedCopy(page);
    if (copy && holds(copy)) return copy;
    if (Date.now() > end) throw new Error("the stored copy never reached the awaited state");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
