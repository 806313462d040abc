// The copies this browser keeps for other save folders. Every copy of the program on a computer
// serves one origin, so a folder started here meets the copies of the folders started before it.
// They are never merged into this folder's file by themselves; the ones holding changes their own
// file never received are offered in "Restore from Backup", taken in like any backup (by id,
// nothing doubled).
import { isRecord } from "../rules/core/records.js";
import { localStore } from "./pageStore.js";

const INDEX_PREFIX = "vaelmoor_folder_";
const FOLDER_ID = /^[A-Za-z0-9_-]{8,64}$/;

const indexKey = (folderId) => `${INDEX_PREFIX}${folderId}`;
const recordKey = (folderId, kind, id) => `${INDEX_PREFIX}${folderId}_${kind}_${id}`;

const countOf = (map) => (isRecord(map) ? Object.keys(map).length : 0);

// A folder's index, or null where the text under the key is not one (a record's or a step's key
// can look like an index key: the folder id may itself hold underscores).
function readIndex(text) {
  let index;
  try {
    index = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(index) || !Array.isArray(index.order)) return null;
  return index;
}

/**
 * Every other folder's copy kept here: { folderId, path, characters (how many), unsent (how many
 * records the folder's file has not received) }, those with unsent changes first.
 */
export function keptFolderCopies(currentFolderId, storage = localStore()) {
  const copies = [];
  let length = 0;
  try {
    length = storage.length;
  } catch {
    return copies;
  }
  for (let i = 0; i < length; i += 1) {
    let key;
    let text;
    try {
      key = storage.key(i);
      if (!key?.startsWith(INDEX_PREFIX)) continue;
      text = storage.getItem(key);
    } catch {
      continue;
    }
    const folderId = key.slice(INDEX_PREFIX.length);
    if (folderId === currentFolderId || !FOLDER_ID.test(folderId)) continue;
    const index = readIndex(text);
    if (!index) continue;
    const unsent = countOf(index.unsent?.characters) + countOf(index.unsent?.vault);
    copies.push({
      folderId,
      path: typeof index.path === "string" && index.path !== "" ? index.path : null,
      characters: index.order.length,
      vaultItems: Array.isArray(index.vault) ? index.vault.length : 0,
      unsent,
    });
  }
  return copies.sort((a, b) => Number(b.unsent > 0) - Number(a.unsent > 0) || String(a.path).localeCompare(String(b.path)));
}

/**
 * The copies "Restore from Backup" offers: those with changes their own file never received, and,
 * when this folder started without a save file (a new folder, the player's characters elsewhere),
 * every other one too.
 */
export function offeredFolderCopies(currentFolderId, { startedWithoutSaveFile = false } = {}, storage = localStore()) {
  return keptFolderCopies(currentFolderId, storage).filter((copy) => copy.unsent > 0 || (startedWithoutSaveFile && copy.characters > 0));
}

const folderName = (path) => (path ? `the folder ${path}` : "a folder whose place this browser does not know");
const characterCount = (n) => `${n} character${n === 1 ? "" : "s"}`;

/** How a kept copy reads in the list of backups. */
export function describeFolderCopy(copy) {
  const what = copy.unsent > 0
    ? `Changes kept in this browser for ${folderName(copy.path)} — not yet in its save file`
    : `Characters kept in this browser for ${folderName(copy.path)} — its save file holds them too`;
  return `${what} · ${characterCount(copy.characters)}`;
}

/** The load notice of a folder started without a save file while other folders' copies are kept here. */
export function otherFoldersKeptNotice(copies) {
  if (!Array.isArray(copies) || copies.length === 0) return null;
  const places = copies.map((copy) => copy.path).filter(Boolean);
  const where = places.length ? ` (${places.join(", ")})` : "";
  const one = copies.length === 1;
  return `This folder has no save file yet, so it starts with a new character. The characters of ${one ? "another save folder" : `${copies.length} other save folders`}${where} are kept in this browser: you can take them in from "Restore from Backup".`;
}

function readRecords(folderId, kind, ids, storage) {
  const records = [];
  for (const id of Array.isArray(ids) ? ids : []) {
    try {
      const record = JSON.parse(storage.getItem(recordKey(folderId, kind, id)) ?? "null");
      if (isRecord(record)) records.push(record);
    } catch {
      // A record whose text cannot be read stays where it is, under its own key.
    }
  }
  return records;
}

/** A kept copy as the text of a full backup, for the restore that takes backups in by id. */
export function folderCopyBackupText(folderId, storage = localStore()) {
  const index = readIndex(storage.getItem(indexKey(folderId)));
  if (!index) throw new Error(`Import failed: this browser no longer holds that folder's copy.`);
  return JSON.stringify({
    version: 2,
    characters: readRecords(folderId, "c", index.order, storage),
    treasureVault: readRecords(folderId, "v", index.vault, storage),
    activeCharacterId: typeof index.activeId === "string" ? index.activeId : null,
  });
}
