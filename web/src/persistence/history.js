// The undo history in local storage, under its own key: it outlives a reload and a restart while
// the save file keeps only the roster. Every step reads the stored history afresh, so two windows
// of the companion share one history and each undoes the newest change of either; the text last
// read or written here is kept parsed, so an unchanged history is not parsed again.
import { emptyHistory, foldRepair, historyJson, historyTitles, parseHistory, push } from "../rules/character/history.js";
import { localStore, writePending } from "./pageStore.js";

export const HISTORY_KEY = "vaelmoor_history_v1";
export const UNREADABLE_HISTORY_PREFIX = "vaelmoor_history_v1_unreadable_";

const listeners = new Set();
const tellListeners = (history) => {
  const titles = historyTitles(history);
  for (const listener of listeners) listener(titles);
};

// An unreadable history is kept aside under its own key and replaced by an empty one; loading
// the roster never waits on it.
function rescue(text) {
  try {
    localStore().setItem(`${UNREADABLE_HISTORY_PREFIX}${Date.now()}`, text);
    localStore().removeItem(HISTORY_KEY);
  } catch (error) {
    console.error("Could not keep the unreadable undo history aside", error);
  }
}

let parsed = { text: null, history: null };

export function loadHistory() {
  writePending();
  let text;
  try {
    text = localStore().getItem(HISTORY_KEY);
  } catch {
    return emptyHistory();
  }
  if (text === null || text === undefined) return emptyHistory();
  if (text === parsed.text) return parsed.history;
  const history = parseHistory(text);
  if (history) {
    parsed = { text, history };
    return history;
  }
  console.warn("The undo history could not be read; it was kept aside and started afresh.");
  rescue(text);
  return emptyHistory();
}

// A storage too full for the whole history keeps the newest half, then less, then none.
export function saveHistory(history) {
  let kept = history;
  for (;;) {
    try {
      const text = historyJson(kept);
      localStore().setItem(HISTORY_KEY, text);
      parsed = { text, history: kept };
      break;
    } catch (error) {
      if (kept.undo.length + kept.redo.length === 0) {
        console.error("Could not store the undo history", error);
        break;
      }
      kept = {
        ...kept,
        undo: kept.undo.slice(Math.ceil(kept.undo.length / 2)),
        redo: kept.redo.slice(Math.ceil(kept.redo.length / 2)),
      };
    }
  }
  tellListeners(kept);
  return kept;
}

/**
 * Makes room in a full storage for the roster, which matters more than its history: drops the
 * oldest half of the history (all of it when little is left). False when there was none to drop.
 */
export function releaseHistorySpace() {
  let text;
  try {
    text = localStore().getItem(HISTORY_KEY);
  } catch {
    return false;
  }
  if (text === null || text === undefined) return false;
  const history = parseHistory(text);
  const steps = history ? history.undo.length + history.redo.length : 0;
  try {
    if (steps <= 1) localStore().removeItem(HISTORY_KEY);
    else {
      localStore().setItem(HISTORY_KEY, JSON.stringify({
        ...history,
        undo: history.undo.slice(Math.ceil(history.undo.length / 2)),
        redo: history.redo.slice(Math.ceil(history.redo.length / 2)),
      }));
    }
  } catch {
    try {
      localStore().removeItem(HISTORY_KEY);
    } catch {
      return false;
    }
  }
  tellListeners(loadHistory());
  return true;
}

/** Records a change (null: nothing changed); the redo branch is cut. */
export const recordChange = (change, maxChars) => {
  if (change) saveHistory(push(loadHistory(), change, maxChars));
};

/** Writes the changes (and their steps) still waiting for their frame. */
export function flushWaitingChanges() {
  writePending();
}

/** Folds an automatic repair of one character into the newest change. */
export const recordRepair = (before, after) => saveHistory(foldRepair(loadHistory(), before, after));

export const currentTitles = () => historyTitles(loadHistory());

/** Calls `listener` with the buttons' titles whenever the history changes (here or in another window). */
export function onHistoryChange(listener) {
  listeners.add(listener);
  const onStorage = (event) => {
    if (event.key === HISTORY_KEY || event.key === null) listener(currentTitles());
  };
  globalThis.addEventListener?.("storage", onStorage);
  return () => {
    listeners.delete(listener);
    globalThis.removeEventListener?.("storage", onStorage);
  };
}
