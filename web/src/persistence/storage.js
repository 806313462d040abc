// The only reader and writer of the character roster, the active character id and the treasure
// vault outside the store. The page's own copy lives in local storage per save folder, in pieces
// (localCopy.js); every write goes there (the keys it touched) and, as one body, to the host's
// portable save file beside the executable. At start the folder's copy and its file are merged
// by id, so neither side's change is lost. Older records are repaired on every load.
import { isRecord } from "../rules/core/records.js";
import { createDefaultCharacter } from "../rules/character/defaultCharacter.js";
import { ACTIVE_CHARACTER_KEY, appSaveMirror, localStore, writePending } from "./pageStore.js";
import { reportStorageRefused, reportStorageWritten } from "./saveStatus.js";
import { normalizeCharacterEquipment } from "./repairs.js";
import { releaseHistorySpace } from "./history.js";
import { keepSetAsideText, keepUnreadableCharacters, releaseSaveFileHold, sendSave, whenSaveFileSettled as whenFileWritesSettled } from "./saveFile.js";
import { newCharacterId, newVaultId, uniqueCharacters, uniqueVaultEntries } from "./recordIds.js";
import { takeInDamagedFile } from "./damagedFile.js";
import { STORAGE_TOO_SMALL, addLoadNotice, setAsideNotice } from "./loadNotices.js";
import { dropRecordKey, emptyUnsent, keyOfCopy, readCopy, readIndex, writeCopy } from "./localCopy.js";
import { KEPT_FOR_ANOTHER_FOLDER, MIGRATION_FAILED, migrateStorage } from "./migrateStorage.js";
import { folderId, folderPath } from "./folderIdentity.js";
import { baseOfRecord, conflictNotice, mergeSaves, revisionKey, sameVersion } from "./mergeSaves.js";
import { knownFileStamp, noteFileStamp } from "./fileStamp.js";
import { browserId } from "./browserIdentity.js";

export { createDefaultCharacter, normalizeCharacterEquipment };
export { ACTIVE_CHARACTER_KEY, CHARACTERS_KEY, TREASURE_VAULT_KEY, UNREADABLE_CHARACTERS_PREFIX } from "./pageStore.js";
export { RECHARGE_DESCRIPTION } from "./repairs/skills.js";

export const INVALID_CHARACTER_FILE = "Error: Invalid Vaelmoor JSON file format.";
export const CHARACTERS_NOT_STORED =
  "Import failed: this browser's storage refused the imported character (it may be full). Nothing was added.";

const SAVE_FAILED = "Failed to save characters to localStorage";

// ---------------------------------------------------------------------------------------------
// What this page holds, per page (a test's fresh window is a fresh page): the lists as last
// written, the active id, the changes the file has not confirmed (`unsent`, by id: the revision
// the file held, null where it held none), and the file's last known revisions.

const pages = new WeakMap();
const noWindow = {};
function pageState() {
  const key = globalThis.window ?? noWindow;
  let state = pages.get(key);
  if (!state) {
    state = {
      started: false, folder: null, characters: [], vault: [], activeId: null, path: null,
      unsent: emptyUnsent(), touchedAt: new Map(), seq: 0,
      fileRevisions: { characters: new Map(), vault: new Map() },
      memoryOnly: false, everStored: false, conflicts: [],
    };
    pages.set(key, state);
  }
  return state;
}

function startedState() {
  const state = pageState();
  if (!state.started) start(state);
  return state;
}

// The file's last known revision of each id it held (null: held without one).
function revisionsOf(list) {
  const map = new Map();
  // The file's own record: the base of a change is taken from it only when one is made.
  for (const record of list) if (isRecord(record)) map.set(String(record.id), record);
  return map;
}

const defaultRoster = () => [normalizeCharacterEquipment(createDefaultCharacter())];

// Entries of a loaded list that are not records are left out; their text is kept and the player
// told how many. Every record keeps or gets an id of its own.
function loadedRecords(list, member) {
  const { records, dropped } = member === "characters" ? uniqueCharacters(list) : uniqueVaultEntries(list);
  if (dropped.length > 0) setAside(member, dropped);
  return records;
}

function setAside(member, entries) {
  const counts = member === "characters" ? { characters: entries.length, vault: 0 } : { characters: 0, vault: entries.length };
  keepSetAsideText(JSON.stringify({ [member]: entries }), (keptIn) => addLoadNotice(setAsideNotice({ ...counts, keptIn })));
}

// The folder's copy as stored; keys that cannot be read are kept aside and the rest loads.
function readLocal(folder) {
  const copy = readCopy(folder);
  if (!copy) return null;
  if (copy.unreadableIndex !== undefined) {
    keepUnreadableCharacters(copy.unreadableIndex);
    return null;
  }
  for (const kind of ["character", "vault"]) {
    const bad = copy.unreadable.filter((entry) => entry.kind === kind);
    if (bad.length === 0) continue;
    setAside(kind === "character" ? "characters" : "treasureVault", bad.map((entry) => entry.text));
    for (const entry of bad) dropRecordKey(entry.key);
  }
  return copy;
}

// Today's whole-list keys go into this folder's copy the first time; when storage refuses, the
// page works from what they held, in memory, and tells the player.
function localCopyAtStart(state, file) {
  const moved = migrateStorage(state.folder, { path: folderPath(), file });
  if (moved.failed) {
    console.error("Could not move the stored characters to the new layout", moved.failed);
    state.memoryOnly = true;
    addLoadNotice(MIGRATION_FAILED);
    return moved.legacy ?? null;
  }
  if (moved.migrated) {
    if (moved.unreadableCharacters !== undefined) keepUnreadableCharacters(moved.unreadableCharacters);
    if (moved.setAside.characters.length) setAside("characters", moved.setAside.characters);
    if (moved.setAside.vault.length) setAside("treasureVault", moved.setAside.vault);
    if (moved.elsewhere) addLoadNotice(KEPT_FOR_ANOTHER_FOLDER);
  }
  return readLocal(state.folder);
}

function start(state) {
  state.started = true;
  takeInDamagedFile();
  state.folder = folderId();
  const mirror = appSaveMirror();
  let file = null;
  if (mirror && Array.isArray(mirror.characters)) {
    mirror.characters = loadedRecords(mirror.characters, "characters");
    if (Array.isArray(mirror.treasureVault)) mirror.treasureVault = loadedRecords(mirror.treasureVault, "treasureVault");
    file = {
      characters: mirror.characters,
      vault: Array.isArray(mirror.treasureVault) ? mirror.treasureVault : null,
      activeId: typeof mirror.activeCharacterId === "string" ? mirror.activeCharacterId : null,
    };
  }
  let local = null;
  try {
    local = localCopyAtStart(state, file);
  } catch (error) {
    console.warn("This browser's storage could not be read", error);
  }
  let characters;
  let vault;
  let activeId;
  if (local && file) {
    // An empty list in the file never wipes the characters kept here.
    const merged = mergeSaves({
      local: { characters: local.characters, vault: local.vault },
      unsent: local.unsent,
      file: { characters: file.characters.length > 0 ? file.characters : local.characters, vault: file.vault ?? local.vault },
      now: new Date().toISOString(),
      makeId: (kind) => (kind === "vault" ? newVaultId() : newCharacterId()),
      browser: browserId(),
    });
    characters = merged.characters;
    vault = merged.vault;
    state.conflicts = merged.conflicts;
    local.unsent = merged.unsent;
    const told = conflictNotice(merged.conflicts);
    if (told) addLoadNotice(told);
    activeId = file.activeId && characters.some((c) => c?.id === file.activeId) ? file.activeId : local.activeId;
  } else if (file) {
    characters = file.characters;
    vault = file.vault ?? [];
    activeId = file.activeId;
  } else if (local) {
    ({ characters, vault, activeId } = local);
  }
  state.unsent = local?.unsent ?? emptyUnsent();
  // What was unsent at start goes with the first body the file takes.
  for (const kind of ["characters", "vault"]) for (const id of Object.keys(state.unsent[kind])) state.touchedAt.set(`${kind}:${id}`, 0);
  state.path = folderPath() ?? local?.path ?? null;
  state.fileRevisions = file
    ? { characters: revisionsOf(file.characters), vault: revisionsOf(file.vault ?? []) }
    : { characters: new Map(), vault: new Map() };
  const records = Array.isArray(characters) ? characters.map(normalizeCharacterEquipment) : [];
  state.characters = records.length > 0 ? records : defaultRoster();
  state.vault = Array.isArray(vault) ? vault : [];
  state.activeId = activeId ?? null;
}

// ---------------------------------------------------------------------------------------------
// Writing: the touched keys of the folder's copy, then one body to the save file.

// The base of a change to a record the file holds as this page holds it (not unsent): the
// revision of the record before the change — what another window of this browser wrote to the
// file and this page took in counts too; a record from before revisions, the file's own.
function baseBefore(state, kind, id, before) {
  const earlier = before?.[kind]?.find((record) => String(record?.id) === id);
  if (earlier && revisionKey(earlier.revision) !== null) return earlier.revision;
  return baseOfRecord(state.fileRevisions[kind].get(id));
}

// Marks the ids a player's change touched as not yet in the file; `before`: the lists before it.
function markTouched(state, touched, before) {
  if (!touched) return;
  const seq = ++state.seq;
  for (const [kind, list] of [["characters", state.characters], ["vault", state.vault]]) {
    const ids = touched[kind];
    if (!ids || ids.length === 0) continue;
    const map = state.unsent[kind];
    for (const raw of ids) {
      const id = String(raw);
      if (!Object.prototype.hasOwnProperty.call(map, id)) map[id] = baseBefore(state, kind, id, before);
      state.touchedAt.set(`${kind}:${id}`, seq);
      // Added and removed again before any write reached the file: nothing to tell it.
      if (!state.fileRevisions[kind].has(id) && !list.some((record) => String(record?.id) === id)) {
        delete map[id];
        state.touchedAt.delete(`${kind}:${id}`);
      }
    }
  }
}

// The copy in local storage; a full storage first lets the undo history give way. False when
// storage refused it (the player is told by the save-status banner; memory and the file keep it).
function storeLocal(state, { allOrNothing = false, characters = state.characters, vault = state.vault } = {}) {
  if (state.memoryOnly) return true;
  for (;;) {
    try {
      writeCopy(state.folder, { characters, vault, activeId: state.activeId, path: state.path, unsent: state.unsent, fileStamp: knownFileStamp() }, { allOrNothing });
      break;
    } catch (error) {
      if (releaseHistorySpace(state.folder)) continue;
      console.error(SAVE_FAILED, error);
      if (!allOrNothing) {
        reportStorageRefused();
        if (!state.everStored) addLoadNotice(STORAGE_TOO_SMALL);
        state.everStored = true;
      }
      return false;
    }
  }
  state.everStored = true;
  reportStorageWritten();
  return true;
}

// The file took a body: an unsent change the body held as this page holds it now is the file's;
// one changed again since (here or in another window) stays unsent, based on what the file holds now.
function confirmed(state, characters, vault, reply) {
  const stampBefore = JSON.stringify(knownFileStamp());
  noteFileStamp(reply);
  let changed = JSON.stringify(knownFileStamp()) !== stampBefore;
  for (const [kind, sent, now] of [["characters", characters, state.characters], ["vault", vault, state.vault]]) {
    const map = state.unsent[kind];
    const ids = Object.keys(map);
    if (ids.length === 0) continue;
    const byId = (list) => new Map(list.map((record) => [String(record?.id), record]));
    const sentById = byId(sent);
    const nowById = byId(now);
    for (const id of ids) {
      const held = sentById.get(id);
      const current = nowById.get(id);
      if (held === undefined ? current === undefined : current !== undefined && sameVersion(held, current)) {
        delete map[id];
        state.touchedAt.delete(`${kind}:${id}`);
      } else {
        map[id] = baseOfRecord(held);
      }
      changed = true;
    }
  }
  state.fileRevisions = { characters: revisionsOf(characters), vault: revisionsOf(vault) };
  // The stamp goes with the index, so another window knows this write as its own browser's.
  if (changed) storeLocal(state);
  return changed;
}

function sendToFile(state, savedAt = new Date().toISOString()) {
  const { characters, vault, activeId, folder, seq } = state;
  const storage = localStore();
  const mirror = appSaveMirror();
  if (mirror) {
    mirror.characters = characters;
    mirror.treasureVault = vault;
    mirror.activeCharacterId = activeId;
  }
  sendSave({ characters, vault, activeId, savedAt, folderId: folder, confirmed: (reply) => {
    // A page whose storage was replaced meanwhile (a test's next page) leaves it alone.
    if (localStore() === storage) confirmed(state, characters, vault, reply);
    else noteFileStamp(reply);
  } });
}

/**
 * Writes what the store committed: the new lists (left out: unchanged), the active id, the ids a
 * player's change touched (`touched`: { characters, vault }), in one write of the touched keys
 * and one body to the file.
 */
export function writeCopyNow({ roster, vault, activeId, savedAt, touched } = {}) {
  const state = startedState();
  const before = { characters: state.characters, vault: state.vault };
  if (Array.isArray(roster)) state.characters = roster;
  if (Array.isArray(vault)) state.vault = vault;
  if (activeId !== undefined) state.activeId = activeId || null;
  markTouched(state, touched, before);
  storeLocal(state);
  sendToFile(state, savedAt);
}

/** Writes a roster the store committed (local storage, the mirror, the save file). */
export const writeRosterNow = (list, savedAt) => writeCopyNow({ roster: list, savedAt });

/** Writes a vault the store committed. */
export const writeVaultNow = (list) => writeCopyNow({ vault: Array.isArray(list) ? list : [] });

export function saveCharacters(list) {
  flushPendingSaves();
  writeCopyNow({ roster: list });
}

export function saveTreasureVault(list) {
  flushPendingSaves();
  writeCopyNow({ vault: Array.isArray(list) ? list : [] });
}

// Imports are all or nothing: a list that local storage refuses (a huge import in a full storage)
// is not added at all, and the caller says so, instead of keeping it in memory only.
function saveImported(member, list, touched) {
  flushPendingSaves();
  const state = startedState();
  const lists = member === "characters" ? { characters: list } : { vault: list };
  if (!storeLocal(state, { allOrNothing: true, ...lists })) return false;
  releaseSaveFileHold();
  const before = { characters: state.characters, vault: state.vault };
  if (member === "characters") state.characters = list;
  else state.vault = list;
  markTouched(state, touched, before);
  storeLocal(state);
  sendToFile(state);
  return true;
}

/** Saves an imported roster; false (nothing changed) when local storage refused it. */
export const saveImportedCharacters = (list, touched) => saveImported("characters", list, touched);

/** Saves a vault with imported entries; false (nothing changed) when local storage refused it. */
export const saveImportedVault = (list, touched) => saveImported("vault", list, touched);

/** Writes every change still waiting for its frame. */
export function flushPendingSaves() {
  writePending();
}

if (typeof globalThis.addEventListener === "function") {
  globalThis.addEventListener("pagehide", flushPendingSaves);
  globalThis.addEventListener("visibilitychange", () => {
    if (globalThis.document?.visibilityState === "hidden") flushPendingSaves();
  });
}

// ---------------------------------------------------------------------------------------------
// Reading

export function loadCharacters() {
  flushPendingSaves();
  return startedState().characters;
}

export function loadTreasureVault() {
  flushPendingSaves();
  return startedState().vault;
}

/** The character shown last: this page's, else the folder's stored one. */
export function getActiveCharacterId() {
  const state = pageState();
  if (state.started) return state.activeId;
  try {
    const index = readIndex(folderId());
    if (index && index.unreadable === undefined) return index.activeId;
    return localStore().getItem(ACTIVE_CHARACTER_KEY) ?? null;
  } catch {
    return null;
  }
}

export function setActiveCharacterId(id) {
  flushPendingSaves();
  const state = startedState();
  state.activeId = id === null || id === undefined || id === "" ? null : String(id);
  storeLocal(state);
  sendToFile(state);
}

/**
 * Takes in a merge with the file as someone else wrote it while the page ran: the merged lists
 * and active id, the changes the file still lacks (`unsent`, as the merge left them), the file's
 * records as read (`file`: { characters, vault }, the bases of later changes). The folder's copy
 * is written; the file only when it lacks part of the merge (`write`).
 */
export function takeOutsideMerge({ characters, vault, activeId, unsent, file, write }) {
  flushPendingSaves();
  const state = startedState();
  state.characters = characters;
  state.vault = vault;
  if (activeId !== undefined) state.activeId = activeId || null;
  const seq = ++state.seq;
  state.unsent = { characters: { ...(unsent?.characters ?? {}) }, vault: { ...(unsent?.vault ?? {}) } };
  state.touchedAt = new Map();
  for (const kind of ["characters", "vault"]) {
    for (const id of Object.keys(state.unsent[kind])) state.touchedAt.set(`${kind}:${id}`, seq);
  }
  state.fileRevisions = { characters: revisionsOf(file?.characters ?? []), vault: revisionsOf(file?.vault ?? []) };
  storeLocal(state);
  if (write) sendToFile(state);
}

/** The records both sides changed at start, each kept twice (the file's as a copy). */
export const startConflicts = () => startedState().conflicts;

/** The ids of changes the save file has not confirmed yet, by list (read-only). */
export const unsentChanges = () => startedState().unsent;

/**
 * After a merge with the file as read now (it changed outside): the file's state is `file`
 * ({ characters, vault }), and what the merge left unsent is `unsent`; both go with the next body
 * the file takes. The merged lists themselves come through the store (a commit without a step).
 */
export function tookFileState({ file, unsent }) {
  const state = startedState();
  state.fileRevisions = { characters: revisionsOf(file?.characters ?? []), vault: revisionsOf(file?.vault ?? []) };
  state.unsent = { characters: { ...(unsent?.characters ?? {}) }, vault: { ...(unsent?.vault ?? {}) } };
  state.touchedAt = new Map();
  const seq = ++state.seq;
  for (const kind of ["characters", "vault"]) for (const id of Object.keys(state.unsent[kind])) state.touchedAt.set(`${kind}:${id}`, seq);
  storeLocal(state);
}

/**
 * A change that another window of this browser made to this folder's copy (its "storage" event
 * names the key): the page takes it, so it builds its next change on it. Answers `{ characters,
 * stored }` (the records as normalised and as stored) or `{ treasureVault }`, or null when nothing
 * is to be taken. Changes this page still had waiting are later than the other window's: they
 * are written instead, and that window takes them in turn.
 */
export function adoptOtherWindowChange(key) {
  const state = startedState();
  const part = keyOfCopy(state.folder, key);
  if (!part || part === "history" || state.memoryOnly) return null;
  if (writePending()) return null;
  let copy;
  try {
    copy = readCopy(state.folder);
  } catch {
    return null;
  }
  if (!copy || copy.unreadableIndex !== undefined) return null;
  // Nothing of this page waits (written above): the other window's index is the newer one, and
  // its unsent changes and the file as it last saw it are this browser's.
  if (part === "index") {
    state.unsent = { characters: { ...copy.unsent.characters }, vault: { ...copy.unsent.vault } };
    noteFileStamp(copy.fileStamp);
  }
  const differs = (a, b) => a.length !== b.length || a.some((record, index) => String(record?.id) !== String(b[index]?.id));
  // An index that changed only its unsent changes (the other window's every click) is taken above.
  if (part === "index" && !differs(copy.characters, state.characters) && !differs(copy.vault, state.vault)) return null;
  const takeVault = part === "vault" || (part === "index" && differs(copy.vault, state.vault) && !differs(copy.characters, state.characters));
  if (takeVault) {
    state.vault = copy.vault;
    return { treasureVault: copy.vault };
  }
  if (copy.characters.length === 0) return null;
  const characters = copy.characters.map(adoptedRecord);
  state.characters = characters;
  return { characters, stored: copy.characters };
}

// Each stored record repaired once: the other window's next change reuses the untouched ones.
const adopted = new WeakMap();
function adoptedRecord(record) {
  let repaired = adopted.get(record);
  if (repaired === undefined) {
    repaired = normalizeCharacterEquipment(record);
    if (record !== null && typeof record === "object") adopted.set(record, repaired);
  }
  return repaired;
}

// Settles once every file write requested so far, the waiting ones included, has settled.
export function whenSaveFileSettled() {
  flushPendingSaves();
  return whenFileWritesSettled();
}

export function exportCharactersJson(character) {
  return JSON.stringify(character ?? loadCharacters()[0], null, 2);
}
