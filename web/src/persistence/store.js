// The one store of what the player owns: the roster and the vault live here in memory, and
// commit() is the only way either changes. A commit updates the copy at once, tells the screens,
// and queues one write for after the frame that answers the click: the keys of the records it
// touched, one body to the save file, then the undo history's steps. Every commit made while one
// player action runs (one event handler, one timer) becomes one undo step covering roster and
// vault together. Records a player's change added or changed get a new revision here.
import { diffRosters, emptyHistory, redo as redoStep, undo as undoStep, withVault } from "../rules/character/history.js";
import { browserId } from "./browserIdentity.js";
import { listOf } from "../rules/core/records.js";
import { tell } from "../rules/core/ask.js";
import { afterNextFrame, setPendingWriter } from "./pageStore.js";
import { loadCharacters, loadTreasureVault, saveImportedCharacters, saveImportedVault, writeCopyNow } from "./storage.js";
import { foldIntoTop, moveStep, recordChange, topStep } from "./history.js";
import { releaseSaveFileHold } from "./saveFile.js";
import { announceVaultChanged as announce } from "./vaultEvents.js";

/** A screen's own repair, not a step of the player's: folded into the step before it. */
export const REPAIR = "repair";

const state = { roster: [], vault: null, activeId: "", opened: false };
const listeners = new Set();

/** Takes the roster the page loaded (once, at the root's first render). */
export function openStore({ roster, activeId = "" }) {
  state.roster = listOf(roster);
  state.activeId = activeId ?? "";
  state.opened = true;
}

// Before the root opened the store (a module used on its own), storage is the copy.
/** The roster as committed. */
export function storeRoster() {
  if (!state.opened) state.roster = listOf(loadCharacters());
  return state.roster;
}
export const storeActiveId = () => state.activeId;
/** The vault as committed; read from storage the first time it is asked for. */
export function storeVault() {
  if (!state.opened) state.vault = listOf(loadTreasureVault());
  else if (state.vault === null) {
    // No vault change can be waiting before the vault was first read: the waiting roster keeps
    // its frame.
    readingVault = true;
    try {
      state.vault = listOf(loadTreasureVault());
    } finally {
      readingVault = false;
    }
  }
  return state.vault;
}
let readingVault = false;

/** Calls `listener({ roster, vault, activeId })` after every commit; answers the unsubscribe. */
export function subscribe(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// ---------------------------------------------------------------------------------------------
// Ids are the keys of every record: a commit that would leave two with one id is refused.

// Records without an id are left to the load's repairs, which give them fresh ones.
const idKey = (record) =>
  record !== null && typeof record === "object" && record.id !== undefined && record.id !== null ? `${typeof record.id}:${record.id}` : null;

function sharedId(list) {
  const seen = new Set();
  for (const record of list) {
    const key = idKey(record);
    if (key === null) continue;
    if (seen.has(key)) return { id: record.id };
    seen.add(key);
  }
  return null;
}

const sharedIdMessage = (what, id) =>
  `This change was not made: two ${what} would share the id "${String(id)}". Nothing was changed.`;

function refusal(roster, vault) {
  const character = roster ? sharedId(roster) : null;
  if (character) return sharedIdMessage("characters", character.id);
  const entry = vault ? sharedId(vault) : null;
  if (entry) return sharedIdMessage("Vault items", entry.id);
  return null;
}

// ---------------------------------------------------------------------------------------------
// The one after-frame write: the newest roster and vault, then the history's steps in order.

let pending = null; // { roster?, vault?, savedAt, touched, steps: [{ change } | { fold } | { move }] }
let flushScheduled = false;
// The player action under way: the state before its first commit and the name of its step.
let action = null;

function pendingWrite() {
  if (!pending) pending = { steps: [], touched: { characters: [], vault: [] } };
  if (!flushScheduled) {
    flushScheduled = true;
    afterNextFrame(flushStore);
  }
  return pending;
}

function endAction() {
  if (!action) return;
  const { before, label } = action;
  action = null;
  let change = diffRosters(before.roster, state.roster, before.activeId, state.activeId, label);
  if (state.vault !== null && before.vault !== state.vault) change = withVault(change, before.vault ?? [], state.vault, label);
  if (change) pendingWrite().steps.push({ change });
}

/** Writes what waits for its frame; true when there was something. */
export function flushStore() {
  if (readingVault) return false;
  flushScheduled = false;
  endAction();
  if (!pending) return false;
  const { roster, vault, savedAt, touched, steps } = pending;
  pending = null;
  if (roster || vault) writeCopyNow({ roster: roster ?? undefined, vault: vault ?? undefined, savedAt, touched });
  for (const step of steps) {
    if (step.change) recordChange(step.change);
    else if (step.fold) foldIntoTop(step.fold);
    else if (step.move) moveStep(step.move);
  }
  return true;
}
setPendingWriter(flushStore);

// A `minor` step (a clean-up a rule made on the way) takes the name of the change it goes with.
function openAction(label, minor) {
  if (action) {
    if (action.minor && !minor) action = { ...action, label, minor: false };
    return;
  }
  action = { before: { roster: state.roster, vault: state.vault, activeId: state.activeId }, label, minor };
  queueMicrotask(endAction);
}

// ---------------------------------------------------------------------------------------------
// Revisions: { count, at, by } on every record a player's change added or changed. The count goes
// past the highest this page has seen for the id, so an undo, which brings back an older record,
// gets a higher one.

const seenCounts = { characters: new Map(), vault: new Map() };
const countOf = (record) => (Number.isInteger(record?.revision?.count) ? record.revision.count : 0);

// The list with its added and changed records stamped; `touched` collects their ids and the ids
// of records it no longer holds.
function stamped(kind, list, before, touched, at) {
  const previous = new Map();
  for (const record of before ?? []) if (record && typeof record === "object") previous.set(String(record.id), record);
  let changed = false;
  const next = list.map((record) => {
    if (!record || typeof record !== "object" || record.id === undefined || record.id === null) return record;
    const id = String(record.id);
    const earlier = previous.get(id);
    previous.delete(id);
    if (earlier === record) return record;
    const count = 1 + Math.max(seenCounts[kind].get(id) ?? 0, countOf(earlier), countOf(record));
    seenCounts[kind].set(id, count);
    touched.push(id);
    changed = true;
    return { ...record, revision: { count, at, by: browserId() } };
  });
  for (const id of previous.keys()) touched.push(id);
  return changed ? next : list;
}

/**
 * The one write of the player's roster and vault. `roster`, `vault`, `activeId`: the new ones
 * (left out: unchanged). `change`: the step's name for undo; REPAIR folds it into the step
 * before; null records nothing (a copy taken from another window, an undo itself). `write`:
 * false when storage already holds it (another window wrote it). `now`: written before the
 * answer, all or nothing per list (imports). Answers { ok, message?, vaultRefused? }.
 */
export function commit({ roster, vault, activeId, change = null, minor = false, write = true, now = false, move } = {}) {
  let nextRoster = roster === undefined ? null : listOf(roster);
  let nextVault = vault === undefined ? null : listOf(vault);
  const problem = refusal(nextRoster, nextVault);
  if (problem) {
    console.error(problem);
    tell(problem);
    return { ok: false, message: problem };
  }
  if (nextVault) storeVault();
  // An import is written before the answer: every earlier change goes first.
  if (now) flushStore();
  const before = { roster: state.roster, vault: state.vault, activeId: state.activeId };
  // A player's change, an import or an undo/redo: what it touched gets a new revision and counts
  // as not yet in the file.
  const players = now || Boolean(move) || (typeof change === "string" && change !== "" && change !== REPAIR);
  const touched = { characters: [], vault: [] };
  if (players) {
    const at = new Date().toISOString();
    if (nextRoster) nextRoster = stamped("characters", nextRoster, before.roster, touched.characters, at);
    if (nextVault) nextVault = stamped("vault", nextVault, before.vault, touched.vault, at);
  }
  let vaultRefused = false;
  if (now) {
    if (nextRoster && !saveImportedCharacters(nextRoster, { characters: touched.characters })) return { ok: false, refused: "characters" };
    if (nextVault && !saveImportedVault(nextVault, { vault: touched.vault })) vaultRefused = true;
  }
  if (typeof change === "string" && change && change !== REPAIR) {
    // A change of the player's: what the page shows is theirs now, and goes to the file.
    releaseSaveFileHold();
    openAction(change, minor);
  } else if (change !== REPAIR || !action) endAction();
  if (nextRoster) state.roster = nextRoster;
  if (nextVault && !vaultRefused) state.vault = nextVault;
  if (activeId !== undefined) state.activeId = activeId ?? "";

  if (write && !now) {
    const queued = pendingWrite();
    if (nextRoster) {
      queued.roster = nextRoster;
      queued.savedAt = new Date().toISOString();
    }
    if (nextVault) queued.vault = nextVault;
    queued.touched.characters.push(...touched.characters);
    queued.touched.vault.push(...touched.vault);
  }
  if (move) pendingWrite().steps.push({ move });
  if (change === REPAIR && !action) {
    const fold = diffRosters(before.roster, state.roster, before.activeId, before.activeId, "");
    if (fold) pendingWrite().steps.push({ fold });
  }
  if (now) {
    endAction();
    flushStore();
  }

  const snapshot = { roster: state.roster, vault: state.vault, activeId: state.activeId };
  for (const listener of listeners) listener(snapshot);
  if (nextVault && !vaultRefused && nextVault !== before.vault) announce();
  return { ok: true, vaultRefused };
}

/** Makes the newest change again (`redo`) or takes it back (`undo`): one step, roster and vault. */
export function stepHistory(direction) {
  flushStore();
  const side = direction === "redo" ? "redo" : "undo";
  const top = topStep(side);
  if (!top) return null;
  // Only the step taken is read; the rule sees a history of that one step.
  const result = (side === "redo" ? redoStep : undoStep)({ ...emptyHistory(), [side]: [top] }, state.roster, state.activeId, storeVault);
  if (!result) return null;
  commit({
    roster: result.roster,
    ...(result.vault ? { vault: result.vault } : {}),
    activeId: result.activeId,
    move: side,
  });
  return result;
}

/** Selects another character (not a change of anything the player owns). */
export function selectCharacter(id) {
  state.activeId = id ?? "";
}
