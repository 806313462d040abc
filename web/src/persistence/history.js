// The undo history in local storage, kept per save folder as a ring of steps: one key per step
// and a small key naming them (`…_history`: { undo: [n…], redo: [n…], next: n }, newest last).
// A new step writes its own key and the small one; undo and redo read only the step they take
// and move its number. Every read looks at the stored names afresh, so two windows of the
// companion share one history and each undoes the newest change of either.
import {
  MAX_CHANGES, MAX_HISTORY_CHARS, emptyHistory, foldChange, foldRepair, historyTitles, parseHistory,
} from "../rules/character/history.js";
import { localStore, writePending } from "./pageStore.js";
import { indexKey } from "./localCopy.js";
import { folderId } from "./folderIdentity.js";

export const UNREADABLE_HISTORY_PREFIX = "vaelmoor_history_v1_unreadable_";
export const historyKey = (folder) => `${indexKey(folder)}_history`;
export const stepKey = (folder, n) => `${indexKey(folder)}_h_${n}`;

const listeners = new Set();
const tellListeners = () => {
  const titles = currentTitlesNow();
  for (const listener of listeners) listener(titles);
};

// Per storage and folder: the names' text last read or written, and each step's text and change.
const rings = new WeakMap();
const noStorage = {};
function ringFor(folder) {
  const store = localStore() ?? noStorage;
  let byFolder = rings.get(store);
  if (!byFolder) {
    byFolder = new Map();
    rings.set(store, byFolder);
  }
  let ring = byFolder.get(folder);
  if (!ring) {
    ring = { text: undefined, names: emptyNames(), steps: new Map() };
    byFolder.set(folder, ring);
  }
  return ring;
}

const emptyNames = () => ({ undo: [], redo: [], next: 1 });
const isStepList = (list) => Array.isArray(list) && list.every((n) => Number.isInteger(n) && n > 0);

function keepAside(text) {
  try {
    localStore().setItem(`${UNREADABLE_HISTORY_PREFIX}${Date.now()}`, text);
  } catch (error) {
    console.error("Could not keep the unreadable undo history aside", error);
  }
}

// The step names as stored now; unreadable ones are kept aside and the history starts afresh.
function names(folder) {
  const ring = ringFor(folder);
  let text;
  try {
    text = localStore().getItem(historyKey(folder));
  } catch {
    return emptyNames();
  }
  if (text === ring.text) return ring.names;
  if (text === null || text === undefined) {
    ring.text = text;
    ring.names = emptyNames();
    return ring.names;
  }
  let data;
  try {
    data = JSON.parse(text);
  } catch {
    data = null;
  }
  if (!data || !isStepList(data.undo) || !isStepList(data.redo) || !Number.isInteger(data.next)) {
    console.warn("The undo history could not be read; it was kept aside and started afresh.");
    keepAside(text);
    try {
      localStore().removeItem(historyKey(folder));
    } catch {
      // Left as it is; read again next time.
    }
    ring.text = null;
    ring.names = emptyNames();
    return ring.names;
  }
  ring.text = text;
  ring.names = { undo: data.undo, redo: data.redo, next: data.next };
  return ring.names;
}

function writeNames(folder, next) {
  const text = JSON.stringify(next);
  localStore().setItem(historyKey(folder), text);
  const ring = ringFor(folder);
  ring.text = text;
  ring.names = next;
}

// One step's change, or null when its key is gone or does not hold one.
function readStep(folder, n) {
  const ring = ringFor(folder);
  let text;
  try {
    text = localStore().getItem(stepKey(folder, n));
  } catch {
    return null;
  }
  if (text === null || text === undefined) return null;
  const cached = ring.steps.get(n);
  if (cached && cached.text === text) return cached.change;
  const parsed = parseHistory(`{"version":1,"undo":[${text}],"redo":[]}`);
  const change = parsed && parsed.undo.length === 1 ? parsed.undo[0] : null;
  if (!change) {
    keepAside(text);
    return null;
  }
  ring.steps.set(n, { text, change });
  return change;
}

function stepLength(folder, n) {
  const cached = ringFor(folder).steps.get(n);
  if (cached) return cached.text.length;
  try {
    return localStore().getItem(stepKey(folder, n))?.length ?? 0;
  } catch {
    return 0;
  }
}

function removeSteps(folder, list) {
  const ring = ringFor(folder);
  for (const n of list) {
    try {
      localStore().removeItem(stepKey(folder, n));
    } catch {
      // A key left behind is named by nothing.
    }
    ring.steps.delete(n);
  }
}

// The names within the ring's bounds: the last MAX_CHANGES steps and `maxChars` in all; the
// oldest undo steps go first, then the redo steps farthest from now.
function bounded(folder, next, maxChars) {
  let { undo, redo } = next;
  const dropped = [];
  while (undo.length + redo.length > MAX_CHANGES) {
    if (undo.length > 0) {
      dropped.push(undo[0]);
      undo = undo.slice(1);
    } else {
      dropped.push(redo[0]);
      redo = redo.slice(1);
    }
  }
  let total = [...undo, ...redo].reduce((sum, n) => sum + stepLength(folder, n), 0);
  while (total > maxChars && undo.length + redo.length > 0) {
    const n = undo.length > 0 ? undo[0] : redo[0];
    total -= stepLength(folder, n);
    dropped.push(n);
    if (undo.length > 0) undo = undo.slice(1);
    else redo = redo.slice(1);
  }
  return { next: { ...next, undo, redo }, dropped };
}

function storeStep(folder, n, change) {
  const text = JSON.stringify(change);
  localStore().setItem(stepKey(folder, n), text);
  ringFor(folder).steps.set(n, { text, change });
}

/** Records a change (null: nothing changed) as the newest step; the redo branch is cut. */
export function recordChange(change, maxChars = MAX_HISTORY_CHARS, folder = folderId()) {
  if (!change) return;
  for (;;) {
    const current = names(folder);
    const n = current.next;
    try {
      storeStep(folder, n, change);
      const { next, dropped } = bounded(folder, { undo: [...current.undo, n], redo: [], next: n + 1 }, maxChars);
      writeNames(folder, next);
      removeSteps(folder, [...current.redo, ...dropped.filter((d) => d !== n)]);
      if (!next.undo.includes(n)) removeSteps(folder, [n]);
      break;
    } catch (error) {
      // A full storage: the oldest steps give way to the newest.
      if (!releaseHistorySpace(folder, false)) {
        console.error("Could not store the undo history", error);
        removeSteps(folder, [n]);
        break;
      }
    }
  }
  tellListeners();
}

/** The newest step to undo (`undo`) or redo (`redo`), or null; reads that one step only. */
export function topStep(direction, folder = folderId()) {
  writePending();
  const list = names(folder)[direction === "redo" ? "redo" : "undo"];
  for (let i = list.length - 1; i >= 0; i -= 1) {
    const change = readStep(folder, list[i]);
    if (change) return change;
  }
  return null;
}

/** Moves the newest step of one side to the other (an undo or a redo was made). */
export function moveStep(direction, folder = folderId()) {
  const from = direction === "redo" ? "redo" : "undo";
  const to = from === "undo" ? "redo" : "undo";
  const current = names(folder);
  // Steps whose key went missing are passed over, as topStep() passed them.
  let list = current[from];
  while (list.length > 0 && !readStep(folder, list.at(-1))) list = list.slice(0, -1);
  const n = list.at(-1);
  if (n === undefined) return;
  try {
    writeNames(folder, { ...current, [from]: list.slice(0, -1), [to]: [...current[to], n] });
  } catch (error) {
    console.error("Could not store the undo history", error);
  }
  tellListeners();
}

/** Folds a later change (a screen's own repair) into the newest step. */
export function foldIntoTop(change, folder = folderId()) {
  const current = names(folder);
  const n = current.undo.at(-1);
  if (n === undefined || !change) return;
  const top = readStep(folder, n);
  if (!top) return;
  const folded = foldChange({ ...emptyHistory(), undo: [top] }, change).undo[0];
  try {
    storeStep(folder, n, folded);
  } catch (error) {
    console.error("Could not store the undo history", error);
  }
}

/** Folds an automatic repair of one character into the newest step. */
export function recordRepair(before, after, folder = folderId()) {
  const n = names(folder).undo.at(-1);
  const top = n === undefined ? null : readStep(folder, n);
  if (!top) return;
  const folded = foldRepair({ ...emptyHistory(), undo: [top] }, before, after).undo[0];
  try {
    storeStep(folder, n, folded);
  } catch (error) {
    console.error("Could not store the undo history", error);
  }
}

/** The whole history, every step read (for a backup's list of deleted characters, and tests). */
export function loadHistory(folder = folderId()) {
  writePending();
  const current = names(folder);
  const read = (list) => list.map((n) => readStep(folder, n)).filter(Boolean);
  return { ...emptyHistory(), undo: read(current.undo), redo: read(current.redo) };
}

/** Stores a whole history in place of the folder's (a migration, a test's start). */
export function saveHistory(history, folder = folderId()) {
  const current = names(folder);
  removeSteps(folder, [...current.undo, ...current.redo]);
  let n = current.next;
  const undo = [];
  const redo = [];
  try {
    for (const change of history.undo) {
      storeStep(folder, n, change);
      undo.push(n++);
    }
    for (const change of history.redo) {
      storeStep(folder, n, change);
      redo.push(n++);
    }
    const { next, dropped } = bounded(folder, { undo, redo, next: n }, MAX_HISTORY_CHARS);
    writeNames(folder, next);
    removeSteps(folder, dropped);
  } catch (error) {
    removeSteps(folder, [...undo, ...redo]);
    try {
      writeNames(folder, { ...emptyNames(), next: n });
    } catch {
      // An empty history it is.
    }
    throw error;
  }
  tellListeners();
}

/**
 * Makes room in a full storage for the roster, which matters more than its history: drops the
 * oldest half of the steps (all of them when little is left). False when there was none to drop.
 */
export function releaseHistorySpace(folder = folderId(), tell = true) {
  const current = names(folder);
  const steps = current.undo.length + current.redo.length;
  if (steps === 0) return false;
  const undoDropped = steps <= 1 ? current.undo : current.undo.slice(0, Math.ceil(current.undo.length / 2));
  const redoDropped = steps <= 1 ? current.redo : current.redo.slice(0, Math.ceil(current.redo.length / 2));
  removeSteps(folder, [...undoDropped, ...redoDropped]);
  try {
    writeNames(folder, { ...current, undo: current.undo.slice(undoDropped.length), redo: current.redo.slice(redoDropped.length) });
  } catch {
    try {
      localStore().removeItem(historyKey(folder));
      ringFor(folder).text = undefined;
    } catch {
      return false;
    }
  }
  if (tell) tellListeners();
  return true;
}

/** Writes the changes (and their steps) still waiting for their frame. */
export function flushWaitingChanges() {
  writePending();
}

function currentTitlesNow(folder = folderId()) {
  const current = names(folder);
  const top = (list) => {
    for (let i = list.length - 1; i >= 0; i -= 1) {
      const change = readStep(folder, list[i]);
      if (change) return change;
    }
    return undefined;
  };
  return historyTitles({ undo: [top(current.undo)].filter(Boolean), redo: [top(current.redo)].filter(Boolean) });
}

export const currentTitles = () => {
  writePending();
  return currentTitlesNow();
};

/** Calls `listener` with the buttons' titles whenever the history changes (here or in another window). */
export function onHistoryChange(listener) {
  listeners.add(listener);
  const onStorage = (event) => {
    if (event.key === null || event.key === historyKey(folderId())) listener(currentTitles());
  };
  globalThis.addEventListener?.("storage", onStorage);
  return () => {
    listeners.delete(listener);
    globalThis.removeEventListener?.("storage", onStorage);
  };
}
