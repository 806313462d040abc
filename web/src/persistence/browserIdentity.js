// This browser profile's own mark, shared by its windows through local storage: the revisions it
// stamps carry it, so that a save written by another window of this same browser is never taken
// for another computer's change of the same record.
import { randomBase36 } from "../rules/core/dice.js";
import { localStore } from "./pageStore.js";

export const BROWSER_ID_KEY = "vaelmoor_browser_id";
const VALID = /^browser_[a-z0-9_]{6,40}$/;

const known = new WeakMap(); // storage → its mark
let inMemory = null;

/** The mark of this browser profile (made and kept the first time it is asked for). */
export function browserId() {
  let store;
  try {
    store = localStore();
  } catch {
    store = null;
  }
  if (!store) return (inMemory ??= `browser_${Date.now()}_${randomBase36(8)}`);
  const cached = known.get(store);
  if (cached) return cached;
  let mark = null;
  try {
    mark = store.getItem(BROWSER_ID_KEY);
  } catch {
    mark = null;
  }
  if (typeof mark !== "string" || !VALID.test(mark)) {
    mark = `browser_${Date.now()}_${randomBase36(8)}`;
    try {
      store.setItem(BROWSER_ID_KEY, mark);
    } catch {
      // A storage that refuses keeps the mark for this page only.
    }
  }
  known.set(store, mark);
  return mark;
}
