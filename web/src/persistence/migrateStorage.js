// The one-time move of the whole-list keys of earlier versions (the roster, the vault, the active
// id, the undo history, the mark of changes the file had not taken) into the per-folder copy,
// all or nothing: a storage that refuses a key mid-way is left as it was, with the earlier keys.
import { emptyHistory, parseHistory } from "../rules/character/history.js";
import { ACTIVE_CHARACTER_KEY, CHARACTERS_KEY, SAVE_FILE_PENDING_KEY, TREASURE_VAULT_KEY, localStore } from "./pageStore.js";
import { emptyUnsent, hasCopy, indexKey, writeCopy } from "./localCopy.js";
import { saveHistory, UNREADABLE_HISTORY_PREFIX } from "./history.js";
import { uniqueCharacters, uniqueVaultEntries } from "./recordIds.js";
import { baseOfRecord } from "./mergeSaves.js";
import { newFolderId } from "./folderIdentity.js";

export const HISTORY_KEY = "vaelmoor_history_v1";
export const LEGACY_KEYS = [CHARACTERS_KEY, TREASURE_VAULT_KEY, ACTIVE_CHARACTER_KEY, HISTORY_KEY, SAVE_FILE_PENDING_KEY];

export const MIGRATION_FAILED =
  "Your characters could not be moved to this browser's new storage layout (it may be full), so this session works from the save file and memory only; your earlier browser copy was kept as it was.";

export const KEPT_FOR_ANOTHER_FOLDER =
  "This browser held changes that never reached a save file, made to characters this folder's save file does not hold (most likely for another copy of the program). They were kept aside in this browser: take them in from \"Restore from Backup\" if they belong here.";

function parsedList(text) {
  if (text === null || text === undefined) return { list: [] };
  try {
    const parsed = JSON.parse(text);
    if (Array.isArray(parsed)) return { list: parsed };
  } catch {
    // Told below.
  }
  return { list: [], unreadable: text };
}

/**
 * Moves the earlier keys into the copy of `folder` when this storage holds them and no copy of
 * that folder yet. Answers { migrated: bool, failed?: error, unreadableCharacters?: text,
 * setAside: { characters: [entries], vault: [entries] } }. Entries that are not records are
 * answered in `setAside` for the caller to keep.
 */
export function migrateStorage(folder, { path = null, file = null } = {}) {
  const store = localStore();
  const present = LEGACY_KEYS.some((key) => store.getItem(key) !== null);
  if (!present || hasCopy(folder)) return { migrated: false };
  const characters = parsedList(store.getItem(CHARACTERS_KEY));
  const vault = parsedList(store.getItem(TREASURE_VAULT_KEY));
  const rosterIds = uniqueCharacters(characters.list);
  const vaultIds = uniqueVaultEntries(vault.list);
  const setAside = { characters: rosterIds.dropped, vault: vaultIds.dropped };
  const roster = rosterIds.records;
  const entries = vaultIds.records;
  const activeId = store.getItem(ACTIVE_CHARACTER_KEY);
  const pending = store.getItem(SAVE_FILE_PENDING_KEY) !== null;
  const fileCharacters = Array.isArray(file?.characters) ? file.characters : [];
  const byId = (list) => new Map((Array.isArray(list) ? list : []).map((record) => [String(record?.id), record]));
  const fileRecords = { characters: byId(fileCharacters), vault: byId(file?.vault) };
  // Changes the file never took, to a roster that shares no character with this folder's file,
  // were made for another folder (earlier versions kept one copy for every folder): they are kept
  // under an identity of their own, to be taken in from the restore, and never reach this file.
  const elsewhere = pending && fileCharacters.length > 0 && roster.length > 0 && !roster.some((record) => fileRecords.characters.has(String(record.id)));
  const target = elsewhere ? newFolderId() : folder;
  const targetPath = elsewhere ? null : path;
  // Every moved record counts as unsent, based on what this folder's file holds of it: the
  // browser's copy wins over the file, as it did while the mark was set, and nothing is doubled.
  const unsent = emptyUnsent();
  if (pending) {
    for (const record of roster) unsent.characters[String(record.id)] = elsewhere ? null : baseOfRecord(fileRecords.characters.get(String(record.id)));
    for (const entry of entries) unsent.vault[String(entry.id)] = elsewhere ? null : baseOfRecord(fileRecords.vault.get(String(entry.id)));
  }
  const historyText = store.getItem(HISTORY_KEY);
  const history = historyText === null ? emptyHistory() : parseHistory(historyText);
  const cleanUp = () => {
    for (let i = store.length - 1; i >= 0; i -= 1) {
      const key = store.key(i);
      if (key === indexKey(target) || key?.startsWith(`${indexKey(target)}_`)) store.removeItem(key);
    }
  };
  const attempt = (withHistory) => {
    if (withHistory) saveHistory(history, target);
    writeCopy(target, { characters: roster, vault: entries, activeId, path: targetPath, unsent }, { allOrNothing: true });
  };
  const hasSteps = Boolean(history && (history.undo.length || history.redo.length));
  try {
    attempt(hasSteps);
  } catch (error) {
    // Whatever was written goes again; a full storage first lets the undo history give way, as
    // it gives way to the roster at every write.
    cleanUp();
    let failed = error;
    if (hasSteps) {
      store.removeItem(HISTORY_KEY);
      try {
        attempt(false);
        failed = null;
      } catch (again) {
        cleanUp();
        failed = again;
        try {
          store.setItem(HISTORY_KEY, historyText);
        } catch {
          // The room it had was given back above; a storage that still refuses keeps the rest.
        }
      }
    }
    if (failed) return elsewhere ? { migrated: false, failed } : { migrated: false, failed, legacy: { characters: roster, vault: entries, activeId, unsent, path } };
  }
  if (history === null) {
    try {
      store.setItem(`${UNREADABLE_HISTORY_PREFIX}${Date.now()}`, historyText);
    } catch {
      // The earlier history key is kept below instead.
    }
  }
  // Unreadable roster text stays under its key until the caller has kept it aside; an unreadable
  // vault stays where it is, for whoever can read it.
  const kept = (key) => (key === CHARACTERS_KEY && characters.unreadable !== undefined) || (key === TREASURE_VAULT_KEY && vault.unreadable !== undefined);
  for (const key of LEGACY_KEYS) if (!kept(key)) store.removeItem(key);
  return { migrated: true, unreadableCharacters: characters.unreadable, setAside, ...(elsewhere ? { elsewhere: target } : {}) };
}

