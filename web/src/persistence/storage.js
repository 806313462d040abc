// The only reader and writer of the character roster, the active character id and the treasure
// vault outside the store. The page's own copy lives in local storage per save folder, in pieces
// (localCopy.js); every write goes there (the keys it touched) and, as one body, to the host's
// portable save file beside the executable. At start the folder's copy and its file are merged
// by id, so neither side's change is lost. Older records are repaired on every load.
import { createDefaultCharacter } from "../rules/character/defaultCharacter.js";
import { ACTIVE_CHARACTER_KEY, localStore, writePending } from "./pageStore.js";
import { normalizeCharacterEquipment } from "./repairs.js";
import { releaseSaveFileHold, whenSaveFileSettled as whenFileWritesSettled } from "./saveFile.js";
import { readIndex } from "./localCopy.js";
import { folderId } from "./folderIdentity.js";
import { pageState, startedState } from "./pageCopy.js";
import { markTouched, sendToFile, storeLocal } from "./copyWrites.js";

export { createDefaultCharacter, normalizeCharacterEquipment };
export { ACTIVE_CHARACTER_KEY, CHARACTERS_KEY, TREASURE_VAULT_KEY, UNREADABLE_CHARACTERS_PREFIX } from "./pageStore.js";
export { RECHARGE_DESCRIPTION } from "./repairs/skills.js";
export { adoptOtherWindowChange, takeOutsideMerge, unsentChanges } from "./takeIn.js";

export const INVALID_CHARACTER_FILE = "Error: Invalid Vaelmoor JSON file format.";
export const CHARACTERS_NOT_STORED =
  "Import failed: this browser's storage refused the imported character (it may be full). Nothing was added.";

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

// Settles once every file write requested so far, the waiting ones included, has settled.
export function whenSaveFileSettled() {
  flushPendingSaves();
  return whenFileWritesSettled();
}

export function exportCharactersJson(character) {
  return JSON.stringify(character ?? loadCharacters()[0], null, 2);
}
