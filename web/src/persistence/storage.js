// The only reader and writer of the character roster, the active character id and the treasure
// vault. Local storage is the working store; every write is mirrored, in call order, to the
// host's portable save file beside the executable. Older records are repaired on every load.
import { randomBase36 } from "../rules/core/dice.js";
import { isRecord } from "../rules/core/records.js";
import { createDefaultCharacter } from "../rules/character/defaultCharacter.js";
import {
  ACTIVE_CHARACTER_KEY,
  CHARACTERS_KEY,
  TREASURE_VAULT_KEY,
  appSaveMirror,
  getActiveCharacterId,
  localStore,
  readStoredList,
  storeListJson,
  writePending,
} from "./pageStore.js";
import { reportStorageRefused, reportStorageWritten } from "./saveStatus.js";
import { normalizeCharacterEquipment } from "./repairs.js";
import { recordProblem } from "./repairs/fields.js";
import { releaseHistorySpace } from "./history.js";
import { commit, storeRoster } from "./store.js";
import { importLabel } from "../rules/character/history.js";
import {
  keepSetAsideText, keepUnreadableCharacters, releaseSaveFileHold, saveFileHeld, syncSaveFile, whenSaveFileSettled as whenFileWritesSettled,
} from "./saveFile.js";
import { isKeptRecord, uniqueCharacters, uniqueVaultEntries } from "./recordIds.js";
import { takeInDamagedFile } from "./damagedFile.js";
import { STORAGE_TOO_SMALL, addLoadNotice, importSetAsideNotice, setAsideNotice } from "./loadNotices.js";

export { createDefaultCharacter, getActiveCharacterId, normalizeCharacterEquipment };
export { ACTIVE_CHARACTER_KEY, CHARACTERS_KEY, TREASURE_VAULT_KEY, UNREADABLE_CHARACTERS_PREFIX } from "./pageStore.js";
export { RECHARGE_DESCRIPTION } from "./repairs/skills.js";

// The mirror of the save file, made when the page booted without one: once local storage has
// refused a change, later loads in this page must still see it.
function mirrorOrNew() {
  const mirror = appSaveMirror();
  if (mirror) return mirror;
  const created = {};
  if (globalThis.window) globalThis.window.__VAELMOOR_APP_SAVE__ = created;
  return created;
}

// Stores a list's JSON text; false when local storage refused it (the player is told by the
// save-status banner; the caller decides what still happens).
function storeList(key, list, json, failureMessage) {
  for (;;) {
    try {
      if (Array.isArray(list)) storeListJson(key, json);
      else localStore().setItem(key, json);
      break;
    } catch (error) {
      // The undo history gives way to the data it is the history of.
      if (releaseHistorySpace()) continue;
      console.error(failureMessage, error);
      reportStorageRefused();
      return false;
    }
  }
  reportStorageWritten();
  return true;
}

// Lists that local storage refused live only in the mirror until storage takes them again; a save
// of the other list then sends the mirror's copy instead of the older stored one.
const aheadOfStorage = { characters: false, treasureVault: false };
const memoryCopy = (member) => (aheadOfStorage[member] ? appSaveMirror()?.[member] : undefined);

// The roster is serialised once per change: that text goes to local storage and into the save
// body. When local storage refuses it (full), the change is still kept in the page's memory and
// sent to the save file, which takes far more.
function writeCharacters(list, savedAt) {
  let json;
  try {
    json = JSON.stringify(list);
  } catch (error) {
    console.error("Failed to save characters to localStorage", error);
    return;
  }
  const stored = storeList(CHARACTERS_KEY, list, json, "Failed to save characters to localStorage");
  aheadOfStorage.characters = !stored;
  const mirror = stored ? appSaveMirror() : mirrorOrNew();
  if (mirror) mirror.characters = list;
  syncSaveFile(list, memoryCopy("treasureVault"), { charactersJson: json, savedAt });
}

export function saveCharacters(list) {
  flushPendingSaves();
  writeCharacters(list, new Date().toISOString());
}

// Imports are all or nothing: a list that local storage refuses (a huge import in a full storage)
// is not added at all, and the caller says so, instead of keeping it in memory only.
function saveListIfStored(key, member, list, failureMessage) {
  flushPendingSaves();
  releaseSaveFileHold();
  let json;
  try {
    json = JSON.stringify(list);
  } catch (error) {
    console.error(failureMessage, error);
    return false;
  }
  for (;;) {
    try {
      storeListJson(key, json);
      break;
    } catch (error) {
      if (releaseHistorySpace()) continue;
      console.error(failureMessage, error);
      return false;
    }
  }
  reportStorageWritten();
  aheadOfStorage[member] = false;
  const mirror = appSaveMirror();
  if (mirror) mirror[member] = list;
  if (member === "characters") syncSaveFile(list, memoryCopy("treasureVault"), { charactersJson: json });
  else syncSaveFile(memoryCopy("characters"), list, { vaultJson: json });
  return true;
}

/** Saves an imported roster; false (nothing changed) when local storage refused it. */
export const saveImportedCharacters = (list) =>
  saveListIfStored(CHARACTERS_KEY, "characters", list, "Failed to save characters to localStorage");

/** Saves a vault with imported entries; false (nothing changed) when local storage refused it. */
export const saveImportedVault = (list) =>
  saveListIfStored(TREASURE_VAULT_KEY, "treasureVault", list, "Failed to save Vault to localStorage");

export const INVALID_CHARACTER_FILE = "Error: Invalid Vaelmoor JSON file format.";
export const CHARACTERS_NOT_STORED =
  "Import failed: this browser's storage refused the imported character (it may be full). Nothing was added.";

// ---------------------------------------------------------------------------------------------
// The store (store.js) keeps the roster and the vault in memory and writes them once the frame
// that answers the player's click has been drawn; these are its writers. Every other reader and
// writer here, and the page going away, writes the waiting changes first.

/** Writes a roster the store committed (local storage, the mirror, the save file). */
export const writeRosterNow = (list, savedAt = new Date().toISOString()) => writeCharacters(list, savedAt);

/** Writes a vault the store committed. */
export const writeVaultNow = (list) => writeVault(Array.isArray(list) ? list : []);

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

/**
 * A change that another window of this browser made to local storage (its "storage" event): the
 * mirror takes it, so this page builds its next change on it. Answers `{ characters }` (the
 * records as stored there, and normalised) or `{ treasureVault }`, or null when nothing is to be
 * taken. Changes this page still had waiting are later than the other window's: they are written
 * instead, and that window takes them in turn.
 */
export function adoptOtherWindowChange(key) {
  if (key !== CHARACTERS_KEY && key !== TREASURE_VAULT_KEY) return null;
  if (writePending()) return null;
  const list = readStoredList(key);
  const mirror = appSaveMirror();
  if (key === TREASURE_VAULT_KEY) {
    aheadOfStorage.treasureVault = false;
    if (mirror) mirror.treasureVault = list;
    return { treasureVault: list };
  }
  if (list.length === 0) return null;
  const characters = list.map(normalizeCharacterEquipment);
  aheadOfStorage.characters = false;
  if (mirror) mirror.characters = characters;
  return { characters, stored: list };
}

// Settles once every file write requested so far, the waiting ones included, has settled.
export function whenSaveFileSettled() {
  flushPendingSaves();
  return whenFileWritesSettled();
}

function defaultRoster() {
  return [normalizeCharacterEquipment(createDefaultCharacter())];
}

// Entries of a loaded list that are not records are left out; their text is kept and the player
// told how many. Every record keeps or gets an id of its own.
function loadedRecords(list, member) {
  const { records, dropped } = member === "characters" ? uniqueCharacters(list) : uniqueVaultEntries(list);
  if (dropped.length > 0) {
    const counts = member === "characters" ? { characters: dropped.length, vault: 0 } : { characters: 0, vault: dropped.length };
    keepSetAsideText(JSON.stringify({ [member]: dropped }), (keptIn) => addLoadNotice(setAsideNotice({ ...counts, keptIn })));
  }
  return records;
}

// Local storage refused the file's copy: the page works from the file's lists in memory, and
// every save sends those, never the older stored ones.
function storageTooSmall(member, error) {
  console.error(member === "characters" ? "Failed to save characters to localStorage" : "Failed to save Vault to localStorage", error);
  aheadOfStorage[member] = true;
  addLoadNotice(STORAGE_TOO_SMALL);
}

export function loadCharacters() {
  flushPendingSaves();
  takeInDamagedFile();
  const mirror = appSaveMirror();
  if (mirror && Array.isArray(mirror.characters) && mirror.characters.length > 0) {
    // Later loads in this page see the same fresh ids.
    mirror.characters = loadedRecords(mirror.characters, "characters");
    const characters = mirror.characters.map(normalizeCharacterEquipment);
    if (characters.length === 0) return loadCharacters();
    try {
      storeListJson(CHARACTERS_KEY, JSON.stringify(characters));
      aheadOfStorage.characters = false;
    } catch (error) {
      storageTooSmall("characters", error);
    }
    try {
      if (mirror.activeCharacterId) localStore().setItem(ACTIVE_CHARACTER_KEY, String(mirror.activeCharacterId));
    } catch (error) {
      console.error("Failed to save the active character to localStorage", error);
    }
    return characters;
  }
  try {
    const text = localStore().getItem(CHARACTERS_KEY);
    if (text === null || text === undefined) {
      const roster = defaultRoster();
      saveDefaultRoster(roster);
      return roster;
    }
    let parsed;
    try {
      parsed = JSON.parse(text);
    } catch {
      keepUnreadableCharacters(text);
      return defaultRoster();
    }
    const records = Array.isArray(parsed) ? loadedRecords(parsed, "characters") : [];
    if (records.length > 0) {
      const characters = records.map(normalizeCharacterEquipment);
      saveCharacters(characters);
      return characters;
    }
    // Valid JSON of the wrong shape may still hold someone's data: keep it before the default
    // character takes its place.
    if (isRecord(parsed)) keepUnreadableCharacters(text);
    const roster = defaultRoster();
    saveDefaultRoster(roster);
    return roster;
  } catch {
    return defaultRoster();
  }
}

// The default character goes to local storage; the file gets it only once the player has made it
// theirs when the file's own roster could not be read.
function saveDefaultRoster(roster) {
  if (!saveFileHeld()) {
    saveCharacters(roster);
    return;
  }
  try {
    storeListJson(CHARACTERS_KEY, JSON.stringify(roster));
  } catch (error) {
    console.error("Failed to save characters to localStorage", error);
  }
}

export function setActiveCharacterId(id) {
  flushPendingSaves();
  try {
    if (id === null || id === undefined || id === "") localStore().removeItem(ACTIVE_CHARACTER_KEY);
    else localStore().setItem(ACTIVE_CHARACTER_KEY, String(id));
  } catch (error) {
    console.error("Failed to save the active character to localStorage", error);
    return;
  }
  // Keeps a later load in this page from restoring the id the file held at boot.
  const mirror = appSaveMirror();
  if (mirror) mirror.activeCharacterId = id ?? null;
  syncSaveFile(memoryCopy("characters"), memoryCopy("treasureVault"));
}

export function exportCharactersJson(character) {
  return JSON.stringify(character ?? loadCharacters()[0], null, 2);
}

/**
 * Adds the characters of a character file in front of the roster, under new ids, the first one
 * active. Answers how many were added; throws with the sentence for the player when the file is
 * not a character file or the characters could not be stored.
 */
export function importCharacters(text) {
  let incoming;
  try {
    const parsed = JSON.parse(text);
    incoming = Array.isArray(parsed) ? parsed : [parsed];
  } catch {
    throw new Error(INVALID_CHARACTER_FILE);
  }
  // Entries that are not records are left out (and counted); the rest must be characters.
  const setAside = incoming.length - incoming.filter(isKeptRecord).length;
  incoming = incoming.filter(isKeptRecord);
  if (incoming.length === 0) throw new Error(INVALID_CHARACTER_FILE);
  if (incoming.some((entry) => !isRecord(entry) || !entry.name || !entry.attributes)) throw new Error(INVALID_CHARACTER_FILE);
  // A record whose fields cannot be repaired is refused with the sentence that says why.
  const problem = incoming.map(recordProblem).find(Boolean);
  if (problem) throw new Error(`Import failed: ${problem}`);
  const now = Date.now();
  let imported;
  try {
    imported = incoming.map((entry, index) =>
      normalizeCharacterEquipment({ ...entry, id: `char_${now}_${index}_${randomBase36(6)}`, updatedAt: now }),
    );
  } catch {
    throw new Error(INVALID_CHARACTER_FILE);
  }
  // Through the store, as one undo step; written before the answer, or not at all.
  const result = commit({ roster: [...imported, ...storeRoster()], activeId: imported[0].id, change: importLabel(imported.length), now: true });
  if (!result.ok) throw new Error(CHARACTERS_NOT_STORED);
  setActiveCharacterId(imported[0].id);
  if (setAside > 0) addLoadNotice(importSetAsideNotice(setAside));
  return imported.length;
}

export function importCharactersJson(text) {
  try {
    importCharacters(text);
    return true;
  } catch {
    return false;
  }
}

export function loadTreasureVault() {
  flushPendingSaves();
  takeInDamagedFile();
  const mirror = appSaveMirror();
  if (mirror && Array.isArray(mirror.treasureVault)) {
    mirror.treasureVault = loadedRecords(mirror.treasureVault, "treasureVault");
    try {
      storeListJson(TREASURE_VAULT_KEY, JSON.stringify(mirror.treasureVault));
      aheadOfStorage.treasureVault = false;
    } catch (error) {
      storageTooSmall("treasureVault", error);
    }
    return mirror.treasureVault;
  }
  const stored = readStoredList(TREASURE_VAULT_KEY);
  const records = loadedRecords(stored, "treasureVault");
  if (records !== stored) {
    // Stored back, so the next load reads the same ids.
    try {
      storeListJson(TREASURE_VAULT_KEY, JSON.stringify(records));
    } catch (error) {
      console.error("Failed to save Vault to localStorage", error);
    }
  }
  return records;
}

export function saveTreasureVault(list) {
  flushPendingSaves();
  writeVault(Array.isArray(list) ? list : []);
}

function writeVault(vault) {
  let json;
  try {
    json = JSON.stringify(vault);
  } catch (error) {
    console.error("Failed to save Vault to localStorage", error);
    return;
  }
  const stored = storeList(TREASURE_VAULT_KEY, vault, json, "Failed to save Vault to localStorage");
  aheadOfStorage.treasureVault = !stored;
  const mirror = stored ? appSaveMirror() : mirrorOrNew();
  if (mirror) mirror.treasureVault = vault;
  syncSaveFile(memoryCopy("characters"), vault, { vaultJson: json });
}
