// Undo and redo of roster changes, kept pure: a history is a plain JSON value
// { version, undo: [change], redo: [change] }, newest last. A change holds only the characters it
// touched, each as [record before, record after] (null where the character did not exist), the
// roster's order on both sides when that changed, and the active character on both sides.

export const HISTORY_VERSION = 1;
export const MAX_CHANGES = 100;
export const MAX_HISTORY_CHARS = 2 * 1024 * 1024;

// A repair the screens make by themselves (not a change of the player's): it is folded into the
// newest change instead of becoming one, so it neither cuts the redo branch nor needs its own undo.
export const REPAIR_CHANGE = Object.freeze({ repair: true });

export const NOTHING_TO_UNDO = "Nothing to undo";
export const NOTHING_TO_REDO = "Nothing to redo";
export const undoTitle = (label) => `Undo: ${label}`;
export const redoTitle = (label) => `Redo: ${label}`;
export const UNDONE = (label) => `Undone: ${label}.`;

// The words for a change, read after "Undo: ".
const nameOf = (character) => (typeof character?.name === "string" && character.name.trim() ? character.name.trim() : "a character");
export const createLabel = (character) => `create ${nameOf(character)}`;
export const deleteLabel = (character) => `delete ${nameOf(character)}`;
export const levelUpLabel = (character) => `level up ${nameOf(character)} to level ${character?.totalLevel ?? "?"}`;
export const importLabel = (count) => `import of ${count} character${count === 1 ? "" : "s"}`;
export const restoreLabel = (count) => `restore of ${count} character${count === 1 ? "" : "s"} from a backup`;
export const treasureLabel = (character) => `treasure to ${nameOf(character)}`;
export const SHORT_REST = "Short Rest";
export const LONG_REST = "Long Rest";

// Members a change is named by when its caller gave no name; derived numbers and stamps are not.
const MEMBER_WORDS = Object.freeze({
  currentHp: "HP",
  focus: "Focus",
  activeConditions: "conditions",
  inventory: "equipment",
  equippedItems: "equipment",
  attacks: "attacks",
  coins: "coins",
  skills: "skills",
  followers: "followers",
  name: "name",
  notes: "notes",
});
const IGNORED_MEMBERS = new Set(["maxHp", "defense", "updatedAt"]);

const same = (a, b) => a === b || JSON.stringify(a) === JSON.stringify(b);

/** The name of an update of one character from the members it changed. */
export function describeUpdate(before, after) {
  const words = new Set();
  let other = false;
  for (const key of new Set([...Object.keys(before ?? {}), ...Object.keys(after ?? {})])) {
    if (IGNORED_MEMBERS.has(key) || same(before?.[key], after?.[key])) continue;
    if (MEMBER_WORDS[key]) words.add(MEMBER_WORDS[key]);
    else other = true;
  }
  if (words.size === 1 && !other) return `${[...words][0]} of ${nameOf(after ?? before)}`;
  return `change to ${nameOf(after ?? before)}`;
}

export const emptyHistory = () => ({ version: HISTORY_VERSION, undo: [], redo: [] });

const idOf = (character) => (character && typeof character === "object" ? character.id : undefined);
const idsOf = (roster) => roster.map(idOf);

/**
 * The change from one roster (and active id) to the next, or null when nothing changed.
 * Unchanged characters are recognised by identity first, then by their JSON text.
 */
export function diffRosters(before, after, activeBefore, activeAfter, label) {
  const previous = new Map(before.map((character) => [idOf(character), character]));
  const next = new Map(after.map((character) => [idOf(character), character]));
  const chars = {};
  for (const [id, record] of previous) {
    const later = next.get(id);
    if (later === undefined) chars[id] = [record, null];
    else if (!same(record, later)) chars[id] = [record, later];
  }
  for (const [id, record] of next) if (!previous.has(id)) chars[id] = [null, record];
  const change = { label, chars };
  const order = [idsOf(before), idsOf(after)];
  if (!same(order[0], order[1])) change.order = order;
  if ((activeBefore ?? null) !== (activeAfter ?? null)) change.active = [activeBefore ?? null, activeAfter ?? null];
  if (Object.keys(chars).length === 0 && !change.order && !change.active) return null;
  return change;
}

/**
 * What a change did to the vault, or null when it did nothing: the entries it added (with their
 * places after it, `addedAt`), the ones it removed (with their places before it) and the ones it
 * changed in place (`changed`, [before, after]). Entries are told apart by their ids.
 */
export function diffVaults(before, after) {
  const beforeById = new Map(before.map((entry) => [idOf(entry), entry]));
  const afterIds = new Set(after.map(idOf));
  const added = [];
  const addedAt = [];
  const changed = [];
  after.forEach((entry, index) => {
    const earlier = beforeById.get(idOf(entry));
    if (earlier === undefined) {
      added.push(entry);
      addedAt.push(index);
    } else if (!same(earlier, entry)) changed.push([earlier, entry]);
  });
  const removed = before.map((entry, index) => [index, entry]).filter(([, entry]) => !afterIds.has(idOf(entry)));
  if (!added.length && !removed.length && !changed.length) return null;
  const vault = { added, removed };
  if (added.length) vault.addedAt = addedAt;
  if (changed.length) vault.changed = changed;
  return vault;
}

/** A change with the vault's part added (when the vault changed too). */
export function withVault(change, vaultBefore, vaultAfter, label) {
  const vault = Array.isArray(vaultBefore) && Array.isArray(vaultAfter) ? diffVaults(vaultBefore, vaultAfter) : null;
  if (!vault) return change;
  return { ...(change ?? { label, chars: {} }), vault };
}

// The vault with one side of a change put back, each entry at the place it had on that side;
// entries other changes made stay where they are.
function applyVaultSide(vault, change, side) {
  const { added, removed, addedAt, changed = [] } = change.vault;
  const has = (list, entry) => list.some((kept) => idOf(kept) === idOf(entry));
  const insertAt = (list, index, entry) => list.splice(Math.min(index, list.length), 0, entry);
  const sideOf = new Map(changed.map((pair) => [idOf(pair[0]), pair[side === 0 ? 0 : 1]]));
  const withChanged = (list) => list.map((entry) => (sideOf.has(idOf(entry)) ? sideOf.get(idOf(entry)) : entry));
  if (side === 0) {
    const addedIds = new Set(added.map(idOf));
    const next = withChanged(vault.filter((entry) => !addedIds.has(idOf(entry))));
    for (const [index, entry] of removed) if (!has(next, entry)) insertAt(next, index, entry);
    return next;
  }
  const removedIds = new Set(removed.map(([, entry]) => idOf(entry)));
  const next = withChanged(vault.filter((entry) => !removedIds.has(idOf(entry))));
  added.forEach((entry, i) => {
    if (has(next, entry)) return;
    // A change recorded before places were kept appends, as it always did.
    if (Array.isArray(addedAt)) insertAt(next, addedAt[i], entry);
    else next.push(entry);
  });
  return next;
}

// Each change's JSON text, kept while the change lives: a history near its size cap is measured
// and stored at every step, and its changes never change once made.
const changeTexts = new WeakMap();
function textOf(change) {
  if (change === null || typeof change !== "object") return JSON.stringify(change);
  let text = changeTexts.get(change);
  if (text === undefined) {
    text = JSON.stringify(change);
    changeTexts.set(change, text);
  }
  return text;
}

/** The JSON text of a history as bounded() or parseHistory() give it (JSON.stringify's text). */
export function historyJson(history) {
  return `{"version":${JSON.stringify(history.version)},"undo":[${history.undo.map(textOf).join(",")}],"redo":[${history.redo.map(textOf).join(",")}]}`;
}

const EMPTY_LENGTH = JSON.stringify({ version: HISTORY_VERSION, undo: [], redo: [] }).length;
const listLength = (list) => list.reduce((sum, change) => sum + textOf(change).length, Math.max(0, list.length - 1));

/** Drops the oldest changes until at most MAX_CHANGES remain and the JSON text fits `maxChars`. */
export function bounded(history, maxChars = MAX_HISTORY_CHARS) {
  let undo = history.undo.slice(-MAX_CHANGES);
  let redo = history.redo.slice(-MAX_CHANGES);
  let undoLength = listLength(undo);
  let redoLength = listLength(redo);
  const tooLong = () => EMPTY_LENGTH + undoLength + redoLength > maxChars;
  // The oldest undo steps go first, then the redo steps farthest from now.
  while (tooLong() && undo.length > 0) {
    undoLength -= textOf(undo[0]).length + (undo.length > 1 ? 1 : 0);
    undo = undo.slice(1);
  }
  while (tooLong() && redo.length > 0) {
    redoLength -= textOf(redo[0]).length + (redo.length > 1 ? 1 : 0);
    redo = redo.slice(1);
  }
  return { version: HISTORY_VERSION, undo, redo };
}

/** A new change on top: the redo branch is cut. */
export function push(history, change, maxChars) {
  if (!change) return history;
  return bounded({ ...history, undo: [...history.undo, change], redo: [] }, maxChars);
}

/**
 * Folds a repair of one character into the newest change (its after side takes the repaired
 * record), so undo still returns to the state before the player's change.
 */
export function foldRepair(history, before, after) {
  const top = history.undo.at(-1);
  const id = idOf(after);
  if (!top || id === undefined) return history;
  const chars = { ...top.chars, [id]: [top.chars[id] ? top.chars[id][0] : before, after] };
  return { ...history, undo: [...history.undo.slice(0, -1), { ...top, chars }] };
}

/**
 * Folds a later change (a screen's own repair, made after the player's change was recorded) into
 * the newest one: its characters' after sides take the later records.
 */
export function foldChange(history, change) {
  if (!change) return history;
  let folded = history;
  for (const [id, pair] of Object.entries(change.chars)) {
    const top = folded.undo.at(-1);
    if (!top) return history;
    const chars = { ...top.chars, [id]: [top.chars[id] ? top.chars[id][0] : pair[0], pair[1]] };
    folded = { ...folded, undo: [...folded.undo.slice(0, -1), { ...top, chars }] };
  }
  return folded;
}

// The roster with one side of a change put back: touched characters take that side's record (or
// leave), the order is that side's where it was recorded; characters the change did not touch
// stay as they are now (another window may have added some), in their current places.
function applySide(roster, change, side) {
  const byId = new Map(roster.map((character) => [idOf(character), character]));
  for (const [id, pair] of Object.entries(change.chars)) {
    if (pair[side] === null) byId.delete(id);
    else byId.set(id, pair[side]);
  }
  let ids;
  if (change.order) {
    const wanted = change.order[side].filter((id) => byId.has(id));
    const rest = idsOf(roster).filter((id) => byId.has(id) && !wanted.includes(id));
    ids = [...wanted, ...rest];
  } else {
    ids = idsOf(roster).filter((id) => byId.has(id));
    for (const id of byId.keys()) if (!ids.includes(id)) ids.push(id);
  }
  return ids.map((id) => byId.get(id));
}

function chooseActive(roster, change, side, currentActive) {
  const has = (id) => id !== null && id !== undefined && roster.some((character) => idOf(character) === id);
  if (change.active && has(change.active[side])) return change.active[side];
  if (has(currentActive)) return currentActive;
  return idOf(roster[0]) ?? "";
}

/**
 * Takes the newest change back. Answers { history, roster, activeId, label } or null when there
 * is nothing to undo (or it would leave no character).
 */
export function undo(history, roster, currentActive, readVault) {
  return step(history, roster, currentActive, readVault, "undo", "redo", 0);
}

/** Makes the newest undone change again; the same answer as undo. */
export function redo(history, roster, currentActive, readVault) {
  return step(history, roster, currentActive, readVault, "redo", "undo", 1);
}

// `readVault` gives the vault as it is now; it is read only for a change that touched the vault,
// and the answer then carries the vault to store as `vault`.
function step(history, roster, currentActive, readVault, from, to, side) {
  const change = history[from].at(-1);
  if (!change) return null;
  const next = applySide(roster, change, side);
  if (next.length === 0) return null;
  const result = {
    history: { ...history, [from]: history[from].slice(0, -1), [to]: [...history[to], change] },
    roster: next,
    activeId: chooseActive(next, change, side, currentActive),
    label: change.label,
  };
  if (change.vault && typeof readVault === "function") result.vault = applyVaultSide(readVault(), change, side);
  return result;
}

const isChange = (change) =>
  change !== null && typeof change === "object" && typeof change.label === "string" &&
  change.chars !== null && typeof change.chars === "object" && !Array.isArray(change.chars) &&
  Object.values(change.chars).every((pair) => Array.isArray(pair) && pair.length === 2) &&
  (change.order === undefined || (Array.isArray(change.order) && change.order.length === 2 && change.order.every(Array.isArray))) &&
  (change.active === undefined || (Array.isArray(change.active) && change.active.length === 2)) &&
  (change.vault === undefined || (change.vault !== null && typeof change.vault === "object" &&
    Array.isArray(change.vault.added) && Array.isArray(change.vault.removed) &&
    change.vault.removed.every((pair) => Array.isArray(pair) && pair.length === 2 && Number.isInteger(pair[0])) &&
    (change.vault.addedAt === undefined || (Array.isArray(change.vault.addedAt) && change.vault.addedAt.length === change.vault.added.length &&
      change.vault.addedAt.every(Number.isInteger))) &&
    (change.vault.changed === undefined || (Array.isArray(change.vault.changed) &&
      change.vault.changed.every((pair) => Array.isArray(pair) && pair.length === 2)))));

/** The history held in a JSON text, or null when the text is not one. */
export function parseHistory(text) {
  let data;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  if (data === null || typeof data !== "object" || data.version !== HISTORY_VERSION) return null;
  if (!Array.isArray(data.undo) || !Array.isArray(data.redo)) return null;
  if (!data.undo.every(isChange) || !data.redo.every(isChange)) return null;
  return { version: HISTORY_VERSION, undo: data.undo, redo: data.redo };
}

/** The titles of the two buttons. */
export function historyTitles(history) {
  const undoLabel = history.undo.at(-1)?.label;
  const redoLabel = history.redo.at(-1)?.label;
  return {
    canUndo: Boolean(undoLabel),
    canRedo: Boolean(redoLabel),
    undo: undoLabel ? undoTitle(undoLabel) : NOTHING_TO_UNDO,
    redo: redoLabel ? redoTitle(redoLabel) : NOTHING_TO_REDO,
  };
}
