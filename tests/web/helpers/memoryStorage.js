// A stand-in for the page's localStorage: a plain map of texts, with switches that make reads or
// writes fail the way a full or refused browser storage does.
export function createMemoryStorage(initial = {}) {
  const items = new Map(Object.entries(initial));
  const storage = {
    failWrites: false,
    failReads: false,
    get length() {
      return items.size;
    },
    key(index) {
      return [...items.keys()][index] ?? null;
    },
    getItem(key) {
      if (storage.failReads) throw new Error("SecurityError: storage is disabled");
      return items.has(key) ? items.get(key) : null;
    },
    setItem(key, value) {
      if (storage.failWrites) throw new Error("QuotaExceededError: storage is full");
      items.set(key, String(value));
    },
    removeItem(key) {
      items.delete(key);
    },
    clear() {
      items.clear();
    },
    snapshot() {
      return Object.fromEntries(items);
    },
  };
  return storage;
}
