// What a page writes: every setItem on local storage (keys and characters of key + text) and
// every body posted to the save file (bytes), counted in the page from its first script on.

function meter() {
  const counts = { setItems: 0, storageChars: 0, keys: new Set(), posts: 0, postBytes: 0 };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    counts.setItems += 1;
    counts.storageChars += String(key).length + String(value).length;
    counts.keys.add(String(key));
    return setItem.call(this, key, value);
  };
  const fetch = window.fetch;
  window.fetch = function (url, init) {
    if (String(url).includes("/__app_save") && init?.method === "POST") {
      counts.posts += 1;
      const body = init.body;
      counts.postBytes += body instanceof Blob ? body.size : new TextEncoder().encode(String(body ?? "")).length;
    }
    return fetch.apply(this, arguments);
  };
  window.__benchWrites = () => ({ ...counts, keys: counts.keys.size });
  window.__benchResetWrites = () => {
    Object.assign(counts, { setItems: 0, storageChars: 0, keys: new Set(), posts: 0, postBytes: 0 });
  };
}

/** Installs the meter in every document `page` loads from now on. */
export const meterWrites = (page) => page.addInitScript(meter);
export const resetWrites = (page) => page.evaluate(() => window.__benchResetWrites());
/** The writes since the last reset, per act. */
export async function writesPer(page, acts) {
  const counts = await page.evaluate(() => window.__benchWrites());
  return {
    setItems: counts.setItems / acts,
    storageKB: (counts.storageChars * 2) / 1024 / acts, // local storage keeps UTF-16
    posts: counts.posts / acts,
    postKB: counts.postBytes / 1024 / acts,
  };
}

export const writesLine = (w) =>
  `per act: ${w.setItems.toFixed(2)} setItem (${w.storageKB.toFixed(1)} KB to local storage), ${w.posts.toFixed(2)} POST (${w.postKB.toFixed(1)} KB)`;
