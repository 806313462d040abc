// A stand-in for the page's localStorage: a plain map of texts, with switches that make reads or
// writes fail the way a full or refused browser storage does. It answers one browser profile's
// mark without holding it, so that snapshots and counted writes show only what a test is about.
const BROWSER_MARK = ["vaelmoor_browser_id", "browser_tests_0001"];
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
      if (items.has(key)) return items.get(key);
      return key === BROWSER_MARK[0] ? BROWSER_MARK[1] : null;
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
