// The page's copy of what the player owns, per page (a test's fresh window is a fresh page), and
// how it is opened at start: the folder's copy in local storage (moved from the keys of earlier
// versions the first time) merged by id with the save file the boot page read, so that neither
// side's change is lost.
import { isRecord } from "../rules/core/records.js";
import { createDefaultCharacter } from "../rules/character/defaultCharacter.js";
import { appSaveMirror } from "./pageStore.js";
import { normalizeCharacterEquipment } from "./repairs.js";
import { keepSetAsideText, keepUnreadableCharacters } from "./saveFile.js";
import { newCharacterId, newVaultId, uniqueCharacters, uniqueVaultEntries } from "./recordIds.js";
import { takeInDamagedFile } from "./damagedFile.js";
import { addLoadNotice, setAsideNotice } from "./loadNotices.js";
import { dropRecordKey, emptyUnsent, readCopy } from "./localCopy.js";
import { KEPT_FOR_ANOTHER_FOLDER, MIGRATION_FAILED, migrateStorage } from "./migrateStorage.js";
import { folderId, folderPath } from "./folderIdentity.js";
import { conflictNotice, mergeSaves } from "./mergeSaves.js";
import { browserId } from "./browserIdentity.js";

// What this page holds: the lists as last
// written, the active id, the changes the file has not confirmed (`unsent`, by id: the revision
// the file held, null where it held none), and the file's last known revisions.

const pages = new WeakMap();
const noWindow = {};
export function pageState() {
  const key = globalThis.window ?? noWindow;
  let state = pages.get(key);
  if (!state) {
    state = {
      started: false, folder: null, characters: [], vault: [], activeId: null, path: null,
      unsent: emptyUnsent(),
      fileRevisions: { characters: new Map(), vault: new Map() },
      memoryOnly: false, everStored: false,
    };
    pages.set(key, state);
  }
  return state;
}

export function startedState() {
  const state = pageState();
  if (!state.started) start(state);
  return state;
}

// The file's last known revision of each id it held (null: held without one).
export function revisionsOf(list) {
  const map = new Map();
  // The file's own record: the base of a change is taken from it only when one is made.
  for (const record of list) if (isRecord(record)) map.set(String(record.id), record);
  return map;
}

export const defaultRoster = () => [normalizeCharacterEquipment(createDefaultCharacter())];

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
  state.path = folderPath() ?? local?.path ?? null;
  state.fileRevisions = file
    ? { characters: revisionsOf(file.characters), vault: revisionsOf(file.vault ?? []) }
    : { characters: new Map(), vault: new Map() };
  const records = Array.isArray(characters) ? characters.map(normalizeCharacterEquipment) : [];
  state.characters = records.length > 0 ? records : defaultRoster();
  state.vault = Array.isArray(vault) ? vault : [];
  state.activeId = activeId ?? null;
}
