// The copies this browser keeps for other save folders. Every copy of the program on a computer
// serves one origin, so a folder started here meets the copies of the folders started before it.
// They are never merged into this folder's file by themselves; the ones holding changes their own
// file never received are offered in "Restore from Backup", taken in like any backup (by id,
// nothing doubled).
import { isRecord } from "../rules/core/records.js";
import { localStore } from "./pageStore.js";
import { FOLDER_PREFIX, readCopy, readIndex } from "./localCopy.js";

const FOLDER_ID = /^[A-Za-z0-9_-]{8,64}$/;

const countOf = (map) => (isRecord(map) ? Object.keys(map).length : 0);

/**
 * Every other folder's copy kept here: { folderId, path, characters (how many), unsent (how many
 * records the folder's file has not received) }, those with unsent changes first.
 */
export function keptFolderCopies(currentFolderId) {
  const storage = localStore();
  const copies = [];
  let length = 0;
  try {
    length = storage.length;
  } catch {
    return copies;
  }
  for (let i = 0; i < length; i += 1) {
    let key;
    let index;
    try {
      key = storage.key(i);
      if (!key?.startsWith(FOLDER_PREFIX)) continue;
      const folderId = key.slice(FOLDER_PREFIX.length);
      // A record's or a step's key can look like an index key (a folder id may hold "_").
      if (folderId === currentFolderId || !FOLDER_ID.test(folderId)) continue;
      index = readIndex(folderId);
    } catch {
      continue;
    }
    if (!index || index.unreadable !== undefined) continue;
    const folderId = key.slice(FOLDER_PREFIX.length);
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
export function offeredFolderCopies(currentFolderId, { startedWithoutSaveFile = false } = {}) {
  return keptFolderCopies(currentFolderId).filter((copy) => copy.unsent > 0 || (startedWithoutSaveFile && copy.characters > 0));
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

/** A kept copy as the text of a full backup, for the restore that takes backups in by id. */
export function folderCopyBackupText(folderId) {
  const copy = readCopy(folderId);
  if (!copy || copy.unreadableIndex !== undefined) throw new Error("Import failed: this browser no longer holds that folder's copy.");
  return JSON.stringify({ version: 2, characters: copy.characters, treasureVault: copy.vault, activeCharacterId: copy.activeId });
}
